#include "desktop/x11_clipboard.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace zandrel::gui {

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they are released with free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// GetProperty counts in 32-bit units: one more than the bytes left room
// for shows a property that is too large.
std::uint32_t unitsFor(int bytes) { return static_cast<std::uint32_t>(bytes) / 4 + 1; }

// What the open question waits for: Asking for the owner's reply to a read, InParts for the next
// piece of a large text, HandingOver for the keeper's reply. Idle means no question is out.
enum class Step { Idle, Asking, InParts, HandingOver };

}  // namespace

// Qt's own X connection, so that the question goes to the display the
// windows are on; the answers are taken out of Qt's event stream before Qt
// sees them.
class X11Clipboard::Connection final : public QAbstractNativeEventFilter {
public:
    explicit Connection(xcb_connection_t* connection);
    ~Connection() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    bool waiting() const { return step_ != Step::Idle; }
    bool connected() const { return xcb_connection_has_error(c_) == 0; }
    xcb_window_t clipboardOwner() const { return selectionOwner(clipboard_); }
    void readText(std::function<void(std::optional<QString>)> done);
    void handOver(std::function<void()> done);

private:
    xcb_atom_t intern(const char* name);
    xcb_window_t selectionOwner(xcb_atom_t selection) const;
    xcb_window_t newWindow();
    void ask(xcb_atom_t selection, xcb_atom_t target);
    void answered(const xcb_selection_notify_event_t& event);
    void partArrived();
    bool isText(const xcb_get_property_reply_t& reply) const;
    void giveUp();
    void timedOut();
    void finishRead(std::optional<QString> text);
    void finishHandOver();
    void endQuestion();
    QString decoded(xcb_atom_t type, const QByteArray& bytes) const;

    xcb_connection_t* c_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t clipboard_, utf8_, text_, compoundText_, plainUtf8_, incr_, keeper_, saveTargets_, property_;
    Step step_ = Step::Idle;
    // The window the answer goes to: a new one for every question, so that
    // a late answer to a question given up is no answer to the next one.
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t asked_ = XCB_NONE;
    xcb_atom_t partsType_ = XCB_NONE;
    QByteArray parts_;
    std::function<void(std::optional<QString>)> textDone_;
    std::function<void()> handOverDone_;
    // The question's one deadline, for the timer and for a stream of parts
    // that could keep the timer from its turn.
    QTimer timer_;
    QDeadlineTimer deadline_;
};

X11Clipboard::Connection::Connection(xcb_connection_t* connection) : c_(connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c_));
    if (screens.rem > 0) root_ = screens.data->root;
    clipboard_ = intern("CLIPBOARD");
    utf8_ = intern("UTF8_STRING");
    text_ = intern("TEXT");
    compoundText_ = intern("COMPOUND_TEXT");
    plainUtf8_ = intern("text/plain;charset=utf-8");
    incr_ = intern("INCR");
    keeper_ = intern("CLIPBOARD_MANAGER");
    saveTargets_ = intern("SAVE_TARGETS");
    property_ = intern("_ZANDREL_SELECTION");
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { timedOut(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// Callbacks not yet posted are dropped without being called. The application object may already be
// gone, hence the check.
X11Clipboard::Connection::~Connection() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    textDone_ = nullptr;
    handOverDone_ = nullptr;
    endQuestion();
}

xcb_atom_t X11Clipboard::Connection::intern(const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

// Waits for the X server alone, not for another program. A failed request looks the same as a
// selection without an owner.
xcb_window_t X11Clipboard::Connection::selectionOwner(xcb_atom_t selection) const {
    Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection), nullptr));
    return reply ? reply->owner : XCB_NONE;
}

xcb_window_t X11Clipboard::Connection::newWindow() {
    const xcb_window_t window = xcb_generate_id(c_);
    // Parts of a large text show up as property changes, which the server reports just to clients
    // that selected them. The window is never mapped.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    return window;
}

bool X11Clipboard::Connection::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (window_ == XCB_NONE || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Events sent by another client carry the top bit, so a selection answer, number 31, can
    // arrive as 159; the mask brings it back to 31.
    switch (event->response_type & 0x7f) {
        case XCB_SELECTION_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify->requestor != window_) return false;
            answered(*notify);
            return true;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->window != window_) return false;
            // Other changes on this window are swallowed unused: the deletions made by our own
            // reads, and the owner's first write, which is read when its selection event arrives.
            if (step_ == Step::InParts && change->atom == property_ && change->state == XCB_PROPERTY_NEW_VALUE)
                partArrived();
            return true;
        }
        default:
            return false;
    }
}

void X11Clipboard::Connection::readText(std::function<void(std::optional<QString>)> done) {
    textDone_ = std::move(done);
    step_ = Step::Asking;
    window_ = newWindow();
    timer_.start(kAnswerMs);
    deadline_.setRemainingTime(kAnswerMs);
    ask(clipboard_, utf8_);
}

// The deadline is the question's, set once: a second question (the owner's
// own text type) and every part of a text in parts come within it.
void X11Clipboard::Connection::ask(xcb_atom_t selection, xcb_atom_t target) {
    asked_ = target;
    xcb_convert_selection(c_, window_, selection, target, property_, XCB_CURRENT_TIME);
    xcb_flush(c_);
}

void X11Clipboard::Connection::answered(const xcb_selection_notify_event_t& event) {
    if (step_ == Step::HandingOver) {
        finishHandOver();
        return;
    }
    if (step_ != Step::Asking) return;
    // An answer about another selection, or put in another property, is
    // not the clipboard's text.
    if (event.selection != clipboard_ || (event.property != XCB_NONE && event.property != property_)) {
        giveUp();
        return;
    }
    if (event.property == XCB_NONE) {
        // No UTF-8: the owner's own text type; no text at all: an empty text.
        if (asked_ == utf8_) {
            ask(clipboard_, text_);
        } else {
            finishRead(QString());
        }
        return;
    }
    // At most one unit more than the largest text: a larger value is not
    // read, only seen to be larger.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c_, xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, unitsFor(kMaxTextBytes)),
        nullptr));
    if (!reply || reply->type == XCB_NONE) {
        finishRead(QString());
        return;
    }
    if (reply->type == incr_) {
        // A large text comes in parts: each part follows the deletion of the
        // one before (this read deleted the announcement, which gives at
        // least the size to come).
        const bool sized = reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4;
        if (sized && *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) >
                         static_cast<std::uint32_t>(kMaxTextBytes)) {
            giveUp();
            return;
        }
        step_ = Step::InParts;
        partsType_ = XCB_NONE;
        parts_.clear();
        xcb_flush(c_);
        return;
    }
    const int length = xcb_get_property_value_length(reply.get());
    if (!isText(*reply) || reply->bytes_after > 0 || length > kMaxTextBytes) {
        giveUp();
        return;
    }
    finishRead(decoded(reply->type, QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length)));
}

void X11Clipboard::Connection::partArrived() {
    if (deadline_.hasExpired()) {
        giveUp();
        return;
    }
    const int room = kMaxTextBytes - static_cast<int>(parts_.size());
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c_, xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, unitsFor(room)), nullptr));
    if (!reply) {
        giveUp();
        return;
    }
    const int length = xcb_get_property_value_length(reply.get());
    if (length == 0 && reply->bytes_after == 0) {  // the last part
        finishRead(decoded(partsType_ != XCB_NONE ? partsType_ : reply->type, parts_));
        return;
    }
    // Every part is text of the first part's type, and all of them together
    // no more than the largest text.
    if (!isText(*reply) || (partsType_ != XCB_NONE && reply->type != partsType_) || reply->bytes_after > 0 ||
        length > room) {
        giveUp();
        return;
    }
    partsType_ = reply->type;
    parts_.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
    xcb_flush(c_);
}

// Text is what the owner says is text, in bytes: UTF-8, Latin-1 or the
// owner's own text type; an image, a number or a list of atoms is not.
bool X11Clipboard::Connection::isText(const xcb_get_property_reply_t& reply) const {
    const xcb_atom_t t = reply.type;
    return reply.format == 8 &&
           (t == utf8_ || t == plainUtf8_ || t == XCB_ATOM_STRING || t == text_ || t == compoundText_);
}

// The transfer is dropped: the property the owner writes into is deleted and
// the window that listens for its parts goes (with endQuestion), so that
// nothing more is read, and the paste gets the refusal beep.
void X11Clipboard::Connection::giveUp() {
    if (window_ != XCB_NONE) xcb_delete_property(c_, window_, property_);
    finishRead(std::nullopt);
}

// Latin-1 for STRING and for COMPOUND_TEXT (whose Latin-1 part is all a
// number needs); UTF-8 for the others (UTF8_STRING, text/plain;charset=utf-8,
// and TEXT where an owner names that as the type).
QString X11Clipboard::Connection::decoded(xcb_atom_t type, const QByteArray& bytes) const {
    if (type == XCB_ATOM_STRING || type == compoundText_) return QString::fromLatin1(bytes);
    return QString::fromUtf8(bytes);
}

void X11Clipboard::Connection::timedOut() {
    if (step_ == Step::HandingOver) {
        finishHandOver();
    } else if (step_ != Step::Idle) {
        finishRead(std::nullopt);
    }
}

// The answer is given to the caller from the event loop, never from inside
// Qt's event handling.
void X11Clipboard::Connection::finishRead(std::optional<QString> text) {
    // The callback is taken out and the state cleared first, so that by the time it runs step_ is
    // Idle and it can start a new question.
    std::function<void(std::optional<QString>)> done = std::move(textDone_);
    textDone_ = nullptr;
    endQuestion();
    if (done) QTimer::singleShot(0, &timer_, [done = std::move(done), text = std::move(text)] { done(text); });
}

void X11Clipboard::Connection::handOver(std::function<void()> done) {
    textDone_ = nullptr;
    endQuestion();
    handOverDone_ = std::move(done);
    if (selectionOwner(keeper_) == XCB_NONE) {
        finishHandOver();
        return;
    }
    step_ = Step::HandingOver;
    window_ = newWindow();
    timer_.start(kAnswerMs);
    ask(keeper_, saveTargets_);
}

void X11Clipboard::Connection::finishHandOver() {
    std::function<void()> done = std::move(handOverDone_);
    handOverDone_ = nullptr;
    endQuestion();
    if (done) QTimer::singleShot(0, &timer_, [done = std::move(done)] { done(); });
}

// Destroying the window cuts off late answers: with window_ reset, the event filter no longer
// matches them. Calling this with no question out does no harm.
void X11Clipboard::Connection::endQuestion() {
    timer_.stop();
    if (window_ != XCB_NONE) {
        xcb_destroy_window(c_, window_);
        xcb_flush(c_);
    }
    window_ = XCB_NONE;
    step_ = Step::Idle;
    parts_ = QByteArray();
}

std::unique_ptr<X11Clipboard> X11Clipboard::open() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || xcb_connection_has_error(x11->connection())) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(std::make_unique<Connection>(x11->connection())));
}

X11Clipboard::X11Clipboard(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
// Defined here because unique_ptr needs the complete Connection to delete it, and the header just
// declares that class.
X11Clipboard::~X11Clipboard() = default;

bool X11Clipboard::waiting() const { return connection_->waiting(); }
bool X11Clipboard::connected() const { return connection_->connected(); }
unsigned X11Clipboard::clipboardOwner() const { return connection_->clipboardOwner(); }

void X11Clipboard::readText(std::function<void(std::optional<QString>)> done) {
    // A read asked for while a question is out is ignored and its done is never called, so a
    // caller should look at waiting() first.
    if (connection_->waiting()) return;
    connection_->readText(std::move(done));
}

void X11Clipboard::handOver(std::function<void()> done) { connection_->handOver(std::move(done)); }

}  // namespace zandrel::gui
