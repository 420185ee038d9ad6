// The desktop program: the calculator and its three windows, joined by the
// Qt side of the engine's ports. Every widget event becomes one engine call,
// after which the model is mirrored onto the widgets; a message box mirrors
// it first, so what stands behind the box is what the model says.
#pragma once

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "engine/calculator.h"
#include "desktop/history_window.h"
#include "desktop/about_box.h"
#include "desktop/main_window.h"

namespace zandrel::gui {

class Desktop final : public MainWindowEvents,
                      public MessagePort,
                      public FocusPort,
                      public ClipboardPort,
                      public ClockPort,
                      public WindowPort {
public:
    Desktop(const BuildTexts& build, SettingsPort& settings);
    ~Desktop() override;

    // The main window's load handler: places and shows the windows.
    void Start();

    Calculator& Calc() { return *calc_; }
    MainWindow& Main() { return *main_; }
    HistoryWindow* History() const { return history_; }
    AboutBox* About() const { return about_; }
    QTimer& Timer() { return timer_; }
    bool Ended() const { return ended_; }

    // Mirrors the model onto every widget and the timer.
    void Mirror();
    // What the timer does when it fires.
    void Tick();

    // When set, a message box is answered by this instead of being shown:
    // (text, asks Yes/No) -> Yes. Tests use it.
    std::function<bool(const Text& message, bool yesNo)> answerBox;
    // When set, the clock reads this instead of the system's time.
    std::function<DateTime()> now;

    // Main window events.
    void KeyPressed(KeyId key) override;
    void KeyReleased(KeyId key) override;
    void SurfaceMouseMove() override;
    void KeyboardDown(int virtualKey) override;
    void KeyboardUp(int virtualKey) override;
    void FunctionClicked(FunctionKey key) override;
    void Resized() override;
    void ClosedBySystem() override;

    // Ports.
    void showMessage(const Text& message) override;
    bool askYesNo(const Text& question) override;
    void focusEntryTarget() override;
    void clearClipboard() override;
    void setClipboardText(const Text& text) override;
    DateTime currentTime() override;
    void placeMainWindow(float left, float top) override;
    void showMainWindow() override;
    float mainWindowLeft() override;
    float mainWindowTop() override;
    bool mainWindowMinimized() override;
    void minimizeMainWindow() override;
    void placeHistoryWindow(float left, float top) override;
    void showHistoryWindow() override;
    void hideHistoryWindow() override;
    void closeHistoryWindow() override;
    void showAboutBox(float left, float top) override;
    void closeAboutBox() override;
    void endProgram() override;

private:
    HistoryWindow& LoadHistoryWindow();
    void FollowTimer();

    std::unique_ptr<Calculator> calc_;
    std::unique_ptr<MainWindow> main_;
    QPointer<HistoryWindow> history_;
    QPointer<AboutBox> about_;
    QTimer timer_;
    int timer_restarts_ = -1;
    bool ended_ = false;
};

}  // namespace zandrel::gui
