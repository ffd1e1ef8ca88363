#pragma once

#include <QObject>

class QAbstractItemView;

// Turns what the user does in a list into one chosen() per choice: a click on an item, also on
// the one already selected; a move of the selection by the keys; a press that dragged the
// selection to another item, just after its release wherever that is, keeping that item
// selected; and a notch of the mouse wheel, which here moves the selection by one item, so that
// a list one row high always shows the selected item. Selections the program makes with the
// list's signals blocked are no choice.
class ListChoice : public QObject
{
    Q_OBJECT

public:
    explicit ListChoice(QAbstractItemView *list);

Q_SIGNALS:
    void chosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectionChanged();
    void clicked();
    void finishPress();
    void turnWheel(int angle);

    QAbstractItemView *m_list;
    bool m_pressed = false;
    bool m_changedWhilePressed = false;
    bool m_clicked = false;
    int m_wheelAngle = 0;
};
