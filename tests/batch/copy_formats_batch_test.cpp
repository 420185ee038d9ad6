// The context menu's Copy as items through the batch driver: COPY:duration,
// COPY:seconds, COPY:hours and COPY:minutes each give one line that carries
// the text in "clip" and is otherwise the line before it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "fixtures/batch_lines.h"

namespace zandrel::test {
namespace {

TEST(BatchCopyFormats, EachFormatOfTheCopiedValue) {
    struct Case {
        const char* what;
        std::optional<std::string> hms;
        const char* keys;
        const char* duration;
        const char* seconds;
        const char* hours;
        const char* minutes;
    };
    const Case cases[] = {
        {"zero at start", std::nullopt, "", "0:00:00.00", "0", "0", "0"},
        {"13 minutes", std::nullopt, "1 3 0 0", "0:13:00.00", "780", "0.216667", "13"},
        {"an hour and a half, Unit entry", "2", "1 H 3 0 M", "1:30:00.00", "5400", "1.5", "90"},
        {"a negative result", std::nullopt, "0 - 1 3 0 1 5 . 5 =", "-1:30:15.50", "-5415.5", "-1.504306", "-90.258333"},
        {"beyond a day: whole hours", std::nullopt, "2 7 4 6 4 0", "27:46:40.00", "100000", "27.777778",
         "1666.666667"},
        {"the largest duration", std::nullopt, "9 9 9 9 9 5 9 5 9 . 9 9", "99999:59:59.99", "359999999.99",
         "99999.999997", "5999999.999833"},
        {"after an overflow", std::nullopt, "9 9 9 9 9 5 9 5 9 . 9 9 + 1 =", "0:00:00.00", "0", "0", "0"},
        {"the second value while it is typed", std::nullopt, "1 3 0 0 + 4 5", "0:00:45.00", "45", "0.0125", "0.75"},
        {"seconds mode reads seconds", "1", "5 4 1 5 . 5", "1:30:15.50", "5415.5", "1.504306", "90.258333"},
        // 0.0054 s: 0.54 hundredths round up; 0.0000015 h is a half, to even.
        {"seconds mode, a small value", "1", ". 0 0 5 4", "0:00:00.01", "0.0054", "0.000002", "0.00009"},
        {"seconds mode, a half to even", "1", ". 0 0 1 8", "0:00:00.00", "0.0018", "0", "0.00003"},
        {"seconds mode, a negative result", "1", "5 - 8 =", "-0:00:03.00", "-3", "-0.000833", "-0.05"},
        {"seconds mode, more than the largest duration", "1", "3 6 0 0 0 0 0 0 0 0", "1000000:00:00.00",
         "3600000000", "1000000", "60000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines =
            RunLines(std::string(c.keys) + "\nCOPY:duration COPY:seconds COPY:hours COPY:minutes\n", c.hms);
        ASSERT_GE(lines.size(), 5u);
        const std::size_t first = lines.size() - 4;
        EXPECT_EQ(Member(lines[first], "clip"), c.duration);
        EXPECT_EQ(Member(lines[first + 1], "clip"), c.seconds);
        EXPECT_EQ(Member(lines[first + 2], "clip"), c.hours);
        EXPECT_EQ(Member(lines[first + 3], "clip"), c.minutes);
        EXPECT_EQ(Member(lines[first + 3], "key"), "COPY:minutes");
        // A copy changes nothing and shows no box: each line is the state
        // before it, with its clip.
        for (std::size_t i = first; i < lines.size(); ++i) {
            EXPECT_EQ(StateOf(lines[i]), StateOf(lines[first - 1]));
            EXPECT_NE(lines[i].find("\"msgs\":[]"), std::string::npos);
        }
    }
}

// One value, one duration: a seconds-mode value copied as a duration is the
// duration the H:M:S display then shows, whose own copy is exact.
TEST(BatchCopyFormats, ADurationCopiedInSecondsModeIsTheOneHmsShows) {
    const struct {
        const char* keys;
        const char* duration;
    } cases[] = {
        {". 1 2 5", "0:00:00.13"},
        {"1 . 0 0 5", "0:00:01.01"},
        {"1 . 0 0 4 9 9 9", "0:00:01.00"},
        {"5 9 . 9 9 5", "0:01:00.00"},
        {"3 5 9 9 . 9 9 5", "1:00:00.00"},
        {"0 - 2 . 1 2 5 =", "-0:00:02.13"},
        {"1 0 / 8 =", "0:00:01.25"},
        {"1 / 8 0 =", "0:00:00.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::vector<std::string> lines = RunLines(std::string(c.keys) + "\nCOPY:duration HMS COPY:duration\n", "1");
        ASSERT_GE(lines.size(), 3u);
        const std::size_t last = lines.size() - 1;
        EXPECT_EQ(Member(lines[last - 2], "clip"), c.duration);
        EXPECT_EQ(Member(lines[last], "clip"), c.duration);
        EXPECT_EQ(Member(lines[last], "mode"), "H:M:S-Auto");
    }
}

TEST(BatchCopyFormats, OnlyCopyLinesCarryAClipAndUnknownFormatsAreRefused) {
    const std::vector<std::string> lines = RunLines("1 3 0 0 COPY:seconds CLIP 5\n");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(Member(lines[5], "clip"), "780");
    EXPECT_EQ(Member(lines[6], "clip"), "1300");  // CLIP copies as it always has
    EXPECT_EQ(Member(lines[7], "clip"), "<none>");
    EXPECT_EQ(Member(lines[7], "csv"), "<none>");
    for (const char* name : {"COPY:", "COPY:Seconds", "COPY:day", "COPY:weeks", "copy:seconds", "HISTORY:", "HISTORY:CSV"}) {
        std::istringstream in(std::string("1 ") + name + "\n");
        std::ostringstream out, err;
        EXPECT_EQ(runBatch(in, out, err, buildTexts32(), std::nullopt, "zandrel32"), 2) << name;
        EXPECT_EQ(err.str(), std::string("zandrel32: unknown key name: ") + name + "\n");
    }
}

}  // namespace
}  // namespace zandrel::test
