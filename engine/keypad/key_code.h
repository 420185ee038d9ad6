// The keyboard keys as the calculator reads them. The desktop's key map
// turns its toolkit's key events into these.
#pragma once

#include <cstdint>

namespace zandrel {

enum class KeyCode : std::uint8_t {
    None,  // a key the calculator does not read (Shift alone, F1, a letter with an accent...)
    Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    NumpadMultiply, NumpadAdd, NumpadSubtract, NumpadDecimal, NumpadDivide,
    Enter, Space, End, Home, Delete,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,  // top row
    Paste,  // Ctrl+V or Shift+Insert
    Backspace,
};

constexpr KeyCode numpadDigit(int d) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Numpad0) + d);
}
constexpr KeyCode letter(char c) { return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A')); }
constexpr KeyCode topRowDigit(int d) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + d);
}

}  // namespace zandrel
