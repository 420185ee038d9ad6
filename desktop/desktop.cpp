#include "desktop/desktop.h"
#include "desktop/keyboard_map.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "desktop/accessibility.h"
#include "desktop/look.h"

namespace zandrel::gui {

namespace {

const QString kBoxTitle = QStringLiteral("Zandrel");

// Screen pixels of a position in twips; nothing beyond any screen's reach.
int screenPixels(float twips) {
    if (!std::isfinite(twips) || std::fabs(twips) > 1.0e7f) return 1 << 24;
    return toPixels(twips);
}

}  // namespace

QPoint placeOnScreens(const QRect& stored, const QRect& titleStrip, const QList<QRect>& screens) {
    QRegion uncovered(titleStrip.translated(stored.topLeft()));
    for (const QRect& screen : screens) uncovered -= screen;
    if (uncovered.isEmpty() || screens.isEmpty()) return stored.topLeft();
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

Desktop::Desktop(const BuildTexts& build, SettingsPort& settings) {
    calculator_ = std::make_unique<Session>(build, Ports{*this, *this, *this, *this, settings, *this});
    mainWindow_ = std::make_unique<MainWindow>(*this);
    installAccessibility();
    nameControls(*mainWindow_);
    mainWindow_->firstFrameShown = [this] { showPendingHistoryWindow(); };
    idleTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&idleTimer_, &QTimer::timeout, &idleTimer_, [this] { idleTimerFired(); });
}

// The History window and the About box are the main window's children and
// go with it.
Desktop::~Desktop() = default;

void Desktop::start() {
    calculator_->start();
    mirror();
    // After its load handler the window is the active one, the focus on the focus target.
    if (!ended_) mainWindow_->focusEntryTarget();
}

void Desktop::mirror() {
    mainWindow_->mirror(*calculator_);
    announceChanges(*mainWindow_);
    if (historyWindow_) historyWindow_->mirror(calculator_->tape());
    followTimer();
}

// The real timer restarts its count whenever the model's does; an interval
// of 0 never fires.
void Desktop::followTimer() {
    const TimerModel& t = calculator_->display().idleTimer;
    if (t.restarts == timerRestarts_) return;
    timerRestarts_ = t.restarts;
    if (t.enabled && t.interval > 0 && !ended_) {
        idleTimer_.start(t.interval);
    } else {
        idleTimer_.stop();
    }
}

void Desktop::idleTimerFired() { afterEngine([this] { calculator_->idleTimerFired(); }); }
void Desktop::keyPressed(KeyId key) { afterEngine([this, key] { calculator_->mouseDownOnKey(key); }); }
void Desktop::keyReleased(KeyId key) { afterEngine([this, key] { calculator_->mouseUpOnKey(key); }); }
void Desktop::surfaceMouseMoved() { afterEngine([this] { calculator_->mouseMoveOnSurface(); }); }
void Desktop::keyboardDown(int virtualKey) { afterEngine([this, virtualKey] { calculator_->keyDown(engineKeyCode(virtualKey)); }); }
void Desktop::keyboardUp(int virtualKey) { afterEngine([this, virtualKey] { calculator_->keyUp(engineKeyCode(virtualKey)); }); }
void Desktop::resized() { afterEngine([this] { calculator_->mainWindowResized(); }); }

void Desktop::functionClicked(FunctionKey key) {
    afterEngine([this, key] {
        switch (key) {
            case FunctionKey::Off: calculator_->requestQuit(); break;
            case FunctionKey::Clip: calculator_->copyValue(); break;
            case FunctionKey::His: calculator_->toggleHistoryWindow(); break;
            case FunctionKey::Time: calculator_->toggleClock(); break;
            case FunctionKey::About: calculator_->toggleAboutBox(); break;
            case FunctionKey::Iconize: minimizeMainWindow(); break;
        }
    });
}

// The clipboard's text entered as typed; a refused text changes nothing and
// beeps.
void Desktop::pasteRequested() {
    const Text text = QGuiApplication::clipboard()->text().toStdU16String();
    bool accepted = false;
    afterEngine([this, &text, &accepted] { accepted = calculator_->paste(text); });
    if (!accepted) QApplication::beep();
}

void Desktop::closedBySystem() {
    if (ended_) return;
    calculator_->closedBySystem();
    mirror();
    endProgram();
}

void Desktop::showMessage(const Text& message) {
    mirror();
    if (answerBox) {
        answerBox(message, false);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, kBoxTitle, QString::fromStdU16String(message), QMessageBox::Ok, mainWindow_.get());
    box.exec();
}

bool Desktop::askYesNo(const Text& question) {
    mirror();
    if (answerBox) return answerBox(question, true);
    QMessageBox box(QMessageBox::NoIcon, kBoxTitle, QString::fromStdU16String(question),
                    QMessageBox::Yes | QMessageBox::No, mainWindow_.get());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void Desktop::focusEntryTarget() { mainWindow_->focusEntryTarget(); }

// The X11 primary selection follows the clipboard, so a middle click pastes
// the value as well.
void Desktop::clearClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (clipboard->supportsSelection()) clipboard->clear(QClipboard::Selection);
}

void Desktop::setClipboardText(const Text& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString value = QString::fromStdU16String(text);
    clipboard->setText(value);
    if (clipboard->supportsSelection()) clipboard->setText(value, QClipboard::Selection);
}

DateTime Desktop::currentTime() {
    if (now) return now();
    const QDateTime t = QDateTime::currentDateTime();
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second()};
}

// The window has no frame to drag it by but its title strip: a stored
// position that leaves part of the strip off the screens (another monitor
// layout, a stray value) moves the window onto the nearest screen.
void Desktop::placeMainWindow(float left, float top) {
    const QRect stored(QPoint(screenPixels(left), screenPixels(top)), mainWindow_->size());
    const QRect strip = mainWindow_->title()->geometry() | mainWindow_->functionButton(FunctionKey::Iconize)->geometry();
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->geometry());
    mainWindow_->move(placeOnScreens(stored, strip, screens));
}

void Desktop::showMainWindow() {
    mainWindow_->show();
    if (mainWindow_->isMinimized()) return;
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canRaise) mainWindow_->raise();
    mainWindow_->activateWindow();
}

float Desktop::mainWindowLeft() { return static_cast<float>(toTwips(mainWindow_->x())); }
float Desktop::mainWindowTop() { return static_cast<float>(toTwips(mainWindow_->y())); }
bool Desktop::mainWindowMinimized() { return mainWindow_->isMinimized(); }
void Desktop::minimizeMainWindow() {
    showPendingHistoryWindow();
    mainWindow_->showMinimized();
}

// The History window's load handler: created when first needed, beside the
// main window, filled from the tape, not shown.
HistoryWindow& Desktop::loadHistoryWindow() {
    if (!historyWindow_) {
        historyWindow_ = new HistoryWindow(mainWindow_.get());
        historyWindow_->move(toPixels(mainWindowLeft() + 3500), toPixels(mainWindowTop()));
        historyWindow_->lineSelected = [this](int line) { calculator_->selectTapeLine(line); };
        historyWindow_->doubleClicked = [this] { afterEngine([this] { calculator_->recallLine(); }); };
        historyWindow_->closedByUser = [this] {
            afterEngine([this] {
                HistoryWindow* closing = historyWindow_;
                historyWindow_ = nullptr;
                calculator_->historyWindowClosed();
                closing->deleteLater();
            });
        };
        historyWindow_->mirror(calculator_->tape());
    }
    return *historyWindow_;
}

void Desktop::placeHistoryWindow(float left, float top) {
    loadHistoryWindow().move(screenPixels(left), screenPixels(top));
}

// A window manager that minimises a window with its owner (openbox does)
// leaves History minimised while it is hidden; shown so, it would ask to be
// minimised again and take the main window with it. It is shown restored.
void Desktop::showHistoryWindow() {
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
void Desktop::showPendingHistoryWindow() {
    if (!historyShowPending_) return;
    historyShowPending_ = false;
    if (!historyWindow_ || ended_) return;
    const bool mainActive = mainWindow_->isActiveWindow();
    historyWindow_->show();
    if (mainActive) mainWindow_->focusEntryTarget();
}

void Desktop::hideHistoryWindow() {
    historyShowPending_ = false;
    if (historyWindow_) historyWindow_->hide();
}

void Desktop::closeHistoryWindow() {
    historyShowPending_ = false;
    if (!historyWindow_) return;
    HistoryWindow* closing = historyWindow_;
    historyWindow_ = nullptr;
    closing->hide();
    closing->deleteLater();
}

void Desktop::showAboutBox(float left, float top) {
    if (!aboutBox_) {
        const BuildTexts& build = calculator_->buildTexts();
        aboutBox_ = new AboutBox(mainWindow_.get(), build.title, build.version, build.platform);
        // Closing the box drops this callback while it runs; the box runs it
        // from a copy, so what it captured lives until it returns.
        aboutBox_->closedByUser = [this] {
            afterEngine([this] {
                calculator_->aboutBoxClosed();
                closeAboutBox();
            });
        };
    }
    aboutBox_->move(screenPixels(left), screenPixels(top));
    aboutBox_->show();
}

void Desktop::closeAboutBox() {
    if (!aboutBox_) return;
    AboutBox* closing = aboutBox_;
    aboutBox_ = nullptr;
    closing->closedByUser = nullptr;
    closing->hide();
    closing->deleteLater();
}

// Leaves through the end of the event loop, so the clipboard's content is
// handed to the desktop's clipboard keeper on the way out.
void Desktop::endProgram() {
    ended_ = true;
    idleTimer_.stop();
    mainWindow_->hide();
    QCoreApplication::exit(0);
}

}  // namespace zandrel::gui
