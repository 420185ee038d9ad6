// What assistive technology (a screen reader, through Qt Accessibility and
// AT-SPI) sees of the windows: the windows as frames, the painted keys and
// the function keys as push buttons with spoken names, their keyboard keys
// and a press action, the display as one object in words that holds the
// keyboard focus, and an announcement that a screen reader speaks after
// every key that changes the display.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QString>
#include <optional>

#include "engine/command/command_table.h"
#include "engine/keypad/keypad_model.h"
#include "engine/speech/spoken_words.h"
#include "engine/tape/tape_line.h"
#include "engine/text.h"

namespace zandrel {
class Session;
}

namespace zandrel::gui {

class MainWindow;

// The program's application object: with NumLock on, the keypad's keys
// reach the program without a screen reader taking them for its commands.
class Application final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
    // The words of speech in the session's language, translated once and
    // again after the language changes (a translator installed or removed).
    const SpeechWords& speechWords();
    // How many times the language has changed.
    int languageChanges() const { return languageChanges_; }

private:
    std::optional<SpeechWords> speechWords_;
    int languageChanges_ = 0;
};

// Installs the interfaces for the windows, the keys, the display and the
// message boxes; once per process, before the widgets exist.
void installAccessibility();

// Gives the main window's controls their spoken names and keyboard keys.
void nameControls(MainWindow& window);

// The keyboard key that presses a keypad key: "keypad plus", "H", "Enter".
QString keyboardKeyName(Command key);

// Readies a menu (and its submenus) for a listener: its items' spoken
// roles, states and keys, its disabled items reachable while a screen
// reader runs, and, opened from the keyboard, its first item selected.
void prepareMenu(QMenu& menu, bool byKeyboard);

// Speaks a note that is not the display ("History is hidden; L shows it").
void announceNote(MainWindow& window, const QString& words);

// The same, once the event loop has run: after what a screen reader says
// for the focus coming back from a menu.
void announceNoteLater(MainWindow& window, const QString& words);

// What a copy says: "Copied 0:13:00.00", "Copied line, 13 minutes plus",
// "Copied History, 4 lines"; an option turned on or off by its menu
// text: "Always on top, on".
QString copiedNote(const QString& text);
QString copiedLineNote(const TapeLine& line);
QString copiedHistoryNote(int lines);
QString toggledNote(const CommandRow& option, bool on);

// The note for F6 while the History window is hidden.
QString historyHiddenNote();

// Tells assistive technology that the list's current line has the focus,
// once the window it lies in is active: the line is read on the way in.
void tellLineFocused(QListWidget* list);

// The words of speech in the session's language (English where the
// program has no translation).
SpeechWords spokenWords();

// Whether a screen reader (or other assistive tool) is reading the program.
bool screenReaderRunning();

// The last announcement made.
QString lastAnnouncement(const MainWindow& window);

// After the widgets were brought in line with the model: tells assistive
// technology what changed, and announces the display in words when it
// changed (with the mode word when the mode changed), the About box when it
// opened or closed. The running clock's ticks are not announced.
void announceChanges(MainWindow& window, const Session& calculator);

}  // namespace zandrel::gui
