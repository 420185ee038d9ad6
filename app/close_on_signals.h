// Closing the calculator as the system would: on SIGTERM, SIGINT and SIGHUP,
// and when the session manager ends the session.
#pragma once

#include <QObject>

#include "desktop/widget_mirror.h"

namespace zandrel {

// The system close of the main window: a message or question that is open
// is closed without an answer first, then the settings are stored without
// asking and every window closes.
void closeAsSystem(gui::WidgetMirror& desk);

// SIGTERM, SIGINT and SIGHUP close the program as closeAsSystem does: the
// signal handler only writes to a pipe that the event loop reads. One that
// was ignored when the program started is left ignored. Returns
// false where no pipe can be had; the signals then keep their default
// effect.
bool closeOnSignals(gui::WidgetMirror& desk, QObject* owner);

}  // namespace zandrel
