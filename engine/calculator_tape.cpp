// The history tape: one line per operand, result and separator.
#include "engine/tape.h"

#include <algorithm>
#include <utility>

#include "engine/calculator.h"

namespace zandrel {

void Tape::clear() {
    lines.clear();
    entries.fill(Text());
    lineCount = 0;
    selected = -1;
    ++revision;
}

void Calculator::addTapeLine(std::int16_t index, std::int16_t op) {
    const Text& reg = s.registers[index];
    const bool hmsLayout = index != 4 && (s.mode == 0 || s.mode == 2);
    const char16_t sign = s.registerSigns[index] == -1 ? u'-' : u' ';

    Text line(1, sign);
    if (hmsLayout) {
        const Text t = fitRight(reg, static_cast<std::size_t>(s.hmsWidth));
        line += u" ";
        line += t.substr(0, 5);
        line += u"°";
        line += t.substr(5, 2);
        line += u"’";
        line += t.substr(7, 5);
        line += u"”";
    } else {
        line += fitRight(reg, static_cast<std::size_t>(s.secondsWidth));
        line += u"  ";
    }
    line += s.operatorSymbols[op];
    Text entry(1, hmsLayout ? u'H' : u'S');
    entry.push_back(sign);
    entry += reg;

    if (tape.lineCount <= tape.lastEntry) {
        tape.lines.push_back(std::move(line));
        tape.entries[tape.lineCount] = std::move(entry);
        if (tape.recalledLine != 1) tape.selected = tape.lineCount;
        ++tape.lineCount;
    } else {
        // Line i takes line i + 1 and its entry: the oldest line is gone.
        const int last = tape.lastEntry;
        std::move(tape.lines.begin() + 1, tape.lines.begin() + last + 1, tape.lines.begin());
        std::move(tape.entries.begin() + 1, tape.entries.begin() + last + 1, tape.entries.begin());
        tape.lines[last] = std::move(line);
        tape.entries[last] = std::move(entry);
        if (tape.recalledLine != 1) tape.selected = tape.lastEntry;
    }
    tape.recalledLine = 0;
    ++tape.revision;
}

void Calculator::replaceTapeOperator(std::int16_t op) {
    if (tape.lineCount <= 0 || tape.lines.empty()) return;  // nothing to replace on an empty tape
    Text& last = tape.lines[tape.lineCount - 1];
    last.back() = s.operatorSymbols[op][0];
    // The line is removed and inserted again, which takes a selection on it away.
    if (tape.selected == tape.lineCount - 1) tape.selected = -1;
    ++tape.revision;
}

}  // namespace zandrel
