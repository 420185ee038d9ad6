#include "desktop/context_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <optional>
#include <string_view>
#include <utility>

#include "desktop/accessibility.h"
#include "desktop/widget_mirror.h"
#include "desktop/translations.h"
#include "engine/command/command_table.h"

namespace zandrel::gui {

namespace {

// The shortcut shown beside an item: its keyboard key (a context menu's
// items take no shortcut of their own: the keys stay the calculator's).
QKeySequence shortcutOf(const CommandRow& row) {
    const KeyCode code = row.keyboard[0];
    if (code == KeyCode::Paste) return QKeySequence(Qt::CTRL | Qt::Key_V);
    if (code >= KeyCode::A && code <= KeyCode::Z)
        return QKeySequence(Qt::Key_A + (static_cast<int>(code) - static_cast<int>(KeyCode::A)));
    return {};
}

// The items of one menu: the rows marked for it, in the table's order, a
// separator between groups, the rows of a submenu in a submenu of their own.
void fillMenu(QMenu& menu, Menus which, const Session& session) {
    std::optional<int> group;
    QMenu* submenu = nullptr;
    const char* submenuText = nullptr;
    for (const CommandRow& row : commandTable()) {
        if (row.menus != which && row.menus != Menus::Both) continue;
        if (group && *group != row.menuGroup) menu.addSeparator();
        group = row.menuGroup;
        QMenu* into = &menu;
        if (row.submenu) {
            if (!submenu || std::string_view(submenuText) != row.submenu) {
                submenu = menu.addMenu(translated(row.submenu));
                submenuText = row.submenu;
            }
            into = submenu;
        }
        QAction* action = into->addAction(translated(row.menuText));
        action->setData(static_cast<int>(row.command));
        action->setShortcut(shortcutOf(row));
        action->setEnabled(session.available(row.command));
        if (row.option) {
            action->setCheckable(true);
            action->setChecked(session.optionOn(row.command));
        }
    }
}

// A click on a key presses it, whichever the button: no menu there; nor on
// the function keys, which answer the primary button only.
bool onKey(QWidget* window, QPoint at) {
    // childAt gives the deepest child, which may be a part inside a key, so the walk goes up
    // through the parents until it meets a key or reaches the window. A point over no child gives
    // null and counts as no key.
    for (QWidget* w = window->childAt(at); w && w != window; w = w->parentWidget())
        if (dynamic_cast<KeyFaceWidget*>(w) || qobject_cast<QAbstractButton*>(w)) return true;
    return false;
}

// The keypad flag is masked out before comparing; any other extra modifier, such as
// Ctrl+Shift+F10, makes the test fail.
bool isShiftF10(const QKeyEvent* key) {
    return key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

}  // namespace

// The application object must exist before this is constructed.
ContextMenus::ContextMenus(WidgetMirror& desk) : desk_(desk) { QCoreApplication::instance()->installEventFilter(this); }

ContextMenus::~ContextMenus() {
    // At shutdown the application object may already be gone, and then there is no filter to take
    // off.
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
    // A y equal to the height lies just below the display's last pixel row, so the menu does not
    // cover the display.
    return display->mapToGlobal(QPoint(0, display->height()));
}

QPoint ContextMenus::historyMenuPlace() const {
    // The History window must exist here; the event filter calls this only after checking that.
    const QListWidget* list = desk_.historyWindow()->list();
    // Item rectangles are in viewport coordinates, so they are mapped through the viewport and not
    // the list. With no current item the menu opens at the list's top left corner.
    if (QListWidgetItem* item = list->currentItem())
        return list->viewport()->mapToGlobal(list->visualItemRect(item).bottomLeft());
    return list->mapToGlobal(QPoint(0, 0));
}

void ContextMenus::openMainMenu(QPoint at) {
    QMenu menu(&desk_.mainWindow());
    fillMenu(menu, Menus::Main, desk_.calculator());
    prepareMenu(menu, std::exchange(byKeyboard_, false));
    open_ = true;
    QAction* chosen = menu.exec(at);
    open_ = false;
    if (!chosen || desk_.ended()) return;
    carryOut(static_cast<Command>(chosen->data().toInt()), -1, false);
}

void ContextMenus::openHistoryMenu(QPoint at) {
    HistoryWindow* history = desk_.historyWindow();
    const int row = history->list()->currentRow();
    QMenu menu(history);
    fillMenu(menu, Menus::History, desk_.calculator());
    prepareMenu(menu, std::exchange(byKeyboard_, false));
    open_ = true;
    QAction* chosen = menu.exec(at);
    open_ = false;
    // The window may have gone meanwhile (closed by a signal's system close).
    if (!chosen || desk_.ended() || !desk_.historyWindow()) return;
    carryOut(static_cast<Command>(chosen->data().toInt()), row, true);
}

// The chosen item, once its menu has closed: a paste takes the clipboard's
// text; Save asks for its file first, so that no dialog runs inside the
// step; an item of History's menu acts on its selected line and leaves the
// keyboard focus in History.
void ContextMenus::carryOut(Command command, int line, bool inHistory) {
    const CommandRow& row = commandRow(command);
    if (row.argument == Argument::Text) {
        desk_.pasteRequested();
        return;
    }
    bool chosen = true;
    if (row.operation == Operation::SaveHistoryCsv) {
        QWidget* over = inHistory ? static_cast<QWidget*>(desk_.historyWindow()) : &desk_.mainWindow();
        chosen = desk_.chooseFileFirst(over);
    }
    if (chosen)
        desk_.perform(CommandCall{command, Gesture::Click, {}, line}, inHistory ? FocusAfter::Stays : FocusAfter::AsTheStepSays);
    // The focus goes back to History, where the save was asked for (or
    // given up in its dialog).
    if (inHistory && row.operation == Operation::SaveHistoryCsv && desk_.historyWindow()) {
        desk_.historyWindow()->activateWindow();
        desk_.historyWindow()->list()->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace zandrel::gui
