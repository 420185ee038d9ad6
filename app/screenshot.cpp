#include "app/screenshot.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/widget_mirror.h"
#include "engine/command/command_table.h"
#include "engine/settings/memory_settings.h"
#include "engine/text.h"

namespace zandrel {

namespace {

using gui::WidgetMirror;

// One word of --keys: the command it names, as a click (a key that is off
// takes no press).
bool clickNamedKey(WidgetMirror& desk, std::string_view name) {
    const std::optional<CommandCall> call = commandNamed(name);
    if (!call) return false;
    desk.perform(*call);
    return true;
}

// A box is not shown but said on the standard error: OK for a message, No
// for the quit question.
class SaidBoxes final : public gui::BoxPort {
public:
    bool showBox(Message message, bool question, QWidget&) override {
        std::fprintf(stderr, "message: %s\n", toUtf8(messageText(message)).c_str());
        return !question;
    }
};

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

}  // namespace

int takeScreenshot(const BuildTexts& build, const CommandLine& o) {
    // --screenshot never touches the settings file.
    MemorySettings settings(o.hms);
    SaidBoxes boxes;
    WidgetMirror desk(build, settings, {.boxes = &boxes});
    desk.start();
    // What opens with the main window at start (History) follows its first frame.
    for (int i = 0; i < 200 && !desk.ended() && desk.mainWindow().isVisible() && !desk.mainWindow().paintedOnce(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    for (std::string_view name : words(o.keys)) {
        if (!clickNamedKey(desk, name)) {
            std::fprintf(stderr, "unknown key name: %.*s\n", static_cast<int>(name.size()), name.data());
            return 2;
        }
    }
    QCoreApplication::processEvents();
    if (!windowImage(desk).save(QString::fromStdString(o.screenshotFile), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", o.screenshotFile.c_str());
        return 1;
    }
    return 0;
}

}  // namespace zandrel
