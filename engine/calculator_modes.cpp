// The two mode keys, the mode initialisation and all-clear.
#include "engine/calculator.h"

namespace zandrel {

namespace {

void UnitKeys(KeypadModel& pad, bool on) {
    for (int u = 0; u < 3; ++u) on ? pad.On(UnitKey(u)) : pad.Off(UnitKey(u));
}

}  // namespace

void Calculator::Hms_Down() {
    pad.Face_Press(KeyId::HmsSec);
    KeyFace& hms = pad[KeyId::HmsSec];
    if (s.HmsMode == 1) {
        hms.buttonCaption = u"HMS>S";
        s.HmsMode = s.HmsModeSaved;
        s.Reg[0] = Sec_To_Hms(s.Reg[0]);
        s.Reg[1] = Sec_To_Hms(s.Reg[1]);
        pad.Off(KeyId::Percent);
        pad.Off(KeyId::Root);
        pad.On(KeyId::AutoUnit);
        if (s.HmsModeSaved == 2) {
            UnitKeys(pad, true);
            pad.Off(KeyId::Point);
        }
    } else {
        hms.buttonCaption = u"S>HMS";
        s.HmsModeSaved = s.HmsMode;
        pad[KeyId::AutoUnit].caption = s.UnitKeyCaption[s.HmsMode == 2 ? 2 : 0];
        s.HmsMode = 1;
        s.Reg[0] = Hms_To_Sec(s.Reg[0]);
        s.Reg[1] = Hms_To_Sec(s.Reg[1]);
        pad.On(KeyId::Percent);
        pad.On(KeyId::Root);
        pad.Off(KeyId::AutoUnit);
        pad.On(KeyId::Point);
        UnitKeys(pad, false);
    }
    hms.caption = hms.buttonCaption;
    DispTm();
}

void Calculator::Unit_Down() {
    pad.Face_Press(KeyId::AutoUnit);
    if (s.HmsMode != 0) {
        s.HmsMode = 0;
        pad.On(KeyId::AutoUnit);
        UnitKeys(pad, false);
        for (int op = 1; op <= 4; ++op) pad.Lit(OperatorKey(op));
        pad.On(KeyId::Point);
        pad.Lit(KeyId::Equals);
        pad.Off(KeyId::Percent);
        pad.Off(KeyId::Root);
        DispTm();
    } else {
        s.HmsMode = 2;
        DispTm();
        UnitKeys(pad, true);
        pad.Off(KeyId::Point);
        pad.On(KeyId::AutoUnit);
        pad.Off(KeyId::Percent);
        pad.Off(KeyId::Root);
    }
}

void Calculator::MODE_INIT() {
    switch (s.HmsMode) {
        case 0:
            s.HmsMode = 1;
            Hms_Down();
            s.HmsMode = 2;
            Unit_Down();
            for (int u = 0; u < 3; ++u) pad.Dim(UnitKey(u));
            break;
        case 1:
            s.HmsMode = 0;
            Hms_Down();
            break;
        case 2:
            s.HmsMode = 1;
            Hms_Down();
            s.HmsMode = 0;
            Unit_Down();
            break;
        default:
            break;
    }
    pad.On(KeyId::HmsSec);
    pad.Init_Button();
}

void Calculator::AC_DOWN() {
    pad.Face_Press(KeyId::AC);
    if (s.PendingOp != 0) His_Add(4, 0);
    if (s.HmsMode == 2) H_Down(1);
    Reg_Clear();
    MODE_INIT();
    DispTm();
    pad[KeyId::Equals].enabled = true;  // written without comparing first
}

}  // namespace zandrel
