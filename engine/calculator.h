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
    Text TitleText;
    Text VerText;
    Text ForText;
};
BuildTexts Build32();
BuildTexts Build16();

struct CoreState {
    std::array<Text, 5> Reg{};
    std::array<std::int16_t, 5> RegSign{};
    std::int16_t CurReg = 0;
    std::int16_t PendingOp = 0;
    std::int16_t HmsMode = 0;
    std::int16_t HmsModeSaved = 0;
    std::int16_t DigitCount = 0;
    std::int16_t DotStage = 0;
    std::int16_t SignToggled = 0;
    std::int16_t ResultSign = 0;
    std::int16_t UnitSavedReg = 0;
    std::int32_t MaxSeconds = 0;
    std::int16_t HmsWidth = 0;
    std::int16_t SecWidth = 0;
    std::array<Text, 9> OpSymbol{};
    std::array<Text, 3> ModeName{};
    std::array<Text, 3> SignSymbol{};
    std::array<Text, 3> UnitKeyCaption{};
};

struct LifecycleState {
    std::int16_t Loading = 0;
    std::int16_t HisVisible = 0;
    std::int16_t AboutVisible = 0;
    Text TitleText, VerText, ForText;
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

    CoreState s;
    KeypadModel pad;
    DisplayModel display;
    Tape tape;
    LifecycleState life;

    // Text forms and conversions.
    Text Hms_To_Sec(TextView text) const;
    Text Sec_To_Hms(Text& text);
    Text Calculate(std::int16_t op, Text text0, Text text1, std::int16_t sign0, std::int16_t sign1);
    void Reg_Clear();

    // Press operations.
    void key_down(std::int16_t Index);
    void Kanma_Down();
    void Ce_Down();
    void Enzan_Down(std::int16_t op);
    void Eq_Down();
    void H_Down(std::int16_t unit);
    void Per_Down();
    void Root_Down();
    void Hms_Down();
    void Unit_Down();
    void MODE_INIT();
    void AC_DOWN();

    // Display rendering.
    void DispTm();

    // History tape and recall.
    void His_Add(std::int16_t index, std::int16_t op);
    void His_Replace_Op(std::int16_t op);
    void SelectTapeLine(int line);   // the first click of a double-click; -1 for none
    void Recall();                   // the double-click handler
    void HistoryUnloaded();          // the History window's unload handler

    // Window events, as the main window wires them.
    bool MouseDown(KeyId key);       // false when the button is disabled
    void MouseUp(KeyId key);
    void MouseMove();
    void KeyDown(int vkCode);
    void KeyUp(int vkCode);
    void ResizeHandler();

    // Function keys.
    void His_Click();
    void About_Click();
    void About_Closed();             // OK or the box's close command
    void NowTime_Click();
    void Timer1_Tick();
    Text ClipboardText() const;
    void CLIP_COPY_Click();
    void OFF_Click();

    // Startup and shutdown.
    void Load();                     // the main window's load handler
    void Form_Init();
    void Set_Version_Text();
    void Unload_Zandrel();
    void UnloadHandler();            // the main window closed by the system

    static Text ClockText(const DateTime& now);

private:
    void ReadPosition();
    std::int16_t ReadInt16(const char16_t* section, const char16_t* key);
    void Overflow(const Text& message);
    void MakeAutoUnitAvailable();

    BuildTexts build_;
    Ports ports_;
};

}  // namespace zandrel
