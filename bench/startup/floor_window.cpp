// The toolkit floor of the startup benchmark: what any Qt Widgets window of
// the main window's size costs before a program adds anything of its own. A
// borderless 216 x 377 window, one QLabel over a 5 x 5 grid of QPushButtons,
// everything in the default font and style; no fonts asked for, no drawings,
// no settings.
//
// With ZANDREL_REPORT_FIRST_PAINT=1 it prints the wall-clock time of its
// first complete frame ("first-paint-ns") and, after ZANDREL_REPORT_IDLE_MS
// (default 1000) of idling, its resident memory ("rss-kb"), then quits, as
// the bare window does. Without it, it stays open like a program, so the
// key-latency benchmark can type into it: digits and operators append to the
// label, BackSpace takes the last character off again.
#include <QApplication>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <array>

#include "bench/startup/first_paint_report.h"

namespace {

class FloorWindow final : public QWidget {
public:
    FloorWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setFixedSize(216, 377);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 4, 4, 4);
        display_ = new QLabel(QStringLiteral("0"), this);
        display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        display_->setMinimumHeight(60);
        column->addWidget(display_);
        auto* keys = new QGridLayout;
        static constexpr std::array<char, 25> kCaptions = {'7', '8', '9', '/', 'C', '4', '5', '6', '*',
                                                           '(', '1', '2', '3', '-', ')', '0', '.', ':',
                                                           '+', 'h', 'd', 'm', 's', '<', '='};
        for (int i = 0; i < 25; ++i) {
            const char c = kCaptions[i];
            auto* key = new QPushButton(QString(QChar(c)), this);
            key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            key->setShortcut(c == '<' ? QKeySequence(Qt::Key_Backspace) : QKeySequence(QString(QChar(c))));
            connect(key, &QPushButton::clicked, this, [this, c] { typeKey(c); });
            keys->addWidget(key, i / 5, i % 5);
        }
        column->addLayout(keys, 1);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (painted_) return;
        painted_ = true;
        if (zandrel::gui::firstPaintReportRequested()) zandrel::gui::reportFirstPaint(this);
    }

private:
    void typeKey(char c) {
        QString text = display_->text();
        if (c == '<') text = text.size() > 1 ? text.chopped(1) : QStringLiteral("0");
        else text = text == QLatin1String("0") ? QString(QChar(c)) : text + QChar(c);
        display_->setText(text);
    }

    QLabel* display_ = nullptr;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FloorWindow window;
    window.move(0, 0);
    window.show();
    return QApplication::exec();
}
