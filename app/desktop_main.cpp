#include "app/desktop_main.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/close_on_signals.h"
#include "app/display_check.h"
#include "app/screenshot.h"
#include "app/single_instance.h"
#include "desktop/accessibility.h"
#include "desktop/font_config.h"
#include "desktop/translations.h"
#include "desktop/widget_mirror.h"
#include "desktop/window_icons.h"
#include "engine/settings/kept_history.h"
#include "engine/settings/settings_file.h"
#include "engine/settings/settings_location.h"

namespace zandrel {

using gui::WidgetMirror;

namespace {

// What the program does once its main window's first frame is out.
class AfterFirstFrame final : public gui::ProgramEvents {
public:
    void firstFrameShown() override {
        // The main window gets its icon now, and the windows opened later
        // (History, the message boxes) are created with it: converted and
        // sent to the X server as _NET_WM_ICON while the window is created
        // (Qt does it twice there), it would hold up that frame, and the
        // window manager shows the icon all the same a moment later.
        QApplication::setWindowIcon(gui::applicationIcon());
        // Starting frees much of what it allocated (font matching, the
        // settings file, building the windows); on the next turn of the
        // event loop, once a History window the settings open is built too,
        // that memory goes back to the system instead of waiting in the
        // allocator's free lists for the rest of the run. Qt's pixmap cache
        // is emptied then too: while it holds the style's button faces from
        // the first frame, a timer of its own wakes the idle program every
        // 30 seconds; a face is drawn again (the same) when next needed.
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            QPixmapCache::clear();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        });
    }
};

// The token the desktop gave this start, for the window manager or the
// compositor to let a window come forward.
std::string activationToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const char* token = std::getenv(name);
        if (token && *token) return token;
    }
    return {};
}

// An X startup id ends in "_TIME" and the X time of the click that started
// it; 0 when it has none.
xcb_timestamp_t startupTime(const std::string& token) {
    const std::size_t at = token.rfind("_TIME");
    if (at == std::string::npos) return 0;
    xcb_timestamp_t time = 0;
    for (std::size_t i = at + 5; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return 0;
        time = time * 10 + static_cast<xcb_timestamp_t>(token[i] - '0');
    }
    return time;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return a;
}

// On X: the launch feedback of the start ends ("remove" on the startup
// notification), and the window asks to be active with the time of the
// click that started it, which a window manager that guards the focus
// takes as the user's wish.
void activateOnX(QWidget& window, const std::string& token) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_timestamp_t time = startupTime(token);
    if (!token.empty()) {
        const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
        const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
        std::string message = "remove: ID=\"";
        for (char c : token) {
            if (c == '"' || c == '\\') message += '\\';
            message += c;
        }
        message += '"';
        message.push_back('\0');
        // In pieces of 20 bytes, the first marked as the beginning; the
        // window of the message is one of the program's own.
        for (std::size_t at = 0; at < message.size(); at += 20) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 8;
            event.window = id;
            event.type = at == 0 ? begin : more;
            std::memcpy(event.data.data8, message.data() + at, std::min<std::size_t>(20, message.size() - at));
            xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
        }
    }
    if (time != 0) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_USER_TIME"),
                            XCB_ATOM_CARDINAL, 32, 1, &time);
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1;  // from an application
    event.data.data32[1] = time;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// Another start over the same settings file came to this program: its
// window comes forward, restored when it was minimised, with the
// activation token that start was given.
void bringForward(WidgetMirror& desk, const std::string& token) {
    QWidget& window = desk.mainWindow();
    if (window.isMinimized()) window.showNormal();
    window.raise();
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // The compositor's activation reads the token from here.
        if (!token.empty()) qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
        if (window.windowHandle()) window.windowHandle()->requestActivate();
    } else if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        activateOnX(window, token);
    } else {
        window.activateWindow();
    }
}

}  // namespace

int runDesktop(int argc, char** argv, const BuildTexts& build, const CommandLine& options) {
    preferX11OnWayland();
    const std::string platform = platformName(argc, argv);
    if (reportMissingDisplay(argv[0], platform)) return 1;
    gui::loadFontConfiguration();
    startWatchingMessages(argv[0], platform);
    // Read before Qt takes the startup id out of the environment.
    const std::string token = activationToken();
    gui::Application app(argc, argv);
    displayOpened();
    // A start while the program runs over the same settings file brings
    // that one's window forward and ends here, before any window is built.
    // (Only once the display is open: a display that cannot be opened
    // leaves nothing behind.)
    const SettingsLocation location = settingsLocationFor(runningExecutable());
    StartClaim claim;
    if (options.action == Action::Desktop && !options.newInstance) {
        claim = claimStart(location.file, token);
        if (claim.handed) return 0;
    }
    gui::Translations translations;
    translations.install();
    QApplication::setApplicationName(QStringLiteral("zandrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zandrel.Zandrel"));
    if (options.action == Action::Screenshot) {
        QApplication::setWindowIcon(gui::applicationIcon());
        return takeScreenshot(build, options);
    }

    ProfileSettings settings(location.file, {}, location.inConfigFolder);
    KeptHistoryStore keptHistory(keptHistoryPathFor(location.file));
    AfterFirstFrame afterFirstFrame;
    WidgetMirror desk(build, settings, {.keptHistory = &keptHistory, .program = &afterFirstFrame});
    closeOnSignals(desk, &app);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&desk](QSessionManager&) { closeAsSystem(desk); });
    // Qt leaves at once after a lost display: the socket goes first.
    whenDisplayLost([&desk, &claim] {
        desk.closedBySystem();
        claim.listener = StartListener();
    });
    std::unique_ptr<QSocketNotifier> laterStarts;
    if (claim.listener.fd() >= 0) {
        laterStarts = std::make_unique<QSocketNotifier>(claim.listener.fd(), QSocketNotifier::Read);
        QObject::connect(laterStarts.get(), &QSocketNotifier::activated, &app, [&desk, &claim] {
            while (std::optional<StartListener::Request> request = claim.listener.takeRequest()) {
                if (!desk.ended()) bringForward(desk, request->token);
                StartListener::answered(*request);
            }
        });
    }
    desk.start();
    const int status = desk.ended() ? 0 : QApplication::exec();
    whenDisplayLost(nullptr);
    return status;
}

}  // namespace zandrel
