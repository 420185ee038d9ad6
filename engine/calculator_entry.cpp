// Number entry: digits, the decimal point and CE.
#include "engine/calculator.h"

namespace zandrel {

namespace {

Text WithoutLast(const Text& t, std::size_t n) { return t.size() > n ? t.substr(0, t.size() - n) : Text(); }

}  // namespace

void Calculator::key_down(std::int16_t Index) {
    pad[DigitKey(Index)].SetPicture(Picture::Key_On);
    if (Index == 0 && s.DigitCount == 0 && s.DotStage == 0) return;  // leading zero
    const char16_t d = static_cast<char16_t>(u'0' + Index);
    Text& reg = s.Reg[s.CurReg];
    const bool counted = !(s.DigitCount == 0 && Index == 0);

    if (s.HmsMode == 1) {
        // An uncounted 0 (after a point typed in another mode) must not grow
        // the register without end.
        const bool fits = counted || reg.size() < static_cast<std::size_t>(s.SecWidth);
        if (s.DigitCount < s.SecWidth && fits) {
            if (s.DigitCount == 0 && Index != 0) {
                reg.clear();
                if (s.PendingOp == 5) s.RegSign[s.CurReg] = 1;
            }
            reg.push_back(d);
            if (counted) ++s.DigitCount;
        }
    } else if (s.HmsMode == 2) {
        if (s.DigitCount < s.SecWidth) {
            bool firstDigit = false;
            if (s.CurReg != 2) {
                // Every digit of a unit entry arrives in register 2, a 0 that
                // survived the leading-zero rule included; it then counts.
                s.UnitSavedReg = s.CurReg;
                s.CurReg = 2;
                s.DigitCount = 0;
                s.DotStage = 0;
                s.Reg[2].clear();
                s.RegSign[2] = s.RegSign[s.UnitSavedReg];
                if (s.PendingOp == 5) {
                    s.Reg[0].clear();
                    s.RegSign[0] = 1;
                }
                firstDigit = true;
            }
            s.Reg[2].push_back(d);
            if (counted || firstDigit) ++s.DigitCount;
        }
    } else {
        const std::size_t width = static_cast<std::size_t>(s.HmsWidth);
        if (s.DigitCount < s.HmsWidth - 3) {
            if (s.DigitCount == 0 && Index != 0) {
                reg.clear();
                if (s.PendingOp == 5) s.RegSign[s.CurReg] = 1;
            }
            if (s.DotStage == 0) {
                reg = Fit_Right(WithoutLast(reg, 3) + d, width) + u".00";
                if (counted) ++s.DigitCount;
            }
        }
        if (s.DotStage == 1) {
            Text t = reg.empty() ? Text(u"0") : WithoutLast(reg, 3);
            reg = Fit_Right(t, width) + u"." + d + u" ";
            s.DotStage = 2;
            if (s.DigitCount == 0) s.DigitCount = 1;
        } else if (s.DotStage == 2) {
            reg = Fit_Right(WithoutLast(reg, 1), width) + d;
            s.DotStage = 3;
        }
    }
    if (s.PendingOp == 5) s.PendingOp = 0;
    DispTm();
}

void Calculator::Kanma_Down() {
    pad.Face_Press(KeyId::Point);
    Text& reg = s.Reg[s.CurReg];
    if (s.DigitCount == 0) reg.clear();
    if (s.HmsMode == 1) {
        if (reg.find(u'.') == Text::npos) {
            if (s.DigitCount == 0) {
                reg = u".";
                s.DigitCount = 1;
                if (s.SignToggled == 0) s.RegSign[s.CurReg] = 1;
            } else if (s.DigitCount <= s.SecWidth - 2) {
                reg.push_back(u'.');
                ++s.DigitCount;
            }
        }
    } else if (s.DotStage == 0) {
        s.DotStage = 1;
        reg = s.DigitCount != 0 ? WithoutLast(reg, 3) + u".  " : Text(u"0.  ");
    }
    if (s.PendingOp == 5) s.PendingOp = 0;
    DispTm();
}

void Calculator::Ce_Down() {
    pad.Face_Press(KeyId::CE);
    s.Reg[s.CurReg] = Blanks(11) + u"0";
    s.RegSign[s.CurReg] = 1;
    s.DigitCount = 0;
    s.DotStage = 0;
    DispTm();
}

}  // namespace zandrel

