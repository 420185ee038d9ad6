// The desktop program: the calculator and its three windows. WidgetMirror
// implements the engine's ports with Qt and mirrors the model onto the
// widgets: every widget event becomes one command given to the session
// (perform), after which the boxes the step asked for are shown, the focus
// put where it said, and the model mirrored. A box shows the window as the
// model was when the box was asked for.
#pragma once

#include <QDir>
#include <QPointer>
#include <cstdint>
#include <QTimer>
#include <memory>
#include <vector>

#include "engine/session/session.h"
#include "desktop/history_window.h"
#include "desktop/local_clock.h"
#include "desktop/about_box.h"
#include "desktop/look.h"
#include "desktop/main_window.h"

namespace zandrel::gui {

class X11Clipboard;
class ContextMenus;

// Where the keyboard focus goes after a command.
enum class FocusAfter : std::uint8_t {
    AsTheStepSays,  // on the main window's focus target where the step asks for it
    Stays,          // where it is: History's menu keeps it in History
};

// Where a window stored at `stored` (its outer rectangle) is placed: where
// it is, while at least half of the width of its title strip (`titleStrip`,
// in the window's own coordinates), at the strip's full height, lies on one
// screen; otherwise moved the shortest way that puts it wholly on the
// nearest screen.
QPoint placeOnScreens(const QRect& stored, const QRect& titleStrip, const QList<QRect>& screens);

// Where a window that opens beside `owner` goes (the History window and the
// About box, asked for at `stored`, on the owner's right): by
// placeOnScreens' rule, unless that puts it over the owner; then as far to
// the owner's left as it was asked to the right, by the same rule, where
// that place is clear of the owner.
QPoint placeBeside(const QRect& stored, const QRect& titleStrip, const QRect& owner, const QList<QRect>& screens);

// What the program does itself at a moment only the desktop knows of.
class ProgramEvents {
public:
    virtual ~ProgramEvents() = default;
    // The main window's first frame is on the screen; a History window the
    // settings open is built and shown right after this.
    virtual void firstFrameShown() = 0;
};

// The message boxes a step asked for, each shown once the step is over.
class BoxPort {
public:
    virtual ~BoxPort() = default;
    // Shows the box in front of the window (as it is now) and waits for it
    // to be answered: true for a question's Yes.
    virtual bool showBox(Message message, bool question, QWidget& window) = 0;
};

// Whether a screen reader reads the program now.
class ScreenReaderPort {
public:
    virtual ~ScreenReaderPort() = default;
    virtual bool screenReaderRunning() = 0;
};

// Qt's message box, modal over the window.
class QtMessageBoxes final : public BoxPort {
public:
    bool showBox(Message message, bool question, QWidget& window) override;
};

// Qt's accessibility: a screen reader runs while it is active.
class QtScreenReader final : public ScreenReaderPort {
public:
    bool screenReaderRunning() override;
};

// What a program gives the desktop beside its build texts and settings.
// A port left out is the real one (Qt's, the system's); a test or the
// screenshot gives its own.
struct DesktopPorts {
    HistoryFilePort* keptHistory = nullptr;  // where Keep History keeps the tape; none for no file
    ProgramEvents* program = nullptr;        // none for a program that does nothing of its own
    BoxPort* boxes = nullptr;                // Qt's message boxes
    ClockPort* clock = nullptr;              // the local time
    ScreenReaderPort* screenReader = nullptr;  // Qt's accessibility
};

class WidgetMirror final : public MainWindowEvents,
                      public HistoryEvents,
                      public AboutEvents,
                      public MessagePort,
                      public FocusPort,
                      public ClipboardPort,
                      public WindowPort,
                      public FilePort {
public:
    WidgetMirror(const BuildTexts& build, SettingsPort& settings, DesktopPorts ports = {});
    ~WidgetMirror() override;

    // Starts the calculator: reads the settings, places and shows the windows.
    void start();

    Session& calculator() { return *calculator_; }
    MainWindow& mainWindow() { return *mainWindow_; }
    HistoryWindow* historyWindow() const { return historyWindow_; }
    AboutBox* aboutBox() const { return aboutBox_; }
    QTimer& idleTimer() { return idleTimer_; }
    bool ended() const { return ended_; }

    // Performs a command as the user gave it; once the step is over, shows
    // the boxes it asked for (the window as it was when each was asked),
    // puts the keyboard focus where the step left it (unless the command
    // came from a window that keeps it), mirrors the model onto the widgets
    // and beeps where the outcome says so.
    CommandOutcome perform(const CommandCall& call, FocusAfter focus = FocusAfter::AsTheStepSays);
    CommandOutcome perform(Command command, Gesture gesture = Gesture::Click) { return perform(CommandCall{command, gesture, {}, -1}); }

    // Mirrors the model onto every widget and the timer.
    void mirror();
    // What the timer does when it fires.
    void idleTimerFired();

    // Asks the user for the file a save writes, over the given window; false
    // when they cancel. The save that follows writes there.
    bool chooseFileFirst(QWidget* over);

    // Main window events.
    void mousePressedOnKey(Command key) override;
    void mouseReleasedOnKey(Command key) override;
    void surfaceMouseMoved() override;
    void keyboardDown(KeyCode key) override;
    void keyboardUp(KeyCode key) override;
    void functionClicked(Command key) override;
    // The clipboard's text pasted (Ctrl+V, Shift+Insert, the menu's Paste).
    void pasteRequested();
    void nextPaneRequested() override;
    void escapePressed() override;
    void resized() override;
    void firstFrameShown() override;

    // History window events.
    void lineSelected(int line) override;
    void lineChosen() override;
    void leaveRequested() override;
    void historyClosedByUser() override;
    void historyFrameChanged() override;
    void closedBySystem() override;

    // About box events.
    void aboutClosedByUser() override;
    void aboutFrameChanged() override;

    // Ports.
    void showMessage(Message message) override;
    std::optional<bool> askYesNo(Message question) override;
    void focusEntryTarget() override;
    void clearClipboard() override;
    void setClipboardText(const Text& text) override;
    void placeMainWindow(float left, float top) override;
    void showMainWindow() override;
    float mainWindowLeft() override;
    float mainWindowTop() override;
    bool mainWindowMinimized() override;
    void minimizeMainWindow() override;
    bool screenReaderAtStart() override;
    void placeHistoryWindow(float left, float top) override;
    void showHistoryWindow() override;
    void hideHistoryWindow() override;
    void closeHistoryWindow() override;
    void showAboutBox(float left, float top) override;
    void closeAboutBox() override;
    void endProgram() override;
    std::optional<std::filesystem::path> chooseHistoryFile() override;
    std::optional<Message> writeHistoryFile(const std::filesystem::path& file, std::string_view bytes) override;

private:
    HistoryWindow& loadHistoryWindow();
    void enterHistoryWindow();
    // What the display held before a command, to tell a refused digit.
    struct Before {
        int entered;
        Text shown;
    };
    void tellOutcome(const CommandCall& call, const CommandOutcome& outcome, const Before& before);
    void placeBesideMainWindow(QWidget* window, QPointF place);
    bool historyWaitsForFirstFrame() const;
    void showPendingHistoryWindow();
    void followTimer();
    X11Clipboard* x11Clipboard();
    void enterPastedText(const QString& text);

    ProgramEvents* program_;
    QtMessageBoxes qtBoxes_;
    QtScreenReader qtScreenReader_;
    LocalClock localClock_;
    // The windows' fonts and drawings; outlives them.
    Look look_;
    BoxPort& boxes_;
    ClockPort& clock_;
    ScreenReaderPort& screenReader_;
    std::unique_ptr<Session> calculator_;
    std::unique_ptr<MainWindow> mainWindow_;
    QPointer<HistoryWindow> historyWindow_;
    QPointer<AboutBox> aboutBox_;
    QTimer idleTimer_;
    int timerRestarts_ = -1;
    bool ended_ = false;
    // History asked to be shown before the main window's first frame.
    bool historyShowPending_ = false;
    // The main window's position as last placed (twips), for a platform
    // that cannot tell where the window is.
    float placedLeft_ = 0;
    float placedTop_ = 0;
    // Where History and the About box were last asked to go (twips), for
    // placing them again once their frames are known.
    QPointF historyPlace_;
    // History, not built yet, goes to historyPlace_ when it is.
    bool historyPlaceNoted_ = false;
    QPointF aboutPlace_;
    // Another program's clipboard, asked without waiting; opened when first needed.
    std::unique_ptr<X11Clipboard> x11Clipboard_;
    bool x11ClipboardOpened_ = false;
    // The context menus; gone first, before the windows they open on.
    std::unique_ptr<ContextMenus> contextMenus_;
    // A paste waits for another program's text; the keys typed meanwhile are
    // held for it.
    bool pasteAwaited_ = false;
    struct HeldKey {
        KeyCode key;
        bool down;
    };
    std::vector<HeldKey> heldKeys_;
    // What the step under way asked for, done once it is over: the focus
    // on the focus target, the boxes in the order asked.
    bool focusAsked_ = false;
    struct Box {
        Message message;
        bool question;
    };
    std::vector<Box> boxesAsked_;
    void showBoxes();
    std::optional<std::filesystem::path> chosenFile_;
    // Where the next Save dialog opens: the folder of the last file saved.
    QString csvFolder_ = QDir::homePath();
};

}  // namespace zandrel::gui
