#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decimal text of an integer: "-" before a negative value, no leading zeros, no grouping.
inline std::string integerText(long long value)
{
    return std::to_string(value);
}

// The general format with 15 significant digits: fixed notation from 0.0001 up to 10^15,
// trailing zeros dropped, the given decimal separator, no grouping.
std::string FloatText(double value, std::string_view decimalSeparator);
// The same with the decimal separator of the regional settings.
std::string FloatText(double value);

// The strict text-to-integer reading: leading blanks, an optional sign, then "$" and up to
// 32 bits of hexadecimal digits (top bit set reads negative) or decimal digits within the
// 32-bit signed range, and nothing after the digits.
std::optional<std::int32_t> parseWholeNumber(std::string_view text);

// A figure as the kernel writes one: decimal digits only, no sign or blank, within 64 bits.
std::optional<std::uint64_t> parsePlainDecimal(std::string_view text);

// To the nearest integer, a half to the even neighbour.
long long roundHalfEven(long double value);
