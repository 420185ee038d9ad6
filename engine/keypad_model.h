// The keypad as a model: faces, captions, buttons and the pressed-key code.
#pragma once

#include <array>
#include <cstdint>

#include "engine/text.h"

namespace zandrel {

// The four holder pictures. A face shows a picture exactly when it refers to
// the same holder; the two pairs hold equal drawings in distinct objects.
enum class Face : std::uint8_t { None, Pressed, Released, WidePressed, WideReleased };

// The 25 keys of the keypad. Digits come first so that a digit is its index.
enum class KeyId : std::uint8_t {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Add, Subtract, Multiply, Divide,
    Root, Percent, ClearEntry, ClearAll,
    Hours, Minutes, Seconds,
    Point, Equals,
    AutoUnit, SecondsMode,
};
inline constexpr int kKeyCount = 25;

constexpr KeyId digitKey(int d) { return static_cast<KeyId>(d); }
constexpr KeyId operatorKey(int op) { return static_cast<KeyId>(static_cast<int>(KeyId::Add) + op - 1); }
constexpr KeyId unitKey(int unit) { return static_cast<KeyId>(static_cast<int>(KeyId::Hours) + unit); }

// Colours as &H00BBGGRR&.
inline constexpr std::uint32_t kWhite = 0x00FFFFFF;
inline constexpr std::uint32_t kLightGrey = 0x00C0C0C0;

struct KeyState {
    Face face = Face::None;  // the face; none until the first releaseAllKeys
    int faceWrites = 0;            // how often the face's picture was written
    Text caption;                     // caption label
    std::uint32_t captionColor = kWhite;
    bool enabled = true;              // the button under the face
    Text buttonCaption;               // read only for the two mode keys
    std::int16_t code = 0;            // what heldKey takes on a press
    bool wide = false;                // uses the WidePressed / WideReleased pair

    Face pressedFace() const { return wide ? Face::WidePressed : Face::Pressed; }
    Face releasedFace() const { return wide ? Face::WideReleased : Face::Released; }
    void setFace(Face f) {
        face = f;
        ++faceWrites;
    }
};

struct KeypadModel {
    KeypadModel();

    std::array<KeyState, kKeyCount> keys;
    std::int16_t heldKey = 0;
    std::uint32_t dimColour = 0;
    std::uint32_t litColour = 0;
    std::int16_t KC_UNIT = 0, KC_AC = 0, KC_CE = 0, KC_PER = 0, KC_ROOT = 0, KC_OP = 0,
                 KC_EQ = 0, KC_POINT = 0, KC_AUTOUNIT = 0, KC_HMSSEC = 0;

    KeyState& operator[](KeyId k) { return keys[static_cast<int>(k)]; }
    const KeyState& operator[](KeyId k) const { return keys[static_cast<int>(k)]; }

    // Availability halves, each written only when it differs.
    void setEnabled(KeyId k, bool on);
    void setColour(KeyId k, std::uint32_t color);
    void makeAvailable(KeyId k) { setEnabled(k, true); setColour(k, litColour); }
    void makeUnavailable(KeyId k) { setEnabled(k, false); setColour(k, dimColour); }
    void light(KeyId k) { setColour(k, litColour); }
    void dim(KeyId k) { setColour(k, dimColour); }
    bool isAvailable(KeyId k) const { return (*this)[k].enabled; }

    // The face shows pressed (written without comparing) and heldKey
    // takes its code.
    void showPressed(KeyId k);
    // Restores the faces that heldKey names and clears it.
    void releaseHeldKey();
    // Restores every face; heldKey keeps its value.
    void releaseAllKeys();
    // The released picture, written only when the face shows another one.
    void restore(KeyId k);
};

// The idle and clock timer as a model: interval and enabled state.
// Setting the interval or enabling starts the count anew; `restarts` tells
// the real timer that it happened.
struct TimerModel {
    int interval = 0;
    bool enabled = true;
    int restarts = 0;

    void SetInterval(int ms) { interval = ms; ++restarts; }
    void setEnabled(bool on) { enabled = on; ++restarts; }
};

// Captions of the display labels and the title strip.
struct DisplayModel {
    Text value;
    Text sign = u"Label1";
    Text operatorSymbol = u"Label2";
    Text modeName;
    Text title = u"Zandrel";
    Text windowCaption = u"ZANDREL";
    TimerModel idleTimer;
};

}  // namespace zandrel
