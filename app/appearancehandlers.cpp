// The appearance and help commands: the calendar's size and font, the window, dice and pie
// colours, and the help.
#include "kstr1.h"
#include "ui_kstr1.h"

#include "controls/widgetaccessibility.h"
#include "formsupport/fontcolordialog.h"
#include "formsupport/helpviewer.h"
#include "formsupport/layoutpalette.h"

#include <QColorDialog>
#include <QPixmapCache>

namespace {
constexpr int SizeStep = 4;
constexpr int HelpContext = 1;
} // namespace

void TForm1::resizeCalendar(int widthChange, int heightChange)
{
    // The calendar keeps its left and top edges.
    CalendarGrid *calendar = m_ui->Calendar1;
    calendar->resize(calendar->width() + widthChange, calendar->height() + heightChange);
    announceOutcome(this,
        QStringLiteral("Calendar %1 by %2 pixels").arg(calendar->width()).arg(calendar->height()));
}

void TForm1::BitBtn3Click()
{
    resizeCalendar(-SizeStep, 0);
}

void TForm1::BitBtn4Click()
{
    resizeCalendar(SizeStep, 0);
}

void TForm1::BitBtn5Click()
{
    resizeCalendar(0, -SizeStep);
}

void TForm1::BitBtn6Click()
{
    resizeCalendar(0, SizeStep);
}

std::optional<QColor> TForm1::chooseColor()
{
    // One dialog for the three colour commands; it opens on the colour last confirmed in it.
    if (!ColorDialog1) {
        ColorDialog1 = new QColorDialog(this);
        ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
        ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
    }
    ColorDialog1->setCurrentColor(m_heldColor);
    if (ColorDialog1->exec() != QDialog::Accepted)
        return std::nullopt;
    m_heldColor = ColorDialog1->selectedColor();
    return m_heldColor;
}

void TForm1::PieBtnClick()
{
    if (const auto color = chooseColor())
        m_ui->Gauge4->setForeColor(*color);
}

void TForm1::BitBtn14Click()
{
    if (const auto color = chooseColor())
        setPieBackColor(ColorCode::fromColor(*color));
}

void TForm1::BitBtn12Click()
{
    if (const auto color = chooseColor()) {
        setFormColor(ColorCode::fromColor(*color));
        m_ui->MhDice1->setFillColor(*color);
        m_ui->MhDice2->setFillColor(*color);
    }
}

void TForm1::BitBtn13Click()
{
    // The dialog opens on the font last confirmed in it, whatever the calendar shows.
    FontColorDialog *dialog = fontDialog();
    if (!dialog->choose())
        return;
    // From now on the calendar keeps its own font instead of following the window's.
    m_ui->Calendar1->setFont(dialog->heldFont());
    setCalendarFontColor(ColorCode::fromColor(dialog->heldColor()));
}

FontColorDialog *TForm1::fontDialog()
{
    if (!FontDialog1) {
        FontDialog1 = new FontColorDialog(this);
        FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
        // Until a font is confirmed in it, it holds the layout's window font.
        FontDialog1->setHeld(layoutFont(), palette().color(QPalette::WindowText));
    }
    return FontDialog1;
}

void TForm1::BitBtn11Click()
{
    showHelp(m_services.helpFile, HelpContext, this);
}

void TForm1::setFormColor(ColorCode code)
{
    m_colorCodes.form = code;
    // The whole palette, not the window colour alone: the desktop's palette would otherwise
    // draw its own faces and texts among the layout's fixed colours.
    setPalette(layoutPalette(code.toColor()));
    // The style caches its images of the controls for each palette, and Qt 6.4 counts the small
    // ones as costing nothing, so they would never leave the cache: drop those of the old colour.
    QPixmapCache::clear();
}

void TForm1::setCalendarColor(ColorCode code)
{
    m_colorCodes.calendar = code;
    m_ui->Calendar1->setColor(code.toColor());
}

void TForm1::setCalendarFontColor(ColorCode code)
{
    m_colorCodes.calendarFont = code;
    m_ui->Calendar1->setFontColor(code.toColor());
}

void TForm1::setPieBackColor(ColorCode code)
{
    m_colorCodes.pieBack = code;
    m_ui->Gauge4->setBackColor(code.toColor());
}

void TForm1::setPieColor(ColorCode code)
{
    // The pie keeps following the window colour when given the colour it already shows.
    m_ui->Gauge4->setColor(code.toColor());
    if (!m_ui->Gauge4->followsParentColor())
        m_colorCodes.pie = code;
}
