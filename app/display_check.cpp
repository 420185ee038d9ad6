#include "app/display_check.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include <xcb/xcb.h>

namespace zandrel {

namespace {

std::string programName(const char* argv0) {
    const std::string_view path = argv0 ? argv0 : "zandrel";
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

constexpr const char* kWhatToDo =
    "; --batch needs no display, and --screenshot runs without one under QT_QPA_PLATFORM=offscreen";

// Why no window can be opened, naming the display; empty when Qt is left to
// try (an X display named, or a platform without an X display).
std::string displayProblem(const std::string& platform) {
    if (platform == "xcb") {
        const std::string display = environment("DISPLAY");
        if (display.empty()) {
            return environment("WAYLAND_DISPLAY").empty() ? "no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set"
                                                           : "no X display to open: DISPLAY is not set";
        }
        // Qt's own connection finds a display that does not answer, and its
        // failure there ends in the same line (watchMessages). Only where Qt
        // would go on to the next platform of a list (QT_QPA_PLATFORM=
        // "xcb;offscreen") is the display tried here first.
        if (environment("QT_QPA_PLATFORM").find(';') == std::string::npos) return {};
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        const bool broken = xcb_connection_has_error(connection) != 0;
        xcb_disconnect(connection);
        if (broken) return "cannot open the X display \"" + display + "\"";
        return {};
    }
    return {};
}

// Where Qt itself fails to open a display (a platform that does not exist,
// a Wayland display that does not answer, Qt's Wayland plugin missing), the
// same kind of line.
std::string qtDisplayProblem(const std::string& platform, bool pluginMissing) {
    if (platform == "wayland" || platform.rfind("wayland-", 0) == 0) {
        if (pluginMissing)
            return "cannot use the Wayland display \"" + environment("WAYLAND_DISPLAY") +
                   "\": Qt's Wayland platform plugin is not installed (package qt6-wayland)";
        return "cannot open the Wayland display \"" + environment("WAYLAND_DISPLAY") + "\"";
    }
    if (platform == "xcb") return "cannot open the X display \"" + environment("DISPLAY") + "\"";
    return "cannot open a display through the Qt platform \"" + platform + "\"";
}

// --- Qt's messages: held back while Qt opens the display, so that a failure
// there is one line; afterwards the X server going away is a system close. ---

struct MessageWatch {
    QtMessageHandler previous = nullptr;
    bool opening = true;
    std::string program;
    std::string platform;
    struct Held {
        QtMsgType type;
        int line;
        QString message;
        std::string file, function, category;  // kept, as the context's texts live only for the call
    };
    std::vector<Held> held;
    std::function<void()> displayLost;  // stores the settings; Qt exits with 1 right after
    bool lost = false;
};
// At namespace scope because Qt's message handler is a plain function with
// no argument of ours to find it by; it also serves the messages that come
// before the application object exists and after it is gone.
MessageWatch watch;

// Qt said it found no plugin for the platform among those installed.
bool platformPluginMissing() {
    const QString missing =
        QStringLiteral("Could not find the Qt platform plugin \"%1\"").arg(QString::fromStdString(watch.platform));
    for (const MessageWatch::Held& h : watch.held) {
        if (h.message.startsWith(missing)) return true;
    }
    return false;
}

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (watch.opening) {
        // Fatal, or a connection that broke while it opened (Qt exits with 1).
        if (type == QtFatalMsg || message.startsWith(QLatin1String("The X11 connection broke"))) {
            const std::string problem = qtDisplayProblem(watch.platform, platformPluginMissing());
            std::fprintf(stderr, "%s: %s%s\n", watch.program.c_str(), problem.c_str(), kWhatToDo);
            std::fflush(stderr);
            std::_Exit(1);  // nothing is open or written yet
        }
        watch.held.push_back({type, context.line, message, context.file ? context.file : "",
                              context.function ? context.function : "", context.category ? context.category : ""});
        return;
    }
    // The X connection broke: Qt leaves with exit(1) when this returns.
    if (message.startsWith(QLatin1String("The X11 connection broke")) && !watch.lost &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        watch.lost = true;
        std::fprintf(stderr, "%s: the X display \"%s\" went away%s\n", watch.program.c_str(), environment("DISPLAY").c_str(),
                     watch.displayLost ? "; this session's settings are stored" : "");
        std::fflush(stderr);
        if (watch.displayLost) watch.displayLost();
        return;
    }
    if (watch.lost) return;  // what the windows say on their way out of a broken connection
    watch.previous(type, context, message);
}

}  // namespace

void preferX11OnWayland() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")) return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

std::string platformName(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform") return argv[i + 1];
    }
    std::string name = environment("QT_QPA_PLATFORM");
    if (!name.empty()) return name.substr(0, name.find(';'));
    if (!environment("WAYLAND_DISPLAY").empty() && environment("DISPLAY").empty()) return "wayland";
    return "xcb";
}

bool reportMissingDisplay(const char* argv0, const std::string& platform) {
    const std::string problem = displayProblem(platform);
    if (problem.empty()) return false;
    std::fprintf(stderr, "%s: %s%s\n", programName(argv0).c_str(), problem.c_str(), kWhatToDo);
    return true;
}

void startWatchingMessages(const char* argv0, const std::string& platform) {
    watch.program = programName(argv0);
    watch.platform = platform;
    watch.previous = qInstallMessageHandler(watchMessages);
}

void displayOpened() {
    watch.opening = false;
    for (const MessageWatch::Held& h : watch.held) {
        const QMessageLogContext context(h.file.c_str(), h.line, h.function.c_str(), h.category.c_str());
        watch.previous(h.type, context, h.message);
    }
    watch.held.clear();
}

void whenDisplayLost(std::function<void()> storeSettings) { watch.displayLost = std::move(storeSettings); }

}  // namespace zandrel
