// The clock's second-by-second repaint, sent to the X server in the core
// protocol instead of through shared memory.
#pragma once

#include <QRect>
#include <cstdint>

class QWidget;

namespace zandrel::gui {

// Qt sends a window's pixels to the X server from an image in shared
// memory. Before it draws again into a part of the image it has sent, it
// waits until the server has read it: a round trip, whose reply wakes Qt's
// X reader thread and then the waiting main thread. The clock draws into
// the same place every second, so each tick paid the round trip for the
// tick before: three wakeups a second instead of the timer's one. Here the
// tick draws the window's rectangle into Qt's image as Qt's repaint would
// (so the image stays what the window shows: an expose, or any repaint of
// Qt's own, shows the same), and the server gets those rows in a PutImage
// request, which has no reply; as Qt did not send them from shared memory,
// the next tick has nothing to wait for. The first tick asks the window's
// depth and visual once.
class ClockRepaint {
public:
    explicit ClockRepaint(QWidget& window) : window_(window) {}
    ~ClockRepaint();
    ClockRepaint(const ClockRepaint&) = delete;
    ClockRepaint& operator=(const ClockRepaint&) = delete;

    // Whether a repaint can go this way now: the window on an X screen, and
    // a server that takes Qt's image as it is.
    bool ready() const;
    // Paints the window's rectangle area (its own coordinates) and shows it
    // on the screen. False when it could not: Qt's own repaint is then the
    // way.
    bool repaint(const QRect& area);

private:
    bool prepare();

    QWidget& window_;
    std::uint32_t drawable_ = 0;  // the window the graphics context is for
    std::uint32_t context_ = 0;
    std::uint8_t depth_ = 0;
    bool refused_ = false;  // the server's image format is not the image's
};

}  // namespace zandrel::gui
