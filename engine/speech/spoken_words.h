// The words speech is made of: each English text once, in one table, which
// the desktop hands to its translations (a screen reader then speaks the
// session's language, as the message boxes do). Numbers are no words: they
// are read as the display writes them, in every language.
#pragma once

#include <array>
#include <cstdint>

#include "engine/calc/codes.h"
#include "engine/text.h"

namespace zandrel {

enum class Word : std::uint8_t {
    // A quantity: "%1" is the number ("1 hour", "13 minutes").
    Hour, Hours, Minute, Minutes, Second, Seconds,
    Negative,       // "minus %1": a negative value
    Power,          // "%1 times 10 to the power of %2"
    TooLarge,       // a value an overflow left without digits
    Clock,          // "Clock %1": the date and time as shown
    WaitsForUnit,   // "%1, press H, M or S": digits that wait for their unit key
    ResultOf,       // "%1, %2": a tape line's result of a percent or a root
    Separator,      // the rule under a result on the tape
    Blank,          // a tape line without a value
    // The operators, in the order of their codes (None has no word).
    Plus, Minus, Times, DividedBy, Equals, Percent, SquareRoot, WrappedToADay,
    // The modes, in the order of their codes.
    AutomaticEntry, SecondsMode, UnitEntry,
};
inline constexpr std::size_t kWordCount = static_cast<std::size_t>(Word::UnitEntry) + 1;

// The English text of a word (UTF-8, ASCII in fact), the source its
// translations are made from.
const char* englishWord(Word word);

// The words speech uses: English, or their translations.
struct SpeechWords {
    std::array<Text, kWordCount> texts;
    const Text& operator[](Word word) const { return texts[static_cast<std::size_t>(word)]; }
};
const SpeechWords& englishWords();

// A word with its "%1" (and "%2") filled in.
Text filled(const Text& pattern, const Text& first, const Text& second = {});

// The word for an operator (None: an empty text) and for a mode.
const Text& operatorWord(const SpeechWords& words, Operator op);
const Text& modeWord(const SpeechWords& words, Mode mode);

}  // namespace zandrel
