// The built-in window icons, which make their pixmaps when asked: the same
// sizes and pixels as a pixmap icon holding the built-in pixels, at every
// size a window or a style asks for.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstring>

#include "fixtures/desktop_fixture.h"
#include "desktop/look.h"
#include "desktop/window_icon_pixels.h"

namespace zandrel::gui::testing {
namespace {

// Checks three built-in icons against reference icons assembled here from the same pixel table.
// pixmapIcon picks the table entries with the wanted name and adds one pixmap for each; a name
// without an entry leaves the icon null. The test then asks both icons for the same sizes at two
// pixel ratios and compares the size chosen, the ratio and the pixels.
QIcon pixmapIcon(const char* name) {
    QIcon icon;
    for (const IconPixels& pixels : windowIconPixels()) {
        if (std::strcmp(pixels.name, name) != 0) continue;
        QImage image(pixels.bits, pixels.width, pixels.height, pixels.bytesPerLine, pixels.format);
        image.setDotsPerMeterX(pixels.dotsPerMeterX);
        image.setDotsPerMeterY(pixels.dotsPerMeterY);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

TEST(WindowIconsTest, BuiltInIconsGiveThePixelsOfAPixmapIcon) {
    application();
    for (const char* name : {"app_icon", "history", "about"}) {
        SCOPED_TRACE(name);
        const QIcon builtIn = builtInIcon(name), reference = pixmapIcon(name);
        // Stops here when the table has no entry of that name, since the comparisons below would
        // have no pixels to go by.
        ASSERT_FALSE(reference.isNull());
        EXPECT_FALSE(builtIn.isNull());
        EXPECT_EQ(builtIn.availableSizes(), reference.availableSizes());
        EXPECT_TRUE(builtIn.availableSizes(QIcon::Disabled).isEmpty());
        for (int side : {8, 16, 24, 32, 48, 64, 96, 128}) {
            for (qreal ratio : {1.0, 2.0}) {
                const QSize size(side, side);
                SCOPED_TRACE(side);
                SCOPED_TRACE(ratio);
                EXPECT_EQ(builtIn.actualSize(size), reference.actualSize(size));
                const QPixmap a = builtIn.pixmap(size, ratio), b = reference.pixmap(size, ratio);
                EXPECT_EQ(a.size(), b.size());
                EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio());
                // QImage equality takes the format into account too, so both sides are brought to
                // one format first and only the pixels decide.
                EXPECT_EQ(a.toImage().convertToFormat(QImage::Format_ARGB32), b.toImage().convertToFormat(QImage::Format_ARGB32));
            }
        }
    }
    EXPECT_TRUE(builtInIcon("no such icon").isNull());
}

}  // namespace
}  // namespace zandrel::gui::testing
