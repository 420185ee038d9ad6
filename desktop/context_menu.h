// The context menus: the main window's, opened by a right-click on the
// display or the panel around the keys (never on a key: every mouse button
// presses a key; nor on a function key), by the Menu key or by Shift+F10;
// and the History window's.
// From the keyboard a menu opens at the display (at the selected line in
// History), from the mouse at the pointer. Escape closes it without effect.
#pragma once

#include <QObject>
#include <QPoint>

#include "engine/command/command.h"

namespace zandrel::gui {

class WidgetMirror;

class ContextMenus final : public QObject {
public:
    // Watches the application's events for the requests to open a menu.
    explicit ContextMenus(WidgetMirror& desk);
    ~ContextMenus() override;

    // Opens a menu at the screen point and carries out the chosen item once
    // the menu has closed.
    void openMainMenu(QPoint at);
    void openHistoryMenu(QPoint at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint mainMenuPlace() const;
    QPoint historyMenuPlace() const;
    void carryOut(Command command, int line, bool inHistory);

    WidgetMirror& desk_;
    bool open_ = false;
    bool byKeyboard_ = false;  // the menu being opened was asked for from the keyboard
};

}  // namespace zandrel::gui
