// The main window: a borderless panel with the title strip, the display,
// the function strip and the keypad. It shows what the calculator's model
// says and passes every event on; it decides nothing itself.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

#include "desktop/key_face_widget.h"

namespace zandrel {
class Calculator;
}

namespace zandrel::gui {

enum class FunctionKey : std::uint8_t { Off, Clip, His, Time, About, Iconize };

class MainWindowEvents {
public:
    virtual ~MainWindowEvents() = default;
    virtual void KeyPressed(KeyId key) = 0;
    virtual void KeyReleased(KeyId key) = 0;
    virtual void SurfaceMouseMove() = 0;
    virtual void KeyboardDown(int virtualKey) = 0;
    virtual void KeyboardUp(int virtualKey) = 0;
    virtual void FunctionClicked(FunctionKey key) = 0;
    virtual void Resized() = 0;  // minimised, restored or first shown
    virtual void ClosedBySystem() = 0;
};

class MainWindow final : public QWidget {
public:
    explicit MainWindow(MainWindowEvents& events);

    // Writes the model onto the widgets, each only where it differs.
    void Mirror(const Calculator& calculator);
    void focusEntryTarget();

    KeyFaceWidget* Key(KeyId key) const { return keys_[static_cast<int>(key)]; }
    QPushButton* Function(FunctionKey key) const { return functions_[static_cast<int>(key)]; }
    QWidget* EnterCapt() const { return enter_capt_; }
    QLabel* DispBack() const { return disp_back_; }
    QLabel* Disp() const { return disp_; }
    QLabel* Hugou() const { return hugou_; }
    QLabel* Enzansi() const { return enzansi_; }
    QLabel* Mode() const { return mode_; }
    QLabel* Title() const { return title_; }

    // Called once, at the end of the first paint of the window.
    std::function<void()> firstPainted;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTitleStrip();
    void BuildDisplay();
    void BuildFunctionStrip();
    void BuildKeypad();
    bool KeyEvent(QEvent* event);

    MainWindowEvents& events_;
    std::array<KeyFaceWidget*, kKeyCount> keys_{};
    std::array<QPushButton*, 6> functions_{};
    QWidget* enter_capt_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* disp_back_ = nullptr;
    QLabel* mode_ = nullptr;
    QLabel* enzansi_ = nullptr;
    QLabel* hugou_ = nullptr;
    QLabel* disp_ = nullptr;
    bool shown_once_ = false;
    bool painted_once_ = false;
};

}  // namespace zandrel::gui
