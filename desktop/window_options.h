// The context menu's two options as the windows carry them out.
#pragma once

#include <QWidget>

namespace zandrel::gui {

class WidgetMirror;

// Keeps a window above the others (Qt::WindowStaysOnTopHint), or no longer.
// A window already on the screen is told so through the window manager
// where it stands: it is neither hidden nor moved.
void keepAbove(QWidget* window, bool above);

// The calculator's options onto the windows: the main window and the
// History window above the others or not, and the main window's keys read
// as the keypad's or not.
void applyWindowOptions(WidgetMirror& desk);

}  // namespace zandrel::gui
