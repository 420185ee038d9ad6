// Recalling a tape line into the current register.
#include "engine/calculator.h"

namespace zandrel {

void Calculator::selectTapeLine(int line) {
    tape.selected = line >= 0 && line < static_cast<int>(tape.lines.size()) ? line : -1;
    ++tape.revision;
}

void Calculator::recallLine() {
    const int i = tape.selected;
    const Text entry = i >= 0 && i < tape.lineCount ? tape.entries[i] : Text();
    const Text raw = entry.size() > 2 ? entry.substr(2) : Text();
    if (!entry.empty() && textValue(raw) != 0) {
        Text sec = entry[0] == u'H' ? hmsToSeconds(raw) : raw;
        s.registerSigns[s.entryRegister] = entry.size() > 1 && entry[1] == u'-' ? -1 : 1;
        if (s.mode == 0 || s.mode == 2) {
            Text t = sec;
            Text hms = secondsToHms(t);
            if (!hms.empty()) {
                s.registers[s.entryRegister] = fitRight(hms, static_cast<std::size_t>(s.hmsWidth));
                s.enteredLength = static_cast<std::int16_t>(hms.size());
            } else {
                s.registers[s.entryRegister] = blanks(12);
                s.enteredLength = static_cast<std::int16_t>(sec.size());
            }
        }
        if (s.mode == 1) {
            s.registers[s.entryRegister] = fitRight(sec, static_cast<std::size_t>(s.secondsWidth));
            s.enteredLength = static_cast<std::int16_t>(sec.size());
        }
        if (s.pendingOperator == 5) s.pendingOperator = 0;
        tape.recalledLine = 1;
    }
    ports_.windows.showMainWindow();
    renderDisplay();
}

void Calculator::historyWindowClosed() {
    life.historyVisible = 0;
    // The list's lines go with the window: start a new, empty tape.
    tape.clear();
}

}  // namespace zandrel
