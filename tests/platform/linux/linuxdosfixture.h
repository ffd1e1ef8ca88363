#pragma once

#include "fakes/fakedosdriveletters.h"

#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <time.h>

// The Linux DOS services' tests: drives C:, D: and E: on folders of a temporary tree (E: inside
// D:; C:\WINDOWS holds a folder named "é:"), G: on a folder that is gone, a time zone five hours
// west of UTC, and the working directory restored after each test function.
class LinuxDosFixture : public QObject
{
    Q_OBJECT

protected:
    QString place(const QString &below) const { return m_root + QLatin1Char('/') + below; }
    void enter(const QString &below) const { QVERIFY(QDir::setCurrent(place(below))); }
    QString working() const
    {
        const QString current = QDir::currentPath();
        return current == m_root ? QString() : current.mid(m_root.size() + 1);
    }

    QString m_root;
    FakeDosDriveLetters m_drives;

private Q_SLOTS:
    void initTestCase()
    {
        // A zone five hours west of UTC without summer time, so local and UTC differ.
        qputenv("TZ", "EST5");
        tzset();

        QVERIFY(m_folder.isValid());
        m_root = QDir(m_folder.path()).canonicalPath();
        for (const char *folder : {"c/DOS", "c/WINDOWS/SYSTEM", "c/WINDOWS/é:", "c/usr/bin",
                 "d/TEMP", "d/UTIL", "d/e/x", "dx"})
            QVERIFY(QDir().mkpath(place(QString::fromUtf8(folder))));
        m_drives.mountPoints = {{3, place("c").toStdString()}, {4, place("d").toStdString()},
            {5, place("d/e").toStdString()}, {7, place("g-not-there").toStdString()}};
    }

    void init() { m_startDirectory = std::filesystem::current_path(); }

    void cleanup() { std::filesystem::current_path(m_startDirectory); }

private:
    QTemporaryDir m_folder;
    std::filesystem::path m_startDirectory;
};
