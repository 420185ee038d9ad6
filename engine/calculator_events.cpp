// The main window's mouse, keyboard, resize and function-key handlers.
#include "engine/calculator.h"

namespace zandrel {

bool Calculator::MouseDown(KeyId key) {
    if (!pad[key].enabled) return false;
    const int k = static_cast<int>(key);
    if (k <= 9) {
        pad.PressedKey = static_cast<std::int16_t>(10 + k);
        key_down(static_cast<std::int16_t>(k));
        return true;
    }
    switch (key) {
        case KeyId::Plus:
        case KeyId::Minus:
        case KeyId::Times:
        case KeyId::Divide: Enzan_Down(static_cast<std::int16_t>(k - static_cast<int>(KeyId::Plus) + 1)); break;
        case KeyId::UnitH:
        case KeyId::UnitM:
        case KeyId::UnitS: H_Down(static_cast<std::int16_t>(k - static_cast<int>(KeyId::UnitH))); break;
        case KeyId::AC: AC_DOWN(); break;
        case KeyId::CE: Ce_Down(); break;
        case KeyId::Percent: Per_Down(); break;
        case KeyId::Root: Root_Down(); break;
        case KeyId::Point: Kanma_Down(); break;
        case KeyId::Equals: Eq_Down(); break;
        case KeyId::HmsSec: Hms_Down(); break;
        case KeyId::AutoUnit: Unit_Down(); break;
        default: break;
    }
    return true;
}

void Calculator::MouseUp(KeyId key) {
    pad.Key_Release();
    if (key == KeyId::HmsSec || key == KeyId::AutoUnit) {
        pad[key].SetPicture(Picture::L_Key_Off);
        pad.PressedKey = 0;
    }
}

void Calculator::MouseMove() {
    if (pad.PressedKey > 0) pad.Key_Release();
}

void Calculator::KeyDown(int code) {
    if (code >= vk::Numpad0 && code <= vk::Numpad9) {
        key_down(static_cast<std::int16_t>(code - vk::Numpad0));
        return;
    }
    // Run the operation only while the key's button is enabled.
    auto when = [&](KeyId k, auto&& operation) {
        if (pad[k].enabled) operation();
    };
    switch (code) {
        case vk::Enter:
        case vk::End: when(KeyId::Equals, [&] { Eq_Down(); }); return;
        case vk::Home: AC_DOWN(); return;
        case vk::Delete: Ce_Down(); return;
        case vk::Multiply: when(KeyId::Times, [&] { Enzan_Down(3); }); return;
        case vk::Add: when(KeyId::Plus, [&] { Enzan_Down(1); }); return;
        case vk::Subtract: when(KeyId::Minus, [&] { Enzan_Down(2); }); return;
        case vk::Divide: when(KeyId::Divide, [&] { Enzan_Down(4); }); return;
        case vk::Decimal: when(KeyId::Point, [&] { Kanma_Down(); }); return;
        case 'H': when(KeyId::UnitH, [&] { H_Down(0); }); return;
        case 'M': when(KeyId::UnitM, [&] { H_Down(1); }); return;
        case 'S': when(KeyId::UnitS, [&] { H_Down(2); }); return;
        case vk::Space: when(KeyId::HmsSec, [&] { Hms_Down(); }); return;
        case 'P': when(KeyId::Percent, [&] { Per_Down(); }); return;
        case 'R': when(KeyId::Root, [&] { Root_Down(); }); return;
        case 'U':
            if (pad[KeyId::AutoUnit].enabled) {
                Unit_Down();
                pad.PressedKey = 0;
            }
            return;
        case 'T': NowTime_Click(); break;
        case 'C': CLIP_COPY_Click(); break;
        case 'L': His_Click(); break;
        case 'A': About_Click(); break;
        case 'F': OFF_Click(); break;
        default: break;
    }
    pad.PressedKey = 0;
}

void Calculator::KeyUp(int code) {
    KeyId face;
    if (code >= vk::Numpad0 && code <= vk::Numpad9) {
        face = DigitKey(code - vk::Numpad0);
    } else {
        switch (code) {
            case vk::Enter:
            case vk::End: face = KeyId::Equals; break;
            case vk::Home: face = KeyId::AC; break;
            case vk::Delete: face = KeyId::CE; break;
            case vk::Multiply: face = KeyId::Times; break;
            case vk::Add: face = KeyId::Plus; break;
            case vk::Subtract: face = KeyId::Minus; break;
            case vk::Divide: face = KeyId::Divide; break;
            case vk::Decimal: face = KeyId::Point; break;
            case 'H': face = KeyId::UnitH; break;
            case 'M': face = KeyId::UnitM; break;
            case 'S': face = KeyId::UnitS; break;
            case vk::Space: face = KeyId::HmsSec; break;
            case 'U': face = KeyId::AutoUnit; break;
            case 'P': face = KeyId::Percent; break;
            case 'R': face = KeyId::Root; break;
            default: return;  // T and keys without a row
        }
    }
    pad[face].SetPicture(pad[face].Released());
    pad.PressedKey = 0;
}

void Calculator::ResizeHandler() {
    if (!ports_.windows.MainWindowMinimized()) {
        if (life.HisVisible != 0) ports_.windows.ShowHistoryWindow();
        else ports_.windows.ShowMainWindow();
    } else if (life.HisVisible == 1) {
        ports_.windows.HideHistoryWindow();
    }
}

void Calculator::His_Click() {
    if (life.HisVisible != 0) {
        ports_.windows.HideHistoryWindow();
        life.HisVisible = 0;
    } else {
        ports_.windows.PlaceHistoryWindow(ports_.windows.MainWindowLeft() + 3500,
                                          ports_.windows.MainWindowTop());
        ports_.windows.ShowHistoryWindow();
        life.HisVisible = 1;
        ports_.windows.ShowMainWindow();
    }
    ports_.focus.FocusEnterCapt();
}

void Calculator::About_Click() {
    if (life.AboutVisible != 0) {
        ports_.windows.UnloadAboutBox();
        life.AboutVisible = 0;
    } else {
        ports_.windows.ShowAboutBox(ports_.windows.MainWindowLeft() + 3500,
                                    ports_.windows.MainWindowTop() + 1000);
        life.AboutVisible = 1;
    }
    ports_.focus.FocusEnterCapt();
}

void Calculator::About_Closed() { life.AboutVisible = 0; }

}  // namespace zandrel
