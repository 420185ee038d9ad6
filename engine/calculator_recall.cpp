// Recalling a tape line into the current register.
#include "engine/calculator.h"

namespace zandrel {

// A line outside the tape, such as 3 on a tape of three lines, clears the selection to -1.
void Calculator::selectTapeLine(int line) {
    tape.selected = line >= 0 && line < tape.lineCount() ? line : -1;
    ++tape.revision;
}

// Loads the selected entry as if it had been typed. Without a selection, or with a value of 0, the
// registers stay as they are and only the window and display are refreshed.
void Calculator::recallLine() {
    const int i = tape.selected;
    if (i >= 0 && i < tape.lineCount() && textValue(tape.entries[i].text) != 0) {
        const TapeEntry& entry = tape.entries[i];
        // Going through seconds lets a line taped in one mode be recalled in another.
        const Text sec = entry.layout == TapeLayout::Hms ? hmsToSeconds(entry.text) : entry.text;
        RegisterValue& reg = s.entry();
        reg.sign = entry.sign;
        if (s.mode != Mode::Seconds) {
            const Text hms = secondsToHms(sec);
            if (!hms.empty()) {
                reg.text = fitRight(hms, kHmsWidth);
                s.enteredLength = static_cast<int>(hms.size());
            } else {
                reg.text = blanks(kHmsWidth);
                s.enteredLength = static_cast<int>(sec.size());
            }
        } else {
            reg.text = fitRight(sec, kSecondsWidth);
            s.enteredLength = static_cast<int>(sec.size());
        }
        // Left at Equals, the next press of the equals key would return at once.
        if (s.pendingOperator == Operator::Equals) s.pendingOperator = Operator::None;
        // Makes the next Tape::append keep the selection where it is; that append then resets the
        // flag.
        tape.lineRecalled = true;
    }
    ports_.windows.showMainWindow();
    renderDisplay();
}

void Calculator::historyWindowClosed() {
    windows.historyVisible = 0;
    // The list's lines go with the window: start a new, empty tape.
    tape.clear();
}

}  // namespace zandrel
