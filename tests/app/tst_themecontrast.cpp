#include "formfixture.h"

#include "formsupport/handlerguard.h"
#include "formsupport/helpviewer.h"
#include "formsupport/layoutpalette.h"
#include "formsupport/stablepalettestyle.h"
#include "timeset/timeset.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace {

// Draws one row of a list without its text.
class TextlessDelegate : public QStyledItemDelegate
{
public:
    explicit TextlessDelegate(int row)
        : m_row(row)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() == m_row)
            option->text.clear();
    }

private:
    int m_row;
};

QPalette darkPalette()
{
    // As a dark colour scheme of the desktop gives it.
    QPalette palette(QColor(220, 220, 220), QColor(49, 49, 49));
    palette.setColor(QPalette::Window, QColor(38, 38, 38));
    palette.setColor(QPalette::Button, QColor(66, 66, 69));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::Text, QColor(220, 220, 220));
    palette.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

QPalette highContrastPalette()
{
    QPalette palette(Qt::white, Qt::black);
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Button, Qt::black);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, Qt::yellow);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

// A style that draws dark: its own palette is dark, and it gives it to the application.
class DarkStyle : public QProxyStyle
{
public:
    DarkStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    QPalette standardPalette() const override
    {
        QPalette palette = darkPalette();
        palette.setColor(QPalette::Button, QColor(25, 25, 25));
        palette.setColor(QPalette::Window, QColor(45, 45, 48));
        return palette;
    }
};

enum class Theme { Default, DarkPalette, DarkStyle, HighContrast };

// Adwaita-Dark where it is installed: it paints its own dark faces over any palette. Elsewhere
// a dark style of our own stands in.
QStyle *darkStyle()
{
    if (QStyle *adwaitaDark = QStyleFactory::create(QStringLiteral("Adwaita-Dark")))
        return adwaitaDark;
    return new DarkStyle;
}

void useTheme(Theme theme)
{
    QApplication::setStyle(
        theme == Theme::DarkStyle ? darkStyle() : QStyleFactory::create(QStringLiteral("Fusion")));
    // Behind the same proxy as in the program.
    installStablePaletteStyle();
    switch (theme) {
    case Theme::Default:
    case Theme::DarkStyle:
        QApplication::setPalette(QApplication::style()->standardPalette());
        break;
    case Theme::DarkPalette:
        QApplication::setPalette(darkPalette());
        break;
    case Theme::HighContrast:
        QApplication::setPalette(highContrastPalette());
        break;
    }
}

// The control as its window draws it, with whatever shows behind it.
QImage picture(QWidget *control)
{
    QWidget *window = control->window();
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    return window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
}

void saveShot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("KESTRA_THEME_SHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A control's text as drawn: its contrast against what is drawn behind it and the colour of its
// strongest pixel; and the colour the layout gives it, if any, with the colour its palette
// gives the style to draw it in.
struct DrawnText
{
    double contrast = 0.0;
    QColor colour;
    QColor layoutColour;
    QColor paletteColour;
};

DrawnText withLayoutColour(DrawnText drawn, const QWidget *control)
{
    drawn.layoutColour = control->property("textColor").value<QColor>();
    drawn.paletteColour = control->palette().color(control->foregroundRole());
    return drawn;
}

// How far the strongest pixel of a text may lie from its colour: a stem of a small font rarely
// covers a whole pixel.
constexpr int PartialCoverage = 40;

bool drawnIn(const QColor &drawn, const QColor &colour)
{
    return std::abs(drawn.red() - colour.red()) <= PartialCoverage
        && std::abs(drawn.green() - colour.green()) <= PartialCoverage
        && std::abs(drawn.blue() - colour.blue()) <= PartialCoverage;
}

// The control drawn with its text and without: the pixels that differ are the text's, and the
// strongest of them is the text colour itself over its background. A contrast of 0 when no text
// shows at all.
DrawnText drawnText(
    QWidget *control, const std::function<void()> &hideText, const std::function<void()> &showText)
{
    const QImage with = picture(control);
    hideText();
    const QImage without = picture(control);
    showText();
    DrawnText drawn;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QRgb text = with.pixel(x, y);
            const QRgb behind = without.pixel(x, y);
            if (text == behind)
                continue;
            const double contrast = contrastRatio(QColor(text), QColor(behind));
            if (contrast > drawn.contrast) {
                drawn.contrast = contrast;
                drawn.colour = QColor(text);
            }
        }
    }
    return drawn;
}

double textContrast(
    QWidget *control, const std::function<void()> &hideText, const std::function<void()> &showText)
{
    return drawnText(control, hideText, showText).contrast;
}

// Every text of the window or dialog as drawn, by control name.
QMap<QString, DrawnText> textContrasts(QWidget *window)
{
    QMap<QString, DrawnText> found;
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        auto *label = qobject_cast<QLabel *>(widget);
        auto *button = qobject_cast<QAbstractButton *>(widget);
        auto *list = qobject_cast<QAbstractItemView *>(widget);
        if (label && !label->text().trimmed().isEmpty()) {
            const QString text = label->text();
            const DrawnText drawn = drawnText(
                label, [label] { label->setText(QString()); },
                [label, text] { label->setText(text); });
            found.insert(label->objectName() + QStringLiteral(" ") + text.trimmed(),
                withLayoutColour(drawn, label));
        } else if (button && !button->text().isEmpty()) {
            const QString text = button->text();
            const QKeySequence key = button->shortcut();
            const DrawnText drawn = drawnText(
                button, [button] { button->setText(QString()); },
                [button, text, key] {
                    button->setText(text);
                    button->setShortcut(key);
                });
            found.insert(
                button->objectName() + QStringLiteral(" ") + text, withLayoutColour(drawn, button));
        } else if (list && list->model()) {
            // Each row by itself: the selected one stands on another colour than the rest.
            QAbstractItemDelegate *delegate = list->itemDelegate();
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                const QString text = index.data().toString();
                // Only the rows in view show; the drive list shows one letter at a time.
                if (text.trimmed().isEmpty()
                    || !list->viewport()->rect().contains(list->visualRect(index).center()))
                    continue;
                auto textless = std::make_shared<TextlessDelegate>(row);
                found.insert(list->objectName() + QStringLiteral(" row %1 ").arg(row) + text,
                    drawnText(
                        list, [list, textless] { list->setItemDelegate(textless.get()); },
                        [list, delegate] { list->setItemDelegate(delegate); }));
            }
        }
    }
    return found;
}

// The texts that do not read at 4.5:1, and those the layout gives a colour of its own that are
// drawn in another colour. Those are drawn in exactly the layout's colour on every desktop, and
// read as well as on the layout's silver at least: its red reads at 2.2:1 there.
QString failing(const QMap<QString, DrawnText> &texts)
{
    const QColor silver(192, 192, 192);
    QStringList below;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const DrawnText &text = it.value();
        const bool layoutColour = text.layoutColour.isValid();
        const double required
            = layoutColour ? std::min(4.5, contrastRatio(text.layoutColour, silver)) : 4.5;
        if (text.contrast < required)
            below << QStringLiteral("%1 %2:1").arg(it.key()).arg(text.contrast, 0, 'f', 2);
        if (layoutColour
            && (text.paletteColour != text.layoutColour
                || !drawnIn(text.colour, text.layoutColour)))
            below << QStringLiteral("%1 drawn %2 (%3), not %4")
                         .arg(it.key(), text.colour.name(), text.paletteColour.name(),
                             text.layoutColour.name());
    }
    return below.join(QStringLiteral("; "));
}

// The texts of the message box that opens, as it is shown, while open runs; the box is then
// answered. Empty when no box opened.
QMap<QString, DrawnText> boxContrasts(const QString &shotName, const std::function<void()> &open)
{
    QMap<QString, DrawnText> found;
    QTimer::singleShot(0, [&found, shotName] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (QTest::qWaitForWindowExposed(box)) {
            saveShot(box, shotName);
            found = textContrasts(box);
        }
        box->accept();
    });
    open();
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Theme)

// Every text of the window, the time dialog and the help reads at 4.5:1 or better, whatever
// palette or style the desktop gives; the texts in a colour of the layout's own are drawn in
// exactly that colour.
class TestThemeContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void everyTextReads_data();
    void everyTextReads();
};

void TestThemeContrast::cleanup()
{
    useTheme(Theme::Default);
}

void TestThemeContrast::everyTextReads_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::newRow("default") << Theme::Default;
    QTest::newRow("dark palette") << Theme::DarkPalette;
    QTest::newRow("dark style") << Theme::DarkStyle;
    QTest::newRow("high contrast") << Theme::HighContrast;
}

void TestThemeContrast::everyTextReads()
{
    QFETCH(Theme, theme);
    useTheme(theme);

    FormFixture fixture;
    fixture.dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {1, 1});
    // Drive C, whose details the detail box shows.
    fixture.addFixedDriveC();
    TForm1 &form = fixture.createAndActivate();
    // After a roll every label of the game has a text.
    QTest::mouseClick(fixture.control("Button1"), Qt::LeftButton);
    const QString themeName
        = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    saveShot(&form, QStringLiteral("theme-") + themeName + QStringLiteral("-window"));
    const QMap<QString, DrawnText> window = textContrasts(&form);
    QVERIFY2(
        window.size() >= 19, qPrintable(QStringList(window.keys()).join(QStringLiteral(", "))));
    QVERIFY2(failing(window).isEmpty(), qPrintable(failing(window)));

    FakeDos dos;
    dos.environmentEntries = {"PATH=C:\\DOS;C:\\WINDOWS"};
    // As the window makes it: its controls come with its first showing, and it has the focus.
    TTimeDialog dialog(&dos, &form, TTimeDialog::Controls::AtFirstShowing);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    saveShot(&dialog, QStringLiteral("theme-") + themeName + QStringLiteral("-time-dialog"));
    const QMap<QString, DrawnText> timeDialog = textContrasts(&dialog);
    QVERIFY(timeDialog.size() >= 7);
    // The selected path entry, on the selection's colour.
    QVERIFY(timeDialog.contains(QStringLiteral("ListBox1 row 0 C:\\DOS")));
    QVERIFY2(failing(timeDialog).isEmpty(), qPrintable(failing(timeDialog)));
    dialog.hide();

    HelpViewer help;
    help.setHtml(QStringLiteral("<h1>Kestra v1.1 Help</h1><p>The calendar panel, "
                                "<a href=\"#keys\">Keys</a>.</p>"));
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    saveShot(&help, QStringLiteral("theme-") + themeName + QStringLiteral("-help"));
    const QString html = help.toHtml();
    const double helpText = textContrast(
        help.viewport(), [&help] { help.setHtml(QString()); },
        [&help, html] { help.setHtml(html); });
    QVERIFY2(helpText >= 4.5, qPrintable(QString::number(helpText)));
    // The links by themselves.
    const QString links = QStringLiteral("<p><a href=\"#keys\">Keys</a></p>");
    help.setHtml(links);
    const double linkText = textContrast(
        help.viewport(), [&help] { help.setHtml(QString()); },
        [&help, links] { help.setHtml(links); });
    QVERIFY2(linkText >= 4.5, qPrintable(QStringLiteral("link %1").arg(linkText)));
    help.hide();

    // The boxes: the error box of a failing handler, the drive's details and the time dialog's
    // outcome.
    setErrorBoxHook({});
    form.activateWindow();
    const QMap<QString, DrawnText> errorBox
        = boxContrasts(QStringLiteral("theme-") + themeName + QStringLiteral("-error-box"),
            [] { runGuarded([] { throw std::runtime_error("Unable to write to Kestra.ini"); }); });
    QVERIFY2(errorBox.size() >= 2, qPrintable(QStringList(errorBox.keys()).join(", ")));
    QVERIFY2(failing(errorBox).isEmpty(), qPrintable(failing(errorBox)));

    const QMap<QString, DrawnText> detailBox
        = boxContrasts(QStringLiteral("theme-") + themeName + QStringLiteral("-detail-box"),
            [&fixture] { QTest::mouseClick(fixture.control("BitBtn1"), Qt::LeftButton); });
    QVERIFY2(detailBox.size() >= 2, qPrintable(QStringList(detailBox.keys()).join(", ")));
    QVERIFY2(failing(detailBox).isEmpty(), qPrintable(failing(detailBox)));

    dos.systemAnswer = {ClockWriteOutcome::NotPermitted, {}};
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // An error box over the time dialog, whose layout fixes its text colours.
    const QMap<QString, DrawnText> errorOverDialog = boxContrasts(
        QStringLiteral("theme-") + themeName + QStringLiteral("-error-box-over-time-dialog"),
        [] { runGuarded([] { throw std::runtime_error("'1x' is not a valid integer value"); }); });
    QVERIFY2(
        errorOverDialog.size() >= 2, qPrintable(QStringList(errorOverDialog.keys()).join(", ")));
    QVERIFY2(failing(errorOverDialog).isEmpty(), qPrintable(failing(errorOverDialog)));
    const QMap<QString, DrawnText> clockBox = boxContrasts(
        QStringLiteral("theme-") + themeName + QStringLiteral("-time-set-box"), [&dialog] {
            QTest::mouseClick(
                dialog.findChild<QPushButton *>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
    QVERIFY2(clockBox.size() >= 3, qPrintable(QStringList(clockBox.keys()).join(", ")));
    QVERIFY2(failing(clockBox).isEmpty(), qPrintable(failing(clockBox)));
}

QTEST_MAIN(TestThemeContrast)
#include "tst_themecontrast.moc"
