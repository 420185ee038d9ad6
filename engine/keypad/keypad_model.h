// The keypad as the window shows it: each key's face picture, caption,
// caption colour and button state, and the key held down. The keys are the
// command table's keypad rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/calc/calculation_state.h"
#include "engine/command/command_table.h"
#include "engine/tape/tape.h"
#include "engine/text.h"

namespace zandrel {

// The four face pictures. A face shows a picture exactly when it refers to
// the same picture; the two pairs hold equal drawings in distinct objects.
enum class Face : std::uint8_t { None, Pressed, Released, WidePressed, WideReleased };

// A colour as red, green and blue.
struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kLitColour{0xFF, 0xFF, 0xFF};  // white
inline constexpr Colour kDimColour{0xC0, 0xC0, 0xC0};  // light grey

// One key as shown.
struct KeyState {
    Face face = Face::None;  // none until the first release of every key
    Text caption;
    const char* spokenName = "";  // what a screen reader says for it, from its row (English)
    Colour captionColour = kLitColour;
    bool enabled = true;     // the button under the face takes presses
};

class KeypadModel {
public:
    KeypadModel();

    const KeyState& operator[](Command k) const { return keys_[keypadIndex(k)]; }
    const std::array<KeyState, kKeypadKeyCount>& keys() const { return keys_; }
    // The key held down, whose face and those of its group come up together.
    std::optional<Command> heldKey() const { return heldKey_; }

    // The face shows pressed and the key is held.
    void showPressed(Command k);
    // The face shows pressed; the held key stays.
    void showFacePressed(Command k);
    // The key is held without a change of face.
    void hold(Command k) { heldKey_ = k; }
    void forgetHeldKey() { heldKey_.reset(); }
    // The face shows released; the held key stays.
    void showReleased(Command k);
    // Restores the faces of the held key's group, and no key is held.
    void releaseHeldKey();
    // Restores every face; the held key stays.
    void releaseAllKeys();

    // Buttons and caption colors as the calculation's state allows.
    void showAvailability(const CalculationState& s, const Tape& tape);
    // The two mode keys' captions, as the display last showed the state.
    void showModeCaptions(const CalculationState& s);
    // The Auto/Unit key names the H:M:S mode at start, seconds mode included.
    void showStartCaption(Mode mode);
    // The two mode keys' captions with their spoken names, to be shown
    // again as they were.
    struct ModeCaption {
        Text caption;
        const char* spokenName = "";
    };
    struct ModeCaptions {
        ModeCaption autoUnit, secondsMode;
    };
    ModeCaptions modeCaptions() const { return {modeCaption(Command::AutoUnit), modeCaption(Command::SecondsMode)}; }
    void showModeCaptions(const ModeCaptions& captions) {
        showModeCaption(Command::AutoUnit, captions.autoUnit);
        showModeCaption(Command::SecondsMode, captions.secondsMode);
    }

private:
    KeyState& key(Command k) { return keys_[keypadIndex(k)]; }
    ModeCaption modeCaption(Command k) const { return {(*this)[k].caption, (*this)[k].spokenName}; }
    void showModeCaption(Command k, const ModeCaption& shown) {
        key(k).caption = shown.caption;
        key(k).spokenName = shown.spokenName;
    }

    std::array<KeyState, kKeypadKeyCount> keys_;
    std::optional<Command> heldKey_;
};

}  // namespace zandrel
