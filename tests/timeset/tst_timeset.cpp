#include "fakes/fakedos.h"
#include "formsupport/handlerguard.h"
#include "timeset/timeset.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Shows the dialog as the main window does, and answers it from inside its modal loop.
int showModally(TTimeDialog &dialog, const std::function<void()> &answer)
{
    QTimer::singleShot(0, &dialog, answer);
    return dialog.exec();
}

template<typename Control>
Control *control(QWidget &dialog, const char *name)
{
    auto *found = dialog.findChild<Control *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QStringList itemsOf(QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The control of the layout that holds the focus (a spin edit rather than its inner editor).
QString focusedControl(QWidget &dialog)
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget->parentWidget() == &dialog)
            return widget->objectName();
    }
    return {};
}

} // namespace

class TestTimeDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void layout_data();
    void layout();
    void fonts_data();
    void fonts();
    void settings();
    void tabOrder();

    void opensWithTheClock();
    void listsThePathEntries_data();
    void listsThePathEntries();
    void okWritesTheTime_data();
    void okWritesTheTime();
    void closingWithoutOkWritesNothing_data();
    void closingWithoutOkWritesNothing();
    void activationErrorReachesTheErrorBox();

private:
    FakeDos m_dos;
};

void TestTimeDialog::init()
{
    m_dos = FakeDos();
    m_dos.dosTime = {14, 7, 31, 20};
    m_dos.environmentEntries = {"PATH=C:\\DOS;C:\\WINDOWS"};
    TTimeDialog::HourText.clear();
    TTimeDialog::MinuteText.clear();
    setErrorBoxHook({});
}

void TestTimeDialog::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Bevel1") << "Bevel1"
                            << "QFrame" << QRect(8, 8, 281, 161) << "";
    QTest::newRow("Label3") << "Label3"
                            << "QLabel" << QRect(120, 24, 66, 19) << "Set Time";
    QTest::newRow("Label1") << "Label1"
                            << "QLabel" << QRect(32, 56, 84, 18) << "Hours 00-23";
    QTest::newRow("Label2") << "Label2"
                            << "QLabel" << QRect(168, 56, 98, 18) << "Minutes 00-59";
    QTest::newRow("SpinEdit1") << "SpinEdit1"
                               << "QSpinBox" << QRect(56, 80, 41, 22) << "";
    QTest::newRow("SpinEdit2") << "SpinEdit2"
                               << "QSpinBox" << QRect(200, 80, 41, 22) << "";
    QTest::newRow("Label4") << "Label4"
                            << "QLabel" << QRect(112, 112, 80, 16) << "Current Path";
    QTest::newRow("ListBox1") << "ListBox1"
                              << "QListWidget" << QRect(72, 136, 169, 25) << "";
    QTest::newRow("OKBtn") << "OKBtn"
                           << "QPushButton" << QRect(300, 8, 77, 27) << "OK";
    QTest::newRow("CancelBtn") << "CancelBtn"
                               << "QPushButton" << QRect(300, 40, 77, 27) << "Cancel";
}

void TestTimeDialog::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    TTimeDialog dialog(&m_dos);
    QWidget *widget = control<QWidget>(dialog, name.toLatin1().constData());
    QCOMPARE(widget->parentWidget(), &dialog);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    QCOMPARE(widget->geometry(), geometry);
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), caption);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
}

void TestTimeDialog::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QColor>("color");
    const QColor black(0, 0, 0);
    QTest::newRow("Label3") << "Label3"
                            << "Arial" << 16 << QColor(0, 0, 128);
    QTest::newRow("Label1") << "Label1"
                            << "Arial" << 15 << QColor(128, 0, 0);
    QTest::newRow("Label2") << "Label2"
                            << "Arial" << 15 << QColor(128, 0, 0);
    QTest::newRow("Label4") << "Label4"
                            << "Arial" << 13 << black;
    QTest::newRow("ListBox1") << "ListBox1"
                              << "Arial" << 19 << QColor(0, 0, 255);
    QTest::newRow("form font on OKBtn") << "OKBtn"
                                        << "MS Sans Serif" << 11 << black;
    QTest::newRow("form font on SpinEdit1") << "SpinEdit1"
                                            << "MS Sans Serif" << 11 << black;
}

void TestTimeDialog::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(QColor, color);
    TTimeDialog dialog(&m_dos);
    QWidget *widget = control<QWidget>(dialog, name.toLatin1().constData());
    widget->ensurePolished();
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    QVERIFY(widget->font().bold());
    QCOMPARE(widget->palette().color(widget->foregroundRole()), color);
}

void TestTimeDialog::settings()
{
    TTimeDialog dialog(&m_dos);
    QCOMPARE(dialog.objectName(), QStringLiteral("TimeDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kestra Time Set"));
    QCOMPARE(dialog.minimumSize(), QSize(388, 179));
    QCOMPARE(dialog.maximumSize(), QSize(388, 179));
    QVERIFY(dialog.isHidden());
    QVERIFY(dialog.findChild<TDos *>(QStringLiteral("Dos1")));

    auto *hours = control<QSpinBox>(dialog, "SpinEdit1");
    auto *minutes = control<QSpinBox>(dialog, "SpinEdit2");
    QCOMPARE(hours->minimum(), 0);
    QCOMPARE(hours->maximum(), 23);
    QCOMPARE(hours->value(), 1);
    QCOMPARE(hours->toolTip(), QStringLiteral("1-24 Hours"));
    QCOMPARE(minutes->minimum(), 0);
    QCOMPARE(minutes->maximum(), 59);
    QCOMPARE(minutes->value(), 0);
    QCOMPARE(hours->findChild<QLineEdit *>()->maxLength(), 2);
    QCOMPARE(minutes->findChild<QLineEdit *>()->maxLength(), 2);

    auto *ok = control<QPushButton>(dialog, "OKBtn");
    auto *cancel = control<QPushButton>(dialog, "CancelBtn");
    QVERIFY(ok->isDefault());
    QVERIFY(!cancel->isDefault());
    QVERIFY(!ok->icon().isNull());
    QVERIFY(!cancel->icon().isNull());
}

void TestTimeDialog::tabOrder()
{
    TTimeDialog dialog(&m_dos);
    QStringList visited;
    showModally(dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        visited << focusedControl(dialog);
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << focusedControl(dialog);
        }
        dialog.reject();
    });
    QCOMPARE(visited,
        QStringList({"OKBtn", "CancelBtn", "SpinEdit1", "SpinEdit2", "ListBox1", "OKBtn"}));
}

void TestTimeDialog::opensWithTheClock()
{
    TTimeDialog dialog(&m_dos);
    int hour = -1;
    int minute = -1;
    QWidget *focus = nullptr;
    QPoint centre;
    showModally(dialog, [&] {
        hour = control<QSpinBox>(dialog, "SpinEdit1")->value();
        minute = control<QSpinBox>(dialog, "SpinEdit2")->value();
        focus = dialog.focusWidget();
        centre = dialog.frameGeometry().center();
        dialog.reject();
    });
    QCOMPARE(hour, 14);
    QCOMPARE(minute, 7);
    QCOMPARE(focus, control<QWidget>(dialog, "OKBtn"));
    const QPoint screenCentre = dialog.screen()->geometry().center();
    QVERIFY2((centre - screenCentre).manhattanLength() <= 1, "not centred on the screen");
}

void TestTimeDialog::listsThePathEntries_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("two entries") << QStringList {"PATH=C:\\DOS;C:\\WINDOWS"}
                                 << QStringList {"C:\\DOS", "C:\\WINDOWS "};
    QTest::newRow("empty entry") << QStringList {"PATH=C:\\DOS;;C:\\UTIL"}
                                 << QStringList {"C:\\DOS", "", "C:\\UTIL "};
    QTest::newRow("leading semicolon")
        << QStringList {"PATH=;C:\\DOS"} << QStringList {"", "C:\\DOS "};
    QTest::newRow("trailing semicolon")
        << QStringList {"PATH=C:\\DOS;"} << QStringList {"C:\\DOS", " "};
    QTest::newRow("no PATH") << QStringList {"PROMPT=$P$G"} << QStringList {" "};
}

void TestTimeDialog::listsThePathEntries()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, items);
    m_dos.environmentEntries.clear();
    for (const QString &entry : environment)
        m_dos.environmentEntries.push_back(entry.toStdString());
    TTimeDialog dialog(&m_dos);
    auto *list = control<QListWidget>(dialog, "ListBox1");

    for (const QStringList &expected : {items, items + items}) {
        int currentRow = -1;
        bool firstSelected = false;
        int itemHeight = 0;
        showModally(dialog, [&] {
            currentRow = list->currentRow();
            itemHeight = list->visualItemRect(list->item(0)).height();
            firstSelected = list->item(0)->isSelected();
            dialog.reject();
        });
        QCOMPARE(itemsOf(list), expected);
        QCOMPARE(currentRow, 0);
        QVERIFY(firstSelected);
        QCOMPARE(itemHeight, 22);
    }
}

void TestTimeDialog::okWritesTheTime_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("hourText");
    QTest::addColumn<QString>("minuteText");
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("single digits") << 9 << 5 << "09:05:00.00"
                                   << "09"
                                   << "05" << false;
    QTest::newRow("last minute") << 23 << 59 << "23:59:00.00"
                                 << "23"
                                 << "59" << false;
    QTest::newRow("midnight") << 0 << 0 << "00:00:00.00"
                              << "00"
                              << "00" << false;
    QTest::newRow("Enter key") << 9 << 5 << "09:05:00.00"
                               << "09"
                               << "05" << true;
}

void TestTimeDialog::okWritesTheTime()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, clock);
    QFETCH(QString, hourText);
    QFETCH(QString, minuteText);
    QFETCH(bool, byEnter);
    TTimeDialog dialog(&m_dos);
    const int result = showModally(dialog, [&] {
        control<QSpinBox>(dialog, "SpinEdit1")->setValue(hour);
        control<QSpinBox>(dialog, "SpinEdit2")->setValue(minute);
        if (byEnter)
            QTest::keyClick(&dialog, Qt::Key_Return);
        else
            QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(dialog.isHidden());
    QCOMPARE(m_dos.timeWrites.size(), std::size_t(1));
    QVERIFY(m_dos.timeWrites.front() == (FakeDos::TimeWrite {hour, minute, 0, 0}));
    QCOMPARE(TDos(&m_dos).DOSTime(), clock);
    QCOMPARE(QString::fromStdString(TTimeDialog::HourText), hourText);
    QCOMPARE(QString::fromStdString(TTimeDialog::MinuteText), minuteText);
}

void TestTimeDialog::closingWithoutOkWritesNothing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Esc key") << 1;
    QTest::newRow("close command") << 2;
}

void TestTimeDialog::closingWithoutOkWritesNothing()
{
    QFETCH(int, way);
    TTimeDialog::HourText = "07";
    TTimeDialog::MinuteText = "45";
    TTimeDialog dialog(&m_dos);
    const int result = showModally(dialog, [&] {
        control<QSpinBox>(dialog, "SpinEdit1")->setValue(9);
        if (way == 0)
            QTest::mouseClick(control<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(dialog.isHidden());
    QVERIFY(m_dos.timeWrites.empty());
    QCOMPARE(TDos(&m_dos).DOSTime(), QStringLiteral("14:07:31.20"));
    QCOMPARE(QString::fromStdString(TTimeDialog::HourText), QStringLiteral("07"));
    QCOMPARE(QString::fromStdString(TTimeDialog::MinuteText), QStringLiteral("45"));
}

void TestTimeDialog::activationErrorReachesTheErrorBox()
{
    // DOS never reports such an hour; it makes the minute field unreadable.
    m_dos.dosTime = {123, 7, 31, 20};
    QStringList boxes;
    setApplicationTitle(QStringLiteral("Kestra v1.1"));
    setErrorBoxHook([&](const QString &title, const QString &text) { boxes << title << text; });
    TTimeDialog dialog(&m_dos);
    bool shown = false;
    showModally(dialog, [&] {
        shown = dialog.isVisible();
        dialog.reject();
    });
    QVERIFY(shown);
    QCOMPARE(boxes, QStringList({"Kestra v1.1", "':0' is not a valid integer value."}));
}

QTEST_MAIN(TestTimeDialog)
#include "tst_timeset.moc"
