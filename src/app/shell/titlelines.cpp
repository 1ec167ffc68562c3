#include "shell/titlelines.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <vector>

namespace zelkor::app {

namespace {

// Sky blue is $F0CAA6 in the blue-green-red order of the colour literals.
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kGradient(0xD7, 0xE4, 0xF2);

struct Layer {
    char suffix;
    QColor colour;
    QPoint offset;
};
// Drawn in this order, so the sky-blue face lies on top.
const Layer kLayers[] = {{'s', kShadow, {3, 3}}, {'g', kGradient, {-1, -1}}, {'b', kSkyBlue, {0, 0}}};

QString labelName(int n, char suffix) {
    return QStringLiteral("line%1%2").arg(n).arg(QLatin1Char(suffix));
}

} // namespace

QStringList titlelinetexts() {
    return {QStringLiteral("Planning "),       QStringLiteral("Analysis and"), QStringLiteral("Reporting"),
            QStringLiteral("Application for"), QStringLiteral("Drilling"),     QStringLiteral("Engineers")};
}

void addtitlelines(QWidget* parent, QPoint topLeft, int pointSize) {
    QFont font(QStringLiteral("Arial"), pointSize, QFont::Bold);
    const int step = QFontMetrics(font).height();
    const QStringList texts = titlelinetexts();
    std::vector<QLabel*> made;
    for (int n = 1; n <= texts.size(); ++n)
        for (const Layer& layer : kLayers) {
            auto* l = new QLabel(texts[n - 1], parent);
            made.push_back(l);
            l->setObjectName(labelName(n, layer.suffix));
            l->setFont(font);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, layer.colour);
            l->setPalette(pal);
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->move(topLeft + layer.offset + QPoint(0, (n - 1) * step));
            l->adjustSize();
        }
    // Below everything else on the parent, the shadow lowest and the face on top.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        (*it)->lower();
}

void settitleline(QWidget* parent, int n, const QString& text) {
    for (const Layer& layer : kLayers)
        if (auto* l = parent->findChild<QLabel*>(labelName(n, layer.suffix))) {
            l->setText(text);
            l->adjustSize();
        }
}

QString titlelinetext(const QWidget* parent, int n) {
    const auto* l = parent->findChild<QLabel*>(labelName(n, 'b'));
    return l ? l->text() : QString();
}

QPixmap zelkorlogo(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 500.0, size / 500.0);
    const QColor steel(0x1F, 0x3A, 0x5F);
    const QColor earth(0x8B, 0x6B, 0x3E);

    // Ground and the strata below it.
    p.fillRect(QRectF(20, 250, 460, 230), QColor(0xE8, 0xD9, 0xB5));
    p.setPen(QPen(earth, 2));
    for (int y : {300, 350, 410})
        p.drawLine(QPointF(20, y), QPointF(480, y + 12));
    p.setPen(QPen(steel, 4));
    p.drawLine(QPointF(20, 250), QPointF(480, 250));

    // The derrick: two legs, bracing, the crown block.
    QPen frame(steel, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(frame);
    p.drawLine(QPointF(110, 250), QPointF(160, 30));
    p.drawLine(QPointF(210, 250), QPointF(160, 30));
    p.setPen(QPen(steel, 3));
    for (int i = 0; i < 4; ++i) {
        const double yTop = 60 + i * 48, yBot = yTop + 48;
        const double half = (yTop - 30) * 50.0 / 220.0; // the legs spread 50 over 220
        const double halfB = (yBot - 30) * 50.0 / 220.0;
        p.drawLine(QPointF(160 - half, yTop), QPointF(160 + halfB, yBot));
        p.drawLine(QPointF(160 + half, yTop), QPointF(160 - halfB, yBot));
    }
    p.fillRect(QRectF(145, 22, 30, 14), steel);

    // The well path: vertical, a build, then a tangent section to the target.
    QPainterPath path(QPointF(160, 250));
    path.lineTo(160, 300);
    path.cubicTo(160, 380, 250, 420, 360, 430);
    path.lineTo(450, 438);
    p.setPen(QPen(QColor(0xC0, 0x30, 0x20), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setBrush(QColor(0xC0, 0x30, 0x20));
    p.drawEllipse(QPointF(450, 438), 10, 10);
    return pm;
}

} // namespace zelkor::app
