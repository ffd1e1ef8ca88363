/*
 * Checks the main window's appearance commands by driving them with clicks and keys against a
 * FormFixture that builds and activates the form. A command that opens a modal dialog blocks
 * inside the click, so tests that open one first queue a zero-delay timer callback. That callback
 * finds the active modal widget, reads what it opened with, sets an answer and accepts or rejects
 * it. The tests cover the four calendar size buttons, the three colour commands that share one
 * held colour, the font-and-colour dialog for the calendar text, and the help viewer. Some tests
 * change process-wide state, such as the application palette, the pixmap cache and an open help
 * viewer, and restore or close it themselves.
 */
#include "formfixture.h"

#include "controls/calendargrid.h"
#include "controls/mhdice.h"
#include "controls/piegauge.h"
#include "formsupport/fontcolordialog.h"
#include "formsupport/helpviewer.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFontDialog>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QTimer>

// The appearance commands with their dialogs answered by the test.
class TestForm1Appearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeButtons_data();
    void sizeButtons();
    void colorCommands_data();
    void colorCommands();
    void dialogHoldsTheLastConfirmedColor();
    void cancelledColorChangesNothing();
    void windowColorLeavesNoImagesOfTheOldOne();
    void windowTextStaysTheDesktops_data();
    void windowTextStaysTheDesktops();
    void fontCommand();
    void fontDialogConfirmedUnchangedGivesItsFont_data();
    void fontDialogConfirmedUnchangedGivesItsFont();
    void fontDialogKeepsWhatTheUserLeftAlone_data();
    void fontDialogKeepsWhatTheUserLeftAlone();
    void helpOpensAtContextOne_data();
    void helpOpensAtContextOne();
    void helpOpensCentredOverTheWindow();

private:
    // Answers the next modal colour dialog: confirms the colour, or cancels when it is invalid.
    // Returns where the colour the dialog opened with is written.
    void answerColorDialog(const QColor &answer, QColor *opened = nullptr)
    {
        // The callback runs only once the dialog's own event loop spins inside the click, so it
        // has to be queued before the click; with zero delay it fires on that loop's first pass.
        // `opened` is captured as a raw pointer, so what it points to must outlive the click.
        QTimer::singleShot(0, this, [answer, opened] {
            // A failing QVERIFY here records the failure and returns from the lambda only, not
            // from the calling test.
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            if (opened)
                *opened = dialog->currentColor();
            if (answer.isValid()) {
                dialog->setCurrentColor(answer);
                dialog->accept();
            } else {
                // Setting magenta before rejecting means that if a cancel leaked the dialog's
                // current colour into the form, the caller's checks would see magenta instead of
                // the old colour.
                dialog->setCurrentColor(Qt::magenta);
                dialog->reject();
            }
        });
    }
};

// The calendar starts at 249 by 161, and each button moves one side by 4 pixels. For example,
// Shrink Width gives 245 = 249 − 4 while the height stays 161.
void TestForm1Appearance::sizeButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QSize>("size");
    QTest::newRow("Shrink Width") << "BitBtn3" << QSize(245, 161);
    QTest::newRow("Increase Width") << "BitBtn4" << QSize(253, 161);
    QTest::newRow("Decrease Height") << "BitBtn5" << QSize(249, 157);
    QTest::newRow("Increase Height") << "BitBtn6" << QSize(249, 165);
}

// Each row builds a fresh form, so one click goes from the starting size. The top-left corner (16,
// 96) must not move; only the size changes.
void TestForm1Appearance::sizeButtons()
{
    QFETCH(QString, button);
    QFETCH(QSize, size);
    FormFixture fixture;
    fixture.createAndActivate();
    QTest::mouseClick(fixture.control(qPrintable(button)), Qt::LeftButton);
    QCOMPARE(fixture.control("Calendar1")->geometry(), QRect(QPoint(16, 96), size));
}

void TestForm1Appearance::colorCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("pie slice") << "PieBtn";
    QTest::newRow("pie background") << "BitBtn14";
    QTest::newRow("window background") << "BitBtn12";
}

// Every row answers teal and checks that only that row's target changed. Each flag is true for
// exactly one row, so comparing "== teal" with the flag checks both that the target took the
// colour and that the other targets did not.
void TestForm1Appearance::colorCommands()
{
    QFETCH(QString, button);
    FormFixture fixture;
    fixture.createAndActivate();
    auto *pie = fixture.control<PieGauge>("Gauge4");
    const QColor teal(0, 128, 128);
    answerColorDialog(teal);
    QTest::mouseClick(fixture.control(qPrintable(button)), Qt::LeftButton);

    const bool slice = button == QLatin1String("PieBtn");
    const bool disc = button == QLatin1String("BitBtn14");
    const bool window = button == QLatin1String("BitBtn12");
    QCOMPARE(pie->foreColor() == teal, slice);
    QCOMPARE(pie->backColor() == teal, disc);
    QCOMPARE(fixture.form->palette().color(QPalette::Window) == teal, window);
    // The rectangle around the pie follows the window colour.
    QCOMPARE(pie->color() == teal, window);
    // Both dice fills follow the window background as well, and only in the window row.
    QCOMPARE(fixture.control<MhDice>("MhDice1")->fillColor() == teal, window);
    QCOMPARE(fixture.control<MhDice>("MhDice2")->fillColor() == teal, window);
    // MhDice2's left side stays silver in every row, so the window colour reaches only the dice
    // fill.
    QCOMPARE(fixture.control<MhDice>("MhDice2")->leftSideColor(), QColor(192, 192, 192));
}

// All three colour commands open on one held colour, which starts black and becomes whatever was
// last confirmed. For example, red confirmed through the window command makes the pie-slice dialog
// open on red.
void TestForm1Appearance::dialogHoldsTheLastConfirmedColor()
{
    FormFixture fixture;
    fixture.createAndActivate();
    QColor opened;
    answerColorDialog(QColor(255, 0, 0), &opened);
    QTest::mouseClick(fixture.control("BitBtn12"), Qt::LeftButton);
    QCOMPARE(opened, QColor(Qt::black));

    answerColorDialog(QColor(0, 0, 255), &opened);
    QTest::mouseClick(fixture.control("PieBtn"), Qt::LeftButton);
    QCOMPARE(opened, QColor(255, 0, 0));

    // A cancelled showing still opens on the blue confirmed through the pie-slice command.
    answerColorDialog(QColor(), &opened);
    QTest::mouseClick(fixture.control("BitBtn14"), Qt::LeftButton);
    QCOMPARE(opened, QColor(0, 0, 255));
    // A cancel keeps the held colour too.
    answerColorDialog(QColor(), &opened);
    QTest::mouseClick(fixture.control("BitBtn14"), Qt::LeftButton);
    QCOMPARE(opened, QColor(0, 0, 255));
}

// Each of the three commands is cancelled in turn, and the form keeps its starting colours: slice
// red, disc yellow, window silver and dice fill white.
void TestForm1Appearance::cancelledColorChangesNothing()
{
    FormFixture fixture;
    fixture.createAndActivate();
    auto *pie = fixture.control<PieGauge>("Gauge4");
    for (const char *button : {"PieBtn", "BitBtn14", "BitBtn12"}) {
        answerColorDialog(QColor());
        QTest::mouseClick(fixture.control(button), Qt::LeftButton);
    }
    QCOMPARE(pie->foreColor(), QColor(255, 0, 0));
    QCOMPARE(pie->backColor(), QColor(255, 255, 0));
    QCOMPARE(fixture.form->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(fixture.control<MhDice>("MhDice1")->fillColor(), QColor(255, 255, 255));
}

void TestForm1Appearance::windowColorLeavesNoImagesOfTheOldOne()
{
    FormFixture fixture;
    fixture.createAndActivate();
    // Stands for what the style drew in the old colour: small images are kept for each colour
    // the window had, and nothing else would ever remove them.
    QPixmap drawnInSilver(8, 8);
    drawnInSilver.fill(QColor(192, 192, 192));
    // A lookup by this key fails once the entry has been removed or the cache cleared, which is
    // what the final check relies on.
    const QPixmapCache::Key key = QPixmapCache::insert(drawnInSilver);
    // Confirming the entry exists before the colour change means the final check can pass only
    // because the change took the entry out.
    QVERIFY(QPixmapCache::find(key, &drawnInSilver));
    answerColorDialog(QColor(0, 128, 128));
    QTest::mouseClick(fixture.control("BitBtn12"), Qt::LeftButton);
    QPixmap found;
    QVERIFY(!QPixmapCache::find(key, &found));
}

// Window text follows the desktop palette's WindowText whatever window colour is chosen, except
// for a light desktop text. In that case it is black, as the dark-desktop row shows with (220,
// 220, 220).
void TestForm1Appearance::windowTextStaysTheDesktops_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("desktopText");
    QTest::addColumn<QColor>("windowText");

    const QColor black(Qt::black);
    // The default desktop's window text is black; another light desktop's is a dark grey.
    const QColor darkGrey(35, 38, 41);
    QTest::newRow("navy") << QColor(0, 0, 128) << black << black;
    QTest::newRow("black") << QColor(0, 0, 0) << black << black;
    QTest::newRow("maroon") << QColor(128, 0, 0) << black << black;
    QTest::newRow("dark grey") << QColor(64, 64, 64) << black << black;
    QTest::newRow("white") << QColor(255, 255, 255) << black << black;
    QTest::newRow("navy on a desktop with dark grey text")
        << QColor(0, 0, 128) << darkGrey << darkGrey;
    // A dark desktop's light text would not read on the layout's silver.
    QTest::newRow("navy on a dark desktop") << QColor(0, 0, 128) << QColor(220, 220, 220) << black;
}

void TestForm1Appearance::windowTextStaysTheDesktops()
{
    QFETCH(QColor, window);
    QFETCH(QColor, desktopText);
    QFETCH(QColor, windowText);

    // The desktop palette is copied, given the row's text colour, and restored by the scope guard
    // on every exit, including a QCOMPARE returning early, so later rows and tests see the
    // original palette.
    const QPalette desktop = QApplication::palette();
    QPalette withText = desktop;
    withText.setColor(QPalette::WindowText, desktopText);
    QApplication::setPalette(withText);
    const auto restore = qScopeGuard([desktop] { QApplication::setPalette(desktop); });

    FormFixture fixture;
    fixture.createAndActivate();
    answerColorDialog(window);
    QTest::mouseClick(fixture.control("BitBtn12"), Qt::LeftButton);
    QCOMPARE(fixture.form->palette().color(QPalette::Window), window);

    // What the window's text colour draws: the calendar's weekdays and days, the resource
    // caption, the memory text and the unit buttons.
    QCOMPARE(fixture.form->palette().color(QPalette::WindowText), windowText);
    for (const char *name : {"Label5", "Label6", "RadioButton1", "RadioButton2", "RadioButton3"}) {
        QWidget *control = fixture.control(name);
        // Each control is checked through its own foreground role, because labels and radio
        // buttons need not draw with the same role.
        QCOMPARE(control->palette().color(control->foregroundRole()), windowText);
    }
    auto *calendar = fixture.control<CalendarGrid>("Calendar1");
    QCOMPARE(calendar->fontColor(), windowText);
    // The weekdays and days are drawn in it on the calendar's white face.
    const QImage days = calendar->grab().toImage();
    int inWindowText = 0;
    for (int y = 0; y < days.height(); ++y) {
        for (int x = 0; x < days.width(); ++x) {
            const QColor pixel = days.pixelColor(x, y);
            inWindowText += std::abs(pixel.red() - windowText.red()) < 40
                    && std::abs(pixel.green() - windowText.green()) < 40
                    && std::abs(pixel.blue() - windowText.blue()) < 40
                ? 1
                : 0;
        }
    }
    QVERIFY2(inWindowText > 200, qPrintable(QString::number(inWindowText)));

    // The font dialog opens on the window text and keeps it through a restart.
    QColor opened;
    // Capturing `opened` by reference is fine here because the click below returns only after the
    // dialog has closed.
    QTimer::singleShot(0, this, [&opened] {
        auto *dialog = qobject_cast<FontColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        opened = dialog->currentColor();
        dialog->accept();
    });
    QTest::mouseClick(fixture.control("BitBtn13"), Qt::LeftButton);
    QCOMPARE(opened, windowText);
    QCOMPARE(calendar->fontColor(), windowText);
    // Closing the form writes the settings. The stored Font/Color must be the code of the window
    // text, and the -1 default makes a missing key fail the comparison.
    fixture.form->close();
    QCOMPARE(fixture.settings().readInteger("Font", "Color", -1),
        ColorCode::fromColor(windowText).code());
}

// One form goes through four showings in order: a cancel, an accept, a window font change, then a
// reopen. Each step depends on the state the previous one left.
void TestForm1Appearance::fontCommand()
{
    FormFixture fixture;
    fixture.createAndActivate();
    auto *calendar = fixture.control<CalendarGrid>("Calendar1");
    QFont opened;
    QColor openedColor;
    // The same chosen font is set on the cancelled and the accepted showing, so only the accept
    // may let it reach the calendar.
    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setPointSize(12);
    chosen.setItalic(true);

    // Cancel first: nothing changes and the calendar follows the window font still.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<FontColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        opened = dialog->heldFont();
        openedColor = dialog->currentColor();
        // The dialog embeds a QFontDialog, and setting its current font stands in for the user's
        // choice.
        dialog->findChild<QFontDialog *>()->setCurrentFont(chosen);
        dialog->reject();
    });
    QTest::mouseClick(fixture.control("BitBtn13"), Qt::LeftButton);
    // It opens on its own font, the layout's "System" at 13 pixels in the window-text colour,
    // not on the calendar's Arial.
    QCOMPARE(opened.family(), QStringLiteral("System"));
    QCOMPARE(opened.pixelSize(), 13);
    QCOMPARE(openedColor, fixture.form->palette().color(QPalette::WindowText));
    QCOMPARE(calendar->font().family(), QStringLiteral("Arial"));

    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<FontColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        opened = dialog->heldFont();
        dialog->findChild<QFontDialog *>()->setCurrentFont(chosen);
        dialog->setCurrentColor(QColor(0, 0, 128));
        dialog->accept();
    });
    QTest::mouseClick(fixture.control("BitBtn13"), Qt::LeftButton);
    QCOMPARE(opened.family(), QStringLiteral("System"));
    // After the accept, the calendar holds the chosen face, italic and 12 points, plus the navy
    // colour set on the dialog.
    QCOMPARE(calendar->font().family(), QStringLiteral("Liberation Serif"));
    QVERIFY(calendar->font().italic());
    QCOMPARE(calendar->font().pointSize(), 12);
    QCOMPARE(calendar->fontColor(), QColor(0, 0, 128));

    // The window font no longer reaches the calendar.
    QFont windowFont = fixture.form->font();
    // Changing the window font to 20 pixels would reach the calendar if it still inherited the
    // window font.
    windowFont.setPixelSize(20);
    fixture.form->setFont(windowFont);
    QCOMPARE(calendar->font().family(), QStringLiteral("Liberation Serif"));

    // The next showing opens on the font last confirmed.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<FontColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        opened = dialog->heldFont();
        // Even when rejected, this showing has already reported the held font, which must be the
        // last confirmed one.
        dialog->reject();
    });
    QTest::mouseClick(fixture.control("BitBtn13"), Qt::LeftButton);
    QCOMPARE(opened.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(opened.pointSize(), 12);
}

// One row runs with no settings file; the other loads a file that gives the calendar Liberation
// Mono at 11 with its own colour.
void TestForm1Appearance::fontDialogConfirmedUnchangedGivesItsFont_data()
{
    QTest::addColumn<QString>("settings");
    QTest::newRow("no settings file") << QString();
    QTest::newRow("a font from the settings file")
        << QStringLiteral("[Color]\nCal=16777215\nBack=12632256\n[Cal]\nHeight=161\nWidth=249\n"
                          "Lang=0\n[Font]\nName=Liberation Mono\nSize=11\nColor=8388608\n");
}

void TestForm1Appearance::fontDialogConfirmedUnchangedGivesItsFont()
{
    QFETCH(QString, settings);
    FormFixture fixture;
    // The QFile lives only inside this block, so it is closed and flushed before createAndActivate
    // reads the settings.
    if (!settings.isEmpty()) {
        QFile file(fixture.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings.toUtf8());
    }
    fixture.createAndActivate();
    auto *calendar = fixture.control<CalendarGrid>("Calendar1");
    // Checking that the file's font was loaded shows the later "System" result replaced it, rather
    // than it never having been read.
    if (!settings.isEmpty())
        QCOMPARE(calendar->font().family(), QStringLiteral("Liberation Mono"));

    // Accepted without any change.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<FontColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->accept();
    });
    QTest::mouseClick(fixture.control("BitBtn13"), Qt::LeftButton);
    // The dialog's own font, exactly: a face it cannot show and a size in pixels.
    QCOMPARE(calendar->font().family(), QStringLiteral("System"));
    QCOMPARE(calendar->font().pixelSize(), 13);
    QCOMPARE(calendar->fontColor(), fixture.form->palette().color(QPalette::WindowText));
}

// Each row changes one attribute, and the rest must stay as the held "System" at 13 pixels.
// Setting 16 points makes the size point-based, so pixelSize reads -1. The other rows keep the
// size in pixels, so pointSize reads -1.
void TestForm1Appearance::fontDialogKeepsWhatTheUserLeftAlone_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("underline");
    QTest::newRow("size only") << "size"
                               << "System" << -1 << 16 << false;
    QTest::newRow("underline only") << "underline"
                                    << "System" << 13 << -1 << true;
    QTest::newRow("face") << "face"
                          << "Liberation Serif" << 13 << -1 << false;
}

void TestForm1Appearance::fontDialogKeepsWhatTheUserLeftAlone()
{
    QFETCH(QString, change);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(int, pointSize);
    QFETCH(bool, underline);
    FormFixture fixture;
    fixture.createAndActivate();
    auto *calendar = fixture.control<CalendarGrid>("Calendar1");
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<FontColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The chooser shows an installed face in place of "System"; the user changes one thing.
        QFont shown = dialog->currentFont();
        if (change == u"size")
            shown.setPointSize(16);
        else if (change == u"underline")
            shown.setUnderline(true);
        else
            shown.setFamily(QStringLiteral("Liberation Serif"));
        dialog->findChild<QFontDialog *>()->setCurrentFont(shown);
        dialog->accept();
    });
    QTest::mouseClick(fixture.control("BitBtn13"), Qt::LeftButton);
    QCOMPARE(calendar->font().family(), family);
    QCOMPARE(calendar->font().pixelSize(), pixelSize);
    QCOMPARE(calendar->font().pointSize(), pointSize);
    QCOMPARE(calendar->font().underline(), underline);
}

void TestForm1Appearance::helpOpensAtContextOne_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("help button") << false;
    QTest::newRow("F1") << true;
}

void TestForm1Appearance::helpOpensAtContextOne()
{
    QFETCH(bool, byKey);
    FormFixture fixture;
    fixture.createAndActivate();
    // F1 is sent to Button1, not to the form, so it goes through a control.
    if (byKey)
        QTest::keyClick(fixture.control("Button1"), Qt::Key_F1);
    else
        QTest::mouseClick(fixture.control("BitBtn11"), Qt::LeftButton);
    // The viewer is closed at the end so the next row opens it again.
    HelpViewer *viewer = helpViewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->context(), 1);
    QVERIFY(viewer->filePath().endsWith(QLatin1String("KSTR.HLP")));
    viewer->close();
}

// The form is moved to (100, 60) so centring has to follow the form. Any viewer left open earlier
// in this process is closed, so the click is a fresh showing.
void TestForm1Appearance::helpOpensCentredOverTheWindow()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    form.move(100, 60);
    if (HelpViewer *open = helpViewer())
        open->close();
    QTest::mouseClick(fixture.control("BitBtn11"), Qt::LeftButton);
    HelpViewer *viewer = helpViewer();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    // The frame centres are compared; up to 2 pixels of Manhattan distance are allowed for halving
    // odd sizes.
    const QPoint offset = viewer->frameGeometry().center() - form.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1, %2 from the centre").arg(offset.x()).arg(offset.y())));

    // Moved by the user, it stays where it is when asked again.
    viewer->move(viewer->pos() + QPoint(40, 30));
    const QPoint moved = viewer->pos();
    // A second request must not re-centre a viewer that is already open.
    QTest::mouseClick(fixture.control("BitBtn11"), Qt::LeftButton);
    QCOMPARE(viewer->pos(), moved);
    viewer->close();
}

// QTEST_MAIN supplies main() and the QApplication the dialogs and palettes need. The moc include
// after it is required because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestForm1Appearance)
#include "tst_form1appearance.moc"
