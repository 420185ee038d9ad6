// The main window's mouse, keyboard, resize and function-key handlers.
#include "engine/calculator.h"

namespace zandrel {

bool Calculator::mouseDownOnKey(KeyId key) {
    if (!pad[key].enabled) return false;
    const int k = static_cast<int>(key);
    if (k <= 9) {
        pad.heldKey = static_cast<std::int16_t>(10 + k);
        pressDigit(static_cast<std::int16_t>(k));
        return true;
    }
    switch (key) {
        case KeyId::Add:
        case KeyId::Subtract:
        case KeyId::Multiply:
        case KeyId::Divide: pressOperator(static_cast<std::int16_t>(k - static_cast<int>(KeyId::Add) + 1)); break;
        case KeyId::Hours:
        case KeyId::Minutes:
        case KeyId::Seconds: pressUnit(static_cast<std::int16_t>(k - static_cast<int>(KeyId::Hours))); break;
        case KeyId::ClearAll: clearAll(); break;
        case KeyId::ClearEntry: clearEntry(); break;
        case KeyId::Percent: pressPercent(); break;
        case KeyId::Root: pressRoot(); break;
        case KeyId::Point: pressPoint(); break;
        case KeyId::Equals: pressEquals(); break;
        case KeyId::SecondsMode: toggleSecondsMode(); break;
        case KeyId::AutoUnit: toggleUnitEntry(); break;
        default: break;
    }
    return true;
}

void Calculator::mouseUpOnKey(KeyId key) {
    pad.releaseHeldKey();
    if (key == KeyId::SecondsMode || key == KeyId::AutoUnit) {
        pad[key].setFace(Face::WideReleased);
        pad.heldKey = 0;
    }
}

void Calculator::mouseMoveOnSurface() {
    if (pad.heldKey > 0) pad.releaseHeldKey();
}

void Calculator::keyDown(int code) {
    if (code >= vk::Numpad0 && code <= vk::Numpad9) {
        pressDigit(static_cast<std::int16_t>(code - vk::Numpad0));
        return;
    }
    // Run the operation only while the key's button is enabled.
    auto when = [&](KeyId k, auto&& operation) {
        if (pad[k].enabled) operation();
    };
    switch (code) {
        case vk::Enter:
        case vk::End: when(KeyId::Equals, [&] { pressEquals(); }); return;
        case vk::Home: clearAll(); return;
        case vk::Delete: clearEntry(); return;
        case vk::Multiply: when(KeyId::Multiply, [&] { pressOperator(3); }); return;
        case vk::Add: when(KeyId::Add, [&] { pressOperator(1); }); return;
        case vk::Subtract: when(KeyId::Subtract, [&] { pressOperator(2); }); return;
        case vk::Divide: when(KeyId::Divide, [&] { pressOperator(4); }); return;
        case vk::Decimal: when(KeyId::Point, [&] { pressPoint(); }); return;
        case 'H': when(KeyId::Hours, [&] { pressUnit(0); }); return;
        case 'M': when(KeyId::Minutes, [&] { pressUnit(1); }); return;
        case 'S': when(KeyId::Seconds, [&] { pressUnit(2); }); return;
        case vk::Space: when(KeyId::SecondsMode, [&] { toggleSecondsMode(); }); return;
        case 'P': when(KeyId::Percent, [&] { pressPercent(); }); return;
        case 'R': when(KeyId::Root, [&] { pressRoot(); }); return;
        case 'U':
            if (pad[KeyId::AutoUnit].enabled) {
                toggleUnitEntry();
                pad.heldKey = 0;
            }
            return;
        case 'T': toggleClock(); break;
        case 'C': copyValue(); break;
        case 'L': toggleHistoryWindow(); break;
        case 'A': toggleAboutBox(); break;
        case 'F': requestQuit(); break;
        default: break;
    }
    pad.heldKey = 0;
}

void Calculator::keyUp(int code) {
    KeyId face;
    if (code >= vk::Numpad0 && code <= vk::Numpad9) {
        face = digitKey(code - vk::Numpad0);
    } else {
        switch (code) {
            case vk::Enter:
            case vk::End: face = KeyId::Equals; break;
            case vk::Home: face = KeyId::ClearAll; break;
            case vk::Delete: face = KeyId::ClearEntry; break;
            case vk::Multiply: face = KeyId::Multiply; break;
            case vk::Add: face = KeyId::Add; break;
            case vk::Subtract: face = KeyId::Subtract; break;
            case vk::Divide: face = KeyId::Divide; break;
            case vk::Decimal: face = KeyId::Point; break;
            case 'H': face = KeyId::Hours; break;
            case 'M': face = KeyId::Minutes; break;
            case 'S': face = KeyId::Seconds; break;
            case vk::Space: face = KeyId::SecondsMode; break;
            case 'U': face = KeyId::AutoUnit; break;
            case 'P': face = KeyId::Percent; break;
            case 'R': face = KeyId::Root; break;
            default: return;  // T and keys without a row
        }
    }
    pad[face].setFace(pad[face].releasedFace());
    pad.heldKey = 0;
}

void Calculator::mainWindowResized() {
    if (!ports_.windows.mainWindowMinimized()) {
        if (life.historyVisible != 0) ports_.windows.showHistoryWindow();
        else ports_.windows.showMainWindow();
    } else if (life.historyVisible == 1) {
        ports_.windows.hideHistoryWindow();
    }
}

void Calculator::toggleHistoryWindow() {
    if (life.historyVisible != 0) {
        ports_.windows.hideHistoryWindow();
        life.historyVisible = 0;
    } else {
        ports_.windows.placeHistoryWindow(ports_.windows.mainWindowLeft() + 3500,
                                          ports_.windows.mainWindowTop());
        ports_.windows.showHistoryWindow();
        life.historyVisible = 1;
        ports_.windows.showMainWindow();
    }
    ports_.focus.focusEntryTarget();
}

void Calculator::toggleAboutBox() {
    if (life.aboutVisible != 0) {
        ports_.windows.closeAboutBox();
        life.aboutVisible = 0;
    } else {
        ports_.windows.showAboutBox(ports_.windows.mainWindowLeft() + 3500,
                                    ports_.windows.mainWindowTop() + 1000);
        life.aboutVisible = 1;
    }
    ports_.focus.focusEntryTarget();
}

void Calculator::aboutBoxClosed() { life.aboutVisible = 0; }

}  // namespace zandrel
