#pragma once

#include <sys/stat.h>

// Gives a new file what the file it replaces had besides its bytes: owner and group, mode, and
// extended attributes, its access control list among them, as editors that replace files do.
// False when a part the user relies on could not be kept.
bool keepFileAttributes(int replaced, const struct stat &replacedStatus, int replacement);
