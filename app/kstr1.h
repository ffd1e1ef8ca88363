#pragma once

#include "mainwindowstate.h"
#include "ui_kstr1.h"

#include <QTimer>
#include <QWidget>

// The main window: its layout comes from kstr1.ui, its handlers keep the names of the
// controls and events that raise them.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    const MainWindowState &state() const { return m_state; }
    bool isActivated() const { return m_activated; }

    void FormActivate();
    void Timer1Timer();

protected:
    bool event(QEvent *event) override;

private:
    void connectHandlers();
    void setCaption(QLabel *label, const QString &text);

    Ui::TForm1 m_ui;
    MainWindowState m_state;
    QTimer m_timer1;
    bool m_activated = false;
};
