#pragma once

#include "platform/drivequeries.h"

#include <cstdint>
#include <string>
#include <string_view>

// The volume serial as DOS shows it: FAT and exFAT serials are written "1234-ABCD" for
// 0x1234ABCD, NTFS shows the low 32 bits of its 64-bit serial, other file systems give the
// first 8 hex digits of their UUID. 0 when the UUID has no hex digits.
std::uint32_t volumeSerialOf(std::string_view fileSystemType, std::string_view uuid);

// The media ID of a volume from its file-system type, UUID and label, as libblkid names them:
// the serial as above, the label up to its first zero byte and the type, cut to DOS's widths.
TMediaId mediaIdOf(std::string_view fileSystemType, std::string_view uuid, std::string_view label);

// Serial, label and file-system type of the volume on a block device, read with libblkid.
// False, with info cleared, when the device cannot be opened or holds no known file system.
bool probeMediaId(const std::string &devicePath, TMediaId &info);
