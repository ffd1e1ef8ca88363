#pragma once

#include "controls/glyphicons.h"
#include "fakes/fakedos.h"
#include "fakes/noimageplugins.h"
#include "formsupport/handlerguard.h"
#include "timeset/timeset.h"

#include <QApplication>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <functional>

// Shows the dialog as the main window does, and answers it from inside its modal loop.
inline int showModally(TTimeDialog &dialog, const std::function<void()> &answer)
{
    QTimer::singleShot(0, &dialog, answer);
    return dialog.exec();
}

template<typename Control>
Control *control(QWidget &dialog, const char *name)
{
    auto *found = dialog.findChild<Control *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The control of the layout that holds the focus (a spin edit rather than its inner editor).
inline QString focusedControl(QWidget &dialog)
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget->parentWidget() == &dialog)
            return widget->objectName();
    }
    return {};
}

// The time dialog's tests: the DOS services answer with 14:07:31.20 and a search path of two
// entries, and the dialog's remembered texts and the error box start empty.
class TimeDialogFixture : public QObject
{
    Q_OBJECT

protected:
    FakeDos m_dos;

private Q_SLOTS:
    void initTestCase()
    {
        // The buttons' glyphs must draw on a system without Qt's image plugins.
        QVERIFY(withoutImagePlugins());
        initWidgetResources();
    }

    void init()
    {
        m_dos = FakeDos();
        m_dos.dosTime = {14, 7, 31, 20};
        m_dos.environmentEntries = {"PATH=C:\\DOS;C:\\WINDOWS"};
        TTimeDialog::HourText.clear();
        TTimeDialog::MinuteText.clear();
        setErrorBoxHook({});
    }
};
