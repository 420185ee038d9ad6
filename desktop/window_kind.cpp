/*
 * Writes X11 properties on secondary windows so that the window manager treats them as their kind
 * asks, and measures the frame drawn around a window. declareWindowKind needs a window that
 * already exists; for one not yet created it installs a one-shot event filter that calls it again
 * at the first show. Each property is read first, gets one atom added if that is missing, and is
 * written back whole, so repeated calls add nothing twice. On platforms other than xcb the
 * declaration does nothing.
 */
#include "desktop/window_kind.h"

#include <QEvent>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <xcb/xcb.h>

namespace zandrel::gui {

namespace {

// Waits for the server's reply. The 0 has the server create an atom it does not know yet; a failed
// request gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A property of the window as a list of 32-bit values of the given type.
std::vector<std::uint32_t> readList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type) {
    std::vector<std::uint32_t> values;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    // For a missing property, or one of another type, the reply carries a different type and no
    // value, so the list stays empty. The length is in bytes: 8 bytes give 8 / 4 = 2 values.
    if (reply && reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// Replaces the whole property, so the caller must pass the entries to be kept along with the new
// one.
void writeList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
               const std::vector<std::uint32_t>& values) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
}

// The running window manager names itself on the window that the root
// window's _NET_SUPPORTING_WM_CHECK points to.
bool underOpenbox(xcb_connection_t* connection, xcb_window_t root) {
    const std::vector<std::uint32_t> check =
        readList(connection, root, internAtom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.empty()) return false;
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, check[0], internAtom(connection, "_NET_WM_NAME"), utf8, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool openbox = false;
    if (reply && reply->type == utf8 && reply->format == 8) {
        const std::string_view name(static_cast<const char*>(xcb_get_property_value(reply)),
                                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        openbox = name == "Openbox";
    }
    std::free(reply);
    return openbox;
}

}  // namespace

namespace {

// Declares a window's kind once it has been created for its first show:
// asking a window that does not exist yet for its id would create it before
// its contents are laid out, and with native windows for every child.
class DeclareWhenShown final : public QObject {
public:
    // The window is the parent, so a filter whose window is never shown is deleted with it.
    DeclareWhenShown(QWidget* window, WindowKind kind) : QObject(window), kind_(kind) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            auto* window = static_cast<QWidget*>(watched);
            window->removeEventFilter(this);
            declareWindowKind(window, kind_);
            // Not a plain delete: this object's own eventFilter is still running.
            deleteLater();
        }
        return false;
    }

private:
    WindowKind kind_;
};

}  // namespace

void declareWindowKind(QWidget* window, WindowKind kind) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        window->installEventFilter(new DeclareWhenShown(window, kind));
        return;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const auto id = static_cast<xcb_window_t>(window->winId());

    // Qt keeps states it finds on a window it maps, so this one stays.
    if (kind == WindowKind::Companion) {
        // The states already there are kept, since the write replaces them all.
        const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
        const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
        std::vector<std::uint32_t> states = readList(connection, id, state, XCB_ATOM_ATOM);
        if (std::find(states.begin(), states.end(), skipTaskbar) == states.end()) {
            states.push_back(skipTaskbar);
            writeList(connection, id, state, XCB_ATOM_ATOM, states);
        }
    }

    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    if (screen.rem > 0 && underOpenbox(connection, screen.data->root)) {
        const xcb_atom_t type = internAtom(connection, "_NET_WM_WINDOW_TYPE");
        const xcb_atom_t toolbar = internAtom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR");
        std::vector<std::uint32_t> types = readList(connection, id, type, XCB_ATOM_ATOM);
        // The toolbar type must stand first. A list holding just a dialog type becomes toolbar,
        // dialog; the next call finds the toolbar in front and writes nothing.
        if (types.empty() || types.front() != toolbar) {
            types.insert(types.begin(), toolbar);
            writeList(connection, id, type, XCB_ATOM_ATOM, types);
        }
    }
    // xcb buffers requests, and a property change waits for no reply that would push it out.
    xcb_flush(connection);
}

bool updateFrameMargins(const QWidget* window, QMargins& known) {
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    // Each margin is the distance between matching edges: with the outer top at 100 and the inner
    // top at 124, the top margin is 24. QRect's right and bottom lie one pixel inside the true
    // edge, but on both rectangles, so the difference is still exact.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (frame == known) return false;
    known = frame;
    return true;
}

}  // namespace zandrel::gui
