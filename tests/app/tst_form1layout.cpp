/*
 * Checks the main window just as create() builds it, before activation. It compares each control's
 * class, geometry, caption and tooltip, the fonts and text colours, the tab order, and the
 * window's own properties. One FormFixture is created in initTestCase and shared by every test, so
 * the tests only read the form and must not change it. The data functions list the expected values
 * by object name, and the test functions look each control up and compare.
 */
#include "formfixture.h"

#include <QScreen>

#include <algorithm>

// The main window as it comes from its layout, before activation.
class TestForm1Layout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Creates the form once with create() and never activates it, so the fonts stay as the layout
    // gives them.
    void initTestCase();
    void controls_data();
    void controls();
    void fonts_data();
    void fonts();
    void tabOrder();
    void window();

private:
    FormFixture m_fixture;
    // Points at the form the shared fixture owns, and is valid for as long as m_fixture lives.
    TForm1 *m_form = nullptr;
};

void TestForm1Layout::initTestCase()
{
    m_form = &m_fixture.create();
}

void TestForm1Layout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");

    // A null QString means the caption is not checked, while "" means the caption must be empty.
    // Label8 to Label10 rely on that difference.
    const QString none;
    auto row = [](const char *name, const char *className, QRect geometry, QString caption,
                   QString hint) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(className)
                            << geometry << caption << hint;
    };
    // geometry() is relative to each control's parent, and is compared exactly.
    row("Label3", "QLabel", {448, 6, 37, 18}, "Drive", none);
    row("Label4", "QLabel", {32, 304, 40, 17}, "speed", none);
    row("Gauge1", "BarGauge", {320, 56, 57, 17}, none, "System Graph");
    row("Gauge2", "BarGauge", {320, 80, 57, 17}, none, "GDI Resources");
    row("Gauge3", "BarGauge", {320, 104, 57, 17}, none, "User Resources");
    row("Label5", "QLabel", {320, 128, 76, 33}, "Label5", none);
    row("Label6", "QLabel", {320, 32, 97, 16}, "Sys/GDI/User", none);
    row("Label7", "QLabel", {392, 211, 43, 16}, "Label7", none);
    // The trailing spaces are part of the expected hint.
    row("Gauge4", "PieGauge", {416, 32, 137, 145}, none, "Disk Pie Graph   ");
    row("Label2", "QLabel", {424, 184, 122, 19}, "Free Disk space", none);
    // The game labels start empty and only a few pixels wide. The craps test shows them growing to
    // fit their text.
    row("Label8", "QLabel", {396, 368, 5, 22}, "", none);
    row("Label9", "QLabel", {392, 416, 4, 18}, "", none);
    row("Label10", "QLabel", {392, 392, 4, 19}, "", none);
    row("SpeedButton1", "QToolButton", {40, 32, 89, 25}, "January", "Next Month");
    row("SpeedButton2", "QToolButton", {128, 32, 49, 25}, "1995", "Click for next year");
    row("SpeedButton3", "QToolButton", {216, 32, 49, 25}, "Reset", "Start Date and Game");
    row("GroupBox1", "EtchedGroupBox", {392, 225, 201, 33}, none, none);
    row("RadioButton1", "QRadioButton", {8, 8, 65, 17}, "Bytes", none);
    row("RadioButton2", "QRadioButton", {80, 8, 49, 17}, "Kb", none);
    row("RadioButton3", "QRadioButton", {136, 8, 65, 17}, "Mb", none);
    row("Mhgauge1", "MhGauge", {16, 344, 221, 100}, none, none);
    row("Calendar1", "CalendarGrid", {16, 96, 249, 161}, none, none);
    row("BitBtn3", "QPushButton", {16, 64, 25, 25}, "", "Shrink Width");
    row("BitBtn4", "QPushButton", {40, 64, 25, 25}, "", "Increase Width");
    row("BitBtn5", "QPushButton", {88, 64, 25, 25}, "", "Decrease Height");
    row("BitBtn6", "QPushButton", {64, 64, 25, 25}, "", "Increase Height");
    row("BitBtn7", "QPushButton", {144, 64, 25, 25}, "", "Start Day of Week");
    row("PieBtn", "QPushButton", {392, 280, 25, 25}, "", "Change Pie Slice Color");
    row("BitBtn11", "QPushButton", {240, 64, 25, 25}, "", "Help");
    row("BitBtn12", "QPushButton", {168, 64, 25, 25}, "", "Background Color");
    row("BitBtn13", "QPushButton", {192, 64, 25, 25}, "", "Calendar Font");
    row("BitBtn14", "QPushButton", {416, 280, 25, 25}, "", "Background Color");
    row("MhDice1", "MhDice", {248, 368, 64, 64}, none, none);
    row("MhDice2", "MhDice", {320, 368, 64, 64}, none, none);
    row("Button1", "QPushButton", {272, 320, 73, 25}, "Roll", none);
    row("ListBox1", "QListWidget", {464, 272, 49, 25}, none, "Click on Letter to select");
    row("SpinButton1", "SpinButton", {16, 32, 25, 25}, none, "Change Month");
    row("SpinButton2", "SpinButton", {176, 32, 25, 25}, none, "Language");
    row("Button2", "QPushButton", {16, 8, 185, 25}, "Time Goes Here", "Set Time");
    row("BitBtn1", "QPushButton", {336, 232, 49, 25}, "Detail", none);
}

void TestForm1Layout::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, hint);

    auto *control = m_form->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    // The class name must match exactly, so a subclass of the listed class fails.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->toolTip(), hint);
    // Null caption: only the class, geometry and tooltip apply to this row.
    if (caption.isNull())
        return;
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        QCOMPARE(button->text(), caption);
    else
        QFAIL("control has no caption");
}

void TestForm1Layout::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");

    // Exactly the layout's colours, on every desktop.
    const QColor black(0, 0, 0), maroon(128, 0, 0), navy(0, 0, 128), red(255, 0, 0),
        blue(0, 0, 255);
    auto row = [](const char *name, int pixelSize, const char *family, bool bold, QColor colour) {
        QTest::newRow(name) << QString::fromLatin1(name) << pixelSize << QString::fromLatin1(family)
                            << bold << colour;
    };
    row("Label3", 16, "Arial", false, black);
    row("Label4", 15, "Arial", false, maroon);
    row("Label7", 13, "Arial", true, blue);
    row("Gauge4", 19, "Arial", true, black);
    row("Label2", 16, "Arial", true, blue);
    row("Label8", 19, "Arial", true, maroon);
    row("Label9", 15, "Arial", true, navy);
    row("Label10", 16, "Arial", true, red);
    row("SpeedButton1", 16, "Arial", true, blue);
    row("SpeedButton2", 16, "Arial", true, red);
    row("SpeedButton3", 15, "Arial", true, blue);
    row("Button1", 15, "Arial", true, blue);
    row("ListBox1", 21, "Arial", true, navy);
    row("Button2", 15, "Arial", true, navy);
    // Controls of the window font: "System", 13 px, window text, until activation.
    row("Label5", 13, "System", false, black);
    row("Label6", 13, "System", false, black);
    row("RadioButton1", 13, "System", false, black);
    row("Calendar1", 13, "System", false, black);
}

void TestForm1Layout::fonts()
{
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);

    auto *control = m_form->findChild<QWidget *>(name);
    QVERIFY(control);
    // The control is polished first so the font and palette it reports are the ones it will use.
    control->ensurePolished();
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().bold(), bold);
    // The text colour is read from whichever role the control draws its foreground with.
    QCOMPARE(control->palette().color(control->foregroundRole()), colour);
}

void TestForm1Layout::tabOrder()
{
    const QStringList expected = {"RadioButton1", "RadioButton2", "RadioButton3", "Mhgauge1",
        "Calendar1", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6", "BitBtn7", "PieBtn", "BitBtn11",
        "BitBtn12", "BitBtn13", "BitBtn14", "MhDice1", "MhDice2", "Button1", "ListBox1",
        "SpinButton1", "SpinButton2", "Button2", "BitBtn1"};
    // The chain starts at the first expected control and takes as many named stops as the list
    // holds.
    QWidget *widget = m_form->findChild<QWidget *>(expected.first());
    QStringList chain;
    for (int i = 0; i < expected.size(); ++i) {
        chain << widget->objectName();
        widget = widget->nextInFocusChain();
        // Skips controls that take no focus, unnamed inner widgets, and the form itself, which the
        // chain passes through when it wraps around.
        while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty()
            || widget == m_form)
            widget = widget->nextInFocusChain();
    }
    // Order and membership are both checked, since one missing or extra control shifts every name
    // after it.
    QCOMPARE(chain, expected);
}

void TestForm1Layout::window()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Kestra"));
    QCOMPARE(m_form->palette().color(QPalette::Window), QColor(192, 192, 192));
    // The window is 606 x 488 and the minimum is 160 x 100.
    QCOMPARE(m_form->geometry().size(), QSize(606, 488));
    // Its restored bounds: left 721, top 22, as far as the screen allows.
    const QRect screen = m_form->screen()->availableGeometry();
    // The left edge is 721 unless the window would run off the screen. With an available area
    // ending at x = 1279, it is placed at 1280 - 606 = 674 instead.
    QCOMPARE(m_form->pos(), QPoint(std::min(721, screen.right() + 1 - 606), 22));
    QCOMPARE(m_form->minimumSize(), QSize(160, 100));
    auto *timer = m_form->findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // Timer1 already runs every 5000 ms before activation.
    QCOMPARE(timer->interval(), 5000);
    auto *detail = m_form->findChild<QWidget *>(QStringLiteral("BitBtn1"));
    // Detail starts both hidden and disabled.
    QVERIFY(!detail->isVisibleTo(m_form));
    QVERIFY(!detail->isEnabled());
}

QTEST_MAIN(TestForm1Layout)
#include "tst_form1layout.moc"
