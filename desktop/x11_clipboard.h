// The X clipboard asked without waiting for the answer. Qt's own clipboard
// waits for another program's answer with the event loop stopped (5 s a
// question, several questions a paste); here the question goes out, the
// window goes on, and the answer comes in as an X event, or does not come
// and the question is given up.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace zandrel::gui {

class X11Clipboard final {
public:
    // How long the owner of the clipboard, or the clipboard keeper, is given
    // to answer: the whole text, all its parts where it comes in parts.
    static constexpr int kAnswerMs = 1000;
    // The largest text taken. A pasted value is a few dozen characters;
    // this is far above anything a paste enters, even with blanks or zeros
    // around it, and above what one X request carries, so that a text an
    // ordinary owner sends in parts still arrives, while what the window
    // holds of a hostile owner's endless text stays a few megabytes.
    static constexpr int kMaxTextBytes = 2 * 1024 * 1024;

    // Null on a platform other than X11.
    static std::unique_ptr<X11Clipboard> open();
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // A question is out and its answer has not come.
    bool waiting() const;
    // The connection to the display still works.
    bool connected() const;
    // The window that owns the clipboard now, as the display says.
    unsigned clipboardOwner() const;

    // Asks the clipboard's owner once for its text (as UTF-8, else as the
    // owner's text). `done` runs from the event loop with the text, empty
    // where the clipboard has no owner or no text; or with nothing when the
    // owner has not answered in time, sends more than kMaxTextBytes, or
    // answers with something that is no text (an image, a number, another
    // selection): the transfer is then given up.
    void readText(std::function<void(std::optional<QString>)> done);

    // Where a clipboard keeper runs, asks it to keep the clipboard's content
    // once this program has gone; `done` runs from the event loop when it has
    // answered or has been given up. A text still being read is dropped.
    void handOver(std::function<void()> done);

private:
    class Connection;
    explicit X11Clipboard(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

}  // namespace zandrel::gui
