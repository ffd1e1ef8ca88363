/*
 * Formats doubles as text with at most 15 significant digits and the caller's decimal separator.
 * Fixed notation covers decimal exponents from -4 through 14, and E notation covers the rest.
 * significandOf does the digit rounding, and FloatText only places digits, zeros and the
 * separator. Whole numbers parse as decimal or as "$" hexadecimal into 32 bits, plain unsigned
 * decimals parse whole, and long doubles round to the nearest integer with ties to even.
 */
#include "numbertext.h"

#include "regionalsettings.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct Significand
{
    // A value that rounds up past all nines gains a digit, and the exponent grows by one.
    std::string digits; // 1 to 15 digits, no trailing zeros
    int exponent = 0; // value = d.ddd × 10^exponent
};

// First 18 significant digits, the 18th rounded, then cut to 15 with the 16th rounding up.
// The two steps are the ones the format is defined by; a single rounding to 15 digits
// differs for values such as 0.1234567890123445.
Significand significandOf(double magnitude)
{
    char buffer[40];
    // "%.17e" prints one digit, the point, 17 digits and the exponent: 18 significant digits in
    // all, well within 40 bytes.
    std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);
    Significand result;
    std::string digits;
    const char *p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    result.exponent = std::atoi(p + 1);

    // digits[15] is the 16th digit. When the first 15 digits are all 9 and it rounds up, they
    // become "1" followed by zeros and the exponent rises by one, so 9.999…e2 becomes 1e3.
    const bool roundUp = digits[15] >= '5';
    digits.resize(15);
    if (roundUp) {
        int i = 14;
        for (; i >= 0 && digits[i] == '9'; --i)
            digits[i] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            digits.resize(15);
            ++result.exponent;
        }
    }
    const auto last = digits.find_last_not_of('0');
    // A nonzero magnitude always leaves a nonzero digit. The npos branch keeps a single digit
    // otherwise.
    digits.resize(last == std::string::npos ? 1 : last + 1);
    result.digits = digits;
    return result;
}

} // namespace

std::string FloatText(double value, std::string_view decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Negative zero compares equal, so it prints as "0" without a sign.
    if (value == 0)
        return "0";

    const Significand s = significandOf(std::fabs(value));
    std::string text = value < 0 ? "-" : "";
    const int length = static_cast<int>(s.digits.size());

    if (s.exponent >= -4 && s.exponent < 15) {
        if (s.exponent < 0) {
            text += '0';
            text += decimalSeparator;
            // With exponent -4 (0.00015, digits "15"), "0", the separator and 3 zeros come before
            // the digits: "0.00015". 1.5e-5 has exponent -5 and goes to E notation.
            text.append(static_cast<std::size_t>(-s.exponent - 1), '0');
            text += s.digits;
        } else {
            const int integerDigits = s.exponent + 1;
            // 1200 has digits "12" and exponent 3, so it is padded with two zeros. 1234.5 has
            // digits "12345", so it splits after 4 digits into "1234", the separator and "5".
            if (length <= integerDigits) {
                text += s.digits;
                text.append(static_cast<std::size_t>(integerDigits - length), '0');
            } else {
                text.append(s.digits, 0, static_cast<std::size_t>(integerDigits));
                text += decimalSeparator;
                text.append(s.digits, static_cast<std::size_t>(integerDigits));
            }
        }
        return text;
    }

    // Scientific notation, as "1.5E-5" or "1E15".
    text += s.digits[0];
    if (length > 1) {
        text += decimalSeparator;
        text.append(s.digits, 1);
    }
    text += 'E';
    // std::to_string prints a positive exponent without a plus sign, as in "1E15".
    text += std::to_string(s.exponent);
    return text;
}

std::string FloatText(double value)
{
    return FloatText(value, decimalSeparator());
}

// Only leading spaces are skipped, and any trailing character fails. "$" hex accepts up to
// FFFFFFFF and keeps the 32 bits, so "$FFFFFFFF" gives -1. Decimal digits may reach 2147483648 so
// that "-2147483648" parses, while the positive 2147483648 fails the last check.
std::optional<std::int32_t> parseWholeNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i < text.size() && text[i] == '$') {
        ++i;
        if (i == text.size())
            return std::nullopt;
        std::uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        const auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        // Negating the most negative value wraps, as 32-bit arithmetic does.
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(bits)) : bits;
    }
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Under the default mode 2.5 gives 2 and 3.5 gives 4.
long long roundHalfEven(long double value)
{
    // The default floating-point rounding mode is to nearest, ties to even.
    return std::llrint(value);
}

std::optional<std::uint64_t> parsePlainDecimal(std::string_view text)
{
    std::uint64_t value = 0;
    const char *end = text.data() + text.size();
    // from_chars takes no sign or spaces, so "+5" and " 5" fail while "007" gives 7. Overflow sets
    // an error, and trailing text leaves stop short of the end; both give nothing.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}
