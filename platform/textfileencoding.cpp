#include "textfileencoding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

namespace {

constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";
constexpr std::string_view Utf32LittleEndianMark {"\xFF\xFE\0\0", 4};
constexpr std::string_view Utf32BigEndianMark {"\0\0\xFE\xFF", 4};

QStringConverter::Encoding converterEncoding(TextFileEncoding encoding)
{
    return encoding == TextFileEncoding::Utf16BigEndian ? QStringConverter::Utf16BE
                                                        : QStringConverter::Utf16LE;
}

std::string_view markOf(TextFileEncoding encoding)
{
    return encoding == TextFileEncoding::Utf16BigEndian ? Utf16BigEndianMark
                                                        : Utf16LittleEndianMark;
}

// UTF-16 without its mark; a character U+FEFF after the mark is text like any other.
std::string utf16Of(std::string_view utf8, TextFileEncoding encoding)
{
    // QString::fromUtf8 would drop a U+FEFF at the start of the text.
    QStringDecoder decoder(QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QStringEncoder encoder(converterEncoding(encoding), QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder(decoder(QByteArrayView(utf8.data(), qsizetype(utf8.size()))));
    return bytes.toStdString();
}

TextFileContent fromUtf16(std::string_view bytes, TextFileEncoding encoding)
{
    QStringDecoder decoder(converterEncoding(encoding),
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    std::string utf8 = text.toUtf8().toStdString();
    // Text that does not come back as the same bytes (an odd byte, a lone surrogate) is not
    // UTF-16 that a save could write back.
    if (decoder.hasError() || utf16Of(utf8, encoding) != bytes)
        return {TextFileEncoding::Unreadable, {}};
    return {encoding, std::move(utf8)};
}

} // namespace

TextFileContent decodeTextFile(std::string bytes)
{
    const std::string_view data = bytes;
    if (data.starts_with(Utf32LittleEndianMark) || data.starts_with(Utf32BigEndianMark))
        return {TextFileEncoding::Unreadable, {}};
    if (data.starts_with(Utf16LittleEndianMark))
        return fromUtf16(data.substr(2), TextFileEncoding::Utf16LittleEndian);
    if (data.starts_with(Utf16BigEndianMark))
        return fromUtf16(data.substr(2), TextFileEncoding::Utf16BigEndian);
    return {TextFileEncoding::EightBit, std::move(bytes)};
}

std::string encodeTextFile(std::string text, TextFileEncoding encoding)
{
    if (encoding == TextFileEncoding::EightBit || encoding == TextFileEncoding::Unreadable)
        return text;
    return std::string(markOf(encoding)) + utf16Of(text, encoding);
}
