// The History window: the tape's lines in a list beside the main window.
#pragma once

#include <QListWidget>
#include <QWidget>
#include <functional>

#include "engine/tape/tape.h"

namespace zandrel::gui {

class Look;

// What the History window tells its owner.
class HistoryEvents {
public:
    virtual ~HistoryEvents() = default;
    virtual void lineSelected(int line) = 0;  // the user selected a line
    virtual void lineChosen() = 0;            // the list's double-click, or Return on a line
    virtual void leaveRequested() = 0;        // Escape or F6: back to the main window
    virtual void historyClosedByUser() = 0;   // the close box
    // The window manager's frame around the window changed (it is known
    // only once the window has been shown).
    virtual void historyFrameChanged() = 0;
};

class HistoryWindow final : public QWidget {
public:
    HistoryWindow(QWidget* owner, HistoryEvents& events, Look& look);

    // Writes the tape's lines and selection onto the list when they changed.
    void mirror(const Tape& tape);

    QListWidget* list() const { return list_; }


protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HistoryEvents& events_;
    QListWidget* list_;
    QMargins frame_;
    int revision_ = -1;
    bool mirroring_ = false;
};

}  // namespace zandrel::gui
