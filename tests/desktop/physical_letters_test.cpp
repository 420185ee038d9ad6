// Letter keys as physical keys. Without an X server (the offscreen platform)
// the letters of the keys are the US layout's.
#include <gtest/gtest.h>

#include "desktop/keyboard_map.h"
#include "fixtures/desktop_fixture.h"

namespace zandrel::gui {
namespace {

TEST(PhysicalLettersTest, ACharacterOtherThanAToZIsTheLatinLetterOfItsKey) {
    testing::application();
    struct Case {
        const char* what;
        int qtKey;
        unsigned keycode;
        KeyCode code;
    };
    const Case cases[] = {
        {"Cyrillic de on the L key", 0x0414, 46, KeyCode::L},
        {"Cyrillic ie on the T key", 0x0415, 28, KeyCode::T},
        {"Greek tau on the T key", 0x03A4, 28, KeyCode::T},
        // Marks, not letters: Hindi's vowel signs, Thai's and Lao's vowel and tone marks.
        {"Devanagari vowel sign o on the A key", 0x094B, 38, KeyCode::A},
        {"Devanagari vowel sign i on the F key", 0x093F, 41, KeyCode::F},
        {"Thai mai han-akat on the H key", 0x0E31, 43, KeyCode::H},
        {"Lao vowel sign ii on the A key", 0x0EB5, 38, KeyCode::A},
        {"a punctuation mark on the M key", Qt::Key_Comma, 58, KeyCode::M},
        {"a top-row digit keeps its code", Qt::Key_5, 14, KeyCode::Digit5},
        {"a Latin letter keeps its own code", Qt::Key_Z, 29, KeyCode::Z},
        {"e acute on the top-row 2 key: no letter there", Qt::Key_Eacute, 11, KeyCode::None},
        {"a punctuation key keeps its code", Qt::Key_Period, 61, KeyCode::None},
        {"no keycode: the symbol decides", 0x0414, 0, KeyCode::None},
    };
    PhysicalLetters letters;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(static_cast<int>(letters.keyCodeOf(c.qtKey, Qt::NoModifier, c.keycode)), static_cast<int>(c.code));
    }
    // The keypad's keys keep their codes.
    EXPECT_EQ(letters.keyCodeOf(Qt::Key_5, Qt::KeypadModifier, 84), KeyCode::Numpad5);
    EXPECT_EQ(letters.keyCodeOf(Qt::Key_Comma, Qt::KeypadModifier, 91), KeyCode::NumpadDecimal);
}

}  // namespace
}  // namespace zandrel::gui
