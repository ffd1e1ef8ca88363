#pragma once

#include "dos/wdos.h"

#include <QDialog>
#include <QTimer>

#include <memory>
#include <string>

class QKeyEvent;
class QShowEvent;
class RepeatedRowsModel;

namespace Ui {
class TTimeDialog;
}

// Sets the hours and minutes of the clock and lists the directories of the DOS search path.
// Created hidden once; each modal showing reads the clock and appends the path's entries.
// When the system does not set the clock, a box tells the user so and why.
class TTimeDialog : public QDialog
{
    Q_OBJECT

public:
    // When the dialog builds its controls: at once, or when it is first shown, so that a dialog
    // made at start-up and seldom opened costs the start next to nothing.
    enum class Controls { Now, AtFirstShowing };

    // dos must outlive the dialog; the dialog's own Dos1 works on it.
    explicit TTimeDialog(
        DosServices *dos, QWidget *parent = nullptr, Controls controls = Controls::Now);
    ~TTimeDialog() override;

    void setVisible(bool visible) override;
    // Ends the showing with Cancel; while OK waits for the system to change the clock, it stops
    // the wait instead, as Cancel and Esc do, and OK then ends the showing.
    void reject() override;

    // Whether the last showing ended with the clock set by OK.
    bool clockWasSet() const { return m_clockSet; }

    // The hour and minute texts of the last time set with OK, kept between showings.
    static std::string HourText;
    static std::string MinuteText;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormActivate();
    void OKBtnClick();
    void CancelBtnClick();

    void buildControls();
    // The outer frame centred on the screen, the frame having the given margins.
    void centreOnScreen(const QMargins &frameMargins);
    // The window manager's frame around the dialog as far as the dialog knows it.
    QMargins frameMargins() const;
    void followFrame();
    void reportClockNotChanged();

    std::unique_ptr<Ui::TTimeDialog> m_ui;
    // The rows of ListBox1: the search path's entries once per showing.
    RepeatedRowsModel *m_pathRows = nullptr;
    // The window manager's frame the dialog was last centred with.
    QMargins m_centredWithFrame;
    QTimer m_frameCheck;
    int m_frameChecksLeft = 0;
    DosServices *m_dos;
    TDos *Dos1;
    // Whether OK waits for the system to change the clock; Cancel, Esc and the close command
    // then stop the wait rather than close the dialog.
    bool m_waitingForClock = false;
    bool m_clockSet = false;
};
