// The desktop program's entry: the windows, the event loop, and the
// --screenshot option.
#pragma once

#include "app/command_line.h"
#include "engine/session/session.h"

namespace zandrel {

// Runs the desktop calculator until it ends; returns the exit code. `options`
// is the command line as parseCommandLine read it. With Action::Screenshot
// (--screenshot FILE [--hms N] [--keys "1 3 0 0 +"]) it starts with settings
// kept in memory (the settings file is neither read nor written), clicks the
// keys named as in batch mode (0-9 . + - * / = H M S % R CE AC HMS UNIT CLIP,
// and HIS TIME ABOUT for the function keys), writes a PNG of the main window,
// with the History window and the About box beside it when they are shown,
// and exits.
int runDesktop(int argc, char** argv, const BuildTexts& build, const CommandLine& options);

}  // namespace zandrel
