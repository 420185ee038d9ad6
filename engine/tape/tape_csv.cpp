/*
 * Builds the CSV text in one pass over the tape. Each row draws on two parallel records: the drawn
 * line supplies the operator and the visible value, while the entry at the same index supplies the
 * exact seconds.
 */
#include "engine/tape/tape_csv.h"

#include "engine/calc/codes.h"
#include "engine/clipboard/copy_formats.h"
#include "engine/duration/hms_text.h"
#include "engine/number/number_text.h"
#include "engine/tape/tape.h"

namespace zandrel {

namespace {

// The line without its operator and padding, its sign in front of the value.
std::string valueField(const Text& line) {
    // The line needs at least two characters, a sign and an operator, or the length would wrap
    // around; tapeCsv skips shorter lines.
    const TextView body = TextView(line).substr(1, line.size() - 2);
    const std::size_t first = body.find_first_not_of(u' ');
    if (first == TextView::npos) return line[0] == u'-' ? "-" : "";
    const std::size_t last = body.find_last_not_of(u' ');
    return (line[0] == u'-' ? "-" : "") + toUtf8(body.substr(first, last - first + 1));
}

// A field as RFC 4180 writes it: quoted where it holds a comma, a quote or
// a line break.
std::string field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled: a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string tapeCsv(const Tape& tape) {
    std::string out = "Line,Operator,Value,Seconds\r\n";
    for (int i = 0; i < tape.lineCount(); ++i) {
        const Text& line = tape.lines()[static_cast<std::size_t>(i)];
        const TapeEntry& entry = tape.entries()[static_cast<std::size_t>(i)];
        // Skipped lines still count in i, so the numbers in the first column can have gaps.
        if (entry.text == kSeparatorText || line.size() < 2) continue;
        // The magnitude comes from the register text, which has none of the line's padding; the
        // sign is applied afterwards.
        const ExactNumber magnitude = entry.layout == TapeLayout::Hms ? secondsOfHms(entry.text) : textValue(entry.text);
        const ExactNumber seconds = entry.sign == Sign::Negative ? -magnitude : magnitude;
        out += std::to_string(i + 1);
        out += ',';
        const Operator op = operatorOfSymbol(TextView(&line.back(), 1));
        out += field(std::string(operatorTexts(op).csvField));
        out += ',';
        out += field(valueField(line));
        out += ',';
        out += field(exactDecimalText(seconds));
        out += "\r\n";
    }
    return out;
}

}  // namespace zandrel
