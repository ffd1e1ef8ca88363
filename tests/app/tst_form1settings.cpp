/*
 * Drives the main window through a FormFixture and checks how the window reads its settings file
 * at activation and writes it on SaveSettings or close. Most tests write a file first, call
 * createAndActivate so that the window applies it, and then inspect controls, the form's state or
 * the file saved back. The fixture's file counters (reads, commits, replacementsBegun, lockWaits,
 * leftoversRemoved) let tests count reads and replacements, and its lockHeldBy value makes the
 * lock look held by another process. Blocks in braces destroy one fixture before the next is
 * built, so the bytes one window saved can be handed to a fresh window.
 */
#include "formfixture.h"

#include "controls/calendargrid.h"
#include "controls/piegauge.h"
#include "platform/filesizelimit.h"
#include "platform/inifile.h"

#include <QCloseEvent>
#include <QFile>
#include <QScreen>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

// The settings file as the main window applies it at activation and saves it when it closes.
class TestForm1Settings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveWritesTheSixteenKeysInOrder();
    void saveThenApplyRestoresEverything();
    void fileWithoutSoundCalendarWidthIsIgnored_data();
    void fileWithoutSoundCalendarWidthIsIgnored();
    void missingKeysApplyTheDefaults();
    void faceNameIsWrittenBackByteForByte_data();
    void faceNameIsWrittenBackByteForByte();
    void fontSizeIsAppliedAndWrittenBackUnchanged_data();
    void fontSizeIsAppliedAndWrittenBackUnchanged();
    void pieColorFollowsTheWindowUntilItsOwnIsApplied();
    void windowIsKeptOnTheScreen_data();
    void windowIsKeptOnTheScreen();
    void windowKeepsAUsableSize_data();
    void windowKeepsAUsableSize();
    void maximisedWindowTakesTheSavedBounds();
    void maximisedWindowStaysWhereItWasSaved();
    void failedSaveKeepsTheWindowOpen();
    void saveReplacesTheFileOnce();
    void failedSaveKeepsTheFileByteForByte();
    void applyReadsTheFileOnce();
    void closeWaitsForABusyFolderAndAnswersMeanwhile();
    void closeGivesUpOnAFolderThatStaysBusy();

private:
    // Truncates and replaces the file with text. QVERIFY in a helper returns only from the helper
    // on failure, so the calling test carries on after a failed open.
    static void writeFile(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // An absent or unreadable file reads as an empty array, so a comparison against expected
    // content fails rather than the test stopping here.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// No file is written first, so every value checked is what the window starts with.
void TestForm1Settings::saveWritesTheSixteenKeysInOrder()
{
    FormFixture fixture;
    fixture.createAndActivate();
    fixture.form->SaveSettings();
    const QByteArray text = readFile(fixture.settingsFile());
    QStringList keys;
    QString section;
    // Each key is prefixed with the last section header seen, so [Cal]Width and [Form]Width stay
    // distinct. Lines without '=', such as blank lines, are skipped.
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith('['))
            section = QString::fromLatin1(line.trimmed());
        else if (line.contains('='))
            keys << section + QString::fromLatin1(line.left(line.indexOf('=')));
    }
    // Keys are grouped under their sections, each section in the order of its first key.
    QCOMPARE(keys,
        (QStringList {"[Color]Cal", "[Color]Back", "[Cal]Height", "[Cal]Width", "[Cal]Lang",
            "[Form]Height", "[Form]Width", "[Form]Left", "[Form]Top", "[Form]CHeight",
            "[Form]CWidth", "[Font]Name", "[Font]Size", "[Font]Color", "[Pie]BackColor",
            "[Pie]Color"}));
    // Lang is read with -1 as its fallback, so a missing key cannot pass for the expected 0.
    const IniFile ini = fixture.settings();
    QCOMPARE(ini.readInteger("Color", "Back", 0), 12632256);
    QCOMPARE(ini.readInteger("Color", "Cal", 0), -6);
    QCOMPARE(ini.readInteger("Font", "Color", 0), -9);
    QCOMPARE(ini.readInteger("Pie", "BackColor", 0), 65535);
    QCOMPARE(ini.readInteger("Pie", "Color", 0), 12632256);
    QCOMPARE(ini.readInteger("Cal", "Width", 0), 249);
    QCOMPARE(ini.readInteger("Cal", "Height", 0), 161);
    QCOMPARE(ini.readInteger("Cal", "Lang", -1), 0);
    QCOMPARE(ini.readText("Font", "Name", ""), std::string("Arial"));
    QCOMPARE(ini.readInteger("Font", "Size", 0), 10);
}

void TestForm1Settings::saveThenApplyRestoresEverything()
{
    QString savedFile;
    QByteArray saved;
    {
        FormFixture fixture;
        fixture.createAndActivate();
        TForm1 &form = *fixture.form;
        QTest::mouseClick(fixture.control("BitBtn4"), Qt::LeftButton); // calendar 253 wide
        QTest::mouseClick(fixture.control("BitBtn5"), Qt::LeftButton); // 157 high
        auto *spin = fixture.control("SpinButton2");
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 4)); // Spanish
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 4)); // German
        auto *calendar = fixture.control<CalendarGrid>("Calendar1");
        // The calendar is moved, but its position is not restored: the geometry checked below is
        // back at (16, 96) with the clicked size.
        calendar->move(40, 120);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSize(14);
        calendar->setFont(font);
        form.SaveSettings();
        saved = readFile(fixture.settingsFile());
    }
    FormFixture fixture;
    QFile::remove(fixture.settingsFile());
    writeFile(fixture.settingsFile(), saved);
    fixture.createAndActivate();
    auto *calendar = fixture.control<CalendarGrid>("Calendar1");
    QCOMPARE(calendar->geometry(), QRect(16, 96, 253, 157));
    QCOMPARE(calendar->font().family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(calendar->font().pointSize(), 14);
    // Two language steps give an offset of 24, and the month caption then shows Juni.
    QCOMPARE(fixture.form->state().LanguageOffset, 24);
    QCOMPARE(fixture.caption("SpeedButton1"), QStringLiteral("Juni"));
    QCOMPARE(fixture.form->palette().color(QPalette::Window), QColor(192, 192, 192));
    // Applied and saved again, the file is the same.
    fixture.form->SaveSettings();
    QCOMPARE(readFile(fixture.settingsFile()), saved);
}

// Each row supplies a Width line that is zero, negative, absent or not a number. With any of them
// the whole file is ignored, not just that key.
void TestForm1Settings::fileWithoutSoundCalendarWidthIsIgnored_data()
{
    QTest::addColumn<QByteArray>("width");
    QTest::newRow("zero") << QByteArray("Width=0\n");
    QTest::newRow("negative") << QByteArray("Width=-4\n");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a number") << QByteArray("Width=wide\n");
}

void TestForm1Settings::fileWithoutSoundCalendarWidthIsIgnored()
{
    QFETCH(QByteArray, width);
    FormFixture fixture;
    // Every other key holds a value that would be visible if it were applied: red colours, height
    // 50, Lang 12 and a Courier face.
    writeFile(fixture.settingsFile(),
        "[Color]\nCal=255\nBack=255\n[Cal]\nHeight=50\n" + width
            + "Lang=12\n[Font]\nName=Courier\n");
    fixture.createAndActivate();
    // The defaults stay: the calendar keeps 249 by 161, the window stays grey and the language
    // offset stays 0.
    QCOMPARE(fixture.control("Calendar1")->geometry(), QRect(16, 96, 249, 161));
    QCOMPARE(fixture.form->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(fixture.form->state().LanguageOffset, 0);
    QCOMPARE(fixture.caption("SpeedButton1"), QStringLiteral("June"));
}

void TestForm1Settings::missingKeysApplyTheDefaults()
{
    FormFixture fixture;
    // A lower-case section and key, CRLF line ends and blanks around '=' still match. 0x64 is read
    // as hex, 100, so Width is positive and the file counts, while every other key falls back.
    writeFile(fixture.settingsFile(), "[cal]\r\nwidth = 0x64\r\n");
    fixture.createAndActivate();
    auto *calendar = fixture.control<CalendarGrid>("Calendar1");
    QCOMPARE(calendar->width(), 100);
    QCOMPARE(calendar->pos(), QPoint(16, 96));
    // With no Name key the face falls back to the text Error, and with no Lang key the offset
    // falls back to 255.
    QCOMPARE(calendar->font().family(), QStringLiteral("Error"));
    QCOMPARE(fixture.form->state().LanguageOffset, 255);
    // An entry past the month names shows an empty month caption, and nothing breaks.
    QCOMPARE(fixture.caption("SpeedButton1"), QString());
    QVERIFY(fixture.form->width() >= 1 && fixture.form->height() >= 1);
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestForm1Settings::faceNameIsWrittenBackByteForByte_data()
{
    // Rows cover bytes that are not UTF-8, which are read as Latin-1; proper UTF-8; a name that
    // starts as UTF-8 and then breaks, which is read wholly as Latin-1; and a quoted name whose
    // quotes keep its outer blanks.
    QTest::addColumn<QByteArray>("nameLine");
    QTest::addColumn<QString>("family");

    QTest::newRow("Latin-1, as the original program wrote it")
        << QByteArray("Name=\xC4rial\n") << QStringLiteral("\u00C4rial");
    QTest::newRow("UTF-8") << QByteArray("Name=D\xC3\xA9j\xC3\xA0 Vu\n")
                           << QStringLiteral("D\u00E9j\u00E0 Vu");
    QTest::newRow("not UTF-8 after a UTF-8 character")
        << QByteArray("Name=\xC3\xA9t\xE9\n") << QStringLiteral("\u00C3\u00A9t\u00E9");
    QTest::newRow("quoted, with outer blanks")
        << QByteArray("Name=\" Sans \"\n") << QStringLiteral(" Sans ");
}

// A face the user never changed is written back as the file had it; a new one as UTF-8.
void TestForm1Settings::faceNameIsWrittenBackByteForByte()
{
    QFETCH(QByteArray, nameLine);
    QFETCH(QString, family);
    FormFixture fixture;
    // Width=249 makes the file count, so the Name line is applied.
    const QByteArray before = "[Cal]\nWidth=249\n[Font]\n" + nameLine;
    writeFile(fixture.settingsFile(), before);
    fixture.createAndActivate();
    auto *calendar = fixture.control<CalendarGrid>("Calendar1");
    QCOMPARE(calendar->font().family(), family);
    fixture.form->SaveSettings();
    // The saved file must hold the name line exactly as it was written, encoding and quotes
    // included.
    QVERIFY(readFile(fixture.settingsFile()).contains("\n" + nameLine));

    QFont font = calendar->font();
    font.setFamily(QStringLiteral("\u00C9l\u00E9gante"));
    calendar->setFont(font);
    fixture.form->SaveSettings();
    // readText returns raw bytes, so the comparison is against the UTF-8 bytes of the new face.
    QCOMPARE(fixture.settings().readText("Font", "Name", "Error"),
        std::string("\xC3\x89l\xC3\xA9gante"));
}

void TestForm1Settings::fontSizeIsAppliedAndWrittenBackUnchanged_data()
{
    QTest::addColumn<QByteArray>("sizeLine");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("written");
    // The window's font, which a size of 0 or -1 leaves, is 13 pixels.
    QTest::newRow("points") << QByteArray("Size=12\n") << 12 << -1 << 12;
    QTest::newRow("zero") << QByteArray("Size=0\n") << -1 << 13 << 0;
    QTest::newRow("character height in pixels") << QByteArray("Size=-13\n") << -1 << 13 << -13;
    QTest::newRow("minus one") << QByteArray("Size=-1\n") << -1 << 13 << -1;
    QTest::newRow("missing") << QByteArray() << -1 << 13 << -1;
    QTest::newRow("not a number") << QByteArray("Size=big\n") << -1 << 13 << -1;
    // 65548 is 65536 + 12, so only the low 16 bits count: the calendar gets 12 points, and 12 is
    // what the save writes.
    QTest::newRow("past 16 bits") << QByteArray("Size=65548\n") << 12 << -1 << 12;
}

void TestForm1Settings::fontSizeIsAppliedAndWrittenBackUnchanged()
{
    QFETCH(QByteArray, sizeLine);
    QFETCH(int, pointSize);
    QFETCH(int, pixelSize);
    QFETCH(int, written);
    FormFixture fixture;
    writeFile(fixture.settingsFile(),
        "[Cal]\nHeight=161\nWidth=249\n[Font]\nName=Liberation Serif\n" + sizeLine);
    fixture.createAndActivate();
    const QFont font = fixture.control<CalendarGrid>("Calendar1")->font();
    QCOMPARE(font.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.pixelSize(), pixelSize);
    fixture.form->SaveSettings();
    const IniFile ini = fixture.settings();
    // The fallback of 1000 is one that no row expects, so a missing key cannot match.
    QCOMPARE(ini.readInteger("Font", "Size", 1000), written);
}

void TestForm1Settings::pieColorFollowsTheWindowUntilItsOwnIsApplied()
{
    {
        FormFixture fixture;
        writeFile(fixture.settingsFile(),
            "[Cal]\nWidth=249\n[Color]\nBack=255\n[Pie]\nColor=255\nBackColor=65280\n");
        fixture.createAndActivate();
        auto *pie = fixture.control<PieGauge>("Gauge4");
        // The window became red and the pie was given red: it goes on following the window.
        QVERIFY(pie->followsParentColor());
        QCOMPARE(pie->backColor(), QColor(0, 255, 0));
        fixture.form->SaveSettings();
        // While it follows the window, the pie still saves the colour it was given, 255.
        QCOMPARE(fixture.settings().readInteger("Pie", "Color", 0), 255);
    }
    FormFixture fixture;
    // Without a Back key the window keeps its grey, so 16711680, blue here, differs from it and
    // the pie keeps a colour of its own.
    writeFile(fixture.settingsFile(), "[Cal]\nWidth=249\n[Pie]\nColor=16711680\n");
    fixture.createAndActivate();
    auto *pie = fixture.control<PieGauge>("Gauge4");
    QVERIFY(!pie->followsParentColor());
    QCOMPARE(pie->color(), QColor(0, 0, 255));
    fixture.form->SaveSettings();
    QCOMPARE(fixture.settings().readInteger("Pie", "Color", 0), 16711680);
}

void TestForm1Settings::windowIsKeptOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::newRow("largest") << QByteArray(
        "Width=32767\nHeight=32767\nCWidth=32767\nCHeight=32767\n");
    QTest::newRow("negative") << QByteArray("Width=-5\nHeight=-5\nCWidth=-5\nCHeight=-5\n");
    // Left 30000 and Top -30000 put the window far off any screen, so it must be brought back onto
    // the screen.
    QTest::newRow("far away") << QByteArray("Left=30000\nTop=-30000\nWidth=600\nHeight=400\n"
                                            "CWidth=600\nCHeight=400\n");
}

void TestForm1Settings::windowIsKeptOnTheScreen()
{
    QFETCH(QByteArray, form);
    FormFixture fixture;
    writeFile(fixture.settingsFile(), "[Cal]\nWidth=249\n[Form]\n" + form);
    TForm1 &window = fixture.createAndActivate();
    // availableGeometry leaves out panels and frameGeometry includes the decorations, so the
    // framed window must fit in the usable area.
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY(window.width() >= 1 && window.height() >= 1);
    QVERIFY(window.width() <= screen.width() && window.height() <= screen.height());
    QVERIFY(screen.contains(window.frameGeometry()));
}

// Missing or tiny sizes would give a window nobody can see or grab, saved again at every close.
void TestForm1Settings::windowKeepsAUsableSize_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::newRow("no form keys") << QByteArray();
    QTest::newRow("one pixel") << QByteArray("[Form]\nWidth=1\nHeight=1\nCWidth=1\nCHeight=1\n");
    QTest::newRow("zero") << QByteArray("[Form]\nWidth=0\nHeight=0\nCWidth=0\nCHeight=0\n");
    // 65535 is -1 in its low 16 bits, so reading only those bits would give a negative size.
    QTest::newRow("low 16 bits negative")
        << QByteArray("[Form]\nWidth=65535\nHeight=65535\nCWidth=65535\nCHeight=65535\n");
}

void TestForm1Settings::windowKeepsAUsableSize()
{
    QFETCH(QByteArray, form);
    FormFixture fixture;
    writeFile(fixture.settingsFile(), "[Cal]\nWidth=249\n" + form);
    TForm1 &window = fixture.createAndActivate();
    // 160 by 100 is the smallest size the window keeps.
    QVERIFY(window.width() >= 160 && window.height() >= 100);
    // Nor can the window be made smaller, by the user or the file; and no save writes less.
    window.resize(20, 10);
    QVERIFY(window.width() >= 160 && window.height() >= 100);
    // The saved outer sizes and client sizes are each checked against the same minimum.
    window.SaveSettings();
    const IniFile ini = fixture.settings();
    QVERIFY(ini.readInteger("Form", "CWidth", 0) >= 160);
    QVERIFY(ini.readInteger("Form", "CHeight", 0) >= 100);
    QVERIFY(ini.readInteger("Form", "Width", 0) >= 160);
    QVERIFY(ini.readInteger("Form", "Height", 0) >= 100);
}

// Shown maximised, the window takes the saved bounds: it leaves the maximised state, or the
// window manager would place it by the frame of a maximised window.
void TestForm1Settings::maximisedWindowTakesTheSavedBounds()
{
    FormFixture fixture;
    writeFile(fixture.settingsFile(),
        "[Cal]\nWidth=249\n[Form]\nLeft=100\nTop=50\nWidth=304\nHeight=204\n"
        "CWidth=300\nCHeight=200\n");
    // Using create rather than createAndActivate lets the window be shown maximised before
    // activation applies the file.
    TForm1 &window = fixture.create();
    window.showMaximized();
    QTRY_VERIFY(window.isActivated());
    QTRY_VERIFY(!window.isMaximized());
    // QTRY waits because the window manager places the window asynchronously. The restored client
    // size is CWidth by CHeight, 300 by 200, not the outer 304 by 204.
    QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(100, 50));
    QCOMPARE(window.size(), QSize(300, 200));
}

// Closed maximised and started again, it is still maximised.
void TestForm1Settings::maximisedWindowStaysWhereItWasSaved()
{
    QByteArray saved;
    {
        FormFixture fixture;
        TForm1 &window = fixture.create();
        window.showMaximized();
        QTRY_VERIFY(window.isActivated());
        // Closing saves the settings, so the file read next is the one written at this close.
        QVERIFY(window.close());
        saved = readFile(fixture.settingsFile());
    }
    FormFixture fixture;
    writeFile(fixture.settingsFile(), saved);
    TForm1 &window = fixture.create();
    window.showMaximized();
    QTRY_VERIFY(window.isActivated());
    QVERIFY(window.isMaximized());
}

void TestForm1Settings::failedSaveKeepsTheWindowOpen()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    // A folder where the file should be: no write can replace it, even for root.
    QVERIFY(QDir().mkpath(fixture.settingsFile()));
    // The failed write refuses the close, leaves the window shown and raises exactly one error
    // box.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(fixture.errorBoxes,
        QStringList {QStringLiteral("Kestra v1.1: Unable to write to Kestra.ini.")});

    // Once the folder is gone, the same window's close succeeds and writes the default values.
    QVERIFY(QDir(fixture.settingsFile()).removeRecursively());
    QVERIFY(form.close());
    const IniFile ini = fixture.settings();
    QCOMPARE(ini.readInteger("Cal", "Lang", -1), 0);
    QCOMPARE(ini.readInteger("Color", "Cal", 0), -6);
}

// Every save is one replacement of the file, never one per key: a second program saving at the
// same moment, or a crash part-way, would otherwise leave a file without some keys.
void TestForm1Settings::saveReplacesTheFileOnce()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    // After activation the file is rewritten with just a comment, so the save below has an
    // existing file to replace.
    writeFile(fixture.settingsFile(), "; kept\n");
    // The descriptor is non-blocking, so the read loop ends when read returns -1 with no events
    // left instead of waiting.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    // The folder is watched rather than the file, because a rename onto the file's name is
    // reported as IN_MOVED_TO on the directory.
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(QFileInfo(fixture.settingsFile()).path()),
                IN_MOVED_TO | IN_CLOSE_WRITE)
        >= 0);
    form.SaveSettings();
    int replacements = 0;
    alignas(inotify_event) char buffer[4096];
    // inotify events vary in length: each header is followed by len bytes of name, so the pointer
    // advances by both.
    for (ssize_t length; (length = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *at = buffer; at < buffer + length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            // Only renames onto the settings file's name are counted.
            if ((event->mask & IN_MOVED_TO) && event->len
                && QByteArray(event->name) == "Kestra.ini")
                ++replacements;
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    QCOMPARE(replacements, 1);
    // The fixture's own commit counter must agree with the single rename that was seen.
    QCOMPARE(fixture.files.commits, 1);
    QCOMPARE(fixture.settings().readInteger("Cal", "Lang", -1), 0);
}

// A save that cannot be completed leaves the old file as it was, byte for byte.
void TestForm1Settings::failedSaveKeepsTheFileByteForByte()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    // The limit below leaves room for a few keys, so a save of all sixteen cannot complete.
    const QByteArray before = "[Cal]\nWidth=300\n; room for a few keys, not for sixteen\n";
    writeFile(fixture.settingsFile(), before);
    {
        // The limit, 40 bytes beyond the old file's size, is in force only until the closing
        // brace.
        FileSizeLimit limit(before.size() + 40);
        QVERIFY(!form.close());
    }
    QCOMPARE(fixture.errorBoxes,
        QStringList {QStringLiteral("Kestra v1.1: Unable to write to Kestra.ini.")});
    QCOMPARE(readFile(fixture.settingsFile()), before);
    // Only the settings file is left in the folder, hidden files included, so no partly written
    // copy stays beside it.
    QCOMPARE(QDir(QFileInfo(fixture.settingsFile()).path()).entryList(QDir::Files | QDir::Hidden),
        QStringList {"Kestra.ini"});
}

// Every key comes from one reading of the file: another program replacing it between two reads
// would otherwise mix keys of two files. What saves killed part-way left beside it goes first.
void TestForm1Settings::applyReadsTheFileOnce()
{
    FormFixture fixture;
    writeFile(fixture.settingsFile(),
        "[Color]\nCal=255\nBack=65280\n[Cal]\nHeight=150\nWidth=240\nLang=24\n"
        "[Form]\nHeight=400\nWidth=600\nLeft=10\nTop=10\nCHeight=380\nCWidth=596\n"
        "[Font]\nName=Liberation Serif\nSize=12\nColor=255\n[Pie]\nBackColor=0\nColor=255\n");
    fixture.createAndActivate();
    // Every key below came from that single read.
    QCOMPARE(fixture.files.reads, 1);
    // One cleanup is recorded, for the settings file's own encoded path.
    QCOMPARE(fixture.files.leftoversRemoved,
        std::vector<QByteArray> {QFile::encodeName(fixture.settingsFile())});
    QCOMPARE(fixture.form->state().LanguageOffset, 24);
    QCOMPARE(fixture.control("Calendar1")->size(), QSize(240, 150));
}

// Another program holds the settings file's lock: the close does not sit waiting for it, the
// window goes on answering, and once the lock is free the close saves and ends.
void TestForm1Settings::closeWaitsForABusyFolderAndAnswersMeanwhile()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    // Giving the optional a holder makes the lock look taken, and resetting it frees the lock.
    fixture.files.lockHeldBy = "process 4242 (kestra)";
    QVERIFY(!form.close());
    // A single lock attempt with a zero wait, so the close does not block.
    QCOMPARE(fixture.files.lockWaits, std::vector<std::chrono::milliseconds> {{}});
    bool answered = false;
    // A timer on the form fires only while the event loop runs, so this shows the window answers
    // while the close is pending.
    QTimer::singleShot(10, &form, [&answered] { answered = true; });
    QTRY_VERIFY(answered);
    // More than two begun replacements show the close retrying in the background.
    QTRY_VERIFY(fixture.files.replacementsBegun > 2);
    QVERIFY(form.isVisible());
    QVERIFY(fixture.errorBoxes.isEmpty());

    fixture.files.lockHeldBy.reset();
    // Once the lock is free, a retry saves and the window closes without another call to close.
    QTRY_VERIFY(!form.isVisible());
    QVERIFY(fixture.errorBoxes.isEmpty());
    QCOMPARE(fixture.settings().readInteger("Cal", "Width", -1), 249);
}

void TestForm1Settings::closeGivesUpOnAFolderThatStaysBusy()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    fixture.files.lockHeldBy = "process 4242 (kestra)";
    QVERIFY(!form.close());
    // Retrying stops within 15 seconds, with one error box that names the holder.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.errorBoxes.isEmpty(), 15000);
    QCOMPARE(fixture.errorBoxes,
        QStringList {QStringLiteral("Kestra v1.1: Unable to write to Kestra.ini while process 4242 "
                                    "(kestra) holds its lock.")});
    QVERIFY(form.isVisible());
    // No save got through, so no settings file exists.
    QVERIFY(!QFile::exists(fixture.settingsFile()));
    // The retries are over; a later close starts afresh.
    const int tries = fixture.files.replacementsBegun;
    QTest::qWait(200);
    // replacementsBegun is unchanged after 200 ms, so no timer is left retrying.
    QCOMPARE(fixture.files.replacementsBegun, tries);
    fixture.files.lockHeldBy.reset();
    // A fresh close with the lock free saves at once and returns true.
    QVERIFY(form.close());
    QCOMPARE(fixture.settings().readInteger("Cal", "Lang", -1), 0);
}

QTEST_MAIN(TestForm1Settings)
#include "tst_form1settings.moc"
