// Arbitrary bytes as the settings file, then startup and shutdown through
// the settings code. The values the program starts with must be those the
// reading rules give (read here by a reader of our own, written from the
// rules in engine/settings/settings_file.h), the four values must read back as
// written, and every other line of the file must still be there, byte for
// byte and with its own line end, in order, after the writes. A file larger
// than any settings file is read by its first whole lines and left alone.
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/settings_file.h"
#include "engine/settings/stored_numbers.h"
#include "fixtures/invariants.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "settings: %s\n", what.c_str());
    std::abort();
}

// --- A reader of our own -------------------------------------------------

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The blanks that names and values lose at their ends; the program counts
// the control blanks \r, \v and \f among them as well as space and tab.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

// A line: its text and its line end ("\r\n", "\n", "\r", or none for an
// unterminated last line).
struct Line {
    std::string text;
    std::string end;
    bool operator==(const Line&) const = default;
};

// The file's lines; the byte-order mark is not part of the first line.
std::vector<Line> Lines(std::string_view file) {
    if (file.starts_with(kBom)) file.remove_prefix(kBom.size());
    std::vector<Line> lines;
    while (!file.empty()) {
        std::size_t at = 0;
        while (at < file.size() && file[at] != '\r' && file[at] != '\n') ++at;
        std::size_t endLength = at == file.size() ? 0 : file.substr(at).starts_with("\r\n") ? 2 : 1;
        lines.push_back({std::string(file.substr(0, at)), std::string(file.substr(at, endLength))});
        file.remove_prefix(at + endLength);
    }
    return lines;
}

std::string_view TextOf(const Line& line) { return line.text; }

std::optional<std::string_view> Section(std::string_view text) {
    std::string_view t = Trim(text);
    if (!t.starts_with('[')) return std::nullopt;
    t.remove_prefix(1);
    return Trim(t.substr(0, t.find(']')));
}

// The line holding key in the first section of that name, if any.
std::optional<std::size_t> KeyLine(const std::vector<Line>& lines, std::string_view section,
                                   std::string_view key) {
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        auto name = Section(TextOf(lines[i]));
        if (name && SameName(*name, section)) break;
    }
    if (i == lines.size()) return std::nullopt;
    ++i;
    for (; i < lines.size(); ++i) {
        const std::string_view t = TextOf(lines[i]);
        if (Section(t)) return std::nullopt;
        const std::size_t eq = t.find('=');
        if (eq != std::string_view::npos && SameName(Trim(t.substr(0, eq)), key)) return i;
    }
    return std::nullopt;
}

std::string Read(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    auto at = KeyLine(lines, section, key);
    if (!at) return "-";
    const std::string_view t = TextOf(lines[*at]);
    return std::string(Trim(t.substr(t.find('=') + 1)).substr(0, 15));
}

zandrel::Text Latin1(std::string_view s) {
    zandrel::Text t;
    for (char c : s) t.push_back(static_cast<unsigned char>(c));
    return t;
}

// The rules of startup for what was read.
std::int16_t Int16(const std::string& text) {
    const double v = zandrel::settingTextValue(Latin1(text));
    if (!std::isfinite(v)) return 0;
    const double r = std::nearbyint(v);  // halves to the even neighbour
    return r >= -32768 && r <= 32767 ? static_cast<std::int16_t>(r) : 0;
}

float Position(const std::string& text) {
    const double v = zandrel::settingTextValue(Latin1(text));
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX || v == -255) return 0;
    return static_cast<float>(v);
}

// --- The run -------------------------------------------------------------

// The run's own folder, removed at exit.
char gFolder[] = "/tmp/zandrel-settings-fuzz-XXXXXX";

const fs::path& Folder() {
    static const fs::path folder = [] {
        if (!::mkdtemp(gFolder)) Fail("no temporary folder");
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(gFolder, ignored);
        });
        return fs::path(gFolder);
    }();
    return folder;
}

std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Key {
    const char* section;
    const char* key;
};
constexpr Key kKeys[] = {{"INIT_XY", "X"}, {"INIT_XY", "Y"}, {"INIT_MODE", "HMS"}, {"INIT_MODE", "HIS"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Folder() / "zandrel32.INI";
    const std::string before(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(before.data(), static_cast<std::streamsize>(before.size()));
    }
    // A file beyond the limit: the whole lines of its first part are read.
    const bool oversized = before.size() > zandrel::kLargestSettingsFile;
    std::string readable = before;
    if (oversized) {
        readable.resize(zandrel::kLargestSettingsFile);
        const std::size_t lastBreak = readable.find_last_of("\r\n");
        readable.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    const std::vector<Line> old = Lines(readable);

    const std::string x = Read(old, "INIT_XY", "X"), y = Read(old, "INIT_XY", "Y");
    const std::int16_t hms = Int16(Read(old, "INIT_MODE", "HMS"));
    const std::int16_t his = Int16(Read(old, "INIT_MODE", "HIS"));

    zandrel::check::DrivePorts ports;
    zandrel::ProfileSettings settings(file);
    zandrel::Session c(zandrel::buildTexts32(), zandrel::Ports{ports, ports, ports, ports, settings, ports, ports});
    c.start();

    // What startup took from the file. A stored mode other than 0, 1 or 2
    // starts as a first start would.
    if (static_cast<int>(c.state().mode) != (hms >= 0 && hms <= 2 ? hms : 0)) Fail("HMS not read by the rules");
    if (c.historySetting() != his) Fail("HIS not read by the rules");
    const float left = Position(x), top = Position(y);
    if (!(ports.left == left && ports.top == top)) Fail("position not read by the rules");
    if (!zandrel::check::Violations(c).empty()) Fail("invariants broken after startup");

    c.perform(zandrel::Command::SystemClose);
    const std::string after = Contents(file);
    if (oversized) {
        if (after != before) Fail("a file beyond the size limit was rewritten");
        return 0;
    }
    const std::vector<Line> now = Lines(after);

    // The four values read back as written.
    const std::string written[] = {
        zandrel::toUtf8(zandrel::storedText(left)), zandrel::toUtf8(zandrel::storedText(top)),
        zandrel::toUtf8(zandrel::storedText(static_cast<int>(c.state().mode))), zandrel::toUtf8(zandrel::storedText(his))};
    for (int k = 0; k < 4; ++k)
        if (Read(now, kKeys[k].section, kKeys[k].key) != written[k])
            Fail(std::string("stored ") + kKeys[k].key + " does not read back as " + written[k]);

    // Every old line is still there in order: a key line of ours with its
    // spelling and the blanks after '=' kept and the new value behind them,
    // any other line byte for byte, each with its own line end. Lines in
    // between may only be ones the writer added: a section of ours or a key
    // line of ours, ending the way the file's first line does ("\n" when no
    // line had an end).
    if (before.starts_with(kBom) != after.starts_with(kBom)) Fail("byte-order mark changed");
    std::vector<std::optional<std::size_t>> ours;
    for (const Key& k : kKeys) ours.push_back(KeyLine(old, k.section, k.key));
    std::string eol = "\n";
    for (const Line& line : old) {
        if (line.end.empty()) continue;
        eol = line.end;
        break;
    }
    // A line added before an empty LF line in a CR file ends in CR LF, so
    // that the two stay apart; so do the lines added before it.
    auto keptApart = [&](std::size_t at) {
        if (eol != "\r") return false;
        for (; at < now.size() && now[at].end == "\r\n"; ++at) {
        }
        return at < now.size() && now[at] == Line{"", "\n"};
    };
    auto added = [&](std::size_t at) {
        const Line& line = now[at];
        if (line.end != eol && !(line.end == "\r\n" && keptApart(at))) return false;
        if (line.text == "[INIT_XY]" || line.text == "[INIT_MODE]") return true;
        for (int k = 0; k < 4; ++k)
            if (line.text == std::string(kKeys[k].key) + "=" + written[k]) return true;
        return false;
    };
    std::size_t j = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
        Line expected = old[i];
        for (int k = 0; k < 4; ++k) {
            if (ours[k] != i) continue;
            const std::string& text = old[i].text;
            std::size_t from = text.find('=') + 1;
            while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
            expected.text = text.substr(0, from) + written[k];
        }
        // A last line without a line end gets one when a line follows it.
        const bool unended = i + 1 == old.size() && old[i].end.empty();
        auto same = [&](const Line& line) {
            return line == expected || (unended && line.text == expected.text && line.end == eol);
        };
        while (j < now.size() && !same(now[j])) {
            if (!added(j)) Fail("line " + std::to_string(i + 1) + " lost or changed");
            ++j;
        }
        if (j == now.size()) Fail("line " + std::to_string(i + 1) + " lost");
        ++j;
    }
    for (; j < now.size(); ++j)
        if (!added(j)) Fail("an unexpected line was added");
    return 0;
}
