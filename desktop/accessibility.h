// What assistive technology (a screen reader, through Qt Accessibility and
// AT-SPI) sees of the windows: the windows as frames, the painted keys and
// the function keys as push buttons with spoken names, their keyboard keys
// and a press action, the display as one object in words that holds the
// keyboard focus, and an announcement that a screen reader speaks after
// every key that changes the display.
#pragma once

#include <QString>

#include "engine/keypad/keypad_model.h"

namespace zandrel {
class Session;
}

namespace zandrel::gui {

class MainWindow;

// Installs the interfaces for the windows, the keys, the display and the
// message boxes; once per process, before the widgets exist.
void installAccessibility();

// Gives the main window's controls their spoken names and keyboard keys.
void nameControls(MainWindow& window);

// What a screen reader says for a key whose face shows `caption`.
QString spokenKeyName(KeyId key, const QString& caption);

// The keyboard key that presses a keypad key: "keypad plus", "H", "Enter".
QString keyboardKeyName(KeyId key);

// The last announcement made.
QString lastAnnouncement(const MainWindow& window);

// After the widgets were brought in line with the model: tells assistive
// technology what changed, and announces the display in words when it
// changed (with the mode word when the mode changed), the About box when it
// opened or closed. The running clock's ticks are not announced.
void announceChanges(MainWindow& window, const Session& calculator);

}  // namespace zandrel::gui
