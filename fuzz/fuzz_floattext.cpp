// FloatText writes any double without failing, and for finite values its text reads back as the
// value rounded to 15 significant digits: fixed notation from 0.0001 up to 10^15, else scientific.
#include "fuzzcheck.h"

#include "platform/numbertext.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A text that reads whole as a number gives that number (so seeds and mutations explore decimal
// digit patterns); any other input gives the double of its first eight bytes.
double valueOf(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (!text.empty() && text.find('\0') == std::string::npos) {
        char *end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() + text.size())
            return value;
    }
    std::uint64_t bits = 0;
    if (size > 0)
        std::memcpy(&bits, data, std::min(size, sizeof bits));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 15 significant digits in the given rounding direction, read back.
double roundedTo15Digits(double magnitude, int direction)
{
    std::fesetround(direction);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    std::fesetround(FE_TONEAREST);
    return std::strtod(buffer, nullptr);
}

// The format first rounds to 18 significant digits, then to 15 with a half going up. That is
// the correctly rounded 15 digits, except when the 16th to 18th digits come out as "500": then
// the value is raised.
double expectedMagnitude(double magnitude)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);
    // "d.ddddddddddddddddde±x": the 16th to 18th digits stand at 16 to 18.
    const bool tie = std::string_view(buffer + 16, 3) == "500";
    return roundedTo15Digits(magnitude, tie ? FE_UPWARD : FE_TONEAREST);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const double value = valueOf(data, size);
    const std::string text = FloatText(value, ".");
    std::string withComma = text;
    for (char &c : withComma) {
        if (c == '.')
            c = ',';
    }
    check(FloatText(value, ",") == withComma);
    if (!std::isfinite(value))
        return 0;

    const double expected = std::copysign(expectedMagnitude(std::fabs(value)), value);
    char *end = nullptr;
    const double readBack = std::strtod(text.c_str(), &end);
    check(end == text.c_str() + text.size());
    check(readBack == expected);

    const bool fixed
        = std::fabs(expected) == 0 || (std::fabs(expected) >= 0.0001 && std::fabs(expected) < 1e15);
    check((text.find('E') == std::string::npos) == fixed);
    // No trailing zeros after the separator, no grouping, no blanks.
    if (text.find('.') != std::string::npos && text.find('E') == std::string::npos)
        check(text.back() != '0');
    check(text.find_first_not_of("-0123456789.E") == std::string::npos);
    return 0;
}
