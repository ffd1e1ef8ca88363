/*
 * Puts a button-less QFontDialog inside a dialog as a plain child widget, with a colour combo box
 * and OK and Cancel below it. The held font and colour live in m_font and m_color; setHeld changes
 * only these, and the controls show them at the next choose(). choose() loads both into the
 * controls, notes the font the chooser then shows, and runs the dialog modally. On OK, only the
 * font attributes that differ from that noted font are copied onto the held font, and the combo's
 * colour is taken as it is.
 */
#include "fontcolordialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

struct NamedColor
{
    const char *name;
    QRgb rgb;
};

constexpr NamedColor standardColors[] = {
    {"Black", 0x000000},
    {"Maroon", 0x800000},
    {"Green", 0x008000},
    {"Olive", 0x808000},
    {"Navy", 0x000080},
    {"Purple", 0x800080},
    {"Teal", 0x008080},
    {"Gray", 0x808080},
    {"Silver", 0xc0c0c0},
    {"Red", 0xff0000},
    {"Lime", 0x00ff00},
    {"Yellow", 0xffff00},
    {"Blue", 0x0000ff},
    {"Fuchsia", 0xff00ff},
    {"Aqua", 0x00ffff},
    {"White", 0xffffff},
};

QIcon swatch(const QColor &color)
{
    // A 16 by 16 square filled with the colour serves as the item's icon.
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The held font with what the user changed in the chooser: the chooser shows only installed
// faces and sizes in points, so what the user left alone keeps its exact face and size.
QFont withChanges(const QFont &held, const QFont &offered, const QFont &chosen)
{
    QFont font = held;
    if (chosen.family() != offered.family())
        font.setFamily(chosen.family());
    if (chosen.pointSizeF() != offered.pointSizeF())
        font.setPointSizeF(chosen.pointSizeF());
    if (chosen.weight() != offered.weight())
        font.setWeight(chosen.weight());
    if (chosen.style() != offered.style())
        font.setStyle(chosen.style());
    if (chosen.underline() != offered.underline())
        font.setUnderline(chosen.underline());
    if (chosen.strikeOut() != offered.strikeOut())
        font.setStrikeOut(chosen.strikeOut());
    return font;
}

} // namespace

FontColorDialog::FontColorDialog(QWidget *parent)
    : QDialog(parent)
    , m_fontChooser(new QFontDialog(this))
    , m_colors(new QComboBox(this))
{
    setWindowTitle(tr("Font"));
    // Without NoButtons the chooser would bring its own OK and Cancel. A native dialog cannot be
    // placed inside another widget, so the native one is turned off.
    m_fontChooser->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    // Qt::Widget makes the chooser a child of this dialog's layout rather than a window of its
    // own.
    m_fontChooser->setWindowFlags(Qt::Widget);
    m_colors->setObjectName(QStringLiteral("colorChooser"));
    for (const NamedColor &named : standardColors)
        m_colors->addItem(swatch(QColor(named.rgb)), tr(named.name), QColor(named.rgb));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colorRow = new QFormLayout;
    colorRow->addRow(tr("&Color:"), m_colors);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fontChooser);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

void FontColorDialog::setHeld(const QFont &font, const QColor &color)
{
    m_font = font;
    m_color = color;
}

QFont FontColorDialog::currentFont() const
{
    return m_fontChooser->currentFont();
}

QColor FontColorDialog::currentColor() const
{
    return m_colors->currentData().value<QColor>();
}

void FontColorDialog::setCurrentColor(const QColor &color)
{
    // findData compares the stored QColor values. A colour added on an earlier call is found
    // again, so repeating the same colour does not add a second item.
    int index = m_colors->findData(color);
    if (index < 0) {
        // A colour outside the sixteen (the window-text colour, say) is offered as it is.
        m_colors->addItem(swatch(color), color.name(), color);
        // addItem appends, so the new item is the last one.
        index = m_colors->count() - 1;
    }
    m_colors->setCurrentIndex(index);
}

bool FontColorDialog::choose()
{
    m_fontChooser->setCurrentFont(m_font);
    setCurrentColor(m_color);
    // This is the chooser's own version of the held font, which may have a substituted face or a
    // rounded size. Comparing the final choice with it, rather than with m_font, keeps attributes
    // the user did not touch from counting as changed.
    const QFont offered = currentFont();
    // On Cancel the held font and colour stay as they were. The controls keep any edits until the
    // next choose() reloads them.
    if (exec() != QDialog::Accepted)
        return false;
    // For example, if the held font has a face the chooser cannot show and the user changes only
    // the size, the result keeps the held face with the new size.
    m_font = withChanges(m_font, offered, currentFont());
    m_color = currentColor();
    return true;
}
