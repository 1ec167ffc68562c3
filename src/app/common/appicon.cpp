#include "common/appicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zelkor::app {

namespace {

QPixmap drawIcon(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x3b, 0x5c));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // The ground line.
    p.setPen(QPen(QColor(0x8a, 0xa4, 0xbd), 2.5));
    p.drawLine(QPointF(8, 26), QPointF(56, 26));
    // The derrick.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(12, 26), QPointF(20, 6), QPointF(28, 26)}));
    p.drawLine(QPointF(15, 18), QPointF(25, 18));
    // The well path: vertical, then building towards the target.
    QPainterPath path(QPointF(20, 26));
    path.lineTo(20, 36);
    path.cubicTo(QPointF(20, 50), QPointF(32, 56), QPointF(52, 56));
    p.setPen(QPen(QColor(0xf2, 0x9b, 0x30), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    return pm;
}

} // namespace

QIcon appicon() {
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            i.addPixmap(drawIcon(size));
        return i;
    }();
    return icon;
}

} // namespace zelkor::app
