/*
 * Tests cutToShort, characterCount and characterSlice, which measure UTF-8 text in characters
 * rather than bytes. A byte that begins no well-formed character counts as one character, just as
 * Qt's UTF-8 decoder shows it as one replacement character. Table rows fix concrete cuts and
 * slices. A randomized test checks, over many byte strings, that each cut is a byte prefix of its
 * input and decodes to exactly the first characters of the whole text. The anonymous-namespace
 * helpers convert between QByteArray and std::string and decode text for comparison.
 */
#include "platform/shortstring.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

std::string bytes(const QByteArray &text)
{
    // The size is passed explicitly so that embedded NUL bytes survive the copy.
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

// Appends the same UTF-8 sequence the given number of times, so the byte length is times
// multiplied by the sequence's byte length.
std::string repeated(const char *character, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += character;
    return text;
}

// The characters the display shows, one replacement character for each byte it cannot read.
QList<uint> shownCharacters(const std::string &text)
{
    // The explicit length keeps NUL and invalid bytes; toUcs4 then yields one code point for each
    // character the display shows.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
}

} // namespace

class TestShortString : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsWholeCharacters_data();
    void cutsWholeCharacters();
    void keepsWhatTheDisplayShowsOfAnyBytes();
    void slicesCharacters_data();
    void slicesCharacters();
};

void TestShortString::cutsWholeCharacters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QByteArray>("cut");

    QTest::newRow("ASCII at the short-string maximum")
        << QByteArray(300, 'x') << 255 << QByteArray(255, 'x');
    QTest::newRow("ASCII at four") << QByteArray("abcdef") << 4 << QByteArray("abcd");
    QTest::newRow("shorter than the maximum") << QByteArray("abc") << 4 << QByteArray("abc");
    QTest::newRow("nothing kept") << QByteArray("abc") << 0 << QByteArray();
    QTest::newRow("empty") << QByteArray() << 255 << QByteArray();
    // 255 two-byte characters are 510 bytes: none is lost.
    QTest::newRow("two-byte characters at 255") << QByteArray::fromStdString(
        repeated("é", 300)) << 255 << QByteArray::fromStdString(repeated("é", 255));
    // The 255th character straddles byte 255: it is kept whole.
    QTest::newRow("four-byte character across byte 255")
        << QByteArray(254, 'a') + "😀" + "bc" << 255 << QByteArray(254, 'a') + "😀";
    // Each "a€😀ß" group is 4 characters in 1+3+4+2 = 10 bytes: 63 groups give 252 characters, and
    // a, € and 😀 bring the total to 255.
    const std::string mixed = repeated("a€😀ß", 100);
    const std::string mixedCut = repeated("a€😀ß", 63) + "a€😀";
    QTest::newRow("mixed widths at 255")
        << QByteArray::fromStdString(mixed) << 255 << QByteArray::fromStdString(mixedCut);
    // A spin edit holds two characters of the value's decimal text.
    QTest::newRow("spin-edit text at two")
        << QByteArray::fromStdString("٣٤٥") << 2 << QByteArray::fromStdString("٣٤");
    // NUL counts as one character and does not end the text; the length argument keeps it in the
    // QByteArray.
    QTest::newRow("NUL is a character") << QByteArray("a\0bc", 4) << 3 << QByteArray("a\0b", 3);

    // Bytes that begin no character count one each, as the display shows them.
    QTest::newRow("stray continuation bytes")
        << QByteArray("\x80\x80\x80z") << 2 << QByteArray("\x80\x80");
    // A three-byte character cut short leaves a lead byte and one continuation byte that count one
    // each, so three characters are a, b and the lead byte.
    QTest::newRow("text ends inside a character")
        << QByteArray("ab\xE2\x82") << 3 << QByteArray("ab\xE2");
    // The lone lead byte before z counts one, z one and é one, so all three fit and the whole text
    // is kept.
    QTest::newRow("lead byte without its continuation")
        << QByteArray("\xC3z\xC3\xA9") << 3 << QByteArray("\xC3z\xC3\xA9");
    // Both bytes of the overlong form count one each; with é that makes three characters, so
    // nothing is cut.
    QTest::newRow("overlong form")
        << QByteArray("\xC0\xAF\xC3\xA9") << 3 << QByteArray("\xC0\xAF\xC3\xA9");
    // The three bytes of the encoded surrogate count as three characters, which fills the maximum
    // and drops é.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80\xC3\xA9") << 3
                               << QByteArray("\xED\xA0\x80");
    // Each of the four bytes past the Unicode range counts one, so a maximum of four keeps just
    // them.
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80z") << 4 << QByteArray("\xF4\x90\x80\x80");
    const QByteArray invalid("\xFF");
    // The invalid byte is one character, so a maximum of two keeps it and one whole emoji, never
    // part of the second.
    QTest::newRow("invalid before a character that is kept whole")
        << invalid + "😀😀" << 2 << invalid + "😀";
}

void TestShortString::cutsWholeCharacters()
{
    QFETCH(QByteArray, text);
    QFETCH(int, maximum);
    QFETCH(QByteArray, cut);

    const std::string result = cutToShort(bytes(text), static_cast<std::size_t>(maximum));
    QCOMPARE(QByteArray::fromStdString(result), cut);
    // The cut is also checked through characterCount, so the two functions must agree on what a
    // character is.
    QVERIFY(characterCount(result) <= static_cast<std::size_t>(maximum));
}

// Whatever the bytes, the cut keeps a prefix of them that the display shows as exactly the
// first characters it shows of the whole text.
void TestShortString::keepsWhatTheDisplayShowsOfAnyBytes()
{
    // A fixed seed makes any failing byte string repeat on every run.
    QRandomGenerator random(20240611);
    // Bytes drawn mostly from UTF-8's lead and continuation ranges, so characters both well
    // formed and broken are frequent.
    const QByteArray alphabet("a\x00\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xC2\xDF\xE0\xE1\xED\xEE\xEF"
                              "\xF0\xF1\xF4\xF5\xFF",
        22);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Lengths run from 0 to 11 bytes, because bounded excludes its limit.
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(alphabet.size()));
        const QList<uint> shown = shownCharacters(text);
        // characterCount must agree with the number of characters Qt's decoder shows.
        QCOMPARE(characterCount(text), static_cast<std::size_t>(shown.size()));
        // The maximum runs up to the byte length, which is never below the character count, so
        // cuts that keep the whole text are covered as well.
        for (int maximum = 0; maximum <= length; ++maximum) {
            const std::string cut = cutToShort(text, static_cast<std::size_t>(maximum));
            QVERIFY(text.starts_with(cut));
            // mid returns the whole list once the maximum passes its size, so long maximums
            // compare against all shown characters.
            QCOMPARE(shownCharacters(cut), shown.mid(0, maximum));
        }
    }
}

void TestShortString::slicesCharacters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("slice");

    // The first argument is a zero-based character index and count is a number of characters:
    // index 6 with count 4 of "12/31/1996" is "1996".
    QTest::newRow("ASCII") << QByteArray("12/31/1996") << 6 << 4 << QByteArray("1996");
    QTest::newRow("after two-byte characters")
        << QByteArray::fromStdString("é1/ü2/1996") << 3 << 2 << QByteArray::fromStdString("ü2");
    // The euro sign is three bytes but one character, so a two-character slice keeps it whole.
    QTest::newRow("a character across the end of the slice")
        << QByteArray::fromStdString("1€:") << 0 << 2 << QByteArray::fromStdString("1€");
    // A slice is clipped at the end of the text, and one that starts past the end is empty.
    QTest::newRow("partly past the end") << QByteArray("12:3") << 3 << 2 << QByteArray("3");
    QTest::newRow("wholly past the end") << QByteArray("12") << 3 << 2 << QByteArray();
    // The broken lead byte and its continuation count one each, so index 1 for two characters
    // gives the continuation byte and z.
    QTest::newRow("broken bytes count one each")
        << QByteArray("\xE2\x82z1") << 1 << 2 << QByteArray("\x82z");
}

void TestShortString::slicesCharacters()
{
    QFETCH(QByteArray, text);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QByteArray, slice);

    const std::string whole = bytes(text);
    // The result views the bytes of whole, so whole has to stay alive until the comparison is
    // done.
    const std::string_view result
        = characterSlice(whole, static_cast<std::size_t>(first), static_cast<std::size_t>(count));
    QCOMPARE(QByteArray(result.data(), static_cast<qsizetype>(result.size())), slice);
}

QTEST_GUILESS_MAIN(TestShortString)
#include "tst_shortstring.moc"
