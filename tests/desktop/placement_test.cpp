// Where the frameless main window goes for a stored position: kept while its
// title strip (its only handle) lies on the screens, else moved the shortest
// way wholly onto the nearest screen.
#include <gtest/gtest.h>

#include <QList>
#include <QRect>

#include "desktop/desktop.h"

namespace zandrel::gui {
namespace {

TEST(PlacementTest, KeptWhileTheTitleStripIsOnAScreenElseMovedOntoTheNearest) {
    const QSize window(216, 377);
    const QRect strip(8, 8, 201, 21);  // the title and the minimise key
    const QRect left(0, 0, 1280, 1024), right(1280, 0, 1024, 768);
    struct Case {
        const char* what;
        QList<QRect> screens;
        QPoint stored, placed;
    };
    const Case cases[] = {
        {"wholly on a screen", {left}, {100, 100}, {100, 100}},
        {"the strip on, the rest below the screen", {left}, {100, 990}, {100, 990}},
        {"the strip a pixel past the bottom", {left}, {100, 996}, {100, 647}},
        {"one corner pixel on the screen", {left}, {1279, 1023}, {1064, 647}},
        {"left of and above the screen", {left}, {-100, -20}, {0, 0}},
        {"the strip's first pixels off the left edge", {left}, {-9, 300}, {0, 300}},
        {"the strip across two screens", {left, right}, {1200, 100}, {1200, 100}},
        {"below the smaller screen: onto it", {left, right}, {2000, 900}, {2000, 391}},
        {"far off: the nearest corner", {left, right}, {1 << 24, 1 << 24}, {2088, 391}},
        {"screen smaller than the window: its corner", {QRect(50, 60, 200, 300)}, {500, 500}, {50, 60}},
        {"no screen at all: kept", {}, {-5000, 40}, {-5000, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeOnScreens(QRect(c.stored, window), strip, c.screens), c.placed);
    }
}

}  // namespace
}  // namespace zandrel::gui
