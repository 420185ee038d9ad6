#include "desktop/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "engine/session/session.h"
#include "desktop/inked_paint.h"
#include "desktop/main_keyboard_keys.h"
#include "desktop/look.h"
#include "desktop/window_drag.h"

namespace zandrel::gui {

namespace {

// The keypad as data: where each key lies (twips) and how its caption looks.
struct KeyPlace {
    Command id;
    int left, top;
    FontFace font;
    double points;
    bool bold, italic;
};

constexpr int kCols[] = {480, 1080, 1680, 2280};
constexpr int kRows[] = {2100, 2580, 3060, 3540, 4020, 4500, 4980};

constexpr KeyPlace kKeypad[kKeypadKeyCount] = {
    {Command::Hours, kCols[0], kRows[0], FontFace::Arial, 11.25, true, false},
    {Command::Minutes, kCols[1], kRows[0], FontFace::Arial, 11.25, true, false},
    {Command::Seconds, kCols[2], kRows[0], FontFace::Arial, 11.25, true, false},
    {Command::Root, kCols[3], kRows[0], FontFace::Gothic, 11.25, true, false},
    {Command::ClearAll, kCols[0], kRows[1], FontFace::Arial, 11.25, true, false},
    {Command::ClearEntry, kCols[1], kRows[1], FontFace::Arial, 11.25, true, false},
    {Command::Percent, kCols[2], kRows[1], FontFace::Gothic, 10.5, true, false},
    {Command::Divide, kCols[3], kRows[1], FontFace::Gothic, 11.25, true, false},
    {Command::Digit7, kCols[0], kRows[2], FontFace::Arial, 11.25, true, true},
    {Command::Digit8, kCols[1], kRows[2], FontFace::Arial, 11.25, true, true},
    {Command::Digit9, kCols[2], kRows[2], FontFace::Arial, 11.25, true, true},
    {Command::Multiply, kCols[3], kRows[2], FontFace::Gothic, 11.25, true, false},
    {Command::Digit4, kCols[0], kRows[3], FontFace::Arial, 11.25, true, true},
    {Command::Digit5, kCols[1], kRows[3], FontFace::Arial, 11.25, true, true},
    {Command::Digit6, kCols[2], kRows[3], FontFace::Arial, 11.25, true, true},
    {Command::Subtract, kCols[3], kRows[3], FontFace::Gothic, 12, true, false},
    {Command::Digit1, kCols[0], kRows[4], FontFace::Arial, 11.25, true, true},
    {Command::Digit2, kCols[1], kRows[4], FontFace::Arial, 11.25, true, true},
    {Command::Digit3, kCols[2], kRows[4], FontFace::Arial, 11.25, true, true},
    {Command::Add, kCols[3], kRows[4], FontFace::Gothic, 10.5, true, false},
    {Command::Digit0, kCols[0], kRows[5], FontFace::Arial, 11.25, true, true},
    {Command::Point, kCols[2], kRows[5], FontFace::Gothic, 11.25, true, true},
    {Command::Equals, kCols[3], kRows[5], FontFace::Gothic, 10.5, true, false},
    {Command::AutoUnit, kCols[0], kRows[6], FontFace::Arial, 9, true, false},
    {Command::SecondsMode, kCols[2], kRows[6], FontFace::Arial, 9, true, false},
};

constexpr int kFaceWidth = 495, kWideFaceWidth = 1095, kFaceHeight = 375;
constexpr int kCaptionTop = 60, kCaptionHeight = 315;

constexpr QRgb kBlack = qRgb(0x00, 0x00, 0x00), kCyan = qRgb(0x00, 0xFF, 0xFF), kDarkGrey = qRgb(0x40, 0x40, 0x40);

bool isWide(Command id) { return id == Command::Digit0 || id == Command::AutoUnit || id == Command::SecondsMode; }

QRect captionRect(Command id) {
    if (id == Command::Digit0) return twipRect(300, kCaptionTop, kFaceWidth, kCaptionHeight);
    if (isWide(id)) return twipRect(0, kCaptionTop, kWideFaceWidth, kCaptionHeight);
    return twipRect(0, kCaptionTop, kFaceWidth, kCaptionHeight);
}

void setColors(QWidget* w, QRgb text, QRgb back) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor(text));
    p.setColor(QPalette::Window, QColor(back));
    w->setPalette(p);
}

// A single sunken line around an opaque label.
void giveBorder(QLabel* label) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    QPalette p = label->palette();
    p.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Light, QColor(0xFF, 0xFF, 0xFF));
    label->setPalette(p);
}

// The program's shown top-level windows. Asked twice a key: the list of the
// native windows is short, where the widgets' would go over every widget.
std::vector<QWindow*> shownWindows() {
    std::vector<QWindow*> shown;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible()) shown.push_back(w);
    }
    return shown;
}

// Compared in place, without a new string: the display is mirrored after
// every key, and most of its texts stay as they are.
void showText(QLabel* label, const Text& text) {
    const QStringView value(text.data(), static_cast<qsizetype>(text.size()));
    if (label->text() != value) label->setText(value.toString());
}

bool isBlank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

}  // namespace

MainWindow::MainWindow(MainWindowEvents& events, Look& look)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), events_(events), look_(look) {
    setFixedSize(toPixels(3240), toPixels(5655));
    setWindowTitle(QStringLiteral("ZANDREL"));
    // Every control of the window inherits this font's style strategy:
    // its texts are drawn without shaping (see withoutShaping).
    setFont(withoutShaping(look_.makeFont(FontFace::Gothic, 12, true, true)));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    installEventFilter(this);

    buildTitleStrip();
    buildDisplay();
    buildFunctionStrip();
    buildKeypad();
}

void MainWindow::buildTitleStrip() {
    title_ = makeLabel(this, twipRect(120, 120, 2535, 315), look_.makeFont(FontFace::Arial, 11.25, true, true), Qt::AlignHCenter);
    title_->setText(QStringLiteral("Zandrel"));
    title_->setAutoFillBackground(true);
    setColors(title_, qRgb(0xC0, 0xC0, 0xC0), kBlack);
    giveBorder(title_);
    // The window has no frame of the window manager's: its title strip is
    // what moves it.
    new WindowDrag(title_);

    auto* minimize = new QPushButton(QString::fromUtf16(commandRow(Command::Minimize).caption), this);
    minimize->setGeometry(twipRect(2700, 120, 435, 315));
    minimize->setFont(look_.makeFont(FontFace::Gothic, 9.75, true));
    minimize->setFocusPolicy(Qt::NoFocus);
    functions_.emplace_back(Command::Minimize, minimize);
    connect(minimize, &QPushButton::clicked, this, [this] { events_.functionClicked(Command::Minimize); });
}

void MainWindow::buildDisplay() {
    // Created first, so the display labels lie above it.
    displayBack_ = makeLabel(this, twipRect(120, 480, 3015, 735), font(), Qt::AlignRight);
    displayBack_->setAutoFillBackground(true);
    setColors(displayBack_, kCyan, kBlack);
    giveBorder(displayBack_);

    modeName_ = makeLabel(this, twipRect(240, 600, 2175, 255), look_.makeFont(FontFace::Gothic, 8.25, true, true), Qt::AlignLeft);
    operatorSymbol_ = makeLabel(this, twipRect(2640, 600, 375, 255), look_.makeFont(FontFace::Gothic, 9.75), Qt::AlignLeft);
    sign_ = makeLabel(this, twipRect(240, 900, 255, 255), look_.makeFont(FontFace::Gothic, 9), Qt::AlignLeft);
    value_ = makeLabel(this, twipRect(120, 840, 2955, 375), look_.makeFont(FontFace::Gothic, 11.25, true, true), Qt::AlignRight);
    // A new value repaints the label's contents, which leave out its left
    // column and bottom row: the frame of the back lies there, and redrawing
    // it costs more than the value. The right-aligned text reaches neither.
    value_->setContentsMargins(1, 0, 0, 1);
    for (QLabel* label : {value_, modeName_, operatorSymbol_, sign_}) setColors(label, kCyan, kBlack);
    sign_->setText(QString::fromUtf16(kInitialSignCaption));
    operatorSymbol_->setText(QString::fromUtf16(kInitialOperatorCaption));
    sign_->installEventFilter(this);
    for (QLabel* label : {displayBack_, modeName_, operatorSymbol_, value_}) new InkedPaintOnly(label);
}

void MainWindow::buildFunctionStrip() {
    // Created before the function keys, so it lies behind them.
    focusTarget_ = new QWidget(this);
    focusTarget_->setGeometry(twipRect(180, 1380, 2895, 495));
    focusTarget_->setAutoFillBackground(true);
    setColors(focusTarget_, kDarkGrey, kDarkGrey);
    focusTarget_->setFocusPolicy(Qt::StrongFocus);
    focusTarget_->installEventFilter(this);

    // The strip as data: where each function key lies (twips), its caption's size.
    struct Place {
        Command key;
        int left, width, height;
        double points;
    };
    static constexpr Place kStrip[] = {
        {Command::Quit, 300, 495, 375, 9.75},
        {Command::Copy, 840, 495, 375, 8.25},
        {Command::History, 1380, 495, 375, 9.75},
        {Command::Clock, 1920, 492, 372, 8.25},
        {Command::About, 2460, 495, 375, 9.75},
    };
    for (const Place& p : kStrip) {
        auto* button = new QPushButton(QString::fromUtf16(commandRow(p.key).caption), this);
        button->setGeometry(twipRect(p.left, 1440, p.width, p.height));
        button->setFont(look_.makeFont(FontFace::Gothic, p.points));
        button->setFocusPolicy(Qt::NoFocus);
        functions_.emplace_back(p.key, button);
        const Command key = p.key;
        connect(button, &QPushButton::clicked, this, [this, key] { events_.functionClicked(key); });
    }
}

void MainWindow::buildKeypad() {
    for (const KeyPlace& k : kKeypad) {
        const QRect face = twipRect(k.left, k.top, isWide(k.id) ? kWideFaceWidth : kFaceWidth, kFaceHeight);
        auto* key =
            new KeyFaceWidget(k.id, face, captionRect(k.id), look_.makeFont(k.font, k.points, k.bold, k.italic), this, events_, look_);
        keys_[keypadIndex(k.id)] = key;
    }
}

QPushButton* MainWindow::functionButton(Command key) const {
    for (const auto& [command, button] : functions_)
        if (command == key) return button;
    return nullptr;
}

void MainWindow::mirror(const Session& c) {
    for (std::size_t i = 0; i < kKeypadKeyCount; ++i) keys_[i]->mirror(c.keypad().keys()[i]);
    showText(sign_, c.display().sign);
    showText(operatorSymbol_, c.display().operatorSymbol);
    showText(modeName_, c.display().modeName);
    showValue(c);  // after the labels it overlaps, which it draws too
    showText(title_, c.display().title);
    const QString caption = QString::fromStdU16String(c.display().windowCaption);
    if (windowTitle() != caption) setWindowTitle(caption);
}

// The clock's ticks draw the value themselves (see ClockRepaint). The
// label takes the new text with Qt's updates held for that moment, so that
// Qt's repaint, which would send the rectangle through shared memory
// again, is not asked for; a change of the value that is not the clock's,
// and a tick that cannot be drawn that way, take Qt's own repaint.
void MainWindow::showValue(const Session& c) {
    const Text& text = c.display().value;
    const QStringView value(text.data(), static_cast<qsizetype>(text.size()));
    if (value_->text() == value) return;
    if (!c.display().record.clockShown || !value_->updatesEnabled() || !clockRepaint_.ready()) {
        value_->setText(value.toString());
        return;
    }
    value_->setAttribute(Qt::WA_UpdatesDisabled, true);
    value_->setText(value.toString());
    value_->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (!clockRepaint_.repaint(value_->geometry())) value_->update();
}

// Asked after every change of the display, so after nearly every key.
void MainWindow::focusEntryTarget() {
    if (isVisible() && !isMinimized() && !keepsActivation()) activateWindow();
    focusTarget_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // A repaint of one small rectangle (a label that changed) copies the
    // drawing rendered once, which costs a tenth of painting it. The first
    // frame paints it: blending a window-sized image through the clip around
    // the opaque keys makes Qt split the work over a pool of threads that
    // then sit idle. Both give the same pixels.
    if (event->region().rectCount() == 1 && event->rect().height() <= toPixels(1500)) {
        painter.drawPixmap(0, 0, look_.drawingPixmap(Drawing::Panel, size(), devicePixelRatioF()));
    } else {
        paintDrawing(painter, Drawing::Panel, size());
    }
    // The raised frame around the function strip.
    const QPointF a(toPixels(3120), toPixels(1320)), b(toPixels(120), toPixels(1320)), c(toPixels(120), toPixels(1920)), d(toPixels(3120), toPixels(1920));
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(a, b);
    painter.drawLine(b, c);
    painter.setPen(QPen(QColor(kBlack), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(d, c);
    painter.drawLine(d, a);
    painter.end();
    if (!paintedOnce_) {
        paintedOnce_ = true;
        QTimer::singleShot(0, this, [this] { events_.firstFrameShown(); });
    }
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (childAt(event->position().toPoint())) return;
    if (keyHeld_) heldFaceLetGo_ = true;
    events_.surfaceMouseMoved();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_ && !event->spontaneous()) {
        shownOnce_ = true;
        events_.resized();
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (bool(old & Qt::WindowMinimized) != isMinimized()) events_.resized();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        focusTarget_->setFocus(Qt::ActiveWindowFocusReason);
    } else if (event->type() == QEvent::ActivationChange) {
        keyHeld_.reset();  // its key-up goes to another window
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    events_.closedBySystem();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A positive value's sign is a blank, which draws nothing: the display's
    // back shows through either way. Painted, the label would load its font
    // (one used nowhere else) for the first frame.
    if (watched == sign_ && event->type() == QEvent::Paint && isBlank(sign_->text())) return true;
    if ((watched == this || watched == focusTarget_) && handleKeyEvent(event)) return true;
    return QWidget::eventFilter(watched, event);
}

// Keys reach this window only while it has the keyboard focus, so the
// activation that follows a key's change of the display is already there,
// unless the key opened or closed another window. Activating costs a round
// trip to the X server (Qt waits for the reply), which each key would pay
// before its frame.
bool MainWindow::keepsActivation() const {
    return inKey_ && QGuiApplication::focusWindow() == windowHandle() && shownWindows() == windowsAtKey_;
}

// Every key reaches the window's handlers before any control sees it.
bool MainWindow::handleKeyEvent(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    struct KeyScope {
        MainWindow& window;
        explicit KeyScope(MainWindow& w) : window(w) {
            window.inKey_ = true;
            window.windowsAtKey_ = shownWindows();
        }
        ~KeyScope() { window.inKey_ = false; }
    } scope(*this);
    auto* key = static_cast<QKeyEvent*>(event);
    // F6 moves between the windows as between panes; Escape closes what
    // stands beside the window. Neither is a calculator key.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_F6 && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) events_.nextPaneRequested();
        return true;
    }
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) events_.escapePressed();
        return true;
    }
    const KeyCode code = mainKeyboardKeys_.keyboardCode(*key, typeWithMainKeyboard);
    if (event->type() == QEvent::KeyPress) {
        // The keyboard repeats a held key as a release and a press at the
        // same time, which Qt does not always mark as repeats.
        const bool repeated = code == keyHeld_ || (code == lastRelease_.code && key->timestamp() != 0 &&
                                                   key->timestamp() == lastRelease_.time);
        if (!repeated) heldFaceLetGo_ = false;
        keyHeld_ = code;
        events_.keyboardDown(code);  // auto-repeated presses run again
        // Each press shows the face pressed again; a mouse move over the
        // panel has released the face of this hold, as it releases a face
        // held by the mouse, and it stays released until the key goes up.
        if (repeated && heldFaceLetGo_) events_.surfaceMouseMoved();
    } else if (!key->isAutoRepeat()) {
        if (code == keyHeld_) keyHeld_.reset();
        lastRelease_ = {code, key->timestamp()};
        events_.keyboardUp(code);
    }
    return true;
}

}  // namespace zandrel::gui
