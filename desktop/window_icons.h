// The program's own window icon, and when the main window gets it.
#pragma once

#include <QIcon>

#include "desktop/main_window.h"

namespace zandrel::gui {

// The window icon: the desktop entry's icon, built in as the pixels its
// PNGs decode to, so that no picture is decoded and neither the SVG icon
// engine nor any image format plugin is loaded. (The icon theme's copy
// would: QIcon reads theme files through every format plugin.) The shell's
// own icon for the program comes from the desktop entry, named by
// setDesktopFileName.
QIcon applicationIcon();

// The main window gets its icon right after its first frame, and the
// windows opened later (the message boxes) are created with it: converted
// and sent to the X server as _NET_WM_ICON while the window is created (Qt
// does it twice there), it would hold up that frame, and the window manager
// shows the icon all the same a moment later.
void setIconAfterFirstFrame(MainWindow& window);

}  // namespace zandrel::gui
