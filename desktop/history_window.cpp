#include "desktop/history_window.h"

#include <QCloseEvent>
#include <QMouseEvent>

#include "desktop/look.h"

namespace zandrel::gui {

namespace {
const QSize kOuter(toPixels(3120), toPixels(4515));
}

HistoryWindow::HistoryWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("History List"));
    setWindowIcon(builtInIcon("history"));
    setFixedSize(kOuter);

    list_ = new QListWidget(this);
    list_->setAccessibleName(QStringLiteral("History"));
    list_->setGeometry(twipRect(0, 0, 3132, 4512));  // covers the whole window
    list_->setFont(makeFont(FontFace::FixedCells, 13.5));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setSortingEnabled(false);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideNone);  // a line wider than the list is cut, not shortened
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!mirroring_ && lineSelected) lineSelected(row);
    });
}

void HistoryWindow::mirror(const Tape& tape) {
    if (revision_ == tape.revision()) return;
    revision_ = tape.revision();
    mirroring_ = true;
    const int count = static_cast<int>(tape.lines().size());
    while (list_->count() > count) delete list_->takeItem(list_->count() - 1);
    for (int i = 0; i < count; ++i) {
        const QString line = QString::fromStdU16String(tape.lines()[i]);
        if (i < list_->count()) {
            QListWidgetItem* item = list_->item(i);
            if (item->text() != line) item->setText(line);
        } else {
            list_->addItem(line);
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
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) fitOuterSize(this, kOuter);
    return QWidget::event(event);
}

void HistoryWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (closedByUser) closedByUser();
}

// The double-click counts wherever it lands in the list, on a line or below
// the last one; the press before it has already selected the line.
bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (doubleClicked) doubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zandrel::gui
