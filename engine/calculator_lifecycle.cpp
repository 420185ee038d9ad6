// Startup and shutdown, in the order the window's handlers run them.
#include "engine/calculator.h"
#include "engine/messages.h"
#include "engine/settings_file.h"

namespace zandrel {

void Calculator::readPosition() {
    auto read = [&](const char16_t* key) {
        // The namespace is spelled out because the member function of the same name would
        // otherwise hide the free function.
        double v = zandrel::readPosition(ports_.settings.readSetting(kSectionXY, key));
        // The result -255 is replaced by 0 both in the settings file and for this start, so the
        // next start reads 0 straight away.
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

// The order matters. initTables converts register texts on its way to the stored mode, so
// clearRegisters follows it to leave plain zeros; it does not touch the mode. While loading is
// true, renderDisplay does not ask for the focus. The titles can be copied only after
// setBuildTexts has filled them.
void Calculator::start() {
    options = readOptions(ports_.settings);
    windows.loading = true;
    readPosition();
    ports_.windows.showMainWindow();
    initTables();
    clearRegisters();
    renderDisplay();
    windows.loading = false;
    setBuildTexts();
    display.title = windows.title;
    display.windowCaption = windows.title;
    pad[KeyId::AutoUnit].caption = unitKeyCaption(s.mode == Mode::HmsUnit ? Mode::HmsUnit : Mode::HmsAuto);
}

void Calculator::initTables() {
    pad.dimColour = kLightGrey;
    pad.litColour = kWhite;
    s.registers[Register::Separator].text = kSeparatorText;
    pad.releaseAllKeys();
    s.firstEntryNegated = false;

    readPosition();
    const std::int16_t mode = readSettingNumber(kSectionMode, u"HMS");
    // The program writes only 0, 1 and 2; anything else starts as a first start.
    s.mode = mode >= 0 && mode <= 2 ? static_cast<Mode>(mode) : Mode::HmsAuto;
    // This is no mode to go back to, just a value to pass through applyMode with. Entering seconds
    // mode overwrites it with the H:M:S mode that was left; a start in seconds mode gets HmsAuto
    // that way.
    s.modeBeforeSeconds = Mode::Seconds;
    applyMode();
    pad.releaseAllKeys();

    const std::int16_t his = readSettingNumber(kSectionMode, u"HIS");
    windows.historyVisible = his;
    if (his == 1) {
        // toggleHistoryWindow reverses the flag, so the flag has to be 0 for the call to open the
        // window; the call then sets it back to 1.
        windows.historyVisible = 0;
        toggleHistoryWindow();
    }
}

void Calculator::setBuildTexts() {
    windows.title = build_.title;
    windows.version = build_.version;
    windows.platform = build_.platform;
}

// All four values are taken before any window is closed, because the positions and the History
// flag describe the windows as the user left them.
void Calculator::saveSettings() {
    const Text left = ValueText(ports_.windows.mainWindowLeft());
    const Text top = ValueText(ports_.windows.mainWindowTop());
    const Text mode = ValueText(static_cast<int>(s.mode));
    const Text his = ValueText(windows.historyVisible);
    // One save: the file is replaced once, with all the values.
    ports_.settings.beginSave();
    ports_.settings.writeSetting(kSectionXY, u"X", left);
    ports_.settings.writeSetting(kSectionXY, u"Y", top);
    ports_.settings.writeSetting(kSectionMode, u"HMS", mode);
    ports_.settings.writeSetting(kSectionMode, u"HIS", his);
    writeOptions(ports_.settings, options);
    ports_.settings.endSave();
    // Each window's own unload handler runs as it goes.
    ports_.windows.closeHistoryWindow();
    historyWindowClosed();
    ports_.windows.closeAboutBox();
    aboutBoxClosed();
}

void Calculator::requestQuit() {
    // A yes saves before endProgram is called; a no changes nothing and gives the focus back.
    if (ports_.messages.askYesNo(Message::QuitQuestion)) {
        saveSettings();
        ports_.windows.endProgram();
    } else {
        ports_.focus.focusEntryTarget();
    }
}

// The window is already on its way out, so there is neither a question nor a call to endProgram.
void Calculator::closedBySystem() { saveSettings(); }

}  // namespace zandrel
