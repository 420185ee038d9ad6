// A bare Qt Widgets window for the startup benchmark: a borderless 216 x 377
// window holding what the calculator's main window holds (25 painted keys,
// six push buttons, six labels, a focus box) with the same fonts, but no
// calculator, no drawings and no settings file. With
// ZANDREL_REPORT_FIRST_PAINT=1 it prints the wall-clock time of its first
// complete frame and, after idling, its resident memory, then quits; without
// it, it stays open like a program, for the referee.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include "bench/startup/first_paint_report.h"

namespace {

// Keeps, in the order asked for, the wanted families the font database knows. If none is installed
// the full list is passed on and Qt picks a substitute, so the window still opens. The size is in
// pixels, which keeps the text in step with the fixed pixel geometry whatever the screen's DPI.
QFont installedFont(const QStringList& wanted, int pixels, bool bold, bool italic) {
    QStringList families;
    for (const QString& f : wanted) {
        if (QFontDatabase::hasFamily(f)) families << f;
    }
    QFont font;
    font.setFamilies(families.isEmpty() ? wanted : families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont gothicFont(int px, bool bold = false, bool italic = false) {
    return installedFont({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")}, px, bold, italic);
}
QFont sansFont(int px, bool bold = false, bool italic = false) {
    return installedFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, px, bold, italic);
}

class KeyFace final : public QWidget {
public:
    KeyFace(QRect place, QString caption, QFont font, QWidget* parent) : QWidget(parent), caption_(std::move(caption)) {
        setGeometry(place);
        setFont(font);
        // Qt no longer clears the background before a paint, so paintEvent must cover the whole
        // widget; its first fillRect does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
        // On a 33 x 25 key this is a 24 x 16 face at (4, 4), leaving a rim of 4 pixels left and
        // above, 5 right and below.
        p.fillRect(QRect(4, 4, width() - 9, height() - 9), QColor(0x80, 0x80, 0x80));
        p.setPen(Qt::white);
        p.drawText(QRect(0, 4, width(), 21), Qt::AlignHCenter | Qt::AlignTop, caption_);
    }

private:
    QString caption_;
};

class Window final : public QWidget {
public:
    Window() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setFixedSize(216, 377);
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The black Window colour shows only on labels that are also given autoFillBackground; the
        // others stay transparent over what lies beneath them.
        auto label = [this](QRect r, QFont f, const char* text) {
            auto* l = new QLabel(QString::fromUtf8(text), this);
            l->setGeometry(r);
            l->setFont(f);
            l->setTextFormat(Qt::PlainText);
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::cyan);
            p.setColor(QPalette::Window, Qt::black);
            l->setPalette(p);
            return l;
        };
        QLabel* title = label({8, 8, 169, 21}, sansFont(15, true, true), "Zandrel 32bit ");
        title->setAutoFillBackground(true);
        title->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* iconize = new QPushButton(QStringLiteral("▼"), this);
        iconize->setGeometry(180, 8, 29, 21);
        iconize->setFont(gothicFont(13, true));
        // Siblings stack in the order they are created: the four labels after this one lie on it,
        // and would be hidden if it were made later.
        QLabel* back = label({8, 32, 201, 49}, gothicFont(16, true, true), "");
        back->setAutoFillBackground(true);
        back->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label({16, 40, 145, 17}, gothicFont(11, true, true), "H:M:S-Auto");
        label({176, 40, 25, 17}, gothicFont(13), " ");
        label({16, 60, 17, 17}, gothicFont(12), " ");
        label({8, 56, 197, 25}, gothicFont(15, true, true), "     °  ’    0”");
        auto* capt = new QWidget(this);
        capt->setGeometry(12, 92, 193, 33);
        capt->setAutoFillBackground(true);
        capt->setFocusPolicy(Qt::StrongFocus);
        const char* strip[] = {"OFF", "CLIP", "HIS", "Time", "?"};
        for (int i = 0; i < 5; ++i) {
            auto* b = new QPushButton(QString::fromUtf8(strip[i]), this);
            b->setGeometry(20 + 36 * i, 96, 33, 25);
            b->setFont(gothicFont(i == 1 || i == 3 ? 11 : 13));
            // A click on a button must not take the keyboard focus away from capt.
            b->setFocusPolicy(Qt::NoFocus);
        }
        const char* captions[] = {"H", "M", "S", "√", "AC", "CE", "％", "÷", "7", "8", "9", "×", "4",
                                  "5", "6", "－", "1", "2", "3", "+", "0", ".", "=", "Auto>Unit", "HMS>S"};
        for (int i = 0; i < 25; ++i) {
            // Keys 0 to 19 fill five rows of four, 40 pixels apart across and 32 down: i = 13, the
            // "5", lands at 72, 236. The 73-pixel keys span two columns (33 + 40).
            QRect place;
            if (i < 20) place = QRect(32 + 40 * (i % 4), 140 + 32 * (i / 4), 33, 25);
            else if (i == 20) place = QRect(32, 300, 73, 25);
            else if (i < 23) place = QRect(112 + 40 * (i - 21), 300, 33, 25);
            else place = QRect(32 + 80 * (i - 23), 332, 73, 25);
            // True for H, M, S, AC, CE and the digits. Between 8 and 20 every fourth index (11,
            // 15, 19) is an operator and gets the other font. Only the digits, from 8 on, are
            // italic.
            const bool letters = i < 3 || i == 4 || i == 5 || (i >= 8 && i <= 20 && (i % 4) != 3);
            new KeyFace(place, QString::fromUtf8(captions[i]), letters ? sansFont(15, true, i >= 8) : gothicFont(15, true), this);
        }
        capt->setFocus();
    }

protected:
    // The fill covers the whole window, as WA_OpaquePaintEvent requires. Children are painted
    // after their parent, so the frame is not complete here; reportFirstPaint only queues the
    // report.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (painted_) return;
        painted_ = true;
        if (zandrel::gui::firstPaintReportRequested()) zandrel::gui::reportFirstPaint(this);
    }

private:
    // Set at the first paint, so that later repaints do not start a second report.
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Declared after app, so it is destroyed before it, as widgets must be; the child widgets go
    // with it.
    Window window;
    window.move(0, 0);
    window.show();
    return QApplication::exec();
}
