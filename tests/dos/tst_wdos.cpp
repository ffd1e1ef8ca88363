/*
 * Tests TDos, a component whose properties read and write DOS state through a DosServices object.
 * Here that object is a FakeDos that reports its public fields and records each write.
 * Table-driven tests fill rows in a _data slot, and checkWrite runs the shared part of the time
 * and date cases: it sets the text, checks the error raised, checks which call reached the fake
 * and checks what reads back. Each test declares its FakeDos before the TDos that is given its
 * address, so the fake outlives the component.
 */
#include "dos/wdos.h"
#include "fakes/fakedos.h"
#include "platform/kestraerror.h"

#include <QMetaProperty>
#include <QTest>

#include <optional>

using TimeWrite = FakeDos::TimeWrite;
using DateWrite = FakeDos::DateWrite;

// Registering these types lets addColumn and QFETCH carry them in data rows.
Q_DECLARE_METATYPE(DosTime)
Q_DECLARE_METATYPE(DosVersion)
Q_DECLARE_METATYPE(DosDiskFreeSpace)
Q_DECLARE_METATYPE(std::optional<TimeWrite>)
Q_DECLARE_METATYPE(std::optional<DateWrite>)

namespace {

// The message of the error a write raises, or nothing when it raises none.
template<typename Write>
std::optional<QString> errorOf(Write write)
{
    // Only KestraError is caught, so any other exception escapes and fails the test.
    try {
        write();
    } catch (const KestraError &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

// Writes the row's text through the component, then checks the error raised, what reached DOS
// and what reads back.
template<typename Write>
void checkWrite(void (TDos::*set)(const QString &), QString (TDos::*get)() const,
    std::vector<Write> FakeDos::*writes)
{
    // The setter, the getter and the fake's record vector come in as member pointers, so time and
    // date writes share this one body.
    QFETCH(QString, text);
    QFETCH(std::optional<Write>, write);
    QFETCH(QString, error);
    QFETCH(QString, readBack);
    FakeDos dos;
    TDos component(&dos);
    const std::optional<QString> raised = errorOf([&] { (component.*set)(text); });
    QCOMPARE(raised.value_or(QString()), error);
    // value_or alone cannot tell an empty message from no error at all, so this ties raising an
    // error to the row expecting a non-empty message.
    QCOMPARE(raised.has_value(), !error.isEmpty());
    // A row with a parse error expects no call at all, while a row DOS refuses still expects
    // exactly one call.
    QCOMPARE((dos.*writes).size(), write ? std::size_t(1) : std::size_t(0));
    if (write)
        QVERIFY((dos.*writes).front() == *write);
    // A refused write leaves the fake at its defaults, so such rows read back 09:05:00.37 or
    // 03/07/1996.
    QCOMPARE((component.*get)(), readBack);
}

QStringList entryList(std::initializer_list<const char *> entries)
{
    QStringList list;
    for (const char *entry : entries)
        list << QString::fromUtf8(entry);
    return list;
}

} // namespace

class TestWDos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void propertiesInDeclarationOrder();
    void newInstanceIsZeroed();
    void storageKeepsWhatIsWritten();
    void storageIsCutAtItsMaximum();
    void eventHandlersAreNeverCalled();

    void timeRead_data();
    void timeRead();
    void dateRead();
    void versionRead_data();
    void versionRead();
    void readsAskDosEveryTime();
    void flagsGoToDos();

    void timeWrite_data();
    void timeWrite();
    void dateWrite_data();
    void dateWrite();
    void readOnlyWritesChangeNothingRead();

    void currentDirRead_data();
    void currentDirRead();
    void currentDirWrite_data();
    void currentDirWrite();
    void currentDirWriteCopiesAtMost79Characters_data();
    void currentDirWriteCopiesAtMost79Characters();

    void environmentLookup_data();
    void environmentLookup();

    void diskSpace_data();
    void diskSpace();
};

void TestWDos::propertiesInDeclarationOrder()
{
    struct Expected
    {
        const char *name;
        bool stored;
    };
    // The order must match the declaration order, and the stored flag is checked for each
    // property.
    const Expected expected[] = {
        {"InvokeDos", true},
        {"Processor", true},
        {"CommandLine", true},
        {"WindowStyle", true},
        {"ShellResult", false},
        {"Wait", true},
        {"OSVersion", false},
        {"CurrentDir", false},
        {"Prompt", false},
        {"Path", false},
        {"DiskSpace", false},
        {"FreeSpace", false},
        {"DOSDate", false},
        {"DOSTime", false},
        {"CtrlBreak", false},
        {"Verify", false},
        {"OnPreShell", true},
        {"OnPostShell", true},
        {"OnWait", true},
    };
    const QMetaObject &meta = TDos::staticMetaObject;
    // propertyOffset skips the inherited QObject properties, so exactly these 19 must be TDos's
    // own.
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), int(std::size(expected)));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        const QMetaProperty property = meta.property(meta.propertyOffset() + i);
        QCOMPARE(property.name(), expected[i].name);
        QCOMPARE(property.isStored(), expected[i].stored);
        // Every property is writable, including ones that only report DOS state (see
        // readOnlyWritesChangeNothingRead).
        QVERIFY(property.isWritable());
    }

    const QMetaEnum style = QMetaEnum::fromType<TDos::TWindowStyle>();
    QCOMPARE(style.keyCount(), 3);
    QCOMPARE(style.valueToKey(0), "wsNormal");
    QCOMPARE(style.valueToKey(1), "wsMinimized");
    QCOMPARE(style.valueToKey(2), "wsMaximized");
    // The window-style enum must occupy a single byte.
    QCOMPARE(sizeof(TDos::TWindowStyle), std::size_t(1));
}

void TestWDos::newInstanceIsZeroed()
{
    FakeDos dos;
    TDos component(&dos);
    QCOMPARE(component.property("InvokeDos").toBool(), false);
    QCOMPARE(component.property("Processor").toString(), QString());
    QCOMPARE(component.property("CommandLine").toString(), QString());
    QCOMPARE(component.property("WindowStyle").value<TDos::TWindowStyle>(), TDos::wsNormal);
    QCOMPARE(component.property("ShellResult").value<quint16>(), quint16(0));
    QCOMPARE(component.property("Wait").toBool(), false);
    // An empty TNotifyEvent tests false.
    QVERIFY(!component.property("OnPreShell").value<TNotifyEvent>());
    QVERIFY(!component.property("OnPostShell").value<TNotifyEvent>());
    QVERIFY(!component.property("OnWait").value<TNotifyEvent>());
}

void TestWDos::storageKeepsWhatIsWritten()
{
    FakeDos dos;
    TDos component(&dos);
    QVERIFY(component.setProperty("InvokeDos", true));
    QVERIFY(component.setProperty("Processor", QStringLiteral("C:\\COMMAND.COM")));
    QVERIFY(component.setProperty("CommandLine", QStringLiteral("/C DIR")));
    QVERIFY(component.setProperty("WindowStyle", QVariant::fromValue(TDos::wsMaximized)));
    // 65535 is the largest quint16, so the full range is kept.
    QVERIFY(component.setProperty("ShellResult", QVariant::fromValue(quint16(65535))));
    QVERIFY(component.setProperty("Wait", true));

    QCOMPARE(component.InvokeDos(), true);
    QCOMPARE(component.Processor(), QStringLiteral("C:\\COMMAND.COM"));
    QCOMPARE(component.CommandLine(), QStringLiteral("/C DIR"));
    QCOMPARE(component.WindowStyle(), TDos::wsMaximized);
    QCOMPARE(component.ShellResult(), quint16(65535));
    QCOMPARE(component.Wait(), true);
    // Setting stored properties makes no DOS call: no time write, drive selection or directory
    // change.
    QVERIFY(dos.timeWrites.empty() && dos.selectedDrives.empty() && dos.directoryChanges.empty());
}

void TestWDos::storageIsCutAtItsMaximum()
{
    FakeDos dos;
    TDos component(&dos);
    component.setProcessor(QString(200, QLatin1Char('P')));
    component.setCommandLine(QString(129, QLatin1Char('c')));
    // Both fields are cut at 128 characters: 200 gives 128, and so does 129.
    QCOMPARE(component.Processor(), QString(128, QLatin1Char('P')));
    QCOMPARE(component.CommandLine(), QString(128, QLatin1Char('c')));
    // Whole characters, not bytes.
    component.setProcessor(QStringLiteral("ß").repeated(200));
    component.setCommandLine(QStringLiteral("€").repeated(129));
    QCOMPARE(component.Processor(), QStringLiteral("ß").repeated(128));
    QCOMPARE(component.CommandLine(), QStringLiteral("€").repeated(128));
}

void TestWDos::eventHandlersAreNeverCalled()
{
    FakeDos dos;
    dos.environmentEntries = {"PATH=C:\\DOS"};
    TDos component(&dos);
    int calls = 0;
    // The handler counts its calls, so any call made by a property read or write would show.
    const TNotifyEvent handler {[&calls](QObject *) { ++calls; }};
    component.setOnPreShell(handler);
    component.setOnPostShell(handler);
    component.setOnWait(handler);
    // The loop starts at index 0, so it rewrites every property, inherited ones included, each
    // with its own current value.
    for (int i = 0; i < component.metaObject()->propertyCount(); ++i) {
        const QMetaProperty property = component.metaObject()->property(i);
        property.write(&component, property.read(&component));
    }
    QCOMPARE(calls, 0);
    // Rewriting keeps the handlers set.
    QVERIFY(component.OnPreShell() && component.OnPostShell() && component.OnWait());
}

void TestWDos::timeRead_data()
{
    QTest::addColumn<DosTime>("time");
    QTest::addColumn<QString>("text");
    // Each field is zero-padded to two digits, with a point before the hundredths.
    QTest::newRow("morning") << DosTime {9, 5, 0, 37} << "09:05:00.37";
    QTest::newRow("midnight") << DosTime {0, 0, 0, 0} << "00:00:00.00";
    QTest::newRow("last hundredth") << DosTime {23, 59, 59, 99} << "23:59:59.99";
}

void TestWDos::timeRead()
{
    QFETCH(DosTime, time);
    QFETCH(QString, text);
    FakeDos dos;
    dos.dosTime = time;
    QCOMPARE(TDos(&dos).DOSTime(), text);
}

void TestWDos::dateRead()
{
    FakeDos dos;
    // The date reads month/day/year: {1996, 3, 7} gives "03/07/1996".
    dos.dosDate = {1996, 3, 7};
    QCOMPARE(TDos(&dos).DOSDate(), QStringLiteral("03/07/1996"));
}

void TestWDos::versionRead_data()
{
    QTest::addColumn<DosVersion>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("6.22") << DosVersion {6, 22} << "6.22";
    // The minor number is not padded: 0 prints as "0", while 22 and 30 print in full.
    QTest::newRow("5.0") << DosVersion {5, 0} << "5.0";
    QTest::newRow("minor 30") << DosVersion {3, 30} << "3.30";
    // 255.255 would be seven characters, and the text is cut to six, giving "255.25".
    QTest::newRow("cut to six") << DosVersion {255, 255} << "255.25";
}

void TestWDos::versionRead()
{
    QFETCH(DosVersion, version);
    QFETCH(QString, text);
    FakeDos dos;
    dos.dosVersion = version;
    QCOMPARE(TDos(&dos).OSVersion(), text);
}

void TestWDos::readsAskDosEveryTime()
{
    FakeDos dos;
    TDos component(&dos);
    // The default fake time is read first; then the fake changes, and the new values show, so
    // nothing is cached.
    QCOMPARE(component.DOSTime(), QStringLiteral("09:05:00.37"));
    QCOMPARE(component.Path(), QString());
    dos.dosTime = {9, 5, 1, 2};
    dos.environmentEntries = {"PATH=C:\\DOS"};
    dos.space = {};
    QCOMPARE(component.DOSTime(), QStringLiteral("09:05:01.02"));
    QCOMPARE(component.Path(), QStringLiteral("C:\\DOS"));
    // A default-built DosDiskFreeSpace reads -1, as in the invalid-drive row of diskSpace_data.
    QCOMPARE(component.DiskSpace(), -1);
}

void TestWDos::flagsGoToDos()
{
    FakeDos dos;
    TDos component(&dos);
    QCOMPARE(component.CtrlBreak(), false);
    QCOMPARE(component.Verify(), false);
    component.setCtrlBreak(true);
    // setCtrlBreak reaches DOS and leaves the verify flag alone.
    QVERIFY(dos.ctrlBreakOn);
    QVERIFY(!dos.verifyOn);
    component.setVerify(true);
    QVERIFY(dos.verifyOn);
    // Changing the fake behind the component's back shows that the getter asks DOS again.
    dos.ctrlBreakOn = false;
    QCOMPARE(component.CtrlBreak(), false);
    QCOMPARE(component.Verify(), true);
}

void TestWDos::timeWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<TimeWrite>>("write");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("readBack");
    const std::optional<TimeWrite> none;
    // Fields sit at fixed positions (0-1, 3-4, 6-7, 9-10) and the characters between them are
    // never checked, which is why any separators pass.
    QTest::newRow("full") << "12:30:00.00" << std::optional(TimeWrite {12, 30, 0, 0}) << ""
                          << "12:30:00.00";
    // Text of eight characters has no hundredths field, and 0 is sent.
    QTest::newRow("no hundredths") << "12:30:45" << std::optional(TimeWrite {12, 30, 45, 0}) << ""
                                   << "12:30:45.00";
    QTest::newRow("any separators")
        << "12.30.45,99" << std::optional(TimeWrite {12, 30, 45, 99}) << ""
        << "12:30:45.99";
    // Hundredths are read only when the text is eleven characters, so "12:30:45.9" sends 0.
    QTest::newRow("ten characters take no hundredths")
        << "12:30:45.9" << std::optional(TimeWrite {12, 30, 45, 0}) << ""
        << "12:30:45.00";
    // The text is cut to eleven characters before the fields are read, so the trailing "xyz" is
    // ignored.
    QTest::newRow("cut to eleven first")
        << "12:30:45.99xyz" << std::optional(TimeWrite {12, 30, 45, 99}) << ""
        << "12:30:45.99";
    // A leading blank is accepted, and "$A" reads as hexadecimal 10.
    QTest::newRow("blank and hexadecimal")
        << " 9:$A:00.00" << std::optional(TimeWrite {9, 10, 0, 0}) << ""
        << "09:10:00.00";
    // Without seconds the field is empty, and the message quotes an empty string.
    QTest::newRow("missing seconds") << "12:30" << none << "'' is not a valid integer value"
                                     << "09:05:00.37";
    // Parsing stops at the first bad field, so only 'xx' is reported.
    QTest::newRow("first failing field only")
        << "12:xx:yy.00" << none << "'xx' is not a valid integer value"
        << "09:05:00.37";
    QTest::newRow("letters in the hour")
        << "ab:00:00.00" << none << "'ab' is not a valid integer value"
        << "09:05:00.37";
    QTest::newRow("bad hundredths") << "12:30:45.9x" << none << "'9x' is not a valid integer value"
                                    << "09:05:00.37";
    QTest::newRow("empty") << "" << none << "'' is not a valid integer value"
                           << "09:05:00.37";
    // Positions count characters, so a separator outside ASCII still takes one position.
    QTest::newRow("separators outside ASCII")
        << "12٫30٫45٫99" << std::optional(TimeWrite {12, 30, 45, 99}) << ""
        << "12:30:45.99";
    // The message quotes the field as characters, é included.
    QTest::newRow("character outside ASCII in a field")
        << "1é:30:00.00" << none << "'1é' is not a valid integer value"
        << "09:05:00.37";
    // Out-of-range values parse without error and reach DOS, which refuses them, so the time reads
    // back unchanged.
    QTest::newRow("hour 25 refused")
        << "25:00:00.00" << std::optional(TimeWrite {25, 0, 0, 0}) << ""
        << "09:05:00.37";
    // "-1" parses as a negative number and is passed on unchecked, for DOS to refuse.
    QTest::newRow("negative refused")
        << "-1:00:00.00" << std::optional(TimeWrite {-1, 0, 0, 0}) << ""
        << "09:05:00.37";
}

void TestWDos::timeWrite()
{
    checkWrite(&TDos::setDOSTime, &TDos::DOSTime, &FakeDos::timeWrites);
}

void TestWDos::dateWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<DateWrite>>("write");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("readBack");
    const std::optional<DateWrite> none;
    // Month is at 0-1, day at 3-4 and the year at 6-9, with any separators between them.
    QTest::newRow("slashes") << "12/31/1996" << std::optional(DateWrite {1996, 12, 31}) << ""
                             << "12/31/1996";
    QTest::newRow("dashes") << "12-31-1996" << std::optional(DateWrite {1996, 12, 31}) << ""
                            << "12/31/1996";
    // An eight-character date sends 96 as the year, which the fake refuses, being outside
    // 1980-2099.
    QTest::newRow("two-digit year refused")
        << "12/31/96" << std::optional(DateWrite {96, 12, 31}) << ""
        << "03/07/1996";
    // Four year digits are read only at the full ten characters; nine characters read two, so 19
    // is sent.
    QTest::newRow("nine characters read two year digits")
        << "12/31/199" << std::optional(DateWrite {19, 12, 31}) << ""
        << "03/07/1996";
    // The text is cut to ten characters first, so anything after the year is ignored.
    QTest::newRow("cut to ten first")
        << "12/31/1996 and more" << std::optional(DateWrite {1996, 12, 31}) << ""
        << "12/31/1996";
    QTest::newRow("separators outside ASCII")
        << "12·31·1996" << std::optional(DateWrite {1996, 12, 31}) << ""
        << "12/31/1996";
    QTest::newRow("month 13 refused")
        << "13/01/1996" << std::optional(DateWrite {1996, 13, 1}) << ""
        << "03/07/1996";
    // February 30 parses and reaches DOS, which refuses it because the day does not exist.
    QTest::newRow("no such day refused")
        << "02/30/1996" << std::optional(DateWrite {1996, 2, 30}) << ""
        << "03/07/1996";
    // Fields are fixed-width, so "1/" is taken as the month and fails.
    QTest::newRow("short month field") << "1/2/1996" << none << "'1/' is not a valid integer value"
                                       << "03/07/1996";
    QTest::newRow("missing year") << "12/31" << none << "'' is not a valid integer value"
                                  << "03/07/1996";
}

void TestWDos::dateWrite()
{
    checkWrite(&TDos::setDOSDate, &TDos::DOSDate, &FakeDos::dateWrites);
}

void TestWDos::readOnlyWritesChangeNothingRead()
{
    FakeDos dos;
    dos.environmentEntries = {"PATH=C:\\DOS", "PROMPT=$P$G"};
    TDos component(&dos);
    // Setters of properties that only report DOS state accept a value and ignore it. Reads still
    // come from DOS and the environment.
    component.setOSVersion(QStringLiteral("9.99"));
    component.setDiskSpace(1);
    component.setFreeSpace(2);
    component.setPrompt(QStringLiteral("$N"));
    component.setPath(QStringLiteral("C:\\OTHER"));
    QCOMPARE(component.OSVersion(), QStringLiteral("6.22"));
    // With {4, 1000, 512, 2000}, total is 4 × 512 × 2000 = 4096000 and free is 4 × 512 × 1000 =
    // 2048000.
    QCOMPARE(component.DiskSpace(), 4096000);
    QCOMPARE(component.FreeSpace(), 2048000);
    QCOMPARE(component.Prompt(), QStringLiteral("$P$G"));
    QCOMPARE(component.Path(), QStringLiteral("C:\\DOS"));
}

void TestWDos::currentDirRead_data()
{
    // drive counts from 0 = A, so 2 is C.
    QTest::addColumn<int>("drive");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("text");
    QTest::newRow("root") << 2 << ""
                          << "C:\\";
    QTest::newRow("below") << 2 << "WINDOWS\\SYSTEM"
                           << "C:\\WINDOWS\\SYSTEM";
    QTest::newRow("drive D") << 3 << "TEMP"
                             << "D:\\TEMP";
    // "C:\" plus 125 characters makes 128, the limit of the whole text.
    QTest::newRow("cut to 128") << 2 << QString(200, QLatin1Char('X'))
                                << "C:\\" + QString(125, QLatin1Char('X'));
    QTest::newRow("cut to 128 characters outside ASCII")
        << 2 << QStringLiteral("é").repeated(200) << "C:\\" + QStringLiteral("é").repeated(125);
    // Drive 4 is E, which has no entry, so currentDirectory fails and only the "E:\" prefix is
    // left.
    QTest::newRow("failing call keeps the prefix") << 4 << ""
                                                   << "E:\\";
}

void TestWDos::currentDirRead()
{
    QFETCH(int, drive);
    QFETCH(QString, directory);
    QFETCH(QString, text);
    FakeDos dos;
    dos.drive = drive;
    // The directory map counts from 1 = A; C and D are valid here.
    dos.directories = {{3, ""}, {4, ""}};
    if (drive != 4)
        dos.directories[drive + 1] = directory.toStdString();
    QCOMPARE(TDos(&dos).CurrentDir(), text);
}

void TestWDos::currentDirWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("readBack");
    // A bare drive selects it (3 = D) and changes no directory, so D's own directory UTIL reads
    // back.
    QTest::newRow("drive alone") << "D:" << QList<int> {3} << QStringList() << "D:\\UTIL";
    QTest::newRow("drive and directory")
        << "D:\\TEMP" << QList<int> {3} << entryList({"D:\\TEMP"}) << "D:\\TEMP";
    // The letter's case does not matter for the drive, and the text reaches changeDirectory
    // unchanged.
    QTest::newRow("lower-case letter")
        << "d:\\TEMP" << QList<int> {3} << entryList({"d:\\TEMP"}) << "D:\\TEMP";
    // The fake ignores a selection of a drive it does not have, and no directory change follows,
    // so C:\DOS stays.
    QTest::newRow("no such drive") << "Q:\\X" << QList<int> {16} << QStringList() << "C:\\DOS";
    // The numbers fit masking 0x20 off the letter and subtracting 'A' within one byte: '1' is
    // 0x31, masked it is 0x11, and minus 0x41 it wraps to 208.
    QTest::newRow("no letter") << "1:\\X" << QList<int> {208} << QStringList() << "C:\\DOS";
    // The second character is the colon, whatever the first one's length in bytes.
    QTest::newRow("a letter outside ASCII names no drive")
        << "é:" << QList<int> {136} << QStringList() << "C:\\DOS";
    QTest::newRow("a letter outside ASCII with a directory")
        << "é:\\TEMP" << QList<int> {136} << QStringList() << "C:\\DOS";
    // Beyond the one-byte character set, where its low byte would name drive D.
    QTest::newRow("a letter beyond one byte names no drive")
        << "ń:\\TEMP" << QList<int>() << QStringList() << "C:\\DOS";
    QTest::newRow("a character outside the first plane")
        << "😀:" << QList<int>() << QStringList() << "C:\\DOS";
    // The drive change made before a failed directory change is not undone.
    QTest::newRow("missing directory keeps the drive change")
        << "D:\\NONE" << QList<int> {3} << entryList({"D:\\NONE"}) << "D:\\UTIL";
    // Without a drive, the text goes straight to changeDirectory.
    QTest::newRow("directory alone")
        << "\\WINDOWS" << QList<int>() << entryList({"\\WINDOWS"}) << "C:\\WINDOWS";
    QTest::newRow("empty does nothing") << "" << QList<int>() << QStringList() << "C:\\DOS";
}

void TestWDos::currentDirWrite()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, changes);
    QFETCH(QString, readBack);
    FakeDos dos;
    dos.directories = {{3, "DOS"}, {4, "UTIL"}};
    dos.existingDirectories = {"C:\\DOS", "C:\\WINDOWS", "D:\\UTIL", "D:\\TEMP"};
    TDos component(&dos);
    component.setCurrentDir(text);
    // The fake's vector is copied into a QList so it compares against the row.
    QCOMPARE(QList<int>(dos.selectedDrives.begin(), dos.selectedDrives.end()), selected);
    QStringList made;
    for (const std::string &change : dos.directoryChanges)
        made << QString::fromStdString(change);
    QCOMPARE(made, changes);
    QCOMPARE(component.CurrentDir(), readBack);
}

void TestWDos::currentDirWriteCopiesAtMost79Characters_data()
{
    QTest::addColumn<QString>("longPath");
    QTest::newRow("ASCII") << "C:\\" + QString(120, QLatin1Char('A'));
    QTest::newRow("outside ASCII") << "C:\\" + QStringLiteral("Ä€").repeated(60);
}

void TestWDos::currentDirWriteCopiesAtMost79Characters()
{
    QFETCH(QString, longPath);
    FakeDos dos;
    TDos component(&dos);
    // The default fake has no existing directories, so the change fails, but the text it was given
    // is still recorded.
    component.setCurrentDir(longPath);
    QCOMPARE(dos.directoryChanges.size(), std::size_t(1));
    // left(79) counts characters, so the multi-byte "Ä€" row checks a character limit, not a byte
    // limit.
    QCOMPARE(QString::fromStdString(dos.directoryChanges.front()), longPath.left(79));
}

void TestWDos::environmentLookup_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("both") << entryList({"PROMPT=$P$G", "PATH=C:\\DOS;C:\\WINDOWS"})
                          << "C:\\DOS;C:\\WINDOWS"
                          << "$P$G";
    // Names match in any letter case.
    QTest::newRow("any letter case") << entryList({"path=C:\\DOS", "Prompt=$N"}) << "C:\\DOS"
                                     << "$N";
    // The name must be followed directly by '=', so a longer name never matches.
    QTest::newRow("longer name never matches") << entryList({"PATHEXT=.COM", "PROMPTER=x"}) << ""
                                               << "";
    QTest::newRow("after a longer name") << entryList({"PATHEXT=.COM", "PATH=C:\\BIN"}) << "C:\\BIN"
                                         << "";
    QTest::newRow("first match wins") << entryList({"PATH=first", "PATH=second"}) << "first"
                                      << "";
    // An empty entry ends the search, so a PATH after it is not seen.
    QTest::newRow("empty entry ends the block")
        << entryList({"COMSPEC=C:\\COMMAND.COM", "", "PATH=C:\\DOS"}) << ""
        << "";
    // An entry without '=' gives no value.
    QTest::newRow("no equals sign") << entryList({"PATH", "PROMPT"}) << ""
                                    << "";
    QTest::newRow("empty value") << entryList({"PATH="}) << ""
                                 << "";
    QTest::newRow("missing") << QStringList() << ""
                             << "";
    // Values are cut to 128 characters.
    QTest::newRow("value cut to 128") << QStringList {"PATH=" + QString(300, QLatin1Char('p'))}
                                      << QString(128, QLatin1Char('p')) << "";
    QTest::newRow("values outside ASCII cut to 128 characters")
        << QStringList {"PATH=" + QStringLiteral("ü").repeated(300),
               "PROMPT=" + QStringLiteral("€").repeated(200)}
        << QStringLiteral("ü").repeated(128) << QStringLiteral("€").repeated(128);
}

void TestWDos::environmentLookup()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, path);
    QFETCH(QString, prompt);
    FakeDos dos;
    for (const QString &entry : entries)
        dos.environmentEntries.push_back(entry.toStdString());
    TDos component(&dos);
    QCOMPARE(component.Path(), path);
    QCOMPARE(component.Prompt(), prompt);
}

void TestWDos::diskSpace_data()
{
    QTest::addColumn<DosDiskFreeSpace>("space");
    QTest::addColumn<qint32>("total");
    QTest::addColumn<qint32>("free");
    // A default-built DosDiskFreeSpace reads -1 for both total and free.
    QTest::newRow("invalid drive") << DosDiskFreeSpace {} << -1 << -1;
    QTest::newRow("small disk") << DosDiskFreeSpace {4, 1000, 512, 2000} << 4096000 << 2048000;
    // 64 × 512 × 65535 = 2147450880, which still fits in a positive qint32.
    QTest::newRow("largest positive")
        << DosDiskFreeSpace {64, 65535, 512, 65535} << 2147450880 << 2147450880;
    // 96 × 512 × 65535 = 3221176320 wraps to 3221176320 − 2^32 = -1073790976; free is 49152 ×
    // 50000 = 2457600000, which wraps to -1837367296.
    QTest::newRow("2 GiB and more reads negative")
        << DosDiskFreeSpace {96, 50000, 512, 65535} << qint32(-1073790976) << qint32(-1837367296);
    // The cluster size 128 × 512 = 65536 has zero in its low 16 bits, so both results are 0.
    QTest::newRow("64 KiB clusters count as nothing")
        << DosDiskFreeSpace {128, 30000, 512, 60000} << 0 << 0;
    // 3 × 32768 = 98304 keeps its low 16 bits, 32768; times 20 that is 655360, and times 10 it is
    // 327680.
    QTest::newRow("cluster size keeps its low 16 bits")
        << DosDiskFreeSpace {3, 10, 32768, 20} << 655360 << 327680;
    // No free clusters give 0 free, while total is still 8 × 512 × 100 = 409600.
    QTest::newRow("empty disk") << DosDiskFreeSpace {8, 0, 512, 100} << 409600 << 0;
}

void TestWDos::diskSpace()
{
    QFETCH(DosDiskFreeSpace, space);
    QFETCH(qint32, total);
    QFETCH(qint32, free);
    FakeDos dos;
    dos.space = space;
    TDos component(&dos);
    QCOMPARE(component.DiskSpace(), total);
    QCOMPARE(component.FreeSpace(), free);
}

QTEST_GUILESS_MAIN(TestWDos)
#include "tst_wdos.moc"
