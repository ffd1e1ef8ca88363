#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts are short strings of UTF-8: anything longer than the maximum number of characters is
// cut after its last whole character that fits, never inside one. A byte that begins no
// well-formed character counts as one character, as the display shows it as one replacement
// character; so any bytes can be cut without making a well-formed character broken.
constexpr std::size_t ShortStringMaximum = 255;

std::string cutToShort(std::string text, std::size_t maximum = ShortStringMaximum);

// The number of characters of text, counted as cutToShort counts them.
std::size_t characterCount(std::string_view text);

// The count characters of text from character first on (counted from 0); shorter or empty
// where text ends before them.
std::string_view characterSlice(std::string_view text, std::size_t first, std::size_t count);
