#include "desktop/widget_mirror.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "desktop/accessibility.h"
#include "desktop/screen_reader.h"
#include "desktop/context_menu.h"
#include "desktop/csv_export.h"
#include "desktop/look.h"
#include "desktop/translations.h"
#include "desktop/window_options.h"
#include "desktop/window_kind.h"
#include "desktop/x11_clipboard.h"
#include "engine/tape/tape_csv.h"

namespace zandrel::gui {

namespace {

const QString kBoxTitle = QStringLiteral("Zandrel");

// Screen pixels of a position in twips; a huge one (-1e30) lies far off on
// its own side of the screens, nothing beyond any screen's reach.
int screenPixels(float twips) {
    constexpr int kFarOff = 1 << 24;
    if (std::isnan(twips)) return kFarOff;
    if (twips > 1.0e7f) return kFarOff;
    if (twips < -1.0e7f) return -kFarOff;
    return toPixels(twips);
}

QList<QRect> screenRects() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->geometry());
    return screens;
}

// A secondary window placed beside the main window (`owner`, on the
// screen) by the same rule as the main window, its outer rectangle (title
// bar included) at the given place. Its title strip is the title bar the
// window manager gives it; until that is known (and without a window
// manager), a strip as high as the style's title bars.
void placeSecondaryWindow(QWidget* window, float left, float top, const QRect& owner) {
    const QRect outer = window->frameGeometry();
    int titleHeight = window->geometry().top() - outer.top();
    if (titleHeight <= 0) titleHeight = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const QRect stored(QPoint(screenPixels(left), screenPixels(top)), outer.size());
    window->move(placeBeside(stored, QRect(0, 0, outer.width(), titleHeight), owner, screenRects()));
}

// Wayland tells a program nothing of where its windows are (each reads as
// 0, 0); there the main window is taken to be where it was placed.
bool platformReportsPositions() {
    static const bool reports = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return reports;
}

}  // namespace

QPoint placeOnScreens(const QRect& stored, const QRect& titleStrip, const QList<QRect>& screens) {
    if (screens.isEmpty()) return stored.topLeft();
    const QRect strip = titleStrip.translated(stored.topLeft());
    for (const QRect& screen : screens) {
        const QRect on = strip & screen;
        if (on.height() == strip.height() && 2 * qint64(on.width()) >= strip.width()) return stored.topLeft();
    }
    QPoint best = stored.topLeft();
    qint64 bestDistance = -1;
    for (const QRect& screen : screens) {
        // The nearest place wholly on this screen; its top left corner where
        // the window is larger than the screen.
        const int x = std::max(screen.left(), std::min(stored.x(), screen.right() + 1 - stored.width()));
        const int y = std::max(screen.top(), std::min(stored.y(), screen.bottom() + 1 - stored.height()));
        const qint64 dx = x - stored.x(), dy = y - stored.y();
        const qint64 distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = QPoint(x, y);
        }
    }
    return best;
}

QPoint placeBeside(const QRect& stored, const QRect& titleStrip, const QRect& owner, const QList<QRect>& screens) {
    const QPoint right = placeOnScreens(stored, titleStrip, screens);
    if (!QRect(right, stored.size()).intersects(owner)) return right;
    const int gap = stored.left() - (owner.right() + 1);
    if (gap < 0) return right;
    const QRect mirrored(QPoint(owner.left() - gap - stored.width(), stored.top()), stored.size());
    const QPoint left = placeOnScreens(mirrored, titleStrip, screens);
    if (QRect(left, stored.size()).intersects(owner)) return right;
    return left;
}

WidgetMirror::WidgetMirror(const BuildTexts& build, SettingsPort& settings, DesktopPorts ports)
    : program_(ports.program),
      boxes_(ports.boxes ? *ports.boxes : qtBoxes_),
      clock_(ports.clock ? *ports.clock : localClock_),
      screenReader_(ports.screenReader ? *ports.screenReader : qtScreenReader_) {
    calculator_ = std::make_unique<Session>(build, Ports{*this, *this, *this, clock_, settings, *this, *this, ports.keptHistory});
    installAccessibility();
    mainWindow_ = std::make_unique<MainWindow>(*this, look_);
    nameControls(*mainWindow_);
    contextMenus_ = std::make_unique<ContextMenus>(*this);
    idleTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&idleTimer_, &QTimer::timeout, &idleTimer_, [this] { idleTimerFired(); });
}

// The History window and the About box are the main window's children and
// go with it.
WidgetMirror::~WidgetMirror() = default;

void WidgetMirror::start() {
    calculator_->start();
    mirror();
    // Once started, the main window is the active one, the focus on the focus target.
    if (!ended_) mainWindow_->focusEntryTarget();
    // A box the start asked for (a kept History that could not be read)
    // comes once the window is up and the event loop runs.
    if (!boxesAsked_.empty()) QTimer::singleShot(0, mainWindow_.get(), [this] { showBoxes(); });
}

void WidgetMirror::mirror() {
    applyWindowOptions(*this);
    mainWindow_->mirror(*calculator_);
    announceChanges(*mainWindow_, *calculator_);
    if (historyWindow_) historyWindow_->mirror(calculator_->tape());
    followTimer();
}

// The real timer restarts its count whenever the model's does; an interval
// of 0 never fires.
void WidgetMirror::followTimer() {
    const TimerModel& t = calculator_->display().idleTimer;
    if (t.restarts == timerRestarts_) return;
    timerRestarts_ = t.restarts;
    if (t.enabled && t.interval > 0 && !ended_) {
        idleTimer_.start(t.interval);
    } else {
        idleTimer_.stop();
    }
}

CommandOutcome WidgetMirror::perform(const CommandCall& call, FocusAfter focus) {
    const Before before{calculator_->state().enteredLength, calculator_->display().record.value.text};
    focusAsked_ = false;
    const CommandOutcome outcome = calculator_->perform(call);
    const bool focusAsked = std::exchange(focusAsked_, false);
    showBoxes();
    if (focusAsked && focus == FocusAfter::AsTheStepSays && !ended_) mainWindow_->focusEntryTarget();
    mirror();
    if (outcome.beeps) QApplication::beep();
    tellOutcome(call, outcome, before);
    return outcome;
}

// What a listener cannot see come of a command is said: a copy's text (a
// copy changes nothing on the screen), an option turned on or off, and why a
// key did nothing where a sighted user sees it (its face greyed, the entry
// full).
void WidgetMirror::tellOutcome(const CommandCall& call, const CommandOutcome& outcome, const Before& before) {
    const CommandRow& row = commandRow(call.command);
    const bool press = call.gesture == Gesture::Click || call.gesture == Gesture::KeyDown ||
                       call.gesture == Gesture::MouseDown;
    if (!press) return;
    const CalculationState& state = calculator_->state();
    QString words;
    switch (row.operation) {
        case Operation::Copy:
        case Operation::CopyAs:
            if (!outcome.ignored && !outcome.beeps)
                words = copiedNote(QGuiApplication::clipboard()->text());
            break;
        case Operation::CopyHistory: words = copiedHistoryNote(calculator_->tape().lineCount()); break;
        case Operation::CopyLine:
            if (call.line >= 0 && call.line < calculator_->tape().lineCount())
                words = copiedLineNote(calculator_->tape().lines()[static_cast<std::size_t>(call.line)]);
            break;
        case Operation::AlwaysOnTop: words = toggledNote(row, calculator_->options().alwaysOnTop); break;
        case Operation::MainKeyboard: words = toggledNote(row, calculator_->options().mainKeyboard); break;
        case Operation::KeepHistory: words = toggledNote(row, calculator_->options().keepHistory); break;
        case Operation::Digit:
            if (before.entered > 0 && state.enteredLength == before.entered &&
                calculator_->display().record.value.text == before.shown)
                words = translated(QT_TRANSLATE_NOOP("Zandrel", "no more digits"));
            break;
        case Operation::Point:
        case Operation::Operator:
        case Operation::Equals:
        case Operation::Unit:
        case Operation::Percent:
        case Operation::Root:
        case Operation::SecondsMode:
        case Operation::AutoUnit:
            if (!outcome.ignored) break;
            if (state.mode == Mode::HmsUnit && state.enteredLength > 0 && row.operation != Operation::Unit)
                words = translated(QT_TRANSLATE_NOOP("Zandrel", "press H, M or S"));
            else if (state.mode != Mode::Seconds &&
                     (row.operation == Operation::Percent || row.operation == Operation::Root))
                words = translated(QT_TRANSLATE_NOOP("Zandrel", "not available in H:M:S"));
            else
                words = translated(QT_TRANSLATE_NOOP("Zandrel", "not available now"));
            break;
        case Operation::Backspace:
            if (outcome.ignored) words = translated(QT_TRANSLATE_NOOP("Zandrel", "nothing to take back"));
            break;
        case Operation::ClearEntry:
        case Operation::ClearAll:
        case Operation::Paste:
        case Operation::Now:
        case Operation::WrapToDay:
        case Operation::DeleteLine:
        case Operation::ClearHistory:
        case Operation::SaveHistoryCsv:
        case Operation::RecallLine:
        case Operation::ToggleHistory:
        case Operation::ToggleClock:
        case Operation::ToggleAbout:
        case Operation::Quit:
        case Operation::Minimize:
        case Operation::SelectLine:
        case Operation::MoveOverPanel:
        case Operation::UnreadKey:
        case Operation::WindowStateChanged:
        case Operation::HistoryClosed:
        case Operation::AboutClosed:
        case Operation::SystemClose:
        case Operation::ClockTick:
        case Operation::QuitConfirmed:
        case Operation::QuitDeclined: break;
    }
    // After what a screen reader says for the focus coming back from a menu.
    if (!words.isEmpty()) announceNoteLater(*mainWindow_, words);
}

// While a screen reader reads the program, the idle clock does not take
// the display over: it would speak unasked, in the middle of whatever the
// listener was doing, and hide the result. T still shows the clock, and
// its ticks run.
void WidgetMirror::idleTimerFired() {
    if (screenReader_.screenReaderRunning() && !calculator_->display().record.clockShown) return;
    perform(Command::ClockTick);
}

// The boxes the step asked for, each in front of the window as it was when
// asked (nothing mirrors the model meanwhile but the clock's tick). A
// question's answer is the next command.
void WidgetMirror::showBoxes() {
    while (!boxesAsked_.empty() && !ended_) {
        const Box box = boxesAsked_.front();
        boxesAsked_.erase(boxesAsked_.begin());
        const bool yes = boxes_.showBox(box.message, box.question, *mainWindow_);
        if (box.question) perform(yes ? Command::QuitConfirmed : Command::QuitDeclined);
    }
    boxesAsked_.clear();
}

bool QtMessageBoxes::showBox(Message message, bool question, QWidget& window) {
    QMessageBox shown(QMessageBox::NoIcon, kBoxTitle, shownMessage(message),
                      question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, &window);
    if (question) shown.setDefaultButton(QMessageBox::Yes);
    declareWindowKind(&shown, WindowKind::MessageBox);
    return shown.exec() == QMessageBox::Yes;
}

bool QtScreenReader::screenReaderRunning() { return gui::screenReaderRunning(); }

void WidgetMirror::mousePressedOnKey(Command key) { perform(key, Gesture::MouseDown); }
void WidgetMirror::mouseReleasedOnKey(Command key) { perform(key, Gesture::MouseUp); }
void WidgetMirror::surfaceMouseMoved() { perform(Command::MoveOverPanel); }
// A key whose command takes the clipboard's text (the paste keys) asks for
// it; its release does nothing.
void WidgetMirror::keyboardDown(KeyCode key) {
    const CommandCall call = keyboardCall(key, Gesture::KeyDown);
    if (commandRow(call.command).argument == Argument::Text) {
        pasteRequested();
        return;
    }
    if (pasteAwaited_) {
        heldKeys_.push_back({key, true});
        return;
    }
    perform(call);
}
void WidgetMirror::keyboardUp(KeyCode key) {
    if (commandRow(keyboardCall(key, Gesture::KeyUp).command).argument == Argument::Text) return;
    if (pasteAwaited_) {
        heldKeys_.push_back({key, false});
        return;
    }
    perform(keyboardCall(key, Gesture::KeyUp));
}
void WidgetMirror::resized() { perform(Command::WindowStateChanged); }

void WidgetMirror::firstFrameShown() {
    if (program_) program_->firstFrameShown();
    showPendingHistoryWindow();
}

// F6 goes over to the History window where it is shown, as between the
// panes of one window; a window manager's own switching (Alt+Tab) leaves
// History out, as it leaves out every utility window.
void WidgetMirror::nextPaneRequested() {
    if (historyWindow_ && historyWindow_->isVisible()) {
        enterHistoryWindow();
    } else {
        announceNote(*mainWindow_, historyHiddenNote());
    }
}

void WidgetMirror::escapePressed() {
    if (calculator_->aboutBoxShown()) perform(Command::About);
}

// The focus on the selected line, so that a screen reader reads it on the
// way in: the value line above it where it is a rule (the tape selects the
// rule under a new result), the newest value line where none is selected.
void WidgetMirror::enterHistoryWindow() {
    HistoryWindow& history = *historyWindow_;
    const Tape& tape = calculator_->tape();
    const auto isRule = [&tape](int line) {
        return tape.lines()[static_cast<std::size_t>(line)].kind == TapeLineKind::Separator;
    };
    if (tape.selected() < 0 || tape.selected() >= tape.lineCount() || isRule(tape.selected())) {
        int line = tape.selected() >= 0 && tape.selected() < tape.lineCount() ? tape.selected() : tape.lineCount() - 1;
        while (line > 0 && isRule(line)) --line;
        if (line >= 0) {
            calculator_->perform(CommandCall{Command::SelectLine, Gesture::Click, {}, line});
            history.mirror(tape);
        }
    }
    history.raise();
    history.activateWindow();
    history.list()->setFocus(Qt::OtherFocusReason);
    tellLineFocused(history.list());
}

void WidgetMirror::functionClicked(Command key) { perform(key); }

// The clipboard's text entered as typed; a refused text changes nothing and
// beeps. Another program's clipboard is asked without stopping the window
// (it repaints, signals are served): a paste meanwhile is ignored, the keys
// typed meanwhile follow the pasted text, and an owner that does not answer
// in time gets the refusal beep.
void WidgetMirror::pasteRequested() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    X11Clipboard* x11 = clipboard->ownsClipboard() ? nullptr : x11Clipboard();
    if (!x11) {
        enterPastedText(clipboard->text());
        return;
    }
    if (pasteAwaited_ || x11->waiting()) return;
    pasteAwaited_ = true;
    x11->readText([this](const std::optional<QString>& text) {
        pasteAwaited_ = false;
        const std::vector<HeldKey> held = std::move(heldKeys_);
        heldKeys_.clear();
        if (ended_) return;
        if (!text) {
            QApplication::beep();
        } else {
            enterPastedText(*text);
        }
        for (const HeldKey& key : held) {
            if (ended_) break;
            if (key.down) {
                keyboardDown(key.key);
            } else {
                keyboardUp(key.key);
            }
        }
    });
}

void WidgetMirror::enterPastedText(const QString& text) {
    perform(CommandCall{Command::Paste, Gesture::Click, text.toStdU16String(), -1});
}

X11Clipboard* WidgetMirror::x11Clipboard() {
    if (!x11ClipboardOpened_) {
        x11ClipboardOpened_ = true;
        x11Clipboard_ = X11Clipboard::open();
    }
    return x11Clipboard_.get();
}

void WidgetMirror::closedBySystem() {
    if (ended_) return;
    perform(Command::SystemClose);
    endProgram();
}

// The window shows this moment of the step; the box follows the step.
void WidgetMirror::showMessage(Message message) {
    mirror();
    boxesAsked_.push_back({message, false});
}

std::optional<bool> WidgetMirror::askYesNo(Message question) {
    mirror();
    boxesAsked_.push_back({question, true});
    return std::nullopt;
}

// The step asks; the focus moves once it is over.
void WidgetMirror::focusEntryTarget() { focusAsked_ = true; }

// The file the user chose before the step; none where no dialog came first.
std::optional<std::filesystem::path> WidgetMirror::chooseHistoryFile() { return std::exchange(chosenFile_, std::nullopt); }

bool WidgetMirror::chooseFileFirst(QWidget* over) {
    chosenFile_ = chooseCsvFile(over, csvFolder_);
    return chosenFile_.has_value();
}

std::optional<Message> WidgetMirror::writeHistoryFile(const std::filesystem::path& file, std::string_view bytes) {
    return writeCsvFile(file, bytes);
}

// The X11 primary selection follows the clipboard, so a middle click pastes
// the value as well.
void WidgetMirror::clearClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (clipboard->supportsSelection()) clipboard->clear(QClipboard::Selection);
}

void WidgetMirror::setClipboardText(const Text& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString value = QString::fromStdU16String(text);
    clipboard->setText(value);
    if (clipboard->supportsSelection()) clipboard->setText(value, QClipboard::Selection);
}

// The window has no frame to drag it by but its title strip: a stored
// position that leaves less than half of the strip on any one screen
// (another monitor layout, a stray value) moves the window onto the nearest
// screen.
void WidgetMirror::placeMainWindow(float left, float top) {
    placedLeft_ = left;
    placedTop_ = top;
    const QRect stored(QPoint(screenPixels(left), screenPixels(top)), mainWindow_->size());
    const QRect strip = mainWindow_->title()->geometry() | mainWindow_->functionButton(Command::Minimize)->geometry();
    mainWindow_->move(placeOnScreens(stored, strip, screenRects()));
}

void WidgetMirror::showMainWindow() {
    applyWindowOptions(*this);
    mainWindow_->show();
    if (mainWindow_->isMinimized()) return;
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canRaise) mainWindow_->raise();
    mainWindow_->activateWindow();
}

float WidgetMirror::mainWindowLeft() {
    return platformReportsPositions() ? static_cast<float>(toTwips(mainWindow_->x())) : placedLeft_;
}
float WidgetMirror::mainWindowTop() {
    return platformReportsPositions() ? static_cast<float>(toTwips(mainWindow_->y())) : placedTop_;
}
bool WidgetMirror::mainWindowMinimized() { return mainWindow_->isMinimized(); }
bool WidgetMirror::screenReaderAtStart() { return gui::screenReaderEnabledOnBus(); }

void WidgetMirror::minimizeMainWindow() {
    showPendingHistoryWindow();
    mainWindow_->showMinimized();
}

// History or the About box at `place` (twips), on the main window's right,
// or on its left where the right would cover it. The main window is taken
// to be where it was placed on a platform that cannot tell.
void WidgetMirror::placeBesideMainWindow(QWidget* window, QPointF place) {
    const QRect owner(QPoint(screenPixels(mainWindowLeft()), screenPixels(mainWindowTop())),
                      mainWindow_->frameGeometry().size());
    placeSecondaryWindow(window, static_cast<float>(place.x()), static_cast<float>(place.y()), owner);
}

// The History window, created when first needed: beside the main window,
// filled from the tape, not shown.
HistoryWindow& WidgetMirror::loadHistoryWindow() {
    if (!historyWindow_) {
        historyWindow_ = new HistoryWindow(mainWindow_.get(), *this, look_);
        applyWindowOptions(*this);
        if (!historyPlaceNoted_) historyPlace_ = {mainWindowLeft() + kSecondaryWindowLeftOffset, mainWindowTop()};
        historyPlaceNoted_ = false;
        placeBesideMainWindow(historyWindow_, historyPlace_);
        historyWindow_->mirror(calculator_->tape());
    }
    return *historyWindow_;
}

// Placed again once the window manager's frame is known: the title bar and
// the outer size it gives count for the rule.
void WidgetMirror::historyFrameChanged() {
    if (historyWindow_) placeBesideMainWindow(historyWindow_, historyPlace_);
}

void WidgetMirror::lineSelected(int line) {
    calculator_->perform(CommandCall{Command::SelectLine, Gesture::Click, {}, line});
}

void WidgetMirror::lineChosen() {
    perform(CommandCall{Command::RecallLine, Gesture::Click, {}, calculator_->tape().selected()});
}

void WidgetMirror::leaveRequested() { mainWindow_->focusEntryTarget(); }

void WidgetMirror::historyClosedByUser() {
    HistoryWindow* closing = historyWindow_;
    historyWindow_ = nullptr;
    perform(Command::HistoryClosed);
    if (closing) closing->deleteLater();
}

// At startup the main window's first frame goes to the screen first: until
// then History is not built, only where it goes and whether it shows are
// noted. It is built right after that frame.
bool WidgetMirror::historyWaitsForFirstFrame() const {
    return !historyWindow_ && !mainWindow_->paintedOnce() && mainWindow_->isVisible() && !mainWindow_->isMinimized();
}

void WidgetMirror::placeHistoryWindow(float left, float top) {
    if (historyWaitsForFirstFrame()) {
        historyPlace_ = {left, top};
        historyPlaceNoted_ = true;
        return;
    }
    HistoryWindow& history = loadHistoryWindow();
    historyPlace_ = {left, top};
    placeBesideMainWindow(&history, historyPlace_);
}

// A window manager that minimises a window with its owner (openbox does)
// leaves History minimised while it is hidden; shown so, it would ask to be
// minimised again and take the main window with it. It is shown restored.
void WidgetMirror::showHistoryWindow() {
    if (historyWaitsForFirstFrame()) {
        if (!historyPlaceNoted_) historyPlace_ = {mainWindowLeft() + kSecondaryWindowLeftOffset, mainWindowTop()};
        historyPlaceNoted_ = true;
        historyShowPending_ = true;
        return;
    }
    HistoryWindow& history = loadHistoryWindow();
    if (history.windowState() & Qt::WindowMinimized) history.setWindowState(history.windowState() & ~Qt::WindowMinimized);
    // At startup the main window's first frame goes to the screen first;
    // History follows right after it.
    if (!mainWindow_->paintedOnce() && mainWindow_->isVisible() && !mainWindow_->isMinimized()) {
        historyShowPending_ = true;
        return;
    }
    historyShowPending_ = false;
    history.show();
}

// Shown as it would have been at startup, the main window keeping the
// activation and the focus it had.
void WidgetMirror::showPendingHistoryWindow() {
    if (!historyShowPending_) return;
    historyShowPending_ = false;
    if (ended_ || (!historyWindow_ && !historyPlaceNoted_)) return;
    HistoryWindow& history = loadHistoryWindow();
    const bool mainActive = mainWindow_->isActiveWindow();
    history.show();
    if (mainActive) mainWindow_->focusEntryTarget();
}

void WidgetMirror::hideHistoryWindow() {
    historyShowPending_ = false;
    if (historyWindow_) historyWindow_->hide();
}

void WidgetMirror::closeHistoryWindow() {
    historyShowPending_ = false;
    historyPlaceNoted_ = false;
    if (!historyWindow_) return;
    HistoryWindow* closing = historyWindow_;
    historyWindow_ = nullptr;
    closing->hide();
    closing->deleteLater();
}

void WidgetMirror::showAboutBox(float left, float top) {
    if (!aboutBox_) {
        const BuildTexts& build = calculator_->buildTexts();
        aboutBox_ = new AboutBox(mainWindow_.get(), *this, look_, build.title, build.version, build.platform);
    }
    aboutPlace_ = {left, top};
    placeBesideMainWindow(aboutBox_, aboutPlace_);
    aboutBox_->show();
}

// A box already closed (hidden, deleted later) tells nothing more.
void WidgetMirror::aboutClosedByUser() {
    if (!aboutBox_) return;
    calculator_->perform(Command::AboutClosed);
    closeAboutBox();
    mirror();
}

// Placed again once the window manager's frame is known, as History is.
void WidgetMirror::aboutFrameChanged() {
    if (aboutBox_) placeBesideMainWindow(aboutBox_, aboutPlace_);
}

void WidgetMirror::closeAboutBox() {
    if (!aboutBox_) return;
    AboutBox* closing = aboutBox_;
    aboutBox_ = nullptr;
    closing->hide();
    closing->deleteLater();
}

// Leaves through the end of the event loop. A copied value is handed to the
// desktop's clipboard keeper first, with the event loop running so that the
// keeper can fetch it; then the clipboard is let go (unless the keeper has
// taken it already), as Qt would otherwise ask the keeper again on the way
// out and wait 5 s for one that does not answer.
void WidgetMirror::endProgram() {
    ended_ = true;
    idleTimer_.stop();
    mainWindow_->hide();
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool ownsSelection = clipboard->supportsSelection() && clipboard->ownsSelection();
    X11Clipboard* x11 = clipboard->ownsClipboard() || ownsSelection ? x11Clipboard() : nullptr;
    if (!x11) {
        QCoreApplication::exit(0);
        return;
    }
    const unsigned owner = clipboard->ownsClipboard() ? x11->clipboardOwner() : 0;
    const auto letGo = [clipboard, x11, owner] {
        if (!x11->connected()) return;
        if (clipboard->ownsClipboard() && x11->clipboardOwner() == owner) clipboard->clear();
        if (clipboard->supportsSelection() && clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
    };
    if (!clipboard->ownsClipboard()) {
        letGo();
        QCoreApplication::exit(0);
        return;
    }
    x11->handOver([letGo] {
        letGo();
        QCoreApplication::exit(0);
    });
}

}  // namespace zandrel::gui
