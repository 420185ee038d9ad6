// The whole calculator: state, press operations, keypad and display model,
// history tape and lifecycle steps. No Qt: the GUI mirrors this object onto
// widgets and turns widget events into its operations.
#pragma once

#include <array>
#include <cstdint>

#include "engine/text.h"
#include "engine/tape.h"
#include "engine/ports.h"
#include "engine/keypad_model.h"
#include "engine/key_code.h"
#include "engine/calculator_state.h"
#include "engine/options.h"

namespace zandrel {

// The texts that tell the two builds apart.
struct BuildTexts {
    Text title;
    Text version;
    Text platform;
};
BuildTexts buildTexts32();
BuildTexts buildTexts16();

// A register: a text that holds a magnitude, and its sign.
struct RegisterValue {
    Text text;
    Sign sign = Sign::Unset;
};

// The registers by name; slot 3 is never used.
struct Registers {
    std::array<RegisterValue, kRegisterSlots> slots{};

    RegisterValue& operator[](Register r) { return slots[static_cast<std::size_t>(r)]; }
    const RegisterValue& operator[](Register r) const { return slots[static_cast<std::size_t>(r)]; }
};

struct CalculatorState {
    Registers registers;
    Register entryRegister = Register::Accumulator;  // receives entry, is displayed
    Operator pendingOperator = Operator::None;
    Mode mode = Mode::HmsAuto;
    Mode modeBeforeSeconds = Mode::HmsAuto;  // the H:M:S mode to go back to from seconds mode
    int enteredLength = 0;              // 0: the next digit starts an entry
    HundredthsStage hundredthsStage = HundredthsStage::NoPoint;
    bool firstEntryNegated = false;
    Sign lastResultSign = Sign::Unset;
    Register unitReturnRegister = Register::Accumulator;  // where a unit entry's sum goes

    RegisterValue& entry() { return registers[entryRegister]; }
    const RegisterValue& entry() const { return registers[entryRegister]; }
};

struct WindowsState {
    bool loading = false;
    // 1 while the History window is shown, 0 while it is hidden. Another
    // number read from the settings file stays until the window is next
    // toggled, is stored again on exit, and counts as shown except for a
    // minimised main window.
    std::int16_t historyVisible = 0;
    bool aboutVisible = false;
    Text title, version, platform;
};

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

// The clock's refresh and the idle wait, in milliseconds.
inline constexpr int kClockInterval = 250;
inline constexpr int kIdleInterval = 65535;

// Settings file names.
inline constexpr char16_t kSectionXY[] = u"INIT_XY";
inline constexpr char16_t kSectionMode[] = u"INIT_MODE";

class Calculator {
public:
    Calculator(const BuildTexts& build, const Ports& ports);

    CalculatorState s;
    KeypadModel pad;
    DisplayModel display;
    Tape tape;
    WindowsState windows;
    Options options;  // read at start, stored at shutdown

    // Text forms and conversions.
    Text hmsToSeconds(TextView text) const;
    // The exact seconds of an H:M:S text, before hmsToSeconds writes them.
    ExactNumber hmsSeconds(TextView text) const;
    // The H:M:S text of a seconds text; empty (after the overflow message)
    // beyond kMaxSeconds.
    Text secondsToHms(TextView text);
    // The same for the value of a seconds text.
    Text secondsValueToHms(const ExactNumber& value);
    // The two values combined by op; the result's sign goes to lastResultSign.
    Text evaluate(Operator op, const RegisterValue& first, const RegisterValue& second);
    void clearRegisters();

    // Press operations.
    void pressDigit(int digit);
    void pressPoint();
    void clearEntry();
    void pressOperator(Operator op);
    void pressEquals();
    void pressUnit(Unit unit);
    void pressPercent();
    void pressRoot();
    void toggleSecondsMode();
    void toggleUnitEntry();
    void applyMode();
    void clearAll();

    // Display rendering.
    void renderDisplay();

    // History tape and recall.
    void recordOnTape(Register r, Operator op);  // a line for the register's value
    void selectTapeLine(int line);   // the first click of a double-click; -1 for none
    void recallLine();                   // the double-click handler
    void historyWindowClosed();          // the History window's unload handler

    // Window events, as the main window wires them.
    bool mouseDownOnKey(KeyId key);       // false when the button is disabled
    void mouseUpOnKey(KeyId key);
    // A pasted text entered as the keys a person would press (Clear entry
    // first); false, with nothing changed, when the text is refused.
    bool paste(TextView text);
    void mouseMoveOnSurface();
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void mainWindowResized();

    // Function keys.
    void toggleHistoryWindow();
    void toggleAboutBox();
    void aboutBoxClosed();             // OK or the box's close command
    void toggleClock();
    void idleTimerFired();
    Text clipboardText() const;
    // The value that copyValue copies, in seconds (a seconds-mode value as it
    // stands), for the other copy formats; not finite where the register
    // holds no number.
    ExactNumber copiedSeconds() const;
    void copyValue();
    void requestQuit();

    // Startup and shutdown.
    void start();                     // the main window's load handler
    void initTables();
    void setBuildTexts();
    void saveSettings();
    void closedBySystem();            // the main window closed by the system

    static Text clockText(const DateTime& now);

private:
    void press(KeyId key);  // the key's operation
    void readPosition();
    std::int16_t readSettingNumber(const char16_t* section, const char16_t* key);
    void lightOperatorKeys();  // the four operators and =
    void reportOverflow(Message message);
    const RegisterValue& copiedRegister() const;
    void makeAutoUnitAvailable();

    BuildTexts build_;
    Ports ports_;
};

}  // namespace zandrel
