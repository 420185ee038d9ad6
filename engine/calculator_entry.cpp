// Number entry: digits, the decimal point and CE.
#include "engine/calculator.h"

namespace zandrel {

namespace {

// A text of n characters or fewer becomes empty, so a register that was just cleared can be passed
// in.
Text WithoutLast(const Text& t, std::size_t n) { return t.size() > n ? t.substr(0, t.size() - n) : Text(); }

}  // namespace

// enteredLength 0 means that the next nonzero digit replaces the register's old text.
// hundredthsStage counts the steps after the point in the H:M:S form: 0 before it, 1 just after
// it, 2 after one digit, 3 after two, when further digits are ignored.
void Calculator::pressDigit(std::int16_t Index) {
    pad[digitKey(Index)].setFace(Face::Pressed);
    // Returning here skips the rendering and leaves a pendingOperator of 5 in place, so an earlier
    // text stays displayed until a digit really starts an entry.
    if (Index == 0 && s.enteredLength == 0 && s.hundredthsStage == 0) return;  // leading zero
    const char16_t d = static_cast<char16_t>(u'0' + Index);
    Text& reg = s.registers[s.entryRegister];
    const bool counted = !(s.enteredLength == 0 && Index == 0);

    if (s.mode == 1) {
        // An uncounted 0 (after a point typed in another mode) must not grow
        // the register without end.
        const bool fits = counted || reg.size() < static_cast<std::size_t>(s.secondsWidth);
        if (s.enteredLength < s.secondsWidth && fits) {
            if (s.enteredLength == 0 && Index != 0) {
                reg.clear();
                if (s.pendingOperator == 5) s.registerSigns[s.entryRegister] = 1;
            }
            reg.push_back(d);
            if (counted) ++s.enteredLength;
        }
    } else if (s.mode == 2) {
        if (s.enteredLength < s.secondsWidth) {
            bool firstDigit = false;
            // The first digit of a unit entry moves entry to register 2. The register left behind
            // is remembered in unitReturnRegister and its sign is carried over, so both must be
            // read before entryRegister changes.
            if (s.entryRegister != 2) {
                // Every digit of a unit entry arrives in register 2, a 0 that
                // survived the leading-zero rule included; it then counts.
                s.unitReturnRegister = s.entryRegister;
                s.entryRegister = 2;
                s.enteredLength = 0;
                s.hundredthsStage = 0;
                s.registers[2].clear();
                s.registerSigns[2] = s.registerSigns[s.unitReturnRegister];
                if (s.pendingOperator == 5) {
                    s.registers[0].clear();
                    s.registerSigns[0] = 1;
                }
                firstDigit = true;
            }
            s.registers[2].push_back(d);
            if (counted || firstDigit) ++s.enteredLength;
        }
    } else {
        const std::size_t width = static_cast<std::size_t>(s.hmsWidth);
        // Three of the width's characters belong to the point and the hundredths, so digits before
        // the point stop at hmsWidth - 3.
        if (s.enteredLength < s.hmsWidth - 3) {
            if (s.enteredLength == 0 && Index != 0) {
                reg.clear();
                if (s.pendingOperator == 5) s.registerSigns[s.entryRegister] = 1;
            }
            if (s.hundredthsStage == 0) {
                // The new digit goes in front of the fixed .00: 12.00 loses its last three
                // characters, takes a 3 and becomes 123.00, that is 1 minute 23 seconds.
                reg = fitRight(WithoutLast(reg, 3) + d, width) + u".00";
                if (counted) ++s.enteredLength;
            }
        }
        if (s.hundredthsStage == 1) {
            // The text ends in a point and two blanks here, which are cut before the digit is
            // added: 12 with a 5 becomes 12.5 and a blank. The register is empty when a nonzero
            // digit directly follows a leading point, because the step above cleared it; the 0
            // then stands in for the whole part.
            Text t = reg.empty() ? Text(u"0") : WithoutLast(reg, 3);
            reg = fitRight(t, width) + u"." + d + u" ";
            s.hundredthsStage = 2;
            // Without this, the second digit after a leading point would count as the start of an
            // entry and clear the first one.
            if (s.enteredLength == 0) s.enteredLength = 1;
        } else if (s.hundredthsStage == 2) {
            // The blank left by the first hundredths digit gives way to the second: 12.5 and a
            // blank become 12.57.
            reg = fitRight(WithoutLast(reg, 1), width) + d;
            s.hundredthsStage = 3;
        }
    }
    if (s.pendingOperator == 5) s.pendingOperator = 0;
    renderDisplay();
}

void Calculator::pressPoint() {
    pad.showPressed(KeyId::Point);
    Text& reg = s.registers[s.entryRegister];
    // Clearing the old text first also keeps a point in it from blocking the new one in the search
    // below.
    if (s.enteredLength == 0) reg.clear();
    if (s.mode == 1) {
        if (reg.find(u'.') == Text::npos) {
            if (s.enteredLength == 0) {
                reg = u".";
                s.enteredLength = 1;
                if (s.firstEntryNegated == 0) s.registerSigns[s.entryRegister] = 1;
            } else if (s.enteredLength <= s.secondsWidth - 2) {
                // The point counts towards the length, so it is accepted only while a digit can
                // still follow it within secondsWidth.
                reg.push_back(u'.');
                ++s.enteredLength;
            }
        }
    } else if (s.hundredthsStage == 0) {
        s.hundredthsStage = 1;
        // Two blanks hold the places of the hundredths, so the text keeps its length and
        // pressDigit can cut it by fixed counts.
        reg = s.enteredLength != 0 ? WithoutLast(reg, 3) + u".  " : Text(u"0.  ");
    }
    if (s.pendingOperator == 5) s.pendingOperator = 0;
    renderDisplay();
}

// The other register and the pending operator stay, so a calculation in progress goes on with a
// newly typed operand.
void Calculator::clearEntry() {
    pad.showPressed(KeyId::ClearEntry);
    s.registers[s.entryRegister] = blanks(11) + u"0";
    s.registerSigns[s.entryRegister] = 1;
    s.enteredLength = 0;
    s.hundredthsStage = 0;
    renderDisplay();
}

}  // namespace zandrel

