#include "desktop/look.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace zandrel::gui {

int toPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
double toTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

QRect twipRect(int left, int top, int width, int height) {
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

QColor fromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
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

// Only installed families: a name that is not there would send the font
// matcher through every fallback at startup.
const QStringList& installedFamilies(FontFace face) {
    static QStringList cache[3];
    static bool filled[3] = {};
    const int i = static_cast<int>(face);
    if (!filled[i]) {
        const QStringList wanted = wantedFamilies(face);
        for (const QString& family : wanted) {
            if (QFontDatabase::hasFamily(family)) cache[i] << family;
        }
        if (cache[i].isEmpty()) cache[i] = wanted;  // let Qt substitute
        filled[i] = true;
    }
    return cache[i];
}

const char* drawingFile(Drawing drawing) {
    switch (drawing) {
        case Drawing::Panel: return ":/zandrel/panel.svg";
        case Drawing::ReleasedKey: return ":/zandrel/key_released.svg";
        case Drawing::PressedKey: return ":/zandrel/key_pressed.svg";
    }
    return "";
}

}  // namespace

QFont makeFont(FontFace face, double points, bool bold, bool italic) {
    QFont font;
    font.setFamilies(installedFamilies(face));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    if (face == FontFace::FixedCells) font.setStyleHint(QFont::TypeWriter);
    return font;
}

const QPixmap& drawingPixmap(Drawing drawing, QSize size, qreal pixelRatio) {
    struct Key {
        Drawing drawing;
        int width, height, ratio;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const {
            return qHashMulti(0, static_cast<int>(k.drawing), k.width, k.height, k.ratio);
        }
    };
    static std::unordered_map<Key, QPixmap, Hash> cache;
    const Key key{drawing, size.width(), size.height(), static_cast<int>(std::lround(pixelRatio * 100))};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    static std::unique_ptr<QSvgRenderer> renderers[3];
    std::unique_ptr<QSvgRenderer>& renderer = renderers[static_cast<int>(drawing)];
    if (!renderer) renderer = std::make_unique<QSvgRenderer>(QString::fromLatin1(drawingFile(drawing)));

    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return cache.emplace(key, std::move(pixmap)).first->second;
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
