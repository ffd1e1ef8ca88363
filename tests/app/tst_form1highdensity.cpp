// The main window on a screen of twice the pixel density: CTest runs this file with
// QT_SCALE_FACTOR=2. Every caption the controls can show fits them, and the painted controls
// draw at the device's resolution.
#include "formfixture.h"

#include "calendar/monthnames.h"
#include "controls/calendargrid.h"
#include "controls/mhdice.h"
#include "controls/mhgauge.h"
#include "controls/piegauge.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QToolButton>

namespace {

// Where a button's caption goes, as its style lays it out.
QRect captionRect(QAbstractButton *button)
{
    if (auto *radio = qobject_cast<QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    if (auto *push = qobject_cast<QPushButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        return push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    }
    // A tool button draws its caption in its frame's inside.
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return button->rect().adjusted(frame, frame, -frame, -frame);
}

// Counts the runs of equal pixels along the rows of an image that have an odd length; an
// image enlarged from half the resolution has none.
double oddRunShare(const QImage &image)
{
    int runs = 0;
    int odd = 0;
    for (int y = 0; y < image.height(); ++y) {
        int start = 0;
        for (int x = 1; x <= image.width(); ++x) {
            if (x < image.width() && image.pixel(x, y) == image.pixel(start, y))
                continue;
            // Runs cut by the image's sides say nothing.
            if (start > 0 && x < image.width()) {
                ++runs;
                odd += (x - start) % 2;
            }
            start = x;
        }
    }
    return runs == 0 ? 0.0 : double(odd) / double(runs);
}

} // namespace

class TestForm1HighDensity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void theWindowIsAtTwiceTheDensity();
    void captionsFit_data();
    void captionsFit();
    void paintedControlsDrawAtTheDeviceResolution_data();
    void paintedControlsDrawAtTheDeviceResolution();

private:
    std::unique_ptr<FormFixture> m_fixture;
};

void TestForm1HighDensity::init()
{
    m_fixture = std::make_unique<FormFixture>();
    m_fixture->dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {5, 6});
    m_fixture->drives.drive(2).freeBytes = 52428800;
    m_fixture->drives.drive(2).totalBytes = 104857600;
    m_fixture->processor.ticks = 30 * 65536;
    m_fixture->createAndActivate();
}

void TestForm1HighDensity::cleanup()
{
    m_fixture.reset();
}

void TestForm1HighDensity::theWindowIsAtTwiceTheDensity()
{
    QCOMPARE(m_fixture->form->devicePixelRatioF(), 2.0);
    // The layout keeps its sizes in the window's own units.
    QCOMPARE(m_fixture->control("Calendar1")->geometry(), QRect(16, 96, 249, 161));
}

void TestForm1HighDensity::captionsFit_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("captions");

    QStringList months;
    for (int entry = 1; entry <= MonthNamesCount; ++entry)
        months << monthCaption(entry);
    QTest::newRow("month names") << "SpeedButton1" << months;
    QTest::newRow("years") << "SpeedButton2" << QStringList {"2026", "9999"};
    QTest::newRow("Reset") << "SpeedButton3" << QStringList {"Reset"};
    // The widest times of the 12-hour clock of the C locale.
    QTest::newRow("time") << "Button2" << QStringList {"10:00:00 am", "12:59:59 pm", "8:48:48 am"};
    QTest::newRow("Roll") << "Button1" << QStringList {"Roll"};
    QTest::newRow("Detail") << "BitBtn1" << QStringList {"Detail"};
    QTest::newRow("Bytes") << "RadioButton1" << QStringList {"Bytes"};
    QTest::newRow("Kb") << "RadioButton2" << QStringList {"Kb"};
    QTest::newRow("Mb") << "RadioButton3" << QStringList {"Mb"};
    QTest::newRow("Sys/GDI/User") << "Label6" << QStringList {"Sys/GDI/User"};
    QTest::newRow("Free Disk space") << "Label2" << QStringList {"Free Disk space"};
}

void TestForm1HighDensity::captionsFit()
{
    QFETCH(QString, control);
    QFETCH(QStringList, captions);

    QWidget *widget = m_fixture->control(qPrintable(control));
    for (const QString &caption : captions) {
        QRect room;
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            button->setText(caption);
            room = captionRect(button);
        } else {
            auto *label = qobject_cast<QLabel *>(widget);
            QVERIFY(label);
            QCOMPARE(label->text(), caption);
            room = label->contentsRect();
        }
        const QSize needed = widget->fontMetrics().size(Qt::TextSingleLine, caption);
        const QString size = QStringLiteral("%1 x %2");
        const QString neededSize = size.arg(needed.width()).arg(needed.height());
        const QString roomSize = size.arg(room.width()).arg(room.height());
        const QString tooSmall = QStringLiteral("\"%1\" needs %2, %3 has %4");
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
            qPrintable(tooSmall.arg(caption, neededSize, control, roomSize)));
    }
}

void TestForm1HighDensity::paintedControlsDrawAtTheDeviceResolution_data()
{
    QTest::addColumn<QString>("control");
    for (const char *name : {"MhDice1", "Mhgauge1", "Gauge4", "Calendar1", "SpinButton1", "Gauge1"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestForm1HighDensity::paintedControlsDrawAtTheDeviceResolution()
{
    QFETCH(QString, control);

    QTest::mouseClick(m_fixture->control("Button1"), Qt::LeftButton);
    QWidget *widget = m_fixture->control(qPrintable(control));
    const QImage image = widget->grab().toImage();
    QCOMPARE(image.size(), widget->size() * 2);
    // Edges, lines and letters drawn at the device's pixels end on odd pixels too.
    const double share = oddRunShare(image);
    QVERIFY2(share > 0.1, qPrintable(QStringLiteral("only %1 of the runs are odd").arg(share)));
}

int main(int argc, char *argv[])
{
    // Twice the pixel density, whoever starts the test.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestForm1HighDensity test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_form1highdensity.moc"
