// The 25 keys of the keypad, one row each: everything that names a key or
// places it in a group. The widgets, the routing, the batch names and the
// keyboard read this table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/calc/codes.h"
#include "engine/keypad/key_code.h"

namespace zandrel {

// Digits come first so that a digit is its index.
enum class KeyId : std::uint8_t {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Add, Subtract, Multiply, Divide,
    Root, Percent, ClearEntry, ClearAll,
    Hours, Minutes, Seconds,
    Point, Equals,
    AutoUnit, SecondsMode,
};
inline constexpr int kKeyCount = 25;

constexpr bool isDigit(KeyId k) { return static_cast<int>(k) <= 9; }
constexpr int digitOf(KeyId k) { return static_cast<int>(k); }
constexpr KeyId digitKey(int d) { return static_cast<KeyId>(d); }
constexpr Operator operatorOf(KeyId k) {
    return static_cast<Operator>(static_cast<int>(Operator::Add) + static_cast<int>(k) - static_cast<int>(KeyId::Add));
}
constexpr KeyId unitKey(Unit unit) { return static_cast<KeyId>(static_cast<int>(KeyId::Hours) + static_cast<int>(unit)); }
constexpr Unit unitOf(KeyId k) { return static_cast<Unit>(static_cast<int>(k) - static_cast<int>(KeyId::Hours)); }

// What pressing a key does; the digit, the operator or the unit comes from
// the key itself (digitOf, operatorOf, unitOf).
enum class KeyAction : std::uint8_t {
    Digit, Point, Operator, Equals, Unit, Percent, Root, ClearEntry, ClearAll, SecondsMode, AutoUnit,
};

// The keys whose faces a release restores together: the four operator keys
// are one group, so are the three unit keys; every other key is a group of
// its own.
enum class KeyGroup : std::uint8_t {
    None,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Units, ClearAll, ClearEntry, Percent, Root, Operators, Equals, Point, AutoUnit, SecondsMode,
};

struct KeyRow {
    KeyId id;
    std::string_view batchName;   // the name scripts press it by
    const char16_t* caption;      // the caption drawn on the face at start
    const char16_t* buttonCaption;  // the button's own caption, which the mode keys show
    bool wide;                    // drawn with the wide pair of faces
    KeyGroup group;
    KeyAction action;
    const char16_t* spokenName;   // what a screen reader says; empty: the caption, spoken
    std::array<KeyCode, 2> keyboard;  // the keyboard keys that press it
};

const KeyRow& keyRow(KeyId key);
const std::array<KeyRow, kKeyCount>& keyTable();
inline KeyGroup keyGroup(KeyId key) { return keyRow(key).group; }

// The key of a batch name ("0" … "9", ".", "+", "-", "*", "/", "=", "H",
// "M", "S", "%", "R", "CE", "AC", "HMS", "UNIT").
std::optional<KeyId> keyNamed(std::string_view name);
// The key a keyboard key presses.
std::optional<KeyId> keyFor(KeyCode code);

}  // namespace zandrel
