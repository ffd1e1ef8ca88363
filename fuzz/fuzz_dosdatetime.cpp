// Any text written to DOSDate or DOSTime either raises the conversion error for its first field
// that is no whole number, or calls DOS once with the fields read at their fixed places.
// Places and lengths count characters, never bytes.
#include "fuzzcheck.h"

#include "dos/wdos.h"
#include "fakes/fakedos.h"
#include "platform/kestraerror.h"
#include "platform/numbertext.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Field
{
    qsizetype start; // from 0
    qsizetype length;
};

// The text as the component sees it: its characters, cut to the property's maximum.
QList<uint> propertyCharacters(const QString &text, std::size_t maximum)
{
    return text.toUcs4().mid(0, static_cast<qsizetype>(maximum));
}

// The fields' numbers, or the message of the first field that does not convert.
struct Expected
{
    std::vector<int> numbers;
    std::optional<std::string> error;
};

Expected expectedFor(const QList<uint> &characters, const std::vector<Field> &fields)
{
    Expected expected;
    for (const Field &field : fields) {
        const QList<uint> part = field.start < characters.size()
            ? characters.mid(field.start, field.length)
            : QList<uint>();
        const std::string text
            = QString::fromUcs4(reinterpret_cast<const char32_t *>(part.constData()), part.size())
                  .toUtf8()
                  .toStdString();
        const std::optional<std::int32_t> number = parseWholeNumber(text);
        if (!number) {
            expected.error = "'" + text + "' is not a valid integer value";
            return expected;
        }
        expected.numbers.push_back(*number);
    }
    return expected;
}

// Writes the text through the setter; true when it went through. A raised error must be the
// expected one, and then DOS is not called.
bool written(FakeDos &dos, void (TDos::*setter)(const QString &), const QString &text,
    const Expected &expected)
{
    TDos component(&dos);
    try {
        (component.*setter)(text);
    } catch (const KestraError &error) {
        // what() ends at a NUL byte of the field's text.
        check(expected.error && std::string_view(error.what()) == expected.error->c_str());
        check(dos.dateWrites.empty() && dos.timeWrites.empty());
        return false;
    }
    check(!expected.error);
    return true;
}

void checkDate(const QString &text)
{
    const QList<uint> characters = propertyCharacters(text, TDos::DOSDateMaximum);
    const Field year = characters.size() == 10 ? Field {6, 4} : Field {6, 2};
    const Expected expected = expectedFor(characters, {{0, 2}, {3, 2}, year});

    FakeDos dos;
    if (!written(dos, &TDos::setDOSDate, text, expected))
        return;
    const std::vector<int> &number = expected.numbers;
    check(dos.dateWrites == std::vector<FakeDos::DateWrite> {{number[2], number[0], number[1]}});
    check(dos.timeWrites.empty());
}

void checkTime(const QString &text)
{
    const QList<uint> characters = propertyCharacters(text, TDos::DOSTimeMaximum);
    std::vector<Field> fields {{0, 2}, {3, 2}, {6, 2}};
    if (characters.size() == 11)
        fields.push_back({9, 2});
    Expected expected = expectedFor(characters, fields);
    if (!expected.error && expected.numbers.size() == 3)
        expected.numbers.push_back(0);

    FakeDos dos;
    if (!written(dos, &TDos::setDOSTime, text, expected))
        return;
    const std::vector<int> &number = expected.numbers;
    check(dos.timeWrites
        == std::vector<FakeDos::TimeWrite> {{number[0], number[1], number[2], number[3]}});
    check(dos.dateWrites.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The dialog hands the component a QString; invalid UTF-8 becomes replacement characters.
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkDate(text);
    checkTime(text);
    return 0;
}
