#pragma once

#include <cstdint>
#include <string>

// The fields of the DOS device-parameter record that the program reads. The large form of the
// sector count is 64 bits, not DOS's 32: a disk of 2 TiB or more has more sectors than 32 bits
// hold, and the record must still give its true count.
struct TDeviceParams
{
    std::uint8_t deviceType = 0; // 0, 1, 2, 7, 9 floppies by capacity, 5 fixed disk
    std::uint16_t cylinders = 0;
    std::uint16_t smallTotalSectors = 0; // the 16-bit count, 0 when the large form is used
    std::uint16_t sectorsPerTrack = 0;
    std::uint16_t heads = 0;
    std::uint64_t largeTotalSectors = 0; // the large count, 0 when the small form is used
};

// The answer of the DOS media-ID request; all zero and empty when it fails.
struct TMediaId
{
    std::uint16_t infoLevel = 0;
    std::uint32_t volumeSerial = 0;
    std::string volumeLabel; // at most 11 characters
    std::string fileSystemType; // at most 8 characters
};

// The Windows drive type of a letter.
enum class DriveType : int {
    NoDrive = 0, // no such drive, or its type cannot be told
    Removable = 2, // floppies and other drives whose medium comes out
    Fixed = 3, // fixed disks, RAM disks among them
    Remote = 4, // network shares, and CD-ROM drives as CD-ROM extension drives report
};

// The Windows, DOS and CD-ROM extension queries about one drive. A drive index runs from
// 0 (A) to 25 (Z), a drive number from 1 (A) to 26 (Z); anything else is no drive.
class DriveQueries
{
public:
    virtual ~DriveQueries() = default;

    virtual DriveType GetDriveType(int driveIndex) const = 0;
    virtual bool IsCdRomDrive(int driveIndex) const = 0;
    // The parameters of the drive's default medium: fills params and answers true, or leaves
    // params as they were and answers false (network, CD-ROM and RAM drives, a drive without a
    // medium; an empty floppy drive answers with its format).
    virtual bool GetDeviceParams(int driveIndex, TDeviceParams &params) const = 0;
    // Clears info first, so a failure leaves it all zero.
    virtual bool GetMediaId(int driveNumber, TMediaId &info) const = 0;
    // Bytes available to the user and the volume's size; -1 for a drive without a readable
    // volume (no drive, an empty floppy or CD-ROM drive, a failed query).
    virtual std::int64_t DiskFreeBytes(int driveNumber) const = 0;
    virtual std::int64_t DiskTotalBytes(int driveNumber) const = 0;
};
