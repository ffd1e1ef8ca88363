#include "listchoice.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {
// One notch of a common mouse wheel, in eighths of a degree.
constexpr int WheelNotch = 120;
} // namespace

ListChoice::ListChoice(QAbstractItemView *list)
    : QObject(list)
    , m_list(list)
{
    list->viewport()->installEventFilter(this);
    connect(list, &QAbstractItemView::clicked, this, &ListChoice::clicked);
    // The view's own signal, so that blocking the view's signals hides a selection the program
    // makes.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [this] {
        if (!m_list->signalsBlocked())
            selectionChanged();
    });
}

void ListChoice::selectionChanged()
{
    // A press that moves the selection ends in a click or in a release elsewhere; the choice
    // is made then, once.
    if (m_pressed)
        m_changedWhilePressed = true;
    else
        Q_EMIT chosen();
}

void ListChoice::clicked()
{
    m_clicked = true;
    Q_EMIT chosen();
}

void ListChoice::finishPress()
{
    // The view may drop the selection when the press ends outside the items; the item the
    // press came to stays selected.
    const QModelIndex current = m_list->currentIndex();
    if (current.isValid() && !m_list->selectionModel()->hasSelection())
        m_list->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    m_pressed = false;
    if (m_changedWhilePressed && !m_clicked)
        Q_EMIT chosen();
    m_changedWhilePressed = false;
    m_clicked = false;
}

bool ListChoice::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            m_changedWhilePressed = false;
            m_clicked = false;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The view handles the release after this: it may report a click, or change the
        // selection once more.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_pressed)
            QTimer::singleShot(0, this, &ListChoice::finishPress);
        break;
    case QEvent::Wheel:
        turnWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ListChoice::turnWheel(int angle)
{
    m_wheelAngle += angle;
    const int notches = m_wheelAngle / WheelNotch;
    if (notches == 0)
        return;
    m_wheelAngle -= notches * WheelNotch;
    const int rows = m_list->model()->rowCount(m_list->rootIndex());
    if (rows == 0)
        return;
    const int current = std::max(0, m_list->currentIndex().row());
    // The wheel turned away from the user shows the items above.
    const int row = std::clamp(current - notches, 0, rows - 1);
    if (row != m_list->currentIndex().row())
        m_list->setCurrentIndex(m_list->model()->index(row, 0, m_list->rootIndex()));
}
