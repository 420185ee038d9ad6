// Where a window goes for a stored position: kept while at least half of its
// title strip (the frameless main window's only handle) lies on one screen,
// else moved the shortest way wholly onto the nearest screen.
#include <gtest/gtest.h>

#include <QList>
#include <QRect>

#include "desktop/widget_mirror.h"

namespace zandrel::gui {
namespace {

TEST(PlacementTest, KeptWhileHalfTheTitleStripIsOnAScreenElseMovedOntoTheNearest) {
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
        {"the strip's first pixels off the left edge: kept", {left}, {-9, 300}, {-9, 300}},
        {"half the strip off the left edge: kept", {left}, {-108, 300}, {-108, 300}},
        {"a pixel more than half off: moved", {left}, {-109, 300}, {0, 300}},
        {"half the strip off the right edge: kept", {left}, {1279 - 8 - 100, 300}, {1279 - 8 - 100, 300}},
        {"the strip a pixel above the top edge", {left}, {100, -9}, {100, 0}},
        {"far off to the left and above: the top left corner", {left, right}, {-(1 << 24), -(1 << 24)}, {0, 0}},
        {"the strip across two screens", {left, right}, {1200, 100}, {1200, 100}},
        {"across two screens, neither with half of it", {QRect(0, 0, 100, 768), QRect(100, 0, 101, 768), QRect(201, 0, 100, 768)},
         {-58, 100}, {0, 100}},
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

// The History window (208x301) asked for 233 pixels right of the main
// window's left edge, as the calculator asks: on the right where the rule
// keeps it or moves it clear of the main window, else on the left as far
// off as it was asked, else (no room either side) on the right as before.
TEST(PlacementTest, BesideTheOwnerOnTheRightElseOnTheLeftWhereTheRightCoversIt) {
    const QSize main(216, 377), history(208, 301);
    const QRect strip(0, 0, 208, 21);
    const QRect screen(0, 0, 1280, 1024), second(1280, 0, 1024, 768);
    struct Case {
        const char* what;
        QList<QRect> screens;
        QPoint owner, placed;
    };
    const Case cases[] = {
        {"room on the right: kept", {screen}, {100, 100}, {333, 100}},
        {"past the right edge, half the strip on: kept", {screen}, {900, 100}, {1133, 100}},
        {"moved back over the main window: on its left", {screen}, {1000, 100}, {775, 100}},
        {"the main window at the right edge: on its left", {screen}, {1064, 100}, {839, 100}},
        {"moved up only, clear of the main window: on the right", {screen}, {500, 1010}, {733, 723}},
        {"right edge and bottom: on the left, moved up", {screen}, {1064, 1010}, {839, 723}},
        {"a second screen on the right: onto it", {screen, second}, {1064, 100}, {1297, 100}},
        {"no room on either side: on the right as before", {QRect(0, 0, 300, 1024)}, {84, 100}, {92, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect owner(c.owner, main);
        EXPECT_EQ(placeBeside(QRect(c.owner + QPoint(233, 0), history), strip, owner, c.screens), c.placed);
    }
}

}  // namespace
}  // namespace zandrel::gui
