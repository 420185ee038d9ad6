#include "engine/session/session.h"

#include <optional>

#include "engine/clipboard/paste.h"
#include "engine/messages.h"
#include "engine/number/number_text.h"
#include "engine/settings/options.h"
#include "engine/settings/stored_numbers.h"

namespace zandrel {

BuildTexts buildTexts32() { return {u"Zandrel 32bit ", u"Ver. 3.2", u"For Windows95,WindowsNT"}; }
BuildTexts buildTexts16() { return {u"Zandrel 16bit ", u"Ver. 3.2", u"For Windows3.1"}; }

Session::Session(const BuildTexts& build, const Ports& ports) : build_(build), ports_(ports) {}

void Session::act(Report report) {
    for (const ReportItem& item : report.items) {
        switch (item.kind) {
            case ReportItem::Kind::Message: ports_.messages.showMessage(item.message); break;
            case ReportItem::Kind::TapeLine: tape_.append(item.line); break;
            case ReportItem::Kind::TapeOperator: tape_.changeLastOperator(item.op); break;
            case ReportItem::Kind::KeysReleased: keypad_.releaseAllKeys(); break;
            case ReportItem::Kind::UnitKeyPressed: keypad_.showPressed(unitKey(item.unit)); break;
        }
    }
    const CalculationState& s = calc_.state();
    keypad_.showAvailability(s);
    if (report.shown) {
        display_.show(s.shown);
        keypad_.showModeCaptions(s);
        if (!starting_) ports_.focus.focusEntryTarget();
    }
}

// ---- Keys

void Session::runOperation(KeyId key) {
    switch (keyRow(key).action) {
        case KeyAction::Digit: calc_.pressDigit(digitOf(key)); break;
        case KeyAction::Point: calc_.pressPoint(); break;
        case KeyAction::Operator: calc_.pressOperator(operatorOf(key)); break;
        case KeyAction::Equals: calc_.pressEquals(); break;
        case KeyAction::Unit: calc_.pressUnit(unitOf(key)); break;
        case KeyAction::Percent: calc_.pressPercent(); break;
        case KeyAction::Root: calc_.pressRoot(); break;
        case KeyAction::ClearEntry: calc_.clearEntry(); break;
        case KeyAction::ClearAll: calc_.clearAll(); break;
        case KeyAction::SecondsMode: calc_.toggleSecondsMode(); break;
        case KeyAction::AutoUnit: calc_.toggleUnitEntry(); break;
    }
}

void Session::press(KeyId key) {
    if (!calc_.typingNumber()) captionsBeforeTyping_ = keypad_.modeCaptions();
    // A digit's face goes down without holding the key: the mouse holds it.
    if (isDigit(key)) keypad_.showFacePressed(key);
    else keypad_.showPressed(key);
    runOperation(key);
    act(calc_.takeReport());
}

bool Session::mouseDownOnKey(KeyId key) {
    if (!keypad_[key].enabled) return false;
    if (isDigit(key)) keypad_.hold(key);
    press(key);
    return true;
}

void Session::mouseUpOnKey(KeyId key) {
    keypad_.releaseHeldKey();
    if (key == KeyId::SecondsMode || key == KeyId::AutoUnit) {
        keypad_.showReleased(key);
        keypad_.forgetHeldKey();
    }
}

void Session::mouseMoveOnSurface() { keypad_.releaseHeldKey(); }

void Session::keyDown(KeyCode code) {
    const std::optional<KeyId> key = keyFor(code);
    if (!key) {
        // The function keys; any other key only lets go of the held key.
        if (code == KeyCode::T) toggleClock();
        else if (code == KeyCode::C) copyValue();
        else if (code == KeyCode::L) toggleHistoryWindow();
        else if (code == KeyCode::A) toggleAboutBox();
        else if (code == KeyCode::F) requestQuit();
        keypad_.forgetHeldKey();
        return;
    }
    // Digits, AC and CE run always; every other key only while its button
    // is on. The held key stays for the key-up, but the Auto/Unit key's.
    const KeyAction action = keyRow(*key).action;
    const bool always = action == KeyAction::Digit || action == KeyAction::ClearAll || action == KeyAction::ClearEntry;
    if (!always && !keypad_[*key].enabled) return;
    press(*key);
    if (*key == KeyId::AutoUnit) keypad_.forgetHeldKey();
}

void Session::keyUp(KeyCode code) {
    const std::optional<KeyId> key = keyFor(code);
    if (!key) return;  // T and keys without a keypad key
    keypad_.showReleased(*key);
    keypad_.forgetHeldKey();
}

bool Session::paste(TextView text) {
    const std::optional<std::vector<KeyId>> keys = pasteKeys(text, entryCapacity(calc_.state()));
    if (!keys) return false;
    for (KeyId key : *keys)
        if (mouseDownOnKey(key)) mouseUpOnKey(key);
    return true;
}

bool Session::backspace() {
    const bool taken = calc_.backspace();
    act(calc_.takeReport());
    if (taken && !calc_.typingNumber()) keypad_.showModeCaptions(captionsBeforeTyping_);
    return taken;
}

bool Session::enterTimeOfDay() {
    const DateTime now = ports_.clock.currentTime();
    auto twoDigits = [](int n) { return Text{static_cast<char16_t>(u'0' + n / 10 % 10), static_cast<char16_t>(u'0' + n % 10)}; };
    return paste(twoDigits(now.hour) + u":" + twoDigits(now.minute) + u":" + twoDigits(now.second));
}

bool Session::wrapToDay() {
    const bool wrapped = calc_.wrapToDay();
    act(calc_.takeReport());
    return wrapped;
}

// ---- Windows

void Session::mainWindowResized() {
    if (!ports_.windows.mainWindowMinimized()) {
        if (historySetting_ != 0) ports_.windows.showHistoryWindow();
        else ports_.windows.showMainWindow();
    } else if (historySetting_ == 1) {
        ports_.windows.hideHistoryWindow();
    }
}

void Session::toggleHistoryWindow() {
    if (historySetting_ != 0) {
        ports_.windows.hideHistoryWindow();
        historySetting_ = 0;
    } else {
        ports_.windows.placeHistoryWindow(ports_.windows.mainWindowLeft() + kSecondaryWindowLeftOffset,
                                          ports_.windows.mainWindowTop());
        ports_.windows.showHistoryWindow();
        historySetting_ = 1;
        ports_.windows.showMainWindow();
    }
    ports_.focus.focusEntryTarget();
}

void Session::historyWindowClosed() {
    historySetting_ = 0;
    tape_.clear();
}

void Session::selectTapeLine(int line) { tape_.select(line); }

void Session::recallLine() {
    const int i = tape_.selected();
    const TapeLine* line = i >= 0 && i < tape_.lineCount() ? &tape_.lines()[static_cast<std::size_t>(i)] : nullptr;
    if (line && line->kind == TapeLineKind::Value && textValue(line->entry.text) != 0) {
        calc_.recall(line->entry);
        tape_.markRecalled();
        act(calc_.takeReport());
    }
    ports_.windows.showMainWindow();
    calc_.showState();
    act(calc_.takeReport());
}

void Session::toggleAboutBox() {
    if (aboutBoxShown_) {
        ports_.windows.closeAboutBox();
        aboutBoxShown_ = false;
    } else {
        ports_.windows.showAboutBox(ports_.windows.mainWindowLeft() + kSecondaryWindowLeftOffset,
                                    ports_.windows.mainWindowTop() + kAboutBoxTopOffset);
        aboutBoxShown_ = true;
    }
    ports_.focus.focusEntryTarget();
}

void Session::aboutBoxClosed() { aboutBoxShown_ = false; }

// ---- Clock and clipboard

void Session::idleTimerFired() { display_.showClock(ports_.clock.currentTime()); }

void Session::toggleClock() {
    display_.stopTimer();
    if (display_.clockShown()) {
        calc_.showState();
        act(calc_.takeReport());
    } else {
        idleTimerFired();
    }
    ports_.focus.focusEntryTarget();
}

void Session::copyValue() {
    ports_.clipboard.clearClipboard();
    ports_.clipboard.setClipboardText(clipboardText());
    ports_.focus.focusEntryTarget();
}

// ---- Start and end

void Session::placeMainWindowFromSettings() {
    auto read = [&](const char16_t* key) {
        double v = zandrel::storedPosition(ports_.settings.readSetting(kSectionXY, key));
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

std::int16_t Session::storedNumber(const char16_t* section, const char16_t* key) {
    return zandrel::storedInt16(ports_.settings.readSetting(section, key));
}

void Session::start() {
    // The options first: they say how the window is shown.
    options_ = readOptions(ports_.settings);
    starting_ = true;
    placeMainWindowFromSettings();
    ports_.windows.showMainWindow();
    keypad_.releaseAllKeys();
    // The position is read and the window placed a second time.
    placeMainWindowFromSettings();
    const std::int16_t mode = storedNumber(kSectionMode, u"HMS");
    // The program writes only 0, 1 and 2; anything else starts as a first start.
    calc_.start(mode >= 0 && mode <= 2 ? static_cast<Mode>(mode) : Mode::HmsAuto);
    const std::int16_t his = storedNumber(kSectionMode, u"HIS");
    historySetting_ = his;
    if (his == 1) {
        historySetting_ = 0;
        toggleHistoryWindow();
    }
    act(calc_.takeReport());
    starting_ = false;
    display_.setTitle(build_.title);
    keypad_.showStartCaption(calc_.state().mode);
}

void Session::saveSettings() {
    const Text left = storedText(ports_.windows.mainWindowLeft());
    const Text top = storedText(ports_.windows.mainWindowTop());
    const Text mode = storedText(static_cast<int>(calc_.state().mode));
    const Text his = storedText(historySetting_);
    // One save: the file is replaced once, with all the values.
    ports_.settings.beginSave();
    ports_.settings.writeSetting(kSectionXY, u"X", left);
    ports_.settings.writeSetting(kSectionXY, u"Y", top);
    ports_.settings.writeSetting(kSectionMode, u"HMS", mode);
    ports_.settings.writeSetting(kSectionMode, u"HIS", his);
    writeOptions(ports_.settings, options_);
    ports_.settings.endSave();
    ports_.windows.closeHistoryWindow();
    historyWindowClosed();
    ports_.windows.closeAboutBox();
    aboutBoxClosed();
}

void Session::requestQuit() {
    if (ports_.messages.askYesNo(Message::QuitQuestion)) {
        saveSettings();
        ports_.windows.endProgram();
    } else {
        ports_.focus.focusEntryTarget();
    }
}

void Session::closedBySystem() { saveSettings(); }

}  // namespace zandrel
