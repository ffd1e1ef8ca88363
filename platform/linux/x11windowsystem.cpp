#include "x11windowsystem.h"

#include <QCoreApplication>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A reply of the X server, which xcb hands over for the caller to free.
template<typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply>
ReplyPointer<Reply> owned(Reply *reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

} // namespace

X11WindowSystem::X11WindowSystem(xcb_connection_t *connection, QObject *parent)
    : WindowSystem(parent)
    , m_connection(connection)
    , m_windowManagerState(atom("WM_STATE"))
    , m_activeWindow(atom("_NET_ACTIVE_WINDOW"))
    , m_windowManagerCheck(atom("_NET_SUPPORTING_WM_CHECK"))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowSystem::~X11WindowSystem()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

xcb_atom_t X11WindowSystem::atom(const char *name) const
{
    const auto reply = owned(xcb_intern_atom_reply(m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t X11WindowSystem::rootOf(xcb_window_t window) const
{
    const auto reply
        = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

WindowSystem::Showing X11WindowSystem::showing(WindowId window) const
{
    const auto id = static_cast<xcb_window_t>(window);
    const auto attributes = owned(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, id), nullptr));
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    // A window manager marks each window it manages with WM_STATE, and removes the mark only
    // when the window leaves it.
    if (hasProperty(id, m_windowManagerState))
        return mapped ? Showing::Shown : Showing::Held;
    if (!mapped)
        return Showing::Unclaimed;
    // Mapped, unmarked: shown where no window manager runs, or being taken by one that has put
    // it in its frame already; passed by where one runs and the window still stands on the root.
    const auto tree
        = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, id), nullptr));
    if (!tree || tree->parent != tree->root)
        return Showing::Shown;
    return windowManagerRuns(tree->root) ? Showing::Unclaimed : Showing::Shown;
}

xcb_window_t X11WindowSystem::windowProperty(xcb_window_t window, xcb_atom_t property) const
{
    // A window named by a window manager that has ended is gone: its error is no one else's.
    xcb_generic_error_t *error = nullptr;
    const auto reply = owned(xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), &error));
    std::free(error);
    xcb_window_t value = XCB_WINDOW_NONE;
    if (reply && xcb_get_property_value_length(reply.get()) >= static_cast<int>(sizeof value))
        std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return value;
}

bool X11WindowSystem::windowManagerRuns(xcb_window_t root) const
{
    // The window a window manager names on the root names itself too, for as long as the window
    // manager runs; one that has ended may leave the root's word behind.
    const xcb_window_t check = windowProperty(root, m_windowManagerCheck);
    return check != XCB_WINDOW_NONE && windowProperty(check, m_windowManagerCheck) == check;
}

bool X11WindowSystem::hasProperty(xcb_window_t window, xcb_atom_t property) const
{
    if (window == XCB_WINDOW_NONE)
        return false;
    const auto reply = owned(xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, property, XCB_ATOM_ANY, 0, 1), nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

void X11WindowSystem::showAgain(WindowId window)
{
    const auto id = static_cast<xcb_window_t>(window);
    const auto attributes = owned(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, id), nullptr));
    if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
        // Mapped past the window manager: withdrawn first, as the ICCCM asks (the unmapping and
        // a synthetic UnmapNotify to the root window), so that mapping it again is a request the
        // window manager hears.
        xcb_unmap_window(m_connection, id);
        xcb_unmap_notify_event_t unmapped {};
        unmapped.response_type = XCB_UNMAP_NOTIFY;
        unmapped.event = rootOf(id);
        unmapped.window = id;
        // Every event sent is 32 bytes long, whatever its kind.
        std::array<char, 32> sent {};
        std::memcpy(sent.data(), &unmapped, sizeof unmapped);
        xcb_send_event(m_connection, 0, unmapped.event,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, sent.data());
    }
    // Under a window manager the request goes to it; a window manager that has the window
    // already takes it as the request it has answered.
    xcb_map_window(m_connection, id);
    xcb_flush(m_connection);
}

bool X11WindowSystem::anotherWindowActive(WindowId window) const
{
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_window_t root = rootOf(id);
    if (root == XCB_WINDOW_NONE)
        return false;
    const xcb_window_t activeWindow = windowProperty(root, m_activeWindow);
    return activeWindow != XCB_WINDOW_NONE && activeWindow != id;
}

bool X11WindowSystem::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_DESTROY_NOTIFY:
        Q_EMIT windowDestroyed(static_cast<const xcb_destroy_notify_event_t *>(message)->window);
        break;
    case XCB_PROPERTY_NOTIFY: {
        // The toolkit follows the root window's properties; a window manager names itself there
        // as it takes over the screen.
        const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
        if (property->atom == m_windowManagerCheck && property->state == XCB_PROPERTY_NEW_VALUE)
            Q_EMIT windowManagerStarted();
        break;
    }
    default:
        break;
    }
    return false;
}
