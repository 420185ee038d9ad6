// What the windows share in looks: twips, colors, fonts, the three
// drawings and the built-in pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace zandrel::gui {

// 15 twips make one logical pixel; Qt scales logical pixels for the screen.
inline constexpr int kTwipsPerPixel = 15;
int toPixels(double twips);
double toTwips(int pixels);
QRect twipRect(int left, int top, int width, int height);

enum class FontFace : std::uint8_t {
    Gothic,      // the proportional Japanese Gothic of the window
    Arial,       // the sans-serif of the digits and letters
    FixedCells,  // the fixed-pitch font of the History list
};
inline constexpr int kFontFaceCount = 3;

enum class Drawing : std::uint8_t { Panel, ReleasedKey, PressedKey };

// The font drawing its texts without shaping: each character's glyph
// straight from the font's character map, at its own advance (kerned by the
// font's kern table only, not by its layout tables). The main window's and
// the History list's texts (digits, capitals, marks, full-width signs) come
// out the same in the program's fonts, and each font then needs no text
// shaper of its own (its set-up and its copies of the font's tables). Texts
// with kerned pairs, such as the About box's "Ver." and "Windows", keep
// theirs.
QFont withoutShaping(QFont font);

// A plain-text label at a place, drawn on its parent unless given a background.
QLabel* makeLabel(QWidget* parent, QRect place, const QFont& font, Qt::Alignment align,
                  const QString& text = QString());

// Sizes of secondary windows are outer sizes, title bar and border
// included. Gives the window the inner size that makes its outer size the
// given one, once the window manager has told how wide its frame is (with no
// frame, the inner size is the outer one).
void fitOuterSize(QWidget* window, QSize outer);

// The drawing stretched to size, painted straight onto the painter's device.
void paintDrawing(QPainter& painter, Drawing drawing, QSizeF size);

// The fonts and drawings the windows share, each looked up or rendered
// once, as the windows are built and painted: the installed families of
// each face, the drawings at each size and pixel ratio. The desktop keeps
// one and gives it to its windows.
class Look {
public:
    // A font of the given size in points. Sizes become pixels at 96 dots
    // per inch, so text keeps its place on the twip grid whatever the
    // screen's DPI; Qt's device pixel ratio then scales both alike.
    QFont makeFont(FontFace face, double points, bool bold = false, bool italic = false);
    // The drawing stretched to size, rendered once per size and pixel ratio.
    const QPixmap& drawingPixmap(Drawing drawing, QSize size, qreal pixelRatio);

private:
    const QStringList& installedFamilies(FontFace face);

    struct DrawingKey {
        Drawing drawing;
        int width, height, ratio;
        bool operator==(const DrawingKey&) const = default;
    };
    struct DrawingHash {
        std::size_t operator()(const DrawingKey& k) const;
    };
    std::optional<QStringList> installed_;
    std::array<std::optional<QStringList>, kFontFaceCount> families_;
    std::unordered_map<DrawingKey, QPixmap, DrawingHash> drawings_;
};

// The built-in pictures are PNGs rendered from the SVG files of the same name
// in resources/ (Qt's SVG renderer, through QIcon, at each pixel size), so no
// SVG library is needed to show them.
// A window icon (about, history: 16, 32 and 64 pixels; app_icon, the
// program's own: 32 and 64), from the pixels its PNGs were decoded to when
// the program was built. No larger size: sending it to the X server as
// _NET_WM_ICON when the window is created would cost more than the others
// together.
QIcon builtInIcon(const char* name);
// A square picture of the given logical size at the application's pixel
// ratio: rendered for ratios 1 to 2.5 in quarters, 3 and 4; other ratios
// scale the next larger rendering down.
QPixmap builtInPicture(const char* name, int logicalSize);

}  // namespace zandrel::gui
