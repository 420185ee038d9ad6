// --screenshot FILE [--hms N] [--keys "1 3 0 0 +"]: a picture of the
// windows after a few clicks, for the documentation and the tests.
#pragma once

#include "app/command_line.h"
#include "engine/session/session.h"

namespace zandrel {

// Starts the calculator with settings kept in memory (the settings file is
// neither read nor written), clicks the keys named as in batch mode (0-9 . +
// - * / = H M S % R CE AC HMS UNIT CLIP, and HIS TIME ABOUT for the function
// keys), writes a PNG of the main window, with the History window and the
// About box beside it when they are shown, and returns the exit code. The
// QApplication must exist.
int takeScreenshot(const BuildTexts& build, const CommandLine& options);

}  // namespace zandrel
