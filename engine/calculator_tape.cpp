// The history tape: one line per operand, result and separator.
#include "engine/tape.h"

#include <algorithm>
#include <utility>

#include "engine/calculator.h"

namespace zandrel {

void Tape::Reset() {
    lines.clear();
    HisData.fill(Text());
    HisCount = 0;
    selected = -1;
    ++revision;
}

void Calculator::His_Add(std::int16_t index, std::int16_t op) {
    const Text& reg = s.Reg[index];
    const bool hmsLayout = index != 4 && (s.HmsMode == 0 || s.HmsMode == 2);
    const char16_t sign = s.RegSign[index] == -1 ? u'-' : u' ';

    Text line(1, sign);
    if (hmsLayout) {
        const Text t = Fit_Right(reg, static_cast<std::size_t>(s.HmsWidth));
        line += u" ";
        line += t.substr(0, 5);
        line += u"°";
        line += t.substr(5, 2);
        line += u"’";
        line += t.substr(7, 5);
        line += u"”";
    } else {
        line += Fit_Right(reg, static_cast<std::size_t>(s.SecWidth));
        line += u"  ";
    }
    line += s.OpSymbol[op];
    Text entry(1, hmsLayout ? u'H' : u'S');
    entry.push_back(sign);
    entry += reg;

    if (tape.HisCount <= tape.HisLast) {
        tape.lines.push_back(std::move(line));
        tape.HisData[tape.HisCount] = std::move(entry);
        if (tape.Recalled != 1) tape.selected = tape.HisCount;
        ++tape.HisCount;
    } else {
        // Line i takes line i + 1 and its entry: the oldest line is gone.
        const int last = tape.HisLast;
        std::move(tape.lines.begin() + 1, tape.lines.begin() + last + 1, tape.lines.begin());
        std::move(tape.HisData.begin() + 1, tape.HisData.begin() + last + 1, tape.HisData.begin());
        tape.lines[last] = std::move(line);
        tape.HisData[last] = std::move(entry);
        if (tape.Recalled != 1) tape.selected = tape.HisLast;
    }
    tape.Recalled = 0;
    ++tape.revision;
}

void Calculator::His_Replace_Op(std::int16_t op) {
    if (tape.HisCount <= 0 || tape.lines.empty()) return;  // nothing to replace on an empty tape
    Text& last = tape.lines[tape.HisCount - 1];
    last.back() = s.OpSymbol[op][0];
    // The line is removed and inserted again, which takes a selection on it away.
    if (tape.selected == tape.HisCount - 1) tape.selected = -1;
    ++tape.revision;
}

}  // namespace zandrel
