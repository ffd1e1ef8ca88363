#pragma once

#include <string>
#include <string_view>

// How the bytes of a settings file are its text. Most files are 8-bit text (the ANSI code page of
// the original program's files, or UTF-8), read and written as bytes. A file that begins with a
// UTF-16 byte-order mark is UTF-16, as the private-profile service of Windows writes Unicode
// files: it is read as UTF-8 and written back in UTF-16 with its mark. A file that begins with a
// UTF-32 mark, or whose UTF-16 is broken, cannot be read as text: it must never be rewritten.
enum class TextFileEncoding {
    EightBit,
    Utf16LittleEndian,
    Utf16BigEndian,
    Unreadable,
};

struct TextFileContent
{
    TextFileEncoding encoding = TextFileEncoding::EightBit;
    // 8-bit text as it is; UTF-16 as UTF-8 without its mark; empty when unreadable.
    std::string text;
};

TextFileContent decodeTextFile(std::string bytes);

// The text in the encoding, a UTF-16 one with its byte-order mark.
std::string encodeTextFile(std::string text, TextFileEncoding encoding);
