#pragma once

#include "platform/clockwait.h"
#include "platform/dosservices.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

// DOS as a test sets it up: plain fields for what the calls report, and a record of the writes.
// Writes that DOS would refuse are recorded but change nothing.
class FakeDos : public DosServices
{
public:
    struct TimeWrite
    {
        int hour, minute, second, hundredths;
        bool operator==(const TimeWrite &) const = default;
    };
    struct DateWrite
    {
        int year, month, day;
        bool operator==(const DateWrite &) const = default;
    };

    DosVersion dosVersion {6, 22};
    DosDate dosDate {1996, 3, 7};
    DosTime dosTime {9, 5, 0, 37};
    // Readings of a running clock: each read takes the next one, then dosTime once they are out.
    mutable std::deque<DosTime> laterTimes;
    // How the system answers a date or time that DOS accepts; Set changes the clock.
    ClockWriteOutcome systemAnswer;
    // A time service that never answers: a change of the clock waits until the user stops it.
    bool neverAnswers = false;
    bool ctrlBreakOn = false;
    bool verifyOn = false;
    DosDiskFreeSpace space {4, 1000, 512, 2000};
    int drive = 2; // 0 = A
    // Valid drives (1 = A) with their current directories.
    std::map<int, std::string> directories {{3, ""}};
    // Directories that exist, as full DOS paths in capitals ("C:\DOS").
    std::vector<std::string> existingDirectories;
    std::vector<std::string> environmentEntries;

    std::vector<TimeWrite> timeWrites;
    std::vector<DateWrite> dateWrites;
    std::vector<int> selectedDrives;
    std::vector<std::string> directoryChanges;

    DosVersion version() const override { return dosVersion; }
    DosDate date() const override { return dosDate; }
    bool setDate(int year, int month, int day) override
    {
        dateWrites.push_back({year, month, day});
        if (!answer(year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1
                || day > daysIn(year, month)))
            return false;
        dosDate = {year, month, day};
        return true;
    }
    DosTime time() const override
    {
        if (laterTimes.empty())
            return dosTime;
        const DosTime reading = laterTimes.front();
        laterTimes.pop_front();
        return reading;
    }
    bool setTime(int hour, int minute, int second, int hundredths) override
    {
        timeWrites.push_back({hour, minute, second, hundredths});
        if (!answer(hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
                || hundredths < 0 || hundredths > 99))
            return false;
        dosTime = {hour, minute, second, hundredths};
        return true;
    }
    ClockWriteOutcome lastClockWrite() const override { return m_lastClockWrite; }
    bool ctrlBreak() const override { return ctrlBreakOn; }
    void setCtrlBreak(bool on) override { ctrlBreakOn = on; }
    bool verify() const override { return verifyOn; }
    void setVerify(bool on) override { verifyOn = on; }
    DosDiskFreeSpace diskFreeSpace() const override { return space; }
    int currentDrive() const override { return drive; }
    std::optional<std::string> currentDirectory(int driveNumber) const override
    {
        const auto found = directories.find(driveNumber);
        if (found == directories.end())
            return std::nullopt;
        return found->second;
    }
    void selectDrive(int newDrive) override
    {
        selectedDrives.push_back(newDrive);
        if (directories.contains(newDrive + 1))
            drive = newDrive;
    }
    // Takes "X:\A\B" and "\A\B"; enough for the component, which passes the text through.
    bool changeDirectory(const std::string &path) override
    {
        directoryChanges.push_back(path);
        int driveNumber = drive + 1;
        std::string rest = path;
        if (rest.size() >= 2 && rest[1] == ':') {
            driveNumber = (rest[0] & ~0x20) - 'A' + 1;
            rest.erase(0, 2);
        }
        if (!directories.contains(driveNumber) || !rest.starts_with('\\'))
            return false;
        const std::string full
            = std::string(1, static_cast<char>('A' + driveNumber - 1)) + ":" + rest;
        for (const std::string &existing : existingDirectories) {
            if (existing == full) {
                directories[driveNumber] = rest.substr(1);
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> environment() const override { return environmentEntries; }

private:
    // True when the clock is set.
    bool answer(bool outOfRange)
    {
        if (!outOfRange && neverAnswers) {
            ClockWait wait;
            wait.exec();
            m_lastClockWrite = {ClockWriteOutcome::NoReply, {}};
            return false;
        }
        m_lastClockWrite
            = outOfRange ? ClockWriteOutcome {ClockWriteOutcome::NotATime, {}} : systemAnswer;
        return m_lastClockWrite.result == ClockWriteOutcome::Set;
    }

    static int daysIn(int year, int month)
    {
        static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : days[month - 1];
    }

    ClockWriteOutcome m_lastClockWrite;
};
