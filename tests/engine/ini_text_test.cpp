// The settings file's text, through a real file: the line a value is read
// from, how it is trimmed and cut, the line ends, and the one line a write
// changes.

#include <string>

#include <gtest/gtest.h>

#include "engine/settings/stored_numbers.h"
#include "fixtures/settings_files.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// Lays down exact bytes at ini_, then either asks for values through Read, or changes one through
// Write and compares the whole file again. Read answers "-" when the section or key is not found,
// which keeps a missing key apart from an empty value. No test leans on what another left in the
// file: each test, and each row of the write tests, writes its own bytes first. The reading tests
// settle what counts as a match and as a line end, and the writing tests expect the same rules
// when they pick the line to change.
TEST_F(SettingsFile, ReadFindsTheFirstMatchRegardlessOfCaseAndBlanks) {
    WriteBytes(ini_,
               "X=7\n"  // before any section: belongs to none
               "; a note\n"
               "  [ init_xy ]  \n"
               "  x =  1530  \n"
               "Y=2595\n"
               "X=99\n"  // a second X: the first wins
               "[INIT_MODE]\n"
               "HMS=2\n"
               "[INIT_XY]\n"  // a second INIT_XY: never searched
               "Y=1\n"
               "Z=5\n");
    struct Case {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    };
    // Z stands only in the second [INIT_XY], so "-" shows that the search ends with the first. X
    // under INIT_MODE would come back as 7 if sections were ignored, and INIT_MODE asked for as a
    // key shows that a header line is no key.
    const Case cases[] = {
        {u"INIT_XY", u"X", u"1530"},  {u"Init_Xy", u"x", u"1530"},   {u" INIT_XY ", u" X ", u"1530"},
        {u"INIT_XY", u"Y", u"2595"},  {u"INIT_XY", u"Z", u"-"},      {u"INIT_MODE", u"hms", u"2"},
        {u"INIT_MODE", u"X", u"-"},   {u"INIT_MODE", u"HIS", u"-"},  {u"NO_SUCH", u"X", u"-"},
        {u"a note", u"X", u"-"},      {u"INIT_XY", u"INIT_MODE", u"-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.section, c.key), c.value) << toUtf8(c.section) << " / " << toUtf8(c.key);
}

// Trimming has to come first: PADDED has more than fifteen blanks before 1530, so a cut made first
// would leave nothing but blanks.
TEST_F(SettingsFile, ReadTrimsThenCutsToFifteenCharacters) {
    WriteBytes(ini_,
               "[S]\n"
               "LONG=12345678901234567890\n"
               "PADDED=                    1530\t \n"
               "EXACT=123456789012345\n"
               "EMPTY=\n"
               "BLANKS=   \n"
               "EQUALS=a=b\n"
               "INNER=1 530\n"
               "CUTNUMBER=0000000000000001530\n");
    struct Case {
        const char16_t* key;
        const char16_t* value;
    };
    // LONG keeps the first fifteen of its twenty digits, while EXACT sits right at the limit and
    // stays whole. EQUALS is split at its first '=' only, so a value may hold more of them. EMPTY
    // and BLANKS give "", not the "-" of a missing key.
    const Case cases[] = {
        {u"LONG", u"123456789012345"},  {u"PADDED", u"1530"}, {u"EXACT", u"123456789012345"},
        {u"EMPTY", u""},                {u"BLANKS", u""},     {u"EQUALS", u"a=b"},
        {u"INNER", u"1 530"},           {u"CUTNUMBER", u"000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(u"S", c.key), c.value) << toUtf8(c.key);
    // The cut happens before the number is taken.
    EXPECT_EQ(storedPosition(Read(u"S", u"CUTNUMBER")), 0);
}

TEST_F(SettingsFile, ReadKeepsNonAsciiBytesAsLatin1) {
    // A \x escape takes in every hex digit that follows it. The 't' is none, so \xE9 ends there; a
    // letter from a to f in its place would be swallowed into the escape.
    WriteBytes(ini_, "[S]\nK=\xE9t\xE9\xFF\n");
    EXPECT_EQ(Read(u"S", u"K"), Text(u"\u00E9t\u00E9\u00FF"));
    EXPECT_EQ(Read(u"S\u4E00", u"K"), u"-");  // a name no byte can spell
}

TEST_F(SettingsFile, ReadTakesCrLfCrAndLfAsLineEnds) {
    // The last file mixes the ends: "\r\n\r" is a CRLF and then an empty line, "\n\r" is two ends
    // and not one, and "\r\r" leaves an empty line too. The second and the last file stop without
    // a line end, and HIS must still be found.
    const std::string files[] = {
        "[INIT_XY]\rX=1530\rY=2595\r[INIT_MODE]\rHMS=1\rHIS=1\r",
        "[INIT_XY]\r\nX=1530\r\nY=2595\r\n[INIT_MODE]\r\nHMS=1\r\nHIS=1",
        "[INIT_XY]\nX=1530\nY=2595\n[INIT_MODE]\nHMS=1\nHIS=1\n",
        "[INIT_XY]\rX=1530\nY=2595\r\n\r[INIT_MODE]\n\rHMS=1\r\rHIS=1",
    };
    for (const std::string& file : files) {
        WriteBytes(ini_, file);
        EXPECT_EQ(Read(u"INIT_XY", u"X"), u"1530") << file;
        EXPECT_EQ(Read(u"INIT_XY", u"Y"), u"2595") << file;
        EXPECT_EQ(Read(u"INIT_MODE", u"HMS"), u"1") << file;
        EXPECT_EQ(Read(u"INIT_MODE", u"HIS"), u"1") << file;
    }
}

// Comparing the complete file, not just the value, catches a changed blank, note or line end
// elsewhere that Read would never show.
TEST_F(SettingsFile, WriteChangesOneLineAndLeavesEveryOtherByteAlone) {
    struct Case {
        const char* name;
        std::string before;
        const char16_t* section;
        const char16_t* key;
        std::string after;
    };
    // A replaced line keeps all that stands before the value, and its own line end, but loses
    // blanks behind the old value: "  x =  5  " becomes "  x =  1530". An added line takes the end
    // of the file's first line, or LF when the file has none, as with "; mine". One exception:
    // "X=1530\r" put before an empty line's "\n" would read as a single CRLF and swallow that
    // line, so it gets CR LF.
    const Case cases[] = {
        {"replace, key spelling and blanks after '=' kept",
         "[init_xy]\n  x =  5  \nY=1\n", u"INIT_XY", u"X", "[init_xy]\n  x =  1530\nY=1\n"},
        {"replace only the first of two keys",
         "[INIT_XY]\nX=1\nX=2\n", u"INIT_XY", u"X", "[INIT_XY]\nX=1530\nX=2\n"},
        {"replace in the first of two sections",
         "[INIT_XY]\nX=1\n[INIT_XY]\nX=2\n", u"INIT_XY", u"X", "[INIT_XY]\nX=1530\n[INIT_XY]\nX=2\n"},
        {"add after the last non-blank line of the section",
         "[INIT_XY]\nY=1\n\n\n[INIT_MODE]\nHMS=1\n", u"INIT_XY", u"X",
         "[INIT_XY]\nY=1\nX=1530\n\n\n[INIT_MODE]\nHMS=1\n"},
        {"add to an empty section",
         "[INIT_XY]\n   \n[B]\n", u"INIT_XY", u"X", "[INIT_XY]\nX=1530\n   \n[B]\n"},
        {"add to a section that ends the file without a line break",
         "[INIT_XY]\nY=1", u"INIT_XY", u"X", "[INIT_XY]\nY=1\nX=1530\n"},
        {"a key of the same name in another section is not ours",
         "[OTHER]\nX=1\n", u"INIT_XY", u"X", "[OTHER]\nX=1\n[INIT_XY]\nX=1530\n"},
        {"new section after a last line without a line break",
         "; mine", u"INIT_XY", u"X", "; mine\n[INIT_XY]\nX=1530\n"},
        {"lines of other sections and notes untouched, unterminated last line kept",
         "; written by hand\n[OTHER]\n\tkey = value with  blanks \n junk line\n[INIT_XY]\nX=9\n"
         "[LAST]\nQ=1",
         u"INIT_XY", u"X",
         "; written by hand\n[OTHER]\n\tkey = value with  blanks \n junk line\n[INIT_XY]\nX=1530\n"
         "[LAST]\nQ=1"},
        {"CRLF file: replaced line keeps its CRLF",
         "[INIT_XY]\r\nX=1\r\nY=2\r\n", u"INIT_XY", u"X", "[INIT_XY]\r\nX=1530\r\nY=2\r\n"},
        {"CRLF file: an added key ends in CRLF",
         "[INIT_XY]\r\nY=2\r\n", u"INIT_XY", u"X", "[INIT_XY]\r\nY=2\r\nX=1530\r\n"},
        {"CRLF file: an added section ends in CRLF, a stray LF line stays LF",
         "[OTHER]\r\nA=1\nB=2\r\n", u"INIT_MODE", u"HMS", "[OTHER]\r\nA=1\nB=2\r\n[INIT_MODE]\r\nHMS=1530\r\n"},
        {"a lone CR at the very end is a line end of its own, kept",
         "[INIT_XY]\r\nY=2\r", u"INIT_XY", u"X", "[INIT_XY]\r\nY=2\rX=1530\r\n"},
        {"CR file: replaced line keeps its CR",
         "[INIT_XY]\rX=1\rY=2\r", u"INIT_XY", u"X", "[INIT_XY]\rX=1530\rY=2\r"},
        {"CR file: an added key ends in CR",
         "[INIT_XY]\rY=2\r[INIT_MODE]\rHMS=1\r", u"INIT_XY", u"X", "[INIT_XY]\rY=2\rX=1530\r[INIT_MODE]\rHMS=1\r"},
        {"CR file: an added section ends in CR after an unterminated last line",
         "[OTHER]\rA=1", u"INIT_XY", u"X", "[OTHER]\rA=1\r[INIT_XY]\rX=1530\r"},
        {"mixed ends: the first line's end is the one new lines get",
         "[OTHER]\rA=1\r\nB=2\n", u"INIT_MODE", u"HMS", "[OTHER]\rA=1\r\nB=2\n[INIT_MODE]\rHMS=1530\r"},
        {"CR file: a key added before an empty LF line ends in CR LF, so that the two stay apart",
         "[OTHER]\r[INIT_XY]\rY=2\n\n[B]\r", u"INIT_XY", u"X", "[OTHER]\r[INIT_XY]\rY=2\nX=1530\r\n\n[B]\r"},
        {"CR then CRLF: an empty line between, both kept",
         "[INIT_XY]\r\r\nY=2\r\n", u"INIT_XY", u"X", "[INIT_XY]\r\r\nY=2\r\nX=1530\r"},
        {"byte-order mark kept",
         "\xEF\xBB\xBF[INIT_XY]\nX=1\n", u"INIT_XY", u"X", "\xEF\xBB\xBF[INIT_XY]\nX=1530\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(ini_, c.before);
        EXPECT_TRUE(Write(c.section, c.key, u"1530")) << c.name;
        EXPECT_EQ(ReadBytes(ini_), c.after) << c.name;
    }
}

TEST_F(SettingsFile, WriteRefusesWhatALineCannotHold) {
    // X is already there with another value, so a refused write that replaced the line after all
    // would show in the bytes.
    const std::string before = "[INIT_XY]\nX=1\n";
    struct Case {
        const char* name;
        // Text, not a pointer as in the tests above: a value with a NUL must carry its own length,
        // since a pointer would end at the NUL and give plain "1".
        Text section, key, value;
    };
    // "X=Y" written out as "X=Y=1" would read back as key X with the value "Y=1", and a line break
    // would turn the rest of a value into a line of its own. In the NUL row the literal is split
    // so that \0 and the 2 do not join into the one escape \02.
    const Case cases[] = {
        {"empty section", u"", u"X", u"1"},
        {"blank key", u"INIT_XY", u"  ", u"1"},
        {"line break in value", u"INIT_XY", u"X", u"1\n[EVIL]"},
        {"carriage return in value", u"INIT_XY", u"X", u"1\r"},
        {"NUL in value", u"INIT_XY", Text(u"X"), Text(u"1\0" u"2", 3)},
        {"'=' in key", u"INIT_XY", u"X=Y", u"1"},
        {"key looking like a section", u"INIT_XY", u"[X", u"1"},
        {"']' in section", u"INIT]XY", u"X", u"1"},
        {"character beyond U+00FF", u"INIT_XY", u"X", u"\u4E00"},
    };
    for (const Case& c : cases) {
        WriteBytes(ini_, before);
        EXPECT_FALSE(Write(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(ReadBytes(ini_), before) << c.name;
    }
}

}  // namespace
}  // namespace zandrel
