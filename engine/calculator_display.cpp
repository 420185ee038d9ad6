// Rendering the calculator state into the display labels.
#include "engine/calculator.h"

namespace zandrel {

namespace {

// The register as hours°minutes’seconds”, after fitting it to its width.
Text HmsForm(Text& reg, std::size_t width) {
    reg = Fit_Right(reg, width);
    Text out = reg.substr(0, 5);
    out += u"°";
    out += reg.substr(5, 2);
    out += u"’";
    out += reg.substr(7, 5);
    out += u"”";
    return out;
}

Text SecondsForm(const Text& reg, std::size_t width) { return Fit_Right(reg, width) + u" "; }

}  // namespace

void Calculator::DispTm() {
    display.Timer1.Enable(false);
    display.Timer1.SetInterval(65535);

    const std::size_t hmsWidth = static_cast<std::size_t>(s.HmsWidth);
    const std::size_t secWidth = static_cast<std::size_t>(s.SecWidth);
    Text& reg = s.Reg[s.CurReg];
    KeyFace& unitInput = pad[KeyId::AutoUnit];
    Text shown;
    if (s.HmsMode == 0) {
        shown = HmsForm(reg, hmsWidth);
        unitInput.buttonCaption = s.UnitKeyCaption[0];
    } else if (s.HmsMode == 1) {
        shown = SecondsForm(reg, secWidth);
    } else {
        if (s.CurReg == 2) {
            shown = SecondsForm(reg, secWidth);
            pad.Off(KeyId::HmsSec);
            for (int op = 1; op <= 4; ++op) pad.Dim(OperatorKey(op));
            pad.Dim(KeyId::Equals);
        } else {
            shown = HmsForm(reg, hmsWidth);
        }
        unitInput.buttonCaption = s.UnitKeyCaption[2];
    }

    display.Hugou = s.RegSign[s.CurReg] == -1 ? s.SignSymbol[1] : s.SignSymbol[0];
    display.Disp = shown;
    display.ENZANSI = s.OpSymbol[s.PendingOp];
    display.MODE = s.ModeName[s.HmsMode];

    const bool entering = s.CurReg == 2;
    pad.Enable(KeyId::Equals, !entering);
    for (int op = 1; op <= 4; ++op) pad.Enable(OperatorKey(op), !entering);
    if (s.DigitCount > 0) {
        pad.Enable(KeyId::AutoUnit, false);
        pad.Colour(KeyId::AutoUnit, pad.DimColor);
    }
    display.Timer1.Enable(true);
    if (life.Loading == 0) ports_.focus.FocusEnterCapt();
    unitInput.caption = unitInput.buttonCaption;
}

}  // namespace zandrel
