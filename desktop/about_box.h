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

    QLabel* TitleLabel() const { return title_; }
    QLabel* VersionLabel() const { return version_; }
    QLabel* PlatformLabel() const { return platform_; }
    QPushButton* OkButton() const { return ok_; }

    // OK or the box's close command.
    std::function<void()> closedByUser;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* title_;
    QLabel* version_;
    QLabel* platform_;
    QPushButton* ok_;
};

}  // namespace zandrel::gui
