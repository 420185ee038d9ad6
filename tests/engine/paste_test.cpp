// Pasted texts become the keys a person would type, or are refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/keypad/key_table.h"
#include "engine/paste.h"

namespace zandrel::test {
namespace {

// The keys as their batch names, blank-separated, or "refused".
std::string keysFor(const char* text, Mode mode) {
    const std::optional<std::vector<KeyId>> keys = pasteKeys(fromAscii(text), mode);
    if (!keys) return "refused";
    std::string out;
    for (KeyId k : *keys) {
        if (!out.empty()) out += ' ';
        out += keyRow(k).batchName;
    }
    return out;
}

TEST(Paste, AcceptedTextsBecomeTheKeysOfTheMode) {
    const struct {
        const char* text;
        const char* hmsAuto;
        const char* seconds;
        const char* hmsUnit;
    } cases[] = {
        {"1:30:15.5", "CE 1 3 0 1 5 . 5", "CE 5 4 1 5 . 5", "refused"},
        {"1:30:15", "CE 1 3 0 1 5", "CE 5 4 1 5", "CE 1 H 3 0 M 1 5 S"},
        {"0:05:07", "CE 5 0 7", "CE 3 0 7", "CE 5 M 7 S"},
        {"12:03.25", "CE 1 2 0 3 . 2 5", "CE 7 2 3 . 2 5", "refused"},
        {"  5:00\n", "CE 5 0 0", "CE 3 0 0", "CE 5 M"},
        {"0:00", "CE 0", "CE 0", "CE 0"},
        {"0:00.50", "CE . 5 0", "CE . 5", "refused"},
        {"+12.25", "CE 1 2 . 2 5", "CE 1 2 . 2 5", "refused"},
        {"42", "CE 4 2", "CE 4 2", "CE 4 2"},
        {".5", "CE . 5", "CE . 5", "refused"},
        {"1.234", "refused", "CE 1 . 2 3 4", "refused"},
        {"1234567890", "refused", "CE 1 2 3 4 5 6 7 8 9 0", "CE 1 2 3 4 5 6 7 8 9 0"},
        {"123456789", "CE 1 2 3 4 5 6 7 8 9", "CE 1 2 3 4 5 6 7 8 9", "CE 1 2 3 4 5 6 7 8 9"},
        {"1234567890123", "refused", "refused", "CE 1 2 3 4 5 6 7 8 9 0 1 2 3"},
        {"123456789012345", "refused", "refused", "refused"},
        {"1.2345678901234", "refused", "refused", "refused"},
        {"1000:00:00", "CE 1 0 0 0 0 0 0 0", "CE 3 6 0 0 0 0 0", "CE 1 0 0 0 H"},
        {"100000:00:00", "refused", "CE 3 6 0 0 0 0 0 0 0", "CE 1 0 0 0 0 0 H"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keysFor(c.text, Mode::HmsAuto), c.hmsAuto) << c.text;
        EXPECT_EQ(keysFor(c.text, Mode::Seconds), c.seconds) << c.text;
        EXPECT_EQ(keysFor(c.text, Mode::HmsUnit), c.hmsUnit) << c.text;
    }
}

TEST(Paste, OtherTextsAreRefusedInEveryMode) {
    for (const char* text : {"", "  ", "-5", "1e5", "1E+05", "1,5", "1..2", "1.2.3", "+", ".", "abc", "5 5",
                             "1:60", "60:00", "1:5", "1:05:7", "1:5:07", ":05", "1:", "1:30:15.", "1:30:15.555",
                             "1:30:15,5", "-1:00", "+1:00", "1:00:00:00", "１２"}) {
        for (Mode mode : {Mode::HmsAuto, Mode::Seconds, Mode::HmsUnit})
            EXPECT_EQ(keysFor(text, mode), "refused") << '"' << text << "\" in mode " << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace zandrel::test
