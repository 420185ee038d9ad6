// The window icons' pixels, decoded from the PNGs in resources/ when the
// program is built (window_icon_pixels_generator.cpp), so that no window
// decodes a PNG for its icon when it is created.
#pragma once

#include <QImage>
#include <span>

namespace zandrel::gui {

struct IconPixels {
    const char* name;  // app_icon, history, about
    int width, height;
    qsizetype bytesPerLine;
    QImage::Format format;  // as Qt's PNG reader gives it
    int dotsPerMeterX, dotsPerMeterY;
    const unsigned char* bits;
};

// Every size of every icon, each name's sizes from the smallest up.
std::span<const IconPixels> windowIconPixels();

}  // namespace zandrel::gui
