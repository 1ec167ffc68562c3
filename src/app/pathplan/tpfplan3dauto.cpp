// The planning window's automatic 3D page: building it, its choices,
// checks and run.

#include "pathplan/tpfpathplan.h"

#include "common/controls.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/trigdeg.h"
#include "data/units.h"
#include "pathplan/doubleturn.h"
#include "pathplan/multitarget.h"
#include "pathplan/pathplanhooks.h"
#include "pathplan/planparts.h"
#include "pathplan/sections.h"
#include "pathplan/single.h"
#include "pathplan/solve2d.h"
#include "shell/context.h"
#include "shell/translate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>
#include <vector>

namespace zelkor::app {

using namespace planparts;
using pathplan::PlanStation;

// The object names given here are the page's only link to its values: the mode handlers, valid3da
// and run3da look boxes, radio buttons and the check box up by name, so a rename must be made in
// each of them. Each group starts in Coordinates mode, and the boxes of the other mode are built
// disabled to match.
QWidget* Tpfpathplan::build3dAutoPage() {
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Automated 3D path"), page));

    lay->addWidget(surfaceGroup(page, "Surface coordinates", "edit3dasurfn", "edit3dasurfe"));

    Form t;
    auto* targ = makeGroup(page, "Target", t);
    t.radio(0, 0, "rb3datargcoord", "Coordin&ates", true);
    t.box(0, 1, "edit3datargn", "North", "2000");
    t.box(0, 3, "edit3datarge", "East", "5000");
    // TVD stands outside the choice below it: the mode handler leaves it alone, because distance
    // and azimuth fix a target only in plan view and the depth is needed either way.
    t.box(1, 1, "edit3datargz", "TVD", "2500");
    t.radio(2, 0, "rb3daoffset", "&Offset");
    t.box(2, 1, "edit3dadepart", "Distance", "", false);
    t.box(2, 3, "edit3daazi", "Azimuth", "", false);
    copyButton(t, "btncopy3datrg", 0, 5, second_);
    choice({"rb3datargcoord", "rb3daoffset"}, &Tpfpathplan::target3daModeClick);
    lay->addWidget(targ);

    Form d;
    auto* td = makeGroup(page, "TD", d);
    d.radio(0, 0, "rb3dacoord", "Coordin&ates", true);
    d.box(0, 1, "edit3datdn", "North", "1000");
    d.box(0, 3, "edit3datde", "East", "6000");
    d.box(1, 1, "edit3datdz", "TVD", "2500");
    d.radio(2, 0, "rb3dadirection", "&Direction");
    d.box(2, 1, "edit3dainc2", "Inclination", "", false);
    d.box(2, 3, "edit3daazi2", "Azimuth", "", false);
    // One length box serves both measures; the check box below decides whether the number is taken
    // along the hole or vertically.
    d.box(3, 1, "edit3daoff", "Length drilled below target", "", false);
    copyButton(d, "btncopy3datd", 0, 5, second_);
    auto* chk = new QCheckBox(tr_("Check for TVD length, blank for MD length"), td);
    chk->setObjectName(QStringLiteral("chk3datvd"));
    // Disabled to match the Coordinates choice the page opens with; td3daModeClick enables it when
    // Direction is chosen.
    chk->setEnabled(false);
    d.grid->addWidget(chk, 4, 0, 1, 5);
    choice({"rb3dacoord", "rb3dadirection"}, &Tpfpathplan::td3daModeClick);
    lay->addWidget(td);

    Form p;
    auto* prof = makeGroup(page, "Profile", p);
    p.box(0, 0, "edit3dakick1", "Kick off point", "500");
    p.box(1, 0, "edit3dabuild1", "Build rate ", "3");
    // Hold angle and initial azimuth are results. run3da writes them after a successful solve but
    // does not read them as input.
    p.box(2, 0, "edit3dainc1", "Hold angle", "", false);
    p.box(3, 0, "edit3daazi1", "Initial azimuth", "", false);
    p.box(4, 0, "edit3dalength", "Hold length before target", "0");
    p.box(5, 0, "edit3dabuild2", "Second build/turn rate", "3");
    p.grid->addWidget(note("Enter required parameters, program will calculate the rest", prof), 6, 0, 1, 2);
    lay->addWidget(prof);
    lay->addStretch();
    return page;
}

// --- Automatic 3D page -----------------------------------------------------------

void Tpfpathplan::target3daModeClick() {
    chooseBoxes(radio("rb3datargcoord")->isChecked(), {"edit3datargn", "edit3datarge"},
                {"edit3dadepart", "edit3daazi"});
}

// Unlike the target group, TVD changes sides here as well: with a direction and a length below the
// target, the end depth follows from the solve, and run3da writes it back.
void Tpfpathplan::td3daModeClick() {
    const bool coords = radio("rb3dacoord")->isChecked();
    enablecheck(findChild<QCheckBox*>(QStringLiteral("chk3datvd")), !coords);
    chooseBoxes(coords, {"edit3datdn", "edit3datde", "edit3datdz"}, {"edit3dainc2", "edit3daazi2", "edit3daoff"});
}

// Validation also writes: with a target given by coordinates it fills the distance and azimuth
// boxes, so both descriptions of the target agree before the run. It may also clear the TVD check
// box when it rejects a length. Order matters, since the numeric tests at the end rely on the
// boxes having been checked first.
bool Tpfpathplan::valid3da() {
    const bool byOffset = radio("rb3daoffset")->isChecked();
    if (!validTarget({"edit3dasurfn", "edit3dasurfe", "edit3datargn", "edit3datarge", "edit3dadepart", "edit3daazi"},
                     byOffset))
        return false;
    const pathplan::PlanRefs r = refs();
    // The distance and azimuth are worked out from stored values, not from the typed ones, so the
    // reference and units on display do not affect the angle. Stored offsets of 300 north and 400
    // east give a distance of 500, before scaling for display, and an azimuth of 53.130.
    if (!byOffset) {
        const double tn = r.storedNorth(num("edit3datargn"));
        const double te = r.storedEast(num("edit3datarge"));
        // East goes first and north second, which turns the usual mathematical angle into one
        // measured clockwise from north.
        double az = data::atan2d(te, tn);
        // The axes are set outright, so due south is exactly 180 whatever the sign of a zero east.
        // With both offsets zero the first branch gives 90. Off the axes, a negative angle is
        // moved into the 0 to 360 range: 100 north and 100 west gives -45, hence 315.
        if (tn == 0.0)
            az = te >= 0.0 ? 90.0 : 270.0;
        else if (te == 0.0)
            az = tn > 0.0 ? 0.0 : 180.0;
        else if (az < 0.0)
            az += 360.0;
        setText("edit3dadepart", fmt(std::hypot(tn, te) * r.lnfac, 8, 2));
        setText("edit3daazi", data::ltrim(data::floattrim(az, 8, 3)));
    }
    const std::pair<const char*, const char*> boxes[] = {{"edit3datargz", "Target TVD"},
                                                         {"edit3datdn", "TD North"},
                                                         {"edit3datde", "TD East"},
                                                         {"edit3datdz", "TD TVD"},
                                                         {"edit3dainc2", "Final angle"},
                                                         {"edit3daazi2", "TD azimuth"},
                                                         {"edit3daoff", "TD offset"},
                                                         {"edit3dakick1", "1st Kick off depth"},
                                                         {"edit3dabuild1", "Initial build rate"},
                                                         {"edit3dainc1", "Hold angle"},
                                                         {"edit3daazi1", "Initial azimuth"},
                                                         {"edit3dalength", "Length final hold section"},
                                                         {"edit3dabuild2", "Second build/turn rate"}};
    if (!boxesFilled(boxes))
        return false;
    // The length below the target counts only when the TD is given by direction, so these two
    // rules are skipped for coordinates.
    if (radio("rb3dadirection")->isChecked()) {
        auto* chk = findChild<QCheckBox*>(QStringLiteral("chk3datvd"));
        // A horizontal hole gains no TVD however long it gets, so a vertical length cannot say
        // where it ends. The test is for exactly 90; 89.9 passes. Clearing the box switches the
        // length to MD, and the user can simply run again.
        if (num("edit3dainc2") == 90.0 && chk->isChecked()) {
            showmessage(tr_("Offset must be in MD for horizontal well"));
            chk->setChecked(false);
            edit("edit3daoff")->setFocus();
            return false;
        }
        if (num("edit3daoff") <= 0.0) {
            showmessage(tr_("Offset must be >0"));
            chk->setChecked(false);
            edit("edit3daoff")->setFocus();
            return false;
        }
    }
    return true;
}

namespace {} // namespace

// Converts the boxes to stored units, solves for the profile and shows the result in the same
// boxes. The input is kept in one struct and the answer in another, so the closing step can still
// see what the user asked for.
bool Tpfpathplan::run3da() {
    if (!valid3da())
        return false;
    const pathplan::PlanRefs r = refs();
    const double dlfac = data::units().dlfac();
    pathplan::Auto3d a;
    // The target is read from North and East in both modes, never from distance and azimuth, so
    // those two boxes must hold the target by this point even when it was entered as an offset.
    a.tn = r.storedNorth(num("edit3datargn"));
    a.te = r.storedEast(num("edit3datarge"));
    a.tz = r.storedDepth(num("edit3datargz"));
    // Both descriptions of the TD are passed on, and this flag tells the solver which one is the
    // input.
    a.tdByDirection = radio("rb3dadirection")->isChecked();
    a.dn = r.storedNorth(num("edit3datdn"));
    a.de = r.storedEast(num("edit3datde"));
    a.dz = r.storedDepth(num("edit3datdz"));
    a.inc2 = num("edit3dainc2");
    a.az2 = num("edit3daazi2");
    a.off = r.storedLength(num("edit3daoff"));
    a.offTvd = findChild<QCheckBox*>(QStringLiteral("chk3datvd"))->isChecked();
    a.kop = r.storedDepth(num("edit3dakick1"));
    a.br1 = num("edit3dabuild1") / dlfac;
    a.lh = r.storedLength(num("edit3dalength"));
    a.br2 = num("edit3dabuild2") / dlfac;
    pathplan::PlanRun run;
    run.planint = planint;
    run.vsazi = vsazi;
    pathplan::Auto3d solved = a;
    const Status st = pathplan::runplan(data::table(kPlanpath), run, [&](pathplan::PlanPath& path) {
        // Each call works on a fresh copy of the input, so nothing an earlier attempt changed can
        // leak into the next one. The copy is kept only if the solve succeeds.
        pathplan::Auto3d q = a;
        Status s = pathplan::calc3da(q, path, askIteration);
        if (s)
            solved = q;
        return s;
    });
    // On failure the boxes keep what the user typed. On success both TD descriptions are written,
    // so switching between coordinates and direction afterwards shows figures for the same path.
    if (st) {
        setText("edit3dainc1", fmt(solved.inc1, 8, 3));
        setText("edit3daazi1", fmt(solved.az1, 8, 3));
        setText("edit3dainc2", fmt(solved.inc2, 8, 3));
        setText("edit3daazi2", fmt(solved.az2, 8, 3));
        setText("edit3daoff", fmt(solved.off * r.lnfac, 8, 2));
        setText("edit3datdn", fmt(r.shownNorth(solved.dn), 8, 2));
        setText("edit3datde", fmt(r.shownEast(solved.de), 8, 2));
        setText("edit3datdz", fmt(r.shownDepth(solved.dz), 8, 2));
        // With a TD given by coordinates, the tick survives only if target and TD lie at different
        // depths. Where both share a TVD, such as 2500 for each, no vertical length exists between
        // them and the tick is removed. With a TD given by direction, the user's own choice stays.
        if (!a.tdByDirection)
            findChild<QCheckBox*>(QStringLiteral("chk3datvd"))->setChecked(a.offTvd && solved.dz != solved.tz);
    }
    return finishRun(st);
}

} // namespace zelkor::app
