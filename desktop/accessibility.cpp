#include "desktop/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>

#include "desktop/history_window.h"
#include "desktop/main_window.h"
#include "desktop/translations.h"
#include "engine/session/session.h"
#include "engine/speech/spoken_value.h"

namespace zandrel::gui {

namespace {

// Object names and properties that tell the interfaces their widgets.
const char kEntryName[] = "zandrelDisplay";         // the focus target, read as the display
const char kAnnouncerName[] = "zandrelAnnouncement";  // the announcement under it
const char kFolded[] = "zandrelFolded";             // drawn parts of the display, left out of the tree
const char kKeyName[] = "zandrelKeyboardKey";       // a function key's keyboard key
const char kListenedMenu[] = "zandrelListenedMenu";  // a menu of ours, its items as below

// The key binding of a press action, as mnemonic;key sequence;accelerator:
// screen readers say the accelerator ("keypad plus").
QStringList keyBinding(const QString& key) {
    if (key.isEmpty()) return {};
    return {QStringLiteral(";;") + key};
}

// What the display said at the last change.
struct Announced {
    QString reading;  // the display in words, the mode first
    int mode = -1;
    bool clock = false;
    bool about = false;
    bool history = false;
    bool started = false;  // the program had started: changes from here on are announced
};

// What a reading was made of: the display, whether an operand was being
// typed, and the language of its words (how many changes of language the
// application had seen).
struct ReadingSource {
    DisplayRecord display;
    bool typing = false;
    int language = 0;
    friend bool operator==(const ReadingSource&, const ReadingSource&) = default;
};

// The announcement under the display, a plain object: its text, and the
// record of the last change, which every key reads and writes.
class Announcer final : public QObject {
public:
    explicit Announcer(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kAnnouncerName)); }

    QString text;  // the last announcement
    Announced last;
    // How to open the menu, said with the display until the first change
    // is announced: the first thing a screen reader's user hears at start.
    QString menuHint;
    // What last.reading was made of, where it is known; the same display in
    // the same language reads the same.
    std::optional<ReadingSource> readFrom;
};

// A press through an assistive tool runs after the tool's call has
// returned: a press may open a modal message box, and the tool would wait
// for its answer until the box is closed.
void pressLater(QObject* context, std::function<void()> press) {
    QTimer::singleShot(0, context, std::move(press));
}

// The key as a push button: its name, its enabled state and its face, its
// keyboard key, and a press that takes the same path as a mouse click.
class KeyAccessible final : public QAccessibleWidget {
public:
    explicit KeyAccessible(KeyFaceWidget* key) : QAccessibleWidget(key, QAccessible::Button) {}

    KeyFaceWidget* key() const { return static_cast<KeyFaceWidget*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return key()->spokenName();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;  // the keyboard's focus stays on the display
        const Face face = key()->shownFace();
        s.pressed = face == Face::Pressed || face == Face::WidePressed;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action != pressAction() || !key()->isEnabled()) return;  // as a click: a disabled key takes no press
        QPointer<KeyFaceWidget> k = key();
        pressLater(k, [k] {
            if (!k || !k->isEnabled()) return;
            k->press();
            if (k) k->release();
        });
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? keyBinding(keyboardKeyName(key()->id())) : QStringList();
    }
};

// A function key (OFF, CLIP, HIS, Time, ?, the minimise key) as a push
// button that is never focused, with its letter key and a later press.
class FunctionKeyAccessible final : public QAccessibleWidget {
public:
    explicit FunctionKeyAccessible(QPushButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action != pressAction() || !button()->isEnabled()) return;
        QPointer<QPushButton> b = button();
        pressLater(b, [b] {
            if (b && b->isEnabled()) b->click();
        });
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? keyBinding(button()->property(kKeyName).toString()) : QStringList();
    }
};

// A window as a frame. The main window leaves out the labels the display
// is drawn with: the display object reads them as one.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> list = children();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        return int(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> children() const {
        QList<QWidget*> list;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && !w->property(kFolded).toBool()) list.push_back(w);
        }
        return list;
    }
};

QRect screenRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

MainWindow* mainWindowOf(const QWidget* w) { return w ? dynamic_cast<MainWindow*>(w->window()) : nullptr; }

// The display, in words, where the keyboard focus rests: the widget that
// takes every key, shown at the display's place. Its child is the
// announcement of the last change.
class DisplayAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DisplayAccessible(QWidget* entry) : QAccessibleWidget(entry, QAccessible::StatusBar) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name: return translated(QT_TRANSLATE_NOOP("Zandrel", "Display"));
            case QAccessible::Value: return reading();
            case QAccessible::Description: {
                const Announcer* a = announcer();
                return a ? a->last.reading + a->menuHint : QString();
            }
            default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    QRect rect() const override {
        const MainWindow* window = mainWindowOf(widget());
        return window ? screenRect(window->displayBack()) : QAccessibleWidget::rect();
    }

    int childCount() const override { return announcer() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        QObject* a = announcer();
        return index == 0 && a ? QAccessible::queryAccessibleInterface(a) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() && child->object() == announcer() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The text interface, over the reading.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString r = reading();
        start = qBound(0, start, int(r.size()));
        end = end < 0 ? int(r.size()) : qBound(start, end, int(r.size()));
        return r.mid(start, end - start);
    }
    int characterCount() const override { return int(reading().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    // The display in words, as last announced.
    QString reading() const {
        const Announcer* a = announcer();
        return a ? a->last.reading : QString();
    }
    Announcer* announcer() const {
        for (QObject* child : widget()->children())
            if (auto* a = dynamic_cast<Announcer*>(child)) return a;
        return nullptr;
    }
};

// The announcement: a notification in the display that shows anew with
// every change, which screen readers speak as it appears.
class AnnouncementAccessible final : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(QObject* announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<const Announcer*>(object())->text : QString();
    }
    // Never on screen by itself: the display shows what it says, and a
    // reader going over the window reads the display.
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = true;
        return s;
    }
    QRect rect() const override {
        QAccessibleInterface* display = parent();
        return display ? display->rect() : QRect();
    }
};

// A message box as an alert: its title names it, its text label reads the
// message.
class MessageBoxAccessible final : public QAccessibleWidget {
public:
    explicit MessageBoxAccessible(QMessageBox* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    // Qt's own boxes (the file dialog's "already exists" question) carry an
    // icon, and a screen reader passes over their text: their name says it.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const auto* box = static_cast<const QMessageBox*>(widget());
            if (box->icon() == QMessageBox::NoIcon) return box->windowTitle();
            return box->windowTitle() + QStringLiteral(": ") + QString(box->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        return QAccessibleWidget::text(t);
    }
};

// The menu an item of ours lies in.
QMenu* menuOf(const QAction* action) {
    for (QObject* o : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o); menu && menu != action->menu()) return menu;
    return nullptr;
}

// An item of a menu, as a listener needs it: an option's state is spoken
// either way ("not checked" too); an item that
// opens a submenu says so; the key that does the same is the accelerator a
// screen reader speaks; a disabled item is there, unavailable.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    bool isValid() const override { return action_ && menu_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && action_ && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu())
                                                        : nullptr;
    }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && action_ && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!action_) return {};
        switch (t) {
            case QAccessible::Name: return QString(action_->text()).remove(QLatin1Char('&'));
            case QAccessible::Accelerator: return action_->shortcut().toString(QKeySequence::NativeText);
            // Qt cannot tell a screen reader that an item can be checked,
            // only that it is: the description says the other state.
            case QAccessible::Description:
                if (action_->menu()) return translated(QT_TRANSLATE_NOOP("Zandrel", "submenu"));
                if (action_->isCheckable() && !action_->isChecked())
                    return translated(QT_TRANSLATE_NOOP("Zandrel", "not checked"));
                return {};
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = menu_->actionGeometry(action_);
        return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
    }
    // A menu counts only its items and separators among its children.
    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.focusable = true;
        s.focused = menu_->isVisible() && menu_->activeAction() == action_;
        s.selected = s.focused;
        s.disabled = !action_->isEnabled();
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.invisible = !action_->isVisible() || !menu_->isVisible();
        s.hasPopup = action_->menu() != nullptr;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !isValid() || !action_->isEnabled()) return;
        QPointer<QMenu> menu = menu_.data();
        QPointer<QAction> action = action_.data();
        pressLater(menu, [menu, action] {
            if (!menu || !action) return;
            menu->setActiveAction(action);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &press);
        });
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name != pressAction() || !action_ || action_->shortcut().isEmpty()) return {};
        return keyBinding(action_->shortcut().toString(QKeySequence::NativeText));
    }

private:
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    if (!object) return nullptr;
    if (auto* action = qobject_cast<QAction*>(object)) {
        QMenu* menu = menuOf(action);
        return menu && menu->property(kListenedMenu).toBool() ? new MenuItemAccessible(action, menu) : nullptr;
    }
    if (auto* key = dynamic_cast<KeyFaceWidget*>(object)) return new KeyAccessible(key);
    if (auto* announcer = dynamic_cast<Announcer*>(object)) return new AnnouncementAccessible(announcer);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (dynamic_cast<MainWindow*>(widget) || dynamic_cast<HistoryWindow*>(widget)) return new WindowAccessible(widget);
    if (auto* box = qobject_cast<QMessageBox*>(widget)) return new MessageBoxAccessible(box);
    // Told by the window they lie on, so that an interface asked for while
    // the window is still being built is already the right one.
    const MainWindow* window = mainWindowOf(widget);
    if (!window || window == widget) return nullptr;
    if (widget->objectName() == QLatin1String(kEntryName) || window->focusTarget() == widget)
        return new DisplayAccessible(widget);
    if (auto* button = qobject_cast<QPushButton*>(widget)) return new FunctionKeyAccessible(button);
    return nullptr;
}

// The announcer is the focus target's child (its only one).
Announcer* announcerOf(const MainWindow& window) {
    for (QObject* child : window.focusTarget()->children())
        if (auto* announcer = dynamic_cast<Announcer*>(child)) return announcer;
    return nullptr;
}

// The announcement shows anew: screen readers read its name as it appears.
void announce(MainWindow& window, const QString& words) {
    Announcer* announcer = announcerOf(window);
    if (!announcer || words.isEmpty()) return;
    announcer->text = words;
    if (!QAccessible::isActive()) return;
    QAccessibleEvent renamed(announcer, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}


QString qt(const Text& t) { return QString::fromStdU16String(t); }

QString trimmed(const Text& t) { return qt(t).trimmed(); }

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    (void)installed;
}

QString keyboardKeyName(Command key) { return translated(commandRow(key).keyboardName); }

void nameControls(MainWindow& window) {
    for (const CommandRow& row : commandTable()) {
        if (row.kind != CommandKind::FunctionKey) continue;
        QPushButton* button = window.functionButton(row.command);
        button->setProperty(kKeyName, translated(row.keyboardName));
        button->setAccessibleName(translated(row.spokenName));
    }
    for (QWidget* drawn : {static_cast<QWidget*>(window.displayBack()), static_cast<QWidget*>(window.value()),
                           static_cast<QWidget*>(window.sign()), static_cast<QWidget*>(window.operatorSymbol()),
                           static_cast<QWidget*>(window.modeName())})
        drawn->setProperty(kFolded, true);
    QWidget* entry = window.focusTarget();
    entry->setObjectName(QLatin1String(kEntryName));
    if (!announcerOf(window)) new Announcer(entry);
}

// Qt tells a screen reader of every key before the program sees it, but
// never that NumLock is on: a screen reader in its desktop layout then takes
// the keypad's keys for its own commands, as it does with NumLock off. With
// NumLock on the keypad types, so its keys go straight to the program: the
// event is delivered as the program's own, which Qt does not report.
bool Application::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::LanguageChange && receiver == this) {
        speechWords_.reset();
        ++languageChanges_;
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && event->spontaneous() &&
        QAccessible::isActive()) {
        auto* key = static_cast<QKeyEvent*>(event);
        constexpr quint32 kNumLockMask = 0x10;  // X's Mod2, where NumLock lives
        if ((key->modifiers() & Qt::KeypadModifier) && (key->nativeModifiers() & kNumLockMask)) {
            QKeyEvent own(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                          key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
            own.setTimestamp(key->timestamp());
            const bool handled = QApplication::notify(receiver, &own);
            event->setAccepted(own.isAccepted());
            return handled;
        }
    }
    return QApplication::notify(receiver, event);
}

namespace {

// Lets the keyboard rest on a disabled item, so that a listener going down
// the menu hears it as unavailable instead of never meeting it.
class ListenedMenuStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

void prepareMenu(QMenu& menu, bool byKeyboard) {
    QList<QMenu*> menus = menu.findChildren<QMenu*>(Qt::FindChildrenRecursively);
    menus.push_back(&menu);
    for (QMenu* m : menus) {
        m->setProperty(kListenedMenu, true);
        if (m->accessibleName().isEmpty())
            m->setAccessibleName(m == &menu ? translated(QT_TRANSLATE_NOOP("Zandrel", "Menu"))
                                            : QString(m->title()).remove(QLatin1Char('&')));
        if (screenReaderRunning()) {
            auto* style = new ListenedMenuStyle(m->style()->name());
            style->setParent(m);
            m->setStyle(style);
        }
    }
    if (!byKeyboard) return;
    // Opened from the keyboard, the first item is selected, so the menu is
    // read with it at once and Return takes it.
    QPointer<QMenu> m = &menu;
    QTimer::singleShot(0, &menu, [m] {
        if (!m || !m->isVisible() || m->activeAction()) return;
        for (QAction* a : m->actions()) {
            if (!a->isSeparator() && a->isVisible()) {
                m->setActiveAction(a);
                break;
            }
        }
    });
}

void announceNote(MainWindow& window, const QString& words) { announce(window, words); }

void announceNoteLater(MainWindow& window, const QString& words) {
    QPointer<MainWindow> w = &window;
    QTimer::singleShot(0, &window, [w, words] {
        if (w) announce(*w, words);
    });
}

QString copiedNote(const QString& text) {
    return text.isEmpty() ? QString() : translated(QT_TRANSLATE_NOOP("Zandrel", "Copied %1")).arg(text);
}

QString copiedLineNote(const TapeLine& line) {
    return translated(QT_TRANSLATE_NOOP("Zandrel", "Copied line, %1")).arg(qt(spokenTapeLine(line, spokenWords())));
}

QString copiedHistoryNote(int lines) {
    return lines == 1 ? translated(QT_TRANSLATE_NOOP("Zandrel", "Copied History, 1 line"))
                      : translated(QT_TRANSLATE_NOOP("Zandrel", "Copied History, %1 lines")).arg(lines);
}

// A Japanese item's mnemonic, "(&K)" after its name.
const QRegularExpression kMnemonic(QStringLiteral("\\(&.\\)$"));

QString toggledNote(const CommandRow& option, bool on) {
    const QString name = QString(translated(option.menuText)).remove(kMnemonic).remove(QLatin1Char('&')).trimmed();
    return on ? translated(QT_TRANSLATE_NOOP("Zandrel", "%1, on")).arg(name)
              : translated(QT_TRANSLATE_NOOP("Zandrel", "%1, off")).arg(name);
}

QString historyHiddenNote() { return translated(QT_TRANSLATE_NOOP("Zandrel", "History is hidden; L shows it")); }

void tellLineFocused(QListWidget* list) {
    QPointer<QListWidget> l = list;
    const auto tell = [l] {
        if (!l || !l->hasFocus() || l->currentRow() < 0 || !QAccessible::isActive()) return;
        QAccessibleEvent focused(l, QAccessible::Focus);
        focused.setChild(l->currentRow());
        QAccessible::updateAccessibility(&focused);
    };
    if (list->hasFocus()) {
        QTimer::singleShot(0, list, tell);
        return;
    }
    // The window manager activates the History window a little later: the
    // line is told once the list has the focus, after the list's own focus
    // event, or a screen reader would read the list and not its line.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(qApp, &QApplication::focusChanged, list, [l, connection, tell](QWidget*, QWidget* now) {
        if (now != l) return;
        QObject::disconnect(*connection);
        QTimer::singleShot(0, l, tell);
    });
}

namespace {

SpeechWords translatedWords() {
    SpeechWords words;
    for (std::size_t i = 0; i < kWordCount; ++i)
        words.texts[i] = translated(englishWord(static_cast<Word>(i))).toStdU16String();
    return words;
}

}  // namespace

const SpeechWords& Application::speechWords() {
    if (!speechWords_) speechWords_ = translatedWords();
    return *speechWords_;
}

// Every change of the display is put in words: the program's application
// keeps them, translated once (about 40 translations a key otherwise).
SpeechWords spokenWords() {
    if (auto* app = dynamic_cast<Application*>(QCoreApplication::instance())) return app->speechWords();
    return translatedWords();
}

namespace {

// The words of speech without a copy: the application's, or translated
// into `own` outside the program's application.
const SpeechWords& wordsOfSpeech(std::optional<SpeechWords>& own) {
    if (auto* app = dynamic_cast<Application*>(QCoreApplication::instance())) return app->speechWords();
    if (!own) own = translatedWords();
    return *own;
}

// The display in words, the mode first: made anew only where the display,
// the typing or the language changed since the last reading (outside the
// program's application, which follows the language, at every change).
QString readingOf(Announcer& announcer, const DisplayRecord& display, bool typing, std::optional<SpeechWords>& own) {
    auto* app = dynamic_cast<Application*>(QCoreApplication::instance());
    const int language = app ? app->languageChanges() : -1;
    const ReadingSource source{display, typing, language};
    if (app && announcer.readFrom && *announcer.readFrom == source) return announcer.last.reading;
    if (app) announcer.readFrom = source;
    return qt(spokenDisplay(display, typing, true, wordsOfSpeech(own)));
}

}  // namespace

bool screenReaderRunning() { return QAccessible::isActive(); }

QString lastAnnouncement(const MainWindow& window) {
    const Announcer* announcer = announcerOf(window);
    return announcer ? announcer->text : QString();
}

void announceChanges(MainWindow& window, const Session& calculator) {
    QWidget* entry = window.focusTarget();
    Announcer* announcer = announcerOf(window);
    if (!announcer) announcer = new Announcer(entry);
    const Announced before = announcer->last;
    const DisplayRecord& display = calculator.display().record;
    const bool typing = calculator.state().enteredLength > 0;
    std::optional<SpeechWords> ownWords;
    Announced now{readingOf(*announcer, display, typing, ownWords), static_cast<int>(calculator.state().mode),
                  display.clockShown, calculator.aboutBoxShown(), calculator.historySetting() != 0,
                  !calculator.starting()};
    announcer->last = now;
    if (!before.started)
        announcer->menuHint = translated(QT_TRANSLATE_NOOP("Zandrel", ", Shift+F10 or the Menu key opens the menu"));
    else if (now.reading != before.reading)
        announcer->menuHint.clear();
    // The display at startup is read with the window, when it is shown.
    if (!before.started) return;
    if (now.reading != before.reading && QAccessible::isActive()) {
        QAccessibleEvent described(entry, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }

    QStringList words;
    // The clock's ticks change the display by themselves; only its start
    // is told, and only to someone using the program at the time.
    const bool clockStarted = now.clock && !before.clock;
    if (now.reading != before.reading && (!now.clock || (clockStarted && QApplication::activeWindow()))) {
        words << qt(spokenDisplay(display, typing, now.mode != before.mode, wordsOfSpeech(ownWords)));
    }
    if (now.about != before.about) {
        if (now.about) {
            const BuildTexts& w = calculator.buildTexts();
            words << translated(QT_TRANSLATE_NOOP("Zandrel", "About %1, %2, %3"))
                         .arg(trimmed(w.title), trimmed(w.version), trimmed(w.platform));
        } else {
            words << translated(QT_TRANSLATE_NOOP("Zandrel", "About closed"));
        }
    }
    if (now.history != before.history) {
        const int lines = calculator.tape().lineCount();
        words << (now.history ? (lines == 1 ? translated(QT_TRANSLATE_NOOP("Zandrel", "History shown, 1 line"))
                                            : translated(QT_TRANSLATE_NOOP("Zandrel", "History shown, %1 lines"))
                                                  .arg(lines))
                              : translated(QT_TRANSLATE_NOOP("Zandrel", "History hidden")));
    }
    if (!words.isEmpty()) announce(window, words.join(QStringLiteral(". ")));
}

}  // namespace zandrel::gui
