// Recalling a tape line into the current register.
#include "engine/calculator.h"

namespace zandrel {

void Calculator::SelectTapeLine(int line) {
    tape.selected = line >= 0 && line < static_cast<int>(tape.lines.size()) ? line : -1;
    ++tape.revision;
}

void Calculator::Recall() {
    const int i = tape.selected;
    const Text entry = i >= 0 && i < tape.HisCount ? tape.HisData[i] : Text();
    const Text raw = entry.size() > 2 ? entry.substr(2) : Text();
    if (!entry.empty() && Text_Value(raw) != 0) {
        Text sec = entry[0] == u'H' ? Hms_To_Sec(raw) : raw;
        s.RegSign[s.CurReg] = entry.size() > 1 && entry[1] == u'-' ? -1 : 1;
        if (s.HmsMode == 0 || s.HmsMode == 2) {
            Text t = sec;
            Text hms = Sec_To_Hms(t);
            if (!hms.empty()) {
                s.Reg[s.CurReg] = Fit_Right(hms, static_cast<std::size_t>(s.HmsWidth));
                s.DigitCount = static_cast<std::int16_t>(hms.size());
            } else {
                s.Reg[s.CurReg] = Blanks(12);
                s.DigitCount = static_cast<std::int16_t>(sec.size());
            }
        }
        if (s.HmsMode == 1) {
            s.Reg[s.CurReg] = Fit_Right(sec, static_cast<std::size_t>(s.SecWidth));
            s.DigitCount = static_cast<std::int16_t>(sec.size());
        }
        if (s.PendingOp == 5) s.PendingOp = 0;
        tape.Recalled = 1;
    }
    ports_.windows.ShowMainWindow();
    DispTm();
}

void Calculator::HistoryUnloaded() {
    life.HisVisible = 0;
    // The list's lines go with the window: start a new, empty tape.
    tape.Reset();
}

}  // namespace zandrel
