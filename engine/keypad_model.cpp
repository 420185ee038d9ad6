/*
 * Sets up each key's captions and width from a constant table, then tracks pressed faces, enabled
 * buttons and caption colors. showPressed changes one face and remembers the key's group in
 * heldKey; releaseHeldKey restores the keys of that group and forgets it. keyGroup serves both
 * steps, so a key's group decides which faces come up together.
 */
#include "engine/keypad_model.h"

namespace zandrel {

namespace {

struct KeyDefinition {
    KeyId id;
    const char16_t* caption;        // the caption label's design text
    const char16_t* buttonCaption;  // the button's own caption
    bool wide;
};

// Design texts of the window definition.
constexpr KeyDefinition kKeys[kKeyCount] = {
    {KeyId::Digit0, u"0", u"0", false}, {KeyId::Digit1, u"1", u"1", false},
    {KeyId::Digit2, u"2", u"2", false}, {KeyId::Digit3, u"3", u"3", false},
    {KeyId::Digit4, u"4", u"4", false}, {KeyId::Digit5, u"5", u"5", false},
    {KeyId::Digit6, u"6", u"6", false}, {KeyId::Digit7, u"7", u"7", false},
    {KeyId::Digit8, u"8", u"8", false}, {KeyId::Digit9, u"9", u"9", false},
    {KeyId::Add, u"+", u"＋", false},    {KeyId::Subtract, u"－", u"－", false},
    {KeyId::Multiply, u"×", u"×", false},    {KeyId::Divide, u"÷", u"÷", false},
    {KeyId::Root, u"√", u"√", false},     {KeyId::Percent, u"％", u"%", false},
    {KeyId::ClearEntry, u"CE", u"CE", false},     {KeyId::ClearAll, u"AC", u"AC", false},
    {KeyId::Hours, u"H", u"H", false},    {KeyId::Minutes, u"M", u"M", false},
    {KeyId::Seconds, u"S", u"S", false},    {KeyId::Point, u".", u".", false},
    {KeyId::Equals, u"=", u"=", false},
    {KeyId::AutoUnit, u"Auto>Unit", u"Auto→Unit", true},
    {KeyId::SecondsMode, u"HMS>S", u"HMS→S", true},
};

}  // namespace

// Operators and units share a group each, and the remaining keys have their own. Digits are mapped
// by arithmetic instead of by a case.
KeyGroup keyGroup(KeyId k) {
    switch (k) {
        case KeyId::Add:
        case KeyId::Subtract:
        case KeyId::Multiply:
        case KeyId::Divide: return KeyGroup::Operators;
        case KeyId::Hours:
        case KeyId::Minutes:
        case KeyId::Seconds: return KeyGroup::Units;
        case KeyId::Root: return KeyGroup::Root;
        case KeyId::Percent: return KeyGroup::Percent;
        case KeyId::ClearEntry: return KeyGroup::ClearEntry;
        case KeyId::ClearAll: return KeyGroup::ClearAll;
        case KeyId::Point: return KeyGroup::Point;
        case KeyId::Equals: return KeyGroup::Equals;
        case KeyId::AutoUnit: return KeyGroup::AutoUnit;
        case KeyId::SecondsMode: return KeyGroup::SecondsMode;
        default: break;  // a digit
    }
    // Digit3 gives the group three past KeyGroup::Digit0, so the digit groups must follow each
    // other in the order of the digit ids. A new key without a case above would also land here and
    // get whatever value lies that far along.
    return static_cast<KeyGroup>(static_cast<int>(KeyGroup::Digit0) + static_cast<int>(k));
}

KeypadModel::KeypadModel() {
    // Rows are placed by their id, so their order is free. The count is not: a row left out would
    // be zero-filled and bring null captions.
    for (const KeyDefinition& d : kKeys) {
        KeyState& f = (*this)[d.id];
        f.caption = d.caption;
        f.buttonCaption = d.buttonCaption;
        f.wide = d.wide;
    }
    // The unit keys start disabled in the window definition.
    for (Unit u : kUnits) (*this)[unitKey(u)].enabled = false;
}

void KeypadModel::setEnabled(KeyId k, bool on) {
    KeyState& f = (*this)[k];
    // Writes only on a change, so repeating a call leaves the key's state untouched.
    if (f.enabled != on) f.enabled = on;
}

void KeypadModel::setColour(KeyId k, std::uint32_t color) {
    KeyState& f = (*this)[k];
    if (f.captionColor != color) f.captionColor = color;
}

void KeypadModel::showPressed(KeyId k) {
    KeyState& f = (*this)[k];
    f.setFace(f.pressedFace());
    // The group is kept, not the key, so a later press in another group replaces it and
    // releaseHeldKey no longer restores the earlier key.
    heldKey = keyGroup(k);
}

void KeypadModel::restore(KeyId k) {
    KeyState& f = (*this)[k];
    // A key already showing its released face is skipped, whereas showPressed calls setFace every
    // time.
    if (f.face != f.releasedFace()) f.setFace(f.releasedFace());
}

void KeypadModel::releaseHeldKey() {
    if (heldKey == KeyGroup::None) return;
    // With Add held, this restores all four operator keys, whichever of them were pressed.
    for (int k = 0; k < kKeyCount; ++k)
        if (keyGroup(static_cast<KeyId>(k)) == heldKey) restore(static_cast<KeyId>(k));
    // Cleared last, because the loop above still compares against it.
    heldKey = KeyGroup::None;
}

void KeypadModel::releaseAllKeys() {
    static constexpr KeyId order[] = {
        KeyId::Digit0, KeyId::Digit1, KeyId::Digit2, KeyId::Digit3, KeyId::Digit4,
        KeyId::Digit5, KeyId::Digit6, KeyId::Digit7, KeyId::Digit8, KeyId::Digit9,
        KeyId::Equals, KeyId::Point,  KeyId::Add,   KeyId::Subtract,  KeyId::Multiply,
        KeyId::Divide, KeyId::Hours,  KeyId::Minutes,  KeyId::Seconds,  KeyId::Root,
        KeyId::Percent, KeyId::ClearEntry,    KeyId::ClearAll,     KeyId::AutoUnit, KeyId::SecondsMode,
    };
    // The list has to name every key, as one left out would keep its pressed face. heldKey is not
    // touched here.
    for (KeyId k : order) restore(k);
}

}  // namespace zandrel
