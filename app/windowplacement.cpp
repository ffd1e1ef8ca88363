// Where the main window goes when it is not maximised, and how it gets there under a window
// manager that answers each placement with a frame of its own.
#include "kstr1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// The window's normal (restored) bounds in the layout: it shows maximised, and goes there when
// it is not.
const QRect LayoutBounds(721, 22, 606, 488);

// The window manager answers a placement with a configuration of its own; a few answers are
// enough to settle, and more would only chase a window manager that places windows its own way.
constexpr int PlacementTries = 5;
constexpr int PlacementSettleInterval = 250;

} // namespace

void TForm1::placeAtLayoutBounds()
{
    setMinimumSize(MinimumClientSize);
    m_placementSettled.setSingleShot(true);
    m_placementSettled.setInterval(PlacementSettleInterval);
    QObject::connect(&m_placementSettled, &QTimer::timeout, this, &TForm1::endPlacement);
    placeWindow({LayoutBounds, std::nullopt});
}

void TForm1::standInForWindowManager()
{
    // With no window manager nobody maximises the window: it still has the frame it was shown
    // with, so it takes the screen's free area itself.
    if (!isMaximized() || frameGeometry() != m_frameWhenShown || !screen())
        return;
    setGeometry(screen()->availableGeometry().marginsRemoved(frameMargins()));
    // Nor does anything give it the keyboard focus: it takes it, so that Tab and the keys work
    // before any click.
    activateWindow();
}

QMargins TForm1::frameMargins() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

void TForm1::placeWindow(const WindowBounds &bounds)
{
    // Maximised where the bounds would put it, it stays maximised.
    if (isMaximized()
        && standsAtBounds(bounds, frameGeometry(), geometry(), restoredGeometry(bounds)))
        return;
    m_restoredBounds = bounds;
    m_placementPending = true;
    m_placementTries = 0;
    // A window manager places a maximised window by the frame it has while maximised, not the
    // one it gets back: the window leaves that state first, and is placed again as the window
    // manager answers with its own frame.
    if (isMaximized())
        showNormal();
    requestPlacement(restoredGeometry(bounds));
}

void TForm1::continuePlacement()
{
    // Maximised or minimised, the window is placed when it leaves that state.
    if (m_placementPending && isNormalState())
        placeAgain();
}

void TForm1::endPlacement()
{
    // The window manager's frame can change a little after its answer, unseen: once all is
    // quiet, the window is placed by the frame it has then, and what moves it afterwards is
    // not ours to undo.
    if (m_placementPending && isNormalState() && !placeAgain())
        m_placementPending = false;
}

bool TForm1::placeAgain()
{
    const QRect target = restoredGeometry(m_restoredBounds);
    if (geometry() == target || m_placementTries >= PlacementTries)
        return false;
    ++m_placementTries;
    requestPlacement(target);
    return true;
}

void TForm1::requestPlacement(const QRect &target)
{
    setGeometry(target);
    m_placementSettled.start();
}

bool TForm1::isNormalState() const
{
    // The window system's word, which the widget hears of only when it did not ask for it.
    const Qt::WindowStates state = windowHandle() ? windowHandle()->windowStates() : windowState();
    return !(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

QRect TForm1::restoredGeometry(const WindowBounds &bounds) const
{
    const QScreen *screen = QGuiApplication::screenAt(bounds.frame.center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        return {bounds.frame.topLeft(), bounds.clientSize.value_or(bounds.frame.size())};
    return clientGeometry(bounds, frameMargins(), screen->availableGeometry());
}
