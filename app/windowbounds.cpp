/*
 * Computes where the main window's client area goes on a screen area, and whether a maximised
 * window already stands at the given bounds.
 */
#include "windowbounds.h"

#include <algorithm>

namespace {

// The start of a window of this length on a line from areaStart, as near to wanted as fits.
int keptInside(int wanted, int length, int areaStart, int areaLength)
{
    // The far-edge limit is applied first and the start last, so a window longer than the area
    // starts at areaStart. For example, wanted 900, length 600 and an area from 0 of length 1000
    // give min(900, 400) = 400, then max(0, 400) = 400.
    return std::max(areaStart, std::min(wanted, areaStart + areaLength - length));
}

} // namespace

QRect clientGeometry(const WindowBounds &bounds, const QMargins &frame, const QRect &area)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // Without a client size, the frame size less the margins is used. The minimum is applied last,
    // so it wins when the area minus the frame is smaller.
    const QSize client = bounds.clientSize.value_or(bounds.frame.size() - frameSize)
                             .boundedTo(area.size() - frameSize)
                             .expandedTo(MinimumClientSize);
    const QSize outer = client + frameSize;
    const QPoint corner(keptInside(bounds.frame.x(), outer.width(), area.x(), area.width()),
        keptInside(bounds.frame.y(), outer.height(), area.y(), area.height()));
    return {corner + QPoint(frame.left(), frame.top()), client};
}

bool standsAtBounds(const WindowBounds &bounds, const QRect &frame, const QRect &client,
    const QRect &restoredClient)
{
    if (client == restoredClient)
        return true;
    return frame == bounds.frame && (!bounds.clientSize || client.size() == *bounds.clientSize);
}
