/*
 * Fetches the built-in window icon and wraps the main window's first-frame callback, setting the
 * icon before the earlier callback runs.
 */
#include "desktop/window_icons.h"

#include <QApplication>
#include <utility>

#include "desktop/look.h"

namespace zandrel::gui {

QIcon applicationIcon() { return builtInIcon("app_icon"); }

void setIconAfterFirstFrame(MainWindow& window) {
    window.firstFrameShown = [shown = std::move(window.firstFrameShown)] {
        QApplication::setWindowIcon(applicationIcon());
        if (shown) shown();
    };
}

}  // namespace zandrel::gui
