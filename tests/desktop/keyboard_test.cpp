// The keyboard: Qt key events, sent through the window to the focused
// focus target, and what each one does.
#include <QClipboard>
#include <QKeyEvent>

#include "fixtures/desktop_fixture.h"
#include "desktop/keyboard_map.h"

namespace zandrel::gui::testing {
namespace {

// Follows a key from its Qt code to its effect. The first test calls keyCodeOf alone and compares
// codes; the rest start a Session and send real key events, then read the display, the drawn key
// faces, the other windows and the message boxes. Events normally enter at the main window's
// QWindow, so Qt's own focus routing is under test too; the auto-repeat test sends straight to the
// focus widget instead. Tables of cases get a new Session per row, so neither display contents nor
// open windows carry over from one row to the next.
constexpr auto kPad = Qt::KeypadModifier;

// The keypad modifier is part of the lookup, not decoration: Key_Plus with it gives NumpadAdd and
// without it None, while Key_5 without it still gives a code, Digit5, distinct from Numpad5.
// Shift, Control and Alt do not change a letter's code, and pressed alone they map to None.
TEST(KeyboardMapTest, QtKeysBecomeTheCalculatorsKeys) {
    using C = KeyCode;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyCode code;
    };
    const Case cases[] = {
        {Qt::Key_0, kPad, C::Numpad0},
        {Qt::Key_9, kPad, C::Numpad9},
        {Qt::Key_5, {}, C::Digit5},  // top row: a code without a row
        {Qt::Key_Asterisk, kPad, C::NumpadMultiply},
        {Qt::Key_Plus, kPad, C::NumpadAdd},
        {Qt::Key_Minus, kPad, C::NumpadSubtract},
        {Qt::Key_Period, kPad, C::NumpadDecimal},
        {Qt::Key_Comma, kPad, C::NumpadDecimal},  // German keypads send a comma
        {Qt::Key_Slash, kPad, C::NumpadDivide},
        {Qt::Key_Plus, {}, C::None},  // the main block's, never the keypad's
        {Qt::Key_Minus, {}, C::None},
        {Qt::Key_Period, {}, C::None},
        {Qt::Key_Enter, kPad, C::Enter},
        {Qt::Key_Return, {}, C::Enter},
        {Qt::Key_Space, {}, C::Space},
        {Qt::Key_End, {}, C::End},
        {Qt::Key_End, kPad, C::End},  // keypad 1, NumLock off
        {Qt::Key_Home, kPad, C::Home},  // keypad 7, NumLock off
        {Qt::Key_Delete, kPad, C::Delete},  // keypad point, NumLock off
        {Qt::Key_Up, kPad, C::None},  // keypad 8, NumLock off
        {Qt::Key_H, {}, C::H},
        {Qt::Key_H, Qt::ShiftModifier, C::H},
        {Qt::Key_H, Qt::ControlModifier | Qt::AltModifier, C::H},
        {Qt::Key_Z, {}, C::Z},
        {Qt::Key_Shift, Qt::ShiftModifier, C::None},
        {Qt::Key_Control, Qt::ControlModifier, C::None},
        {Qt::Key_Alt, Qt::AltModifier, C::None},
        {Qt::Key_F1, {}, C::None},
        {Qt::Key_Eacute, {}, C::None},
    };
    for (const Case& c : cases) {
        // Both codes are compared as ints, so a failure prints two numbers, with the Qt key in hex
        // beside them to find the row.
        EXPECT_EQ(static_cast<int>(keyCodeOf(c.key, c.modifiers)), static_cast<int>(c.code)) << "Qt key 0x" << std::hex << c.key;
    }
}

// What a session shows; a row's expectations name only what it is about.
struct Effect {
    // An empty optional means "not checked", which is different from expecting empty text: the
    // Space row sets mode to u"" and so demands a blank mode name. Rows fill these fields with
    // designated initializers, which C++ requires in declaration order, so reordering the fields
    // breaks the rows that name several.
    std::optional<const char16_t*> disp;
    std::optional<const char16_t*> op;
    std::optional<const char16_t*> mode;
    std::optional<bool> history;
    std::optional<bool> about;
    std::optional<const char16_t*> clipboard;
    std::optional<int> boxes;
};

struct KeyCase {
    const char* name;
    // These go in as clicks, so the key under test is the only keyboard input of its row.
    std::vector<Command> before;  // clicked first
    int key;
    Qt::KeyboardModifiers modifiers;
    Effect effect;
};

// Uses EXPECT throughout, so one row reports all of its mismatches instead of stopping at the
// first.
void check(Session& s, const Effect& e) {
    if (e.disp) { EXPECT_EQ(s.shownValue(), shown(*e.disp)); }
    if (e.op) { EXPECT_EQ(s.mainWindow().operatorSymbol()->text(), shown(*e.op)); }
    if (e.mode) { EXPECT_EQ(s.mainWindow().modeName()->text(), shown(*e.mode)); }
    // The pointer is tested first because there may be no History window yet. A missing window
    // then counts as not visible, which is how the Escape row can expect false.
    if (e.history) { EXPECT_EQ(s.desk.historyWindow() && s.desk.historyWindow()->isVisible(), *e.history); }
    if (e.about) { EXPECT_EQ(s.desk.aboutBox() && s.desk.aboutBox()->isVisible(), *e.about); }
    // The clipboard belongs to the application, not to the Session, unlike the other things
    // compared here.
    if (e.clipboard) { EXPECT_EQ(QGuiApplication::clipboard()->text(), shown(*e.clipboard)); }
    if (e.boxes) { EXPECT_EQ(static_cast<int>(s.boxes.shown.size()), *e.boxes); }
}

TEST(KeyboardTest, EachKeyRunsItsRow) {
    using K = Command;
    // Typed as 1, 3, 0, 0, this reads 13’00.00”, a value that makes both a change and the lack of
    // one visible: Home turns it into 0.00”, while Up and Escape leave it alone.
    const std::vector<K> thirteen{K::Digit1, K::Digit3, K::Digit0, K::Digit0};
    const std::vector<K> seconds{K::SecondsMode};
    const std::vector<K> unit{K::AutoUnit};
    // Many rows come in pairs that differ in one condition, so that a key which must do nothing is
    // checked as well as one that acts. After 2 in Unit mode, H gives 2°00’00.00” and M gives
    // 2’00.00”, but H outside that mode leaves the 0. Delete after 5 + 7 drops only the 7 from the
    // display, and R turns 9 into its root, 3.
    const KeyCase cases[] = {
        {"keypad digit", {}, Qt::Key_5, kPad, {.disp = u"·····°··’·5.00”"}},
        {"top-row digit", {}, Qt::Key_5, {}, {.disp = u"·····°··’····0”"}},
        {"keypad +", thirteen, Qt::Key_Plus, kPad, {.op = u"＋"}},
        {"main-block +", thirteen, Qt::Key_Plus, {}, {.op = u"·"}},
        {"keypad -", thirteen, Qt::Key_Minus, kPad, {.op = u"－"}},
        {"keypad *", thirteen, Qt::Key_Asterisk, kPad, {.op = u"×"}},
        {"keypad /", thirteen, Qt::Key_Slash, kPad, {.op = u"÷"}},
        {"Enter", {K::Digit5, K::Add, K::Digit5}, Qt::Key_Enter, kPad, {.disp = u"·····°··’10.00”", .op = u"＝"}},
        {"Return", {K::Digit5, K::Add, K::Digit5}, Qt::Key_Return, {}, {.disp = u"·····°··’10.00”"}},
        {"End", {K::Digit5, K::Add, K::Digit5}, Qt::Key_End, {}, {.disp = u"·····°··’10.00”"}},
        {"keypad 1 without NumLock", {K::Digit5, K::Add, K::Digit5}, Qt::Key_End, kPad, {.disp = u"·····°··’10.00”"}},
        {"Home", thirteen, Qt::Key_Home, {}, {.disp = u"·····°··’·0.00”"}},
        {"keypad 7 without NumLock", thirteen, Qt::Key_Home, kPad, {.disp = u"·····°··’·0.00”"}},
        {"keypad 8 without NumLock", thirteen, Qt::Key_Up, kPad, {.disp = u"·····°13’00.00”"}},
        {"Delete", {K::Digit5, K::Add, K::Digit7}, Qt::Key_Delete, {}, {.disp = u"·····°··’····0”"}},
        {"keypad point", seconds, Qt::Key_Period, kPad, {.disp = u"·············.·"}},
        {"German keypad point", seconds, Qt::Key_Comma, kPad, {.disp = u"·············.·"}},
        {"main-block point", seconds, Qt::Key_Period, {}, {.disp = u"·············0·"}},
        {"Space", {}, Qt::Key_Space, {}, {.mode = u""}},
        {"U", {}, Qt::Key_U, {}, {.mode = u"H:M:S-Unit"}},
        {"H outside Unit mode", {}, Qt::Key_H, {}, {.disp = u"·····°··’····0”"}},
        {"H in Unit mode", {K::AutoUnit, K::Digit2}, Qt::Key_H, {}, {.disp = u"····2°00’00.00”"}},
        {"Shift+H in Unit mode", {K::AutoUnit, K::Digit2}, Qt::Key_H, Qt::ShiftModifier, {.disp = u"····2°00’00.00”"}},
        {"M in Unit mode", {K::AutoUnit, K::Digit2}, Qt::Key_M, {}, {.disp = u"·····°·2’00.00”"}},
        {"Enter during a Unit entry", {K::AutoUnit, K::Digit2}, Qt::Key_Return, {}, {.disp = u"·············2·", .op = u"·"}},
        {"P outside seconds mode", {K::Digit5}, Qt::Key_P, {}, {.disp = u"·····°··’·5.00”"}},
        {"R in seconds mode", {K::SecondsMode, K::Digit9}, Qt::Key_R, {}, {.disp = u"·············3·"}},
        {"T", {}, Qt::Key_T, {}, {.disp = u"05-28-1997 14:03:09·", .mode = u"NOW"}},
        {"C", {K::SecondsMode, K::Digit7}, Qt::Key_C, {}, {.clipboard = u"7"}},
        {"L", {}, Qt::Key_L, {}, {.history = true}},
        {"Ctrl+L", {}, Qt::Key_L, Qt::ControlModifier, {.history = true}},
        {"A", {}, Qt::Key_A, {}, {.about = true}},
        {"Alt+A", {}, Qt::Key_A, Qt::AltModifier, {.about = true}},
        {"F", {}, Qt::Key_F, {}, {.boxes = 1}},
        {"Escape", thirteen, Qt::Key_Escape, {}, {.disp = u"·····°13’00.00”", .history = false, .boxes = 0}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        for (Command k : c.before) s.click(k);
        // keyClick sends the press and the release, so the effect is checked after the whole
        // stroke.
        QTest::keyClick(s.mainWindow().windowHandle(), static_cast<Qt::Key>(c.key), c.modifiers);
        check(s, c.effect);
        // This holds for the F row as well: its question appears, but unless answerYes is set the
        // program goes on.
        EXPECT_FALSE(s.desk.ended());
    }
}

// Press and release are sent separately here, because the pressed face can only be seen between
// them. A key struck on the keyboard must move the same on-screen face that a click on that
// command would.
TEST(KeyboardTest, KeyUpReleasesTheKeysFace) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<Command> before;
        Command face;
        // Given per row because the two mode keys have wide faces of their own, while the other
        // keys listed use the ordinary pair.
        Face pressed, released;
    };
    const Case cases[] = {
        {Qt::Key_3, kPad, {}, Command::Digit3, Face::Pressed, Face::Released},
        {Qt::Key_Plus, kPad, {Command::Digit1}, Command::Add, Face::Pressed, Face::Released},
        {Qt::Key_Return, {}, {Command::Digit1}, Command::Equals, Face::Pressed, Face::Released},
        {Qt::Key_Delete, {}, {}, Command::ClearEntry, Face::Pressed, Face::Released},
        {Qt::Key_Space, {}, {}, Command::SecondsMode, Face::WidePressed, Face::WideReleased},
        {Qt::Key_U, {}, {}, Command::AutoUnit, Face::WidePressed, Face::WideReleased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Session s;
        for (Command k : c.before) s.click(k);
        QTest::keyPress(s.mainWindow().windowHandle(), static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(s.mainWindow().key(c.face)->shownFace(), c.pressed);
        QTest::keyRelease(s.mainWindow().windowHandle(), static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(s.mainWindow().key(c.face)->shownFace(), c.released);
        // The face alone is not enough: a heldKey left set would outlive the stroke, and a later
        // release could act on it.
        EXPECT_EQ(s.desk.calculator().keypad().heldKey(), std::nullopt);
    }
}

// Auto-repeat types the digit again and again; only the last key-up releases.
TEST(KeyboardTest, HeldKeyRepeatsAndReleasesOnceAtTheEnd) {
    Session s;
    QWidget* focus = QApplication::focusWidget();
    // Fatal on failure, since every event below is sent to this widget and would otherwise reach
    // the wrong one, or none.
    ASSERT_EQ(focus, s.mainWindow().focusTarget());
    auto send = [&](QEvent::Type type, bool repeat) {
        // Built by hand because QTest's key functions have no argument for the auto-repeat flag,
        // on which this test turns.
        QKeyEvent e(type, Qt::Key_5, kPad, QStringLiteral("5"), repeat);
        QApplication::sendEvent(focus, &e);
    };
    send(QEvent::KeyPress, false);
    send(QEvent::KeyRelease, true);  // X11 sends a release before each repeat
    send(QEvent::KeyPress, true);
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
    // Three presses, one real and two repeated, enter 5, 5, 5, which reads as 5’55.00”. The two
    // releases flagged as repeats must neither stop the digits nor lift the face.
    EXPECT_EQ(s.shownValue(), shown(u"·····°·5’55.00”"));
    EXPECT_EQ(s.mainWindow().key(Command::Digit5)->shownFace(), Face::Pressed);
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(s.mainWindow().key(Command::Digit5)->shownFace(), Face::Released);
}

// Shift alone is a key without a row: it clears heldKey, so the mouse-up
// of a press still held finds nothing to release.
TEST(KeyboardTest, ShiftAloneLeavesAMouseHeldFacePressed) {
    Session s;
    QWindow* window = s.mainWindow().windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, s.keyCentre(Command::Digit7));
    QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
    // Released at the very point of the press, so the position cannot be why the face stays down;
    // the Shift press in between is the only difference from an ordinary click.
    QTest::mouseRelease(window, Qt::LeftButton, {}, s.keyCentre(Command::Digit7));
    EXPECT_EQ(s.mainWindow().key(Command::Digit7)->shownFace(), Face::Pressed);
}

TEST(KeyboardTest, QuitQuestionAnsweredYesEndsTheProgram) {
    Session s;
    // Must be set before the key is sent: the box is shown and answered while keyClick runs, and
    // the checks follow directly.
    s.boxes.answerYes = true;
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_F);
    // An assertion, because the lines below index shown[0] and must not run on an empty list.
    ASSERT_EQ(s.boxes.shown.size(), 1u);
    EXPECT_TRUE(s.boxes.shown[0].yesNo);
    EXPECT_EQ(s.boxes.shown[0].text, QStringLiteral("終了します．よろしいですか?"));
    EXPECT_TRUE(s.desk.ended());
    EXPECT_FALSE(s.mainWindow().isVisible());
}

// A key leaves the keyboard with the main window's focus target, also when it
// opened or closed another window, which would take the activation.
TEST(KeyboardTest, KeysLeaveTheKeyboardWithTheFocusTarget) {
    const std::vector<Qt::Key> sequences[] = {{Qt::Key_5}, {Qt::Key_A}, {Qt::Key_A, Qt::Key_A}, {Qt::Key_L}, {Qt::Key_L, Qt::Key_Space}};
    for (const std::vector<Qt::Key>& keys : sequences) {
        // Names only the last key of the sequence, so the rows {A} and {A, A} carry the same
        // trace.
        SCOPED_TRACE(QKeySequence(keys.back()).toString().toStdString());
        Session s;
        // Only 5 gets the keypad modifier, since the top-row 5 enters nothing. Each key goes to
        // the main window even after an earlier one has opened another window.
        for (Qt::Key key : keys) QTest::keyClick(s.mainWindow().windowHandle(), key, key == Qt::Key_5 ? kPad : Qt::KeyboardModifiers());
        // Widget focus and window focus are checked separately, as the focused widget and the
        // window that receives the platform's key events are tracked by different Qt classes.
        EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
        EXPECT_EQ(QGuiApplication::focusWindow(), s.mainWindow().windowHandle());
    }
}

}  // namespace
}  // namespace zandrel::gui::testing
