// The calculator as the user meets it: the one holder of the ports. Every
// command comes in through perform(), the one door: the calculation's
// operations, the windows, the clock, the clipboard, start, save and quit.
// It acts on what each one reports (message boxes, tape lines, key faces,
// the display) through the ports.
#pragma once

#include <cstdint>

#include "engine/calc/calculation.h"
#include "engine/command/command_table.h"
#include "engine/display/display.h"
#include "engine/keypad/key_code.h"
#include "engine/keypad/keypad_model.h"
#include "engine/settings/options.h"
#include "engine/settings/sections.h"
#include "engine/session/ports.h"
#include "engine/tape/tape.h"

namespace zandrel {

// The texts that tell the two builds apart.
struct BuildTexts {
    Text title;
    Text version;
    Text platform;
};
BuildTexts buildTexts32();
BuildTexts buildTexts16();

// What came of a command.
struct CommandOutcome {
    // Not taken: a key whose button is off, a pasted text that is no value.
    bool ignored = false;
    // The window beeps: a refused paste, a value with no form to copy it in.
    bool beeps = false;
};

struct Ports {
    MessagePort& messages;
    FocusPort& focus;
    ClipboardPort& clipboard;
    ClockPort& clock;
    SettingsPort& settings;
    WindowPort& windows;
    FilePort& files;
    // Where Keep History keeps the tape; none where no file is kept (the
    // batch driver, --screenshot).
    HistoryFilePort* keptHistory = nullptr;
};

// Where the secondary windows open, in twips from the main window's corner.
inline constexpr float kSecondaryWindowLeftOffset = 3500;
inline constexpr float kAboutBoxTopOffset = 1000;

class Session {
public:
    Session(const BuildTexts& build, const Ports& ports);

    const CalculationState& state() const { return calc_.state(); }
    const KeypadModel& keypad() const { return keypad_; }
    const DisplayModel& display() const { return display_.model(); }
    const Tape& tape() const { return tape_; }
    const BuildTexts& buildTexts() const { return build_; }
    // The History window's setting: 1 while it is shown, 0 while it is
    // hidden. Another number read from the settings file stays until the
    // window is next toggled, is stored again on exit, and counts as shown
    // except for a minimised main window.
    std::int16_t historySetting() const { return historySetting_; }
    bool aboutBoxShown() const { return aboutBoxShown_; }
    // While start runs: the window is not up yet.
    bool starting() const { return starting_; }
    // Read at start, stored at shutdown.
    const Options& options() const { return options_; }
    // Whether the command would do anything now: a key whose button is on;
    // Copy History and Save History with lines on the tape; Copy line with
    // a line selected. The menus grey out the rest. A key that is off takes
    // no press, whoever gives it; a menu command is carried out whenever it
    // is given (the batch driver's HISTORY:csv prints the header alone).
    bool available(Command command) const;
    // The check mark of an option's menu item.
    bool optionOn(Command command) const;
    Text clipboardText() const { return calc_.clipboardText(); }
    ExactNumber copiedSeconds() const { return calc_.copiedSeconds(); }

    // The window placed and shown, the state read from the settings.
    void start();
    // The one door: performs a command as the user gave it.
    CommandOutcome perform(const CommandCall& call);
    CommandOutcome perform(Command command, Gesture gesture = Gesture::Click) { return perform(CommandCall{command, gesture, {}, -1}); }

private:
    CommandOutcome performCommand(const CommandCall& call);
    // Backspace: the last digit or point of the number being typed taken
    // back; false, with nothing changed, where none is being typed.
    bool backspace();
    // Now: the current time of day, whole seconds since midnight, entered
    // as a pasted value is.
    bool enterTimeOfDay();
    // Wrap to a day; false, with nothing changed, where there is nothing to wrap.
    bool wrapToDay();
    // Keep History: the kept tape read at start (a file that cannot be read
    // is set aside), and stored again whenever the tape has changed.
    void restoreKeptTape();
    void keepTape();
    void toggleKeepHistory();
    template <typename Operate>
    CommandOutcome keypadKey(const CommandCall& call, Operate operate);
    template <typename Operate>
    CommandOutcome functionKey(const CommandCall& call, Operate operate);
    template <typename Operate>
    CommandOutcome onPress(const CommandCall& call, Operate operate);
    template <typename Operate>
    void press(Command key, Operate operate);
    template <typename Operate>
    void mouseDown(Command key, Operate operate);
    void mouseUp(Command key);
    void copyText(const Text& text);
    CommandOutcome copyAs(CopyFormat format);
    void copyLine(int line);
    Text historyText() const;
    void saveHistoryCsv();
    bool paste(TextView text);

    // The settings stored and the secondary windows closed.
    void saveSettings();
    // The quit key: asks first.
    void requestQuit();
    void quitAnswered(bool yes);
    void mainWindowResized();
    void toggleHistoryWindow();
    void historyWindowClosed();  // by its close box: the lines go with it
    void selectTapeLine(int line);  // -1 for none
    void recallLine();              // the selected line
    void toggleAboutBox();
    void toggleClock();
    void idleTimerFired();
    void copyValue();
    // Shows and records what the calculation reported.
    void act(Report report);
    // The main window placed where the settings say.
    void placeMainWindowFromSettings();
    std::int16_t storedNumber(const char16_t* section, const char16_t* key);

    BuildTexts build_;
    Ports ports_;
    Calculation calc_;
    KeypadModel keypad_;
    Display display_;
    Tape tape_;
    bool starting_ = false;  // no focus moves before the window is up
    std::int16_t historySetting_ = 0;
    bool aboutBoxShown_ = false;
    Options options_;
    // The mode keys' captions before the first key of the number being
    // typed: taking it all back shows them again.
    KeypadModel::ModeCaptions captionsBeforeTyping_;
    // The tape as last kept, and whether the last write failed (said once,
    // until a write succeeds again).
    std::string keptText_;
    bool keptWriteFailed_ = false;
};

}  // namespace zandrel
