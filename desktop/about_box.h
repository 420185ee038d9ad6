// The About box: the build's title, version and platform, beside the main
// window. It exists only while it is shown.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "engine/text.h"

namespace zandrel::gui {

class Look;

// What the About box tells its owner.
class AboutEvents {
public:
    virtual ~AboutEvents() = default;
    // OK, Escape or the box's close command. The owner may close the box
    // meanwhile, as closing it does.
    virtual void aboutClosedByUser() = 0;
    // The window manager's frame around the box changed (it is known only
    // once the box has been shown).
    virtual void aboutFrameChanged() = 0;
};

class AboutBox final : public QDialog {
public:
    AboutBox(QWidget* owner, AboutEvents& events, Look& look, const Text& title, const Text& version,
             const Text& platform);

    QLabel* titleLabel() const { return title_; }
    QLabel* versionLabel() const { return version_; }
    QLabel* platformLabel() const { return platform_; }
    QPushButton* okButton() const { return ok_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AboutEvents& events_;
    QLabel* title_;
    QLabel* version_;
    QLabel* platform_;
    QPushButton* ok_;
    QMargins frame_;
};

}  // namespace zandrel::gui
