#include "desktop/history_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <optional>

#include "desktop/accessibility.h"
#include "desktop/look.h"
#include "desktop/translations.h"
#include "desktop/window_kind.h"
#include "engine/speech/spoken_value.h"

namespace zandrel::gui {

namespace {

const QSize kOuter(toPixels(3120), toPixels(4515));

// An item's mark of a separator line, from the tape line's kind.
constexpr int kSeparatorRole = Qt::UserRole + 1;

// The widest line the tape writes, in the font: an H:M:S line, each of its
// 18 places as wide as the widest character it can hold.
qreal widestTapeLine(const QFontMetricsF& metrics) {
    const auto widest = [&metrics](QStringView characters) {
        qreal width = 0;
        for (QChar c : characters) width = std::max(width, metrics.horizontalAdvance(c));
        return width;
    };
    const QString digits = QStringLiteral(" 0123456789");
    return widest(u"- ") + widest(u" ") + 5 * widest(digits) + widest(u"°") + 2 * widest(digits) + widest(u"’") +
           5 * widest(digits + QLatin1Char('.')) + widest(u"”") + widest(u" ＋－×÷＝％√");
}

// Whether the lines are wider at `size` than `room`, judged from their
// width at the font's own smaller size without making the font of that
// size: true only where that is certain. It is for a font whose advances
// are its design advances (not rounded to whole pixels by hinting, as with
// Qt's slight hinting, the default), which grow in step with the size; each
// is rounded to 1/64 pixel, so 18 places can be off by less than a pixel.
bool provenTooWide(const QFont& font, qreal width, int size, int room) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("- 0123456789.°’”＋－×÷＝％√"));
    if (glyphs.contains(0)) return false;  // a character from another font
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    const QList<QPointF> design = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    if (advances != design) return false;
    return width * size / font.pixelSize() - 1 > room;
}

// The list's font: the layout's size, or as much smaller as it takes for
// every character of every line to stay clear of the scroll bar, which
// shows from the 15th line on. The size below the layout's is measured
// first: the lines, which are too wide at the layout's size in the usual
// fonts, usually fit there, and the layout's size is then ruled out from
// that size's widths, so that no font is made that is never drawn.
QFont fittingFont(QListWidget* list, Look& look) {
    QFont font = withoutShaping(look.makeFont(FontFace::FixedCells, 13.5));
    const QStyle* style = list->style();
    const int textMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int room = list->width() - 2 * list->frameWidth() - textMargins -
                     style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    const int layoutSize = font.pixelSize();
    font.setPixelSize(layoutSize - 1);
    const qreal width = widestTapeLine(QFontMetricsF(font));
    if (width <= room) {
        if (provenTooWide(font, width, layoutSize, room)) return font;
        QFont layoutFont = font;
        layoutFont.setPixelSize(layoutSize);
        return widestTapeLine(QFontMetricsF(layoutFont)) <= room ? layoutFont : font;
    }
    while (font.pixelSize() > 8 && widestTapeLine(QFontMetricsF(font)) > room) font.setPixelSize(font.pixelSize() - 1);
    return font;
}

// A selected separator line: its rule lies along the top edge of the line,
// where in the highlight's colors it would vanish into the highlight's
// border. It is drawn a little lower there, inside the highlight.
class TapeLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem line(option);
        initStyleOption(&line, index);
        if (!(line.state & QStyle::State_Selected) || !index.data(kSeparatorRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QStyle* style = line.widget ? line.widget->style() : QApplication::style();
        QStyleOptionViewItem highlight(line);
        highlight.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &highlight, painter, line.widget);

        QStyleOptionViewItem rule(line);
        rule.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        rule.palette.setColor(QPalette::Text, line.palette.color(QPalette::HighlightedText));
        rule.backgroundBrush = Qt::NoBrush;
        const QFontMetricsF metrics(line.font);
        const qreal baseline = line.rect.top() + (line.rect.height() - metrics.height()) / 2 + metrics.ascent();
        const qreal inkTop = baseline + metrics.boundingRect(QChar(kSeparatorText.front())).top();
        const qreal drop = std::max<qreal>(0, std::ceil(line.rect.top() + 3 - inkTop));
        painter->save();
        painter->setClipRect(line.rect, Qt::IntersectClip);
        painter->translate(0, drop);
        style->drawControl(QStyle::CE_ItemViewItem, &rule, painter, line.widget);
        painter->restore();
    }
};

}  // namespace

HistoryWindow::HistoryWindow(QWidget* owner, HistoryEvents& events, Look& look)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      events_(events) {
    setWindowTitle(translated(QT_TRANSLATE_NOOP("Zandrel", "History List")));
    setWindowIcon(builtInIcon("history"));
    setFixedSize(kOuter);
    // The lines are values with their marks, not text to mirror: a
    // right-to-left session keeps them as the tape writes them.
    setLayoutDirection(Qt::LeftToRight);

    list_ = new QListWidget(this);
    list_->setAccessibleName(translated(QT_TRANSLATE_NOOP("Zandrel", "History")));
    list_->setGeometry(twipRect(0, 0, 3132, 4512));  // covers the whole window
    list_->ensurePolished();
    list_->setFont(fittingFont(list_, look));
    list_->setItemDelegate(new TapeLineDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setSortingEnabled(false);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideNone);  // a line wider than the list is cut, not shortened
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!mirroring_) events_.lineSelected(row);
    });
}

void HistoryWindow::mirror(const Tape& tape) {
    if (revision_ == tape.revision()) return;
    revision_ = tape.revision();
    mirroring_ = true;
    const int count = tape.lineCount();
    while (list_->count() > count) delete list_->takeItem(list_->count() - 1);
    std::optional<SpeechWords> words;  // read from the translations once a line needs them
    for (int i = 0; i < count; ++i) {
        const TapeLine& record = tape.lines()[static_cast<std::size_t>(i)];
        const QString line = QString::fromStdU16String(tapeLineText(record));
        QListWidgetItem* item = i < list_->count() ? list_->item(i) : nullptr;
        if (item && item->text() == line) continue;
        // A screen reader reads the line in words, not its marks and padding.
        if (!words) words = spokenWords();
        const QString spoken = QString::fromStdU16String(spokenTapeLine(record, *words));
        const bool separator = record.kind == TapeLineKind::Separator;
        if (item) {
            item->setText(line);
            item->setData(Qt::AccessibleTextRole, spoken);
            item->setData(kSeparatorRole, separator);
        } else {
            item = new QListWidgetItem(line);
            item->setData(Qt::AccessibleTextRole, spoken);
            item->setData(kSeparatorRole, separator);
            list_->addItem(item);
        }
    }
    if (tape.selected() >= 0 && tape.selected() < count) {
        if (list_->currentRow() != tape.selected()) list_->setCurrentRow(tape.selected());
        list_->scrollToItem(list_->item(tape.selected()));
    } else {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
    mirroring_ = false;
}

bool HistoryWindow::event(QEvent* event) {
    // Shown by the program, the window is not mapped yet.
    if (event->type() == QEvent::Show && !event->spontaneous()) declareWindowKind(this, WindowKind::Companion);
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) {
        fitOuterSize(this, kOuter);
        // The list reaches down to the window's bottom edge, not below it
        // where a title bar has taken the window's height: the newest line,
        // scrolled into the list's view, is then in the window's too.
        if (list_->height() > height()) list_->resize(list_->width(), height());
        if (updateFrameMargins(this, frame_)) events_.historyFrameChanged();
    }
    return QWidget::event(event);
}

void HistoryWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    events_.historyClosedByUser();
}

// The double-click counts wherever it lands in the list, on a line or below
// the last one; the press before it has already selected the line.
// From the keyboard, Return recalls the selected line as the double-click
// does, and Escape or F6 goes back to the main window; the arrows, Home,
// End and the page keys move through the lines as in any list.
bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        events_.lineChosen();
        return true;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
            if (!key->isAutoRepeat() && list_->currentRow() >= 0) events_.lineChosen();
            return true;
        }
        if ((key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
            (key->key() == Qt::Key_F6 && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)) {
            if (!key->isAutoRepeat()) events_.leaveRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zandrel::gui
