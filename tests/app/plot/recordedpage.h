#pragma once
// A plot page drawn as the screen draws it (100 dots an inch) onto a
// recording canvas: the texts, lines and shapes it would show.
//
//   const plot::RecordingCanvas page = test::recordpage([] { plot::draw_depthplot("DFSUHL"); });
//   page.overlappingtexts();

#include "plot/hbqplot.h"
#include "plot/plotcanvas.h"

#include <functional>

namespace zelkor::test {

inline plot::RecordingCanvas recordpage(const std::function<void()>& draw) {
    plot::RecordingCanvas rec;
    plot::plotinitpage();
    plot::plotsetprinting(false);
    plot::plotsetbitmap(true, 100);
    plot::plotsetcanvas(&rec);
    plot::plotsetbitmapscale(int(plot::plotpageheight() * 100), plot::plotpageheight());
    draw();
    plot::plotsetcanvas(nullptr);
    plot::plotsetbitmap(false, 0);
    return rec;
}

} // namespace zelkor::test
