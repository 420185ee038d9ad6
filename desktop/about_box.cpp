#include "desktop/about_box.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QShowEvent>

#include "desktop/look.h"
#include "desktop/window_kind.h"

namespace zandrel::gui {

namespace {

// The box's own area, inside the title bar and border: its frame and OK
// button reach down to 2550 twips, so a title bar taken off these 2640
// would cut them off.
const QSize kInner(toPixels(3990), toPixels(2640));

// A label that is never narrower or lower than its text.
void growWithText(QLabel* label) {
    const QSize needed = label->sizeHint();
    label->resize(std::max(label->width(), needed.width()), std::max(label->height(), needed.height()));
}

QFrame* makeFrame(QWidget* parent, QRect place) {
    auto* frame = new QFrame(parent);
    frame->setGeometry(place);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

}  // namespace

AboutBox::AboutBox(QWidget* owner, AboutEvents& events, Look& look, const Text& title, const Text& version,
                   const Text& platform)
    // A tool window: a dialog would be listed in the window manager's window
    // list (openbox lists every dialog), which the box is not to be.
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      events_(events) {
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(builtInIcon("about"));
    setFixedSize(kInner);
    setModal(false);
    // Its own grey with its own black text, as the main window keeps its
    // colours: a dark palette's light text would not read on the grey. The
    // OK button keeps the palette's colours, both of them.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x00));
    setPalette(p);
    setAutoFillBackground(true);

    QFrame* frame = makeFrame(this, twipRect(90, 60, 3735, 2490));
    // The title and the OK button in the main window's fonts, which draw
    // without shaping as there (their texts have no kerned pairs), so they
    // share its font engines; the version and platform lines are kerned.
    title_ = makeLabel(frame, twipRect(120, 240, 690, 285), withoutShaping(look.makeFont(FontFace::Arial, 11.25, true, true)), Qt::AlignLeft,
                       QString::fromStdU16String(title));
    title_->setFrameStyle(QFrame::Box | QFrame::Plain);
    title_->setLineWidth(1);
    growWithText(title_);
    version_ = makeLabel(frame, twipRect(840, 600, 2670, 225), look.makeFont(FontFace::Arial, 9, false, true), Qt::AlignRight,
                         QString::fromStdU16String(version));
    growWithText(version_);
    platform_ = makeLabel(frame, twipRect(720, 825, 2775, 255), look.makeFont(FontFace::Arial, 9, false, true), Qt::AlignRight,
                          QString::fromStdU16String(platform));
    makeFrame(frame, twipRect(120, 1080, 3495, 135));
    QLabel* copyright = makeLabel(frame, twipRect(105, 1320, 3525, 225), look.makeFont(FontFace::Gothic, 11.25),
                                  Qt::AlignHCenter, QStringLiteral("(C) 1997 Zandrel"));
    copyright->setWordWrap(true);
    growWithText(copyright);
    QLabel* mail = makeLabel(frame, twipRect(120, 1680, 3495, 255), look.makeFont(FontFace::Arial, 8.25), Qt::AlignHCenter,
                             QStringLiteral("Reports and questions: see the README"));
    mail->setWordWrap(true);

    ok_ = new QPushButton(QStringLiteral("OK"), frame);
    ok_->setGeometry(twipRect(2520, 1995, 1095, 375));
    ok_->setFont(withoutShaping(look.makeFont(FontFace::Gothic, 9.75)));
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] { events_.aboutClosedByUser(); });

    // The icon lies above the frame.
    auto* picture = new QLabel(this);
    picture->setGeometry(twipRect(240, 645, 480, 480));
    picture->setPixmap(builtInPicture("zandrel", 32));
    picture->resize(32, 32);
    picture->raise();
}

bool AboutBox::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) {
        if (updateFrameMargins(this, frame_)) events_.aboutFrameChanged();
    }
    return handled;
}

// Shown by the program, the box is not mapped yet.
void AboutBox::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) declareWindowKind(this, WindowKind::Companion);
    QDialog::showEvent(event);
}

void AboutBox::closeEvent(QCloseEvent* event) {
    event->accept();
    events_.aboutClosedByUser();
}

// Escape would close the box behind the model's back; it closes it as the
// close command does.
void AboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        events_.aboutClosedByUser();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zandrel::gui
