// The window's keys: every command of the calendar row has one, also the speed buttons, which
// take no focus as in the layout, so the tab order stays the layout's. Each key is shown in the
// control's tooltip and given to screen readers as the control's shortcut.
#include "kstr1.h"
#include "ui_kstr1.h"

#include "controls/shortcuttooltip.h"
#include "formsupport/handlerguard.h"

#include <QShortcut>

namespace {
const QKeySequence NextMonthKey(Qt::Key_PageDown);
const QKeySequence PreviousMonthKey(Qt::Key_PageUp);
const QKeySequence NextYearKey(Qt::CTRL | Qt::Key_PageDown);
const QKeySequence PreviousYearKey(Qt::CTRL | Qt::Key_PageUp);
const QKeySequence ResetKey(Qt::CTRL | Qt::Key_R);
const QKeySequence QuitKey(Qt::CTRL | Qt::Key_Q);

void showButtonShortcut(QAbstractButton *button)
{
    showShortcutsInToolTip(button, [button] { return QList<QKeySequence> {button->shortcut()}; });
}
} // namespace

void TForm1::connectShortcuts()
{
    // A button's own shortcut clicks it, so the handler runs as for a click.
    m_ui->SpeedButton1->setShortcut(NextMonthKey);
    m_ui->SpeedButton2->setShortcut(NextYearKey);
    m_ui->SpeedButton3->setShortcut(ResetKey);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_ui->SpeedButton1),
             static_cast<QAbstractButton *>(m_ui->SpeedButton2),
             static_cast<QAbstractButton *>(m_ui->SpeedButton3)})
        showButtonShortcut(button);

    // Next month already has its key on the month name.
    m_ui->SpinButton1->setShortcuts(QKeySequence(), PreviousMonthKey);
    showShortcutsInToolTip(m_ui->SpinButton1, [this] {
        return QList<QKeySequence> {
            m_ui->SpeedButton1->shortcut(), m_ui->SpinButton1->downShortcut()};
    });

    auto *previousYear = new QShortcut(PreviousYearKey, this);
    connectHandler(previousYear, &QShortcut::activated, this, &TForm1::previousYearKeyPressed);

    // Closing saves the settings, as closing from the window's menu does.
    auto *quit = new QShortcut(QuitKey, this);
    QObject::connect(quit, &QShortcut::activated, this, &QWidget::close);
}
