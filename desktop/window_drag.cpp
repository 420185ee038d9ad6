#include "desktop/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace zandrel::gui {

WindowDrag::WindowDrag(QWidget* handle) : QObject(handle), handle_(handle) { handle->installEventFilter(this); }

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != handle_) return false;
    QWidget* window = handle_->window();
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            // The window manager moves it from the press on, its own way
            // (snapping, edges, a move under a Wayland compositor); a
            // release without a move ends its move where it began.
            QWindow* handle = window->windowHandle();
            if (handle && handle->startSystemMove()) return false;
            pressed_ = true;
            byHand_ = false;
            pressedAt_ = mouse->globalPosition().toPoint();
            windowAtPress_ = window->pos();
            return false;  // the press itself does what it did
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!pressed_ || !(mouse->buttons() & Qt::LeftButton)) {
                pressed_ = byHand_ = false;
                return false;
            }
            // By hand: the window follows the pointer once it has gone
            // further than a click's jitter.
            const QPoint at = mouse->globalPosition().toPoint();
            if (!byHand_ && (at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return true;
            byHand_ = true;
            window->move(windowAtPress_ + (at - pressedAt_));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const bool dragged = byHand_;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressed_ = byHand_ = false;
            return dragged;
        }
        default: return false;
    }
}

}  // namespace zandrel::gui
