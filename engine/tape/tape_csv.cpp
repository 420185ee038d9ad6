#include "engine/tape/tape_csv.h"

#include "engine/calc/codes.h"
#include "engine/calc/signed_seconds.h"
#include "engine/clipboard/copy_formats.h"
#include "engine/tape/tape.h"

namespace zandrel {

namespace {

bool hasDigit(TextView t) { return t.find_first_of(u"0123456789") != TextView::npos; }

// The value as the line shows it; a point typed alone in seconds form,
// which the calculation took as 0, is written as the 0 it stands for, so
// that a spreadsheet reads a number.
Text valueField(const TapeLine& line) {
    Text shown = tapeValueText(line);
    const TextView digits = TextView(shown).substr(shown.starts_with(u'-') ? 1 : 0);
    if (digits == u".") shown.back() = u'0';
    return shown;
}

// A typed point is a typed 0; a line with neither a digit nor a point
// shows no number at all.
bool showsNumber(TextView value) { return hasDigit(value) || value.find(u'.') != TextView::npos; }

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
        const TapeLine& line = tape.lines()[static_cast<std::size_t>(i)];
        if (line.kind == TapeLineKind::Separator) continue;
        const Text value = valueField(line);
        // A line that shows no number (the empty register after an
        // overflow, an operand never typed) holds no value to list.
        if (!showsNumber(value)) continue;
        const TapeEntry& entry = line.entry;
        out += std::to_string(i + 1);
        out += ',';
        out += field(std::string(operatorTexts(line.op).csvField));
        out += ',';
        out += field(toUtf8(value));
        out += ',';
        out += field(exactDecimalText(signedSeconds(entry.text, entry.sign, entry.layout)));
        out += "\r\n";
    }
    return out;
}

std::optional<Message> writeTapeCsv(const std::filesystem::path& file, const Tape& tape, const WriteCalls& calls) {
    return writeCsvFile(file, tapeCsv(tape), calls);
}

std::optional<Message> writeCsvFile(const std::filesystem::path& file, std::string_view csv, const WriteCalls& calls) {
    switch (writeFileAtomically(file, csv, calls)) {
        case WriteOutcome::Written: return std::nullopt;
        case WriteOutcome::FolderRefuses: return Message::HistoryFolderRefuses;
        case WriteOutcome::DiskFull: return Message::HistoryDiskFull;
        case WriteOutcome::NotAFile: return Message::HistoryNotAFile;
        case WriteOutcome::Failed: return Message::HistoryNotWritten;
    }
    return Message::HistoryNotWritten;
}

}  // namespace zandrel
