/*
 * Holds the 3-D view as the text of its boxes and moves it between them, the plot engine and an
 * animation timer. Drawing goes through setview, which accepts unfinished text, while stepping and
 * starting the animation go through readview, which insists on whole numbers. The window must call
 * addviewrows and makeviewcontrols before the other instance methods, as these use the widgets
 * made there. Each timer tick runs the callback the window supplied.
 */
#include "plot/viewboxes.h"

#include "common/busy.h"
#include "common/dialogparts.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/typedinput.h"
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

// The table holds the addresses of the member pointers, so the loop can create each box and store
// it in its own member.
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

// The timer belongs to owner, which is also the context of the connection, so ticks end when owner
// is destroyed. startstop must not be null, as starting and stopping set its text.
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

double ViewBoxes::typedview(const QLineEdit* box) {
    // Text that does not read whole (yet) draws as an empty box: 0, never a number cut short.
    return data::readtypednumber(box->text()).value;
}

// The boxes are read into locals first, so one that fails leaves the values kept earlier
// unchanged. The chain stops at the first failure, and the boxes after it are not read.
bool ViewBoxes::readview() {
    double rot = 0, elev = 0, step = 0;
    int pause = 0;
    if (!boxnumber(editrot, translatetext(QStringLiteral("Rot Angle")), rot) ||
        !boxnumber(editelev, translatetext(QStringLiteral("Elev  fact")).simplified(), elev) ||
        !boxnumber(editstep, translatetext(QStringLiteral("Step")), step) ||
        !boxinteger(editpause, translatetext(QStringLiteral("Pause")), pause))
        return false;
    rot_ = rot;
    elev_ = elev;
    step_ = step;
    pause_ = pause;
    return true;
}

float ViewBoxes::viewelevation() const {
    // A typed 1.7 gives 1, and an empty box gives 0.
    return data::limitsingle(float(typedview(editelev)), 0, 1);
}

QString ViewBoxes::setview() {
    const float elevation = viewelevation();
    const QString text = data::floattrim(elevation, 5, 2);
    editelev->setText(text);
    plot::set_3dview(chkcentre->isChecked(), float(typedview(editrot)), elevation);
    return text;
}

bool ViewBoxes::sameview() const {
    const plot::View3d& v = plot::pathplot().view;
    // The boxes are narrowed to float as in setview, since the comparison is exact. A change to
    // the conversion in one place has to be made in the other.
    return v.centre3d == chkcentre->isChecked() && v.rot3d == float(typedview(editrot)) && v.elev3d == viewelevation();
}

bool ViewBoxes::stepview(bool dec) {
    // A box that does not read stops the animation with its message, once.
    if (!readview()) {
        if (animating_)
            stopanimation();
        return false;
    }
    // Going backward passes the step negated: a step of 5 goes in as -5. The next step starts from
    // the text written to the box below, because readview replaces rot_.
    const float rotation = plot::pathrotation(float(rot_), float(dec ? -step_ : step_));
    editrot->setText(data::floattrim(rotation, 6, 2));
    rot_ = rotation;
    return true;
}

bool ViewBoxes::startanimation() {
    if (!readview())
        return false;
    // Set even when the pause starts no timer, so the button reads Stop and the next click ends
    // the animation.
    animating_ = true;
    startstop_->setText(QStringLiteral("&") + translatetext(QStringLiteral("Animation - Stop")));
    // A pause of 0 or less never ticks (as a platform timer of interval 0).
    if (pause_ > 0) {
        Timer2->setInterval(pause_);
        Timer2->start();
    }
    return true;
}

void ViewBoxes::stopanimation() {
    Timer2->stop();
    animating_ = false;
    startstop_->setText(QStringLiteral("&") + translatetext(QStringLiteral("Animation - Start")));
}

bool ViewBoxes::toggleanimation() {
    if (!animating_) {
        // The result of the start is dropped: false comes back whether the animation began or a
        // box did not read.
        startanimation();
        return false;
    }
    stopanimation();
    return true;
}

// The graphs are counted from 1 up to and including count, so entry 0 is not looked at.
bool ViewBoxes::has3dgraph() {
    bool any = false;
    const plot::PathPlot& pp = plot::pathplot();
    if (plot::plotstate() == 2)
        for (int n = 1; n <= pp.count; ++n)
            any = any || pp.graphs[size_t(n)].type == QLatin1String("3");
    return any;
}

} // namespace zelkor::app
