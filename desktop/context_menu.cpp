#include "desktop/context_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <utility>

#include "desktop/accessibility.h"
#include "desktop/csv_export.h"
#include "desktop/widget_mirror.h"
#include "desktop/translations.h"
#include "desktop/window_options.h"
#include "engine/clipboard/copy_formats.h"

namespace zandrel::gui {

namespace {

enum class Item : std::uint8_t {
    Copy,
    CopyDuration,
    CopySeconds,
    CopyHours,
    CopyMinutes,
    Paste,
    CopyHistory,
    SaveHistory,
    AlwaysOnTop,
    MainKeyboard,
    History,
    Clock,
    About,
    Quit,
    CopyLine,
};

// An item of the menu; the shortcut is shown beside it (a context menu's
// items take no shortcut of their own: the keys stay the calculator's).
QAction* addItem(QMenu& menu, Item item, const char* english, const QKeySequence& shortcut = {}) {
    QAction* action = menu.addAction(translated(english));
    action->setData(static_cast<int>(item));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

QAction* addCheckItem(QMenu& menu, Item item, const char* english, bool checked) {
    QAction* action = addItem(menu, item, english);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

void addHistoryItems(QMenu& menu, const Tape& tape) {
    addItem(menu, Item::CopyHistory, QT_TRANSLATE_NOOP("Zandrel", "Copy &History"))->setEnabled(tape.lineCount() > 0);
    addItem(menu, Item::SaveHistory, QT_TRANSLATE_NOOP("Zandrel", "&Save History as CSV…"))->setEnabled(tape.lineCount() > 0);
}

// Every line of the tape as the History window shows it, one per line.
Text historyText(const Tape& tape) {
    Text text;
    for (const TapeLine& line : tape.lines()) {
        text += tapeLineText(line);
        text += u'\n';
    }
    return text;
}

// A click on a key presses it, whichever the button: no menu there; nor on
// the function keys, which answer the primary button only.
bool onKey(QWidget* window, QPoint at) {
    for (QWidget* w = window->childAt(at); w && w != window; w = w->parentWidget())
        if (dynamic_cast<KeyFaceWidget*>(w) || qobject_cast<QAbstractButton*>(w)) return true;
    return false;
}

bool isShiftF10(const QKeyEvent* key) {
    return key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

}  // namespace

ContextMenus::ContextMenus(WidgetMirror& desk) : desk_(desk) { QCoreApplication::instance()->installEventFilter(this); }

ContextMenus::~ContextMenus() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool ContextMenus::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ContextMenu && type != QEvent::KeyPress) return false;
    if (open_ || desk_.ended() || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* main = &desk_.mainWindow();
    QWidget* history = desk_.historyWindow();
    if (type == QEvent::KeyPress) {
        if (!isShiftF10(static_cast<QKeyEvent*>(event))) return false;
        byKeyboard_ = true;
        if (widget->window() == main) openMainMenu(mainMenuPlace());
        else if (history && widget->window() == history) openHistoryMenu(historyMenuPlace());
        else return false;
        return true;
    }
    // The request has come up from the widget under the pointer or with the
    // focus to the window, which opens the menu.
    auto* request = static_cast<QContextMenuEvent*>(event);
    const bool byMouse = request->reason() == QContextMenuEvent::Mouse;
    byKeyboard_ = !byMouse;
    if (widget == main) {
        if (!byMouse) openMainMenu(mainMenuPlace());
        else if (!onKey(main, request->pos())) openMainMenu(request->globalPos());
        return true;
    }
    if (history && widget == history) {
        openHistoryMenu(byMouse ? request->globalPos() : historyMenuPlace());
        return true;
    }
    return false;
}

QPoint ContextMenus::mainMenuPlace() const {
    const QLabel* display = desk_.mainWindow().displayBack();
    return display->mapToGlobal(QPoint(0, display->height()));
}

QPoint ContextMenus::historyMenuPlace() const {
    const QListWidget* list = desk_.historyWindow()->list();
    if (QListWidgetItem* item = list->currentItem())
        return list->viewport()->mapToGlobal(list->visualItemRect(item).bottomLeft());
    return list->mapToGlobal(QPoint(0, 0));
}

void ContextMenus::openMainMenu(QPoint at) {
    Session& session = desk_.calculator();
    MainWindow& main = desk_.mainWindow();
    QMenu menu(&main);
    addItem(menu, Item::Copy, QT_TRANSLATE_NOOP("Zandrel", "&Copy"), QKeySequence(Qt::Key_C));
    QMenu* copyAs = menu.addMenu(translated(QT_TRANSLATE_NOOP("Zandrel", "Cop&y as")));
    addItem(*copyAs, Item::CopyDuration, QT_TRANSLATE_NOOP("Zandrel", "&Duration (H:MM:SS.hh)"));
    addItem(*copyAs, Item::CopySeconds, QT_TRANSLATE_NOOP("Zandrel", "&Seconds"));
    addItem(*copyAs, Item::CopyHours, QT_TRANSLATE_NOOP("Zandrel", "Decimal &hours"));
    addItem(*copyAs, Item::CopyMinutes, QT_TRANSLATE_NOOP("Zandrel", "Decimal &minutes"));
    addItem(menu, Item::Paste, QT_TRANSLATE_NOOP("Zandrel", "&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    menu.addSeparator();
    addHistoryItems(menu, session.tape());
    menu.addSeparator();
    addCheckItem(menu, Item::AlwaysOnTop, QT_TRANSLATE_NOOP("Zandrel", "Al&ways on top"), session.options().alwaysOnTop);
    addCheckItem(menu, Item::MainKeyboard, QT_TRANSLATE_NOOP("Zandrel", "Type with the main &keyboard"),
                 session.options().mainKeyboard);
    menu.addSeparator();
    addItem(menu, Item::History, QT_TRANSLATE_NOOP("Zandrel", "H&istory"), QKeySequence(Qt::Key_L));
    addItem(menu, Item::Clock, QT_TRANSLATE_NOOP("Zandrel", "Cl&ock"), QKeySequence(Qt::Key_T));
    addItem(menu, Item::About, QT_TRANSLATE_NOOP("Zandrel", "A&bout"), QKeySequence(Qt::Key_A));
    menu.addSeparator();
    addItem(menu, Item::Quit, QT_TRANSLATE_NOOP("Zandrel", "&Quit"), QKeySequence(Qt::Key_F));
    prepareMenu(menu, std::exchange(byKeyboard_, false));

    open_ = true;
    QAction* chosen = menu.exec(at);
    open_ = false;
    if (!chosen || desk_.ended()) return;

    switch (static_cast<Item>(chosen->data().toInt())) {
        case Item::Copy: desk_.functionClicked(FunctionKey::Clip); break;
        case Item::CopyDuration: desk_.perform(Command::CopyAsDuration); break;
        case Item::CopySeconds: desk_.perform(Command::CopyAsSeconds); break;
        case Item::CopyHours: desk_.perform(Command::CopyAsHours); break;
        case Item::CopyMinutes: desk_.perform(Command::CopyAsMinutes); break;
        case Item::Paste: desk_.pasteRequested(); break;
        case Item::CopyHistory: desk_.perform(Command::CopyHistory); break;
        case Item::SaveHistory:
            saveHistoryAsCsv(&main, desk_, session.tape());
            desk_.focusEntryTarget();
            break;
        case Item::AlwaysOnTop:
            desk_.perform(Command::AlwaysOnTop);
            applyWindowOptions(desk_);
            break;
        case Item::MainKeyboard:
            desk_.perform(Command::MainKeyboard);
            applyWindowOptions(desk_);
            break;
        case Item::History: desk_.functionClicked(FunctionKey::History); break;
        case Item::Clock: desk_.functionClicked(FunctionKey::Time); break;
        case Item::About: desk_.functionClicked(FunctionKey::About); break;
        case Item::Quit: desk_.functionClicked(FunctionKey::Off); break;
        case Item::CopyLine: break;  // History's item
    }
}

void ContextMenus::openHistoryMenu(QPoint at) {
    HistoryWindow* history = desk_.historyWindow();
    const Tape& tape = desk_.calculator().tape();
    const int row = history->list()->currentRow();
    QMenu menu(history);
    addItem(menu, Item::CopyLine, QT_TRANSLATE_NOOP("Zandrel", "Copy &line"))->setEnabled(row >= 0 && row < tape.lineCount());
    addHistoryItems(menu, tape);
    prepareMenu(menu, std::exchange(byKeyboard_, false));

    open_ = true;
    QAction* chosen = menu.exec(at);
    open_ = false;
    // The window may have gone meanwhile (closed by a signal's system close).
    history = desk_.historyWindow();
    if (!chosen || desk_.ended() || !history) return;
    switch (static_cast<Item>(chosen->data().toInt())) {
        case Item::CopyLine:
            if (row < tape.lineCount()) {
                desk_.clearClipboard();
                desk_.setClipboardText(tapeLineText(tape.lines()[static_cast<std::size_t>(row)]));
                announceNoteLater(desk_.mainWindow(), copiedLineNote(tape.lines()[static_cast<std::size_t>(row)]));
            }
            break;
        case Item::CopyHistory:
            desk_.clearClipboard();
            desk_.setClipboardText(historyText(tape));
            announceNoteLater(desk_.mainWindow(), copiedHistoryNote(tape.lineCount()));
            break;
        case Item::SaveHistory:
            saveHistoryAsCsv(history, desk_, desk_.calculator().tape());
            // The focus goes back to History, where the save was asked for.
            if (desk_.historyWindow()) {
                desk_.historyWindow()->activateWindow();
                desk_.historyWindow()->list()->setFocus(Qt::OtherFocusReason);
            }
            break;
        case Item::Copy:
        case Item::CopyDuration:
        case Item::CopySeconds:
        case Item::CopyHours:
        case Item::CopyMinutes:
        case Item::Paste:
        case Item::AlwaysOnTop:
        case Item::MainKeyboard:
        case Item::History:
        case Item::Clock:
        case Item::About:
        case Item::Quit: break;  // items of the main window's menu
    }
}

}  // namespace zandrel::gui
