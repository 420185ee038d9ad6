// The clock display and the clipboard copy.
#include <cmath>


#include "engine/calculator.h"

namespace zandrel {

namespace {

void TwoDigits(Text& out, int v) {
    out.push_back(static_cast<char16_t>(u'0' + (v / 10) % 10));
    out.push_back(static_cast<char16_t>(u'0' + v % 10));
}

}  // namespace

Text Calculator::ClockText(const DateTime& now) {
    Text t;
    TwoDigits(t, now.month);
    t += u"-";
    TwoDigits(t, now.day);
    t += u"-";
    TwoDigits(t, now.year / 100);
    TwoDigits(t, now.year);
    t += u" ";
    TwoDigits(t, now.hour);
    t += u":";
    TwoDigits(t, now.minute);
    t += u":";
    TwoDigits(t, now.second);
    t += u" ";
    return t;
}

void Calculator::Timer1_Tick() {
    display.Disp = ClockText(ports_.clock.Now());
    display.MODE = u"NOW";
    display.ENZANSI.clear();
    display.Hugou.clear();
    display.Timer1.SetInterval(250);
    display.Timer1.Enable(true);
}

void Calculator::NowTime_Click() {
    if (display.Timer1.interval == 250) {
        display.Timer1.Enable(false);
        display.Timer1.SetInterval(65535);
        DispTm();
    } else {
        display.Timer1.Enable(false);
        display.Timer1.SetInterval(250);
        Timer1_Tick();
    }
    ports_.focus.FocusEnterCapt();
}

Text Calculator::ClipboardText() const {
    const int chosen = Text_Value(s.Reg[1]) != 0 ? 1 : 0;
    const double v = Text_Value(s.Reg[chosen]);
    if (!std::isfinite(v)) {
        // A typed exponent beyond any number: copy what the display shows.
        Text shown;
        for (char16_t ch : s.Reg[chosen])
            if (ch != u' ') shown.push_back(ch);
        return s.RegSign[chosen] == -1 ? u"-" + shown : shown;
    }
    Text text = Num_Text(v).substr(1);
    // The sign lives apart from the register text; a pasted value keeps it.
    if (s.RegSign[chosen] == -1 && v != 0) text = u"-" + text;
    return text;
}

void Calculator::CLIP_COPY_Click() {
    ports_.clipboard.Clear();
    ports_.clipboard.SetText(ClipboardText());
    ports_.focus.FocusEnterCapt();
}

}  // namespace zandrel
