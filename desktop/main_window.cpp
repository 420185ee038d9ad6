#include "desktop/main_window.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "engine/calculator.h"
#include "desktop/keyboard_map.h"
#include "desktop/look.h"

namespace zandrel::gui {

namespace {

// The keypad as data: where each key lies (twips) and how its caption looks.
struct KeyPlace {
    KeyId id;
    int left, top;
    FontFace font;
    double points;
    bool bold, italic;
};

constexpr int kCols[] = {480, 1080, 1680, 2280};
constexpr int kRows[] = {2100, 2580, 3060, 3540, 4020, 4500, 4980};

constexpr KeyPlace kKeypad[kKeyCount] = {
    {KeyId::Hours, kCols[0], kRows[0], FontFace::Arial, 11.25, true, false},
    {KeyId::Minutes, kCols[1], kRows[0], FontFace::Arial, 11.25, true, false},
    {KeyId::Seconds, kCols[2], kRows[0], FontFace::Arial, 11.25, true, false},
    {KeyId::Root, kCols[3], kRows[0], FontFace::Gothic, 11.25, true, false},
    {KeyId::ClearAll, kCols[0], kRows[1], FontFace::Arial, 11.25, true, false},
    {KeyId::ClearEntry, kCols[1], kRows[1], FontFace::Arial, 11.25, true, false},
    {KeyId::Percent, kCols[2], kRows[1], FontFace::Gothic, 10.5, true, false},
    {KeyId::Divide, kCols[3], kRows[1], FontFace::Gothic, 11.25, true, false},
    {KeyId::Digit7, kCols[0], kRows[2], FontFace::Arial, 11.25, true, true},
    {KeyId::Digit8, kCols[1], kRows[2], FontFace::Arial, 11.25, true, true},
    {KeyId::Digit9, kCols[2], kRows[2], FontFace::Arial, 11.25, true, true},
    {KeyId::Multiply, kCols[3], kRows[2], FontFace::Gothic, 11.25, true, false},
    {KeyId::Digit4, kCols[0], kRows[3], FontFace::Arial, 11.25, true, true},
    {KeyId::Digit5, kCols[1], kRows[3], FontFace::Arial, 11.25, true, true},
    {KeyId::Digit6, kCols[2], kRows[3], FontFace::Arial, 11.25, true, true},
    {KeyId::Subtract, kCols[3], kRows[3], FontFace::Gothic, 12, true, false},
    {KeyId::Digit1, kCols[0], kRows[4], FontFace::Arial, 11.25, true, true},
    {KeyId::Digit2, kCols[1], kRows[4], FontFace::Arial, 11.25, true, true},
    {KeyId::Digit3, kCols[2], kRows[4], FontFace::Arial, 11.25, true, true},
    {KeyId::Add, kCols[3], kRows[4], FontFace::Gothic, 10.5, true, false},
    {KeyId::Digit0, kCols[0], kRows[5], FontFace::Arial, 11.25, true, true},
    {KeyId::Point, kCols[2], kRows[5], FontFace::Gothic, 11.25, true, true},
    {KeyId::Equals, kCols[3], kRows[5], FontFace::Gothic, 10.5, true, false},
    {KeyId::AutoUnit, kCols[0], kRows[6], FontFace::Arial, 9, true, false},
    {KeyId::SecondsMode, kCols[2], kRows[6], FontFace::Arial, 9, true, false},
};

constexpr int kFaceWidth = 495, kWideFaceWidth = 1095, kFaceHeight = 375;
constexpr int kCaptionTop = 60, kCaptionHeight = 315;

constexpr std::uint32_t kBlack = 0x00000000, kCyan = 0x00FFFF00, kDarkGrey = 0x00404040;

bool IsWide(KeyId id) { return id == KeyId::Digit0 || id == KeyId::AutoUnit || id == KeyId::SecondsMode; }

QRect CaptionRect(KeyId id) {
    if (id == KeyId::Digit0) return TwipRect(300, kCaptionTop, kFaceWidth, kCaptionHeight);
    if (IsWide(id)) return TwipRect(0, kCaptionTop, kWideFaceWidth, kCaptionHeight);
    return TwipRect(0, kCaptionTop, kFaceWidth, kCaptionHeight);
}

void SetColors(QWidget* w, std::uint32_t text, std::uint32_t back) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, FromBgr(text));
    p.setColor(QPalette::Window, FromBgr(back));
    w->setPalette(p);
}

// A single sunken line around an opaque label.
void GiveBorder(QLabel* label) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    QPalette p = label->palette();
    p.setColor(QPalette::Dark, FromBgr(0x00808080));
    p.setColor(QPalette::Light, FromBgr(0x00FFFFFF));
    label->setPalette(p);
}

void SetText(QLabel* label, const Text& text) {
    const QString value = QString::fromStdU16String(text);
    if (label->text() != value) label->setText(value);
}

}  // namespace

MainWindow::MainWindow(MainWindowEvents& events) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), events_(events) {
    setFixedSize(Px(3240), Px(5655));
    setWindowTitle(QStringLiteral("ZANDREL"));
    setWindowIcon(QIcon(QStringLiteral(":/zandrel/zandrel.svg")));
    setFont(MakeFont(FontFace::Gothic, 12, true, true));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    installEventFilter(this);

    BuildTitleStrip();
    BuildDisplay();
    BuildFunctionStrip();
    BuildKeypad();
}

void MainWindow::BuildTitleStrip() {
    title_ = MakeLabel(this, TwipRect(120, 120, 2535, 315), MakeFont(FontFace::Arial, 11.25, true, true), Qt::AlignHCenter);
    title_->setText(QStringLiteral("Zandrel"));
    title_->setAutoFillBackground(true);
    SetColors(title_, 0x00C0C0C0, kBlack);
    GiveBorder(title_);

    auto* iconize = new QPushButton(QStringLiteral("▼"), this);
    iconize->setGeometry(TwipRect(2700, 120, 435, 315));
    iconize->setFont(MakeFont(FontFace::Gothic, 9.75, true));
    iconize->setFocusPolicy(Qt::NoFocus);
    functions_[static_cast<int>(FunctionKey::Iconize)] = iconize;
    connect(iconize, &QPushButton::clicked, this, [this] { events_.FunctionClicked(FunctionKey::Iconize); });
}

void MainWindow::BuildDisplay() {
    // Created first, so the display labels lie above it.
    disp_back_ = MakeLabel(this, TwipRect(120, 480, 3015, 735), font(), Qt::AlignRight);
    disp_back_->setAutoFillBackground(true);
    SetColors(disp_back_, kCyan, kBlack);
    GiveBorder(disp_back_);

    mode_ = MakeLabel(this, TwipRect(240, 600, 2175, 255), MakeFont(FontFace::Gothic, 8.25, true, true), Qt::AlignLeft);
    enzansi_ = MakeLabel(this, TwipRect(2640, 600, 375, 255), MakeFont(FontFace::Gothic, 9.75), Qt::AlignLeft);
    hugou_ = MakeLabel(this, TwipRect(240, 900, 255, 255), MakeFont(FontFace::Gothic, 9), Qt::AlignLeft);
    disp_ = MakeLabel(this, TwipRect(120, 840, 2955, 375), MakeFont(FontFace::Gothic, 11.25, true, true), Qt::AlignRight);
    for (QLabel* label : {disp_, mode_, enzansi_, hugou_}) SetColors(label, kCyan, kBlack);
    hugou_->setText(QStringLiteral("Label1"));
    enzansi_->setText(QStringLiteral("Label2"));
}

void MainWindow::BuildFunctionStrip() {
    // Created before the function keys, so it lies behind them.
    enter_capt_ = new QWidget(this);
    enter_capt_->setGeometry(TwipRect(180, 1380, 2895, 495));
    enter_capt_->setAutoFillBackground(true);
    SetColors(enter_capt_, kDarkGrey, kDarkGrey);
    enter_capt_->setFocusPolicy(Qt::StrongFocus);
    enter_capt_->installEventFilter(this);

    struct Place {
        FunctionKey key;
        const char16_t* caption;
        int left, width, height;
        double points;
    };
    static constexpr Place kStrip[] = {
        {FunctionKey::Off, u"OFF", 300, 495, 375, 9.75},
        {FunctionKey::Clip, u"CLIP", 840, 495, 375, 8.25},
        {FunctionKey::His, u"HIS", 1380, 495, 375, 9.75},
        {FunctionKey::Time, u"Time", 1920, 492, 372, 8.25},
        {FunctionKey::About, u"?", 2460, 495, 375, 9.75},
    };
    for (const Place& p : kStrip) {
        auto* button = new QPushButton(QString::fromUtf16(p.caption), this);
        button->setGeometry(TwipRect(p.left, 1440, p.width, p.height));
        button->setFont(MakeFont(FontFace::Gothic, p.points));
        button->setFocusPolicy(Qt::NoFocus);
        functions_[static_cast<int>(p.key)] = button;
        const FunctionKey key = p.key;
        connect(button, &QPushButton::clicked, this, [this, key] { events_.FunctionClicked(key); });
    }
}

void MainWindow::BuildKeypad() {
    for (const KeyPlace& k : kKeypad) {
        const QRect face = TwipRect(k.left, k.top, IsWide(k.id) ? kWideFaceWidth : kFaceWidth, kFaceHeight);
        auto* key = new KeyFaceWidget(k.id, face, CaptionRect(k.id), MakeFont(k.font, k.points, k.bold, k.italic), this);
        key->pressed = [this](KeyId id) { events_.KeyPressed(id); };
        key->released = [this](KeyId id) { events_.KeyReleased(id); };
        keys_[static_cast<int>(k.id)] = key;
    }
}

void MainWindow::Mirror(const Calculator& c) {
    for (int i = 0; i < kKeyCount; ++i) keys_[i]->Mirror(c.pad.keys[i]);
    SetText(disp_, c.display.value);
    SetText(hugou_, c.display.sign);
    SetText(enzansi_, c.display.operatorSymbol);
    SetText(mode_, c.display.modeName);
    SetText(title_, c.display.title);
    const QString caption = QString::fromStdU16String(c.display.windowCaption);
    if (windowTitle() != caption) setWindowTitle(caption);
}

void MainWindow::focusEntryTarget() {
    if (isVisible() && !isMinimized()) activateWindow();
    enter_capt_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, DrawingPixmap(Drawing::Panel, size(), devicePixelRatioF()));
    // The raised frame around the function strip.
    const QPointF a(Px(3120), Px(1320)), b(Px(120), Px(1320)), c(Px(120), Px(1920)), d(Px(3120), Px(1920));
    painter.setPen(QPen(FromBgr(0x00C0C0C0), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(a, b);
    painter.drawLine(b, c);
    painter.setPen(QPen(FromBgr(kBlack), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(d, c);
    painter.drawLine(d, a);
    painter.end();
    if (!painted_once_) {
        painted_once_ = true;
        if (firstPainted) firstPainted();
    }
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!childAt(event->position().toPoint())) events_.SurfaceMouseMove();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_once_ && !event->spontaneous()) {
        shown_once_ = true;
        events_.Resized();
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (bool(old & Qt::WindowMinimized) != isMinimized()) events_.Resized();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        enter_capt_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    events_.ClosedBySystem();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == this || watched == enter_capt_) && KeyEvent(event)) return true;
    return QWidget::eventFilter(watched, event);
}

// Every key reaches the window's handlers before any control sees it.
bool MainWindow::KeyEvent(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = VirtualKey(key->key(), key->modifiers());
    if (event->type() == QEvent::KeyPress) {
        events_.KeyboardDown(code);  // auto-repeated presses run again
    } else if (!key->isAutoRepeat()) {
        events_.KeyboardUp(code);
    }
    return true;
}

}  // namespace zandrel::gui
