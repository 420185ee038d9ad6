#include "engine/calc/entry.h"

#include "engine/duration/hms_text.h"
#include "engine/number/number_text.h"

namespace zandrel {

namespace {

// What each mode's entry takes, counted as typed.
constexpr int kClockDigits = kHmsWidth - 3;  // H:M:S-Auto: the digits before the hundredths
constexpr int kHundredthsDigits = 2;
constexpr int kSecondsCharacters = kSecondsWidth;  // seconds mode: digits and the point
constexpr int kPointAfterAtMost = kSecondsWidth - 2;
constexpr int kUnitDigits = kSecondsWidth;  // H:M:S-Unit: the digits before a unit key

// The display's seconds field is full: an entry converted from H:M:S
// (3600.5 from 1:00:00.50) has more characters than were typed, and a digit
// more would push its first one out of sight.
bool secondsDisplayFull(const Text& text) {
    std::size_t shown = 0;
    for (char16_t c : text)
        if (c != u' ') ++shown;
    return shown >= std::size_t{kSecondsWidth};
}

Text withoutLast(const Text& t, std::size_t n) { return t.size() > n ? t.substr(0, t.size() - n) : Text(); }

// Seconds mode: digits go behind the text, up to the seconds width.
void typeSecondsDigit(CalculationState& s, char16_t d, bool counted, bool resultShown) {
    RegisterValue& reg = s.entry();
    // An uncounted 0 (after a point typed in another mode) must not grow
    // the register without end.
    const bool fits = counted || reg.text.size() < std::size_t{kSecondsWidth};
    const bool displayFull = s.enteredLength > 0 && secondsDisplayFull(reg.text);
    if (s.enteredLength < kSecondsCharacters && fits && !displayFull) {
        if (s.enteredLength == 0 && d != u'0') {
            reg.text.clear();
            if (resultShown) reg.sign = Sign::Positive;
        }
        reg.text.push_back(d);
        if (counted) ++s.enteredLength;
    }
}

// Unit entry: the digits gather in their own register until a unit key.
void typeUnitDigit(CalculationState& s, char16_t d, bool counted, bool resultShown) {
    if (s.enteredLength >= kUnitDigits) return;
    bool firstDigit = false;
    if (!s.enteringUnit()) {
        // Every digit of a unit entry arrives in its own register, a 0
        // that survived the leading-zero rule included; it then counts.
        s.unitReturnRegister = s.entryRegister;
        s.entryRegister = Register::UnitEntry;
        s.enteredLength = 0;
        s.hundredthsStage = HundredthsStage::NoPoint;
        s.unitEntry = {Text(), s.reg(s.unitReturnRegister).sign};
        if (resultShown) s.accumulator = {Text(), Sign::Positive};
        firstDigit = true;
    }
    s.unitEntry.text.push_back(d);
    if (counted || firstDigit) ++s.enteredLength;
}

// H:M:S entry: digits move in from the right, before the hundredths; after
// the point the two hundredths fill in.
void typeClockDigit(CalculationState& s, char16_t d, bool counted, bool resultShown) {
    RegisterValue& reg = s.entry();
    if (s.enteredLength < kClockDigits) {
        if (s.enteredLength == 0 && d != u'0') {
            reg.text.clear();
            if (resultShown) reg.sign = Sign::Positive;
        }
        if (s.hundredthsStage == HundredthsStage::NoPoint) {
            reg.text = fitRight(withoutLast(reg.text, 3) + d, kHmsWidth) + u".00";
            if (counted) ++s.enteredLength;
        }
    }
    if (s.hundredthsStage == HundredthsStage::PointTyped) {
        Text t = reg.text.empty() ? Text(u"0") : withoutLast(reg.text, 3);
        reg.text = fitRight(t, kHmsWidth) + u"." + d + u" ";
        s.hundredthsStage = HundredthsStage::FirstDigit;
        if (s.enteredLength == 0) s.enteredLength = 1;
    } else if (s.hundredthsStage == HundredthsStage::FirstDigit) {
        reg.text = fitRight(withoutLast(reg.text, 1), kHmsWidth) + d;
        s.hundredthsStage = HundredthsStage::SecondDigit;
    }
}

}  // namespace

bool typeDigit(CalculationState& s, int digit) {
    if (digit == 0 && s.enteredLength == 0 && s.hundredthsStage == HundredthsStage::NoPoint) return false;
    const char16_t d = static_cast<char16_t>(u'0' + digit);
    const bool counted = !(s.enteredLength == 0 && digit == 0);
    const bool resultShown = s.pendingOperator == Operator::Equals;
    switch (s.mode) {
        case Mode::Seconds: typeSecondsDigit(s, d, counted, resultShown); break;
        case Mode::HmsUnit: typeUnitDigit(s, d, counted, resultShown); break;
        case Mode::HmsAuto: typeClockDigit(s, d, counted, resultShown); break;
    }
    if (s.pendingOperator == Operator::Equals) s.pendingOperator = Operator::None;
    return true;
}

void typePoint(CalculationState& s) {
    RegisterValue& reg = s.entry();
    if (s.enteredLength == 0) reg.text.clear();
    if (s.mode == Mode::Seconds) {
        if (reg.text.find(u'.') == Text::npos) {
            if (s.enteredLength == 0) {
                reg.text.assign(1, u'.');
                s.enteredLength = 1;
                if (!s.firstEntryNegated) reg.sign = Sign::Positive;
            } else if (s.enteredLength <= kPointAfterAtMost && !secondsDisplayFull(reg.text)) {
                reg.text.push_back(u'.');
                ++s.enteredLength;
            }
        }
    } else if (s.hundredthsStage == HundredthsStage::NoPoint) {
        s.hundredthsStage = HundredthsStage::PointTyped;
        reg.text = s.enteredLength != 0 ? withoutLast(reg.text, 3) + u".  " : Text(u"0.  ");
    }
    if (s.pendingOperator == Operator::Equals) s.pendingOperator = Operator::None;
}

void clearEntry(CalculationState& s) {
    s.entry() = {blanks(11) + u"0", Sign::Positive};
    s.enteredLength = 0;
    s.hundredthsStage = HundredthsStage::NoPoint;
}

EntryCapacity entryCapacity(const CalculationState& s) {
    EntryCapacity c;
    c.mode = s.mode;
    switch (s.mode) {
        case Mode::HmsAuto:
            c.digits = c.digitsBeforePoint = kClockDigits;
            c.decimals = kHundredthsDigits;
            c.characters = kClockDigits + 1 + kHundredthsDigits;
            break;
        case Mode::Seconds:
            c.digits = c.characters = kSecondsCharacters;
            c.digitsBeforePoint = kPointAfterAtMost;
            c.decimals = kSecondsCharacters - 1;
            break;
        case Mode::HmsUnit:
            c.digits = c.characters = kUnitDigits;
            break;
    }
    ExactNumber entered;
    if (s.mode == Mode::HmsUnit && s.enteringUnit())
        entered = roundedAsText(secondsOfHms(s.reg(s.unitReturnRegister).text));
    c.unitSeconds = ExactNumber(kMaxSeconds) - entered;
    return c;
}

}  // namespace zandrel
