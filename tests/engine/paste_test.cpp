// Pasted texts become the keys a person would type, or are refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/calc/entry.h"
#include "engine/clipboard/paste.h"
#include "engine/command/command_table.h"

namespace zandrel::test {
namespace {

// What a new entry in the mode takes, nothing entered before it.
EntryCapacity freshEntry(Mode mode) {
    CalculationState s;
    s.mode = mode;
    return entryCapacity(s);
}

std::optional<std::vector<Command>> pasteKeys(TextView text, Mode mode) { return pasteKeys(text, freshEntry(mode)); }

// The keys as their batch names, blank-separated, or "refused".
std::string keysFor(const char* text, Mode mode) {
    const std::optional<std::vector<Command>> keys = pasteKeys(fromAscii(text), mode);
    if (!keys) return "refused";
    std::string out;
    for (Command k : *keys) {
        if (!out.empty()) out += ' ';
        out += commandRow(k).name;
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
        {"1234567890123", "refused", "CE 1 2 3 4 5 6 7 8 9 0 1 2 3", "CE 1 2 3 4 5 6 7 8 9 0 1 2 3"},
        {"12345678901234", "refused", "CE 1 2 3 4 5 6 7 8 9 0 1 2 3 4", "CE 1 2 3 4 5 6 7 8 9 0 1 2 3 4"},
        {"123456789012.3", "refused", "CE 1 2 3 4 5 6 7 8 9 0 1 2 . 3", "refused"},
        {"1234567890123.4", "refused", "refused", "refused"},
        {"12345678901.234", "refused", "refused", "refused"},
        // Leading zeros count for nothing: a run of them is typed as one.
        {"000000000000001", "CE 0 1", "CE 0 1", "CE 0 1"},
        {"000000000000.25", "CE 0 . 2 5", "CE 0 . 2 5", "refused"},
        {"000012.5", "CE 0 1 2 . 5", "CE 0 1 2 . 5", "refused"},
        {"00", "CE 0", "CE 0", "CE 0"},
        {"123456789012345", "refused", "refused", "refused"},
        {"1.2345678901234", "refused", "refused", "refused"},
        {"1000:00:00", "CE 1 0 0 0 0 0 0 0", "CE 3 6 0 0 0 0 0", "CE 1 0 0 0 H"},
        // The largest duration; one second more overflows the unit keys.
        {"99999:59:59", "CE 9 9 9 9 9 5 9 5 9", "CE 3 5 9 9 9 9 9 9 9", "CE 9 9 9 9 9 H 5 9 M 5 9 S"},
        {"100000:00:00", "refused", "CE 3 6 0 0 0 0 0 0 0", "refused"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keysFor(c.text, Mode::HmsAuto), c.hmsAuto) << c.text;
        EXPECT_EQ(keysFor(c.text, Mode::Seconds), c.seconds) << c.text;
        EXPECT_EQ(keysFor(c.text, Mode::HmsUnit), c.hmsUnit) << c.text;
    }
}

// Durations with units: H:M:S-Auto types the same value as its clock digits,
// seconds mode the value in seconds, H:M:S-Unit each number with its unit
// key, a fraction of an hour or minute in the next unit down.
TEST(Paste, DurationsWithUnitsBecomeTheKeysOfTheMode) {
    const struct {
        const char* text;
        const char* hmsAuto;
        const char* seconds;
        const char* hmsUnit;
    } cases[] = {
        {"1h30m", "CE 1 3 0 0 0", "CE 5 4 0 0", "CE 1 H 3 0 M"},
        {"1H30M", "CE 1 3 0 0 0", "CE 5 4 0 0", "CE 1 H 3 0 M"},
        {"1h 30m 15.5s", "CE 1 3 0 1 5 . 5", "CE 5 4 1 5 . 5", "refused"},
        {" 1h\t30m\n15s ", "CE 1 3 0 1 5", "CE 5 4 1 5", "CE 1 H 3 0 M 1 5 S"},
        {"90m", "CE 1 3 0 0 0", "CE 5 4 0 0", "CE 9 0 M"},
        {"5400s", "CE 1 3 0 0 0", "CE 5 4 0 0", "CE 5 4 0 0 S"},
        {"1.5h", "CE 1 3 0 0 0", "CE 5 4 0 0", "CE 1 H 3 0 M"},
        {"1.50H", "CE 1 3 0 0 0", "CE 5 4 0 0", "CE 1 H 3 0 M"},
        {"0.5h 45m", "CE 1 1 5 0 0", "CE 4 5 0 0", "CE 7 5 M"},
        // A number may begin with its point where it stands on its own.
        {".5h", "CE 3 0 0 0", "CE 1 8 0 0", "CE 3 0 M"},
        {",5h", "CE 3 0 0 0", "CE 1 8 0 0", "CE 3 0 M"},
        {"1h .5m", "CE 1 0 0 3 0", "CE 3 6 3 0", "CE 1 H 3 0 S"},
        {"1h 90m", "CE 2 3 0 0 0", "CE 9 0 0 0", "CE 1 H 9 0 M"},
        {"2.25m", "CE 2 1 5", "CE 1 3 5", "CE 2 M 1 5 S"},
        {"0.01h", "CE 3 6", "CE 3 6", "CE 3 6 S"},
        {"1.001h", "CE 1 0 0 0 3 . 6", "CE 3 6 0 3 . 6", "refused"},
        {"0.001s", "refused", "CE . 0 0 1", "refused"},
        {"0.5s", "CE . 5", "CE . 5", "refused"},
        {"0h", "CE 0", "CE 0", "CE 0"},
        {"0h 0m 0.00s", "CE 0", "CE 0", "CE 0"},
        {"01h 05m", "CE 1 0 5 0 0", "CE 3 9 0 0", "CE 1 H 5 M"},
        {"99999h 59m 59.99s", "CE 9 9 9 9 9 5 9 5 9 . 9 9", "CE 3 5 9 9 9 9 9 9 9 . 9 9", "refused"},
        {"100000h", "refused", "CE 3 6 0 0 0 0 0 0 0", "refused"},
        {"5999999m 59s", "CE 9 9 9 9 9 5 9 5 9", "CE 3 5 9 9 9 9 9 9 9", "CE 5 9 9 9 9 9 9 M 5 9 S"},
        {"6000000m", "refused", "CE 3 6 0 0 0 0 0 0 0", "refused"},
        {"360000000s", "refused", "CE 3 6 0 0 0 0 0 0 0", "refused"},
        {"12034506789012.5m", "refused", "refused", "refused"},
        {"99999999999999m", "refused", "refused", "refused"},
        {"999999999999999s", "refused", "refused", "refused"},
        {"1,5h", "CE 1 3 0 0 0", "CE 5 4 0 0", "CE 1 H 3 0 M"},
        {"1h 30m 15,25s", "CE 1 3 0 1 5 . 2 5", "CE 5 4 1 5 . 2 5", "refused"},
        // Typed in full although its number text is 1E-13.
        {"0.0000000000001s", "refused", "CE . 0 0 0 0 0 0 0 0 0 0 0 0 1", "refused"},
        // Parts far below a hundredth that add up exactly.
        {"0.00000000000000000001h 59.999999999999999964s", "CE 1 0 0", "CE 6 0", "CE 6 0 S"},
        {"1.0000000000000000000001h 0.999999999999999999994m", "CE 1 0 1 0 0", "CE 3 6 6 0", "CE 1 H 1 M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keysFor(c.text, Mode::HmsAuto), c.hmsAuto) << c.text;
        EXPECT_EQ(keysFor(c.text, Mode::Seconds), c.seconds) << c.text;
        EXPECT_EQ(keysFor(c.text, Mode::HmsUnit), c.hmsUnit) << c.text;
    }
}

// Full-width characters and a decimal comma read as their ASCII forms, so
// they give exactly the keys of those.
TEST(Paste, FullWidthAndDecimalCommaAreReadAsTheirAsciiForms) {
    const struct {
        std::u16string text;
        const char* same;
    } cases[] = {
        {u"\uFF11\uFF1A\uFF13\uFF10", "1:30"},
        {u"\uFF11\uFF12", "12"},
        {u"\uFF11\uFF12\uFF0E\uFF15", "12.5"},
        {u"\uFF10\uFF19\uFF18\uFF17\uFF16", "09876"},
        {u"\uFF11\uFF1A\uFF13\uFF10\uFF1A\uFF11\uFF15\uFF0E\uFF15", "1:30:15.5"},
        {u"\uFF11h\uFF13\uFF10m", "1h30m"},
        {u"12,5", "12.5"},
        {u"1,5", "1.5"},
        {u",5", ".5"},
        {u"1,25", "1.25"},
        {u"1:30,25", "1:30.25"},
        {u"1:30:15,5", "1:30:15.5"},
        {u" 12,5\n", "12.5"},
        {u"\uFF11\uFF12,\uFF15", "12.5"},
    };
    for (const auto& c : cases) {
        for (Mode mode : {Mode::HmsAuto, Mode::Seconds, Mode::HmsUnit}) {
            const std::optional<std::vector<Command>> keys = pasteKeys(c.text, mode);
            const std::optional<std::vector<Command>> ascii = pasteKeys(fromAscii(c.same), mode);
            EXPECT_EQ(keys, ascii) << c.same << " in mode " << static_cast<int>(mode);
        }
        EXPECT_TRUE(pasteKeys(c.text, Mode::HmsAuto)) << c.same;
    }
}

TEST(Paste, OtherTextsAreRefusedInEveryMode) {
    for (const char* text : {"", "  ", "-5", "1e5", "1E+05", "1..2", "1.2.3", "+", ".", "abc", "5 5",
                             "1:60", "60:00", "1:5", "1:05:7", "1:5:07", ":05", "1:", "1:30:15.", "1:30:15.555",
                             "-1:00", "+1:00", "1:00:00:00",
                             // A comma with three digits after it may separate thousands.
                             "12,500", "1,234", "1,2345", "1,234.5", "1.5,5", "1,5.5", "12,", ",", "1,2,3",
                             "1:30,255", "1:30:15,", "12, 5", "12 ,5",
                             // Every number needs its unit, the units their order.
                             "1h30", "2d 3h", "2d", "1h 30", "30m 1h", "1h 1h", "1s 1m", "1 h", "1.h", ". 5h", ".h",
                             "1h.5m", "1h,5m", "h", "1hm", "1h30m15.5", "-1h", "+1h", "1hour", "1min", "1:30m",
                             "1h:30m", "1,500h", "1.5.5h", "1h\x01"}) {
        for (Mode mode : {Mode::HmsAuto, Mode::Seconds, Mode::HmsUnit})
            EXPECT_EQ(keysFor(text, mode), "refused") << '"' << text << "\" in mode " << static_cast<int>(mode);
    }
}

// A huge text (a whole file on the clipboard) is refused as soon as a
// short one, and leading zeros still count for nothing: a megabyte of them
// is one key, not a million.
TEST(Paste, HugeNumbersAreRefusedAtOnce) {
    const std::string zeros(1000000, '0');
    for (const std::string& text : {"1" + zeros + ":00:00", "1" + zeros + "h", "0." + zeros + "1h", "1" + zeros + "s 1." + zeros + "1s"}) {
        for (Mode mode : {Mode::HmsAuto, Mode::Seconds, Mode::HmsUnit})
            EXPECT_EQ(keysFor(text.c_str(), mode), "refused") << text.size() << " characters in mode " << static_cast<int>(mode);
    }
    EXPECT_EQ(keysFor((zeros + "1h" + zeros + "30m").c_str(), Mode::HmsUnit), "CE 1 H 3 0 M");
    EXPECT_EQ(keysFor((zeros + "1h" + zeros + "30m").c_str(), Mode::Seconds), "CE 5 4 0 0");
    for (Mode mode : {Mode::HmsAuto, Mode::Seconds, Mode::HmsUnit}) {
        EXPECT_EQ(keysFor(zeros.c_str(), mode), "CE 0") << static_cast<int>(mode);
        EXPECT_EQ(keysFor((zeros + "45").c_str(), mode), "CE 0 4 5") << static_cast<int>(mode);
    }
    EXPECT_EQ(keysFor(("+" + zeros + "12.5").c_str(), Mode::Seconds), "CE 0 1 2 . 5");
    EXPECT_EQ(keysFor((zeros + ":00:00").c_str(), Mode::HmsAuto), "CE 0");
}

}  // namespace
}  // namespace zandrel::test
