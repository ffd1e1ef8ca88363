#pragma once

#include "clockwriteoutcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The DOS calls the DOS services component relies on, with plain numbers and texts in and out.
// Drive numbers follow the call: some count from 0 (A), some from 1 (A), as marked.

struct DosVersion
{
    int major = 0;
    int minor = 0;
};

struct DosDate
{
    int year = 0; // 1980 to 2099
    int month = 0;
    int day = 0;
};

struct DosTime
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

// Disk free space as DOS reports it, each figure one 16-bit register.
struct DosDiskFreeSpace
{
    static constexpr std::uint16_t InvalidDrive = 0xFFFF;

    std::uint16_t sectorsPerCluster = InvalidDrive; // InvalidDrive when the drive is invalid
    std::uint16_t freeClusters = 0;
    std::uint16_t bytesPerSector = 0;
    std::uint16_t totalClusters = 0;
};

class DosServices
{
public:
    virtual ~DosServices() = default;

    virtual DosVersion version() const = 0;

    virtual DosDate date() const = 0;
    // False when DOS refuses the date (out of range or not a real day); nothing changes then.
    virtual bool setDate(int year, int month, int day) = 0;

    virtual DosTime time() const = 0;
    // False when DOS refuses the time; nothing changes then.
    virtual bool setTime(int hour, int minute, int second, int hundredths) = 0;

    // How the last setDate or setTime ended, for a caller that tells the user why the clock
    // kept its time; the two calls themselves answer only yes or no, as DOS did. Reads Set
    // until the first write.
    virtual ClockWriteOutcome lastClockWrite() const = 0;

    virtual bool ctrlBreak() const = 0;
    virtual void setCtrlBreak(bool on) = 0;

    virtual bool verify() const = 0;
    virtual void setVerify(bool on) = 0;

    // Of the current drive.
    virtual DosDiskFreeSpace diskFreeSpace() const = 0;

    // 0 = A.
    virtual int currentDrive() const = 0;
    // driveNumber 1 = A. The directory without drive and leading backslash, "\" between
    // its parts, empty in the root; nothing when the drive is invalid.
    virtual std::optional<std::string> currentDirectory(int driveNumber) const = 0;
    // drive 0 = A. An invalid drive is ignored; read the current drive back to tell.
    virtual void selectDrive(int drive) = 0;
    // "X:\A\B", "\A\B" or "A\B". False when the directory does not exist.
    virtual bool changeDirectory(const std::string &path) = 0;

    // The entries of the environment block, "NAME=value", in order. An empty entry ends the
    // block for a reader, as in DOS.
    virtual std::vector<std::string> environment() const = 0;
};
