// Qt key events as the Windows virtual-key codes the keyboard handlers know.
#pragma once

#include <Qt>

namespace zandrel::gui {

// The code of a key: keypad digits (only with the keypad modifier) 96..105,
// keypad operators 106/107/109/111 and decimal point 110, letters 65..90
// whatever Shift, Ctrl or Alt say, Enter 13, Space 32, End 35, Home 36,
// Delete 46 (so the keypad's 7, 1 and point with NumLock off act the same),
// top-row digits 48..57, and the usual codes of other named keys. 0 for a key
// without a code; no code but 96..111 stands for a keypad key.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace zandrel::gui
