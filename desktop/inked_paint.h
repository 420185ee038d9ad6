// A label's repaint left out where it would draw nothing. The display's
// labels lie over its back and overlap one another by a row of pixels:
// every change of the value repaints the back (and its sunken frame, which
// costs most) and that row of the mode name and the operator, and every
// change of the operator or the mode repaints the top row of the value.
// None of them draws anything there but their fill.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QObject>
#include <QRegion>
#include <QString>
#include <map>
#include <utility>

namespace zandrel::gui {

class InkedPaintOnly final : public QObject {
public:
    // Watches the label's paint events; goes with the label. A label that
    // fills its background has it filled all the same.
    explicit InkedPaintOnly(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QRegion& drawnRegion();
    std::pair<int, int> inkedRows(const QFontMetrics& metrics, const QString& text);

    QLabel* label_;
    // Where the label's frame and text can put pixels, for the text, font
    // and size last drawn.
    QString drawnText_;
    QFont drawnFont_;
    QSize drawnSize_;
    QRegion drawn_;
    bool known_ = false;
    // The rows each character inks, from the baseline, in rowsFont_.
    QFont rowsFont_;
    std::map<char16_t, std::pair<int, int>> rowsOfCharacter_;
};

}  // namespace zandrel::gui
