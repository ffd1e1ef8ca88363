/*
 * Checks isControlKey, which tells for a ShortcutOverride key event whether a control keeps that
 * key for itself. Each widget kind is built by makeControl and asked about one key. It also checks
 * keepControlKeys: after it runs on a window, a real QShortcut on Page Down fires only when the
 * focused control does not take the key. The test uses a list and a push button for this.
 */
#include "controls/calendargrid.h"
#include "controls/controlkeys.h"
#include "controls/spinbutton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

// Which keys a focused control keeps from the window's shortcuts.
class TestControlKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsKeepTheirStandardKeys_data();
    void controlsKeepTheirStandardKeys();
    void windowShortcutAnswersOnlyWhereTheControlLeavesTheKey();
};

namespace {

// Any kind not named here, push button included, yields a QPushButton.
std::unique_ptr<QWidget> makeControl(const QString &kind)
{
    if (kind == u"list")
        return std::make_unique<QListWidget>();
    if (kind == u"spin box")
        return std::make_unique<QSpinBox>();
    if (kind == u"spin button")
        return std::make_unique<SpinButton>();
    if (kind == u"calendar")
        return std::make_unique<CalendarGrid>();
    if (kind == u"radio button")
        return std::make_unique<QRadioButton>();
    return std::make_unique<QPushButton>();
}

} // namespace

void TestControlKeys::controlsKeepTheirStandardKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("kept");

    // Plain navigation keys are expected to stay with the controls that move with them, while Ctrl
    // combinations and F1 are left for the window.
    const QKeySequence pageDown(Qt::Key_PageDown), pageUp(Qt::Key_PageUp),
        controlPageDown(Qt::CTRL | Qt::Key_PageDown), controlR(Qt::CTRL | Qt::Key_R),
        up(Qt::Key_Up), left(Qt::Key_Left), f1(Qt::Key_F1);
    QTest::newRow("list, Page Down") << "list" << pageDown << true;
    QTest::newRow("list, Page Up") << "list" << pageUp << true;
    QTest::newRow("list, Shift+Page Down")
        << "list" << QKeySequence(Qt::SHIFT | Qt::Key_PageDown) << true;
    QTest::newRow("list, Home") << "list" << QKeySequence(Qt::Key_Home) << true;
    QTest::newRow("list, Up") << "list" << up << true;
    QTest::newRow("list, Ctrl+Page Down") << "list" << controlPageDown << false;
    QTest::newRow("list, Ctrl+R") << "list" << controlR << false;
    QTest::newRow("list, F1") << "list" << f1 << false;
    QTest::newRow("spin box, Page Up") << "spin box" << pageUp << true;
    QTest::newRow("spin box, Up") << "spin box" << up << true;
    QTest::newRow("spin box, Ctrl+Page Down") << "spin box" << controlPageDown << false;
    QTest::newRow("spin button, Up") << "spin button" << up << true;
    // SpinButton keeps Up but not Page Down, unlike QSpinBox, which keeps Page Up.
    QTest::newRow("spin button, Page Down") << "spin button" << pageDown << false;
    QTest::newRow("calendar, Left") << "calendar" << left << true;
    QTest::newRow("calendar, Page Down") << "calendar" << pageDown << false;
    QTest::newRow("radio button, Left") << "radio button" << left << true;
    QTest::newRow("radio button, Page Up") << "radio button" << pageUp << false;
    QTest::newRow("push button, Page Down") << "push button" << pageDown << false;
    QTest::newRow("push button, Up") << "push button" << up << false;
}

void TestControlKeys::controlsKeepTheirStandardKeys()
{
    QFETCH(QString, kind);
    QFETCH(QKeySequence, key);
    QFETCH(bool, kept);
    const std::unique_ptr<QWidget> control = makeControl(kind);
    // Only the first key combination of the sequence is used; every row holds a single key.
    const QKeyCombination combination = key[0];
    // ShortcutOverride is what Qt sends the focused widget before a shortcut may trigger, so this
    // answer decides whether the window's shortcut gets the key.
    const QKeyEvent event(
        QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
    QCOMPARE(isControlKey(control.get(), event), kept);
    // A spin box's keys reach its editor, which holds the focus.
    if (auto *spinBox = qobject_cast<QSpinBox *>(control.get()))
        QCOMPARE(isControlKey(spinBox->findChild<QLineEdit *>(), event), kept);
}

void TestControlKeys::windowShortcutAnswersOnlyWhereTheControlLeavesTheKey()
{
    QWidget window;
    auto *list = new QListWidget(&window);
    // Twenty-six rows give Page Down room to move the current row away from 0.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        list->addItem(QString(QChar::fromLatin1(letter)));
    list->setCurrentRow(0);
    list->setGeometry(0, 0, 60, 100);
    auto *button = new QPushButton(QStringLiteral("Roll"), &window);
    button->setGeometry(0, 110, 60, 25);
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_PageDown), &window);
    QSignalSpy activated(shortcut, &QShortcut::activated);
    keepControlKeys(window);
    window.show();
    window.activateWindow();
    // Shortcuts with window context only fire in the active window, so the test waits for
    // activation before pressing keys.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_PageDown);
    // The list took Page Down itself: its current row moved and the shortcut stayed silent.
    QVERIFY(list->currentRow() > 0);
    QCOMPARE(activated.count(), 0);

    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_PageDown);
    // A push button leaves Page Down alone, so the same key now reaches the window's shortcut.
    QCOMPARE(activated.count(), 1);
}

QTEST_MAIN(TestControlKeys)
#include "tst_controlkeys.moc"
