#include "desktop/desktop.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <cmath>

#include "desktop/look.h"

namespace zandrel::gui {

namespace {

const QString kBoxTitle = QStringLiteral("Zandrel");

// Screen pixels of a position in twips; nothing beyond any screen's reach.
int ScreenPixels(float twips) {
    if (!std::isfinite(twips) || std::fabs(twips) > 1.0e7f) return 1 << 24;
    return Px(twips);
}

bool AnyScreenShows(const QRect& place) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(place)) return true;
    }
    return false;
}

}  // namespace

Desktop::Desktop(const BuildTexts& build, SettingsPort& settings) {
    calc_ = std::make_unique<Calculator>(build, Ports{*this, *this, *this, *this, settings, *this});
    main_ = std::make_unique<MainWindow>(*this);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

Desktop::~Desktop() {
    timer_.stop();
    delete about_.data();
    delete history_.data();
}

void Desktop::Start() {
    calc_->start();
    Mirror();
    // After its load handler the window is the active one, the focus on EnterCapt.
    if (!ended_) main_->focusEntryTarget();
}

void Desktop::Mirror() {
    main_->Mirror(*calc_);
    if (history_) history_->Mirror(calc_->tape);
    FollowTimer();
}

// The real timer restarts its count whenever the model's does; an interval
// of 0 never fires.
void Desktop::FollowTimer() {
    const TimerModel& t = calc_->display.idleTimer;
    if (t.restarts == timer_restarts_) return;
    timer_restarts_ = t.restarts;
    if (t.enabled && t.interval > 0 && !ended_) {
        timer_.start(t.interval);
    } else {
        timer_.stop();
    }
}

void Desktop::Tick() {
    calc_->idleTimerFired();
    Mirror();
}

void Desktop::KeyPressed(KeyId key) {
    calc_->mouseDownOnKey(key);
    Mirror();
}

void Desktop::KeyReleased(KeyId key) {
    calc_->mouseUpOnKey(key);
    Mirror();
}

void Desktop::SurfaceMouseMove() {
    calc_->mouseMoveOnSurface();
    Mirror();
}

void Desktop::KeyboardDown(int virtualKey) {
    calc_->keyDown(virtualKey);
    Mirror();
}

void Desktop::KeyboardUp(int virtualKey) {
    calc_->keyUp(virtualKey);
    Mirror();
}

void Desktop::FunctionClicked(FunctionKey key) {
    switch (key) {
        case FunctionKey::Off: calc_->requestQuit(); break;
        case FunctionKey::Clip: calc_->copyValue(); break;
        case FunctionKey::His: calc_->toggleHistoryWindow(); break;
        case FunctionKey::Time: calc_->toggleClock(); break;
        case FunctionKey::About: calc_->toggleAboutBox(); break;
        case FunctionKey::Iconize: minimizeMainWindow(); break;
    }
    Mirror();
}

void Desktop::Resized() {
    calc_->mainWindowResized();
    Mirror();
}

void Desktop::ClosedBySystem() {
    if (ended_) return;
    calc_->closedBySystem();
    Mirror();
    endProgram();
}

void Desktop::showMessage(const Text& message) {
    Mirror();
    if (answerBox) {
        answerBox(message, false);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, kBoxTitle, QString::fromStdU16String(message), QMessageBox::Ok, main_.get());
    box.exec();
}

bool Desktop::askYesNo(const Text& question) {
    Mirror();
    if (answerBox) return answerBox(question, true);
    QMessageBox box(QMessageBox::NoIcon, kBoxTitle, QString::fromStdU16String(question),
                    QMessageBox::Yes | QMessageBox::No, main_.get());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void Desktop::focusEntryTarget() { main_->focusEntryTarget(); }

void Desktop::clearClipboard() { QGuiApplication::clipboard()->clear(); }

void Desktop::setClipboardText(const Text& text) { QGuiApplication::clipboard()->setText(QString::fromStdU16String(text)); }

DateTime Desktop::currentTime() {
    if (now) return now();
    const QDateTime t = QDateTime::currentDateTime();
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second()};
}

// A stored position from which no part of the window would be on any screen
// (another monitor layout, a stray value) places the window at 0, 0 instead;
// a partly visible one, negative included, is kept.
void Desktop::placeMainWindow(float left, float top) {
    QPoint at(ScreenPixels(left), ScreenPixels(top));
    if (!AnyScreenShows(QRect(at, main_->size()))) at = QPoint(0, 0);
    main_->move(at);
}

void Desktop::showMainWindow() {
    main_->show();
    if (main_->isMinimized()) return;
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canRaise) main_->raise();
    main_->activateWindow();
}

float Desktop::mainWindowLeft() { return static_cast<float>(Twips(main_->x())); }
float Desktop::mainWindowTop() { return static_cast<float>(Twips(main_->y())); }
bool Desktop::mainWindowMinimized() { return main_->isMinimized(); }
void Desktop::minimizeMainWindow() { main_->showMinimized(); }

// The History window's load handler: created when first needed, beside the
// main window, filled from the tape, not shown.
HistoryWindow& Desktop::LoadHistoryWindow() {
    if (!history_) {
        history_ = new HistoryWindow(main_.get());
        history_->move(Px(mainWindowLeft() + 3500), Px(mainWindowTop()));
        history_->lineSelected = [this](int line) { calc_->selectTapeLine(line); };
        history_->doubleClicked = [this] {
            calc_->recallLine();
            Mirror();
        };
        history_->closedByUser = [this] {
            HistoryWindow* closing = history_;
            history_ = nullptr;
            calc_->historyWindowClosed();
            closing->deleteLater();
            Mirror();
        };
        history_->Mirror(calc_->tape);
    }
    return *history_;
}

void Desktop::placeHistoryWindow(float left, float top) {
    LoadHistoryWindow().move(ScreenPixels(left), ScreenPixels(top));
}

void Desktop::showHistoryWindow() { LoadHistoryWindow().show(); }

void Desktop::hideHistoryWindow() {
    if (history_) history_->hide();
}

void Desktop::closeHistoryWindow() {
    if (!history_) return;
    HistoryWindow* closing = history_;
    history_ = nullptr;
    closing->hide();
    closing->deleteLater();
}

void Desktop::showAboutBox(float left, float top) {
    if (!about_) {
        const WindowsState& life = calc_->life;
        about_ = new AboutBox(main_.get(), life.title, life.version, life.platform);
        about_->closedByUser = [this] {
            calc_->aboutBoxClosed();
            closeAboutBox();
            Mirror();
        };
    }
    about_->move(ScreenPixels(left), ScreenPixels(top));
    about_->show();
}

void Desktop::closeAboutBox() {
    if (!about_) return;
    AboutBox* closing = about_;
    about_ = nullptr;
    closing->closedByUser = nullptr;
    closing->hide();
    closing->deleteLater();
}

// Leaves through the end of the event loop, so the clipboard's content is
// handed to the desktop's clipboard keeper on the way out.
void Desktop::endProgram() {
    ended_ = true;
    timer_.stop();
    main_->hide();
    QCoreApplication::exit(0);
}

}  // namespace zandrel::gui
