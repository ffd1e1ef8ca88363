/*
 * Checks that the time dialog is built as its form describes: each control's class, place,
 * caption, font and colour, the dialog's fixed size and starting values, the Tab order, the glyph
 * margin on the buttons and what a screen reader is told. Every test builds its own TTimeDialog on
 * the fixture's m_dos and looks up controls by object name. Tests that need the dialog on screen
 * pass showModally a lambda that runs inside the modal loop and ends the showing by rejecting or
 * clicking OK. The results are copied out and compared after the loop returns. Each data function
 * gives one row per control, and the test fetches the columns in the order they were added.
 */
#include "timedialogfixture.h"

#include "controls/bitmapbutton.h"
#include "controls/imagecolumns.h"
#include "timeset/spinedit.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

// One private slot per test. QTest runs every row of a slot named with _data through the slot of
// the same name without it.
class TestTimeDialogLayout : public TimeDialogFixture
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void fonts_data();
    void fonts();
    void settings();
    void tabOrder();
    void glyphsSitAtTheMargin_data();
    void glyphsSitAtTheMargin();
    void everyControlIsNamedForScreenReaders_data();
    void everyControlIsNamedForScreenReaders();
    void pathEntriesReadToScreenReaders();
    void controlsBuiltAtFirstShowing();
};

void TestTimeDialogLayout::layout_data()
{
    // Each row gives the object name, the exact runtime class name, the rectangle in dialog
    // coordinates and the caption, which is empty for controls that show no text.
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
                               << "SpinEdit" << QRect(56, 80, 41, 22) << "";
    QTest::newRow("SpinEdit2") << "SpinEdit2"
                               << "SpinEdit" << QRect(200, 80, 41, 22) << "";
    QTest::newRow("Label4") << "Label4"
                            << "QLabel" << QRect(112, 112, 80, 16) << "Current Path";
    QTest::newRow("ListBox1") << "ListBox1"
                              << "UniformListView" << QRect(72, 136, 169, 25) << "";
    QTest::newRow("OKBtn") << "OKBtn"
                           << "BitmapButton" << QRect(300, 8, 77, 27) << "OK";
    QTest::newRow("CancelBtn") << "CancelBtn"
                               << "BitmapButton" << QRect(300, 40, 77, 27) << "Cancel";
}

// Labels are checked by position and by a lower bound on their size, and other controls by exact
// rectangle. For Label3 the width must be at least the larger of 66 and its size hint, so a font
// that needs 70 pixels requires a width of 70 or more.
void TestTimeDialogLayout::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    TTimeDialog dialog(&m_dos);
    QWidget *widget = control<QWidget>(dialog, name.toLatin1().constData());
    // Every control must be a direct child of the dialog, not nested inside the bevel frame that
    // surrounds it.
    QCOMPARE(widget->parentWidget(), &dialog);
    // The class name string is compared exactly, so a subclass carrying its own Q_OBJECT fails
    // even though it derives from the expected class.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), caption);
        // A label keeps its place and grows where this machine's fonts need more room.
        QCOMPARE(label->pos(), geometry.topLeft());
        QVERIFY(label->width() >= std::max(geometry.width(), label->sizeHint().width()));
        QVERIFY(label->height() >= geometry.height());
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
    // The BitmapButton rows pass this cast, so their caption is checked here, after their exact
    // rectangle.
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
}

void TestTimeDialogLayout::fonts_data()
{
    // pixelSize returns -1 for a font set in points, so these rows also require each font to be
    // set in pixels. The last two rows name no font of their own and expect the form's font to
    // reach them.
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

void TestTimeDialogLayout::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(QColor, color);
    TTimeDialog dialog(&m_dos);
    QWidget *widget = control<QWidget>(dialog, name.toLatin1().constData());
    // The widget is never shown, so it is polished first so that font and palette are read as they
    // would be on screen.
    widget->ensurePolished();
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    // Every row, including the inherited form font, is expected to be bold.
    QVERIFY(widget->font().bold());
    // foregroundRole is the role each kind of widget draws its text with, so one check serves
    // labels, the list and the buttons.
    QCOMPARE(widget->palette().color(widget->foregroundRole()), color);
}

void TestTimeDialogLayout::settings()
{
    // These are the state right after construction, before any showing.
    TTimeDialog dialog(&m_dos);
    QCOMPARE(dialog.objectName(), QStringLiteral("TimeDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kestra Time Set"));
    QCOMPARE(dialog.minimumSize(), QSize(388, 179));
    QCOMPARE(dialog.maximumSize(), QSize(388, 179));
    QVERIFY(dialog.isHidden());
    QVERIFY(dialog.findChild<TDos *>(QStringLiteral("Dos1")));

    auto *hours = control<SpinEdit>(dialog, "SpinEdit1");
    auto *minutes = control<SpinEdit>(dialog, "SpinEdit2");
    QCOMPARE(hours->minimum(), 0);
    QCOMPARE(hours->maximum(), 23);
    // The hour holds 1 and the minute 0 until the dialog is shown. controlsBuiltAtFirstShowing
    // reads the clock's 14 and 7 only once it is on screen.
    QCOMPARE(hours->value(), 1);
    QCOMPARE(hours->toolTip(), QStringLiteral("1-24 Hours"));
    QCOMPARE(minutes->minimum(), 0);
    QCOMPARE(minutes->maximum(), 59);
    QCOMPARE(minutes->value(), 0);
    // At most two characters can be typed into each spin edit.
    QCOMPARE(hours->maxLength(), 2);
    QCOMPARE(minutes->maxLength(), 2);

    auto *ok = control<BitmapButton>(dialog, "OKBtn");
    auto *cancel = control<BitmapButton>(dialog, "CancelBtn");
    // OK is the default button, so Return pressed in the dialog accepts it.
    QVERIFY(ok->isDefault());
    QVERIFY(!cancel->isDefault());
    QVERIFY(!ok->icon().isNull());
    QVERIFY(!cancel->icon().isNull());
    // Both buttons share margin 2, which glyphsSitAtTheMargin measures in pixels.
    for (const BitmapButton *button : {ok, cancel}) {
        QCOMPARE(button->margin(), 2);
        QCOMPARE(button->spacing(), -1);
    }
}

void TestTimeDialogLayout::tabOrder()
{
    TTimeDialog dialog(&m_dos);
    QStringList visited;
    // Focus starts on OK. Five Tabs visit Cancel, both spin edits and the list, then wrap back to
    // OK, which gives six entries.
    showModally(dialog, [&] {
        // Keyboard focus is only settled once the window is active. Without this wait the first
        // entry could be read too early.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        visited << focusedControl(dialog);
        for (int i = 0; i < 5; ++i) {
            // The key goes to whatever holds focus, which for a spin edit is its inner editor.
            // focusedControl maps that widget back to the control.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << focusedControl(dialog);
        }
        dialog.reject();
    });
    QCOMPARE(visited,
        QStringList({"OKBtn", "CancelBtn", "SpinEdit1", "SpinEdit2", "ListBox1", "OKBtn"}));
}

void TestTimeDialogLayout::glyphsSitAtTheMargin_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("OKBtn") << "OKBtn";
    QTest::newRow("CancelBtn") << "CancelBtn";
}

void TestTimeDialogLayout::glyphsSitAtTheMargin()
{
    // The button is grabbed with and without its glyph, and the first column where the two images
    // differ must be the margin plus the glyph's own first painted column. For example, a glyph
    // whose leftmost opaque pixel is in column 3 must change column 5 first.
    QFETCH(QString, name);
    TTimeDialog dialog(&m_dos);
    auto *button = control<QPushButton>(dialog, name.toLatin1().constData());
    // The caption would move with the glyph; the glyph is found on the bare face.
    button->setText(QString());
    const QImage withGlyph = button->grab().toImage();
    const QIcon glyph = button->icon();
    // Only the glyph changes between the two grabs, so the first differing column is where the
    // glyph starts on the face.
    button->setIcon(QIcon());
    const QImage withoutGlyph = button->grab().toImage();
    // The glyph is rendered at the button's icon size and pixel ratio so that its columns line up
    // with the grabs. The conversion gives the image an alpha channel.
    const QImage glyphAlone = glyph.pixmap(button->iconSize(), button->devicePixelRatio())
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
    // This guards the comparison below, which has no meaning for a glyph with no opaque column.
    QVERIFY2(firstOpaqueColumn(glyphAlone) >= 0, "the glyph is blank");
    // Margin 2: the glyph's first painted column, 2 pixels in from the button's left edge.
    QCOMPARE(firstDifferingColumn(withGlyph, withoutGlyph), 2 + firstOpaqueColumn(glyphAlone));
}

void TestTimeDialogLayout::everyControlIsNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("accessibleName");
    // The bevel and the list take the name of the label that heads them. The spin edits get short
    // names rather than their labels' ranges.
    QTest::newRow("Bevel1") << "Bevel1" << int(QAccessible::Border) << "Set Time";
    QTest::newRow("Label3") << "Label3" << int(QAccessible::StaticText) << "Set Time";
    QTest::newRow("Label1") << "Label1" << int(QAccessible::StaticText) << "Hours 00-23";
    QTest::newRow("Label2") << "Label2" << int(QAccessible::StaticText) << "Minutes 00-59";
    QTest::newRow("SpinEdit1") << "SpinEdit1" << int(QAccessible::SpinBox) << "Hours";
    QTest::newRow("SpinEdit2") << "SpinEdit2" << int(QAccessible::SpinBox) << "Minutes";
    QTest::newRow("Label4") << "Label4" << int(QAccessible::StaticText) << "Current Path";
    QTest::newRow("ListBox1") << "ListBox1" << int(QAccessible::List) << "Current Path";
    QTest::newRow("OKBtn") << "OKBtn" << int(QAccessible::PushButton) << "OK";
    QTest::newRow("CancelBtn") << "CancelBtn" << int(QAccessible::PushButton) << "Cancel";
}

void TestTimeDialogLayout::everyControlIsNamedForScreenReaders()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, accessibleName);
    // QCOMPARE returns from the function it sits in, so the values are copied out inside the modal
    // loop and compared only after exec has returned.
    TTimeDialog dialog(&m_dos);
    QWidget *widget = control<QWidget>(dialog, name.toLatin1().constData());
    QString value;
    QString spokenName;
    // -1 is no role, so if the lambda never ran, the role comparison fails.
    int spokenRole = -1;
    showModally(dialog, [&] {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        spokenName = accessible->text(QAccessible::Name);
        spokenRole = accessible->role();
        value = accessible->text(QAccessible::Value);
        dialog.reject();
    });
    QCOMPARE(spokenRole, role);
    QCOMPARE(spokenName, accessibleName);
    // The spin edits say what they hold, as they show it.
    if (name == QLatin1String("SpinEdit1"))
        QCOMPARE(value, QStringLiteral("14"));
    // The minute is spoken as 7, without a leading zero.
    if (name == QLatin1String("SpinEdit2"))
        QCOMPARE(value, QStringLiteral("7"));
}

// Each row of the list, repeats included, is an item a screen reader reads, in order, where the
// row shows.
void TestTimeDialogLayout::pathEntriesReadToScreenReaders()
{
    // The dialog is shown twice. Each showing adds the path entries again, so the second pass
    // reads four items, and only that pass's values survive the clear.
    TTimeDialog dialog(&m_dos);
    auto *list = control<QListView>(dialog, "ListBox1");
    QStringList spoken;
    QStringList roles;
    QRect firstPlace;
    QRect firstShown;
    for (int showing = 0; showing < 2; ++showing) {
        showModally(dialog, [&] {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list);
            spoken.clear();
            roles.clear();
            for (int child = 0; child < accessible->childCount(); ++child) {
                spoken << accessible->child(child)->text(QAccessible::Name);
                roles << QString::number(accessible->child(child)->role());
            }
            // The first item's screen rectangle must equal the viewport's screen origin with the
            // item's size. This holds while the first row sits at the top of the viewport.
            firstPlace = accessible->child(0)->rect();
            firstShown = QRect(list->viewport()->mapToGlobal(QPoint(0, 0)),
                list->visualRect(list->model()->index(0, 0)).size());
            dialog.reject();
        });
    }
    // The last path entry keeps a trailing space, and repeated entries stay separate items.
    QCOMPARE(spoken, QStringList({"C:\\DOS", "C:\\WINDOWS ", "C:\\DOS", "C:\\WINDOWS "}));
    const QString item = QString::number(int(QAccessible::ListItem));
    QCOMPARE(roles, QStringList({item, item, item, item}));
    QCOMPARE(firstPlace, firstShown);
}

void TestTimeDialogLayout::controlsBuiltAtFirstShowing()
{
    // With controls deferred, no child widget exists before showing, yet the object name and the
    // Dos1 child are already in place.
    TTimeDialog dialog(&m_dos, nullptr, TTimeDialog::Controls::AtFirstShowing);
    QVERIFY(dialog.isHidden());
    QVERIFY(!dialog.findChild<QWidget *>());
    QCOMPARE(dialog.objectName(), QStringLiteral("TimeDialog"));
    QVERIFY(dialog.findChild<TDos *>(QStringLiteral("Dos1")));

    int hour = -1;
    int minute = -1;
    QWidget *focus = nullptr;
    // On first showing the clock's 14 and 7 are read and OK has focus. The hour is then set to 9
    // and OK is clicked.
    const int result = showModally(dialog, [&] {
        hour = control<SpinEdit>(dialog, "SpinEdit1")->value();
        minute = control<SpinEdit>(dialog, "SpinEdit2")->value();
        focus = dialog.focusWidget();
        control<SpinEdit>(dialog, "SpinEdit1")->setValue(9);
        QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QCOMPARE(hour, 14);
    QCOMPARE(minute, 7);
    QCOMPARE(focus, control<QWidget>(dialog, "OKBtn"));
    QCOMPARE(result, int(QDialog::Accepted));
    // Exactly one write is made: hour 9, the minute left at the clock's 7, and seconds and
    // hundredths 0.
    QVERIFY(m_dos.timeWrites == std::vector<FakeDos::TimeWrite>({{9, 7, 0, 0}}));

    // Once shown, it is the dialog built at once, control for control.
    TTimeDialog built(&m_dos);
    QCOMPARE(dialog.windowTitle(), built.windowTitle());
    QCOMPARE(dialog.minimumSize(), built.minimumSize());
    QCOMPARE(dialog.maximumSize(), built.maximumSize());
    // Only direct children are compared, so inner parts such as the spin edits' editors are left
    // out.
    const auto controls = built.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), controls.size());
    for (QWidget *expected : controls) {
        const QByteArray name = expected->objectName().toLatin1();
        QWidget *shown = control<QWidget>(dialog, name.constData());
        QCOMPARE(shown->metaObject()->className(), expected->metaObject()->className());
        QCOMPARE(shown->geometry(), expected->geometry());
        QCOMPARE(shown->toolTip(), expected->toolTip());
        // built is never shown, so it is polished here so that its font is resolved like the one
        // on the shown dialog.
        expected->ensurePolished();
        QCOMPARE(shown->font(), expected->font());
        QCOMPARE(shown->palette().color(shown->foregroundRole()),
            expected->palette().color(expected->foregroundRole()));
        if (auto *label = qobject_cast<QLabel *>(expected))
            QCOMPARE(qobject_cast<QLabel *>(shown)->text(), label->text());
        if (auto *button = qobject_cast<QPushButton *>(expected))
            QCOMPARE(qobject_cast<QPushButton *>(shown)->text(), button->text());
    }
}

// Creates the application object that widget tests need and runs every slot in declaration order.
QTEST_MAIN(TestTimeDialogLayout)
#include "tst_timedialoglayout.moc"
