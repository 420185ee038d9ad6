// The real programs' command line: what each option line prints, its exit
// status, and that the manual page's synopsis shows only lines they take and
// its paste examples are taken as it says.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/session/session.h"
#include "fixtures/files.h"

namespace {

namespace fs = std::filesystem;
using zandrel::fixtures::ReadBytes;

// Runs the programs with chosen arguments and streams and checks exit status, standard output and
// standard error, partly against the manual page. An Invocation describes one command; calling it
// quotes the words, runs them through the shell and reads the results into an Outcome. RoffWords
// splits the page's macro lines, from which ManPageSynopsis builds argument lists and
// DocumentedPasteExamples collects values to paste, so an edit of the page can make these tests
// fail. The temporary files have fixed names within a process, so one call must end before the
// next begins.
std::string Quoted(const std::string& word) {
    std::string out = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Outcome {
    // Stays -1 unless the command ended by exiting, a value that no expected status equals.
    int status = -1;
    std::string out;
    std::string err;
};

// One run of a program as a shell starts it. `input` is what standard input
// holds, unless `stdinPath` names the file to read instead; `stdoutPath`
// likewise; `env` is put before the command (VAR=value ... or env -u ...).
struct Invocation {
    // The redirections and env have no parameter here; a caller that needs them sets them on a
    // named object before calling it.
    Invocation(std::string program, std::vector<std::string> args, std::string input = "")
        : program(std::move(program)), args(std::move(args)), input(std::move(input)) {}

    std::string program;
    std::vector<std::string> args;
    std::string input;
    std::string stdinPath;
    // When this is set, what the program prints goes there, so the out member of the Outcome does
    // not hold it.
    std::string stdoutPath;
    std::string env;

    Outcome operator()() const {
        const std::string stem = std::string(::testing::TempDir()) + "zandrel_cli_" + std::to_string(::getpid());
        const std::string in = stem + "_in", out = stem + "_out", err = stem + "_err";
        std::ofstream(in, std::ios::binary) << input;
        // env is put in unquoted, because the shell has to read it as assignments or as an env
        // command. Left empty, it adds only a blank.
        std::string command = env + " " + Quoted(program);
        for (const std::string& a : args) command += " " + Quoted(a);
        command += " <" + Quoted(stdinPath.empty() ? in : stdinPath) + " >" +
                   Quoted(stdoutPath.empty() ? out : stdoutPath) + " 2>" + Quoted(err);
        Outcome run;
        // The finished command is quoted once more to pass as a single word to sh -c. The inner
        // shell is needed because timeout starts a program and cannot itself understand VAR=value
        // or redirections. A run over 60 seconds ends with status 124.
        const int raw = std::system(("timeout 60 sh -c " + Quoted(command)).c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadBytes(out);
        run.err = ReadBytes(err);
        std::remove(in.c_str());
        std::remove(out.c_str());
        std::remove(err.c_str());
        return run;
    }
};

// Only for trace labels: the words are not quoted, so the result must not be used as a command.
std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The version number is a literal and has to change together with the one the programs print. The
// build texts are converted to UTF-8, as that is how they appear on standard output.
std::string VersionText(const char* program, const zandrel::BuildTexts& b) {
    return std::string(program) + " 3.2\n" + zandrel::toUtf8(b.title) + "\n" + zandrel::toUtf8(b.version) + "\n" +
           zandrel::toUtf8(b.platform) + "\n";
}

TEST(CommandLine, EachLineHasItsOutputStatusAndMessage) {
    const char* const z32 = ZANDREL32_PATH;
    const char* const z16 = ZANDREL16_PATH;
    const struct {
        const char* program;
        std::vector<std::string> args;
        const char* input;
        int status;
        std::string out;  // the whole of standard output; "*" where only its start is checked below
        // Among these cases only the option conflict is followed by the usage line; an unexpected
        // argument, an unknown option or a missing value gives its single line alone.
        std::string err;  // the whole of standard error
    } cases[] = {
        // A stray word is refused, also after an option that ends the program at once.
        {z32, {"--settings-path", "extra"}, "", 2, "", "zandrel32: unexpected argument: extra\n"},
        {z32, {"--version", "extra"}, "", 2, "", "zandrel32: unexpected argument: extra\n"},
        {z32, {"--help", "extra"}, "", 2, "", "zandrel32: unexpected argument: extra\n"},
        {z32, {"-h", "--batch", "extra"}, "", 2, "", "zandrel32: unexpected argument: extra\n"},
        {z32, {"extra"}, "", 2, "", "zandrel32: unexpected argument: extra\n"},
        {z32, {"--batch", "1"}, "", 2, "", "zandrel32: unexpected argument: 1\n"},
        {z16, {"--screenshot", "a.png", "b.png"}, "", 2, "", "zandrel16: unexpected argument: b.png\n"},
        {z32, {"--bogus"}, "", 2, "", "zandrel32: unknown option: --bogus\n"},
        {z32, {"--batch", "--hms"}, "", 2, "", "zandrel32: option --hms needs a value\n"},
        // --new-instance is about windows.
        {z32, {"--new-instance", "--batch"}, "", 2, "", "zandrel32: option --new-instance does not go with --batch\n"
         "Usage: zandrel32 [--new-instance | --batch [--hms N] | --screenshot FILE [--hms N] [--keys KEYS] |"
         " --settings-path | --list-commands | --version | --help]\n"},
        // --version: the program and its version, then the build texts.
        {z32, {"--version"}, "", 0, VersionText("zandrel32", zandrel::buildTexts32()), ""},
        {z16, {"--version"}, "", 0, VersionText("zandrel16", zandrel::buildTexts16()), ""},
        // -h is --help.
        {z32, {"-h"}, "", 0, "*Usage: zandrel32 [", ""},
        {z16, {"--help"}, "", 0, "*Usage: zandrel16 [", ""},
        // The batch driver's error lines name the program; its output stays as it was.
        {z32, {"--batch"}, "1 BOGUS\n", 2, "*{\"key\":null,", "zandrel32: unknown key name: BOGUS\n"},
        {z16, {"--batch"}, "1 BOGUS\n", 2, "*{\"key\":null,", "zandrel16: unknown key name: BOGUS\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fs::path(c.program).filename().string() + " " + Joined(c.args));
        const Outcome run = Invocation{c.program, c.args, c.input}();
        EXPECT_EQ(run.status, c.status);
        if (c.out.starts_with('*')) {
            // Without its star the expected text is compared with as many characters from the
            // start of the output: 18 for "Usage: zandrel32 [". A shorter output gives a shorter
            // string and fails without an exception.
            EXPECT_EQ(run.out.substr(0, c.out.size() - 1), c.out.substr(1));
        } else {
            EXPECT_EQ(run.out, c.out);
        }
        // Standard error has no starred form, so successful runs must leave it empty.
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(CommandLine, HelpListsEveryOptionItTakes) {
    const Outcome help = Invocation{ZANDREL32_PATH, {"--help"}}();
    ASSERT_EQ(help.status, 0);
    for (const char* option : {"--new-instance", "--batch", "--hms N", "--screenshot FILE", "--keys", "--settings-path",
                               "--list-commands", "--version", "-h, --help"}) {
        // The newline and two blanks demand that the option begins an entry of the list; a mention
        // within a sentence does not count.
        EXPECT_NE(help.out.find("\n  " + std::string(option)), std::string::npos) << option << " in\n" << help.out;
    }
    const Outcome h = Invocation{ZANDREL32_PATH, {"-h"}}();
    EXPECT_EQ(h.out, help.out);
}

TEST(CommandLine, BatchErrorLinesNameTheProgram) {
    const struct {
        const char* program;
        // The root directory can be opened but not read as a file, which brings about the read
        // error. An empty string leaves the prepared input in use.
        const char* stdinPath;
        // /dev/full accepts being opened and fails every write for lack of space, so the error
        // arises in the program and not in the shell.
        const char* stdoutPath;
        int status;
        const char* err;
    } cases[] = {
        {ZANDREL32_PATH, "/", "", 2, "zandrel32: cannot read standard input\n"},
        {ZANDREL16_PATH, "/", "", 2, "zandrel16: cannot read standard input\n"},
        {ZANDREL32_PATH, "", "/dev/full", 1, "zandrel32: cannot write standard output\n"},
        {ZANDREL16_PATH, "", "/dev/full", 1, "zandrel16: cannot write standard output\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " < " + c.stdinPath + " > " + c.stdoutPath);
        Invocation run{c.program, {"--batch"}, "1 2\n"};
        run.stdinPath = c.stdinPath;
        run.stdoutPath = c.stdoutPath;
        const Outcome outcome = run();
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, c.err);
    }
}

// The SYNOPSIS of the manual page as the command lines it shows: one per
// form, with every optional part given and each "a | b" alternative on its
// own; placeholders filled in, "< keys" as standard input.
struct SynopsisLine {
    // The arguments only, without the program's name.
    std::vector<std::string> args;
    // Found once for a whole form, so all its alternatives share it.
    bool readsInput = false;
};

std::vector<std::string> RoffWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // any tells an empty quoted argument, which is a word, from a run of blanks, which is none.
    bool quoted = false, any = false;
    // Starting at the first blank skips the macro's name. A line without a blank, such as .br,
    // makes the loop end at once and gives no words.
    for (std::size_t i = line.find(' '); i != std::string::npos && i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
            word += '-';
            any = true;
            // Steps over the hyphen of the roff escape \-, which has just been added. A backslash
            // before another character is kept as it stands.
            ++i;
        } else {
            word += c;
            any = true;
        }
    }
    // The last word has no blank behind it to end it.
    if (any) words.push_back(word);
    return words;
}

// Works in two passes: the first gathers the words of each form, the second expands a form into
// one argument list for each alternative. The screenshot path comes from the caller, which looks
// for the file afterwards.
std::vector<SynopsisLine> ManPageSynopsis(const std::string& screenshotFile) {
    std::ifstream page(std::string(ZANDREL_SOURCE_DIR) + "/packaging/zandrel32.1");
    std::vector<std::vector<std::string>> forms;
    bool inSynopsis = false;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with(".SH")) {
            inSynopsis = line == ".SH SYNOPSIS";
            // Opens the first form, so that the text lines below have a list to go into; each .br
            // opens the next one.
            if (inSynopsis) forms.emplace_back();
            continue;
        }
        if (!inSynopsis) continue;
        if (line == ".PP") break;  // what follows is prose
        if (line == ".br") {
            forms.emplace_back();
            continue;
        }
        for (std::string& w : RoffWords(line)) {
            // Blanks around a "|" are typography.
            const std::size_t first = w.find_first_not_of(' ');
            // A quoted " | " becomes "|" here, which the second pass looks for. A word of nothing
            // but blanks is left as it is, since there is no first character to cut to.
            forms.back().push_back(first == std::string::npos ? w : w.substr(first, w.find_last_not_of(' ') - first + 1));
        }
    }
    std::vector<SynopsisLine> lines;
    for (const std::vector<std::string>& form : forms) {
        // Starts with one empty list, so a form without a "|" gives exactly one command line.
        std::vector<std::vector<std::string>> alternatives(1);
        bool readsInput = false;
        for (std::size_t i = 0; i < form.size(); ++i) {
            const std::string& w = form[i];
            if (w == "[" || w == "]") continue;
            if (w == "<") {
                readsInput = true;
                // The keys come from the Invocation's own input, so the placeholder after "<" must
                // not end up as an argument.
                ++i;  // the file named after it
                continue;
            }
            if (w == "|") {
                // The new alternative is the one before it without its last word: after zandrel32
                // --version, a "|" leaves zandrel32, and --help follows. This works for
                // alternatives of a single word, and words after the last one join only that one.
                alternatives.emplace_back(alternatives.back().begin(), alternatives.back().end() - 1);
                continue;
            }
            std::string word = w;
            // The placeholders are matched as whole words. The text put in for keys contains
            // blanks and stays one argument because Invocation quotes it.
            if (word == "N") word = "1";
            else if (word == "file") word = screenshotFile;
            else if (word == "keys") word = "1 3 0 0 +";
            alternatives.back().push_back(word);
        }
        for (std::vector<std::string>& a : alternatives) {
            // A form without words, for instance after a closing .br, has no program name to
            // erase.
            if (a.empty()) continue;
            a.erase(a.begin());  // the program's name
            lines.push_back({a, readsInput});
        }
    }
    return lines;
}

// Compares whole words, so --batch is not found inside a longer argument.
bool Has(const std::vector<std::string>& words, const char* word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(CommandLine, EveryLineOfTheManualPageSynopsisIsTaken) {
    const fs::path shot = fs::path(::testing::TempDir()) / ("zandrel_synopsis_" + std::to_string(::getpid()) + ".png");
    const std::vector<SynopsisLine> lines = ManPageSynopsis(shot.string());
    // Without this a page that moved or changed its headings would give an empty list and the loop
    // would check nothing.
    ASSERT_GE(lines.size(), 6u) << "the synopsis was not found";
    bool desktopLineSeen = false;
    for (const SynopsisLine& line : lines) {
        SCOPED_TRACE("zandrel32 " + Joined(line.args));
        Invocation run{ZANDREL32_PATH, line.args, "1 3 0 0 + 4 5 =\n"};
        if (Has(line.args, "--batch")) {
            // The page must show "< keys" on a batch form, since the driver takes its keys from
            // standard input.
            EXPECT_TRUE(line.readsInput);
            const Outcome outcome = run();
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_TRUE(outcome.err.empty()) << outcome.err;
        } else if (Has(line.args, "--screenshot")) {
            // A file left from an earlier pass would satisfy the check for existence below, so it
            // is removed first.
            fs::remove(shot);
            run.env = "QT_QPA_PLATFORM=offscreen";
            const Outcome outcome = run();
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_TRUE(fs::exists(shot));
            fs::remove(shot);
        } else if (Has(line.args, "--settings-path") || Has(line.args, "--list-commands") || Has(line.args, "--version") ||
                   Has(line.args, "--help")) {
            const Outcome outcome = run();
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_FALSE(outcome.out.empty());
        } else {
            // The window's line: taken, it goes on to look for a display and,
            // finding none, ends with status 1 (a refused line ends with 2).
            desktopLineSeen = true;
            // Both display variables are unset and the xcb platform is forced, so the outcome does
            // not depend on whether the test runs inside a desktop session.
            run.env = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb";
            const Outcome outcome = run();
            EXPECT_EQ(outcome.status, 1) << outcome.err;
            EXPECT_NE(outcome.err.find("display"), std::string::npos) << outcome.err;
        }
    }
    // Makes sure that the page still shows a form with none of the options above; otherwise the
    // window branch could go untested without notice.
    EXPECT_TRUE(desktopLineSeen);
}

}  // namespace

// The examples in bold of the manual page's "Pasting" part.
std::vector<std::string> DocumentedPasteExamples() {
    std::ifstream page(std::string(ZANDREL_SOURCE_DIR) + "/packaging/zandrel32.1");
    std::vector<std::string> examples;
    bool inPasting = false;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with(".SS") || line.starts_with(".SH")) {
            // Each heading decides afresh, so the part ends at the next .SS or .SH of another
            // name.
            inPasting = line == ".SS Pasting";
            continue;
        }
        // The blank after each macro name keeps .BR from being taken for .B. For .BR and .RB the
        // roman words are looked at too, and the filter below sorts them out.
        if (!inPasting || !(line.starts_with(".B ") || line.starts_with(".BR ") || line.starts_with(".RB "))) continue;
        for (const std::string& w : RoffWords(line)) {
            // Only words of digits, points, colons and plus signs with at least one digit count as
            // examples. 1:30 is collected; 1h30m, or a colon alone, is not.
            if (!w.empty() && w.find_first_not_of("0123456789.:+") == std::string::npos &&
                w.find_first_of("0123456789") != std::string::npos)
                examples.push_back(w);
        }
    }
    return examples;
}

// The "disp" and "ignored" members of the last line.
std::pair<std::string, std::string> LastDisplay(const std::string& out) {
    // Searching from the second last character passes over the newline that ends the output and
    // finds the one before the last line. If there is none, npos + 1 is 0 and the whole text is
    // the line.
    const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
    auto member = [&](const std::string& name) {
        const std::size_t at = last.find("\"" + name + "\":");
        if (at == std::string::npos) return std::string();
        // The 3 stands for the two quotes and the colon around the name.
        const std::size_t start = at + name.size() + 3;
        // The value is raw JSON up to the next comma: a string keeps its quotes, true and false
        // have none, and a value with a comma in it would be cut short.
        return last.substr(start, last.find(',', start) - start);
    };
    return {member("disp"), member("ignored")};
}

TEST(CommandLine, PasteTakesTheManualPageExamplesAsItSays) {
    const std::vector<std::string> examples = DocumentedPasteExamples();
    ASSERT_GE(examples.size(), 6u) << "no examples in the manual page's Pasting part";
    for (const std::string& example : examples) {
        for (const char* mode : {"0", "1", "2"}) {
            SCOPED_TRACE("--hms " + std::string(mode) + ": PASTE:" + example);
            // A paste replaces the entry: what was typed before it is gone.
            const Outcome pasted = Invocation{ZANDREL32_PATH, {"--batch", "--hms", mode}, "7 + 1 2 PASTE:" + example}();
            // The same keys without the 1 2, as the reference for what the paste alone shows.
            const Outcome alone = Invocation{ZANDREL32_PATH, {"--batch", "--hms", mode}, "7 + PASTE:" + example}();
            ASSERT_EQ(pasted.status, 0) << pasted.err;
            const auto [display, ignored] = LastDisplay(pasted.out);
            // H:M:S-Unit takes no hundredths.
            const bool refused = std::string(mode) == "2" && example.find('.') != std::string::npos;
            EXPECT_EQ(ignored, refused ? "true" : "false");
            // A refused paste leaves the typed 12 in the first run only, so the two displays can
            // be compared only when the paste was taken.
            if (!refused) {
                EXPECT_EQ(display, LastDisplay(alone.out).first);
            }
        }
    }
    // In seconds mode a duration is entered as its seconds.
    const Outcome seconds = Invocation{ZANDREL32_PATH, {"--batch", "--hms", "1"}, "PASTE:1:30:15.5"}();
    // 3600 + 1800 + 15.5 = 5415.5. The expected text includes the JSON quotes that LastDisplay
    // keeps.
    EXPECT_EQ(LastDisplay(seconds.out).first, "\"        5415.5 \"");
}
