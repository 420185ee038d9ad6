// One key of the keypad as one widget: the face drawing, the caption on it
// and the input area under it.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>

#include "engine/keypad/keypad_model.h"

namespace zandrel::gui {

class Look;

// What a key tells of the mouse.
class KeyEvents {
public:
    virtual ~KeyEvents() = default;
    virtual void mousePressedOnKey(Command key) = 0;
    virtual void mouseReleasedOnKey(Command key) = 0;
};

class KeyFaceWidget final : public QWidget {
public:
    // face: the key's rectangle in the window; caption: the caption label's
    // rectangle inside the face. Both in logical pixels.
    KeyFaceWidget(Command id, QRect face, QRect caption, QFont font, QWidget* parent, KeyEvents& events, Look& look);

    Command id() const { return id_; }

    // Brings the widget in line with the key's model, touching only what
    // differs. The button's enabled state is the widget's own.
    void mirror(const KeyState& key);

    Face shownFace() const { return face_; }
    QString caption() const { return caption_; }
    // What a screen reader says for the key, in the user's language; a mode
    // key's name follows its caption.
    QString spokenName() const;
    QColor captionColour() const { return color_; }

    // A press and a release as the mouse gives them: any mouse button
    // presses the key; the release goes to the key that took the press,
    // wherever the pointer is then. An accessible press gives both.
    void press() { events_.mousePressedOnKey(id_); }
    void release() { events_.mouseReleasedOnKey(id_); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Command id_;
    KeyEvents& events_;
    Look& look_;
    QRect captionRect_;
    Face face_ = Face::None;
    QString caption_;
    QColor color_;
    std::optional<Colour> colourShown_;  // the model's colour that color_ draws
    const char* spokenName_;  // English, as the row names it
    bool mirrored_ = false;
};

}  // namespace zandrel::gui
