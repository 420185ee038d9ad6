/*
 * Turns a tape into rows of tab-separated text and back. keptHistoryText writes the header and a
 * row for each tape line; readKeptHistory checks the header and hands each further row to
 * readLine, where one bad field refuses the whole text. Both directions share kHeader and
 * operatorName, so a changed spelling there makes text already stored unreadable. restoreTape then
 * plays the lines that were read into a tape.
 */
#include "engine/tape/tape_file.h"

#include <array>

namespace zandrel {

namespace {

constexpr std::string_view kHeader = "zandrel history 1";
// Far more than any register text the calculator makes (27 characters).
constexpr std::size_t kLongestText = 64;

constexpr std::string_view operatorName(Operator op) {
    switch (op) {
        case Operator::None: return "none";
        case Operator::Add: return "add";
        case Operator::Subtract: return "subtract";
        case Operator::Multiply: return "multiply";
        case Operator::Divide: return "divide";
        case Operator::Equals: return "equals";
        case Operator::Percent: return "percent";
        case Operator::Root: return "root";
        case Operator::Wrap: return "wrap";
    }
    return "none";
}

// operatorNamed searches this list alone: an operator named above but absent here would be
// written, and the text holding it then refused on reading.
constexpr std::array kOperators = {Operator::None,   Operator::Add,     Operator::Subtract,
                                   Operator::Multiply, Operator::Divide, Operator::Equals,
                                   Operator::Percent, Operator::Root,    Operator::Wrap};

std::optional<Operator> operatorNamed(std::string_view name) {
    for (Operator op : kOperators)
        if (operatorName(op) == name) return op;
    return std::nullopt;
}

// The characters a register text is made of: blanks, digits, the point,
// and an exponent with its sign.
bool isRegisterText(TextView t) {
    if (t.empty() || t.size() > kLongestText) return false;
    for (char16_t c : t)
        if (!(c == u' ' || (c >= u'0' && c <= u'9') || c == u'.' || c == u'E' || c == u'+' || c == u'-'))
            return false;
    return true;
}

// Empty fields are kept, so n tabs give n + 1 fields: "a\t\tb" gives "a", "" and "b". The views
// point into the caller's text, which must outlive them.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

std::optional<TapeLine> readLine(std::string_view line) {
    const std::vector<std::string_view> f = fields(line);
    // The UTF-8 check has to come before fromUtf8 below, which relies on well-formed bytes.
    if (f.size() != 5 || !isUtf8(f[4])) return std::nullopt;
    TapeLine kept;
    const bool separator = f[0] == "separator";
    if (!separator && f[0] != "value") return std::nullopt;
    kept.kind = separator ? TapeLineKind::Separator : TapeLineKind::Value;
    if (f[1] == "hms") kept.entry.layout = ValueForm::Hms;
    else if (f[1] == "seconds") kept.entry.layout = ValueForm::Seconds;
    else return std::nullopt;
    // A "+" needs no assignment, as TapeEntry starts out Positive.
    if (f[2] == "-") kept.entry.sign = Sign::Negative;
    else if (f[2] != "+") return std::nullopt;
    const std::optional<Operator> op = operatorNamed(f[3]);
    if (!op) return std::nullopt;
    kept.op = *op;
    kept.entry.text = fromUtf8(f[4]);
    if (separator) {
        // A separator has one permitted text and layout, so it is compared whole; the character
        // test is for value lines.
        if (kept.entry.text != kSeparatorText || kept.entry.layout != ValueForm::Seconds) return std::nullopt;
    } else if (!isRegisterText(kept.entry.text)) {
        return std::nullopt;
    }
    return kept;
}

}  // namespace

std::string keptHistoryText(const Tape& tape) {
    std::string out(kHeader);
    out += '\n';
    for (const TapeLine& line : tape.lines()) {
        const TapeEntry& entry = line.entry;
        out += line.kind == TapeLineKind::Separator ? "separator" : "value";
        out += entry.layout == ValueForm::Hms ? "\thms\t" : "\tseconds\t";
        out += entry.sign == Sign::Negative ? "-\t" : "+\t";
        out += operatorName(line.op);
        out += '\t';
        out += toUtf8(entry.text);
        out += '\n';
    }
    return out;
}

std::optional<std::vector<TapeLine>> readKeptHistory(std::string_view text) {
    std::vector<TapeLine> lines;
    bool header = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // a file cut short
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (header) {
            if (line != kHeader) return std::nullopt;
            header = false;
            continue;
        }
        std::optional<TapeLine> kept = readLine(line);
        // Tested before the push, so 41 lines pass and a 42nd refuses the text. Otherwise append
        // would drop the oldest lines during restoreTape.
        if (!kept || lines.size() == static_cast<std::size_t>(Tape::kCapacity)) return std::nullopt;
        lines.push_back(std::move(*kept));
    }
    // Still set only when the text was empty; a header alone gives an empty list, which is a
    // valid, empty tape.
    if (header) return std::nullopt;
    return lines;
}

// The lines must not be the tape's own, since clear would empty them before the loop. Deselecting
// comes last because append moves the selection to the new line.
void restoreTape(Tape& tape, const std::vector<TapeLine>& lines) {
    tape.clear();
    for (const TapeLine& line : lines) tape.append(line);
    tape.select(-1);
}

}  // namespace zandrel
