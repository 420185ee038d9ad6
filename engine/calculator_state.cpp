#include "engine/calculator_state.h"

namespace zandrel {

Text operatorSymbol(Operator op) {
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

Text modeName(Mode mode) {
    switch (mode) {
        case Mode::HmsAuto: return u"H:M:S-Auto";
        case Mode::HmsUnit: return u"H:M:S-Unit";
        case Mode::Seconds: break;
    }
    return u"";
}

Text signSymbol(Sign sign) { return sign == Sign::Negative ? u"-" : u" "; }

Text unitKeyCaption(Mode mode) {
    switch (mode) {
        case Mode::HmsAuto: return u"Auto>Unit";
        case Mode::HmsUnit: return u"Unit>Auto";
        case Mode::Seconds: break;
    }
    return u"";
}

Text hmsForm(TextView registerText) {
    const Text t = fitRight(registerText, kHmsWidth);
    Text out = t.substr(0, 5);
    out += u"°";
    out += t.substr(5, 2);
    out += u"’";
    out += t.substr(7, 5);
    out += u"”";
    return out;
}

}  // namespace zandrel
