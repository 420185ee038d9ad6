/*
 * Holds one constant row per key and answers lookups into it by id, by batch name and by keyboard
 * code. The row order matters: keyRow indexes straight into the table, while the other two lookups
 * walk it and return the first match. A compile-time check ties the order to KeyId, so a misplaced
 * row stops the build instead of handing out another key's data.
 */
#include "engine/keypad/key_table.h"

namespace zandrel {

namespace {

using K = KeyId;
using G = KeyGroup;
using C = KeyCode;
using A = KeyAction;

constexpr std::array<KeyRow, kKeyCount> kKeys = {{
    {K::Digit0, "0", u"0", u"0", false, G::Digit0, A::Digit, u"0", {C::Numpad0, C::None}},
    {K::Digit1, "1", u"1", u"1", false, G::Digit1, A::Digit, u"1", {C::Numpad1, C::None}},
    {K::Digit2, "2", u"2", u"2", false, G::Digit2, A::Digit, u"2", {C::Numpad2, C::None}},
    {K::Digit3, "3", u"3", u"3", false, G::Digit3, A::Digit, u"3", {C::Numpad3, C::None}},
    {K::Digit4, "4", u"4", u"4", false, G::Digit4, A::Digit, u"4", {C::Numpad4, C::None}},
    {K::Digit5, "5", u"5", u"5", false, G::Digit5, A::Digit, u"5", {C::Numpad5, C::None}},
    {K::Digit6, "6", u"6", u"6", false, G::Digit6, A::Digit, u"6", {C::Numpad6, C::None}},
    {K::Digit7, "7", u"7", u"7", false, G::Digit7, A::Digit, u"7", {C::Numpad7, C::None}},
    {K::Digit8, "8", u"8", u"8", false, G::Digit8, A::Digit, u"8", {C::Numpad8, C::None}},
    {K::Digit9, "9", u"9", u"9", false, G::Digit9, A::Digit, u"9", {C::Numpad9, C::None}},
    {K::Add, "+", u"+", u"＋", false, G::Operators, A::Operator, u"Add", {C::NumpadAdd, C::None}},
    {K::Subtract, "-", u"－", u"－", false, G::Operators, A::Operator, u"Subtract", {C::NumpadSubtract, C::None}},
    {K::Multiply, "*", u"×", u"×", false, G::Operators, A::Operator, u"Multiply", {C::NumpadMultiply, C::None}},
    {K::Divide, "/", u"÷", u"÷", false, G::Operators, A::Operator, u"Divide", {C::NumpadDivide, C::None}},
    {K::Root, "R", u"√", u"√", false, G::Root, A::Root, u"Square root", {C::R, C::None}},
    {K::Percent, "%", u"％", u"%", false, G::Percent, A::Percent, u"Percent", {C::P, C::None}},
    {K::ClearEntry, "CE", u"CE", u"CE", false, G::ClearEntry, A::ClearEntry, u"Clear entry", {C::Delete, C::None}},
    {K::ClearAll, "AC", u"AC", u"AC", false, G::ClearAll, A::ClearAll, u"All clear", {C::Home, C::None}},
    {K::Hours, "H", u"H", u"H", false, G::Units, A::Unit, u"Hours", {C::H, C::None}},
    {K::Minutes, "M", u"M", u"M", false, G::Units, A::Unit, u"Minutes", {C::M, C::None}},
    {K::Seconds, "S", u"S", u"S", false, G::Units, A::Unit, u"Seconds", {C::S, C::None}},
    {K::Point, ".", u".", u".", false, G::Point, A::Point, u"Point", {C::NumpadDecimal, C::None}},
    {K::Equals, "=", u"=", u"=", false, G::Equals, A::Equals, u"Equals", {C::Enter, C::End}},
    {K::AutoUnit, "UNIT", u"Auto>Unit", u"Auto→Unit", true, G::AutoUnit, A::AutoUnit, u"", {C::U, C::None}},
    {K::SecondsMode, "HMS", u"HMS>S", u"HMS→S", true, G::SecondsMode, A::SecondsMode, u"", {C::Space, C::None}},
}};

// Proves that row k holds the key numbered k. It also catches a row left out: the array's missing
// tail is filled with zeros, so row 24 would carry id 0 and the check would fail.
constexpr bool tableInKeyOrder() {
    for (int k = 0; k < kKeyCount; ++k)
        if (static_cast<int>(kKeys[static_cast<std::size_t>(k)].id) != k) return false;
    return true;
}
static_assert(tableInKeyOrder(), "one row per key, in the order of KeyId");

}  // namespace

// A plain index with no range check, so key must be one of the KeyId enumerators.
const KeyRow& keyRow(KeyId key) { return kKeys[static_cast<std::size_t>(key)]; }

const std::array<KeyRow, kKeyCount>& keyTable() { return kKeys; }

// The match is exact and case-sensitive: "AC" gives ClearAll, "ac" gives nothing.
std::optional<KeyId> keyNamed(std::string_view name) {
    for (const KeyRow& row : kKeys)
        if (row.batchName == name) return row.id;
    return std::nullopt;
}

std::optional<KeyId> keyFor(KeyCode code) {
    // None fills the second keyboard slot of rows with a single keyboard key. Without this early
    // return it would match the first such row and press Digit0.
    if (code == KeyCode::None) return std::nullopt;
    // Both slots count, so Enter and End each give Equals.
    for (const KeyRow& row : kKeys)
        for (KeyCode c : row.keyboard)
            if (c == code) return row.id;
    return std::nullopt;
}

}  // namespace zandrel
