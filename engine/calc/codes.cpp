#include "engine/calc/codes.h"

namespace zandrel {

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

Operator operatorOfSymbol(TextView symbol) {
    for (Operator op : {Operator::Add, Operator::Subtract, Operator::Multiply, Operator::Divide, Operator::Equals,
                        Operator::Percent, Operator::Root}) {
        if (symbol == operatorSymbol(op)) return op;
    }
    return Operator::None;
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

}  // namespace zandrel
