// The programs run with --batch: key names in, one JSON line per key out.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/batch.h"
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

struct Outcome {
    // No exit status is negative, so -1 marks a run that did not start or did not end by exiting
    // and matches none of the expected values.
    int status = -1;
    std::vector<std::string> lines;
    std::string err;
};

// The process id keeps test processes running side by side apart. Within one process the same stem
// gives the same path again, so a later run overwrites the earlier file.
std::string TempPath(const char* stem) {
    std::string path = std::string(::testing::TempDir()) + stem + "_" + std::to_string(::getpid());
    return path;
}

// args goes into the command unquoted so that the shell splits it: "--hms 1" becomes two arguments
// and an empty string none. The program path and the temporary paths stand in single quotes and
// must not contain one themselves.
Outcome RunProgram(const char* program, const std::string& args, const std::string& input) {
    const std::string in = TempPath("zandrel_batch_in"), err = TempPath("zandrel_batch_err");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it for reading.
    std::ofstream(in, std::ios::binary) << input;
    // popen hands back standard output only, so standard error takes the way through a file.
    const std::string command =
        std::string("'") + program + "' --batch " + args + " < '" + in + "' 2> '" + err + "'";
    Outcome run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        // ADD_FAILURE records the failure without leaving the function; the caller still gets an
        // Outcome, with status -1 and no lines.
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    std::string out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    // The loop above has read to end of file, so the child is not left blocked on a full pipe.
    // pclose returns a wait status, from which the exit code has to be extracted.
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(out);
    // getline drops the newline and adds no empty entry after a final one, so the number of
    // entries is the number of lines printed.
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    std::ifstream errFile(err, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
    std::remove(in.c_str());
    std::remove(err.c_str());
    return run;
}

// The input comes first here, the other way round from RunProgram, because most tests need no
// arguments.
Outcome Batch(const std::string& input, const std::string& args = "") {
    return RunProgram(ZANDREL32_PATH, args, input);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// EXPECT_PRED2 prints both strings when the check fails, where a plain EXPECT_TRUE would say only
// that it was false.
#define EXPECT_CONTAINS(text, part) EXPECT_PRED2(Contains, text, part)

TEST(Batch, PrintsTheStartupLineAndOneLinePerKey) {
    const Outcome run = Batch("1 3 0 0 + 4 5 0 0 =\n");
    EXPECT_EQ(run.status, 0);
    // Ten keys and the startup line make eleven. This is an ASSERT because the checks below index
    // up to 10, and an index past the end is undefined behaviour.
    ASSERT_EQ(run.lines.size(), 11u);
    EXPECT_CONTAINS(run.lines[0], "\"key\":null");
    EXPECT_CONTAINS(run.lines[0], "\"mode\":\"H:M:S-Auto\"");
    EXPECT_CONTAINS(run.lines[4], "\"key\":\"0\"");
    EXPECT_CONTAINS(run.lines[4], "\"disp\":\"     °13’00.00”\"");
    EXPECT_CONTAINS(run.lines[5], "\"key\":\"+\"");
    EXPECT_CONTAINS(run.lines[10], "\"key\":\"=\"");
    // The digits 1300 are taken as 13 minutes 0 seconds and 4500 as 45 minutes 0 seconds, which
    // add up to 58 minutes.
    EXPECT_CONTAINS(run.lines[10], "\"disp\":\"     °58’00.00”\"");
    EXPECT_CONTAINS(run.lines[10], "\"op\":\"＝\"");
    EXPECT_CONTAINS(run.lines[10], "\"       °58’00.00” \"");
    EXPECT_CONTAINS(run.lines[10], "\"msgs\":[]");
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(Batch, EmptyOrCommentOnlyInputPrintsOnlyTheStartupLine) {
    // The last text has a comment behind leading blanks that holds the valid keys 1 2 3. If it
    // were not skipped, the run would print more lines than one.
    for (const char* input : {"", "\n\n", "# nothing to press\n   # still nothing 1 2 3\n"}) {
        SCOPED_TRACE(input);
        const Outcome run = Batch(input);
        EXPECT_EQ(run.status, 0);
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_CONTAINS(run.lines[0], "\"key\":null");
        EXPECT_TRUE(run.err.empty()) << run.err;
    }
}

TEST(Batch, CommentsEndAtTheLineEnd) {
    // Only 1, 2 and 3 are pressed, giving 1’23”. The 3 has no newline after it, so the last key
    // must also be taken at the end of the input.
    const Outcome run = Batch("1 # 7 8 9\n2 3");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_CONTAINS(run.lines[3], "\"disp\":\"     ° 1’23.00”\"");
}

TEST(Batch, UnknownKeyStopsWithStatusTwoAndKeepsEarlierLines) {
    const Outcome run = Batch("1 2 BOGUS 3\n");
    EXPECT_EQ(run.status, 2);
    // The startup line and the answers to 1 and 2; BOGUS gets no line and the 3 behind it is not
    // reached.
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_CONTAINS(run.lines[2], "\"key\":\"2\"");
    EXPECT_CONTAINS(run.err, "BOGUS");
    // Needed before the next check: for an empty text find gives npos and size() - 1 wraps round
    // to the same value, so the comparison would pass.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
}

TEST(Batch, UnknownOptionStopsWithStatusTwo) {
    const Outcome run = RunProgram(ZANDREL32_PATH, "--bogus", "1\n");
    EXPECT_EQ(run.status, 2);
    // An empty error text is caught here alone, as the one-line check below holds for it too.
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
}

// Runs a shell command line with $P standing for the program; returns its
// exit status (or that of the program's stage, where the line prints it) and
// what it wrote on standard error.
Outcome Shell(const std::string& line) {
    const std::string err = TempPath("zandrel_shell_err");
    // The line stands inside single quotes, so it may hold double quotes but no single ones. It is
    // bash because a case reads PIPESTATUS, and timeout ends a hanging program after 10 seconds
    // with status 124, which no case expects.
    const std::string command = "P='" + std::string(ZANDREL32_PATH) +
                                "' QT_QPA_PLATFORM=offscreen timeout 10 bash -c '" + line + "' 2> '" + err + "'";
    Outcome run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream errFile(err, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
    std::remove(err.c_str());
    return run;
}

// What --list-commands prints, one row of tab-separated fields a line.
std::vector<std::vector<std::string>> ListedCommands() {
    std::vector<std::vector<std::string>> rows;
    FILE* pipe = ::popen((std::string("'") + ZANDREL32_PATH + "' --list-commands").c_str(), "r");
    // An empty table is not silently accepted: the caller then collects no names and its final
    // comparison fails.
    if (!pipe) return rows;
    std::string out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    EXPECT_EQ(::pclose(pipe), 0);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        // An empty field between two tabs is kept, but one after the last tab is lost, so the
        // caller's count of six needs a last field with text in it.
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// The listed names are exactly the words the batch driver takes (each
// with an argument where it takes one) and those only the window knows.
TEST(Batch, ListedCommandsAreTheNamesTheBatchDriverTakes) {
    const auto rows = ListedCommands();
    std::string documented = "0 1 2 3 4 5 6 7 8 9 . + - * / = H M S % R CE AC HMS UNIT CLIP RECALL: PASTE: "
                             "COPY:duration COPY:seconds COPY:hours COPY:minutes COPY:timeofday COPY:days HISTORY:csv "
                             "BACK NOW WRAP HISTORY:clear HISTORY:delete:";
    std::vector<std::string> batchNames;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 6u) << (row.empty() ? "" : row[0]);
        // Field 4 tells what argument the name needs: "line" adds 2, "text" adds 12, so PASTE:
        // with "text" becomes PASTE:12. Other names are sent as they are.
        const std::string word = row[0] + (row[4] == "line" ? "2" : row[4] == "text" ? "12" : "");
        const Outcome run = Batch(word + "\n");
        if (row[5] == "batch") {
            batchNames.push_back(row[0]);
            // Each name is sent to a freshly started program. A command with nothing to act on,
            // such as a recall from an empty tape, must still be accepted and get its line.
            EXPECT_EQ(run.status, 0) << word << ": " << run.err;
            EXPECT_EQ(run.lines.size(), 2u) << word;
        } else {
            EXPECT_EQ(row[5], "window") << word;
            EXPECT_EQ(run.status, 2) << word << " is the window's only";
        }
    }
    std::vector<std::string> expected;
    for (std::string_view name : words(documented)) expected.emplace_back(name);
    // The order of the table is not under test, so both lists are sorted. They stay vectors and
    // not sets, so a name listed twice still makes them differ.
    std::sort(expected.begin(), expected.end());
    std::sort(batchNames.begin(), batchNames.end());
    EXPECT_EQ(batchNames, expected);
}

TEST(Batch, FaultsOfInputOutputAndOptionsAreReportedWithTheirStatus) {
    // In the case with yes, the trap makes the stages ignore SIGPIPE, so writing to the closed
    // pipe fails with an error instead of killing the program. head -c 1 leaves after one byte,
    // 20000 keys give far more output than a pipe holds, and PIPESTATUS[2] is the program's own
    // status, as it is the third stage.
    const struct {
        const char* line;
        // Output that cannot be written gives 1; unreadable input and wrong options give 2.
        int status;
        const char* says;
    } cases[] = {
        {"echo 1 2 | \"$P\" --batch >/dev/full", 1, "cannot write standard output"},
        {"echo 1 2 | \"$P\" --batch >&-", 1, "cannot write standard output"},
        {"trap \"\" PIPE; yes 1 | head -n 20000 | \"$P\" --batch | head -c 1 >/dev/null; exit ${PIPESTATUS[2]}", 1,
         "cannot write standard output"},
        {"\"$P\" --batch < /", 2, "cannot read standard input"},
        {"\"$P\" --batch <&-", 2, "cannot read standard input"},
        {"\"$P\" --batch --hms </dev/null", 2, "--hms needs a value"},
        {"\"$P\" --batch --hms 3 </dev/null", 2, "--hms takes 0"},
        {"\"$P\" --batch --hms 01 </dev/null", 2, "--hms takes 0"},
        {"\"$P\" --hms 1", 2, "goes with --batch or --screenshot"},
        {"\"$P\" --keys 1", 2, "goes with --screenshot"},
        {"\"$P\" --batch --keys 1 </dev/null", 2, "does not go with --batch"},
    };
    for (const auto& c : cases) {
        const Outcome run = Shell(c.line);
        EXPECT_EQ(run.status, c.status) << c.line;
        // All stages of a line share one standard error, so the message is looked for inside the
        // text and not compared with the whole.
        EXPECT_CONTAINS(run.err, c.says) << c.line;
        // The usage text belongs to wrong options; a failed write must not print it. Cases with
        // status 2 are not restricted here.
        EXPECT_FALSE(Contains(run.err, "Usage") && c.status == 1) << c.line;
    }
    EXPECT_CONTAINS(Shell("\"$P\" --hms 1").err, "Usage: zandrel32");
}

TEST(Batch, PasteIsOneLineAndRefusedTextsChangeNothing) {
    const Outcome run = Batch("1 + PASTE:1:30:15.5 PASTE:12,500 PASTE:\xC3\xA9 =\n");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 7u);
    EXPECT_CONTAINS(run.lines[3], "\"key\":\"PASTE:1:30:15.5\",\"ignored\":false,\"disp\":\"    1°30’15.5 ”\"");
    for (int refused : {4, 5}) {
        EXPECT_CONTAINS(run.lines[refused], "\"ignored\":true");
        EXPECT_EQ(run.lines[refused].substr(run.lines[refused].find("\"disp\"")),
                  run.lines[3].substr(run.lines[3].find("\"disp\"")));
    }
    // 1 second plus 1:30:15.5 is 1:30:16.5, which also shows that the refused pastes left the
    // second number in place.
    EXPECT_CONTAINS(run.lines[6], "\"disp\":\"    1°30’16.50”\"");

    // The output echoes the name, so a text that is not UTF-8 is no key.
    const Outcome broken = Batch("1 PASTE:\xEF" "H 2\n");
    EXPECT_EQ(broken.status, 2);
    // The startup line and the 1; the run stops at the broken name, before the 2.
    EXPECT_EQ(broken.lines.size(), 2u);
    EXPECT_EQ(broken.err, "zandrel32: unknown key name: PASTE:\\xEFH\n");
}

// Units, full-width digits and a decimal comma reach the paste as written,
// and the display shows what typing the same value would.
TEST(Batch, PasteReadsUnitsFullWidthDigitsAndDecimalCommas) {
    // Each text is tried in one stored mode. In mode 1 the duration 1h30m15,5s becomes 3600 + 1800
    // + 15.5 = 5415.5, and a number of 14 digits is taken where one of 15 is refused. In mode 2
    // 15.5s is refused, while 1.5h, a whole 90 minutes, is taken.
    const struct {
        const char* text;
        const char* hms;  // the stored mode
        const char* shown;  // nullptr: refused
    } cases[] = {
        {"1h30m", "0", "    1°30’00.00”"},
        {"1h30m15.5s", "0", "    1°30’15.5 ”"},
        {"90M", "0", "    1°30’00.00”"},
        {"\xEF\xBC\x91\xEF\xBC\x9A\xEF\xBC\x93\xEF\xBC\x90", "0", "     ° 1’30.00”"},  // １：３０
        {"12,5", "0", "     °  ’12.5 ”"},
        {"1:30,25", "0", "     ° 1’30.25”"},
        {"1h30", "0", nullptr},
        {"2d3h", "0", nullptr},
        {"12,500", "0", nullptr},
        {"5400s", "1", "          5400 "},
        {"1.5h", "1", "          5400 "},
        {"1h30m15,5s", "1", "        5415.5 "},
        {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x8E\xEF\xBC\x95", "1", "          12.5 "},  // １２．５
        {"12345678901234", "1", "12345678901234 "},
        {"123456789012345", "1", nullptr},
        {"1h30m", "2", "    1°30’00.00”"},
        {"1.5h", "2", "    1°30’00.00”"},
        {"15.5s", "2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in mode " + c.hms);
        const Outcome run = Batch(std::string("PASTE:") + c.text + "\n", std::string("--hms ") + c.hms);
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 2u);
        // The key is echoed exactly as written, full-width digits and comma included, even when
        // the paste is refused.
        EXPECT_CONTAINS(run.lines[1], std::string("{\"key\":\"PASTE:") + c.text + "\",\"ignored\":" +
                                          (c.shown ? "false" : "true"));
        if (c.shown) {
            EXPECT_CONTAINS(run.lines[1], std::string("\"disp\":\"") + c.shown + "\"");
        } else {
            // The paste is the only key, so after a refusal the state must equal that of the
            // startup line.
            EXPECT_EQ(run.lines[1].substr(run.lines[1].find("\"disp\"")),
                      run.lines[0].substr(run.lines[0].find("\"disp\"")));
        }
    }
}

// The part of a line from the display on: what a key leaves behind.
std::string ShownState(const std::string& line) { return line.substr(line.find("\"disp\"")); }

// H:M:S-Unit enters a duration with its unit keys, each adding to the sum:
// a paste that would take the sum beyond 99999:59:59 is refused before its
// first key, with no overflow box and the entry as it was (fields entered
// before it included).
TEST(Batch, UnitEntryRefusesAPasteItsUnitKeysWouldOverflow) {
    // 5999999 minutes 59 seconds is 99999:59:59, the largest sum; 6000000 minutes and 360000000
    // seconds are both 100000 hours and refused. With 99999 H 59 M already entered, 59 more
    // seconds fit and 60 do not.
    const struct {
        // A digit typed after the last unit key keeps the entry open; the paste replaces that
        // digit and adds to the sum, so 99999 H 1 with 59m gives 99999:59:00.
        const char* before;  // keys typed first
        const char* text;
        const char* shown;  // nullptr: refused
    } cases[] = {
        {"", "99999:59:59", "99999°59’59.00”"},
        {"", "5999999m59s", "99999°59’59.00”"},
        {"", "100000:00:00", nullptr},
        {"", "100000h", nullptr},
        {"", "6000000m", nullptr},
        {"", "360000000s", nullptr},
        {"", "12034506789012.5m", nullptr},
        {"9 9 9 9 9 H", "59m", "     °59’00.00”"},  // a new entry: the fields before it are cleared
        {"9 9 9 9 9 H 1", "59m", "99999°59’00.00”"},
        {"9 9 9 9 9 H 1", "1h", nullptr},
        {"9 9 9 9 9 H 5 9 M 1", "60s", nullptr},
        {"9 9 9 9 9 H 5 9 M 1", "59s", "99999°59’59.00”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " PASTE:" + c.text);
        // The newline separates the paste from the keys before it. With no such keys it is just a
        // blank line and adds no output.
        const Outcome run = Batch(std::string(c.before) + "\nPASTE:" + c.text + "\n", "--hms 2");
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_GE(run.lines.size(), 2u);
        // The line just ahead of the paste, which is the startup line when no keys were typed
        // first.
        const std::string& before = run.lines[run.lines.size() - 2];
        const std::string& pasted = run.lines.back();
        EXPECT_CONTAINS(pasted, "\"msgs\":[]");
        if (c.shown) {
            EXPECT_CONTAINS(pasted, "\"ignored\":false");
            EXPECT_CONTAINS(pasted, std::string("\"disp\":\"") + c.shown + "\"");
        } else {
            EXPECT_CONTAINS(pasted, "\"ignored\":true");
            EXPECT_EQ(ShownState(pasted), ShownState(before));
        }
    }
}

// Typing after H:M:S -> seconds goes on while the display has room: a
// converted value with a fraction has more characters than were typed, and
// no digit is ever pushed out of sight; the tape gets the value shown.
TEST(Batch, SecondsEntryStopsWhereTheDisplayIsFull) {
    // The widest values here have 14 characters. 3600.5 takes six of them, so eight more digits
    // fit and 9 0 . 1 are dropped; 359999999.99 takes twelve, so only 1 and 2 go in. The final +
    // puts the entry on the tape.
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"PASTE:1:00:00.5 HMS 1 2 3 4 5 6 7 8 9 0 . 1 +", "3600.512345678 "},
        {"1 0 0 0 0 . 5 HMS 1 2 3 4 5 6 7 8 9 0 . 1 +", "3600.512345678 "},
        {"9 9 9 9 9 5 9 5 9 . 9 9 HMS 1 2 3 4 5 +", "359999999.9912 "},
        {"1 0 0 0 0 HMS 1 2 3 4 5 6 7 8 9 0 . 1 +", " 3600123456789 "},
        {"HMS 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 +", "12345678901234 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const Outcome run = Batch(std::string(c.keys) + "\n");
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string& last = run.lines.back();
        EXPECT_CONTAINS(last, std::string("\"disp\":\"") + c.shown + "\"");
        // The display pads with blanks on both sides; they are cut so that the bare number can be
        // compared with the tape.
        std::string value(c.shown);
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of(' ') + 1);
        const std::size_t tape = last.find("\"tapedata\":[\"S ");
        ASSERT_NE(tape, std::string::npos);
        // The 14 characters skipped end with the S, and the blank after it goes with the padding
        // below. A second tape entry would be carried along up to the last closing bracket and
        // make the comparison fail.
        std::string taped = last.substr(tape + 14, last.rfind("\"]") - tape - 14);
        taped.erase(0, taped.find_first_not_of(' '));
        EXPECT_EQ(taped, value);
    }
}

TEST(Batch, ByteOrderMarkIsSkippedAndOddNamesArePrintable) {
    // The literal is split because the 1 is a hexadecimal digit and would otherwise be read as
    // part of the \xBF escape.
    const Outcome bom = Batch("\xEF\xBB\xBF" "1 +\n");
    EXPECT_EQ(bom.status, 0) << bom.err;
    ASSERT_EQ(bom.lines.size(), 3u);
    EXPECT_CONTAINS(bom.lines[1], "\"key\":\"1\"");

    const Outcome odd = Batch("1 \xC3\xA9\x01x\n");
    EXPECT_EQ(odd.status, 2);
    // The bytes of é are escaped although they are valid UTF-8, as is the control byte, while the
    // plain x is printed as it is.
    EXPECT_EQ(odd.err, "zandrel32: unknown key name: \\xC3\\xA9\\x01x\n");
}

TEST(Batch, StoredModeOption) {
    const Outcome run = Batch("9 0 + 3 0 =\n", "--hms 1");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 7u);
    EXPECT_CONTAINS(run.lines[0], "\"hmsmode\":1");
    EXPECT_CONTAINS(run.lines[0], "\"mode\":\"\"");
    // In mode 1 the numbers are plain seconds: 90 + 30 = 120, with no split into minutes.
    EXPECT_CONTAINS(run.lines[6], "\"disp\":\"           120 \"");
    EXPECT_CONTAINS(run.lines[6], "\"resultsign\":1");

    const Outcome unit = Batch("", "--hms 2");
    ASSERT_EQ(unit.lines.size(), 1u);
    EXPECT_CONTAINS(unit.lines[0], "\"mode\":\"H:M:S-Unit\"");
}

TEST(Batch, DisabledKeysAreIgnoredAndMessagesListed) {
    const Outcome run = Batch("H % 5 / =\n");
    EXPECT_EQ(run.status, 0);
    // An ignored key still gets its line, so five keys make six. The division has no second number
    // typed, and its = reports a division by zero.
    ASSERT_EQ(run.lines.size(), 6u);
    EXPECT_CONTAINS(run.lines[1], "\"ignored\":true");
    EXPECT_CONTAINS(run.lines[2], "\"ignored\":true");
    EXPECT_CONTAINS(run.lines[3], "\"ignored\":false");
    EXPECT_CONTAINS(run.lines[5], "\"msgs\":[\"ゼロによる割り算が実行されました\"]");
}

TEST(Batch, RecallAndClipLines) {
    const Outcome run = Batch("1 3 0 0 + 4 5 0 0 = HMS RECALL:2 CLIP RECALL:99\n");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 15u);
    // 58 minutes are 3480 seconds. The later RECALL:99 must leave this display as it is.
    EXPECT_CONTAINS(run.lines[12], "\"disp\":\"          3480 \"");
    EXPECT_CONTAINS(run.lines[13], "\"clip\":\"3480\"");
    EXPECT_FALSE(Contains(run.lines[12], "\"clip\"")) << "only a CLIP line carries the clipboard text";
    EXPECT_CONTAINS(run.lines[14], "\"disp\":\"          3480 \"");
}

TEST(Batch, BothBuildsCalculateAlike) {
    const std::string keys = "- 5 + - * 2 = AC 1 / 3 = HMS 9 0 HMS\n";
    const Outcome b32 = RunProgram(ZANDREL32_PATH, "", keys);
    const Outcome b16 = RunProgram(ZANDREL16_PATH, "", keys);
    EXPECT_EQ(b32.status, 0);
    EXPECT_EQ(b16.status, 0);
    // Whole JSON lines are compared, so a difference in any member fails, not only one in the
    // display.
    EXPECT_EQ(b16.lines, b32.lines);
}

TEST(Batch, RunBatchInProcessMatchesTheProgram) {
    std::istringstream in("9 0 HMS 1 0\n");
    std::ostringstream out, err;
    // The last argument is the stored mode as text and stands for --hms 1 on the program's command
    // line.
    EXPECT_EQ(runBatch(in, out, err, buildTexts32(), std::string("1")), 0);
    const Outcome run = Batch("9 0 HMS 1 0\n", "--hms 1");
    std::vector<std::string> lines;
    std::istringstream split(out.str());
    for (std::string line; std::getline(split, line);) lines.push_back(line);
    EXPECT_EQ(lines, run.lines);
    ASSERT_EQ(lines.size(), 6u);
    // After 9, 0 and HMS the 90 seconds are shown as 1 minute 30.
    EXPECT_CONTAINS(lines[3], "\"disp\":\"     ° 1’30.00”\"");
}

TEST(Batch, ExactResultsAndWorkedExamples) {
    struct Case {
        const char* args;
        const char* keys;
        const char* disp;
        // The sign is a member of its own and disp holds the digits without it: 44’35.72” less
        // 59’03.40” shows 14’27.68” with "-" here.
        const char* sign;
    };
    // 1.15 - 1.05 must show .1, though in binary doubles it comes out slightly below. 2 / 3 ends
    // in 6, so digits that do not fit are cut off, whereas HMS rounds to hundredths: 12.345
    // becomes 12.35 and 9.996 becomes 10.00. In the default mode 839.83 + 249.85 is 8’39.83” +
    // 2’49.85” = 11’29.68”.
    const Case cases[] = {
        {"--hms 1", "1 . 1 5 - 1 . 0 5 =", "            .1 ", " "},
        {"--hms 1", "6 2 6 . 8 8 - 6 2 6 . 6 2 =", "           .26 ", " "},
        {"--hms 1", "8 2 9 4 2 0 . 5 9 - 8 0 4 3 5 0 . 4 3 =", "      25070.16 ", " "},
        {"", "1 . 1 5 - 1 . 0 5 =", "     °  ’ 0.10”", " "},
        {"", "8 3 9 . 8 3 + 2 4 9 . 8 5 =", "     °11’29.68”", " "},
        {"", "4 4 3 5 . 7 2 - 5 9 0 3 . 4 0 =", "     °14’27.68”", "-"},
        {"--hms 1", "1 / 3 =", " .333333333333 ", " "},
        {"--hms 1", "2 / 3 =", " .666666666666 ", " "},
        {"--hms 1", "1 0 0 / 7 =", " 14.2857142857 ", " "},
        {"--hms 1", "2 R", "1.414213562373 ", " "},
        {"--hms 1", "3 7 2 3 . 4 5 HMS", "    1°02’03.45”", " "},
        {"--hms 1", "1 2 . 3 4 5 HMS", "     °  ’12.35”", " "},
        {"--hms 1", "9 . 9 9 6 HMS", "     °  ’10.00”", " "},
        {"", "1 3 0 0 + 4 5 0 0 =", "     °58’00.00”", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.keys);
        const Outcome run = Batch(std::string(c.keys) + "\n", c.args);
        EXPECT_EQ(run.status, 0);
        ASSERT_FALSE(run.lines.empty());
        EXPECT_CONTAINS(run.lines.back(), std::string("\"disp\":\"") + c.disp + "\"");
        EXPECT_CONTAINS(run.lines.back(), std::string("\"sign\":\"") + c.sign + "\"");
        EXPECT_CONTAINS(run.lines.back(), "\"msgs\":[]");
    }
}

}  // namespace
}  // namespace zandrel::test
