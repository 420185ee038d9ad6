#include "desktop/main_keyboard_keys.h"

#include <array>

#include "desktop/keyboard_map.h"

namespace zandrel::gui {

namespace {

// For each X keycode whose press was taken as a keypad key, that key's
// code until its release: Shift let go first must not turn the release of
// the key that typed * into the release of an 8.
std::array<KeyCode, 256> pressedAs{};

bool tracked(unsigned keycode) { return keycode > 0 && keycode < pressedAs.size(); }

}  // namespace

KeyCode keypadCodeOfCharacter(char32_t c) {
    if (c >= U'0' && c <= U'9') return numpadDigit(static_cast<int>(c - U'0'));
    switch (c) {
        case U'.':
        case U',': return KeyCode::NumpadDecimal;
        case U'*': return KeyCode::NumpadMultiply;
        case U'+': return KeyCode::NumpadAdd;
        case U'-': return KeyCode::NumpadSubtract;
        case U'/': return KeyCode::NumpadDivide;
        case U'=': return KeyCode::Enter;
        default: return KeyCode::None;
    }
}

KeyCode keyboardCode(const QKeyEvent& event, bool typeWithMainKeyboard) {
    const unsigned keycode = event.nativeScanCode();
    const bool press = event.type() == QEvent::KeyPress;
    if (!press && tracked(keycode) && pressedAs[keycode] != KeyCode::None) {
        const KeyCode code = pressedAs[keycode];
        if (!event.isAutoRepeat()) pressedAs[keycode] = KeyCode::None;
        return code;
    }
    constexpr Qt::KeyboardModifiers kNotTyping = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;
    if (typeWithMainKeyboard && !(event.modifiers() & kNotTyping) && event.text().size() == 1) {
        if (const KeyCode code = keypadCodeOfCharacter(event.text().at(0).unicode()); code != KeyCode::None) {
            if (press && tracked(keycode)) pressedAs[keycode] = code;
            return code;
        }
    }
    return keyCodeOf(event.key(), event.modifiers(), keycode);
}

}  // namespace zandrel::gui
