// Qt key events as the Windows virtual-key codes the keyboard handlers know.
#pragma once

#include <Qt>

#include "engine/keypad/key_code.h"

namespace zandrel::gui {

// The code of a key: keypad digits (only with the keypad modifier) 96..105,
// keypad operators 106/107/109/111 and decimal point 110, letters 65..90
// whatever Shift, Ctrl or Alt say, Enter 13, Space 32, End 35, Home 36,
// Delete 46 (so the keypad's 7, 1 and point with NumLock off act the same),
// top-row digits 48..57, and the usual codes of other named keys. 0 for a key
// without a code; no code but 96..111 stands for a keypad key.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The same, where the keyboard's letters mean physical keys: a key that
// types a character other than A..Z (a letter of another script as under a
// Russian or Greek layout, a vowel sign or tone mark as under a Hindi or
// Thai one) is the Latin letter that key bears in the keymap's first Latin
// layout, or in the US layout where the keymap has none; a key without such
// a letter, and a keypad key, keeps the code of what it types.
// nativeScanCode is the key event's (the X keycode); 0 leaves the symbol's code.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers, unsigned nativeScanCode);

// The Latin letter ('A'..'Z') of an X keycode as above, 0 for none.
int latinLetterOfKey(unsigned keycode);

// The calculator's key for a code of virtualKey: 96..105 the keypad digits,
// 106 NumpadMultiply, 107 NumpadAdd, 109 NumpadSubtract, 110 NumpadDecimal,
// 111 NumpadDivide, 13 Enter, 32 Space, 35 End, 36 Home, 46 Delete, 65..90
// the letters, 48..57 the top-row digits; KeyCode::None for any other code.
KeyCode engineKeyCode(int virtualKey);

}  // namespace zandrel::gui
