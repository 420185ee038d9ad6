// The History window: the tape's lines in a list beside the main window.
#pragma once

#include <QListWidget>
#include <QWidget>
#include <functional>

#include "engine/tape/tape.h"

namespace zandrel::gui {

class HistoryWindow final : public QWidget {
public:
    explicit HistoryWindow(QWidget* owner);

    // Writes the tape's lines and selection onto the list when they changed.
    void mirror(const Tape& tape);

    QListWidget* list() const { return list_; }

    std::function<void(int line)> lineSelected;  // the user selected a line
    std::function<void()> doubleClicked;         // the list's double-click, or Return on a line
    std::function<void()> leaveRequested;        // Escape or F6: back to the main window
    std::function<void()> closedByUser;          // the close box
    // The window manager's frame around the window changed (it is known
    // only once the window has been shown).
    std::function<void()> frameChanged;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_;
    QMargins frame_;
    int revision_ = -1;
    bool mirroring_ = false;
};

}  // namespace zandrel::gui
