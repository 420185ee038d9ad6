#include "desktop/inked_paint.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <algorithm>

namespace zandrel::gui {

namespace {

// Glyphs drawn at a fraction of a pixel, and a baseline rounded the other
// way, reach this much past the font's own measure.
constexpr int kInkMargin = 2;

}  // namespace

InkedPaintOnly::InkedPaintOnly(QLabel* label) : QObject(label), label_(label) { label->installEventFilter(this); }

// The frame's ring, and the rows of the label's width from the top of its
// text's highest glyph (or the font's ascent) to the bottom of its lowest
// (or the descent), as a top-aligned plain text lies; the whole label for
// any other.
const QRegion& InkedPaintOnly::drawnRegion() {
    const QString text = label_->text();
    if (known_ && text == drawnText_ && label_->size() == drawnSize_ && label_->font() == drawnFont_) return drawn_;
    drawnText_ = text;
    drawnFont_ = label_->font();
    drawnSize_ = label_->size();
    known_ = true;
    const QRect all = label_->rect();
    if (label_->textFormat() != Qt::PlainText || !(label_->alignment() & Qt::AlignTop) || label_->margin() != 0 ||
        text.contains(QLatin1Char('\n'))) {
        drawn_ = QRegion(all);
        return drawn_;
    }
    const int frame = label_->frameWidth();
    drawn_ = frame > 0 ? QRegion(all).subtracted(QRegion(all.adjusted(frame, frame, -frame, -frame))) : QRegion();
    if (!text.isEmpty()) {
        const QFontMetrics metrics(drawnFont_);
        const auto [top, bottom] = inkedRows(metrics, text);
        const int baseline = label_->contentsRect().top() + metrics.ascent();
        drawn_ += QRect(0, baseline + top - kInkMargin, all.width(), bottom - top + 1 + 2 * kInkMargin);
    }
    return drawn_;
}

// The rows from the baseline that the text can ink: the font's ascent and
// descent and every glyph's own. The window's texts are drawn without
// shaping, each glyph on the baseline, so the text's rows are those of its
// characters, kept per character (a new value has new characters rarely,
// and measuring the whole text lays it out anew); a text with a character
// outside the basic plane or one that combines is measured whole.
std::pair<int, int> InkedPaintOnly::inkedRows(const QFontMetrics& metrics, const QString& text) {
    if (rowsFont_ != drawnFont_) {
        rowsOfCharacter_.clear();
        rowsFont_ = drawnFont_;
    }
    int top = -metrics.ascent(), bottom = metrics.descent() - 1;
    for (QChar c : text) {
        if (c.isSurrogate() || c.isMark()) {
            // The bounding rectangle covers at least every pixel of the text
            // drawn with its baseline at 0, and at least the font's height.
            const QRect box = metrics.boundingRect(text);
            return {std::min(top, box.top()), std::max(bottom, box.bottom())};
        }
    }
    for (QChar c : text) {
        auto known = rowsOfCharacter_.find(c.unicode());
        if (known == rowsOfCharacter_.end()) {
            const QRect box = metrics.boundingRect(c);
            known = rowsOfCharacter_.emplace(c.unicode(), std::pair{box.top(), box.bottom()}).first;
        }
        if (!c.isSpace()) {
            top = std::min(top, known->second.first);
            bottom = std::max(bottom, known->second.second);
        }
    }
    return {top, bottom};
}

bool InkedPaintOnly::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && event->type() == QEvent::Paint &&
        !static_cast<QPaintEvent*>(event)->region().intersects(drawnRegion()))
        return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace zandrel::gui
