#pragma once

#include "mainwindowstate.h"
#include "systemservices.h"
#include "windowbounds.h"
#include "windowcolorcodes.h"

#include "calendar/calendarmodel.h"
#include "calendar/longtimeformat.h"
#include "dice/mersennedicesource.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

class FontColorDialog;
class QColorDialog;
class QAbstractButton;
class QLabel;
class TDos;
class TTimeDialog;

namespace Ui {
class TForm1;
}

// The main window. Its layout comes from kstr1.ui; its handlers keep the names of the controls
// and events that raise them and live beside it, one file per panel.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(const SystemServices &services, QWidget *parent = nullptr);
    ~TForm1() override;

    const MainWindowState &state() const { return m_state; }
    const CalendarModel &calendar() const { return m_calendar; }
    // Whether the first appearance's steps have all run. The tests and benchmarks of the window
    // wait for it rather than for a caption: each step writes its own, none marks the last.
    bool isActivated() const { return m_activated; }

    // For the session manager's request to save, at a checkpoint as before a logout: saves the
    // settings and goes on as before, reporting a failure on standard error rather than in a box.
    // True when the settings were saved.
    bool saveForSession();
    // For the end of the session or a termination signal: saves the settings once, reports a
    // failure on standard error rather than in a box, and from then on closing the window never
    // waits for a save. True when the settings were saved.
    bool saveForEnding();
    // Whether the program is ending without its settings saved.
    bool endingSaveFailed() const { return m_ending && !m_endingSaved; }

    // Start-up and the main window (kstr1.cpp)
    // Fills every panel at the window's first appearance, each step with its panel's handlers.
    void FormActivate();
    // On each tick of the window's timer: the month, year and clock captions follow the time.
    void Timer1Timer();
    // Writes the month, the year and the time again.
    void RefreshCaptions();
    // Opens the time dialog, then shows the time it leaves.
    void Button2Click();

    // Calendar panel (calendarhandlers.cpp)
    // Shows the next month.
    void SpinButton1UpClick();
    // Shows the next month, as the month spin button's up arrow does.
    void SpeedButton1Click();
    // Shows the previous month.
    void SpinButton1DownClick();
    // Shows the same month of the next year.
    void SpeedButton2Click();
    // Goes back to the start date and a fresh bankroll, and clears the dice result.
    void SpeedButton3Click();
    // The keyboard's way to the previous year; the layout has no button for it.
    void previousYearKeyPressed();
    // Names the month in the next language.
    void SpinButton2UpClick();
    // Names the month in the previous language.
    void SpinButton2DownClick();
    // Turns the calendar's first column to the next weekday.
    void BitBtn7Click();

    // System information panel (systempanelhandlers.cpp)
    // Shows the geometry and volume serial of the current drive in a message box.
    void BitBtn1Click();
    // Shows the drive's space in bytes.
    void RadioButton1Click();
    // Shows the drive's space in kilobytes.
    void RadioButton2Click();
    // Shows the drive's space in megabytes.
    void RadioButton3Click();
    // Makes the chosen drive current and reports it, with the processor, memory and pie.
    void ListBox1Click();

    // Settings file (settings.cpp)
    // Reads the settings file once, at the first appearance.
    void ApplySettings();
    // Writes all the settings in one replacement of the file.
    void SaveSettings();
    // Saves the settings as the window closes.
    void FormClose();

    // Appearance and help commands (appearancehandlers.cpp)
    // Makes the calendar 4 pixels narrower.
    void BitBtn3Click();
    // Makes the calendar 4 pixels wider.
    void BitBtn4Click();
    // Makes the calendar 4 pixels lower.
    void BitBtn5Click();
    // Makes the calendar 4 pixels higher.
    void BitBtn6Click();
    // Colours the pie's slice and its outline.
    void PieBtnClick();
    // Colours the pie's disc outside the slice.
    void BitBtn14Click();
    // Colours the window and the dice.
    void BitBtn12Click();
    // Chooses the calendar's font and text colour.
    void BitBtn13Click();
    // Opens the help at its contents.
    void BitBtn11Click();

    // Craps game (crapshandlers.cpp)
    // Rolls the dice once and writes the call, the bet and the result.
    void Button1Click();

Q_SIGNALS:
    // The activation routine has run: the window holds the settings read from the file.
    void activationFinished();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The window's font in the layout: "System", 13 pixels.
    static QFont layoutFont();
    void connectHandlers();
    void setCaption(QLabel *label, const QString &text);
    // A new caption keeps the button's key, which a caption without a mnemonic would clear.
    static void setButtonCaption(QAbstractButton *button, const QString &text);
    QString timeText() const;
    void useArialWindowFont();

    // Saves as FormClose does; a failure goes to standard error. True when it did not fail.
    bool saveReportingToStandardError();

    // Start of the window (kstr1.cpp)
    void activateOnce();
    void appeared();

    // Placement of the window (windowplacement.cpp)
    void placeAtLayoutBounds();
    void standInForWindowManager();
    QMargins frameMargins() const;
    // The client geometry of the bounds, kept on the screen they are on, with the frame the
    // window has now.
    QRect restoredGeometry(const WindowBounds &bounds) const;
    void placeWindow(const WindowBounds &bounds);
    void continuePlacement();
    void endPlacement();
    // Places the window again by the frame it has now when it is not where the bounds say, and
    // unless that has been tried often enough; false when it did not.
    bool placeAgain();
    void requestPlacement(const QRect &target);
    bool isNormalState() const;

    // Keys of the window (keyboardshortcuts.cpp)
    void connectShortcuts();

    // Calendar panel
    void connectCalendar();
    void showCalendar();
    void takeStartDate();
    void setMonthCaption();
    QString shownMonthText() const;
    void announceShownMonth();

    // System information panel
    void fillDriveList();
    void showDetailButton();
    void showStartDrive();
    void showDriveReport(std::uint8_t unit);
    void showDriveCaption();
    void showSpaceUnit(std::uint8_t unit);
    void announceDriveReport();
    void refreshProcessorMemoryAndResources();
    void refreshPie();
    void showCpuSpeedOnNeedle();

    // Appearance commands
    void resizeCalendar(int widthChange, int heightChange);
    std::optional<QColor> chooseColor();
    FontColorDialog *fontDialog();
    void setFormColor(ColorCode code);
    void setCalendarColor(ColorCode code);
    void setCalendarFontColor(ColorCode code);
    void setPieBackColor(ColorCode code);
    void setPieColor(ColorCode code);

    // Craps game
    void startGame();

    // Settings file: each key once, in a table that ApplySettings and the save both walk.
    struct SettingValue;
    struct SettingsKey;
    static const std::array<SettingsKey, 16> &settingsKeys();
    void applyCalendarFace(const std::string &faceName);
    void applyCalendarFontSize(int size);
    std::string calendarFaceToSave() const;
    int calendarFontSizeToSave() const;
    void saveSettings(std::chrono::milliseconds lockWait);
    // The save of every end: nothing before the settings have been applied.
    void saveAppliedSettings(std::chrono::milliseconds lockWait);

    std::unique_ptr<Ui::TForm1> m_ui;
    SystemServices m_services;
    MainWindowState m_state;
    // The system date when the window was made; the calendar shows it, or the nearest date it
    // can show.
    QDate m_systemDate;
    CalendarModel m_calendar;
    LongTimeFormat m_timeFormat;
    MersenneDiceSource m_dice;
    QTimer Timer1;
    TDos *Dos1;
    TTimeDialog *TimeDialog = nullptr;
    // Made at their first use: both are slow to build, and most days nobody opens them.
    QColorDialog *ColorDialog1 = nullptr;
    FontColorDialog *FontDialog1 = nullptr;
    QColor m_heldColor = Qt::black;
    WindowColorCodes m_colorCodes;
    // The calendar font the settings file gave and the size it was read with.
    struct FontAsRead
    {
        QFont font;
        int size = 0;
    };
    std::optional<FontAsRead> m_calendarFontAsRead;
    // The calendar's face as the settings file gave it, and the family it was read as.
    struct FaceAsRead
    {
        QString family;
        std::string faceName;
    };
    std::optional<FaceAsRead> m_calendarFaceAsRead;
    bool m_activated = false;
    bool m_appeared = false;
    bool m_watchingWindow = false;
    // Where the window goes when it is not maximised, and whether it is still to be put there
    // as the window manager answers with its own frame.
    WindowBounds m_restoredBounds;
    bool m_placementPending = false;
    int m_placementTries = 0;
    QTimer m_placementSettled;
    QRect m_frameWhenShown;
    // Until the settings have been read and applied, the window holds the layout's values, which
    // are never saved over the user's.
    bool m_settingsApplied = false;
    bool m_ending = false;
    bool m_endingSaved = false;
    // Until when a close waits for another program that holds the settings file's lock.
    std::optional<QDeadlineTimer> m_closeLockDeadline;
};
