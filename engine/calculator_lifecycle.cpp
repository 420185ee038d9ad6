// Startup and shutdown, in the order the window's handlers run them.
#include "engine/calculator.h"
#include "engine/settings_file.h"

namespace zandrel {

void Calculator::ReadPosition() {
    auto read = [&](const char16_t* key) {
        double v = zandrel::ReadPosition(ports_.settings.Ini_Read(kSectionXY, key));
        if (v == -255) {
            ports_.settings.Ini_Write(kSectionXY, key, u"0");
            v = 0;
        }
        return static_cast<float>(v);
    };
    const float x = read(u"X");
    const float y = read(u"Y");
    ports_.windows.PlaceMainWindow(x, y);
}

std::int16_t Calculator::ReadInt16(const char16_t* section, const char16_t* key) {
    return zandrel::ReadInt16(ports_.settings.Ini_Read(section, key));
}

void Calculator::Load() {
    life.Loading = 1;
    ReadPosition();
    ports_.windows.ShowMainWindow();
    Form_Init();
    Reg_Clear();
    DispTm();
    life.Loading = 0;
    Set_Version_Text();
    display.Title = life.TitleText;
    display.WindowCaption = life.TitleText;
    pad[KeyId::AutoUnit].caption = s.UnitKeyCaption[s.HmsMode == 2 ? 2 : 0];
}

void Calculator::Form_Init() {
    pad.DimColor = 0x00C0C0C0;
    pad.LitColor = 0x00FFFFFF;
    pad.KC_UNIT = 20;
    pad.KC_AC = 21;
    pad.KC_CE = 22;
    pad.KC_PER = 23;
    pad.KC_ROOT = 24;
    pad.KC_OP = 25;
    pad.KC_EQ = 26;
    pad.KC_POINT = 27;
    pad.KC_AUTOUNIT = 28;
    pad.KC_HMSSEC = 29;
    for (int u = 0; u < 3; ++u) pad[UnitKey(u)].code = pad.KC_UNIT;
    for (int op = 1; op <= 4; ++op) pad[OperatorKey(op)].code = pad.KC_OP;
    pad[KeyId::AC].code = pad.KC_AC;
    pad[KeyId::CE].code = pad.KC_CE;
    pad[KeyId::Percent].code = pad.KC_PER;
    pad[KeyId::Root].code = pad.KC_ROOT;
    pad[KeyId::Equals].code = pad.KC_EQ;
    pad[KeyId::Point].code = pad.KC_POINT;
    pad[KeyId::AutoUnit].code = pad.KC_AUTOUNIT;
    pad[KeyId::HmsSec].code = pad.KC_HMSSEC;

    tape.HisCount = 0;
    tape.HisLast = 40;
    s.MaxSeconds = 359999999;

    s.Reg[4] = Text(14, u'￣');
    s.OpSymbol = {u" ", u"＋", u"－", u"×", u"÷", u"＝", u"％", u"√", u""};
    s.SignSymbol = {u" ", u"-", u""};
    s.ModeName = {u"H:M:S-Auto", u"", u"H:M:S-Unit"};
    s.UnitKeyCaption = {u"Auto>Unit", u"", u"Unit>Auto"};

    s.SecWidth = 14;
    s.HmsWidth = 12;
    pad.Init_Button();
    s.SignToggled = 0;

    ReadPosition();
    s.HmsMode = ReadInt16(kSectionMode, u"HMS");
    // The program writes only 0, 1 and 2; anything else starts as a first start.
    if (s.HmsMode < 0 || s.HmsMode > 2) s.HmsMode = 0;
    s.HmsModeSaved = 1;
    MODE_INIT();
    pad.Init_Button();

    const std::int16_t his = ReadInt16(kSectionMode, u"HIS");
    life.HisVisible = his;
    if (his == 1) {
        life.HisVisible = 0;
        His_Click();
    }
}

void Calculator::Set_Version_Text() {
    life.TitleText = build_.TitleText;
    life.VerText = build_.VerText;
    life.ForText = build_.ForText;
}

void Calculator::Unload_Zandrel() {
    const Text left = ValueText(ports_.windows.MainWindowLeft());
    const Text top = ValueText(ports_.windows.MainWindowTop());
    const Text mode = ValueText(s.HmsMode);
    const Text his = ValueText(life.HisVisible);
    ports_.settings.Ini_Write(kSectionXY, u"X", left);
    ports_.settings.Ini_Write(kSectionXY, u"Y", top);
    ports_.settings.Ini_Write(kSectionMode, u"HMS", mode);
    ports_.settings.Ini_Write(kSectionMode, u"HIS", his);
    // Each window's own unload handler runs as it goes.
    ports_.windows.UnloadHistoryWindow();
    HistoryUnloaded();
    ports_.windows.UnloadAboutBox();
    About_Closed();
}

void Calculator::OFF_Click() {
    if (ports_.messages.AskYesNo(u"終了します．よろしいですか?")) {
        Unload_Zandrel();
        ports_.windows.EndProgram();
    } else {
        ports_.focus.FocusEnterCapt();
    }
}

void Calculator::UnloadHandler() { Unload_Zandrel(); }

}  // namespace zandrel
