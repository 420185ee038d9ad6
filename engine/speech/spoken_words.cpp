/*
 * Keeps the English phrases of speech in one table whose rows follow the order of Word. Operators
 * and modes find their phrase by adding their code to the first word of their group, so the enums
 * and the table must change together. englishWords() widens the table into the same SpeechWords a
 * translation fills, and filled() puts numbers or other phrases into a pattern.
 */
#include "engine/speech/spoken_words.h"

#include <iterator>

#include "engine/command/command_table.h"

namespace zandrel {

namespace {

// In the order of Word; marked for the catalogue, as the command table's
// menu texts are.
constexpr const char* kEnglish[] = {
    translatable("Zandrel", "%1 hour"),
    translatable("Zandrel", "%1 hours"),
    translatable("Zandrel", "%1 minute"),
    translatable("Zandrel", "%1 minutes"),
    translatable("Zandrel", "%1 second"),
    translatable("Zandrel", "%1 seconds"),
    translatable("Zandrel", "minus %1"),
    translatable("Zandrel", "%1 times 10 to the power of %2"),
    translatable("Zandrel", "too large"),
    translatable("Zandrel", "Clock %1"),
    translatable("Zandrel", "%1, press H, M or S"),
    translatable("Zandrel", "%1, %2"),
    translatable("Zandrel", "separator"),
    translatable("Zandrel", "blank"),
    translatable("Zandrel", "plus"),
    translatable("Zandrel", "minus"),
    translatable("Zandrel", "times"),
    translatable("Zandrel", "divided by"),
    translatable("Zandrel", "equals"),
    translatable("Zandrel", "percent"),
    translatable("Zandrel", "square root"),
    translatable("Zandrel", "wrapped to a day"),
    translatable("Zandrel", "Automatic entry"),
    translatable("Zandrel", "Seconds mode"),
    translatable("Zandrel", "Unit entry"),
};
// Catches a missing or extra row, but not two rows swapped.
static_assert(std::size(kEnglish) == kWordCount);
// Ties the last operator to the last operator word: 21 - 14 + 1 = 8, the code Wrap must have.
static_assert(static_cast<int>(Word::WrappedToADay) - static_cast<int>(Word::Plus) + 1 ==
              static_cast<int>(Operator::Wrap));
static_assert(static_cast<int>(Mode::HmsAuto) == 0 && static_cast<int>(Mode::Seconds) == 1 &&
              static_cast<int>(Mode::HmsUnit) == 2);

}  // namespace

const char* englishWord(Word word) { return kEnglish[static_cast<std::size_t>(word)]; }

const SpeechWords& englishWords() {
    static const SpeechWords words = [] {
        SpeechWords w;
        for (std::size_t i = 0; i < kWordCount; ++i) {
            // Widening byte by byte is right only while the texts are ASCII.
            for (const char* c = kEnglish[i]; *c; ++c) w.texts[i].push_back(static_cast<char16_t>(*c));
        }
        return w;
    }();
    return words;
}

Text filled(const Text& pattern, const Text& first, const Text& second) {
    Text out;
    // One pass over the pattern: inserted text is not searched again, so a "%1" inside an argument
    // stays as it is. A '%' without 1 or 2 after it is copied.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && (pattern[i + 1] == u'1' || pattern[i + 1] == u'2')) {
            out += pattern[i + 1] == u'1' ? first : second;
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

const Text& operatorWord(const SpeechWords& words, Operator op) {
    // Static, because the caller gets a reference that must outlive the call.
    static const Text none;
    if (op == Operator::None) return none;
    // Codes with a word start at 1, hence the - 1: Wrap gives 14 + 8 - 1 = 21, WrappedToADay.
    return words.texts[static_cast<std::size_t>(Word::Plus) + static_cast<std::size_t>(op) - 1];
}

const Text& modeWord(const SpeechWords& words, Mode mode) {
    return words.texts[static_cast<std::size_t>(Word::AutomaticEntry) + static_cast<std::size_t>(mode)];
}

}  // namespace zandrel
