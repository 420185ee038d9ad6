/*
 * Finds and changes single values in the text of an INI file held in memory; nothing here touches
 * the disk. The text is split into lines given as byte offsets, locate finds the section and key
 * among them, and storedValue or withValue then cuts or splices the original bytes at those
 * offsets. Lines that are not being changed therefore keep their comments, spacing and line
 * breaks. valueIn and withValues stand in front of this, turning 16-bit text into single bytes and
 * turning away what has no such form.
 */
#include "engine/settings/ini_text.h"

#include <optional>

namespace zandrel {

namespace {

// --- Characters ----------------------------------------------------------

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Only a to z are changed, whatever the locale, so names that differ in the case of an accented
// letter stay different.
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

// One byte per character; nothing when the text holds a character that has
// no byte of its own.
std::optional<std::string> toBytes(TextView t) {
    std::string out;
    out.reserve(t.size());
    for (char16_t c : t) {
        // The character 0xE9 becomes one byte, while 0x20AC has none and refuses the whole text.
        if (c > 0xFF) return std::nullopt;
        out.push_back(static_cast<char>(static_cast<unsigned char>(c)));
    }
    return out;
}

Text fromBytes(std::string_view s) {
    Text out;
    out.reserve(s.size());
    // Without the step through unsigned char, the byte 0xE9 would become 0xFFE9 where char is
    // signed.
    for (char c : s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

// --- The file's lines ----------------------------------------------------

struct Line {
    std::size_t begin;  // first byte of the line
    std::size_t end;    // end of its text, before "\r\n", "\n" or "\r"
    std::size_t next;   // first byte of the following line
};

// "a=1\r\nb=2" gives the offsets 0, 3, 5 and then 5, 8, 8. A break at the very end starts no
// further line. A byte order mark is left out of the first line, since a header behind it would
// not begin with '['.
std::vector<Line> splitLines(std::string_view s) {
    std::vector<Line> lines;
    std::size_t pos = s.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (pos < s.size()) {
        const std::size_t end = s.find_first_of(kLineBreaks, pos);
        if (end == std::string_view::npos) {
            lines.push_back({pos, s.size(), s.size()});
            break;
        }
        std::size_t next = end + 1;
        if (s[end] == '\r' && next < s.size() && s[next] == '\n') ++next;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

std::string_view textOf(std::string_view s, const Line& line) {
    return s.substr(line.begin, line.end - line.begin);
}

// A missing ']' is forgiven: "[Mode" and "[ Mode ] x" both give "Mode".
std::optional<std::string_view> sectionName(std::string_view text) {
    text = trim(text);
    if (!text.starts_with('[')) return std::nullopt;
    std::size_t close = text.find(']');
    return trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// The name ends at the first '='. Comment lines get no special care: ";X=1" has the key ";X",
// which does not match "X".
std::optional<std::string_view> keyName(std::string_view text) {
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return trim(text.substr(0, eq));
}

// Where a section and a key stand in the file.
struct Place {
    std::optional<std::size_t> header;  // line of the first matching section
    std::size_t sectionEnd = 0;         // line after the section's last line
    std::optional<std::size_t> key;     // line of the first matching key in it
};

// Only the first section of that name is searched, and in it the first matching key wins. The loop
// runs on after a match because sectionEnd is needed too.
Place locate(std::string_view s, const std::vector<Line>& lines, std::string_view section,
             std::string_view key) {
    Place place;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        auto name = sectionName(textOf(s, lines[i]));
        if (name && sameName(*name, section)) break;
    }
    if (i == lines.size()) return place;
    place.header = i;
    for (++i; i < lines.size(); ++i) {
        std::string_view text = textOf(s, lines[i]);
        // Headers are tested before keys, so a line such as "[a=1" ends the section.
        if (sectionName(text)) break;
        auto name = keyName(text);
        if (!place.key && name && sameName(*name, key)) place.key = i;
    }
    place.sectionEnd = i;
    return place;
}

// The line ending new lines get: that of the file's first line, "\n" when
// no line has one.
std::string_view lineEnding(std::string_view s) {
    const std::size_t at = s.find_first_of(kLineBreaks);
    if (at == std::string_view::npos || s[at] == '\n') return "\n";
    // When the CR is the last byte, substr gives an empty view and the answer is "\r".
    return s.substr(at + 1).starts_with('\n') ? "\r\n" : "\r";
}

// Ends `out` with a line break unless it ends with one already or is empty.
void endLine(std::string& out, std::string_view eol) {
    // A lone byte order mark counts as empty, so no blank line is put before the first section.
    if (out.empty() || out == kByteOrderMark || out.back() == '\n' || out.back() == '\r') return;
    out += eol;
}

std::optional<std::string> storedValue(std::string_view s, std::string_view section, std::string_view key) {
    auto lines = splitLines(s);
    Place place = locate(s, lines, section, key);
    if (!place.key) return std::nullopt;
    std::string_view text = textOf(s, lines[*place.key]);
    // The '=' is sure to be there, since locate chose the line by its key name. Any later '='
    // belongs to the value: "X= a=b " gives "a=b".
    std::string_view value = trim(text.substr(text.find('=') + 1));
    return std::string(value.substr(0, kMaxValueLength));
}

// There are three cases: the key exists and its value is replaced, only the section exists and a
// line is added to it, or both are appended at the end of the text.
std::string withValue(std::string_view s, std::string_view section, std::string_view key,
                      std::string_view value) {
    auto lines = splitLines(s);
    std::string_view eol = lineEnding(s);
    Place place = locate(s, lines, section, key);
    std::string out;
    if (place.key) {
        const Line& line = lines[*place.key];
        // Blanks after the '=' are kept and everything from there to the line's end is replaced,
        // so "X = 5  " set to 7 becomes "X = 7". The line's own break is copied with the rest.
        std::size_t from = s.find('=', line.begin) + 1;
        while (from < line.end && (s[from] == ' ' || s[from] == '\t')) ++from;
        out.reserve(s.size() + value.size());
        out.append(s.substr(0, from)).append(value).append(s.substr(line.end));
        return out;
    }
    if (place.header) {
        // The new line goes after the section's last line that is not blank, or after the header
        // if there is none. Adding Y=2 to "[XY]\nX=1\n\n[Mode]\n" gives
        // "[XY]\nX=1\nY=2\n\n[Mode]\n", with the blank line still before the next section.
        std::size_t last = *place.header;
        for (std::size_t i = last + 1; i < place.sectionEnd; ++i)
            if (!trim(textOf(s, lines[i])).empty()) last = i;
        std::size_t at = lines[last].next;
        out.reserve(s.size() + key.size() + value.size() + 4);
        out.append(s.substr(0, at));
        // The line before may be the last of the text and have no break, and the new key would
        // then run into it.
        endLine(out, eol);
        // A lone CR before an empty LF line would join the two into one CR LF.
        const std::string_view end = eol == "\r" && s.substr(at).starts_with('\n') ? "\r\n" : eol;
        out.append(key).append("=").append(value).append(end).append(s.substr(at));
        return out;
    }
    out.reserve(s.size() + section.size() + key.size() + value.size() + 8);
    out.append(s);
    endLine(out, eol);
    out.append("[").append(section).append("]").append(eol);
    out.append(key).append("=").append(value).append(eol);
    return out;
}

// Whether the names and the value fit the file's line form.
bool storable(std::string_view section, std::string_view key, std::string_view value) {
    auto has = [](std::string_view s, std::string_view chars) {
        return s.find_first_of(chars) != std::string_view::npos;
    };
    using namespace std::string_view_literals;
    // The sv suffix keeps the NUL in the set; a conversion from a plain literal would stop before
    // it.
    constexpr std::string_view breaks = "\r\n\0"sv;
    // Each refused character would make the line read back differently: a ']' ends a section name
    // early, an '=' ends a key early, and a leading '[' turns the key into a header. A value may
    // hold all three.
    return !section.empty() && !key.empty() && !has(section, breaks) && !has(key, breaks) &&
           !has(value, breaks) && !has(section, "]") && !has(key, "=") && !key.starts_with('[');
}

}  // namespace

Text valueIn(std::string_view content, TextView section, TextView key) {
    auto sectionBytes = toBytes(section);
    auto keyBytes = toBytes(key);
    if (!sectionBytes || !keyBytes) return u"-";
    auto value = storedValue(content, trim(*sectionBytes), trim(*keyBytes));
    // A key with nothing after its '=' gives an empty text; "-" stands for a key that was not
    // found.
    return value ? fromBytes(*value) : Text(u"-");
}

// Each value is worked into the result of the one before, so the last of two equal keys wins.
// Values that cannot be stored are skipped, and stored is true once at least one was put in.
std::string withValues(std::string content, const std::vector<ProfileValue>& values, bool& stored) {
    stored = false;
    for (const ProfileValue& v : values) {
        auto sectionBytes = toBytes(v.section);
        auto keyBytes = toBytes(v.key);
        auto valueBytes = toBytes(v.value);
        if (!sectionBytes || !keyBytes || !valueBytes) continue;
        const std::string_view sectionText = trim(*sectionBytes), keyText = trim(*keyBytes);
        if (!storable(sectionText, keyText, *valueBytes)) continue;
        // withValue builds a new string from a view of the old content, which is replaced only
        // when the call has returned.
        content = withValue(content, sectionText, keyText, *valueBytes);
        stored = true;
    }
    return content;
}

// A last line without a break is dropped: "a=1\nb=" gives "a=1\n", and a text with no break at all
// gives nothing.
std::string_view wholeLines(std::string_view content) {
    const std::size_t lastBreak = content.find_last_of(kLineBreaks);
    return content.substr(0, lastBreak == std::string_view::npos ? 0 : lastBreak + 1);
}

}  // namespace zandrel
