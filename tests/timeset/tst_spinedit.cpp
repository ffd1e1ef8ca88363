/*
 * Drives a SpinEdit with range 0 to 23 and at most two characters through its text, setValue and
 * the keyboard. value() reads whatever the text says, in range or not, and falls back to the
 * minimum for an empty box or a lone sign. setValue clamps, while a typed value is clamped only
 * when the focus moves to the neighbouring line edit. Arrow keys step by one inside the range.
 * init builds a fresh shown window for each test function, and cleanup deletes it with its
 * children.
 */
#include "timeset/spinedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// The spin edit on a small window of its own, beside a control that can take the focus.
class TestSpinEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void valueReadsTheText_data();
    void valueReadsTheText();
    void setValueKeepsTheRange_data();
    void setValueKeepsTheRange();
    void leavingBringsATypedValueIntoTheRange_data();
    void leavingBringsATypedValueIntoTheRange();
    void typingTakesTwoDigitsOrSigns_data();
    void typingTakesTwoDigitsOrSigns();
    void arrowKeysStepWithinTheRange_data();
    void arrowKeysStepWithinTheRange();

private:
    // Typing and reading go through the spin edit's inner QLineEdit, found as its child.
    QLineEdit *editor() const { return m_spinEdit->findChild<QLineEdit *>(); }

    std::unique_ptr<QWidget> m_window;
    // Both controls are owned by m_window through its layout, so these pointers are invalid once
    // cleanup resets the window.
    SpinEdit *m_spinEdit = nullptr;
    QLineEdit *m_other = nullptr;
};

void TestSpinEdit::init()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_spinEdit = new SpinEdit;
    m_spinEdit->setMinimum(0);
    m_spinEdit->setMaximum(23);
    m_spinEdit->setMaxLength(2);
    m_other = new QLineEdit;
    layout->addWidget(m_spinEdit);
    layout->addWidget(m_other);
    m_window->show();
    // Focus changes and key clicks only take effect in an active window, so each test waits for
    // activation here.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestSpinEdit::cleanup()
{
    m_window.reset();
}

void TestSpinEdit::valueReadsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("in range") << "14" << 14;
    QTest::newRow("above the range, as typed") << "24" << 24;
    QTest::newRow("below the range, as typed") << "-3" << -3;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("leading zero") << "07" << 7;
    // Empty and "-" both read as the minimum, 0, rather than failing.
    QTest::newRow("empty reads the minimum") << "" << 0;
    QTest::newRow("lone minus reads the minimum") << "-" << 0;
}

void TestSpinEdit::valueReadsTheText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    m_spinEdit->setMinimum(0);
    editor()->setText(text);
    QCOMPARE(m_spinEdit->value(), value);
    QCOMPARE(m_spinEdit->property("value").toInt(), value);
}

void TestSpinEdit::setValueKeepsTheRange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    // setValue shows the plain number, so 7 appears as "7", while a typed "07" stays as typed (see
    // the leaving tests).
    QTest::newRow("in range, no leading zero") << 7 << "7";
    QTest::newRow("above") << 30 << "23";
    QTest::newRow("below") << -4 << "0";
    QTest::newRow("the maximum") << 23 << "23";
}

void TestSpinEdit::setValueKeepsTheRange()
{
    QFETCH(int, value);
    QFETCH(QString, shown);
    m_spinEdit->setValue(value);
    QCOMPARE(m_spinEdit->text(), shown);
}

void TestSpinEdit::leavingBringsATypedValueIntoTheRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("typedShows");
    QTest::addColumn<QString>("afterLeaving");
    QTest::newRow("24 becomes 23") << "24"
                                   << "24"
                                   << "23";
    QTest::newRow("-5 becomes 0") << "-5"
                                  << "-5"
                                  << "0";
    // An in-range text keeps its leading zero on leaving; only out-of-range values are rewritten,
    // and an empty box or lone minus is left alone.
    QTest::newRow("in range stays") << "09"
                                    << "09"
                                    << "09";
    QTest::newRow("empty stays empty") << ""
                                       << ""
                                       << "";
    QTest::newRow("a lone minus stays") << "-"
                                        << "-"
                                        << "-";
}

void TestSpinEdit::leavingBringsATypedValueIntoTheRange()
{
    QFETCH(QString, typed);
    QFETCH(QString, typedShows);
    QFETCH(QString, afterLeaving);
    m_spinEdit->setValue(5);
    m_spinEdit->setFocus(Qt::TabFocusReason);
    QVERIFY(m_spinEdit->hasFocus());
    // Tab focus selects the whole text, so one Backspace removes the 5 and the keys that follow
    // start from an empty box.
    QTest::keyClick(m_spinEdit, Qt::Key_Backspace);
    QTest::keyClicks(m_spinEdit, typed);
    QCOMPARE(m_spinEdit->text(), typedShows);
    m_other->setFocus(Qt::TabFocusReason);
    QVERIFY(m_other->hasFocus());
    QCOMPARE(m_spinEdit->text(), afterLeaving);
}

void TestSpinEdit::typingTakesTwoDigitsOrSigns_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // With a maximum length of 2, the third digit of "123" is dropped, leaving "12".
    QTest::newRow("three digits") << "123"
                                  << "12";
    QTest::newRow("letters and blanks are not taken") << "a 1b2"
                                                      << "12";
    QTest::newRow("signs are") << "-1"
                               << "-1";
}

void TestSpinEdit::typingTakesTwoDigitsOrSigns()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    m_spinEdit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_spinEdit, Qt::Key_Backspace);
    QTest::keyClicks(m_spinEdit, keys);
    QCOMPARE(m_spinEdit->text(), shown);
}

void TestSpinEdit::arrowKeysStepWithinTheRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("up") << "5" << int(Qt::Key_Up) << "6";
    QTest::newRow("down") << "5" << int(Qt::Key_Down) << "4";
    QTest::newRow("not past the maximum") << "23" << int(Qt::Key_Up) << "23";
    QTest::newRow("not past the minimum") << "0" << int(Qt::Key_Down) << "0";
    // Down from an out-of-range 30 ends on the maximum 23, not on 29: the stepped result is
    // brought into the range.
    QTest::newRow("from above the range back into it") << "30" << int(Qt::Key_Down) << "23";
    // An empty box reads as the minimum 0, so Up gives 1.
    QTest::newRow("from an empty box") << "" << int(Qt::Key_Up) << "1";
}

void TestSpinEdit::arrowKeysStepWithinTheRange()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, shown);
    m_spinEdit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_spinEdit, Qt::Key_Backspace);
    QTest::keyClicks(m_spinEdit, typed);
    QTest::keyClick(m_spinEdit, Qt::Key(key));
    QCOMPARE(m_spinEdit->text(), shown);
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
