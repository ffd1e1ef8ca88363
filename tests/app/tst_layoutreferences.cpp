// What the layout shows, pinned: the main window and the time dialog drawn on the default desktop
// are compared pixel by pixel with reference images, and every control's hint, accessible name
// and keys with a reference table, all kept in references/. A change to what the layout shows
// fails here until its reference changes in the same commit.
//
// The images are kept per Qt release, in references/qt<major>.<minor>: the toolkit draws some
// parts of the controls differently from one release to the next (Qt 6.8 the arrows of a list's
// scroll bar), while the layout's texts are drawn alike. A release without images has its
// images skipped.
//
// A failing comparison keeps the test's folder and names it: it holds the image or table drawn,
// the reference and, for an image, a picture of the differences. KESTRA_REFERENCE_SHOTS=<folder>
// writes every image and table drawn there, to take as the new references.
#include "formfixture.h"

#include "timeset/timeset.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QStyleFactory>
#include <QVersionNumber>

#include <algorithm>

namespace {

// A channel may differ this much anywhere: rounding in the blending of colours.
constexpr int Rounding = 2;
// Where the reference is an edge (its neighbours differ), an anti-aliased pixel may take any
// colour between those around it in the reference, give or take this much.
constexpr int EdgeMargin = 8;

QString referenceFolder()
{
    return QStringLiteral(KESTRA_REFERENCES);
}

QString qtRelease()
{
    const QVersionNumber running = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
    return QStringLiteral("%1.%2").arg(running.majorVersion()).arg(running.minorVersion());
}

QString imageFolder()
{
    return referenceFolder() + QStringLiteral("/qt") + qtRelease();
}

// The fonts of the references, and nothing else the machine has: Liberation Sans for "Arial"
// (fonts-liberation2 on Debian 12, fonts-liberation on 13) and DejaVu Sans for every face the
// machine lacks, as Debian's own configuration gives them, with its grey anti-aliasing and slight
// hinting.
QString fontFolder(const QStringList &candidates, const QString &file)
{
    for (const QString &folder : candidates) {
        if (QFile::exists(folder + QLatin1Char('/') + file))
            return folder;
    }
    return {};
}

QTemporaryDir &testFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tst_layoutreferences-XXXXXX"));
    return folder;
}

QString missingFonts()
{
    QStringList missing;
    if (fontFolder({QStringLiteral("/usr/share/fonts/truetype/liberation2"),
                       QStringLiteral("/usr/share/fonts/truetype/liberation")},
            QStringLiteral("LiberationSans-Regular.ttf"))
            .isEmpty())
        missing << QStringLiteral("Liberation Sans (Debian package fonts-liberation2 or "
                                  "fonts-liberation)");
    if (fontFolder(
            {QStringLiteral("/usr/share/fonts/truetype/dejavu")}, QStringLiteral("DejaVuSans.ttf"))
            .isEmpty())
        missing << QStringLiteral("DejaVu Sans (Debian package fonts-dejavu-core)");
    return missing.join(QStringLiteral(", "));
}

void pinFonts()
{
    const QString liberation
        = fontFolder({QStringLiteral("/usr/share/fonts/truetype/liberation2"),
                         QStringLiteral("/usr/share/fonts/truetype/liberation")},
            QStringLiteral("LiberationSans-Regular.ttf"));
    const QString configuration = testFolder().filePath(QStringLiteral("fonts.conf"));
    QFile file(configuration);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(configuration));
    const QString text = QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
  <selectfont>
    <rejectfont><glob>/usr/share/fonts/truetype/dejavu/*</glob></rejectfont>
    <acceptfont>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf</glob>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf</glob>
    </acceptfont>
  </selectfont>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias binding="same"><family>Arial</family><accept><family>Liberation Sans</family></accept></alias>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)")
                             .arg(liberation, testFolder().filePath(QStringLiteral("font-cache")));
    file.write(text.toUtf8());
    file.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration));
}

// The default desktop: Fusion in its light colours, at one pixel per pixel, in the C locale's
// 12-hour clock, whatever the machine or the session says.
void useDefaultDesktop()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    for (const char *variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
             "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI", "QT_STYLE_OVERRIDE",
             "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        qunsetenv(variable);
    if (missingFonts().isEmpty())
        pinFonts();
}

// The machine as the fakes give it: drive C a fixed disk half free, D a 1.44 MB floppy, 1536 MB
// free, the resources at 61, 72 and 83 percent and a processor of 33 MHz, on Friday 15 March
// 2024 at 9:00, with the search path C:\DOS;C:\WINDOWS.
void fakeMachine(FormFixture &fixture)
{
    fixture.clock.set(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    fixture.addFixedDriveC();
    FakeDriveQueries::Drive &d = fixture.drives.drive(3);
    d.driveType = DriveType::Removable;
    d.params = TDeviceParams {7, 80, 2880, 18, 2, 0};
    d.freeBytes = 1213952;
    d.totalBytes = 1457664;
    fixture.resources.freeSpace = 1610612736;
    fixture.resources.percentages = {61, 72, 83};
    fixture.processor.ticks = 30 * 65536;
    fixture.dos.dosTime = {9, 0, 0, 0};
    fixture.dos.environmentEntries = {"PATH=C:\\DOS;C:\\WINDOWS"};
}

// Where the image of a scene drawn here goes: the test's folder, kept on a failure, and the
// folder of KESTRA_REFERENCE_SHOTS.
void keep(const QString &folder, const QString &name, const QImage &image)
{
    image.save(folder + QLatin1Char('/') + name);
}

void keepText(const QString &folder, const QString &name, const QString &text)
{
    QFile file(folder + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

void keepForUpdate(const QString &name, const QImage &image)
{
    const QString folder = qEnvironmentVariable("KESTRA_REFERENCE_SHOTS");
    if (!folder.isEmpty())
        keep(folder, name, image);
}

// Whether the colour lies within the colours of the reference around the pixel, channel by
// channel, give or take the margin.
bool betweenNeighbours(const QImage &reference, int x, int y, QRgb colour, int margin)
{
    int low[3] = {255, 255, 255};
    int high[3] = {0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, reference.width() - 1);
            const int ny = std::clamp(y + dy, 0, reference.height() - 1);
            const QRgb around = reference.pixel(nx, ny);
            const int channels[3] = {qRed(around), qGreen(around), qBlue(around)};
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], channels[c]);
                high[c] = std::max(high[c], channels[c]);
            }
        }
    }
    const int channels[3] = {qRed(colour), qGreen(colour), qBlue(colour)};
    for (int c = 0; c < 3; ++c) {
        if (channels[c] < low[c] - margin || channels[c] > high[c] + margin)
            return false;
    }
    return true;
}

struct Differences
{
    int pixels = 0;
    QPoint first;
    QImage picture;
};

// The pixels of the image that differ from the reference beyond rounding and anti-aliasing,
// and a picture of them: the image faded, with those pixels in magenta.
Differences differences(const QImage &image, const QImage &reference)
{
    Differences found;
    found.picture = image.convertToFormat(QImage::Format_RGB32);
    {
        QPainter fade(&found.picture);
        fade.fillRect(found.picture.rect(), QColor(255, 255, 255, 200));
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb drawn = image.pixel(x, y);
            if (betweenNeighbours(reference, x, y, drawn, Rounding))
                continue;
            // An edge of the reference: its neighbours differ.
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy) {
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int nx = std::clamp(x + dx, 0, reference.width() - 1);
                    const int ny = std::clamp(y + dy, 0, reference.height() - 1);
                    edge = reference.pixel(nx, ny) != reference.pixel(x, y);
                }
            }
            if (edge && betweenNeighbours(reference, x, y, drawn, EdgeMargin))
                continue;
            if (found.pixels++ == 0)
                found.first = QPoint(x, y);
            found.picture.setPixel(x, y, qRgb(255, 0, 255));
        }
    }
    return found;
}

// Every control of the window with the names the layout gives: its hint, its accessible name
// and its keys, one line each, fields in quotes, as readers and tooltips give them.
QString controlTable(QWidget *window)
{
    QStringList lines;
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || widget->window() != window)
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QStringList keys;
        if (accessible && accessible->actionInterface()) {
            QAccessibleActionInterface *actions = accessible->actionInterface();
            for (const QString &action : actions->actionNames()) {
                QStringList bindings = actions->keyBindingsForAction(action);
                bindings.removeAll(QString());
                if (!bindings.isEmpty())
                    keys << action + QLatin1Char(' ') + bindings.join(QLatin1Char(' '));
            }
        }
        const QString accessibleName = accessible ? accessible->text(QAccessible::Name) : QString();
        lines << QStringLiteral("%1.%2\t\"%3\"\t\"%4\"\t%5")
                     .arg(window->objectName(), name, widget->toolTip(), accessibleName,
                         keys.join(QStringLiteral("; ")));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

class TestLayoutReferences : public QObject
{
    Q_OBJECT

public:
    static void initMain() { useDefaultDesktop(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void windowsAsTheLayoutDrawsThem_data();
    void windowsAsTheLayoutDrawsThem();
    void hintsNamesAndKeys();

private:
    // The window or dialog of a scene, drawn.
    QImage drawScene(const QString &scene, FormFixture &fixture, QString *table);
    void compareImage(const QString &name, const QImage &image);
    void compareTable(const QString &name, const QString &table);

    bool m_failed = false;
};

void TestLayoutReferences::initTestCase()
{
    if (const QString missing = missingFonts(); !missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("the references' fonts are missing: ") + missing));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    // The fonts this test chose, as Qt finds them.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("System"))).family(), QStringLiteral("DejaVu Sans"));
}

void TestLayoutReferences::cleanupTestCase()
{
    // Kept for a look after a failure, as the failure said.
    testFolder().setAutoRemove(!m_failed);
}

QImage TestLayoutReferences::drawScene(const QString &scene, FormFixture &fixture, QString *table)
{
    fakeMachine(fixture);
    // Snake eyes: the call line has a text too.
    fixture.dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {1, 1});
    TForm1 &form = fixture.createAndActivate();
    if (scene == u"time dialog") {
        auto *dialog = form.findChild<TTimeDialog *>(QStringLiteral("TimeDialog"));
        QImage image;
        QTimer::singleShot(0, this, [&] {
            if (QTest::qWaitForWindowActive(dialog)) {
                image = dialog->grab().toImage();
                if (table)
                    *table = controlTable(dialog);
            }
            dialog->reject();
        });
        QTest::mouseClick(fixture.control("Button2"), Qt::LeftButton);
        return image;
    }
    if (table)
        *table = controlTable(&form);
    if (scene == u"after a roll and a drive pick") {
        QTest::mouseClick(fixture.control("Button1"), Qt::LeftButton);
        auto *drives = fixture.control<QListWidget>("ListBox1");
        drives->setFocus();
        QTest::keyClick(drives, Qt::Key_Down);
        if (fixture.caption("Label3") != u"Drive D")
            return {};
    }
    return form.grab().toImage();
}

void TestLayoutReferences::compareImage(const QString &name, const QImage &drawn)
{
    const QImage image = drawn.convertToFormat(QImage::Format_RGB32);
    keepForUpdate(name, image);
    const QString referencePath = imageFolder() + QLatin1Char('/') + name;
    const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_RGB32);
    const QString kept = testFolder().path();
    const auto fail = [&](const QString &what) {
        m_failed = true;
        keep(kept, name, image);
        QFile::copy(referencePath, kept + QStringLiteral("/reference-") + name);
        const QString message = QStringLiteral("%1 differs from %2: %3. Drawn now, with the "
                                               "reference and the differences: %4 (if the change "
                                               "is meant, the drawn image is the new reference)");
        QFAIL(qPrintable(message.arg(name, referencePath, what, kept)));
    };
    if (reference.isNull())
        return fail(QStringLiteral("no reference"));
    if (reference.size() != image.size()) {
        const QString sizes = QStringLiteral("%1 x %2 pixels, not %3 x %4")
                                  .arg(image.width())
                                  .arg(image.height())
                                  .arg(reference.width())
                                  .arg(reference.height());
        return fail(sizes);
    }
    const Differences found = differences(image, reference);
    if (found.pixels > 0) {
        keep(kept, QStringLiteral("differences-") + name, found.picture);
        const QRgb at = image.pixel(found.first);
        const QRgb was = reference.pixel(found.first);
        const QString pixels = QStringLiteral("%1 pixels, the first at %2, %3 drawn %4, the "
                                              "reference %5");
        const QString where = pixels.arg(found.pixels)
                                  .arg(found.first.x())
                                  .arg(found.first.y())
                                  .arg(QColor(at).name(), QColor(was).name());
        return fail(where);
    }
}

void TestLayoutReferences::compareTable(const QString &name, const QString &table)
{
    const QString folder = qEnvironmentVariable("KESTRA_REFERENCE_SHOTS");
    if (!folder.isEmpty())
        keepText(folder, name, table);
    const QString referencePath = referenceFolder() + QLatin1Char('/') + name;
    QFile file(referencePath);
    const QString reference
        = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    if (table == reference)
        return;
    m_failed = true;
    keepText(testFolder().path(), name, table);
    const QStringList drawnLines = table.split(QLatin1Char('\n'));
    const QStringList referenceLines = reference.split(QLatin1Char('\n'));
    qsizetype line = 0;
    while (line < drawnLines.size() && line < referenceLines.size()
        && drawnLines[line] == referenceLines[line])
        ++line;
    const QString message = QStringLiteral("%1 differs from %2 at line %3:\n  now:       %4\n  "
                                           "reference: %5\nThe table now: %6/%1 (if the change "
                                           "is meant, it is the new reference)");
    const QString where
        = message.arg(name, referencePath)
              .arg(line + 1)
              .arg(drawnLines.value(line), referenceLines.value(line), testFolder().path());
    QFAIL(qPrintable(where));
}

void TestLayoutReferences::windowsAsTheLayoutDrawsThem_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("reference");
    QTest::newRow("fresh start") << "fresh start"
                                 << "form1-fresh-start.png";
    QTest::newRow("after a roll and a drive pick") << "after a roll and a drive pick"
                                                   << "form1-roll-and-drive.png";
    QTest::newRow("time dialog") << "time dialog"
                                 << "timedialog.png";
}

void TestLayoutReferences::windowsAsTheLayoutDrawsThem()
{
    QFETCH(QString, scene);
    QFETCH(QString, reference);
    if (!QDir(imageFolder()).exists()) {
        const QString message = QStringLiteral("no reference images for Qt %1 (%2 has those of "
                                               "each release that is tested: Qt 6.4 of Debian 12, "
                                               "Qt 6.8 of Debian 13)");
        QSKIP(qPrintable(message.arg(qtRelease(), referenceFolder())));
    }
    FormFixture fixture;
    const QImage image = drawScene(scene, fixture, nullptr);
    QVERIFY2(!image.isNull(), "the scene was not drawn");
    QVERIFY(fixture.errorBoxes.isEmpty());
    compareImage(reference, image);
}

void TestLayoutReferences::hintsNamesAndKeys()
{
    QString table = QStringLiteral("control\thint\taccessible name\tkeys\n");
    {
        FormFixture fixture;
        QString window;
        drawScene(QStringLiteral("fresh start"), fixture, &window);
        table += window;
    }
    {
        FormFixture fixture;
        QString dialog;
        drawScene(QStringLiteral("time dialog"), fixture, &dialog);
        QVERIFY(!dialog.isEmpty());
        table += dialog;
    }
    compareTable(QStringLiteral("controls.tsv"), table);
}

QTEST_MAIN(TestLayoutReferences)
#include "tst_layoutreferences.moc"
