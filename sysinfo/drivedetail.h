#pragma once

#include <string>

class DriveQueries;

// The geometry and volume serial of a drive number (1 = A) in one line, as the "Detail" button
// shows it: "Cyls=1023 Heads=16 sec/trk=63 total sectors=1031121 Serial No is 12345678".
// A single blank for a drive that does not exist or whose parameters cannot be read.
std::string DriveDetailText(const DriveQueries &queries, int driveNumber);
