#include "desktop/clock_repaint.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QSysInfo>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

namespace zandrel::gui {

namespace {

xcb_connection_t* xConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the server takes a window of this depth and visual as Qt's image
// holds it: 32-bit pixels, red in the third byte, in rows without padding,
// in this machine's byte order.
bool takesImageAsIs(xcb_connection_t* c, std::uint8_t depth, xcb_visualid_t visual) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != order) return false;
    bool rowsAsIs = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == depth) rowsAsIs = it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    }
    if (!rowsAsIs) return false;
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == visual)
                    return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
            }
        }
    }
    return false;
}

}  // namespace

ClockRepaint::~ClockRepaint() {
    xcb_connection_t* c = xConnection();
    if (c && context_) xcb_free_gc(c, context_);
}

// The graphics context, and the window's depth and visual, asked once for
// the window (one round trip, at the clock's first tick).
bool ClockRepaint::prepare() {
    xcb_connection_t* c = xConnection();
    QWindow* window = window_.windowHandle();
    if (!c || !window || refused_) return false;
    const auto drawable = static_cast<xcb_window_t>(window->winId());
    if (drawable == drawable_) return true;
    const auto geometryAsked = xcb_get_geometry(c, drawable);
    const auto attributesAsked = xcb_get_window_attributes(c, drawable);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, geometryAsked, nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c, attributesAsked, nullptr);
    const bool answered = geometry && attributes;
    if (answered) depth_ = geometry->depth;
    const xcb_visualid_t visual = answered ? attributes->visual : 0;
    std::free(geometry);
    std::free(attributes);
    if (!answered) return false;
    if (!takesImageAsIs(c, depth_, visual)) {
        refused_ = true;
        return false;
    }
    if (!context_) context_ = xcb_generate_id(c);
    else xcb_free_gc(c, context_);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, context_, drawable, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    drawable_ = drawable;
    return true;
}

bool ClockRepaint::ready() const {
    const QWindow* window = window_.windowHandle();
    return !refused_ && window && window->isExposed() && window_.backingStore() && xConnection();
}

bool ClockRepaint::repaint(const QRect& area) {
    if (!ready() || area.isEmpty() || !prepare()) return false;
    QBackingStore* store = window_.backingStore();
    store->beginPaint(QRegion(area));
    QPaintDevice* device = store->paintDevice();
    const auto* image = device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
    // Qt's image holds the server's pixels as they are (its own, not a copy
    // with red and blue swapped for the server), in rows without padding.
    const bool asIs = image &&
                      (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied) &&
                      image->bytesPerLine() == image->width() * 4;
    if (asIs) window_.render(device, area.topLeft(), QRegion(area));
    store->endPaint();
    if (!asIs) return false;

    // Whole rows of the image, from the first the rectangle touches to the
    // last, in the window's own pixels: one piece of memory, and the pixels
    // beside the rectangle are the window's as they are.
    const qreal ratio = window_.windowHandle()->devicePixelRatio();
    const int top = std::clamp(static_cast<int>(std::floor(area.top() * ratio)), 0, image->height());
    const int bottom = std::clamp(static_cast<int>(std::ceil((area.bottom() + 1) * ratio)), 0, image->height());
    xcb_connection_t* c = xConnection();
    const int stride = image->bytesPerLine();
    // A request longer than the server takes would end the connection.
    const std::uint32_t maxBytes = xcb_get_maximum_request_length(c) * 4 - sizeof(xcb_put_image_request_t);
    const int rowsPerRequest = std::max(1, static_cast<int>(maxBytes / static_cast<std::uint32_t>(stride)));
    for (int row = top; row < bottom; row += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, bottom - row);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable_, context_, static_cast<std::uint16_t>(image->width()),
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(row), 0, depth_,
                      static_cast<std::uint32_t>(rows * stride), image->constScanLine(row));
    }
    xcb_flush(c);
    return true;
}

}  // namespace zandrel::gui
