#include "engine/session/session.h"

#include <optional>

#include "engine/clipboard/copy_formats.h"
#include "engine/clipboard/paste.h"
#include "engine/keypad/key_availability.h"
#include "engine/messages.h"
#include "engine/number/number_text.h"
#include "engine/settings/options.h"
#include "engine/settings/stored_numbers.h"
#include "engine/tape/tape_csv.h"
#include "engine/tape/tape_file.h"

namespace zandrel {

BuildTexts buildTexts32() { return {u"Zandrel 32bit ", u"Ver. 3.2", u"For Windows95,WindowsNT"}; }
BuildTexts buildTexts16() { return {u"Zandrel 16bit ", u"Ver. 3.2", u"For Windows3.1"}; }

// Ports holds references, so the objects behind them must outlive the session.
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
    keypad_.showAvailability(s, tape_);
    if (report.shown) {
        display_.show(s.shown);
        keypad_.showModeCaptions(s);
        if (!starting_) ports_.focus.focusEntryTarget();
    }
}

// ---- The one door

bool Session::available(Command command) const { return commandAvailable(command, calc_.state(), tape_); }

bool Session::optionOn(Command command) const {
    if (command == Command::AlwaysOnTop) return options_.alwaysOnTop;
    if (command == Command::MainKeyboard) return options_.mainKeyboard;
    if (command == Command::KeepHistory) return options_.keepHistory;
    return false;
}

CommandOutcome Session::perform(const CommandCall& call) {
    const CommandOutcome outcome = performCommand(call);
    keepTape();
    return outcome;
}

CommandOutcome Session::performCommand(const CommandCall& call) {
    const CommandRow& row = commandRow(call.command);
    switch (row.operation) {
        case Operation::Digit: return keypadKey(call, [&] { calc_.pressDigit(row.digit); });
        case Operation::Point: return keypadKey(call, [&] { calc_.pressPoint(); });
        case Operation::Operator: return keypadKey(call, [&] { calc_.pressOperator(row.op); });
        case Operation::Equals: return keypadKey(call, [&] { calc_.pressEquals(); });
        case Operation::Unit: return keypadKey(call, [&] { calc_.pressUnit(row.unit); });
        case Operation::Percent: return keypadKey(call, [&] { calc_.pressPercent(); });
        case Operation::Root: return keypadKey(call, [&] { calc_.pressRoot(); });
        case Operation::ClearEntry: return keypadKey(call, [&] { calc_.clearEntry(); });
        case Operation::ClearAll: return keypadKey(call, [&] { calc_.clearAll(); });
        case Operation::SecondsMode: return keypadKey(call, [&] { calc_.toggleSecondsMode(); });
        case Operation::AutoUnit: return keypadKey(call, [&] { calc_.toggleUnitEntry(); });
        case Operation::Copy: return functionKey(call, [&] { copyValue(); });
        case Operation::ToggleHistory: return functionKey(call, [&] { toggleHistoryWindow(); });
        case Operation::ToggleClock: return functionKey(call, [&] { toggleClock(); });
        case Operation::ToggleAbout: return functionKey(call, [&] { toggleAboutBox(); });
        case Operation::Quit: return functionKey(call, [&] { requestQuit(); });
        case Operation::Minimize: return functionKey(call, [&] { ports_.windows.minimizeMainWindow(); });
        case Operation::CopyAs: return copyAs(row.format);
        case Operation::Paste: return paste(call.text) ? CommandOutcome{} : CommandOutcome{true, true};
        // Refused where no number is being typed, as a key that is off: a beep.
        case Operation::Backspace: return onPress(call, [&] { return backspace(); });
        case Operation::Now: return onPress(call, [&] { return enterTimeOfDay(); });
        case Operation::WrapToDay: return onPress(call, [&] { return wrapToDay(); });
        case Operation::DeleteLine: return tape_.deleteLine(call.line) ? CommandOutcome{} : CommandOutcome{true, true};
        case Operation::ClearHistory: tape_.clear(); return {};
        case Operation::CopyLine: copyLine(call.line); return {};
        case Operation::CopyHistory: copyText(historyText()); return {};
        case Operation::SaveHistoryCsv: saveHistoryCsv(); return {};
        case Operation::RecallLine:
            selectTapeLine(call.line < tape_.lineCount() ? call.line : -1);
            recallLine();
            return {};
        case Operation::AlwaysOnTop: options_.alwaysOnTop = !options_.alwaysOnTop; return {};
        case Operation::MainKeyboard:
            options_.mainKeyboard = !options_.mainKeyboard;
            // On for a screen reader at start, it is stored once the user
            // turns it off (or on again).
            if (options_.mainKeyboardForScreenReader) options_.mainKeyboardStored = true;
            options_.mainKeyboardForScreenReader = false;
            return {};
        case Operation::KeepHistory: toggleKeepHistory(); return {};
        case Operation::SelectLine: selectTapeLine(call.line); return {};
        case Operation::MoveOverPanel: keypad_.releaseHeldKey(); return {};
        case Operation::UnreadKey:
            // Any other key only lets go of the held key.
            if (call.gesture == Gesture::KeyDown) keypad_.forgetHeldKey();
            return {};
        case Operation::WindowStateChanged: mainWindowResized(); return {};
        case Operation::HistoryClosed: historyWindowClosed(); return {};
        case Operation::AboutClosed: aboutBoxShown_ = false; return {};
        case Operation::SystemClose: saveSettings(); return {};
        case Operation::ClockTick: idleTimerFired(); return {};
        case Operation::QuitConfirmed: quitAnswered(true); return {};
        case Operation::QuitDeclined: quitAnswered(false); return {};
    }
    return {};
}

// A key of the keypad, as the mouse, the keyboard or a whole click gives
// it. Every way follows its button: a key that is off takes no press.
template <typename Operate>
CommandOutcome Session::keypadKey(const CommandCall& call, Operate operate) {
    const Command key = call.command;
    switch (call.gesture) {
        case Gesture::Click:
            if (!keypad_[key].enabled) return {true};
            mouseDown(key, operate);
            mouseUp(key);
            return {};
        case Gesture::MouseDown:
            if (!keypad_[key].enabled) return {true};
            mouseDown(key, operate);
            return {};
        case Gesture::MouseUp: mouseUp(key); return {};
        case Gesture::KeyDown:
            if (!keypad_[key].enabled) return {true};
            // The held key stays for the key-up, but the Auto/Unit key's.
            press(key, operate);
            if (key == Command::AutoUnit) keypad_.forgetHeldKey();
            return {};
        case Gesture::KeyUp:
            keypad_.showReleased(key);
            keypad_.forgetHeldKey();
            return {};
    }
    return {};
}

// A function key: clicked, or its keyboard key, which also lets go of the
// held keypad key. Its release does nothing.
template <typename Operate>
CommandOutcome Session::functionKey(const CommandCall& call, Operate operate) {
    switch (call.gesture) {
        case Gesture::Click:
        case Gesture::MouseUp: operate(); return {};
        case Gesture::KeyDown:
            operate();
            keypad_.forgetHeldKey();
            return {};
        case Gesture::MouseDown:
        case Gesture::KeyUp: return {};
    }
    return {};
}

// A command of the keyboard and the menus with no key on the keypad: it
// acts once, on the click or its key going down (again as the key repeats),
// and lets go of the held keypad key as a function key does; its release
// does nothing. Refused (false), it beeps as a key that is off.
template <typename Operate>
CommandOutcome Session::onPress(const CommandCall& call, Operate operate) {
    switch (call.gesture) {
        case Gesture::Click: return operate() ? CommandOutcome{} : CommandOutcome{true, true};
        case Gesture::KeyDown: {
            const bool taken = operate();
            keypad_.forgetHeldKey();
            return taken ? CommandOutcome{} : CommandOutcome{true, true};
        }
        case Gesture::MouseDown:
        case Gesture::MouseUp:
        case Gesture::KeyUp: return {};
    }
    return {};
}

// ---- Keys

template <typename Operate>
void Session::press(Command key, Operate operate) {
    if (!calc_.typingNumber()) captionsBeforeTyping_ = keypad_.modeCaptions();
    // A digit's face goes down without holding the key: the mouse holds it.
    if (isDigit(key)) keypad_.showFacePressed(key);
    else keypad_.showPressed(key);
    operate();
    act(calc_.takeReport());
}

template <typename Operate>
void Session::mouseDown(Command key, Operate operate) {
    if (isDigit(key)) keypad_.hold(key);
    press(key, operate);
}

void Session::mouseUp(Command key) {
    keypad_.releaseHeldKey();
    if (key == Command::SecondsMode || key == Command::AutoUnit) {
        keypad_.showReleased(key);
        keypad_.forgetHeldKey();
    }
}

// The keys a person would press, each as a click: Clear entry first, then
// the value as typed. A key that is off takes no press.
bool Session::paste(TextView text) {
    const std::optional<std::vector<Command>> keys = pasteKeys(text, entryCapacity(calc_.state()));
    if (!keys) return false;
    for (Command key : *keys) perform(key);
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

// ---- Keep History

void Session::restoreKeptTape() {
    if (!options_.keepHistory || !ports_.keptHistory) return;
    const KeptHistoryText kept = ports_.keptHistory->readKeptHistory();
    std::optional<std::vector<TapeLine>> lines;
    switch (kept.status) {
        case KeptHistoryText::Status::Missing: return;
        case KeptHistoryText::Status::Read: lines = readKeptHistory(kept.bytes); break;
        case KeptHistoryText::Status::Unreadable: break;
    }
    if (lines) {
        restoreTape(tape_, *lines);
        keptText_ = kept.bytes;
        return;
    }
    // Not a file of ours, or cut short: kept under another name for the
    // user to look at, and never written over.
    ports_.keptHistory->setAsideKeptHistory();
    ports_.messages.showMessage(Message::KeptHistoryNotRead);
}

void Session::keepTape() {
    // While starting, the windows tell of themselves before the kept tape
    // is read: nothing is written over it.
    if (starting_ || !options_.keepHistory || !ports_.keptHistory) return;
    std::string text = keptHistoryText(tape_);
    if (text == keptText_) return;
    if (ports_.keptHistory->writeKeptHistory(text)) {
        keptText_ = std::move(text);
        keptWriteFailed_ = false;
    } else if (!keptWriteFailed_) {
        keptWriteFailed_ = true;
        ports_.messages.showMessage(Message::KeptHistoryNotStored);
    }
}

void Session::toggleKeepHistory() {
    options_.keepHistory = !options_.keepHistory;
    keptText_.clear();
    keptWriteFailed_ = false;
    // Turned off, the file goes; turned on, the tape is stored at once.
    if (!options_.keepHistory && ports_.keptHistory) ports_.keptHistory->removeKeptHistory();
}

// ---- Windows

void Session::mainWindowResized() {
    if (!ports_.windows.mainWindowMinimized()) {
        if (historySetting_ != 0) ports_.windows.showHistoryWindow();
        else ports_.windows.showMainWindow();
    } else if (historySetting_ == 1) {
        // The setting stays 1 while the window is hidden this way, so the next resize to a normal
        // size shows it again.
        ports_.windows.hideHistoryWindow();
    }
}

void Session::toggleHistoryWindow() {
    // Any number but 0 counts as shown, so a stored 2 becomes 0 at the first toggle. Hiding keeps
    // the tape's lines, unlike historyWindowClosed.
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
    // A History that is kept stays until it is cleared.
    if (!options_.keepHistory) tape_.clear();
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
        // The place follows the main window: with that at 200, 300 the box opens at 3700, 1300.
        ports_.windows.showAboutBox(ports_.windows.mainWindowLeft() + kSecondaryWindowLeftOffset,
                                    ports_.windows.mainWindowTop() + kAboutBoxTopOffset);
        aboutBoxShown_ = true;
    }
    ports_.focus.focusEntryTarget();
}

// ---- Clock and clipboard

void Session::idleTimerFired() { display_.showClock(ports_.clock.currentTime()); }

void Session::toggleClock() {
    // The timer is stopped before either branch, so one already running cannot put the clock back
    // over the value.
    display_.stopTimer();
    if (display_.clockShown()) {
        // No key was pressed, so the calculation is asked to report its present state, and act
        // draws that over the clock.
        calc_.showState();
        act(calc_.takeReport());
    } else {
        idleTimerFired();
    }
    ports_.focus.focusEntryTarget();
}

void Session::copyValue() { copyText(calc_.clipboardText()); }

void Session::copyText(const Text& text) {
    ports_.clipboard.clearClipboard();
    ports_.clipboard.setClipboardText(text);
    ports_.focus.focusEntryTarget();
}

CommandOutcome Session::copyAs(CopyFormat format) {
    const std::string text = zandrel::copyText(format, calc_.copiedSeconds());
    // No number to write in that form (a typed exponent beyond any
    // duration): copied as Copy copies it, never as an empty text.
    if (text.empty()) {
        const Text shown = calc_.clipboardText();
        if (shown.empty()) return {false, true};
        copyText(shown);
        return {};
    }
    copyText(fromAscii(text));
    return {};
}

void Session::copyLine(int line) {
    if (line < 0 || line >= tape_.lineCount()) return;
    ports_.clipboard.clearClipboard();
    ports_.clipboard.setClipboardText(tapeLineText(tape_.lines()[static_cast<std::size_t>(line)]));
}

void Session::saveHistoryCsv() {
    const std::optional<std::filesystem::path> file = ports_.files.chooseHistoryFile();
    if (!file) return;
    if (const std::optional<Message> failed = ports_.files.writeHistoryFile(*file, tapeCsv(tape_)))
        ports_.messages.showMessage(*failed);
    ports_.focus.focusEntryTarget();
}

// Every line of the tape as the History window shows it, one per line.
Text Session::historyText() const {
    Text text;
    for (const TapeLine& line : tape_.lines()) {
        text += tapeLineText(line);
        text += u'\n';
    }
    return text;
}

// ---- Start and end

void Session::placeMainWindowFromSettings() {
    auto read = [&](const char16_t* key) {
        double v = zandrel::storedPosition(ports_.settings.readSetting(kSectionXY, key));
        // -255 is never used as a position: 0 is written to the settings and used in its place.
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
    // The options first: they say how the window is shown. A screen
    // reader's user cannot type on the keypad (the screen reader takes
    // it): the main keyboard types, unless they have turned that off.
    options_ = readOptions(ports_.settings);
    if (!options_.mainKeyboardStored && ports_.windows.screenReaderAtStart()) {
        options_.mainKeyboard = true;
        options_.mainKeyboardForScreenReader = true;
    }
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
    restoreKeptTape();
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
    keepTape();
    ports_.windows.closeHistoryWindow();
    historyWindowClosed();
    ports_.windows.closeAboutBox();
    aboutBoxShown_ = false;
}

void Session::requestQuit() {
    if (const std::optional<bool> yes = ports_.messages.askYesNo(Message::QuitQuestion)) quitAnswered(*yes);
}

void Session::quitAnswered(bool yes) {
    if (yes) {
        saveSettings();
        ports_.windows.endProgram();
    } else {
        ports_.focus.focusEntryTarget();
    }
}

}  // namespace zandrel
