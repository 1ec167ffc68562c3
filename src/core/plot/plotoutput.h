#pragma once

// Whole pages drawn to pictures and PDF files through the drawing layer, and
// the test page that exercises every primitive. A page drawer is any function
// that draws one whole page on the layer's current canvas and mode, starting
// with plotbegin() and ending with plotend() (the depth, path, cross and log
// page drawers are such functions).
//
// Both outputs leave the layer as they found it for the window: screen mode
// and the canvas that was current before.

#include "data/status.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace zelkor::plot {

using PageDrawer = std::function<void()>;

// The whole page at dpi: a picture of (page width x dpi) by (page height x dpi)
// pixels, truncated. A null image when dpi is 0 or less or the page is empty.
QImage renderpicture(const PageDrawer& draw, int dpi);

// Saves a picture: "jpg" as JPEG, "png" as PNG, any other type as BMP.
Status savepicture(const QImage& image, const QString& file, const QString& type);

// Prints the page into a PDF file: the plot page (plotinitpage's) on its paper
// with its margins, at the page's resolution, in printer mode.
Status renderpdf(const PageDrawer& draw, const QString& file);

// The picture file name for a proposed name and a picture type: the file
// name's extension (after its last ".") is replaced, or added when it has
// none; dots in folder names are left alone.
QString picturefilename(const QString& proposed, const QString& type);
// The proposed name without its file name's extension.
QString picturebasename(const QString& proposed);

// A sample of a marker symbol for the curve editors' symbol lists: symbol
// 1..15 in the colour (0x00BBGGRR) centred on a white size x size image, as
// the screen draws it; symbol 0 is a short line. The layer's mode and canvas
// are left as they were.
QImage markersample(int symbol, std::uint32_t rgb, int size = 16);

// A page with every primitive of the layer: lines in every style, thick
// lines, rectangles, frames and fills, arcs, markers 1 to 15, polygons in
// every brush style, the palette, text in its alignments and styles, and
// rotated text in all nine anchorings at several angles.
void drawtestpage();

} // namespace zelkor::plot
