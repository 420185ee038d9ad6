// Backspace, Now, Wrap to a day, the two time Copy-as forms and the
// History's Clear and Delete line through the batch driver, as scripts use
// them: BACK, NOW (its time fixed by ZANDREL_NOW), WRAP, COPY:timeofday,
// COPY:days, HISTORY:clear and HISTORY:delete:N.
#include <cstdlib>

#include "fixtures/batch_lines.h"

namespace zandrel::test {
namespace {

// Whether a line's command was refused, and the rest of its state.
bool Refused(const std::string& line) { return StateOf(line).starts_with(",\"ignored\":true,"); }
std::string Rest(const std::string& line) {
    const std::string state = StateOf(line);
    return state.substr(state.find(',', 1));
}

// The line after the last key of `keys`, without the key's name.
std::string StateAfter(const std::string& keys, const std::optional<std::string>& hms = std::nullopt) {
    return StateOf(RunLines(keys + "\n", hms).back());
}

TEST(BatchTimeAndHistory, BackTakesBackTheLastKeyTypedInEachMode) {
    const struct {
        std::optional<std::string> hms;
        const char* typed;  // ... then BACK
        const char* kept;
    } cases[] = {
        {std::nullopt, "1 3 0 0 . 2 5", "1 3 0 0 . 2"},
        {std::nullopt, "1 3 0 0 + 4 5", "1 3 0 0 + 4"},
        {std::nullopt, "1 3 0 0 + 4", "1 3 0 0 +"},
        {"1", "1 2 . 5", "1 2 ."},
        {"1", "1 2 .", "1 2"},
        {"2", "1 H 3 0", "1 H 3"},
        {"2", "1 H 3", "1 H"},
        {std::nullopt, "PASTE:1:30:15", "CE 1 3 0 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::vector<std::string> lines = RunLines(std::string(c.typed) + " BACK\n", c.hms);
        EXPECT_EQ(Member(lines.back(), "key"), "BACK");
        EXPECT_EQ(StateOf(lines.back()), StateAfter(c.kept, c.hms));
    }
}

TEST(BatchTimeAndHistory, BackIsRefusedWhereNothingIsTyped) {
    for (const char* keys : {"", "1 3 +", "1 3 + 2 =", "1 3 CE", "UNIT 2 H", "9 0 = RECALL:0"}) {
        SCOPED_TRACE(keys);
        const std::vector<std::string> lines = RunLines(std::string(keys) + " BACK\n");
        EXPECT_TRUE(Refused(lines.back()));
        EXPECT_EQ(Rest(lines.back()), Rest(lines[lines.size() - 2]));
    }
}

TEST(BatchTimeAndHistory, NowEntersTheFixedTimeOfDayAsTyped) {
    ::setenv("ZANDREL_NOW", "13:05:09", 1);
    EXPECT_EQ(StateAfter("1 + NOW"), StateAfter("1 + CE 1 3 0 5 0 9"));
    EXPECT_EQ(StateAfter("NOW", "1"), StateAfter("CE 4 7 1 0 9", "1"));
    EXPECT_EQ(StateAfter("NOW", "2"), StateAfter("CE 1 3 H 5 M 9 S", "2"));
    // What time is it 3:27 from now.
    const std::vector<std::string> lines = RunLines("NOW + 3 2 7 0 0 WRAP COPY:timeofday\n");
    EXPECT_EQ(Member(lines.back(), "clip"), "16:32:09");
    ::unsetenv("ZANDREL_NOW");
}

TEST(BatchTimeAndHistory, WrapShowsTheValueWithinADayAndTapesIt) {
    const std::vector<std::string> lines = RunLines("6 0 0 0 0 - 2 2 3 0 0 0 = WRAP\n");
    EXPECT_EQ(Member(lines.back(), "disp"), Member(RunLines("7 3 0 0 0 + 0 =\n").back(), "disp"));
    EXPECT_EQ(Member(lines.back(), "op"), "↻");
    EXPECT_NE(lines.back().find("\"      7°30’00.00”↻\"]"), std::string::npos) << lines.back();
    // Nothing to wrap while a number waits for its unit: refused.
    EXPECT_TRUE(Refused(RunLines("1 H 2 5 WRAP\n", "2").back()));
}

TEST(BatchTimeAndHistory, TimeOfDayAndDaysAndTimeOfTheValue) {
    const struct {
        const char* keys;
        const char* timeOfDay;
        const char* daysAndTime;
    } cases[] = {
        {"", "00:00:00", "0:00:00.00"},
        {"1 3 0 1 5 . 5", "01:30:15", "1:30:15.50"},
        {"- 5", "23:59:55", "-0:00:05.00"},
        {"2 7 4 6 4 0", "03:46:40", "1d 03:46:40.00"},
        {"4 9 0 0 0 0", "01:00:00", "2d 01:00:00.00"},
        {"2 3 5 9 5 9 . 9 9", "23:59:59", "23:59:59.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::vector<std::string> lines = RunLines(std::string(c.keys) + " COPY:timeofday COPY:days\n");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(Member(lines[lines.size() - 2], "clip"), c.timeOfDay);
        EXPECT_EQ(Member(lines.back(), "clip"), c.daysAndTime);
        // The copies change nothing else.
        EXPECT_EQ(StateOf(lines.back()), StateOf(lines[lines.size() - 3]));
    }
}

TEST(BatchTimeAndHistory, ClearAndDeleteLineRenumberTheHistory) {
    // Lines: 90+, 30=, 120, separator, 7+, 1=, 8, separator.
    const std::string tape = "HMS 9 0 + 3 0 = 7 + 1 = ";
    const std::vector<std::string> deleted = RunLines(tape + "HISTORY:delete:1 HISTORY:csv RECALL:3\n");
    const std::string csv = Member(deleted[deleted.size() - 2], "csv");
    EXPECT_EQ(csv, "Line,Operator,Value,Seconds\\u000d\\u000a1,+,90,90\\u000d\\u000a2,,120,120\\u000d\\u000a"
                   "4,+,7,7\\u000d\\u000a5,=,1,1\\u000d\\u000a6,,8,8\\u000d\\u000a");
    // RECALL:n counts as HISTORY:delete:N does: line 3 is now 7.
    EXPECT_EQ(Member(deleted.back(), "disp"), Member(RunLines("HMS 7\n").back(), "disp"));
    // A separator stays, and a line beyond the tape is no line.
    for (const char* n : {"3", "8", "100"}) {
        const std::vector<std::string> lines = RunLines(tape + "HISTORY:delete:" + n + "\n");
        EXPECT_TRUE(Refused(lines.back())) << n;
        EXPECT_EQ(Rest(lines.back()), Rest(lines[lines.size() - 2])) << n;
    }
    const std::vector<std::string> cleared = RunLines(tape + "HISTORY:clear\n");
    EXPECT_NE(cleared.back().find("\"tape\":[]"), std::string::npos) << cleared.back();
    EXPECT_EQ(Member(cleared.back(), "disp"), Member(cleared[cleared.size() - 2], "disp"));
}

}  // namespace
}  // namespace zandrel::test
