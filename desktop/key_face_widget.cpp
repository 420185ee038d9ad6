#include "desktop/key_face_widget.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include "desktop/look.h"
#include "desktop/translations.h"

namespace zandrel::gui {

namespace {

// The wide pressed face shares the pressed drawing, since the pixmap is requested at the widget's
// own size.
Drawing drawingOf(Face picture) {
    return picture == Face::Pressed || picture == Face::WidePressed ? Drawing::PressedKey
                                                                      : Drawing::ReleasedKey;
}

}  // namespace

KeyFaceWidget::KeyFaceWidget(Command id, QRect face, QRect caption, QFont font, QWidget* parent, KeyEvents& events,
                             Look& look)
    : QWidget(parent), id_(id), events_(events), look_(look), captionRect_(caption), spokenName_(commandRow(id).spokenName) {
    setGeometry(face);
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KeyFaceWidget::mirror(const KeyState& key) {
    bool repaint = false;
    if (face_ != key.face) {
        face_ = key.face;
        repaint = true;
    }
    const QStringView caption(key.caption.data(), static_cast<qsizetype>(key.caption.size()));
    if (caption_ != caption) {  // compared in place: the model is mirrored after every key
        caption_ = caption.toString();
        repaint = true;
    }
    if (!colourShown_ || *colourShown_ != key.captionColour) {
        colourShown_ = key.captionColour;
        color_ = QColor(key.captionColour.red, key.captionColour.green, key.captionColour.blue);
        repaint = true;
    }
    if (isEnabled() != key.enabled) setEnabled(key.enabled);
    if (repaint) update();
    // A mode key renamed by its new caption is told to a screen reader,
    // which reads the new name where the key is under its review. (The
    // names are the rows' own texts: the same name is the same pointer.)
    if (spokenName_ != key.spokenName) {
        spokenName_ = key.spokenName;
        if (mirrored_ && QAccessible::isActive()) {
            QAccessibleEvent renamed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    mirrored_ = true;
}

QString KeyFaceWidget::spokenName() const { return translated(spokenName_); }

void KeyFaceWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (face_ == Face::None) {
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));  // the face before its first picture
    } else {
        painter.drawPixmap(0, 0, look_.drawingPixmap(drawingOf(face_), size(), devicePixelRatioF()));
    }
    painter.setPen(color_);
    painter.setFont(font());
    painter.drawText(captionRect_, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption_);
}

void KeyFaceWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    press();
}

void KeyFaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    release();
}

// Moves over a key are the key's own, never the window surface's.
void KeyFaceWidget::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

}  // namespace zandrel::gui
