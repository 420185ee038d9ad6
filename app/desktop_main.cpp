#include "app/desktop_main.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings_file.h"
#include "desktop/desktop.h"
#include "engine/key_names.h"

namespace zandrel {

namespace {

using gui::Desktop;
using gui::FunctionKey;

// Window placement needs X11: under a Wayland session with an X server at
// hand, use it unless the user chose a platform.
void PreferX11OnWayland() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")) return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

struct Options {
    std::optional<std::string> screenshot;
    std::optional<std::string> hms;
    std::string keys;
};

Options ReadOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--screenshot") o.screenshot = argv[++i];
        else if (arg == "--hms") o.hms = argv[++i];
        else if (arg == "--keys") o.keys = argv[++i];
    }
    return o;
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
bool Click(Desktop& desk, std::string_view name) {
    static constexpr struct {
        std::string_view name;
        FunctionKey key;
    } kFunctions[] = {
        {"CLIP", FunctionKey::Clip}, {"HIS", FunctionKey::His}, {"TIME", FunctionKey::Time},
        {"ABOUT", FunctionKey::About},
    };
    if (std::optional<KeyId> key = padKeyNamed(name)) {
        // A click: only an available key takes the press.
        if (desk.Main().Key(*key)->isEnabled()) {
            desk.KeyPressed(*key);
            desk.KeyReleased(*key);
        }
        return true;
    }
    for (const auto& f : kFunctions) {
        if (f.name != name) continue;
        desk.FunctionClicked(f.key);
        return true;
    }
    return false;
}

// The main window and the shown secondary windows, placed as on the screen.
QImage windowImage(Desktop& desk) {
    std::vector<QWidget*> windows{&desk.Main()};
    if (desk.History() && desk.History()->isVisible()) windows.push_back(desk.History());
    if (desk.About() && desk.About()->isVisible()) windows.push_back(desk.About());
    QRect all;
    for (QWidget* w : windows) all |= w->geometry();  // inner rectangles: grab() has no frame
    const qreal ratio = desk.Main().devicePixelRatioF();
    QImage image(all.size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&image);
    for (QWidget* w : windows) painter.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
    painter.end();
    return image;
}

int Screenshot(const BuildTexts& build, const Options& o) {
    MemorySettings settings(o.hms);
    Desktop desk(build, settings);
    desk.answerBox = [](const Text& message, bool yesNo) {
        std::fprintf(stderr, "message: %s\n", toUtf8(message).c_str());
        return !yesNo;  // OK for a message, No for the quit question
    };
    desk.Start();
    std::string_view keys = o.keys;
    while (!keys.empty()) {
        const std::size_t start = keys.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        keys.remove_prefix(start);
        const std::size_t end = std::min(keys.find(' '), keys.size());
        const std::string_view name = keys.substr(0, end);
        if (!Click(desk, name)) {
            std::fprintf(stderr, "unknown key name: %.*s\n", static_cast<int>(name.size()), name.data());
            return 2;
        }
        keys.remove_prefix(end);
    }
    QCoreApplication::processEvents();
    if (!windowImage(desk).save(QString::fromStdString(*o.screenshot), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", o.screenshot->c_str());
        return 1;
    }
    return 0;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// ZANDREL_REPORT_FIRST_PAINT=1: print the wall-clock time of the first frame
// and, after ZANDREL_REPORT_IDLE_MS (default 1000) of idling, the resident
// memory; then leave without touching the settings file. For the startup
// benchmark.
void ReportFirstPaint(Desktop& desk) {
    if (qEnvironmentVariableIntValue("ZANDREL_REPORT_FIRST_PAINT") != 1) return;
    desk.Main().firstPainted = [] {
        // Posted from the window's first paint, so it runs once the whole
        // first frame, every control included, has been drawn.
        QTimer::singleShot(0, [] {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("first-paint-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            bool ok = false;
            const int idle = qEnvironmentVariableIntValue("ZANDREL_REPORT_IDLE_MS", &ok);
            QTimer::singleShot(ok ? idle : 1000, [] {
                std::printf("rss-kb %ld\n", ResidentKilobytes());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        });
    };
}

}  // namespace

int RunGui(int argc, char** argv, const BuildTexts& build) {
    PreferX11OnWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zandrel"));
    const Options options = ReadOptions(argc, argv);
    if (options.screenshot) return Screenshot(build, options);

    ProfileSettings settings(IniPathFor(RunningExecutable()));
    Desktop desk(build, settings);
    ReportFirstPaint(desk);
    desk.Start();
    if (desk.Ended()) return 0;
    return QApplication::exec();
}

}  // namespace zandrel
