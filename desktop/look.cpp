#include "desktop/look.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include "desktop/window_icon_pixels.h"

namespace zandrel::gui {

int toPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
double toTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

QRect twipRect(int left, int top, int width, int height) {
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

void fitOuterSize(QWidget* window, QSize outer) {
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize inner = outer - frame;
    if (inner.isValid() && inner != window->size()) window->setFixedSize(inner);
}

namespace {

// The Windows name first, then the font a Debian desktop has in its place.
QStringList wantedFamilies(FontFace face) {
    switch (face) {
        case FontFace::Gothic: return {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")};
        case FontFace::Arial: return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
        case FontFace::FixedCells: return {QStringLiteral("FixedSys"), QStringLiteral("IPAGothic")};
    }
    return {};
}

// The drawings as the SVG files beside the built-in images describe them
// (resources/panel.svg, key_released.svg, key_pressed.svg), painted the way
// Qt's SVG renderer paints them, so the pixels are the same at every size
// and pixel ratio: antialiased fills without outline, the view box stretched
// to the size, rounded corners as whole percentages of the half sides.
void paintOnto(QPainter& painter, Drawing drawing, QSizeF size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const auto fill = [&painter](QRgb color) { painter.setBrush(QColor::fromRgb(color)); };
    const auto polygon = [&painter](std::initializer_list<QPointF> points) {
        painter.drawPolygon(QPolygonF(QList<QPointF>(points)), Qt::WindingFill);
    };
    if (drawing == Drawing::Panel) {
        painter.scale(size.width() / 216, size.height() / 377);
        fill(0x808080);
        painter.drawRect(QRectF(0, 0, 216, 377));
        fill(0xC0C0C0);
        polygon({{0, 0}, {216, 0}, {213, 3}, {3, 3}, {3, 374}, {0, 377}});
        fill(0x000000);
        polygon({{216, 0}, {216, 377}, {0, 377}, {3, 374}, {213, 374}, {213, 3}});
        return;
    }
    const bool released = drawing == Drawing::ReleasedKey;
    painter.scale(size.width() / 33, size.height() / 25);
    fill(released ? 0xC0C0C0 : 0x000000);
    painter.drawRect(QRectF(0, 0, 33, 25));
    fill(released ? 0x000000 : 0xC0C0C0);
    polygon({{33, 0}, {33, 25}, {0, 25}, {2, 23}, {31, 23}, {31, 2}});
    if (released) {
        fill(0xFFFFFF);
        polygon({{1, 1}, {9, 1}, {8, 2}, {2, 2}, {2, 8}, {1, 9}});
    }
    fill(0x808080);
    const QRectF well(2.8, 4, 26.8, 16);
    const qreal radius = 3.5;
    painter.drawRoundedRect(well, static_cast<int>(radius * (100 / (well.width() / 2))),
                            static_cast<int>(radius * (100 / (well.height() / 2))), Qt::RelativeSize);
}

// A built-in PNG, read as PNG without asking the image format plugins.
QImage builtInImage(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

// Only installed families: a name that is not there would send the font
// matcher through every fallback at startup. Looked up in the list of
// installed families, not with QFontDatabase::hasFamily, which asks
// fontconfig to resolve each name as an alias (a substitution and a match
// per name) and lets an alias such as Arial for Liberation Sans through.
const QStringList& Look::installedFamilies(FontFace face) {
    std::optional<QStringList>& families = families_[static_cast<std::size_t>(face)];
    if (!families) {
        if (!installed_) installed_ = QFontDatabase::families();
        const QStringList wanted = wantedFamilies(face);
        families.emplace();
        for (const QString& family : wanted) {
            if (installed_->contains(family)) *families << family;
        }
        if (families->isEmpty()) families = wanted;  // let Qt substitute
    }
    return *families;
}

QFont Look::makeFont(FontFace face, double points, bool bold, bool italic) {
    QFont font;
    font.setFamilies(installedFamilies(face));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    if (face == FontFace::FixedCells) font.setStyleHint(QFont::TypeWriter);
    return font;
}

QFont withoutShaping(QFont font) {
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

std::size_t Look::DrawingHash::operator()(const DrawingKey& k) const {
    return qHashMulti(0, static_cast<int>(k.drawing), k.width, k.height, k.ratio);
}

const QPixmap& Look::drawingPixmap(Drawing drawing, QSize size, qreal pixelRatio) {
    const DrawingKey key{drawing, size.width(), size.height(), static_cast<int>(std::lround(pixelRatio * 100))};
    auto it = drawings_.find(key);
    if (it != drawings_.end()) return it->second;

    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintOnto(painter, drawing, QSizeF(size));
    painter.end();
    return drawings_.emplace(key, std::move(pixmap)).first->second;
}

void paintDrawing(QPainter& painter, Drawing drawing, QSizeF size) {
    painter.save();
    paintOnto(painter, drawing, size);
    painter.restore();
}

namespace {

// A built-in window icon that holds no pixels of its own: each pixmap asked
// for is made then from the pixels built into the program and goes when the
// caller is done with it. A window's icon is asked for when it is sent to
// the X server (on the window's creation or a new icon), which keeps it for
// the window manager from there on; a pixmap icon would keep a copy of every
// size for the program's whole run. Sizes are chosen as Qt's own pixmap
// icons choose them, so the same pixels are sent.
class BuiltInIconEngine final : public QIconEngine {
public:
    explicit BuiltInIconEngine(const char* name) : name_(name) {}

    QIconEngine* clone() const override { return new BuiltInIconEngine(name_); }
    bool isNull() override { return sizes().isEmpty(); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return mode == QIcon::Normal && state == QIcon::Off ? sizes() : QList<QSize>();
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize actual = bestSize(size);
        if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        const QSize best = bestSize(size);
        for (const IconPixels& pixels : windowIconPixels()) {
            if (std::strcmp(pixels.name, name_) != 0 || QSize(pixels.width, pixels.height) != best) continue;
            // The pixels stay where they are; the pixmap takes a copy, as it did of the decoded PNG.
            QImage image(pixels.bits, pixels.width, pixels.height, pixels.bytesPerLine, pixels.format);
            if (image.dotsPerMeterX() != pixels.dotsPerMeterX) image.setDotsPerMeterX(pixels.dotsPerMeterX);
            if (image.dotsPerMeterY() != pixels.dotsPerMeterY) image.setDotsPerMeterY(pixels.dotsPerMeterY);
            QPixmap pixmap = QPixmap::fromImage(image);
            const QSize shown = actualSize(size, mode, state);
            if (pixmap.size() != shown) pixmap = pixmap.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return pixmap;
        }
        return {};
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

private:
    QList<QSize> sizes() const {
        QList<QSize> sizes;
        for (const IconPixels& pixels : windowIconPixels())
            if (std::strcmp(pixels.name, name_) == 0) sizes.push_back(QSize(pixels.width, pixels.height));
        return sizes;
    }
    // The smallest size at least as large as the one asked for, or else the
    // largest.
    QSize bestSize(const QSize& size) const {
        QSize best;
        const qint64 wanted = qint64(size.width()) * size.height();
        for (const QSize& s : sizes()) {
            if (best.isEmpty()) {
                best = s;
                continue;
            }
            const qint64 a = qint64(best.width()) * best.height(), b = qint64(s.width()) * s.height();
            const qint64 chosen = std::min(a, b) >= wanted ? std::min(a, b) : std::max(a, b);
            if (chosen == b) best = s;
        }
        return best;
    }

    const char* name_;
};

}  // namespace

QIcon builtInIcon(const char* name) { return QIcon(new BuiltInIconEngine(name)); }

QPixmap builtInPicture(const char* name, int logicalSize) {
    static constexpr int kRendered[] = {32, 40, 48, 56, 64, 72, 80, 96, 128};
    const qreal ratio = std::max<qreal>(1, qApp->devicePixelRatio());  // below 1, the picture keeps its pixels
    const int wanted = static_cast<int>(std::lround(logicalSize * ratio));
    int pixels = kRendered[std::size(kRendered) - 1];
    for (int n : kRendered) {
        if (n >= wanted) {
            pixels = n;
            break;
        }
    }
    QImage image = builtInImage(QStringLiteral(":/zandrel/%1_%2.png").arg(QLatin1String(name)).arg(pixels));
    if (pixels != wanted) image = image.scaled(wanted, wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QLabel* makeLabel(QWidget* parent, QRect place, const QFont& font, Qt::Alignment align, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignTop);
    label->setIndent(0);
    return label;
}

}  // namespace zandrel::gui
