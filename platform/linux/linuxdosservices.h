#pragma once

#include "platform/dosservices.h"
#include "platform/driveletters.h"

#include <QDBusConnection>

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The DOS calls answered by Linux: the kernel release as the version, the local clock, the
// working directory seen through the drive letters, and the process environment. Build one
// for the process and share it, as the flags and the remembered directories live here.
class LinuxDosServices : public DosServices
{
public:
    // The system clock behind a seam, so that tests never set the machine's clock.
    struct Clock
    {
        std::function<timespec()> read;
        std::function<ClockWriteOutcome(const timespec &)> write;

        // The kernel's clock, set by the process itself; NotPermitted where it may not.
        static Clock kernel();
        // Sets the direct clock, and where the process may not, asks the time service on the
        // bus to set it to the same moment.
        static Clock withTimeService(Clock direct, std::function<QDBusConnection()> bus);
        // The kernel's clock, with the time service on the system bus.
        static Clock system();
    };

    // drives must outlive the service.
    explicit LinuxDosServices(const DriveLetters &drives, Clock clock = Clock::system());

    DosVersion version() const override;
    DosDate date() const override;
    bool setDate(int year, int month, int day) override;
    DosTime time() const override;
    bool setTime(int hour, int minute, int second, int hundredths) override;
    ClockWriteOutcome lastClockWrite() const override { return m_lastClockWrite; }
    bool ctrlBreak() const override { return m_ctrlBreak; }
    void setCtrlBreak(bool on) override { m_ctrlBreak = on; }
    bool verify() const override { return m_verify; }
    void setVerify(bool on) override { m_verify = on; }
    DosDiskFreeSpace diskFreeSpace() const override;
    int currentDrive() const override;
    std::optional<std::string> currentDirectory(int driveNumber) const override;
    void selectDrive(int drive) override;
    bool changeDirectory(const std::string &path) override;
    std::vector<std::string> environment() const override;

    // "6.1.0-18-amd64" gives 6.1; a release without leading numbers gives 0.0.
    static DosVersion versionOfRelease(std::string_view release);
    // Sizes as DOS reported large volumes: 512-byte sectors, up to 64 sectors per cluster,
    // cluster counts held at 65535.
    static DosDiskFreeSpace diskFreeSpaceOf(
        unsigned long long totalBytes, unsigned long long freeBytes);
    // The search path with each directory in DOS form, on its drive letter, joined with ";".
    std::string dosSearchPath(std::string_view linuxSearchPath) const;

private:
    struct Drive
    {
        int number = 0; // 1 = A
        std::string mountPoint;
    };
    // A Linux path seen as a drive and the directory names below its mount point.
    struct DrivePath
    {
        Drive drive;
        std::vector<std::string> parts;
    };

    std::vector<Drive> mountedDrives() const;
    std::optional<DrivePath> locate(
        const std::string &linuxPath, const std::vector<Drive> &drives) const;
    std::optional<DrivePath> workingDrivePath() const;
    std::vector<std::string> directoryParts(
        int driveNumber, const std::optional<DrivePath> &working) const;
    bool writeClock(const std::tm &local, long nanoseconds, const timespec &now);
    bool refuseClockWrite(ClockWriteOutcome::Result why);

    const DriveLetters &m_drives;
    Clock m_clock;
    ClockWriteOutcome m_lastClockWrite;
    bool m_ctrlBreak = false;
    bool m_verify = false;
    // The current directory of each drive that is not the current one, by drive number.
    std::map<int, std::vector<std::string>> m_rememberedDirectories;
};
