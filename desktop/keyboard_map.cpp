#include "desktop/keyboard_map.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <memory>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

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

// --- Letters of physical keys: for every keycode, its letter in the
// keymap's first Latin layout. Built when first needed, again after the
// keyboard mapping changes (setxkbmap, a new keyboard). ---

using LetterTable = std::array<char, 256>;

struct KeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct ContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
using Keymap = std::unique_ptr<xkb_keymap, KeymapDeleter>;

char latinLetter(xkb_keysym_t sym) {
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) return static_cast<char>('A' + (sym - XKB_KEY_a));
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) return static_cast<char>('A' + (sym - XKB_KEY_A));
    return 0;
}

// The letters of one layout's keys, unshifted; how many Latin letters it has.
int layoutLetters(xkb_keymap* keymap, xkb_layout_index_t layout, LetterTable& table) {
    table.fill(0);
    bool seen[26] = {};
    int distinct = 0;
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap), 255);
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= last; ++key) {
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &syms) < 1) continue;
        if (const char letter = latinLetter(syms[0])) {
            table[key] = letter;
            if (!seen[letter - 'A']) ++distinct;
            seen[letter - 'A'] = true;
        }
    }
    return distinct;
}

// The keymap of the X server Qt talks to; none on other platforms.
Keymap serverKeymap(xkb_context* context) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    xcb_connection_t* connection = x11->connection();
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) return nullptr;
    return Keymap(xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

LetterTable buildLetterTable() {
    LetterTable table{};
    std::unique_ptr<xkb_context, ContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) return table;
    // A layout with most of the alphabet is a Latin one.
    constexpr int kLatin = 20;
    if (Keymap keymap = serverKeymap(context.get())) {
        for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts(keymap.get()); ++layout) {
            if (layoutLetters(keymap.get(), layout, table) >= kLatin) return table;
        }
    }
    const xkb_rule_names us{nullptr, nullptr, "us", nullptr, nullptr};
    if (Keymap keymap{xkb_keymap_new_from_names(context.get(), &us, XKB_KEYMAP_COMPILE_NO_FLAGS)}) {
        if (layoutLetters(keymap.get(), 0, table) >= kLatin) return table;
    }
    table.fill(0);
    return table;
}

bool letterTableValid = false;

// X sends every client a MappingNotify when the keyboard mapping changes.
class MappingWatch final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t" &&
            (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_MAPPING_NOTIFY)
            letterTableValid = false;
        return false;
    }
};

// A character, but none of A..Z: a letter of another script, a vowel sign
// or tone mark (the letter keys of Hindi, Thai or Myanmar layouts type
// many), a digit or a punctuation mark. Qt's codes for characters are
// their Unicode values; the named keys' codes lie above them.
bool otherCharacter(int qtKey) {
    return qtKey > 0 && qtKey < 0x110000 && !(qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z);
}

bool keypadCode(int code) { return code >= 96 && code <= 111; }

}  // namespace

int latinLetterOfKey(unsigned keycode) {
    static LetterTable table{};
    if (keycode == 0 || keycode > 255) return 0;
    if (!letterTableValid) {
        static bool watching = false;
        if (!watching && QCoreApplication::instance()) {
            static MappingWatch watch;
            QCoreApplication::instance()->installNativeEventFilter(&watch);
            watching = true;
        }
        table = buildLetterTable();
        letterTableValid = true;
    }
    return table[keycode];
}

// A key with a Latin letter is that letter, whatever character it types; any
// other key keeps the code of what it types.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers, unsigned nativeScanCode) {
    const int code = virtualKey(qtKey, modifiers);
    if (!otherCharacter(qtKey) || keypadCode(code)) return code;
    const int letter = latinLetterOfKey(nativeScanCode);
    return letter != 0 ? letter : code;
}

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
