#include "plot/viewboxes.h"

#include "common/busy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "plot/pathplot.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace zelkor::app {

using data::translatetext;

int ViewBoxes::addviewrows(QGridLayout* grid, QWidget* parent, int first, int boxwidth) {
    const struct {
        const char* caption;
        QLineEdit** box;
        const char* name;
        const char* text;
        const char* unit;
    } rows[] = {{"Rot Angle", &editrot, "editrot", "0", "deg"},
                {"Elev  fact", &editelev, "editelev", "0.5", "0-1"},
                {"Step", &editstep, "editstep", "5", "deg"},
                {"Pause", &editpause, "editpause", "100", "ms"}};
    int r = first;
    for (const auto& row : rows) {
        grid->addWidget(new QLabel(translatetext(QString::fromLatin1(row.caption)), parent), r, 0);
        *row.box = new QLineEdit(QString::fromLatin1(row.text), parent);
        (*row.box)->setObjectName(QString::fromLatin1(row.name));
        (*row.box)->setMaximumWidth(boxwidth);
        grid->addWidget(*row.box, r, 1);
        grid->addWidget(new QLabel(translatetext(QString::fromLatin1(row.unit)), parent), r, 2);
        ++r;
    }
    return r;
}

void ViewBoxes::makeviewcontrols(QWidget* parent, QObject* owner, QPushButton* startstop, std::function<void()> tick) {
    chkcentre = new QCheckBox(translatetext(QStringLiteral("Centre Z axis")), parent);
    chkcentre->setObjectName(QStringLiteral("chkcentre"));
    startstop_ = startstop;
    Timer2 = new QTimer(owner);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);
    QObject::connect(Timer2, &QTimer::timeout, owner, [tick = std::move(tick)] {
        // A tick that arrives while the program is busy is skipped, never nested.
        if (!isbusy())
            tick();
    });
}

float ViewBoxes::viewelevation() const {
    return data::limitsingle(float(data::texttofloat(editelev->text())), 0, 1);
}

QString ViewBoxes::setview() {
    const float elevation = viewelevation();
    const QString text = data::floattrim(elevation, 5, 2);
    editelev->setText(text);
    plot::set_3dview(chkcentre->isChecked(), float(data::texttofloat(editrot->text())), elevation);
    return text;
}

bool ViewBoxes::sameview() const {
    const plot::View3d& v = plot::pathplot().view;
    return v.centre3d == chkcentre->isChecked() && v.rot3d == float(data::texttofloat(editrot->text())) &&
           v.elev3d == viewelevation();
}

void ViewBoxes::stepview(bool dec) {
    float step = float(data::texttofloat(editstep->text()));
    if (dec)
        step = -step;
    const float rotation = plot::pathrotation(float(data::texttofloat(editrot->text())), step);
    editrot->setText(data::floattrim(rotation, 6, 2));
}

void ViewBoxes::startanimation() {
    animating_ = true;
    startstop_->setText(QStringLiteral("&") + translatetext(QStringLiteral("Animation - Stop")));
    const int pause = data::texttoint(editpause->text());
    // A pause of 0 or less never ticks (as a platform timer of interval 0).
    if (pause > 0) {
        Timer2->setInterval(pause);
        Timer2->start();
    }
}

void ViewBoxes::stopanimation() {
    Timer2->stop();
    animating_ = false;
    startstop_->setText(QStringLiteral("&") + translatetext(QStringLiteral("Animation - Start")));
}

bool ViewBoxes::has3dgraph() {
    bool any = false;
    const plot::PathPlot& pp = plot::pathplot();
    if (plot::plotstate() == 2)
        for (int n = 1; n <= pp.count; ++n)
            any = any || pp.graphs[size_t(n)].type == QLatin1String("3");
    return any;
}

} // namespace zelkor::app
