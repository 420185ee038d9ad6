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

KeyCode keypadKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return numpadDigit(qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Asterisk: return KeyCode::NumpadMultiply;
        case Qt::Key_Plus: return KeyCode::NumpadAdd;
        case Qt::Key_Minus: return KeyCode::NumpadSubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return KeyCode::NumpadDecimal;  // the keypad's point sends a comma in some layouts
        case Qt::Key_Slash: return KeyCode::NumpadDivide;
        default: return KeyCode::None;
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

// A character, but none of A..Z: a letter of another script, a vowel sign
// or tone mark (the letter keys of Hindi, Thai or Myanmar layouts type
// many), a digit or a punctuation mark. Qt's codes for characters are
// their Unicode values; the named keys' codes lie above them.
bool otherCharacter(int qtKey) {
    return qtKey > 0 && qtKey < 0x110000 && !(qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z);
}

bool keypadCode(KeyCode code) { return code >= KeyCode::Numpad0 && code <= KeyCode::NumpadDivide; }

}  // namespace

// X sends every client a MappingNotify when the keyboard mapping changes.
// (Its destructor takes it off the application's filters.)
class PhysicalLetters::MappingWatch final : public QAbstractNativeEventFilter {
public:
    explicit MappingWatch(bool& lettersRead) : lettersRead_(lettersRead) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t" &&
            (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_MAPPING_NOTIFY)
            lettersRead_ = false;
        return false;
    }

private:
    bool& lettersRead_;
};

PhysicalLetters::PhysicalLetters() = default;
PhysicalLetters::~PhysicalLetters() = default;

int PhysicalLetters::latinLetterOfKey(unsigned keycode) {
    if (keycode == 0 || keycode > 255) return 0;
    if (!lettersRead_) {
        if (!watch_ && QCoreApplication::instance()) {
            watch_ = std::make_unique<MappingWatch>(lettersRead_);
            QCoreApplication::instance()->installNativeEventFilter(watch_.get());
        }
        letters_ = buildLetterTable();
        lettersRead_ = true;
    }
    return letters_[keycode];
}

// A key with a Latin letter is that letter, whatever character it types; any
// other key keeps the code of what it types.
KeyCode PhysicalLetters::keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers, unsigned nativeScanCode) {
    const KeyCode code = gui::keyCodeOf(qtKey, modifiers);
    if (!otherCharacter(qtKey) || keypadCode(code)) return code;
    const int latin = latinLetterOfKey(nativeScanCode);
    return latin != 0 ? letter(static_cast<char>(latin)) : code;
}

KeyCode keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        const KeyCode code = keypadKey(qtKey);
        if (code != KeyCode::None) return code;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return letter(static_cast<char>('A' + (qtKey - Qt::Key_A)));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return topRowDigit(qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return KeyCode::Enter;
        case Qt::Key_Space: return KeyCode::Space;
        case Qt::Key_End: return KeyCode::End;
        case Qt::Key_Home: return KeyCode::Home;
        case Qt::Key_Delete: return KeyCode::Delete;
        case Qt::Key_Backspace: return KeyCode::Backspace;
        // Every other key, the main block's punctuation among them (never
        // the keypad's operators), is one the calculator does not read.
        default: return KeyCode::None;
    }
}

}  // namespace zandrel::gui
