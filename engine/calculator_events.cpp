// The main window's mouse, keyboard, resize and function-key handlers.
#include <optional>

#include "engine/calculator.h"

namespace zandrel {

// Mouse and keyboard both end up here. Digits fall to the default case, which takes the KeyId's
// own number as the digit; a new key that is not a digit therefore needs a case of its own, or it
// would be entered as a number.
void Calculator::press(KeyId key) {
    switch (key) {
        case KeyId::Add: pressOperator(Operator::Add); break;
        case KeyId::Subtract: pressOperator(Operator::Subtract); break;
        case KeyId::Multiply: pressOperator(Operator::Multiply); break;
        case KeyId::Divide: pressOperator(Operator::Divide); break;
        case KeyId::Hours: pressUnit(Unit::Hours); break;
        case KeyId::Minutes: pressUnit(Unit::Minutes); break;
        case KeyId::Seconds: pressUnit(Unit::Seconds); break;
        case KeyId::ClearAll: clearAll(); break;
        case KeyId::ClearEntry: clearEntry(); break;
        case KeyId::Percent: pressPercent(); break;
        case KeyId::Root: pressRoot(); break;
        case KeyId::Point: pressPoint(); break;
        case KeyId::Equals: pressEquals(); break;
        case KeyId::SecondsMode: toggleSecondsMode(); break;
        case KeyId::AutoUnit: toggleUnitEntry(); break;
        default: pressDigit(static_cast<int>(key)); break;
    }
}

bool Calculator::mouseDownOnKey(KeyId key) {
    // The check comes before any change, so a press on a disabled key leaves both its face and
    // heldKey alone.
    if (!pad[key].enabled) return false;
    // A digit's face is drawn pressed without taking heldKey: the mouse sets it.
    if (static_cast<int>(key) <= 9) pad.heldKey = keyGroup(key);
    press(key);
    return true;
}

// The SecondsMode and AutoUnit keys have a wide face of their own, so it is set here directly,
// whatever heldKey says.
void Calculator::mouseUpOnKey(KeyId key) {
    pad.releaseHeldKey();
    if (key == KeyId::SecondsMode || key == KeyId::AutoUnit) {
        pad[key].setFace(Face::WideReleased);
        pad.heldKey = KeyGroup::None;
    }
}

void Calculator::mouseMoveOnSurface() {
    if (pad.heldKey != KeyGroup::None) pad.releaseHeldKey();
}

namespace {

// The keypad key a keyboard key stands for: the key-down runs its
// operation, the key-up restores its face.
struct KeyboardRow {
    KeyCode code;
    KeyId key;
};
// One keypad key may have several rows, as Equals has for Enter and End. A code needs just one
// row, because the search stops at the first match. The numeric keypad's digits are not listed;
// keypadKeyFor finds them by range.
constexpr KeyboardRow kKeyboardRows[] = {
    {KeyCode::Enter, KeyId::Equals},       {KeyCode::End, KeyId::Equals},
    {KeyCode::Home, KeyId::ClearAll},      {KeyCode::Delete, KeyId::ClearEntry},
    {KeyCode::NumpadMultiply, KeyId::Multiply}, {KeyCode::NumpadAdd, KeyId::Add},
    {KeyCode::NumpadSubtract, KeyId::Subtract}, {KeyCode::NumpadDivide, KeyId::Divide},
    {KeyCode::NumpadDecimal, KeyId::Point}, {KeyCode::H, KeyId::Hours},
    {KeyCode::M, KeyId::Minutes},          {KeyCode::S, KeyId::Seconds},
    {KeyCode::Space, KeyId::SecondsMode},  {KeyCode::U, KeyId::AutoUnit},
    {KeyCode::P, KeyId::Percent},          {KeyCode::R, KeyId::Root},
};

// The digit is the distance from Numpad0, which relies on the ten codes being consecutive: Numpad7
// - Numpad0 gives 7. An empty result tells keyDown to try the function keys and keyUp to do
// nothing.
std::optional<KeyId> keypadKeyFor(KeyCode code) {
    if (code >= KeyCode::Numpad0 && code <= KeyCode::Numpad9)
        return digitKey(static_cast<int>(code) - static_cast<int>(KeyCode::Numpad0));
    for (const KeyboardRow& row : kKeyboardRows)
        if (row.code == code) return row.key;
    return std::nullopt;
}

}  // namespace

void Calculator::keyDown(KeyCode code) {
    const std::optional<KeyId> key = keypadKeyFor(code);
    if (!key) {
        switch (code) {
            case KeyCode::T: toggleClock(); break;
            case KeyCode::C: copyValue(); break;
            case KeyCode::L: toggleHistoryWindow(); break;
            case KeyCode::A: toggleAboutBox(); break;
            case KeyCode::F: requestQuit(); break;
            default: break;
        }
        // Function keys have no keypad face, so nothing may remain held that a later mouse move
        // would release.
        pad.heldKey = KeyGroup::None;
        return;
    }
    // Digits, AC and CE run always; every other key only while its button
    // is enabled. The held key stays for the key-up, but the Auto/Unit key's.
    const bool always = static_cast<int>(*key) <= 9 || *key == KeyId::ClearAll || *key == KeyId::ClearEntry;
    // A disabled key is dropped before press, so the keyboard can't reach an operation that the
    // mouse is refused, such as Equals during a unit entry.
    if (!always && !pad[*key].enabled) return;
    press(*key);
    if (*key == KeyId::AutoUnit) pad.heldKey = KeyGroup::None;
}

void Calculator::keyUp(KeyCode code) {
    const std::optional<KeyId> key = keypadKeyFor(code);
    if (!key) return;  // T and keys without a row
    // The key-down may have been refused, yet restoring the face does no harm then. releasedFace
    // picks the face by key, so the wide keys need no special case as in mouseUpOnKey.
    pad[*key].setFace(pad[*key].releasedFace());
    pad.heldKey = KeyGroup::None;
}

// historyVisible is read but not changed: minimising hides the History window while the flag stays
// 1, and restoring the main window therefore shows it again.
void Calculator::mainWindowResized() {
    if (!ports_.windows.mainWindowMinimized()) {
        if (windows.historyVisible != 0) ports_.windows.showHistoryWindow();
        else ports_.windows.showMainWindow();
    } else if (windows.historyVisible == 1) {
        ports_.windows.hideHistoryWindow();
    }
}

void Calculator::toggleHistoryWindow() {
    // Every nonzero number counts as shown here, so a 5 read from the settings file makes the
    // first toggle hide the window and store 0.
    if (windows.historyVisible != 0) {
        ports_.windows.hideHistoryWindow();
        windows.historyVisible = 0;
    } else {
        // The place is worked out from where the main window stands now, and set before the window
        // is shown so that it does not appear elsewhere first.
        ports_.windows.placeHistoryWindow(ports_.windows.mainWindowLeft() + kSecondaryWindowLeftOffset,
                                          ports_.windows.mainWindowTop());
        ports_.windows.showHistoryWindow();
        windows.historyVisible = 1;
        ports_.windows.showMainWindow();
    }
    ports_.focus.focusEntryTarget();
}

void Calculator::toggleAboutBox() {
    if (windows.aboutVisible) {
        ports_.windows.closeAboutBox();
        windows.aboutVisible = false;
    } else {
        ports_.windows.showAboutBox(ports_.windows.mainWindowLeft() + kSecondaryWindowLeftOffset,
                                    ports_.windows.mainWindowTop() + kAboutBoxTopOffset);
        windows.aboutVisible = true;
    }
    ports_.focus.focusEntryTarget();
}

// The box can also be closed from its own side. If the flag stayed true then, the next toggle
// would close a box that is already gone instead of opening it.
void Calculator::aboutBoxClosed() { windows.aboutVisible = false; }

}  // namespace zandrel
