// A press and drag on a window's handle (the main window's title strip)
// moves the window: by the window manager where it takes the move
// (QWindow::startSystemMove, the only way on a Wayland compositor), else
// by hand, following the pointer. A click without a drag is left to the
// handle as before.
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace zandrel::gui {

class WindowDrag final : public QObject {
public:
    // Watches handle, a child of the window to move.
    explicit WindowDrag(QWidget* handle);

    // The window is being moved by hand now.
    bool movingByHand() const { return byHand_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* handle_;
    bool pressed_ = false;
    bool byHand_ = false;
    QPoint pressedAt_;       // the pointer on the screen at the press
    QPoint windowAtPress_;   // the window's top left then
};

}  // namespace zandrel::gui
