// Arbitrary bytes as the batch driver's input. The outcome is either the
// documented output (status 0, nothing on standard error, one JSON object
// per line: the startup line and one per key name, each naming its key) or
// the documented error (status 2 at the first unknown name, exactly one line
// on standard error, the lines of the keys before it already printed).
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch.h"
#include "engine/command/command_table.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "batch: %s\n", what.c_str());
    std::abort();
}

// --- The key names of the input, by the documented rules ----------------

// A name the batch driver takes, as the command table names them: a
// refused paste is still a key.
bool KnownName(std::string_view n) {
    const std::optional<zandrel::CommandCall> call = zandrel::commandNamed(n);
    return call && zandrel::commandRow(call->command).inBatch;
}

// Names are separated by blanks (space, tab, and the control blanks \r, \v
// and \f) and line breaks; '#' starts a comment up to the line's end.
std::vector<std::string> Names(std::string_view in) {
    std::vector<std::string> names;
    while (!in.empty()) {
        const std::size_t nl = in.find('\n');
        std::string_view line = in.substr(0, nl);
        in.remove_prefix(nl == std::string_view::npos ? in.size() : nl + 1);
        line = line.substr(0, line.find('#'));
        constexpr std::string_view blanks = " \t\r\f\v";
        std::size_t pos = 0;
        while ((pos = line.find_first_not_of(blanks, pos)) != std::string_view::npos) {
            const std::size_t end = line.find_first_of(blanks, pos);
            names.emplace_back(line.substr(pos, end - pos));
            pos = end;
        }
    }
    return names;
}

// --- A small strict JSON reader --------------------------------------------

class Json {
public:
    explicit Json(std::string_view s) : s_(s) {}

    // One object filling the whole text; its "key" member, if a string, goes
    // to key (an empty optional for null).
    bool Object(std::optional<std::string>& key, bool& keyIsNull) {
        if (!Char('{')) return false;
        bool first = true;
        while (!Peek('}')) {
            if (!first && !Char(',')) return false;
            first = false;
            std::string name;
            if (!String(&name) || !Char(':')) return false;
            if (name == "key") {
                if (Literal("null")) {
                    keyIsNull = true;
                    continue;
                }
                std::string v;
                if (!String(&v)) return false;
                key = v;
                continue;
            }
            if (!Value(0)) return false;
        }
        return Char('}') && i_ == s_.size();
    }

private:
    bool Peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    bool Char(char c) {
        if (!Peek(c)) return false;
        ++i_;
        return true;
    }
    bool Literal(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool Value(int depth) {
        if (depth > 16 || i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '"') return String(nullptr);
        if (c == 't') return Literal("true");
        if (c == 'f') return Literal("false");
        if (c == 'n') return Literal("null");
        if (c == '-' || (c >= '0' && c <= '9')) {
            if (c == '-') ++i_;
            const std::size_t from = i_;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
            return i_ > from;
        }
        const bool object = c == '{';
        if (!object && c != '[') return false;
        ++i_;
        bool first = true;
        while (!Peek(object ? '}' : ']')) {
            if (!first && !Char(',')) return false;
            first = false;
            if (object && !(String(nullptr) && Char(':'))) return false;
            if (!Value(depth + 1)) return false;
        }
        ++i_;
        return true;
    }
    // A string of valid UTF-8 with the escapes the driver writes.
    bool String(std::string* out) {
        if (!Char('"')) return false;
        while (i_ < s_.size()) {
            const auto u = static_cast<unsigned char>(s_[i_]);
            if (u == '"') {
                ++i_;
                return true;
            }
            if (u < 0x20) return false;
            if (u == '\\') {
                if (++i_ >= s_.size()) return false;
                const char e = s_[i_++];
                if (e == '"' || e == '\\' || e == '/') {
                    if (out) out->push_back(e);
                } else if (e == 'u') {
                    if (i_ + 4 > s_.size()) return false;
                    unsigned v = 0;
                    for (int k = 0; k < 4; ++k) {
                        const char h = s_[i_++];
                        v = v * 16 + (h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : 99);
                        if (v > 0xFFFF) return false;
                    }
                    if (out) out->push_back(static_cast<char>(v));  // the driver escapes only control bytes
                } else if (std::string_view("bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
                continue;
            }
            // A UTF-8 sequence, shortest form, no surrogates.
            int n = u < 0x80 ? 0 : (u & 0xE0) == 0xC0 ? 1 : (u & 0xF0) == 0xE0 ? 2 : (u & 0xF8) == 0xF0 ? 3 : -1;
            if (n < 0 || (n == 1 && u < 0xC2) || i_ + static_cast<std::size_t>(n) >= s_.size()) return false;
            unsigned cp = n == 0 ? u : u & (0x3F >> n);
            for (int k = 1; k <= n; ++k) {
                const auto b = static_cast<unsigned char>(s_[i_ + static_cast<std::size_t>(k)]);
                if ((b & 0xC0) != 0x80) return false;
                cp = cp << 6 | (b & 0x3F);
            }
            if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
                return false;
            if (out) out->append(s_.substr(i_, static_cast<std::size_t>(n) + 1));
            i_ += static_cast<std::size_t>(n) + 1;
        }
        return false;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte, when it is a digit, is the stored mode; any other
    // first byte starts without one. The rest is the input.
    std::optional<std::string> hms;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!input.empty() && input[0] >= '0' && input[0] <= '9') {
        hms = std::string(1, input[0]);
        input.remove_prefix(1);
    }
    std::istringstream in{std::string(input)};
    std::ostringstream out, err;
    const int status = zandrel::runBatch(in, out, err, zandrel::buildTexts32(), hms);

    // A byte-order mark at the very start of the input is no part of a name.
    std::string_view text = input;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::vector<std::string> names = Names(text);
    std::size_t keys = names.size();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!KnownName(names[i])) {
            keys = i;
            break;
        }
    const bool unknown = keys < names.size();

    const std::string e = err.str();
    if (unknown) {
        if (status != 2) Fail("an unknown name must end the run with status 2");
        if (e.empty() || e.back() != '\n' || e.find('\n') != e.size() - 1) Fail("the error must be one line");
        if (!e.starts_with("unknown key name: ")) Fail("the error must name the problem");
    } else {
        if (status != 0) Fail("a known input must end with status 0");
        if (!e.empty()) Fail("nothing on standard error after a known input");
    }

    const std::string o = out.str();
    if (!o.empty() && o.back() != '\n') Fail("the output ends with a line end");
    std::size_t lines = 0, pos = 0;
    while (pos < o.size()) {
        const std::size_t nl = o.find('\n', pos);
        const std::string_view line(o.data() + pos, nl - pos);
        std::optional<std::string> key;
        bool keyIsNull = false;
        if (!Json(line).Object(key, keyIsNull)) Fail("line " + std::to_string(lines + 1) + " is not a JSON object");
        if (lines > keys) Fail("more lines than keys");
        if (lines == 0 ? !keyIsNull : key != names[lines - 1]) Fail("line " + std::to_string(lines + 1) + " names the wrong key");
        ++lines;
        pos = nl + 1;
    }
    if (lines != 1 + keys) Fail("one line for startup and one per key");
    return 0;
}
