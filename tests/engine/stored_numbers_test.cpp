// Numbers in the settings file's value texts: how a stored position or mode
// is read, and the text a position is stored as.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/settings/stored_numbers.h"
#include "fixtures/settings_files.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// Checks the two directions between numbers and stored texts, first with plain tables and then
// through a real file with the SettingsFile fixture. Reading takes the number at the start of a
// text and ignores what follows; a text without a number, or one out of range, gives 0 and is not
// clamped to the nearest limit. Writing rounds to seven digits, and the positions sent through the
// file come back as the same floats.
TEST(SettingsNumbers, ReadPositionTakesTheLeadingNumberWithinFloatRange) {
    struct Case {
        const char16_t* text;
        double value;
    };
    // Blanks inside a number are skipped, so "1 530" is 1530, but a letter ends it, so "0x10" is
    // 0. The limit is that of a float: 3.5e38 would fit a double and still gives 0.
    const Case cases[] = {
        {u"1530", 1530},     {u"  1530", 1530},     {u"1530abc", 1530},  {u"abc", 0},
        {u"-", 0},           {u"", 0},              {u"-300", -300},     {u"1 530", 1530},
        {u"+12.5", 12.5},    {u"1.5e3", 1500},      {u"-0", 0},          {u"nan", 0},
        {u"inf", 0},         {u"1e400", 0},         {u"-1e400", 0},      {u"3.4e38", 3.4e38},
        {u"3.5e38", 0},      {u"-3.5e38", 0},       {u"0x10", 0},        {u"&H10", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(storedPosition(c.text), c.value) << toUtf8(c.text);
}

TEST(SettingsNumbers, ReadInt16RoundsHalvesToEvenAndRejectsOutOfRange) {
    struct Case {
        const char16_t* text;
        std::int16_t value;
    };
    // Rounding comes before the range check. 32767.4 rounds to 32767 and is kept, while 32767.5
    // goes to the even 32768 and becomes 0. At the other end -32768.5 goes to the even -32768 and
    // is kept, but -32768.6 becomes 0.
    const Case cases[] = {
        {u"2", 2},           {u"  1  ", 1},       {u"2.5", 2},          {u"3.5", 4},
        {u"0.5", 0},         {u"1.5", 2},         {u"-2.5", -2},        {u"-3.5", -4},
        {u"2.4999", 2},      {u"2.5001", 3},      {u"1e4", 10000},      {u"32767", 32767},
        {u"32767.4", 32767}, {u"32767.5", 0},     {u"32768", 0},        {u"40000", 0},
        {u"-32768", -32768}, {u"-32768.5", -32768}, {u"-32768.6", 0},   {u"-32769", 0},
        {u"1e400", 0},       {u"nan", 0},         {u"-0", 0},           {u"x", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(storedInt16(c.text), c.value) << toUtf8(c.text);
}

TEST(SettingsNumbers, StoredTextHasNoBlankAndSevenDigitsAtMost) {
    struct Case {
        double number;
        const char16_t* text;
    };
    // The float literals widen to double with their error, which the seven digits round away
    // again. Above seven digits whole numbers lose their end too: 16777216 becomes 16777220.
    const Case cases[] = {
        {0, u"0"},
        {-0.0, u"0"},
        {1, u"1"},
        {2, u"2"},
        {32767, u"32767"},
        {-32768, u"-32768"},
        {1530, u"1530"},
        {-300, u"-300"},
        {1530.1f, u"1530.1"},  // not 1530.09997558594
        {0.1f, u".1"},
        {-2595.25f, u"-2595.25"},
        {123456.7f, u"123456.7"},
        {16777216.0f, u"16777220"},
        {1e20f, u"1E+20"},
    };
    for (const Case& c : cases) EXPECT_EQ(storedText(c.number), c.text) << c.number;
}

TEST_F(SettingsFile, PositionsSurviveAWriteAndARead) {
    const float positions[] = {-300, 0, 1530, 2595, 1530.1f, -0.5f, 123456.7f};
    for (float p : positions) {
        ASSERT_TRUE(Write(u"INIT_XY", u"X", storedText(p)));
        // The cast is needed because the text "1530.1" read as a double differs from the double
        // that 1530.1f widens to.
        EXPECT_EQ(static_cast<float>(storedPosition(Read(u"INIT_XY", u"X"))), p) << p;
    }
    // Writing the same key again replaces its line, so seven writes leave one line with the last
    // position.
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=123456.7\n");
}

// Stored values as a user might leave them, and what startup makes of them.
TEST_F(SettingsFile, StoredValuesReadAsTheirLeadingNumber) {
    struct Case {
        std::string line;
        const char16_t* text;
        double position;
        std::int16_t int16;
    };
    // Outer blanks are gone once the value is read, while "- 2" keeps its inner one and still
    // counts as -2. One text can suit one reader and not the other: 40000 is a valid position but
    // too large for 16 bits. A line without '=' reads as "-", which keeps it apart from the empty
    // value of "HMS=", though both give 0.
    const Case cases[] = {
        {"HMS=  1530  ", u"1530", 1530, 1530},
        {"HMS=1530abc", u"1530abc", 1530, 1530},
        {"HMS=abc", u"abc", 0, 0},
        {"HMS=-300", u"-300", -300, -300},
        {"HMS=+2", u"+2", 2, 2},
        {"HMS=- 2", u"- 2", -2, -2},
        {"HMS=1.5e2", u"1.5e2", 150, 150},
        {"HMS=2.5E0", u"2.5E0", 2.5, 2},
        {"HMS=1e400", u"1e400", 0, 0},
        {"HMS=nan", u"nan", 0, 0},
        {"HMS=-0", u"-0", 0, 0},
        {"HMS=40000", u"40000", 40000, 0},
        {"HMS=", u"", 0, 0},
        {"HMS", u"-", 0, 0},  // no '=': not a key
    };
    for (const Case& c : cases) {
        WriteBytes(ini_, "[INIT_MODE]\n" + c.line + "\n");
        Text value = Read(u"INIT_MODE", u"HMS");
        EXPECT_EQ(value, c.text) << c.line;
        EXPECT_EQ(storedPosition(value), c.position) << c.line;
        EXPECT_EQ(storedInt16(value), c.int16) << c.line;
    }
}

}  // namespace
}  // namespace zandrel
