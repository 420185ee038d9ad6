/*
 * Fetches the program's window icon by its fixed name, through builtInIcon.
 */
#include "desktop/window_icons.h"

#include "desktop/look.h"

namespace zandrel::gui {

QIcon applicationIcon() { return builtInIcon("app_icon"); }

}  // namespace zandrel::gui
