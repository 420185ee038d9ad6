#include "app/desktop_main.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPainter>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings_file.h"
#include "engine/settings_location.h"
#include "desktop/desktop.h"
#include "desktop/first_paint_report.h"
#include "engine/key_names.h"

namespace zandrel {

namespace {

using gui::Desktop;
using gui::FunctionKey;
using gui::MainWindow;

// Window placement needs X11: under a Wayland session with an X server at
// hand, use it unless the user chose a platform.
void preferX11OnWayland() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")) return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

struct Options {
    std::optional<std::string> screenshot;
    std::optional<std::string> hms;
    std::string keys;
};

Options readOptions(int argc, char** argv) {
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
bool clickNamedKey(Desktop& desk, std::string_view name) {
    static constexpr struct {
        std::string_view name;
        FunctionKey key;
    } kFunctions[] = {
        {"CLIP", FunctionKey::Clip}, {"HIS", FunctionKey::His}, {"TIME", FunctionKey::Time},
        {"ABOUT", FunctionKey::About},
    };
    if (std::optional<KeyId> key = padKeyNamed(name)) {
        // A click: only an available key takes the press.
        if (desk.mainWindow().key(*key)->isEnabled()) {
            desk.keyPressed(*key);
            desk.keyReleased(*key);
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

// The window icon: the desktop entry's icon, built in as PNG and read as
// PNG, so that creating the window loads neither the SVG icon engine nor any
// image format plugin. (The icon theme's copy would: QIcon reads theme files
// through every format plugin when the window is created.) The shell's own
// icon for the program comes from the desktop entry, named by setDesktopFileName.
QIcon applicationIcon() {
    QIcon icon;
    for (int size : {32, 64, 256}) {
        QImageReader reader(QStringLiteral(":/zandrel/app_icon_%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);  // else every format plugin is asked first
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// The main window and the shown secondary windows, placed as on the screen.
QImage windowImage(Desktop& desk) {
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

int takeScreenshot(const BuildTexts& build, const Options& o) {
    MemorySettings settings(o.hms);
    Desktop desk(build, settings);
    desk.answerBox = [](const Text& message, bool yesNo) {
        std::fprintf(stderr, "message: %s\n", toUtf8(message).c_str());
        return !yesNo;  // OK for a message, No for the quit question
    };
    desk.start();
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
    if (!windowImage(desk).save(QString::fromStdString(*o.screenshot), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", o.screenshot->c_str());
        return 1;
    }
    return 0;
}

// ZANDREL_REPORT_FIRST_PAINT=1: report the first frame and the idle memory
// to the startup benchmark, then leave without touching the settings file.
void reportFirstPaintWhenAsked(Desktop& desk) {
    if (!gui::firstPaintReportRequested()) return;
    MainWindow& window = desk.mainWindow();
    window.firstPainted = [&window] { gui::reportFirstPaint(&window); };
}

}  // namespace

int runDesktop(int argc, char** argv, const BuildTexts& build) {
    preferX11OnWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zandrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zandrel.Zandrel"));
    QApplication::setWindowIcon(applicationIcon());
    const Options options = readOptions(argc, argv);
    if (options.screenshot) return takeScreenshot(build, options);

    const SettingsLocation location = settingsLocationFor(RunningExecutable());
    ProfileSettings settings(location.file, {}, location.inConfigFolder);
    Desktop desk(build, settings);
    reportFirstPaintWhenAsked(desk);
    desk.start();
    if (desk.ended()) return 0;
    return QApplication::exec();
}

}  // namespace zandrel
