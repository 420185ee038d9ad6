// What the secondary windows tell the window manager about themselves,
// beyond what Qt's window flags say.
#pragma once

#include <QMargins>
#include <QWidget>
#include <cstdint>

namespace zandrel::gui {

enum class WindowKind : std::uint8_t {
    Companion,   // the History window and the About box: beside the main window, no task-bar entry
    MessageBox,  // a message or a question in front of the main window
};

// Called before each time the window is shown: a window manager forgets
// the state of a window it hides. Under X11 only; elsewhere nothing.
//
// Neither kind has a minimise or a maximise command, which the window flags
// say. Openbox draws both buttons on every dialog and utility window
// whatever the flags say, and only on toolbars does it leave them out: under
// openbox these windows are declared toolbars first, then what they are.
void declareWindowKind(QWidget* window, WindowKind kind);

// The window manager's frame around a window, known once it is shown: stores
// it in known and says whether it differs from what known held.
bool updateFrameMargins(const QWidget* window, QMargins& known);

}  // namespace zandrel::gui
