// The options of the context menu, off until the user turns them on,
// kept in a section of their own in the settings file. A version that
// knows nothing of them reads past the section and keeps its lines.
#pragma once

#include "engine/session/ports.h"
#include "engine/settings/sections.h"

namespace zandrel {

struct Options {
    bool alwaysOnTop = false;   // ONTOP: the windows stay above the others
    bool mainKeyboard = false;  // MAINKEYS: the main keyboard's digits and operators act as the keypad's
    bool keepHistory = false;   // KEEPHISTORY: the tape is kept in a file of its own from one run to the next
    // Whether the settings file held the key at start: a key the user never
    // turned on is not added to the file, one that is there is kept up to date.
    bool alwaysOnTopStored = false;
    bool mainKeyboardStored = false;
    bool keepHistoryStored = false;
    // Main keyboard on because a screen reader ran at start, not by the
    // user's choice: not stored unless the user changes it.
    bool mainKeyboardForScreenReader = false;
};

// The options as stored; a missing key (a file of an earlier version) is off.
Options readOptions(SettingsPort& settings);

// Writes the options that are on or were stored (1 on, 0 off); part of the
// shutdown's one save.
void writeOptions(SettingsPort& settings, const Options& options);

}  // namespace zandrel
