// The strict whole-number reading never fails on any text and agrees with a plain reading:
// blanks, a sign, then decimal digits within 32 bits or "$" and hexadecimal digits within 32 bits.
#include "fuzzcheck.h"

#include "platform/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

bool allOf(std::string_view digits, bool (*isDigit)(char))
{
    for (const char c : digits) {
        if (!isDigit(c))
            return false;
    }
    return !digits.empty();
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexadecimalDigit(char c)
{
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<std::int32_t> referenceReading(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const bool hexadecimal = text.starts_with('$');
    if (hexadecimal)
        text.remove_prefix(1);
    if (!allOf(text, hexadecimal ? isHexadecimalDigit : isDecimalDigit))
        return std::nullopt;

    std::uint64_t magnitude = 0;
    const auto [end, error]
        = std::from_chars(text.data(), text.data() + text.size(), magnitude, hexadecimal ? 16 : 10);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (hexadecimal) {
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
        // The 32 bits are the value; a minus negates it with 32-bit wrap-around.
        const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    // Decimal: within the 32-bit signed range, so 2^31 only with a minus.
    if (magnitude > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    check(parseWholeNumber(text) == referenceReading(text));
    return 0;
}
