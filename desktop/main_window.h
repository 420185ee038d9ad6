// The main window: a borderless panel with the title strip, the display,
// the function strip and the keypad. It shows what the calculator's model
// says and passes every event on; it decides nothing itself.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "desktop/clock_repaint.h"
#include "desktop/key_face_widget.h"
#include "desktop/main_keyboard_keys.h"
#include "engine/command/command_table.h"
#include "engine/keypad/key_code.h"

namespace zandrel {
class Session;
}

namespace zandrel::gui {

class Look;

class MainWindowEvents : public KeyEvents {
public:
    virtual void surfaceMouseMoved() = 0;
    virtual void keyboardDown(KeyCode key) = 0;
    virtual void keyboardUp(KeyCode key) = 0;
    virtual void functionClicked(Command key) = 0;  // a function key's click
    virtual void nextPaneRequested() {}  // F6: on to the History window
    virtual void escapePressed() {}      // Escape: closes the About box
    virtual void resized() = 0;  // minimised, restored or first shown
    // Once, one event-loop turn after the first paint, when the frame has
    // gone to the screen.
    virtual void firstFrameShown() = 0;
    virtual void closedBySystem() = 0;
};

class MainWindow final : public QWidget {
public:
    MainWindow(MainWindowEvents& events, Look& look);

    // Writes the model onto the widgets, each only where it differs.
    void mirror(const Session& calculator);
    void focusEntryTarget();

    KeyFaceWidget* key(Command key) const { return keys_[keypadIndex(key)]; }
    // The function key of a command of the function strip or the title strip.
    QPushButton* functionButton(Command key) const;
    QWidget* focusTarget() const { return focusTarget_; }
    QLabel* displayBack() const { return displayBack_; }
    QLabel* value() const { return value_; }
    QLabel* sign() const { return sign_; }
    QLabel* operatorSymbol() const { return operatorSymbol_; }
    QLabel* modeName() const { return modeName_; }
    QLabel* title() const { return title_; }

    bool paintedOnce() const { return paintedOnce_; }

    // The main keyboard's digits and operators act as the keypad's (an option).
    bool typeWithMainKeyboard = false;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitleStrip();
    void buildDisplay();
    void buildFunctionStrip();
    void buildKeypad();
    bool handleKeyEvent(QEvent* event);
    bool keepsActivation() const;
    void showValue(const Session& calculator);

    MainWindowEvents& events_;
    Look& look_;
    MainKeyboardKeys mainKeyboardKeys_;
    std::array<KeyFaceWidget*, kKeypadKeyCount> keys_{};
    std::vector<std::pair<Command, QPushButton*>> functions_;
    QWidget* focusTarget_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* displayBack_ = nullptr;
    QLabel* modeName_ = nullptr;
    QLabel* operatorSymbol_ = nullptr;
    QLabel* sign_ = nullptr;
    QLabel* value_ = nullptr;
    ClockRepaint clockRepaint_{*this};
    bool shownOnce_ = false;
    bool paintedOnce_ = false;
    // While a key of this window is handled: the windows shown when it came.
    bool inKey_ = false;
    std::vector<QWindow*> windowsAtKey_;
    // The keyboard key last pressed and not yet released (none for none),
    // whether a mouse move over the panel has released its face since the
    // key went down, and the last key released and when.
    std::optional<KeyCode> keyHeld_;
    bool heldFaceLetGo_ = false;
    struct {
        std::optional<KeyCode> code;
        quint64 time = 0;
    } lastRelease_;
};

}  // namespace zandrel::gui
