// The window's keys: every command of the calendar row has one, also the speed buttons, which
// take no focus as in the layout, so the tab order stays the layout's. Screen readers learn each
// key as its control's shortcut; the help and the manual page list them. The hints stay the
// layout's. A key the focused control uses itself (the drive list's pages) stays the control's.
#include "kstr1.h"
#include "ui_kstr1.h"

#include "controls/controlkeys.h"
#include "formsupport/handlerguard.h"

#include <QShortcut>

namespace {
const QKeySequence NextMonthKey(Qt::Key_PageDown);
const QKeySequence PreviousMonthKey(Qt::Key_PageUp);
const QKeySequence NextYearKey(Qt::CTRL | Qt::Key_PageDown);
const QKeySequence PreviousYearKey(Qt::CTRL | Qt::Key_PageUp);
const QKeySequence ResetKey(Qt::CTRL | Qt::Key_R);
const QKeySequence QuitKey(Qt::CTRL | Qt::Key_Q);
} // namespace

void TForm1::connectShortcuts()
{
    // A button's own shortcut clicks it, so the handler runs as for a click.
    m_ui->SpeedButton1->setShortcut(NextMonthKey);
    m_ui->SpeedButton2->setShortcut(NextYearKey);
    m_ui->SpeedButton3->setShortcut(ResetKey);

    // The month arrows' upper half does what the month name does, whose key it is.
    m_ui->SpinButton1->setShortcuts(QKeySequence(), PreviousMonthKey);
    m_ui->SpinButton1->setKeysOfTheSameCommands(NextMonthKey, QKeySequence());

    auto *previousYear = new QShortcut(PreviousYearKey, this);
    connectHandler(previousYear, &QShortcut::activated, this, &TForm1::previousYearKeyPressed);

    // Closing saves the settings, as closing from the window's menu does.
    auto *quit = new QShortcut(QuitKey, this);
    QObject::connect(quit, &QShortcut::activated, this, &QWidget::close);

    keepControlKeys(*this);
}
