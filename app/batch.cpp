// The batch driver: performs the commands named on a stream, each as one
// click, and prints the state after each one as a JSON line.
#include "app/batch.h"

#include "engine/command/command_table.h"
#include "engine/session/plain_ports.h"

#include <cstdlib>
#include <ctime>
#include <istream>
#include <optional>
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
    std::optional<bool> askYesNo(Message question) override {
        messages.push_back(messageText(question));
        return true;
    }

    // NOW's time of day: the one ZANDREL_NOW fixes, else the local time
    // when it is pressed.
    DateTime currentTime() override {
        if (fixedNow) return *fixedNow;
        const std::time_t seconds = std::time(nullptr);
        std::tm local{};
        localtime_r(&seconds, &local);
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    }

    std::vector<Text> messages;
    std::optional<DateTime> fixedNow;
};

// ZANDREL_NOW=HH:MM:SS, as scripts and tests fix the time NOW enters.
std::optional<DateTime> timeOfDayNamed(std::string_view text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    int fields[3] = {};
    for (int f = 0; f < 3; ++f) {
        const char tens = text[static_cast<std::size_t>(f * 3)], ones = text[static_cast<std::size_t>(f * 3 + 1)];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
        fields[f] = (tens - '0') * 10 + (ones - '0');
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
    DateTime t;
    t.hour = fields[0];
    t.minute = fields[1];
    t.second = fields[2];
    return t;
}

// A word of the input as the command it names; none for a word the batch
// driver does not take.
std::optional<CommandCall> batchCommand(std::string_view word) {
    std::optional<CommandCall> call = commandNamed(word);
    if (call && !commandRow(call->command).inBatch) return std::nullopt;
    return call;
}

// The commands whose line shows what went to the clipboard, and the one
// whose line shows the table it saved.
bool copies(Command command) {
    const Operation op = commandRow(command).operation;
    return op == Operation::Copy || op == Operation::CopyAs;
}
bool savesTable(Command command) { return commandRow(command).operation == Operation::SaveHistoryCsv; }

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
    std::vector<std::string_view> off, dim;
    for (const CommandRow& row : keypadRows()) {
        if (!c.keypad()[row.command].enabled) off.push_back(row.name);
        if (c.keypad()[row.command].captionColour == kDimColour) dim.push_back(row.name);
    }
    j.name("off"); j.array(off, [&](std::string_view n) { j.string(n); });
    j.name("dim"); j.array(dim, [&](std::string_view n) { j.string(n); });
    // The captions of the two mode keys, which follow the mode.
    j.name("captions");
    j.raw('{');
    bool firstCaption = true;
    for (const CommandRow& row : keypadRows()) {
        if (row.operation != Operation::AutoUnit && row.operation != Operation::SecondsMode) continue;
        if (!firstCaption) j.raw(',');
        firstCaption = false;
        j.string(row.name);
        j.raw(':');
        j.string(c.keypad()[row.command].caption);
    }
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

}  // namespace

int runBatch(std::istream& in, std::ostream& out, std::ostream& err, const BuildTexts& build,
             const std::optional<std::string>& storedHms, std::string_view program) {
    // Error lines name the program, so that a script's log says who spoke.
    const std::string prefix = program.empty() ? std::string() : std::string(program) + ": ";
    BatchPorts batch(storedHms);
    if (const char* now = std::getenv("ZANDREL_NOW")) {
        batch.fixedNow = timeOfDayNamed(now);
        if (!batch.fixedNow) {
            err << prefix << "ZANDREL_NOW must be a time of day HH:MM:SS (00:00:00 to 23:59:59), not '" << printable(now) << "'\n";
            return 2;
        }
    }
    Session c(build, Ports{batch, batch, batch, batch, batch, batch, batch});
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
            const std::optional<CommandCall> call = batchCommand(name);
            if (!call) {
                err << prefix << "unknown key name: " << printable(name) << '\n';
                return 2;
            }
            // Each command as one click; what it copies or saves is shown
            // on its line only.
            batch.clipboard.clear();
            batch.savedCsv.clear();
            const CommandOutcome outcome = c.perform(*call);
            writeState(j, c, &name, outcome.ignored, batch.messages, copies(call->command) ? &batch.clipboard : nullptr,
                       savesTable(call->command) ? &batch.savedCsv : nullptr);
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
