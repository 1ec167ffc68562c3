#include "plot/plotpaper.h"

#include "common/busy.h"
#include "common/messages.h"
#include "data/status.h"
#include "plot/hbqplot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace zelkor::app {

PlotPaper::PlotPaper(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("paper"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PlotPaper::fitpage() {
    const plot::PlotLayer& s = plot::plotlayer();
    const double ppi = s.screenppi * s.screenzoom;
    resize(int(std::lround(s.pagewidth * ppi)), int(std::lround(s.pageheight * ppi)));
}

void PlotPaper::paintEvent(QPaintEvent*) {
    plot::DrawingGuard guard;
    if (!guard) {
        // Another page is under way: paint again once it is done.
        if (!repaintpending_) {
            repaintpending_ = true;
            QTimer::singleShot(50, this, [this] {
                repaintpending_ = false;
                update();
            });
        }
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!draw_)
        return;
    HourglassCursor hourglass;
    plot::PainterCanvas canvas(&p);
    plot::PlotCanvas* before = plot::plotgetcanvas();
    plot::plotsetprinting(false);
    plot::plotsetbitmap(false, plot::plotlayer().bitmapdpi);
    plot::plotsetcanvas(&canvas);
    // Nothing may escape a paint into the event loop: a silent abort stops the
    // page, any other fault is shown once the paint is over.
    QString fault;
    try {
        draw_();
        ++pages_;
    } catch (const Abort&) {
    } catch (const DatasetError& e) {
        fault = e.message();
    } catch (const std::exception& e) {
        fault = QString::fromLocal8Bit(e.what());
    }
    plot::plotsetcanvas(before);
    if (!fault.isEmpty())
        QTimer::singleShot(0, this, [fault] { showmessage(fault); });
}

void PlotPaper::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    emit mousemovedinches(plot::plotxinch(pos.x()), plot::plotyinch(pos.y()));
    QWidget::mouseMoveEvent(e);
}

} // namespace zelkor::app
