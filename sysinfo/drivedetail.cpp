#include "drivedetail.h"

#include "drivekind.h"

#include "platform/drivequeries.h"
#include "platform/numbertext.h"
#include "platform/shortstring.h"

#include <cstdint>

std::string DriveDetailText(const DriveQueries &queries, int driveNumber)
{
    if (DriveKind(queries, driveNumber - 1) == dkInvalid)
        return " ";
    // Only the serial is used; after a failed request it reads 0.
    TMediaId info;
    queries.GetMediaId(driveNumber, info);
    TDeviceParams params;
    if (!queries.GetDeviceParams(driveNumber - 1, params))
        return " ";

    // Added in 64 bits: a sum in 32 bits would wrap for every disk of 1 TiB or more.
    const std::uint64_t totalSectors = params.smallTotalSectors + params.largeTotalSectors;
    return cutToShort("Cyls=" + integerText(params.cylinders)
        + " Heads=" + integerText(params.heads) + " sec/trk=" + integerText(params.sectorsPerTrack)
        + " total sectors=" + std::to_string(totalSectors) + " Serial No is "
        + integerText(static_cast<std::int32_t>(info.volumeSerial)));
}
