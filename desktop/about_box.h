// The About box: the build's title, version and platform, beside the main
// window. It exists only while it is shown.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "engine/text.h"

namespace zandrel::gui {

class AboutBox final : public QDialog {
public:
    AboutBox(QWidget* owner, const Text& title, const Text& version, const Text& platform);

    QLabel* titleLabel() const { return title_; }
    QLabel* versionLabel() const { return version_; }
    QLabel* platformLabel() const { return platform_; }
    QPushButton* okButton() const { return ok_; }

    // OK, Escape or the box's close command. It may reset itself, as
    // closing the box does.
    std::function<void()> closedByUser;
    // The window manager's frame around the box changed (it is known only
    // once the box has been shown).
    std::function<void()> frameChanged;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reportClosed();

    QLabel* title_;
    QLabel* version_;
    QLabel* platform_;
    QPushButton* ok_;
    QMargins frame_;
};

}  // namespace zandrel::gui
