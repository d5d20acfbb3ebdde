/*
 * Lets the program manipulate X11 windows directly through the xcb connection that Qt already
 * holds, and does nothing when the platform is not xcb. Small helpers intern atoms, read window
 * properties and list child windows. On top of these, topLevels and windowsTitled locate windows
 * by title. The public functions then map, unmap, raise or restack those windows, or ask the
 * server about compositing and the pointer. Each request is flushed before the function returns,
 * so the server receives it right away.
 */
#include "x11windows.h"

#include <QGuiApplication>
#include <QList>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
// xcb hands back every reply in memory allocated with malloc that the caller must free; Reply owns
// one such reply and frees it with std::free when it leaves scope.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t *connection() {
    // Answers null whenever Qt runs on another platform plugin, for example Wayland, so each
    // public function can bail out on this single check.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_screen_t *defaultScreen(xcb_connection_t *c) {
    // Takes the first screen listed in the connection setup; rem counts the screens left, so zero
    // means the setup lists none.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    // only_if_exists is 0, so the server creates the atom if it does not exist yet; a failed
    // request yields XCB_ATOM_NONE.
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    // Reads at most 1024 32-bit units (4096 bytes) from offset 0 without deleting the property. A
    // reply type of NONE means the window lacks the property, which gives an empty array, just
    // like a failed request.
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1024), nullptr));
    if (!r || r->type == XCB_ATOM_NONE)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(r.get())),
                      xcb_get_property_value_length(r.get()));
}

QList<xcb_window_t> children(xcb_connection_t *c, xcb_window_t w) {
    Reply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    QList<xcb_window_t> out;
    if (!r)
        return out;
    const xcb_window_t *list = xcb_query_tree_children(r.get());
    for (int i = 0; i < xcb_query_tree_children_length(r.get()); ++i)
        out.append(list[i]);
    return out;
}

// Top-level windows: the root's children and, under a reparenting window manager, the
// children of its frames.
QList<xcb_window_t> topLevels(xcb_connection_t *c) {
    xcb_screen_t *screen = defaultScreen(c);
    if (!screen)
        return {};
    QList<xcb_window_t> out;
    // Each child of the root is followed by that child's own children, so with frames the list
    // holds both the frame and the client inside it; deeper windows are not visited.
    for (xcb_window_t w : children(c, screen->root)) {
        out.append(w);
        out.append(children(c, w));
    }
    return out;
}

QList<xcb_window_t> windowsTitled(xcb_connection_t *c, const QString &title) {
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    QList<xcb_window_t> found;
    for (xcb_window_t w : topLevels(c)) {
        // The UTF-8 _NET_WM_NAME wins; only when it is missing or empty does the Latin-1 WM_NAME
        // count. Matching is exact and case-sensitive, and several windows may match.
        QString name = QString::fromUtf8(property(c, w, netName, utf8));
        if (name.isEmpty())
            name = QString::fromLatin1(property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        if (name == title)
            found.append(w);
    }
    return found;
}

// The child of the root that holds `w`: the window itself, or the frame a reparenting
// window manager made for it.
xcb_window_t frameOf(xcb_connection_t *c, xcb_window_t w) {
    // Climbs at most 16 parents and stops at the window whose parent is the root. If a query
    // fails, it stops at the current window instead, so a top-level client without a frame comes
    // back unchanged.
    for (int depth = 0; depth < 16; ++depth) {
        Reply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!r || r->parent == XCB_WINDOW_NONE || r->parent == r->root)
            return w;
        w = r->parent;
    }
    return w;
}

} // namespace

namespace X11Windows {

bool Available() {
    return connection() != nullptr;
}

int HideTopLevelWindow(const QString &title) {
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    const auto windows = windowsTitled(c, title);
    xcb_screen_t *screen = defaultScreen(c);
    for (xcb_window_t w : windows) {
        xcb_unmap_window(c, w);
        // A window manager only withdraws a client on this synthetic notification.
        xcb_unmap_notify_event_t ev{};
        // The event names the root as the window it is reported on and w as the window withdrawn;
        // sending it to the root with both substructure masks reaches a window manager that
        // redirects the root.
        ev.response_type = XCB_UNMAP_NOTIFY;
        ev.event = screen->root;
        ev.window = w;
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ev));
    }
    xcb_flush(c);
    // Counts the windows found, not requests the server accepted.
    return int(windows.size());
}

int ShowTopLevelWindow(const QString &title) {
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    const auto windows = windowsTitled(c, title);
    for (xcb_window_t w : windows)
        xcb_map_window(c, w);
    xcb_flush(c);
    return int(windows.size());
}

bool ActivateTaskBar() {
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    for (xcb_window_t w : topLevels(c)) {
        const QByteArray types = property(c, w, type, XCB_ATOM_ATOM);
        const auto *atoms = reinterpret_cast<const xcb_atom_t *>(types.constData());
        // The property length is in bytes, so dividing by the 4-byte atom size gives the atom
        // count; for example, 8 bytes hold two types.
        for (int i = 0; i < int(types.size() / sizeof(xcb_atom_t)); ++i) {
            if (atoms[i] != dock)
                continue;
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            // Only the first dock window found is mapped and raised above its siblings; the search
            // ends there.
            xcb_map_window(c, w);
            xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_flush(c);
            return true;
        }
    }
    return false;
}

bool CompositingActive() {
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // The compositing manager of screen 0 owns this selection while it runs, so an owner other
    // than None means compositing is on.
    const xcb_atom_t cm = atom(c, "_NET_WM_CM_S0");
    if (cm == XCB_ATOM_NONE)
        return false;
    Reply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, cm), nullptr));
    return r && r->owner != XCB_WINDOW_NONE;
}

} // namespace X11Windows

namespace X11Windows {

bool StackBelow(quintptr window, quintptr sibling) {
    xcb_connection_t *c = connection();
    if (!c || !window || !sibling)
        return false;
    // XCB reads value-list entries in the order of the mask bits, and the sibling bit is lower
    // than the stack-mode bit, so the sibling comes first. The frame replaces the sibling because
    // X rejects a sibling that does not share the window's parent.
    const uint32_t values[] = {frameOf(c, xcb_window_t(sibling)), XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, xcb_window_t(window), XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                         values);
    xcb_flush(c);
    // True only means the request was sent; a rejected configuration arrives later as an X error,
    // not here.
    return true;
}

std::optional<bool> LeftButtonDown() {
    xcb_connection_t *c = connection();
    xcb_screen_t *screen = c ? defaultScreen(c) : nullptr;
    if (!screen)
        return std::nullopt;
    Reply<xcb_query_pointer_reply_t> r(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr));
    if (!r)
        return std::nullopt;
    return (r->mask & XCB_BUTTON_MASK_1) != 0;
}

} // namespace X11Windows
