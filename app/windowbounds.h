#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

// The smallest client area the main window takes, whatever the settings file says: wide enough
// for its title bar with the window manager's buttons (Qt's own default window is 160 wide) and
// high enough for the time button and the month row, so it can be seen, grabbed and restored.
inline constexpr QSize MinimumClientSize(160, 100);

// Where the main window goes when it is neither maximised nor minimised: its frame's top-left
// corner and outer size, or, when one is given, the client size instead of the outer one.
struct WindowBounds
{
    QRect frame;
    std::optional<QSize> clientSize;
};

// The client rectangle of the window at these bounds with a frame of these margins, kept on the
// area: the client at least the minimum size and, as far as that allows, the whole window no
// larger than the area and inside it.
QRect clientGeometry(const WindowBounds &bounds, const QMargins &frame, const QRect &area);

// Whether a maximised window with this frame and client already stands where the bounds put
// it, and so stays maximised: its client is the restored one the bounds give, or its frame and
// client size are the ones the bounds hold. The second is what a Wayland client has to go by:
// it is never told where the compositor put it, so its client stands at 0, 0 with the frame
// reaching past the top left, a place no restoring on the screen's area would give.
bool standsAtBounds(const WindowBounds &bounds, const QRect &frame, const QRect &client,
    const QRect &restoredClient);
