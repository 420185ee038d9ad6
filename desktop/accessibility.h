// What assistive technology (a screen reader, through Qt Accessibility and
// AT-SPI) sees of the windows: the painted keys as push buttons with spoken
// names and a press action, the function keys by what they do, and the
// display as one text.
#pragma once

#include <QString>

#include "engine/keypad/keypad_model.h"

namespace zandrel::gui {

class MainWindow;

// Installs the interfaces for the painted keys and the display; once per
// process, before or after widgets exist.
void installAccessibility();

// Gives the main window's controls their spoken names.
void nameControls(MainWindow& window);

// What a screen reader says for a key whose face shows `caption`.
QString spokenKeyName(KeyId key, const QString& caption);

// The display as one line to read: mode name, operator symbol and the
// signed value (or the clock), blanks and unfilled places left out.
QString displayReading(const MainWindow& window);

// After the widgets were brought in line with the model: tells assistive
// technology what changed (the display's text, a mode key's name).
void announceChanges(MainWindow& window);

}  // namespace zandrel::gui
