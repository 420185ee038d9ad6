// The history tape: one line per operand, result and separator.
#include "engine/tape.h"

#include <algorithm>
#include <utility>

#include "engine/calculator.h"

namespace zandrel {

Text Tape::lineText(const TapeEntry& entry, Operator op) {
    Text line;
    writeLineText(line, entry, op);
    return line;
}

void Tape::writeLineText(Text& line, const TapeEntry& entry, Operator op) {
    line.assign(1, entry.sign == Sign::Negative ? u'-' : u' ');
    if (entry.layout == TapeLayout::Hms) {
        line += u" ";
        appendHmsForm(line, entry.text);
    } else {
        appendFitRight(line, entry.text, kSecondsWidth);
        line += u"  ";
    }
    line += operatorSymbol(op);
}

void Tape::append(const TapeEntry& entry, Operator op) {
    if (lineCount() < kCapacity) {
        lines.emplace_back();
        writeLineText(lines.back(), entry, op);
        entries.push_back(entry);
        if (!lineRecalled) selected = lineCount() - 1;
    } else {
        // Line i takes line i + 1 and its entry: the oldest line is gone.
        // (The moves hand the oldest line's storage on to the last line,
        // which the new line then fills.)
        std::move(lines.begin() + 1, lines.end(), lines.begin());
        std::move(entries.begin() + 1, entries.end(), entries.begin());
        writeLineText(lines.back(), entry, op);
        entries.back() = entry;
        if (!lineRecalled) selected = kCapacity - 1;
    }
    lineRecalled = false;
    ++revision;
}

void Tape::replaceLastOperator(Operator op) {
    if (lines.empty()) return;  // nothing to replace on an empty tape
    lines.back().back() = operatorSymbol(op)[0];
    // The line is removed and inserted again, which takes a selection on it away.
    if (selected == lineCount() - 1) selected = -1;
    ++revision;
}

void Tape::clear() {
    lines.clear();
    entries.clear();
    selected = -1;
    ++revision;
}

void Calculator::recordOnTape(Register r, Operator op) {
    const RegisterValue& reg = s.registers[r];
    const bool hmsLayout = r != Register::Separator && s.mode != Mode::Seconds;
    tape.append({hmsLayout ? TapeLayout::Hms : TapeLayout::Seconds,
                 reg.sign == Sign::Negative ? Sign::Negative : Sign::Positive, reg.text},
                op);
}

}  // namespace zandrel
