#include "desktop/window_options.h"

#include <QWindow>

#include "desktop/widget_mirror.h"

namespace zandrel::gui {

void keepAbove(QWidget* window, bool above) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == above) return;
    QWindow* native = window->windowHandle();
    if (!native) {
        // Not created yet: the hint goes out with the window.
        window->setWindowFlag(Qt::WindowStaysOnTopHint, above);
        return;
    }
    // QWidget::setWindowFlags would hide the window and create it anew, and
    // the window manager would place it again: the widget keeps the flags,
    // the native window passes the change on as it is.
    const Qt::WindowFlags flags = window->windowFlags() ^ Qt::WindowStaysOnTopHint;
    window->overrideWindowFlags(flags);
    native->setFlags(flags);
}

void applyWindowOptions(WidgetMirror& desk) {
    const Options& options = desk.calculator().options();
    keepAbove(&desk.mainWindow(), options.alwaysOnTop);
    keepAbove(desk.historyWindow(), options.alwaysOnTop);
    desk.mainWindow().typeWithMainKeyboard = options.mainKeyboard;
}

}  // namespace zandrel::gui
