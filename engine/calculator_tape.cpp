// The history tape: one line per operand, result and separator.
#include "engine/tape.h"

#include <algorithm>
#include <utility>

#include "engine/calculator.h"

namespace zandrel {

Text Tape::lineText(const TapeEntry& entry, Operator op) {
    Text line(1, entry.sign == Sign::Negative ? u'-' : u' ');
    if (entry.layout == TapeLayout::Hms) {
        line += u" ";
        line += hmsForm(entry.text);
    } else {
        line += fitRight(entry.text, kSecondsWidth);
        line += u"  ";
    }
    line += operatorSymbol(op);
    return line;
}

void Tape::append(TapeEntry entry, Operator op) {
    Text line = lineText(entry, op);
    if (lineCount() < kCapacity) {
        lines.push_back(std::move(line));
        entries.push_back(std::move(entry));
        if (!lineRecalled) selected = lineCount() - 1;
    } else {
        // Line i takes line i + 1 and its entry: the oldest line is gone.
        std::rotate(lines.begin(), lines.begin() + 1, lines.end());
        std::rotate(entries.begin(), entries.begin() + 1, entries.end());
        lines.back() = std::move(line);
        entries.back() = std::move(entry);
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
