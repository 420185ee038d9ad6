// The desktop program's start: the display, the windows, the event loop,
// and the --screenshot option.
#pragma once

#include "app/command_line.h"
#include "engine/session/session.h"

namespace zandrel {

// Runs the desktop calculator until it ends; returns the exit code. `options`
// is the command line as parseCommandLine read it. With Action::Screenshot it
// writes the picture that app/screenshot.h describes and exits.
int runDesktop(int argc, char** argv, const BuildTexts& build, const CommandLine& options);

}  // namespace zandrel
