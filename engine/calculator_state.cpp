/*
 * Turns state codes into the fixed texts of the labels and the tape, and puts the marks into H:M:S
 * register texts. The functions keep no state. Each switch lists its codes without a default, and
 * a code outside them falls through to an empty text.
 */
#include "engine/calculator_state.h"

namespace zandrel {

// Each symbol is a single character, None's blank included, because Tape::replaceLastOperator
// overwrites just the last character of a line.
TextView operatorSymbol(Operator op) {
    switch (op) {
        case Operator::None: return u" ";
        case Operator::Add: return u"＋";
        case Operator::Subtract: return u"－";
        case Operator::Multiply: return u"×";
        case Operator::Divide: return u"÷";
        case Operator::Equals: return u"＝";
        case Operator::Percent: return u"％";
        case Operator::Root: return u"√";
    }
    return u"";
}

TextView modeName(Mode mode) {
    switch (mode) {
        case Mode::HmsAuto: return u"H:M:S-Auto";
        case Mode::HmsUnit: return u"H:M:S-Unit";
        case Mode::Seconds: break;
    }
    return u"";
}

TextView signSymbol(Sign sign) { return sign == Sign::Negative ? u"-" : u" "; }

TextView unitKeyCaption(Mode mode) {
    switch (mode) {
        case Mode::HmsAuto: return u"Auto>Unit";
        case Mode::HmsUnit: return u"Unit>Auto";
        case Mode::Seconds: break;
    }
    return u"";
}

Text hmsForm(TextView registerText) {
    Text out;
    appendHmsForm(out, registerText);
    return out;
}

void appendHmsForm(Text& out, TextView registerText) {
    // hhhhh°mm’ss.hh”: the marks go in behind the hours, minutes and seconds.
    const std::size_t start = out.size();
    out.reserve(start + kHmsWidth + 3);
    appendFitRight(out, registerText, kHmsWidth);
    // Inserted from right to left, so that the earlier offsets still hold: "    12345.67" becomes
    // "    1°23’45.67”". Offsets count from start because out may already hold the beginning of a
    // tape line.
    out.insert(start + 12, 1, u'”');
    out.insert(start + 7, 1, u'’');
    out.insert(start + 5, 1, u'°');
}

}  // namespace zandrel
