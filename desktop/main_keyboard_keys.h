// Typing on a keyboard without a numeric keypad: with the option on, the
// main keyboard's digits, point and comma, + - * / = act as the keypad's
// keys, by the character the key types under the layout in use (so an
// AZERTY keyboard's digits, which take Shift, and a German keyboard's
// Shift+7 for / work as printed on them).
#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <QList>
#include <array>
#include <optional>

#include "desktop/keyboard_map.h"
#include "engine/keypad/key_code.h"

namespace zandrel::gui {

// The keypad's key of a character the main keyboard types (its digits,
// point, * + - /, and Enter for =), KeyCode::None for a character that is
// none of these. A comma is the point.
KeyCode keypadCodeOfCharacter(char32_t character);

// The key a key event stands for: the paste keys (Ctrl+V, Shift+Insert)
// pressed or released, otherwise the physical letters' keyCodeOf. With
// typeWithMainKeyboard, a main-keyboard key typing one of the characters
// above without Ctrl, Alt or Meta is the keypad's key; its release is the
// same key, whatever the modifiers say by then. Without it, exactly the
// keyboard table as ever (the top-row digits do nothing).
// It remembers, for each X keycode whose press was taken as a keypad key,
// that key until the release: Shift let go first must not turn the release
// of the key that typed * into the release of an 8.
class MainKeyboardKeys {
public:
    KeyCode keyboardCode(const QKeyEvent& event, bool typeWithMainKeyboard);

private:
    bool isPasteKey(const QKeyEvent& key);

    std::optional<QList<QKeySequence>> pasteBindings_;
    PhysicalLetters letters_;
    std::array<KeyCode, 256> pressedAs_{};
};

}  // namespace zandrel::gui
