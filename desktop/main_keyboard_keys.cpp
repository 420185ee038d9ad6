#include "desktop/main_keyboard_keys.h"

#include <array>

#include "desktop/keyboard_map.h"

namespace zandrel::gui {

namespace {

// For each X keycode whose press was taken as a keypad key, that key's
// code until its release: Shift let go first must not turn the release of
// the key that typed * into the release of an 8.
std::array<int, 256> pressedAs{};

bool tracked(unsigned keycode) { return keycode > 0 && keycode < pressedAs.size(); }

}  // namespace

int keypadCodeOfCharacter(char32_t c) {
    if (c >= U'0' && c <= U'9') return 96 + static_cast<int>(c - U'0');
    switch (c) {
        case U'.':
        case U',': return 110;
        case U'*': return 106;
        case U'+': return 107;
        case U'-': return 109;
        case U'/': return 111;
        case U'=': return 13;
        default: return 0;
    }
}

int keyboardCode(const QKeyEvent& event, bool typeWithMainKeyboard) {
    const unsigned keycode = event.nativeScanCode();
    const bool press = event.type() == QEvent::KeyPress;
    if (!press && tracked(keycode) && pressedAs[keycode] != 0) {
        const int code = pressedAs[keycode];
        if (!event.isAutoRepeat()) pressedAs[keycode] = 0;
        return code;
    }
    constexpr Qt::KeyboardModifiers kNotTyping = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;
    if (typeWithMainKeyboard && !(event.modifiers() & kNotTyping) && event.text().size() == 1) {
        if (const int code = keypadCodeOfCharacter(event.text().at(0).unicode())) {
            if (press && tracked(keycode)) pressedAs[keycode] = code;
            return code;
        }
    }
    return virtualKey(event.key(), event.modifiers(), keycode);
}

}  // namespace zandrel::gui
