// The calculator as the user meets it: the one holder of the ports. It
// turns mouse, keyboard and window events into the calculation's
// operations, acts on what each one reports (message boxes, tape lines,
// key faces, the display), and runs start, save and quit, the History
// window, the About box, the clock and the clipboard.
#pragma once

#include <cstdint>

#include "engine/calc/calculation.h"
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

struct Ports {
    MessagePort& messages;
    FocusPort& focus;
    ClipboardPort& clipboard;
    ClockPort& clock;
    SettingsPort& settings;
    WindowPort& windows;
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
    void setAlwaysOnTop(bool on) { options_.alwaysOnTop = on; }
    void setMainKeyboard(bool on) { options_.mainKeyboard = on; }

    // The window placed and shown, the state read from the settings.
    void start();
    // The settings stored and the secondary windows closed.
    void saveSettings();
    void closedBySystem();
    // The quit key: asks first.
    void requestQuit();

    // A mouse press on a keypad key; false when its button is off.
    bool mouseDownOnKey(KeyId key);
    void mouseUpOnKey(KeyId key);
    void mouseMoveOnSurface();
    void keyDown(KeyCode code);
    void keyUp(KeyCode code);
    // A pasted text entered as the keys a person would press (Clear entry
    // first); false, with nothing changed, when the text is refused.
    bool paste(TextView text);
    // Backspace: the last digit or point of the number being typed taken
    // back; false, with nothing changed, where none is being typed.
    bool backspace();
    // Now: the current time of day, whole seconds since midnight, entered
    // as a pasted value is.
    bool enterTimeOfDay();
    // Wrap to a day; false, with nothing changed, where there is nothing to wrap.
    bool wrapToDay();

    void mainWindowResized();
    void toggleHistoryWindow();
    void historyWindowClosed();  // by its close box: the lines go with it
    void selectTapeLine(int line);  // -1 for none
    void recallLine();              // a double-click on the selected line
    void toggleAboutBox();
    void aboutBoxClosed();          // OK or the box's close box

    void toggleClock();
    void idleTimerFired();
    Text clipboardText() const { return calc_.clipboardText(); }
    ExactNumber copiedSeconds() const { return calc_.copiedSeconds(); }
    void copyValue();

private:
    void press(KeyId key);
    void runOperation(KeyId key);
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
};

}  // namespace zandrel
