#pragma once

#include "platform/dosservices.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

// A method of some object taking the sender. Stored and streamed, never called.
struct TNotifyEvent
{
    std::function<void(QObject *sender)> method;

    explicit operator bool() const { return static_cast<bool>(method); }
};
Q_DECLARE_METATYPE(TNotifyEvent)

// DOS state as properties: every read and write of the DOS-backed ones goes to DOS at once.
// The shell settings and the three events are plain storage that nothing reacts to.
class TDos : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool InvokeDos READ InvokeDos WRITE setInvokeDos STORED true)
    Q_PROPERTY(QString Processor READ Processor WRITE setProcessor STORED true)
    Q_PROPERTY(QString CommandLine READ CommandLine WRITE setCommandLine STORED true)
    Q_PROPERTY(TWindowStyle WindowStyle READ WindowStyle WRITE setWindowStyle STORED true)
    Q_PROPERTY(quint16 ShellResult READ ShellResult WRITE setShellResult STORED false)
    Q_PROPERTY(bool Wait READ Wait WRITE setWait STORED true)
    Q_PROPERTY(QString OSVersion READ OSVersion WRITE setOSVersion STORED false)
    Q_PROPERTY(QString CurrentDir READ CurrentDir WRITE setCurrentDir STORED false)
    Q_PROPERTY(QString Prompt READ Prompt WRITE setPrompt STORED false)
    Q_PROPERTY(QString Path READ Path WRITE setPath STORED false)
    Q_PROPERTY(qint32 DiskSpace READ DiskSpace WRITE setDiskSpace STORED false)
    Q_PROPERTY(qint32 FreeSpace READ FreeSpace WRITE setFreeSpace STORED false)
    Q_PROPERTY(QString DOSDate READ DOSDate WRITE setDOSDate STORED false)
    Q_PROPERTY(QString DOSTime READ DOSTime WRITE setDOSTime STORED false)
    Q_PROPERTY(bool CtrlBreak READ CtrlBreak WRITE setCtrlBreak STORED false)
    Q_PROPERTY(bool Verify READ Verify WRITE setVerify STORED false)
    Q_PROPERTY(TNotifyEvent OnPreShell READ OnPreShell WRITE setOnPreShell STORED true)
    Q_PROPERTY(TNotifyEvent OnPostShell READ OnPostShell WRITE setOnPostShell STORED true)
    Q_PROPERTY(TNotifyEvent OnWait READ OnWait WRITE setOnWait STORED true)

public:
    enum TWindowStyle : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
    Q_ENUM(TWindowStyle)

    // Maximum lengths of the short-string types, in characters.
    static constexpr std::size_t PathStrMaximum = 128;
    static constexpr std::size_t CommandLineMaximum = 128;
    static constexpr std::size_t OSVersionMaximum = 6;
    static constexpr std::size_t DOSDateMaximum = 10;
    static constexpr std::size_t DOSTimeMaximum = 11;

    // dos must outlive the component.
    explicit TDos(DosServices *dos, QObject *owner = nullptr);

    bool InvokeDos() const { return m_invokeDos; }
    void setInvokeDos(bool on) { m_invokeDos = on; }
    QString Processor() const;
    void setProcessor(const QString &text);
    QString CommandLine() const;
    void setCommandLine(const QString &text);
    TWindowStyle WindowStyle() const { return m_windowStyle; }
    void setWindowStyle(TWindowStyle style) { m_windowStyle = style; }
    quint16 ShellResult() const { return m_shellResult; }
    void setShellResult(quint16 result) { m_shellResult = result; }
    bool Wait() const { return m_wait; }
    void setWait(bool on) { m_wait = on; }

    QString OSVersion() const;
    void setOSVersion(const QString &text);
    QString CurrentDir() const;
    // Throws nothing; an invalid drive or a missing directory is ignored as DOS does.
    void setCurrentDir(const QString &text);
    QString Prompt() const;
    void setPrompt(const QString &) { }
    QString Path() const;
    void setPath(const QString &) { }
    qint32 DiskSpace() const;
    void setDiskSpace(qint32 bytes) { m_diskSpaceSlot = bytes; }
    qint32 FreeSpace() const;
    void setFreeSpace(qint32 bytes) { m_freeSpaceSlot = bytes; }
    QString DOSDate() const;
    // Throws KestraError when a field is not a whole number; a date DOS refuses is dropped.
    void setDOSDate(const QString &text);
    QString DOSTime() const;
    // Throws KestraError when a field is not a whole number; a time DOS refuses is dropped.
    void setDOSTime(const QString &text);
    bool CtrlBreak() const;
    void setCtrlBreak(bool on);
    bool Verify() const;
    void setVerify(bool on);

    TNotifyEvent OnPreShell() const { return m_onPreShell; }
    void setOnPreShell(const TNotifyEvent &event) { m_onPreShell = event; }
    TNotifyEvent OnPostShell() const { return m_onPostShell; }
    void setOnPostShell(const TNotifyEvent &event) { m_onPostShell = event; }
    TNotifyEvent OnWait() const { return m_onWait; }
    void setOnWait(const TNotifyEvent &event) { m_onWait = event; }

private:
    std::string environmentValue(const std::string &name) const;
    qint32 driveBytes(bool freeOnly) const;

    DosServices *m_dos;

    bool m_invokeDos = false;
    std::string m_processor;
    std::string m_commandLine;
    TWindowStyle m_windowStyle = wsNormal;
    bool m_wait = false;
    quint16 m_shellResult = 0;
    // Receive what is written to OSVersion, DiskSpace and FreeSpace; never read.
    std::string m_osVersionSlot;
    qint32 m_diskSpaceSlot = 0;
    qint32 m_freeSpaceSlot = 0;
    TNotifyEvent m_onPreShell;
    TNotifyEvent m_onPostShell;
    TNotifyEvent m_onWait;
};
