// The program's own window icon.
#pragma once

#include <QIcon>

namespace zandrel::gui {

// The window icon: the desktop entry's icon, built in as the pixels its
// PNGs decode to, so that no picture is decoded and neither the SVG icon
// engine nor any image format plugin is loaded. (The icon theme's copy
// would: QIcon reads theme files through every format plugin.) The shell's
// own icon for the program comes from the desktop entry, named by
// setDesktopFileName.
QIcon applicationIcon();

}  // namespace zandrel::gui
