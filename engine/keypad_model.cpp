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
    {KeyId::Plus, u"+", u"＋", false},    {KeyId::Minus, u"－", u"－", false},
    {KeyId::Times, u"×", u"×", false},    {KeyId::Divide, u"÷", u"÷", false},
    {KeyId::Root, u"√", u"√", false},     {KeyId::Percent, u"％", u"%", false},
    {KeyId::CE, u"CE", u"CE", false},     {KeyId::AC, u"AC", u"AC", false},
    {KeyId::UnitH, u"H", u"H", false},    {KeyId::UnitM, u"M", u"M", false},
    {KeyId::UnitS, u"S", u"S", false},    {KeyId::Point, u".", u".", false},
    {KeyId::Equals, u"=", u"=", false},
    {KeyId::AutoUnit, u"Auto>Unit", u"Auto→Unit", true},
    {KeyId::HmsSec, u"HMS>S", u"HMS→S", true},
};

}  // namespace

KeypadModel::KeypadModel() {
    for (const KeyDefinition& d : kKeys) {
        KeyFace& f = (*this)[d.id];
        f.caption = d.caption;
        f.buttonCaption = d.buttonCaption;
        f.wide = d.wide;
    }
    for (int d = 0; d < 10; ++d) keys[d].code = static_cast<std::int16_t>(10 + d);
    // The unit keys start disabled in the window definition.
    for (int u = 0; u < 3; ++u) (*this)[UnitKey(u)].enabled = false;
}

void KeypadModel::Enable(KeyId k, bool on) {
    KeyFace& f = (*this)[k];
    if (f.enabled != on) f.enabled = on;
}

void KeypadModel::Colour(KeyId k, std::uint32_t color) {
    KeyFace& f = (*this)[k];
    if (f.captionColor != color) f.captionColor = color;
}

void KeypadModel::Face_Press(KeyId k) {
    KeyFace& f = (*this)[k];
    f.SetPicture(f.Pressed());
    PressedKey = f.code;
}

void KeypadModel::Restore(KeyId k) {
    KeyFace& f = (*this)[k];
    if (f.picture != f.Released()) f.SetPicture(f.Released());
}

void KeypadModel::Key_Release() {
    if (PressedKey == 0) return;
    const int code = PressedKey;
    if (code >= 10 && code <= 19) {
        Restore(DigitKey(code - 10));
    } else if (code == 20) {
        for (int u = 0; u < 3; ++u) Restore(UnitKey(u));
    } else if (code == 21) {
        Restore(KeyId::AC);
    } else if (code == 22) {
        Restore(KeyId::CE);
    } else if (code == 23) {
        Restore(KeyId::Percent);
    } else if (code == 24) {
        Restore(KeyId::Root);
    } else if (code == 25) {
        for (int op = 1; op <= 4; ++op) Restore(OperatorKey(op));
    } else if (code == 26) {
        Restore(KeyId::Equals);
    } else if (code == 27) {
        Restore(KeyId::Point);
    } else if (code == 28) {
        Restore(KeyId::AutoUnit);
    } else if (code == 29) {
        Restore(KeyId::HmsSec);
    }
    PressedKey = 0;
}

void KeypadModel::Init_Button() {
    static constexpr KeyId order[] = {
        KeyId::Digit0, KeyId::Digit1, KeyId::Digit2, KeyId::Digit3, KeyId::Digit4,
        KeyId::Digit5, KeyId::Digit6, KeyId::Digit7, KeyId::Digit8, KeyId::Digit9,
        KeyId::Equals, KeyId::Point,  KeyId::Plus,   KeyId::Minus,  KeyId::Times,
        KeyId::Divide, KeyId::UnitH,  KeyId::UnitM,  KeyId::UnitS,  KeyId::Root,
        KeyId::Percent, KeyId::CE,    KeyId::AC,     KeyId::AutoUnit, KeyId::HmsSec,
    };
    for (KeyId k : order) Restore(k);
}

}  // namespace zandrel
