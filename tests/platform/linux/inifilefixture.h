#pragma once

#include "platform/inifile.h"
#include "platform/kestraerror.h"
#include "platform/linux/linuxfilestore.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

// The settings file's tests on the Linux file store: each test function gets a fresh temporary
// folder to write in.
class IniFileFixture : public QObject
{
    Q_OBJECT

protected:
    QString path(const QString &name = QStringLiteral("Kestra.ini")) const
    {
        return m_dir->filePath(name);
    }

    QString makeFile(const QByteArray &content, const QString &name = QStringLiteral("Kestra.ini"))
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the fixture %s", qPrintable(file.fileName()));
        return file.fileName();
    }

    static QByteArray contents(const QString &path)
    {
        // Opening a pipe to read it would wait for a writer.
        if (!QFileInfo(path).isFile())
            return "<not a file>";
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // The message of the error a write of the calendar width raises, or an empty text when it
    // succeeds.
    static QString writeError(IniFile file, std::int32_t width = 249)
    {
        try {
            file.writeInteger("Cal", "Width", width);
        } catch (const KestraError &error) {
            return QString::fromStdString(error.what());
        }
        return {};
    }

    static std::string bytes(const QByteArray &data) { return data.toStdString(); }

    IniFile iniFile(const QString &path) const { return IniFile(QFile::encodeName(path), m_store); }

    LinuxFileStore m_store;
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
};
