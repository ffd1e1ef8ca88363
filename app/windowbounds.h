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
