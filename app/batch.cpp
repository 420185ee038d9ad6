// The batch driver: presses keys read from a stream and prints the state
// after each one as a JSON line.
#include "app/batch.h"

#include "engine/clipboard/copy_formats.h"
#include "engine/keypad/key_table.h"
#include "engine/session/plain_ports.h"
#include "engine/tape/tape_csv.h"

#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

namespace zandrel {

namespace {

// Message boxes answered at once; their texts are kept for the line, as
// the calculator has always written them, whatever the session's language.
// The settings live in memory: nothing is read from or stored in a file.
class BatchPorts final : public PlainPorts {
public:
    using PlainPorts::PlainPorts;

    void showMessage(Message message) override { messages.push_back(messageText(message)); }
    bool askYesNo(Message question) override {
        messages.push_back(messageText(question));
        return true;
    }

    std::vector<Text> messages;
};

// A key name of the input and what pressing it means.
struct Key {
    enum class Kind { Pad, Clip, Recall, Paste, Copy, HistoryCsv } kind = Kind::Pad;
    KeyId pad = KeyId::Digit0;
    long line = -1;
    Text pasted;  // what PASTE: puts on the clipboard
    CopyFormat format = CopyFormat::Duration;  // COPY:
};

// The context menu's Copy as items by their batch names.
constexpr struct {
    std::string_view name;
    CopyFormat format;
} kCopyFormats[] = {
    {"COPY:duration", CopyFormat::Duration},
    {"COPY:seconds", CopyFormat::Seconds},
    {"COPY:hours", CopyFormat::Hours},
    {"COPY:minutes", CopyFormat::Minutes},
};

bool parseKey(std::string_view name, Key& key) {
    if (std::optional<KeyId> pad = keyNamed(name)) {
        key = {Key::Kind::Pad, *pad, -1, {}};
        return true;
    }
    if (name == "CLIP") {
        key = {Key::Kind::Clip, KeyId::Digit0, -1, {}};
        return true;
    }
    for (const auto& copy : kCopyFormats) {
        if (name != copy.name) continue;
        key = {Key::Kind::Copy, KeyId::Digit0, -1, {}, copy.format};
        return true;
    }
    if (name == "HISTORY:csv") {
        key = {Key::Kind::HistoryCsv, KeyId::Digit0, -1, {}};
        return true;
    }
    constexpr std::string_view recall = "RECALL:";
    if (name.substr(0, recall.size()) == recall && name.size() > recall.size()) {
        long line = 0;
        for (char c : name.substr(recall.size())) {
            if (c < '0' || c > '9') return false;
            if (line < 1000000) line = line * 10 + (c - '0');  // far beyond any tape line
        }
        key = {Key::Kind::Recall, KeyId::Digit0, line, {}};
        return true;
    }
    constexpr std::string_view paste = "PASTE:";
    if (name.substr(0, paste.size()) == paste) {
        // The text must be UTF-8, as the output that echoes it is. It is
        // pasted as the clipboard would give it (full-width digits are
        // accepted); a character beyond U+FFFF stands as one that the paste
        // refuses.
        const std::string_view text = name.substr(paste.size());
        if (!isUtf8(text)) return false;
        key = {Key::Kind::Paste, KeyId::Digit0, -1, {}};
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t c = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
            for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
            key.pasted.push_back(c > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(c));
            i += length;
        }
        return true;
    }
    return false;
}

// The order in which the batch output lists disabled and dim keys.
constexpr struct {
    const char* name;
    KeyId id;
} kListed[] = {
    {"+", KeyId::Add},    {"-", KeyId::Subtract},   {"*", KeyId::Multiply},     {"/", KeyId::Divide},
    {"=", KeyId::Equals},  {".", KeyId::Point},   {"H", KeyId::Hours},     {"M", KeyId::Minutes},
    {"S", KeyId::Seconds},   {"%", KeyId::Percent}, {"R", KeyId::Root},      {"UNIT", KeyId::AutoUnit},
    {"HMS", KeyId::SecondsMode},
};

class JsonLine {
public:
    void startObject() { out_.clear(); out_ += '{'; first_ = true; }
    void endObject() { out_ += "}\n"; }
    const std::string& str() const { return out_; }

    void name(const char* member) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += member;
        out_ += "\":";
    }
    void string(std::string_view utf8) {
        out_ += '"';
        for (char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out_ += "\\u00";
                out_ += hex[u >> 4];
                out_ += hex[u & 15];
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }
    void string(TextView t) { string(toUtf8(t)); }
    void integer(long v) { out_ += std::to_string(v); }
    void boolean(bool v) { out_ += v ? "true" : "false"; }
    void null() { out_ += "null"; }
    void raw(char c) { out_ += c; }

    template <class Range, class Each>
    void array(const Range& items, Each each) {
        out_ += '[';
        bool firstItem = true;
        for (const auto& item : items) {
            if (!firstItem) out_ += ',';
            firstItem = false;
            each(item);
        }
        out_ += ']';
    }

private:
    std::string out_;
    bool first_ = true;
};

void writeState(JsonLine& j, const Session& c, const std::string* key, bool ignored,
                const std::vector<Text>& msgs, const Text* clip, const std::string* csv) {
    j.startObject();
    j.name("key");
    key ? j.string(std::string_view(*key)) : j.null();
    j.name("ignored"); j.boolean(ignored);
    j.name("disp"); j.string(c.display().value);
    j.name("sign"); j.string(c.display().sign);
    j.name("op"); j.string(c.display().operatorSymbol);
    j.name("mode"); j.string(c.display().modeName);
    j.name("msgs"); j.array(msgs, [&](const Text& m) { j.string(m); });
    // Codes print as their numbers.
    auto number = [](auto code) { return static_cast<long>(code); };
    constexpr Register kShown[] = {Register::Accumulator, Register::Operand, Register::UnitEntry};
    j.name("reg");
    j.array(kShown, [&](Register r) { j.string(c.state().reg(r).text); });
    j.name("regsign");
    j.array(kShown, [&](Register r) { j.integer(number(c.state().reg(r).sign)); });
    j.name("cur"); j.integer(number(c.state().entryRegister));
    j.name("pending"); j.integer(number(c.state().pendingOperator));
    j.name("digits"); j.integer(c.state().enteredLength);
    j.name("dot"); j.integer(number(c.state().hundredthsStage));
    j.name("hmsmode"); j.integer(number(c.state().mode));
    j.name("saved"); j.integer(number(c.state().modeBeforeSeconds));
    j.name("toggled"); j.integer(c.state().firstEntryNegated ? 1 : 0);
    j.name("resultsign"); j.integer(number(c.state().lastResultSign));
    std::vector<const char*> off, dim;
    for (const auto& k : kListed) {
        if (!c.keypad()[k.id].enabled) off.push_back(k.name);
        if (c.keypad()[k.id].captionColor == kDimColor) dim.push_back(k.name);
    }
    j.name("off"); j.array(off, [&](const char* n) { j.string(std::string_view(n)); });
    j.name("dim"); j.array(dim, [&](const char* n) { j.string(std::string_view(n)); });
    j.name("captions");
    j.raw('{');
    j.string(std::string_view("UNIT"));
    j.raw(':');
    j.string(c.keypad()[KeyId::AutoUnit].caption);
    j.raw(',');
    j.string(std::string_view("HMS"));
    j.raw(':');
    j.string(c.keypad()[KeyId::SecondsMode].caption);
    j.raw('}');
    j.name("tape"); j.array(c.tape().lines(), [&](const TapeLine& l) { j.string(tapeLineText(l)); });
    // Each entry as its layout letter, sign character and register text.
    j.name("tapedata");
    j.array(c.tape().lines(), [&](const TapeLine& l) {
        const TapeEntry& e = l.entry;
        Text packed(1, e.layout == ValueForm::Hms ? u'H' : u'S');
        packed.push_back(e.sign == Sign::Negative ? u'-' : u' ');
        j.string(packed + e.text);
    });
    if (clip) {
        j.name("clip");
        j.string(*clip);
    }
    if (csv) {
        j.name("csv");
        j.string(std::string_view(*csv));
    }
    j.endObject();
}

// A name as it can stand on one line of a message: control bytes and bytes
// outside ASCII shown as \xNN, so the message is always printable UTF-8;
// cut short when it is very long.
std::string printable(const std::string& name) {
    constexpr std::size_t kMax = 80;
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : name.substr(0, kMax)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out.push_back(c);
        }
    }
    if (name.size() > kMax) out += "...";
    return out;
}

// Presses one key as the mouse would; false when its button was disabled.
// A copy leaves its text in clip, the table in csv.
bool press(Session& c, const Key& key, Text& clip, std::string& csv) {
    switch (key.kind) {
        case Key::Kind::Clip:
            c.copyValue();
            clip = c.clipboardText();
            return true;
        case Key::Kind::Copy:
            clip = fromAscii(copyText(key.format, c.copiedSeconds()));
            return true;
        case Key::Kind::HistoryCsv:
            csv = tapeCsv(c.tape());
            return true;
        case Key::Kind::Recall:
            c.selectTapeLine(key.line < c.tape().lineCount() ? static_cast<int>(key.line) : -1);
            c.recallLine();
            return true;
        case Key::Kind::Paste:
            return c.paste(key.pasted);
        case Key::Kind::Pad:
            if (!c.mouseDownOnKey(key.pad)) return false;
            c.mouseUpOnKey(key.pad);
            return true;
    }
    return true;
}

}  // namespace

int runBatch(std::istream& in, std::ostream& out, std::ostream& err, const BuildTexts& build,
             const std::optional<std::string>& storedHms, std::string_view program) {
    // Error lines name the program, so that a script's log says who spoke.
    const std::string prefix = program.empty() ? std::string() : std::string(program) + ": ";
    BatchPorts batch(storedHms);
    Session c(build, Ports{batch, batch, batch, batch, batch, batch});
    JsonLine j;
    c.start();

    // Every line goes out as soon as it is made; the first write that fails
    // ends the run, so a full disk or a closed pipe never passes as success.
    auto emit = [&]() {
        out << j.str();
        out.flush();
        if (out) return true;
        err << prefix << "cannot write standard output\n";
        return false;
    };
    writeState(j, c, nullptr, false, batch.messages, nullptr, nullptr);
    if (!emit()) return 1;
    batch.messages.clear();

    std::string line;
    bool firstLine = true;
    while (std::getline(in, line)) {
        // A byte-order mark at the start of the input is passed over.
        if (firstLine && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
            line.erase(0, kByteOrderMark.size());
        firstLine = false;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        for (const std::string_view word : words(line)) {
            const std::string name(word);
            Key key;
            if (!parseKey(name, key)) {
                err << prefix << "unknown key name: " << printable(name) << '\n';
                return 2;
            }
            Text clip;
            std::string csv;
            const bool pressed = press(c, key, clip, csv);
            const bool copies = key.kind == Key::Kind::Clip || key.kind == Key::Kind::Copy;
            writeState(j, c, &name, !pressed, batch.messages, copies ? &clip : nullptr,
                       key.kind == Key::Kind::HistoryCsv ? &csv : nullptr);
            if (!emit()) return 1;
            batch.messages.clear();
        }
    }
    if (in.bad()) {
        err << prefix << "cannot read standard input\n";
        return 2;
    }
    return 0;
}

}  // namespace zandrel
