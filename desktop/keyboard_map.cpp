#include "desktop/keyboard_map.h"

namespace zandrel::gui {

namespace {

int keypadKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;  // the keypad's point sends a comma in some layouts
        case Qt::Key_Slash: return 111;
        default: return -1;
    }
}

}  // namespace

int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        const int code = keypadKey(qtKey);
        if (code >= 0) return code;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Clear: return 12;  // the keypad's 5 with NumLock off
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Pause: return 19;
        case Qt::Key_CapsLock: return 20;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Meta: return 91;
        case Qt::Key_Menu: return 93;
        case Qt::Key_NumLock: return 144;
        case Qt::Key_ScrollLock: return 145;
        // The main block's punctuation: their own codes, never the keypad's.
        case Qt::Key_Semicolon: return 186;
        case Qt::Key_Plus:
        case Qt::Key_Equal: return 187;
        case Qt::Key_Comma: return 188;
        case Qt::Key_Minus: return 189;
        case Qt::Key_Period: return 190;
        case Qt::Key_Slash: return 191;
        default: return 0;
    }
}

KeyCode engineKeyCode(int code) {
    if (code >= 96 && code <= 105) return numpadDigit(code - 96);
    if (code >= 'A' && code <= 'Z') return letter(static_cast<char>(code));
    if (code >= '0' && code <= '9') return topRowDigit(code - '0');
    switch (code) {
        case 106: return KeyCode::NumpadMultiply;
        case 107: return KeyCode::NumpadAdd;
        case 109: return KeyCode::NumpadSubtract;
        case 110: return KeyCode::NumpadDecimal;
        case 111: return KeyCode::NumpadDivide;
        case 13: return KeyCode::Enter;
        case 32: return KeyCode::Space;
        case 35: return KeyCode::End;
        case 36: return KeyCode::Home;
        case 46: return KeyCode::Delete;
        default: return KeyCode::None;
    }
}

}  // namespace zandrel::gui
