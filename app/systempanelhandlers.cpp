// The system information panel: drive list, space units, Detail, and the processor, memory and
// resource displays they refresh.
#include "kstr1.h"
#include "ui_kstr1.h"

#include "controls/widgetaccessibility.h"
#include "platform/numbertext.h"
#include "sysinfo/cpuspeed.h"
#include "sysinfo/drivedetail.h"
#include "sysinfo/drivespacereport.h"
#include "sysinfo/freememorytext.h"
#include "sysinfo/resourcegauges.h"

#include <QMessageBox>

namespace {
// Height in pixels that each drive letter row asks for; the width of 0 leaves it to the list.
constexpr int DriveListItemHeight = 24;
// Rows count from 0 and drives from 1, so row 2 is drive 3, the one showStartDrive sets.
constexpr int DriveListStartRow = 2; // C
} // namespace

// Adds the 26 rows A to Z in order, so a row's index plus one is its drive number, as
// ListBox1Click reads it.
void TForm1::fillDriveList()
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        auto *item = new QListWidgetItem(QString(QLatin1Char(letter)), m_ui->ListBox1);
        item->setSizeHint(QSize(0, DriveListItemHeight));
    }
    {
        // Selecting the start drive is no click of the user's.
        const QSignalBlocker blocker(m_ui->ListBox1);
        // With signals blocked, ListBox1Click does not run for this selection.
        m_ui->ListBox1->setCurrentRow(DriveListStartRow);
    }
    m_ui->ListBox1->scrollToItem(m_ui->ListBox1->currentItem());
}

void TForm1::showDetailButton()
{
    m_ui->BitBtn1->setVisible(true);
    m_ui->BitBtn1->setEnabled(true);
}

void TForm1::showStartDrive()
{
    // Drive 3 is C, matching the row fillDriveList selects.
    m_state.CurrentDrive = 3;
    m_state.SpaceUnit = SpaceUnitMegabytes;
    // The report comes before the caption because it may correct CurrentDrive.
    showDriveReport(m_state.SpaceUnit);
    showDriveCaption();
}

void TForm1::showCpuSpeedOnNeedle()
{
    m_ui->Mhgauge1->setValue(static_cast<int>(CpuSpeedRounded(*m_services.processor)));
}

void TForm1::refreshProcessorMemoryAndResources()
{
    setCaption(m_ui->Label4, QString::fromStdString(CpuSpeedText(*m_services.processor)));
    setCaption(m_ui->Label5, QString::fromStdString(FreeMemoryText(*m_services.resources)));
    const ResourceGauges gauges = RefreshResourceGauges(*m_services.resources);
    m_ui->Gauge1->setProgress(gauges.system);
    m_ui->Gauge2->setProgress(gauges.gdi);
    m_ui->Gauge3->setProgress(gauges.user);
}

void TForm1::refreshPie()
{
    // Rounded half to even before the cast: 42.5 shows as 42, 43.5 as 44.
    const long double percent = DriveFreePercent(*m_services.drives, m_state.CurrentDrive);
    // The gauge itself ignores a value outside 0..100.
    m_ui->Gauge4->setProgress(static_cast<int>(roundHalfEven(percent)));
}

void TForm1::BitBtn1Click()
{
    const std::string detail = DriveDetailText(*m_services.drives, m_state.CurrentDrive);
    QMessageBox::information(this, QStringLiteral("Information"), QString::fromStdString(detail));
}

void TForm1::showDriveReport(std::uint8_t unit)
{
    // The report may correct CurrentDrive, so the caption is written after it.
    setCaption(m_ui->Label7,
        QString::fromStdString(DriveSpaceText(*m_services.drives, m_state.CurrentDrive, unit)));
}

void TForm1::showDriveCaption()
{
    setCaption(m_ui->Label3, QString::fromStdString(driveCaption(m_state.CurrentDrive)));
}

void TForm1::showSpaceUnit(std::uint8_t unit)
{
    showDriveReport(unit);
    showDriveCaption();
    // The chosen unit also sets the craps game's bet amount, which the shared state holds.
    m_state.game.BetAmount = betAmountOfUnit(unit);
    announceDriveReport();
}

void TForm1::announceDriveReport()
{
    // Announces the caption and the report as one text, with the report's surrounding spaces
    // trimmed.
    announceOutcome(
        this, m_ui->Label3->text() + QStringLiteral(": ") + m_ui->Label7->text().trimmed());
}

void TForm1::RadioButton1Click()
{
    showSpaceUnit(SpaceUnitBytes);
}

void TForm1::RadioButton2Click()
{
    showSpaceUnit(SpaceUnitKilobytes);
}

void TForm1::RadioButton3Click()
{
    showSpaceUnit(SpaceUnitMegabytes);
}

void TForm1::ListBox1Click()
{
    // Every selected row overwrites CurrentDrive, so the last selected wins; with no row selected
    // the drive stays as it was.
    for (int index = 0; index < 26 && index < m_ui->ListBox1->count(); ++index) {
        if (m_ui->ListBox1->item(index)->isSelected())
            m_state.CurrentDrive = static_cast<std::uint8_t>(index + 1);
    }
    // This first report uses the unit held before the radio buttons are read; the second uses the
    // checked one.
    showDriveReport(m_state.SpaceUnit);
    // If no button is checked, SpaceUnit keeps its value.
    if (m_ui->RadioButton1->isChecked())
        m_state.SpaceUnit = SpaceUnitBytes;
    if (m_ui->RadioButton2->isChecked())
        m_state.SpaceUnit = SpaceUnitKilobytes;
    if (m_ui->RadioButton3->isChecked())
        m_state.SpaceUnit = SpaceUnitMegabytes;
    showDriveReport(m_state.SpaceUnit);
    showDriveCaption();
    refreshProcessorMemoryAndResources();
    refreshPie();
    RefreshCaptions();
    // The dice take the window's current background colour, so they follow a change of the form
    // colour.
    const QColor windowColor = palette().color(QPalette::Window);
    m_ui->MhDice1->setFillColor(windowColor);
    m_ui->MhDice2->setFillColor(windowColor);
    announceDriveReport();
}
