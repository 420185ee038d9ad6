// The keypad as a model: faces, captions, buttons and the pressed-key code.
#pragma once

#include <array>
#include <cstdint>

#include "engine/text.h"

namespace zandrel {

// The four holder pictures. A face shows a picture exactly when it refers to
// the same holder; the two pairs hold equal drawings in distinct objects.
enum class Picture : std::uint8_t { None, Key_On, Key_Off, L_Key_On, L_Key_Off };

// The 25 keys of the keypad. Digits come first so that a digit is its index.
enum class KeyId : std::uint8_t {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Plus, Minus, Times, Divide,
    Root, Percent, CE, AC,
    UnitH, UnitM, UnitS,
    Point, Equals,
    AutoUnit, HmsSec,
};
inline constexpr int kKeyCount = 25;

constexpr KeyId DigitKey(int d) { return static_cast<KeyId>(d); }
constexpr KeyId OperatorKey(int op) { return static_cast<KeyId>(static_cast<int>(KeyId::Plus) + op - 1); }
constexpr KeyId UnitKey(int unit) { return static_cast<KeyId>(static_cast<int>(KeyId::UnitH) + unit); }

// Colours as &H00BBGGRR&.
inline constexpr std::uint32_t kWhite = 0x00FFFFFF;
inline constexpr std::uint32_t kLightGrey = 0x00C0C0C0;

struct KeyFace {
    Picture picture = Picture::None;  // the face; none until the first Init_Button
    int pictureWrites = 0;            // how often the face's picture was written
    Text caption;                     // caption label
    std::uint32_t captionColor = kWhite;
    bool enabled = true;              // the button under the face
    Text buttonCaption;               // read only for the two mode keys
    std::int16_t code = 0;            // what PressedKey takes on a press
    bool wide = false;                // uses the L_Key_On / L_Key_Off pair

    Picture Pressed() const { return wide ? Picture::L_Key_On : Picture::Key_On; }
    Picture Released() const { return wide ? Picture::L_Key_Off : Picture::Key_Off; }
    void SetPicture(Picture p) {
        picture = p;
        ++pictureWrites;
    }
};

struct KeypadModel {
    KeypadModel();

    std::array<KeyFace, kKeyCount> keys;
    std::int16_t PressedKey = 0;
    std::uint32_t DimColor = 0;
    std::uint32_t LitColor = 0;
    std::int16_t KC_UNIT = 0, KC_AC = 0, KC_CE = 0, KC_PER = 0, KC_ROOT = 0, KC_OP = 0,
                 KC_EQ = 0, KC_POINT = 0, KC_AUTOUNIT = 0, KC_HMSSEC = 0;

    KeyFace& operator[](KeyId k) { return keys[static_cast<int>(k)]; }
    const KeyFace& operator[](KeyId k) const { return keys[static_cast<int>(k)]; }

    // Availability halves, each written only when it differs.
    void Enable(KeyId k, bool on);
    void Colour(KeyId k, std::uint32_t color);
    void On(KeyId k) { Enable(k, true); Colour(k, LitColor); }
    void Off(KeyId k) { Enable(k, false); Colour(k, DimColor); }
    void Lit(KeyId k) { Colour(k, LitColor); }
    void Dim(KeyId k) { Colour(k, DimColor); }
    bool Available(KeyId k) const { return (*this)[k].enabled; }

    // The face shows pressed (written without comparing) and PressedKey
    // takes its code.
    void Face_Press(KeyId k);
    // Restores the faces that PressedKey names and clears it.
    void Key_Release();
    // Restores every face; PressedKey keeps its value.
    void Init_Button();
    // The released picture, written only when the face shows another one.
    void Restore(KeyId k);
};

// The idle and clock timer as a model: interval and enabled state.
// Setting the interval or enabling starts the count anew; `restarts` tells
// the real timer that it happened.
struct TimerModel {
    int interval = 0;
    bool enabled = true;
    int restarts = 0;

    void SetInterval(int ms) { interval = ms; ++restarts; }
    void Enable(bool on) { enabled = on; ++restarts; }
};

// Captions of the display labels and the title strip.
struct DisplayModel {
    Text Disp;
    Text Hugou = u"Label1";
    Text ENZANSI = u"Label2";
    Text MODE;
    Text Title = u"Zandrel";
    Text WindowCaption = u"ZANDREL";
    TimerModel Timer1;
};

}  // namespace zandrel
