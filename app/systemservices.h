#pragma once

#include <QByteArray>
#include <QString>

class Clock;
class DiceRandomSource;
class DosServices;
class DriveQueries;
class FileStore;
class ProcessorProbe;
class SystemResources;

// The system services the main window asks; the program passes the Linux answers, tests
// pass fakes. Each is owned by the caller and outlives the window.
struct SystemServices
{
    const Clock *clock = nullptr;
    DosServices *dos = nullptr;
    const DriveQueries *drives = nullptr;
    const SystemResources *resources = nullptr;
    const ProcessorProbe *processor = nullptr;
    // The file system under the settings file, the settings file and the help file.
    const FileStore *files = nullptr;
    // Bytes, as the system names files.
    QByteArray settingsFile;
    QString helpFile = QStringLiteral("KSTR.HLP");
    // Where the dice come from; nothing means the window's own generator, seeded from the
    // clock at activation.
    DiceRandomSource *dice = nullptr;
};
