// The keypad as a model: faces, captions, buttons and the held key.
#pragma once

#include <array>
#include <cstdint>

#include "engine/text.h"
#include "engine/calculator_state.h"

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
constexpr KeyId operatorKey(Operator op) {
    return static_cast<KeyId>(static_cast<int>(KeyId::Add) + static_cast<int>(op) - static_cast<int>(Operator::Add));
}
constexpr KeyId unitKey(Unit unit) { return static_cast<KeyId>(static_cast<int>(KeyId::Hours) + static_cast<int>(unit)); }
inline constexpr std::array<Unit, 3> kUnits = {Unit::Hours, Unit::Minutes, Unit::Seconds};

// What heldKey remembers of a press: the keys whose faces a release
// restores together. The four operator keys are one group, so are the
// three unit keys; every other key is a group of its own.
enum class KeyGroup : std::uint8_t {
    None,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Units, ClearAll, ClearEntry, Percent, Root, Operators, Equals, Point, AutoUnit, SecondsMode,
};
KeyGroup keyGroup(KeyId k);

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
    KeyGroup heldKey = KeyGroup::None;
    std::uint32_t dimColour = 0;  // set at startup
    std::uint32_t litColour = 0;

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
    // takes its group.
    void showPressed(KeyId k);
    // Restores the faces of heldKey's group and clears it.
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

    void setInterval(int ms) { interval = ms; ++restarts; }
    void setEnabled(bool on) { enabled = on; ++restarts; }
};

// The design captions the sign and operator labels show until the first
// rendering.
inline constexpr char16_t kInitialSignCaption[] = u"Label1";
inline constexpr char16_t kInitialOperatorCaption[] = u"Label2";

// Captions of the display labels and the title strip.
struct DisplayModel {
    Text value;
    Text sign = kInitialSignCaption;
    Text operatorSymbol = kInitialOperatorCaption;
    Text modeName;
    Text title = u"Zandrel";
    Text windowCaption = u"ZANDREL";
    TimerModel idleTimer;
};

}  // namespace zandrel
