#include "shortstring.h"

#include <algorithm>

namespace {

// Length in bytes of the well-formed UTF-8 character that text starts with, 0 when its first
// byte begins none (a stray continuation byte, an overlong form, a surrogate, a code point
// above U+10FFFF, or a sequence that the text ends inside).
std::size_t characterLength(std::string_view text)
{
    const auto byte = [text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char secondLowest = 0x80;
    unsigned char secondHighest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLowest = 0xA0; // overlong below
        else if (lead == 0xED)
            secondHighest = 0x9F; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLowest = 0x90; // overlong below
        else if (lead == 0xF4)
            secondHighest = 0x8F; // beyond U+10FFFF above
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < secondLowest || byte(1) > secondHighest)
        return 0;
    for (std::size_t index = 2; index < length; ++index) {
        if (byte(index) < 0x80 || byte(index) > 0xBF)
            return 0;
    }
    return length;
}

// Bytes taken by the first count characters of text, all of it when it has fewer.
std::size_t bytesOfCharacters(std::string_view text, std::size_t count)
{
    std::size_t position = 0;
    for (; count > 0 && position < text.size(); --count)
        position += std::max<std::size_t>(1, characterLength(text.substr(position)));
    return position;
}

} // namespace

std::string cutToShort(std::string text, std::size_t maximum)
{
    // A character takes at least one byte, so a text no longer in bytes needs no cut.
    if (text.size() > maximum)
        text.resize(bytesOfCharacters(text, maximum));
    return text;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t position = 0; position < text.size(); ++count)
        position += std::max<std::size_t>(1, characterLength(text.substr(position)));
    return count;
}

std::string_view characterSlice(std::string_view text, std::size_t first, std::size_t count)
{
    const std::size_t start = bytesOfCharacters(text, first);
    const std::string_view rest = text.substr(start);
    return rest.substr(0, bytesOfCharacters(rest, count));
}
