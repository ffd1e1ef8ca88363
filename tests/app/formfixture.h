#pragma once

#include "kstr1.h"

#include "controls/glyphicons.h"
#include "controls/widgetaccessibility.h"
#include "dice/scripteddicesource.h"
#include "fakes/fakeclock.h"
#include "fakes/fakedos.h"
#include "fakes/fakedrivequeries.h"
#include "fakes/fakefilestore.h"
#include "fakes/fakeprocessorprobe.h"
#include "fakes/fakesystemresources.h"
#include "formsupport/handlerguard.h"
#include "platform/inifile.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The real main window over fake system services, shown and activated as at start-up.
// Error boxes are collected instead of shown.
class FormFixture
{
public:
    FormFixture()
    {
        initWidgetResources();
        initWidgetAccessibility();
        setApplicationTitle(QStringLiteral("Kestra v1.1"));
        setErrorBoxHook([this](const QString &title, const QString &text) {
            errorBoxes << title + QStringLiteral(": ") + text;
        });
    }
    ~FormFixture() { setErrorBoxHook({}); }

    TForm1 &create()
    {
        SystemServices services;
        services.clock = &clock;
        services.dos = &dos;
        services.drives = &drives;
        services.resources = &resources;
        services.processor = &processor;
        services.files = fileStore;
        services.settingsFile = QFile::encodeName(settingsFile());
        services.dice = dice.get();
        form = std::make_unique<TForm1>(services);
        return *form;
    }

    TForm1 &createAndActivate()
    {
        create();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())
            || !QTest::qWaitFor([this] { return form->isActivated(); }))
            qFatal("the main window was not activated");
        return *form;
    }

    // Drive C as a fixed disk with geometry, a serial and half its space free.
    void addFixedDriveC()
    {
        FakeDriveQueries::Drive &c = drives.drive(2);
        c.driveType = DriveType::Fixed;
        c.params = TDeviceParams {5, 1023, 0, 63, 16, 1031121};
        c.mediaId = TMediaId {0, 12345678, "KESTRA", "FAT16"};
        c.freeBytes = 52428800;
        c.totalBytes = 104857600;
    }

    template<typename T = QWidget>
    T *control(const char *name) const
    {
        auto *found = form->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    QString caption(const char *name) const
    {
        QWidget *widget = control(name);
        if (auto *label = qobject_cast<QLabel *>(widget))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            return button->text();
        qFatal("%s has no caption", name);
    }

    // A settings file of the test's own, in a folder removed with the fixture.
    QString settingsFile() const { return m_folder.filePath(QStringLiteral("Kestra.ini")); }
    IniFile settings() const { return IniFile(QFile::encodeName(settingsFile()), *fileStore); }

    FakeClock clock;
    FakeDos dos;
    FakeDriveQueries drives;
    FakeSystemResources resources;
    FakeProcessorProbe processor;
    FakeFileStore files;
    // What the window keeps its settings in: the files above, unless a test gives another store
    // before create().
    const FileStore *fileStore = &files;
    std::unique_ptr<ScriptedDiceSource> dice;
    std::unique_ptr<TForm1> form;
    QStringList errorBoxes;

private:
    QTemporaryDir m_folder;
};
