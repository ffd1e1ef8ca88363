/*
 * Appends a control's key sequences to its tooltip text at the moment the tooltip opens, leaving
 * the control's tooltip property untouched. An event filter object, parented to the control so it
 * lives and dies with it, takes the tooltip event and shows the combined text. The keys come from
 * a callback that is asked every time, so keys changed later still show.
 */
#include "shortcuttooltip.h"

#include <QHelpEvent>
#include <QStringList>
#include <QToolTip>
#include <QWidget>

namespace {

class ShortcutToolTip : public QObject
{
public:
    ShortcutToolTip(QWidget *control, std::function<QList<QKeySequence>()> keys)
        : QObject(control)
        , m_control(control)
        , m_keys(std::move(keys))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Other events, other objects and controls without a hint go on to the control's own
        // handling.
        if (watched != m_control || event->type() != QEvent::ToolTip
            || m_control->toolTip().isEmpty())
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), toolTipWithShortcuts(m_control->toolTip(), m_keys()),
            m_control, QRect(), m_control->toolTipDuration());
        return true;
    }

private:
    QWidget *m_control;
    std::function<QList<QKeySequence>()> m_keys;
};

} // namespace

QString toolTipWithShortcuts(const QString &hint, const QList<QKeySequence> &keys)
{
    QStringList names;
    // Empty sequences are skipped, so a list of one key and one empty sequence gives "Hint (key)".
    for (const QKeySequence &key : keys) {
        if (!key.isEmpty())
            names << key.toString(QKeySequence::NativeText);
    }
    if (names.isEmpty())
        return hint;
    // Some hints end in blanks of their own.
    return hint.trimmed() + QStringLiteral(" (") + names.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

void showShortcutsInToolTip(QWidget *control, std::function<QList<QKeySequence>()> keys)
{
    new ShortcutToolTip(control, std::move(keys));
}
