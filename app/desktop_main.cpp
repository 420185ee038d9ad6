#include "app/desktop_main.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "engine/settings/settings_file.h"
#include "engine/settings/settings_location.h"
#include "desktop/widget_mirror.h"
#include "desktop/first_paint_report.h"
#include "desktop/translations.h"
#include "desktop/font_config.h"
#include "desktop/look.h"
#include "engine/keypad/key_table.h"

namespace zandrel {

namespace {

using gui::WidgetMirror;
using gui::FunctionKey;
using gui::MainWindow;

// Window placement needs X11: under a Wayland session with an X server at
// hand, use it unless the user chose a platform.
void preferX11OnWayland() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")) return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

// Settings that live only as long as the run: --screenshot never touches
// the settings file.
class MemorySettings final : public SettingsPort {
public:
    explicit MemorySettings(const std::optional<std::string>& hms) {
        if (hms) values_[u"INIT_MODE/HMS"] = fromAscii(*hms);
    }
    Text readSetting(const Text& section, const Text& key) override {
        auto it = values_.find(section + u"/" + key);
        return it == values_.end() ? Text(u"-") : it->second.substr(0, kMaxValueLength);
    }
    void writeSetting(const Text& section, const Text& key, const Text& value) override {
        values_[section + u"/" + key] = value;
    }

private:
    std::map<Text, Text> values_;
};

// One key name of --keys: a keypad key clicked with the mouse, or a
// function key.
bool clickNamedKey(WidgetMirror& desk, std::string_view name) {
    static constexpr struct {
        std::string_view name;
        FunctionKey key;
    } kFunctions[] = {
        {"CLIP", FunctionKey::Clip}, {"HIS", FunctionKey::History}, {"TIME", FunctionKey::Time},
        {"ABOUT", FunctionKey::About},
    };
    if (std::optional<KeyId> key = keyNamed(name)) {
        // A click: only an available key takes the press.
        if (desk.mainWindow().key(*key)->isEnabled()) {
            desk.mousePressedOnKey(*key);
            desk.mouseReleasedOnKey(*key);
        }
        return true;
    }
    for (const auto& f : kFunctions) {
        if (f.name != name) continue;
        desk.functionClicked(f.key);
        return true;
    }
    return false;
}

// The window icon: the desktop entry's icon, built in as the pixels its
// PNGs decode to, so that no picture is decoded and neither the SVG icon
// engine nor any image format plugin is loaded. (The icon theme's copy
// would: QIcon reads theme files through every format plugin.) The shell's
// own icon for the program comes from the desktop entry, named by
// setDesktopFileName.
QIcon applicationIcon() { return gui::builtInIcon("app_icon"); }

// The main window gets its icon right after its first frame, and the
// windows opened later (the message boxes) are created with it: converted
// and sent to the X server as _NET_WM_ICON while the window is created (Qt
// does it twice there), it would hold up that frame, and the window manager
// shows the icon all the same a moment later.
void setIconAfterFirstFrame(MainWindow& window) {
    window.firstFrameShown = [shown = std::move(window.firstFrameShown)] {
        QApplication::setWindowIcon(applicationIcon());
        if (shown) shown();
    };
}

// The main window and the shown secondary windows, placed as on the screen.
QImage windowImage(WidgetMirror& desk) {
    std::vector<QWidget*> windows{&desk.mainWindow()};
    if (desk.historyWindow() && desk.historyWindow()->isVisible()) windows.push_back(desk.historyWindow());
    if (desk.aboutBox() && desk.aboutBox()->isVisible()) windows.push_back(desk.aboutBox());
    QRect all;
    for (QWidget* w : windows) all |= w->geometry();  // inner rectangles: grab() has no frame
    const qreal ratio = desk.mainWindow().devicePixelRatioF();
    QImage image(all.size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&image);
    for (QWidget* w : windows) painter.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
    painter.end();
    return image;
}

int takeScreenshot(const BuildTexts& build, const CommandLine& o) {
    MemorySettings settings(o.hms);
    WidgetMirror desk(build, settings);
    desk.answerBox = [](const Text& message, bool yesNo) {
        std::fprintf(stderr, "message: %s\n", toUtf8(message).c_str());
        return !yesNo;  // OK for a message, No for the quit question
    };
    desk.start();
    // What opens with the main window at start (History) follows its first frame.
    for (int i = 0; i < 200 && !desk.ended() && desk.mainWindow().isVisible() && !desk.mainWindow().paintedOnce(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    std::string_view keys = o.keys;
    while (!keys.empty()) {
        const std::size_t start = keys.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        keys.remove_prefix(start);
        const std::size_t end = std::min(keys.find(' '), keys.size());
        const std::string_view name = keys.substr(0, end);
        if (!clickNamedKey(desk, name)) {
            std::fprintf(stderr, "unknown key name: %.*s\n", static_cast<int>(name.size()), name.data());
            return 2;
        }
        keys.remove_prefix(end);
    }
    QCoreApplication::processEvents();
    if (!windowImage(desk).save(QString::fromStdString(o.screenshotFile), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", o.screenshotFile.c_str());
        return 1;
    }
    return 0;
}

// ZANDREL_REPORT_FIRST_PAINT=1: report the first frame and the idle memory
// to the startup benchmark, then leave without touching the settings file.
void reportFirstPaintWhenAsked(WidgetMirror& desk) {
    if (!gui::firstPaintReportRequested()) return;
    MainWindow& window = desk.mainWindow();
    window.firstPainted = [&window] { gui::reportFirstPaint(&window); };
}

// --- The display: checked before Qt opens it, so that a missing or dead one
// ends the program with one line instead of Qt's abort. ---

std::string programName(const char* argv0) {
    const std::string_view path = argv0 ? argv0 : "zandrel";
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platform Qt will use: -platform NAME, else QT_QPA_PLATFORM, else the
// default (X11, or Wayland where only Wayland is at hand).
std::string platformName(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform") return argv[i + 1];
    }
    std::string name = environment("QT_QPA_PLATFORM");
    if (!name.empty()) return name.substr(0, name.find(';'));
    if (!environment("WAYLAND_DISPLAY").empty() && environment("DISPLAY").empty()) return "wayland";
    return "xcb";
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

void startWatchingMessages(const char* argv0, const std::string& platform) {
    watch.program = programName(argv0);
    watch.platform = platform;
    watch.previous = qInstallMessageHandler(watchMessages);
}

// The display is open: what Qt said while opening it is said now.
void displayOpened() {
    watch.opening = false;
    for (const MessageWatch::Held& h : watch.held) {
        const QMessageLogContext context(h.file.c_str(), h.line, h.function.c_str(), h.category.c_str());
        watch.previous(h.type, context, h.message);
    }
    watch.held.clear();
}

// --- SIGTERM, SIGINT and SIGHUP: the signal handler only writes to a pipe;
// the event loop reads it and closes the program as the system would. ---

int signalPipe[2] = {-1, -1};

extern "C" void noteSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// The system close of the main window: a message or question that is open
// is closed without an answer first, then the settings are stored without
// asking and every window closes.
void closeAsSystem(WidgetMirror& desk) {
    if (desk.ended()) return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        QTimer::singleShot(0, &desk.mainWindow(), [&desk] { closeAsSystem(desk); });
        return;
    }
    desk.closedBySystem();
}

// Returns false where no pipe can be had; the signals then keep their
// default effect.
bool closeOnSignals(WidgetMirror& desk, QObject* owner) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [&desk] {
        unsigned char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // A second signal, should this close not end the program, ends it at once.
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
        closeAsSystem(desk);
    });
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
    return true;
}

}  // namespace

int runDesktop(int argc, char** argv, const BuildTexts& build, const CommandLine& options) {
    preferX11OnWayland();
    const std::string platform = platformName(argc, argv);
    if (const std::string problem = displayProblem(platform); !problem.empty()) {
        std::fprintf(stderr, "%s: %s%s\n", programName(argv[0]).c_str(), problem.c_str(), kWhatToDo);
        return 1;
    }
    gui::loadFontConfiguration();
    startWatchingMessages(argv[0], platform);
    QApplication app(argc, argv);
    displayOpened();
    gui::installTranslations();
    QApplication::setApplicationName(QStringLiteral("zandrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zandrel.Zandrel"));
    if (options.action == Action::Screenshot) {
        QApplication::setWindowIcon(applicationIcon());
        return takeScreenshot(build, options);
    }

    const SettingsLocation location = settingsLocationFor(RunningExecutable());
    ProfileSettings settings(location.file, {}, location.inConfigFolder);
    WidgetMirror desk(build, settings);
    reportFirstPaintWhenAsked(desk);
    setIconAfterFirstFrame(desk.mainWindow());
    closeOnSignals(desk, &app);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&desk](QSessionManager&) { closeAsSystem(desk); });
    watch.displayLost = [&desk] { desk.closedBySystem(); };
    desk.start();
    const int status = desk.ended() ? 0 : QApplication::exec();
    watch.displayLost = nullptr;
    return status;
}

}  // namespace zandrel
