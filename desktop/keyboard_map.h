// Qt key events as the keyboard keys the calculator reads.
#pragma once

#include <Qt>
#include <array>
#include <memory>

#include "engine/keypad/key_code.h"

namespace zandrel::gui {

// The calculator's key of a Qt key: the keypad's digits, operators and
// point only with the keypad modifier (a keypad point that sends a comma
// is the point too), the letters whatever Shift, Ctrl or Alt say, the
// top-row digits, Enter and Return, Space, End, Home and Delete (so the
// keypad's 1, 7 and point with NumLock off act the same). KeyCode::None
// for every other key, the main block's + - * / and point among them.
KeyCode keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);

// The keyboard's letters as physical keys: for every X keycode, the Latin
// letter it bears in the keymap's first Latin layout, or in the US layout
// where the keymap has none. Read when first needed, and again after the
// keyboard mapping changes (setxkbmap, a new keyboard).
class PhysicalLetters {
public:
    PhysicalLetters();
    ~PhysicalLetters();
    PhysicalLetters(const PhysicalLetters&) = delete;
    PhysicalLetters& operator=(const PhysicalLetters&) = delete;

    // keyCodeOf's, where the letters mean physical keys: a key that types a
    // character other than A..Z (a letter of another script as under a
    // Russian or Greek layout, a vowel sign or tone mark as under a Hindi or
    // Thai one) is its Latin letter; a key without one, and a keypad key,
    // keeps the code of what it types. nativeScanCode is the key event's
    // (the X keycode); 0 leaves the symbol's code.
    KeyCode keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers, unsigned nativeScanCode);

    // The Latin letter ('A'..'Z') of an X keycode, 0 for none.
    int latinLetterOfKey(unsigned keycode);

private:
    class MappingWatch;
    std::array<char, 256> letters_{};
    bool lettersRead_ = false;
    // Told by X of a new keyboard mapping; installed at the first read.
    std::unique_ptr<MappingWatch> watch_;
};

}  // namespace zandrel::gui
