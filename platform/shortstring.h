#pragma once

#include <cstddef>
#include <string>

// Texts are built as short strings of bytes: anything longer than the maximum is cut.
constexpr std::size_t ShortStringMaximum = 255;

std::string cutToShort(std::string text, std::size_t maximum = ShortStringMaximum);
