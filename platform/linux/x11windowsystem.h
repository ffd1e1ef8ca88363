#pragma once

#include "platform/windowsystem.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

// The X server's answers, over the toolkit's own connection to it. The toolkit's events pass
// through on their way: a window manager's arrival is seen in the root window's properties, a
// window destroyed by another program in its DestroyNotify.
class X11WindowSystem : public WindowSystem, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit X11WindowSystem(xcb_connection_t *connection, QObject *parent = nullptr);
    ~X11WindowSystem() override;

    Showing showing(WindowId window) const override;
    void showAgain(WindowId window) override;
    bool anotherWindowActive(WindowId window) const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    xcb_atom_t atom(const char *name) const;
    xcb_window_t rootOf(xcb_window_t window) const;
    bool hasProperty(xcb_window_t window, xcb_atom_t property) const;
    // The window a property names, or none.
    xcb_window_t windowProperty(xcb_window_t window, xcb_atom_t property) const;
    bool windowManagerRuns(xcb_window_t root) const;

    xcb_connection_t *m_connection;
    xcb_atom_t m_windowManagerState;
    xcb_atom_t m_activeWindow;
    xcb_atom_t m_windowManagerCheck;
};
