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

namespace zandrel {

// The texts that tell the two builds apart.
struct BuildTexts {
    Text title;
    Text version;
    Text platform;
};
BuildTexts buildTexts32();
BuildTexts buildTexts16();

struct CalculatorState {
    std::array<Text, 5> registers{};
    std::array<std::int16_t, 5> registerSigns{};
    std::int16_t entryRegister = 0;
    std::int16_t pendingOperator = 0;
    std::int16_t mode = 0;
    std::int16_t savedHmsMode = 0;
    std::int16_t enteredLength = 0;
    std::int16_t hundredthsStage = 0;
    std::int16_t firstEntryNegated = 0;
    std::int16_t lastResultSign = 0;
    std::int16_t unitReturnRegister = 0;
    std::int32_t maxSeconds = 0;
    std::int16_t hmsWidth = 0;
    std::int16_t secondsWidth = 0;
    std::array<Text, 9> operatorSymbols{};
    std::array<Text, 3> modeNames{};
    std::array<Text, 3> signSymbols{};
    std::array<Text, 3> unitKeyCaptions{};
};

struct WindowsState {
    std::int16_t loading = 0;
    std::int16_t historyVisible = 0;
    std::int16_t aboutVisible = 0;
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

// Windows virtual-key codes of the keys the keyboard handlers know.
namespace vk {
inline constexpr int Enter = 13, Space = 32, End = 35, Home = 36, Delete = 46;
inline constexpr int Numpad0 = 96, Numpad9 = 105, Multiply = 106, Add = 107,
                     Subtract = 109, Decimal = 110, Divide = 111;
}  // namespace vk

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
    WindowsState life;

    // Text forms and conversions.
    Text hmsToSeconds(TextView text) const;
    Text secondsToHms(Text& text);
    Text Calculate(std::int16_t op, Text text0, Text text1, std::int16_t sign0, std::int16_t sign1);
    void clearRegisters();

    // Press operations.
    void pressDigit(std::int16_t Index);
    void pressPoint();
    void clearEntry();
    void pressOperator(std::int16_t op);
    void pressEquals();
    void pressUnit(std::int16_t unit);
    void pressPercent();
    void pressRoot();
    void toggleSecondsMode();
    void toggleUnitEntry();
    void applyMode();
    void clearAll();

    // Display rendering.
    void renderDisplay();

    // History tape and recall.
    void addTapeLine(std::int16_t index, std::int16_t op);
    void replaceTapeOperator(std::int16_t op);
    void selectTapeLine(int line);   // the first click of a double-click; -1 for none
    void recallLine();                   // the double-click handler
    void historyWindowClosed();          // the History window's unload handler

    // Window events, as the main window wires them.
    bool mouseDownOnKey(KeyId key);       // false when the button is disabled
    void mouseUpOnKey(KeyId key);
    void mouseMoveOnSurface();
    void keyDown(int vkCode);
    void keyUp(int vkCode);
    void mainWindowResized();

    // Function keys.
    void toggleHistoryWindow();
    void toggleAboutBox();
    void aboutBoxClosed();             // OK or the box's close command
    void toggleClock();
    void idleTimerFired();
    Text clipboardText() const;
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
    void readPosition();
    std::int16_t readSettingNumber(const char16_t* section, const char16_t* key);
    void reportOverflow(const Text& message);
    void makeAutoUnitAvailable();

    BuildTexts build_;
    Ports ports_;
};

}  // namespace zandrel
