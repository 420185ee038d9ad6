#include "engine/speech/spoken_value.h"

#include "engine/duration/hms_text.h"
#include "engine/number/number_text.h"

namespace zandrel {

namespace {

Text withoutBlanks(TextView t) {
    Text out;
    for (char16_t c : t) {
        if (c != u' ') out.push_back(c);
    }
    return out;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool hasDigit(TextView t) {
    for (char16_t c : t) {
        if (isDigit(c)) return true;
    }
    return false;
}

// A decimal text as it is said: no blanks, a 0 before a leading point, no
// point at the end ("5." is "5", ".5" is "0.5"). With `trimZeros` the
// fixed places go too: leading zeros and trailing zeros after the point
// ("05.50" is "5.5", "00" is "0").
Text spokenNumber(TextView t, bool trimZeros) {
    Text n = withoutBlanks(t);
    if (trimZeros) {
        // Without a point the zeros at the end belong to the number: "10" must not become "1".
        if (n.find(u'.') != Text::npos) {
            while (!n.empty() && n.back() == u'0') n.pop_back();
        }
        // The last digit before a point or the end stays: "00.50", by now "00.5", loses one zero
        // and gives "0.5".
        std::size_t lead = 0;
        while (lead + 1 < n.size() && n[lead] == u'0' && isDigit(n[lead + 1])) ++lead;
        n.erase(0, lead);
    }
    // This has to follow the trimming, which can leave a bare point: "00.00" is "0." here and ends
    // as "0". A lone "." becomes empty and then "0" as well.
    if (!n.empty() && n.back() == u'.') n.pop_back();
    if (!n.empty() && n.front() == u'.') n.insert(0, 1, u'0');
    if (n.empty()) n = u"0";
    return n;
}

// An exponent form ("1E+15", "3.333333E-07") in words.
Text spokenExponent(TextView n, const SpeechWords& w) {
    const std::size_t e = n.find(u'E');
    TextView exponent = n.substr(e + 1);
    bool negative = false;
    if (!exponent.empty() && (exponent.front() == u'+' || exponent.front() == u'-')) {
        negative = exponent.front() == u'-';
        exponent.remove_prefix(1);
    }
    Text power = spokenNumber(exponent, true);
    if (negative) power = filled(w[Word::Negative], power);
    return filled(w[Word::Power], spokenNumber(n.substr(0, e), false), power);
}

void appendQuantity(Text& out, const Text& number, const Text& one, const Text& many) {
    if (!out.empty()) out += u" ";
    out += filled(number == u"1" ? one : many, number);
}

// hhhhh°mm’ss.hh”: each field that is not zero, "0 seconds" when all are.
Text spokenHms(TextView hours, TextView minutes, TextView seconds, const SpeechWords& w) {
    Text out;
    const Text h = spokenNumber(hours, true);
    const Text m = spokenNumber(minutes, true);
    const Text s = spokenNumber(seconds, true);
    if (h != u"0") appendQuantity(out, h, w[Word::Hour], w[Word::Hours]);
    if (m != u"0") appendQuantity(out, m, w[Word::Minute], w[Word::Minutes]);
    if (s != u"0" || out.empty()) appendQuantity(out, s, w[Word::Second], w[Word::Seconds]);
    return out;
}

Text spokenSeconds(TextView shown, bool seconds, const SpeechWords& w) {
    Text n = withoutBlanks(shown);
    bool negative = false;
    if (!n.empty() && n.front() == u'-') {  // a value whose text carries its own sign
        negative = true;
        n.erase(0, 1);
    }
    Text out;
    if (n.find(u'E') != Text::npos) {
        out = spokenExponent(n, w);
        if (seconds) out = filled(w[Word::Seconds], out);
    } else {
        const Text number = spokenNumber(n, false);
        if (!seconds) {
            out = number;
        } else {
            appendQuantity(out, number, w[Word::Second], w[Word::Seconds]);
        }
    }
    return negative ? filled(w[Word::Negative], out) : out;
}

// A result (after =, % or √) is announced by its operator; the operand of
// a pending operation too, while it is typed.
bool readsBeforeValue(Operator op, bool typingOperand) {
    switch (op) {
        case Operator::Equals:
        case Operator::Percent:
        case Operator::Root:
        case Operator::Wrap: return true;
        case Operator::Add:
        case Operator::Subtract:
        case Operator::Multiply:
        case Operator::Divide: return typingOperand;
        case Operator::None: return false;
    }
    return false;
}

}  // namespace

Text spokenRegister(TextView text, Sign sign, SpokenForm form, const SpeechWords& w) {
    Text value;
    switch (form) {
        case SpokenForm::Hms: {
            // Hours, minutes and seconds in their fixed places.
            const Text fitted = fitRight(text, kHmsWidth);
            if (!hasDigit(fitted)) return w[Word::TooLarge];
            const TextView t(fitted);
            value = spokenHms(t.substr(0, 5), t.substr(5, 2), t.substr(7, 5), w);
            break;
        }
        case SpokenForm::Seconds:
        case SpokenForm::Number: {
            const Text fitted = fitRight(text, kSecondsWidth);
            if (!hasDigit(fitted)) return w[Word::TooLarge];
            value = spokenSeconds(fitted, form == SpokenForm::Seconds, w);
            break;
        }
    }
    return sign == Sign::Negative ? filled(w[Word::Negative], value) : value;
}

Text spokenDisplay(const DisplayRecord& display, bool typingOperand, bool withMode, const SpeechWords& w) {
    if (display.clockShown) {
        // The clock: date and time as shown.
        Text clock = clockText(display.clock);
        while (!clock.empty() && clock.back() == u' ') clock.pop_back();
        return filled(w[Word::Clock], clock);
    }
    const ShownEntry& shown = display.value;
    const Operator op = shown.pendingOperator;
    Text out;
    if (withMode) out = modeWord(w, shown.mode) + u", ";
    const SpokenForm form = shown.mode == Mode::Seconds ? SpokenForm::Seconds
                            : shown.unitEntry           ? SpokenForm::Number
                                                        : SpokenForm::Hms;
    const Text value = spokenRegister(shown.text, shown.sign, form, w);
    // Unit entry: typed digits wait for their unit key.
    const bool waiting = form == SpokenForm::Number && typingOperand && hasDigit(shown.text);
    const auto waits = [&](const Text& said) { return waiting ? filled(w[Word::WaitsForUnit], said) : said; };
    if (op == Operator::None) return out + waits(value);
    if (readsBeforeValue(op, typingOperand)) return out + waits(operatorWord(w, op) + u" " + value);
    return out + value + u" " + operatorWord(w, op);
}

Text spokenTapeLine(const TapeLine& line, const SpeechWords& w) {
    switch (line.kind) {
        case TapeLineKind::Separator: return w[Word::Separator];
        case TapeLineKind::Value: break;
    }
    const TapeEntry& entry = line.entry;
    if (!hasDigit(entry.text)) return w[Word::Blank];  // the line of a result too large to write
    const Text value =
        spokenRegister(entry.text, entry.sign, entry.layout == ValueForm::Hms ? SpokenForm::Hms : SpokenForm::Seconds, w);
    // A percent or a square root line holds the result: "12 seconds,
    // square root", not "12 seconds square root", which sounds as if 12
    // were yet to be rooted.
    if (line.op == Operator::Percent || line.op == Operator::Root) return filled(w[Word::ResultOf], value, operatorWord(w, line.op));
    if (line.op == Operator::None) return value;
    return value + u" " + operatorWord(w, line.op);
}

}  // namespace zandrel
