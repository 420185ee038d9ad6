/*
 * Turns a key event into the calculator's KeyCode in three stages: paste keys first, then a
 * release whose press was remembered, then the typed character or the physical key table. The
 * pressedAs_ array links a press to its later release, so events must pass through the same object
 * in the order they arrive.
 */
#include "desktop/main_keyboard_keys.h"

#include <array>

namespace zandrel::gui {

namespace {

constexpr unsigned kTrackedKeycodes = 256;
// Keycode 0 means the event carries no scan code, so such keys would all share one slot; the upper
// bound keeps the index inside pressedAs_.
bool tracked(unsigned keycode) { return keycode > 0 && keycode < kTrackedKeycodes; }

}  // namespace

// Ctrl+V (or what the platform pastes with) and Shift+Insert: the event
// matched as QKeyEvent::matches does, against the platform's bindings read
// once (matches reads them at every key).
bool MainKeyboardKeys::isPasteKey(const QKeyEvent& key) {
    if (!pasteBindings_) pasteBindings_ = QKeySequence::keyBindings(QKeySequence::Paste);
    // Bindings carry neither of these two bits, so leaving them in would make the comparison fail.
    const uint searched = (key.modifiers() | key.key()) & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (pasteBindings_->contains(QKeySequence(static_cast<int>(searched)))) return true;
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return key.key() == Qt::Key_Insert && mods == Qt::ShiftModifier;
}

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

KeyCode MainKeyboardKeys::keyboardCode(const QKeyEvent& event, bool typeWithMainKeyboard) {
    if (isPasteKey(event)) return KeyCode::Paste;
    const unsigned keycode = event.nativeScanCode();
    const bool press = event.type() == QEvent::KeyPress;
    if (!press && tracked(keycode) && pressedAs_[keycode] != KeyCode::None) {
        const KeyCode code = pressedAs_[keycode];
        // An auto-repeat release keeps the entry, as the key is still down and its final release
        // must find it.
        if (!event.isAutoRepeat()) pressedAs_[keycode] = KeyCode::None;
        return code;
    }
    constexpr Qt::KeyboardModifiers kNotTyping = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;
    if (typeWithMainKeyboard && !(event.modifiers() & kNotTyping) && event.text().size() == 1) {
        // With a US layout Shift+8 types *, so this gives NumpadMultiply, and slot 8's keycode
        // keeps it even if Shift goes up first.
        if (const KeyCode code = keypadCodeOfCharacter(event.text().at(0).unicode()); code != KeyCode::None) {
            if (press && tracked(keycode)) pressedAs_[keycode] = code;
            return code;
        }
    }
    return letters_.keyCodeOf(event.key(), event.modifiers(), keycode);
}

}  // namespace zandrel::gui
