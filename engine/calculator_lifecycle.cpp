// Startup and shutdown, in the order the window's handlers run them.
#include "engine/calculator.h"
#include "engine/settings_file.h"

namespace zandrel {

void Calculator::readPosition() {
    auto read = [&](const char16_t* key) {
        double v = zandrel::readPosition(ports_.settings.readSetting(kSectionXY, key));
        if (v == -255) {
            ports_.settings.writeSetting(kSectionXY, key, u"0");
            v = 0;
        }
        return static_cast<float>(v);
    };
    const float x = read(u"X");
    const float y = read(u"Y");
    ports_.windows.placeMainWindow(x, y);
}

std::int16_t Calculator::readSettingNumber(const char16_t* section, const char16_t* key) {
    return zandrel::readSettingNumber(ports_.settings.readSetting(section, key));
}

void Calculator::start() {
    life.loading = 1;
    readPosition();
    ports_.windows.showMainWindow();
    initTables();
    clearRegisters();
    renderDisplay();
    life.loading = 0;
    setBuildTexts();
    display.title = life.title;
    display.windowCaption = life.title;
    pad[KeyId::AutoUnit].caption = s.unitKeyCaptions[s.mode == 2 ? 2 : 0];
}

void Calculator::initTables() {
    pad.dimColour = 0x00C0C0C0;
    pad.litColour = 0x00FFFFFF;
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
    for (int u = 0; u < 3; ++u) pad[unitKey(u)].code = pad.KC_UNIT;
    for (int op = 1; op <= 4; ++op) pad[operatorKey(op)].code = pad.KC_OP;
    pad[KeyId::ClearAll].code = pad.KC_AC;
    pad[KeyId::ClearEntry].code = pad.KC_CE;
    pad[KeyId::Percent].code = pad.KC_PER;
    pad[KeyId::Root].code = pad.KC_ROOT;
    pad[KeyId::Equals].code = pad.KC_EQ;
    pad[KeyId::Point].code = pad.KC_POINT;
    pad[KeyId::AutoUnit].code = pad.KC_AUTOUNIT;
    pad[KeyId::SecondsMode].code = pad.KC_HMSSEC;

    tape.lineCount = 0;
    tape.lastEntry = 40;
    s.maxSeconds = 359999999;

    s.registers[4] = Text(14, u'￣');
    s.operatorSymbols = {u" ", u"＋", u"－", u"×", u"÷", u"＝", u"％", u"√", u""};
    s.signSymbols = {u" ", u"-", u""};
    s.modeNames = {u"H:M:S-Auto", u"", u"H:M:S-Unit"};
    s.unitKeyCaptions = {u"Auto>Unit", u"", u"Unit>Auto"};

    s.secondsWidth = 14;
    s.hmsWidth = 12;
    pad.releaseAllKeys();
    s.firstEntryNegated = 0;

    readPosition();
    s.mode = readSettingNumber(kSectionMode, u"HMS");
    // The program writes only 0, 1 and 2; anything else starts as a first start.
    if (s.mode < 0 || s.mode > 2) s.mode = 0;
    s.savedHmsMode = 1;
    applyMode();
    pad.releaseAllKeys();

    const std::int16_t his = readSettingNumber(kSectionMode, u"HIS");
    life.historyVisible = his;
    if (his == 1) {
        life.historyVisible = 0;
        toggleHistoryWindow();
    }
}

void Calculator::setBuildTexts() {
    life.title = build_.title;
    life.version = build_.version;
    life.platform = build_.platform;
}

void Calculator::saveSettings() {
    const Text left = ValueText(ports_.windows.mainWindowLeft());
    const Text top = ValueText(ports_.windows.mainWindowTop());
    const Text mode = ValueText(s.mode);
    const Text his = ValueText(life.historyVisible);
    // One save: the file is replaced once, with all four values.
    ports_.settings.beginSave();
    ports_.settings.writeSetting(kSectionXY, u"X", left);
    ports_.settings.writeSetting(kSectionXY, u"Y", top);
    ports_.settings.writeSetting(kSectionMode, u"HMS", mode);
    ports_.settings.writeSetting(kSectionMode, u"HIS", his);
    ports_.settings.endSave();
    // Each window's own unload handler runs as it goes.
    ports_.windows.closeHistoryWindow();
    historyWindowClosed();
    ports_.windows.closeAboutBox();
    aboutBoxClosed();
}

void Calculator::requestQuit() {
    if (ports_.messages.askYesNo(u"終了します．よろしいですか?")) {
        saveSettings();
        ports_.windows.endProgram();
    } else {
        ports_.focus.focusEntryTarget();
    }
}

void Calculator::closedBySystem() { saveSettings(); }

}  // namespace zandrel
