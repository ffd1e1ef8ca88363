#pragma once

#include <QString>

#include <string>

// The month names of five languages, entries 1 to 60: month m of the language that starts at
// offset o (0 English, 12 Spanish, 24 German, 36 French, 48 Italian) is entry m + o.
// The names are stored as code page 437 bytes.
constexpr int MonthNamesCount = 60;

// The stored bytes of an entry; "" for an entry outside 1..60, which only an edited settings
// file can ask for.
std::string MonthNames(int entry);

// The entry decoded from code page 437 for display ("M\x84rz" reads "März").
QString monthCaption(int entry);

// Code page 437 bytes as text.
QString fromCodePage437(const std::string &bytes);
