/*
 * Sets focus policies so that only one radio button among a group's direct children takes Tab
 * focus. It keeps that so whenever a button is toggled.
 */
#include "radiogroup.h"

#include <QRadioButton>

#include <algorithm>

namespace {

void moveTabStop(const QList<QRadioButton *> &buttons)
{
    const auto checked = std::find_if(buttons.begin(), buttons.end(),
        [](const QRadioButton *button) { return button->isChecked(); });
    const QRadioButton *stop = checked != buttons.end() ? *checked : buttons.first();
    for (QRadioButton *button : buttons)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

void makeOneTabStop(QWidget *group)
{
    const QList<QRadioButton *> buttons
        = group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    if (buttons.isEmpty())
        return;
    for (QRadioButton *button : buttons)
        QObject::connect(
            button, &QRadioButton::toggled, group, [buttons] { moveTabStop(buttons); });
    moveTabStop(buttons);
}
