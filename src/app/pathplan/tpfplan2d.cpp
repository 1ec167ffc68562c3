// The planning window's vertical and 2D pages: building them, their
// choices, checks and runs.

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

// validvert wants all three boxes filled, but runvert hands just the TVD to the planner. The boxes
// are found by these object names, so a renamed box must be renamed there too.
QWidget* Tpfpathplan::buildVertPage() {
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Vertical well"), page));
    Form f;
    auto* td = makeGroup(page, "Coordinates at TD", f);
    f.box(0, 0, "editvertn", "North", "0");
    f.box(1, 0, "editverte", "East", "0");
    f.box(2, 0, "editvertz", "TVD", "");
    auto* copy = new QPushButton(tr_("Copy"), td);
    copy->setObjectName(QStringLiteral("btncopyverttrg"));
    copy->hide();
    lay->addWidget(td);
    lay->addStretch();
    return page;
}

// One page serves the three 2D profiles; enter2d changes the header and hides the second-section
// rows for build and hold. The parameters split into one unknown and the rest as input, and the
// unknown's box is disabled and receives the result after a run.
QWidget* Tpfpathplan::build2dPage() {
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lab2dheader_ = heading(tr_("2D build and hold"), page);
    lab2dheader_->setObjectName(QStringLiteral("lab2dheader"));
    lay->addWidget(lab2dheader_);
    lay->addWidget(note("Select one parameter to calculate and fill in values for the rest", page));

    lay->addWidget(surfaceGroup(page, "Surface location", "edit2dsurfn", "edit2dsurfe"));

    Form p;
    auto* params = makeGroup(page, "Parameters", p);
    const struct {
        const char* rb;
        const char* ed;
        const char* caption;
        const char* text;
    } rows[] = {
        {"rb2dkick1", "edit2dkick1", "&Kick off point (MD)", "300"},
        {"rb2dbuild1", "edit2dbuild1", "&Initial build rate ", "3"},
        {"rb2dinc1", "edit2dinc1", "&Hold angle", ""},
        {"rb2dlength", "edit2dlength", "Hold &Length before target", "200"},
        {"rb2dbuild2", "edit2dbuild2", "&Second build/drop rate", "3"},
        {"rb2dinc2", "edit2dinc2", "&Final angle at target", "0"},
    };
    int row = 0;
    QList<QRadioButton*> paramButtons;
    for (const auto& r : rows) {
        QRadioButton* b = p.radio(row, 0, r.rb, r.caption, QLatin1String(r.rb) == u"rb2dinc1");
        // Hold angle starts as the checked unknown, so its box alone starts disabled, the same
        // state param2dClick gives after a click.
        p.box(row, 0, r.ed, "", r.text, QLatin1String(r.rb) != u"rb2dinc1");
        paramButtons << b;
        connect(b, &QRadioButton::clicked, this, &Tpfpathplan::param2dClick);
        ++row;
    }
    // Target has no box of its own in this list and needs a different set of boxes opened, so it
    // stays out of the table and gets its own slot. After the loop row is 6, the line below the
    // last parameter.
    QRadioButton* target = p.radio(row, 0, "rb2dtarget", "&Target");
    paramButtons << target;
    connect(target, &QRadioButton::clicked, this, &Tpfpathplan::rb2dtargetClick);
    // All seven buttons share one group, so exactly one quantity is the unknown at a time.
    auto* unknowns = new QButtonGroup(this);
    for (QRadioButton* b : paramButtons)
        unknowns->addButton(b);
    lay->addWidget(params);

    Form t;
    auto* targ = makeGroup(page, "Target", t);
    t.radio(0, 0, "rb2dcoord", "Coordin&ates", true);
    t.box(0, 1, "edit2dtargn", "North", "0");
    t.box(0, 3, "edit2dtarge", "East", "1500");
    t.radio(1, 0, "rb2ddirection", "&Offset");
    t.box(1, 1, "edit2ddepart", "Distance", "", false);
    t.box(1, 3, "edit2dazi", "Azimuth", "", false);
    t.radio(2, 0, "rb2dtvd", "TVD", true);
    t.box(2, 1, "edit2dtargz", "", "4000");
    t.radio(3, 0, "rb2dtang", "Tangent length");
    t.box(3, 1, "edit2dtang", "", "", false);
    // A tangent length can stand in for the target TVD only while the target itself is the
    // unknown; rb2dtargetClick enables this button and param2dClick disables it again.
    radio("rb2dtang")->setEnabled(false);
    auto* copy = new QPushButton(tr_("Copy"), targ);
    copy->setObjectName(QStringLiteral("btncopy2dtarg"));
    copy->hide();
    // Two independent choices sit in one group box, so each pair gets its own exclusive group.
    // Coordinates or offset can then be combined with either TVD or tangent length.
    choice({"rb2dcoord", "rb2ddirection"}, &Tpfpathplan::target2dModeClick);
    choice({"rb2dtvd", "rb2dtang"}, &Tpfpathplan::tvd2dModeClick);
    lay->addWidget(targ);

    Form d;
    auto* td = makeGroup(page, "TD Cordinates", d);
    d.radio(0, 0, "rb2doffset", "Length drilled below target", true);
    d.box(0, 1, "edit2doff", "", "500");
    auto* chk = new QCheckBox(tr_("Check for TVD length, blank for MD length"), td);
    chk->setObjectName(QStringLiteral("chk2dtvd"));
    d.grid->addWidget(chk, 1, 0, 1, 4);
    d.radio(2, 0, "rb2ddepth", "Depth");
    d.box(2, 1, "edit2dtdz", "TVD", "", false);
    // North and East at TD are results: td2dModeClick opens just the TVD box, and run2d writes
    // these two after solving.
    d.box(3, 1, "edit2dtdn", "North", "", false);
    d.box(3, 3, "edit2dtde", "East", "", false);
    auto* fixed = new QCheckBox(tr_("Fixed"), td);
    fixed->setObjectName(QStringLiteral("chk2dfixed"));
    fixed->setChecked(true);
    fixed->hide();
    choice({"rb2doffset", "rb2ddepth"}, &Tpfpathplan::td2dModeClick);
    lay->addWidget(td);
    lay->addStretch();
    return page;
}

// --- 2D and vertical pages -------------------------------------------------------

namespace {
// The two arrays run in parallel: button i belongs to box i. The table of unknowns in run2d
// follows the same order, and the loops count to 6, so a new parameter has to be added in all of
// these places.
const char* const k2dParams[] = {"rb2dkick1", "rb2dbuild1", "rb2dinc1", "rb2dlength", "rb2dbuild2", "rb2dinc2"};
const char* const k2dBoxes[] = {"edit2dkick1",  "edit2dbuild1", "edit2dinc1",
                                "edit2dlength", "edit2dbuild2", "edit2dinc2"};
} // namespace

// Opens the shared 2D page for one profile: "2bh" is build and hold, "2bb" double build, and any
// other code is treated as build and drop. The code is kept in plancode, which valid2d and run2d
// read later.
void Tpfpathplan::enter2d(const QString& code) {
    fillSurfaceBoxes(edit("edit2dsurfn"), edit("edit2dsurfe"));
    plancode = code;
    lab2dheader_->setText(code == u"2bh"   ? tr_("2D build and hold")
                          : code == u"2bb" ? tr_("2D double build")
                                           : tr_("2D build and drop"));
    // Hiding a button does not uncheck it, so a second-section unknown can stay selected while out
    // of sight; run2d tests visibility for that reason. Hidden boxes are not asked for either,
    // since editempty passes them over.
    const bool second = code != u"2bh";
    for (const char* n : {"rb2dlength", "rb2dbuild2", "rb2dinc2"})
        radio(n)->setVisible(second);
    for (const char* n : {"edit2dlength", "edit2dbuild2", "edit2dinc2"})
        edit(n)->setVisible(second);
    showpage(QStringLiteral("ts2d"));
    // This follows showpage because the bar's buttons are set again on every page change. The
    // focus then goes to the kick-off box, or to the build rate when kick-off is the unknown and
    // its box is disabled.
    btnnext_->setEnabled(false);
    (radio("rb2dkick1")->isChecked() ? edit("edit2dbuild1") : edit("edit2dkick1"))->setFocus();
}

// Makes one of the six parameters the unknown: its box closes and the other five open. With Kick
// off point chosen, for example, edit2dkick1 is disabled and the build rate through the final
// angle can be typed. The target must then be fully given, so everything rb2dtargetClick locked is
// released.
void Tpfpathplan::param2dClick() {
    for (int i = 0; i < 6; ++i)
        enableedit(edit(k2dBoxes[i]), !radio(k2dParams[i])->isChecked());
    enableedit(edit("edit2dtang"), false);
    radio("rb2dtang")->setEnabled(false);
    // Checking a button from code does not emit clicked, so tvd2dModeClick will not run here. The
    // TVD and tangent boxes are therefore switched by hand, and target2dModeClick is called
    // directly below.
    radio("rb2dtvd")->setChecked(true);
    enableedit(edit("edit2dtargz"), true);
    radio("rb2dcoord")->setEnabled(true);
    radio("rb2ddirection")->setEnabled(true);
    target2dModeClick();
}

// Makes the target the unknown: all six parameters become input, and the target is sought along a
// typed azimuth at a depth given by TVD or tangent length. Its coordinates and distance are
// results, so those boxes close.
void Tpfpathplan::rb2dtargetClick() {
    for (const char* b : k2dBoxes)
        enableedit(edit(b), true);
    // The offset choice is checked before both buttons are locked, because valid2d and run2d go by
    // which one is checked, even when it is disabled. It makes run2d pass byCoordinates as false.
    radio("rb2ddirection")->setChecked(true);
    radio("rb2dcoord")->setEnabled(false);
    radio("rb2ddirection")->setEnabled(false);
    enableedit(edit("edit2dtargn"), false);
    enableedit(edit("edit2dtarge"), false);
    enableedit(edit("edit2dazi"), true);
    enableedit(edit("edit2ddepart"), false);
    radio("rb2dtang")->setEnabled(true);
    edit("edit2dazi")->setFocus();
}

void Tpfpathplan::target2dModeClick() {
    chooseBoxes(radio("rb2dcoord")->isChecked(), {"edit2dtargn", "edit2dtarge"}, {"edit2ddepart", "edit2dazi"});
}

void Tpfpathplan::tvd2dModeClick() {
    chooseBoxes(radio("rb2dtvd")->isChecked(), {"edit2dtargz"}, {"edit2dtang"});
}

// For a TD given by depth only the TVD box opens; the North and East boxes beside it stay closed
// as results.
void Tpfpathplan::td2dModeClick() {
    chooseBoxes(radio("rb2doffset")->isChecked(), {"edit2doff"}, {"edit2dtdz"});
}

// The && chain stops at the first empty box, so one message appears and the focus stays in that
// box.
bool Tpfpathplan::validvert() {
    return !editempty(edit("editvertn"), QStringLiteral("TD North")) &&
           !editempty(edit("editverte"), QStringLiteral("TD East")) &&
           !editempty(edit("editvertz"), QStringLiteral("TD TVD"));
}

// The surface and target are checked first, then the remaining boxes, and last the relation of the
// two angles.
bool Tpfpathplan::valid2d() {
    if (!validTarget({"edit2dsurfn", "edit2dsurfe", "edit2dtargn", "edit2dtarge", "edit2ddepart", "edit2dazi"},
                     radio("rb2ddirection")->isChecked()))
        return false;
    // Both sides of each choice can be listed together because a disabled or hidden box does not
    // count as empty. With Hold angle as the unknown, edit2dinc1 may be blank; with a TVD target,
    // so may edit2dtang.
    const std::pair<const char*, const char*> boxes[] = {{"edit2dtargz", "Target TVD"},
                                                         {"edit2dtang", "Tangent length"},
                                                         {"edit2dtdz", "TD TVD"},
                                                         {"edit2doff", "TD offset"},
                                                         {"edit2dkick1", "1st Kick off depth"},
                                                         {"edit2dbuild1", "Initial build rate"},
                                                         {"edit2dinc1", "Hold angle"},
                                                         {"edit2dlength", "Length hold section"},
                                                         {"edit2dbuild2", "Second build/drop rate"},
                                                         {"edit2dinc2", "Final angle"}};
    if (!boxesFilled(boxes))
        return false;
    // The angles are compared only when both are input, since the box of an unknown angle may
    // still show the result of an earlier run.
    const bool anglesTyped = !radio("rb2dinc1")->isChecked() && !radio("rb2dinc2")->isChecked();
    // The comparison is strict: for a double build, 30 and 30 is refused while 30 and 45 passes.
    // Build and drop needs the opposite order, so 20 and 0 passes there.
    if (anglesTyped && plancode == u"2bb" && !(num("edit2dinc1") < num("edit2dinc2"))) {
        showmessage(tr_("Hold angle must be less than final angle"));
        edit("edit2dinc1")->setFocus();
        return false;
    }
    if (anglesTyped && plancode == u"2bd" && !(num("edit2dinc1") > num("edit2dinc2"))) {
        showmessage(tr_("Hold angle must be greater than final angle"));
        edit("edit2dinc1")->setFocus();
        return false;
    }
    return true;
}

bool Tpfpathplan::runvert() {
    if (!validvert())
        return false;
    // The typed depth is relative to the reference on display and is turned into a stored depth
    // before the planner sees it.
    const double dz = refs().storedDepth(num("editvertz"));
    pathplan::PlanRun run;
    run.planint = planint;
    run.vsazi = vsazi;
    run.recompute = false;
    return finishRun(pathplan::runplan(data::table(kPlanpath), run,
                                       [dz](pathplan::PlanPath& p) { return pathplan::planVertical(dz, p); }));
}

// Turns the page into a Plan2d in stored units, solves it into the path and writes the solution
// back into the same boxes, so the next run starts from what is shown.
bool Tpfpathplan::run2d() {
    if (!valid2d())
        return false;
    using pathplan::Unknown2d;
    const pathplan::PlanRefs r = refs();
    const double dlfac = data::units().dlfac();
    pathplan::Plan2d p;
    p.profile = plancode == u"2bh"   ? pathplan::Profile2d::BuildHold
                : plancode == u"2bb" ? pathplan::Profile2d::DoubleBuild
                                     : pathplan::Profile2d::SShape;
    // Same order as k2dParams, since the loop below uses one index for both.
    const Unknown2d unknowns[] = {Unknown2d::Kickoff, Unknown2d::Build1, Unknown2d::Hold,
                                  Unknown2d::Length,  Unknown2d::Build2, Unknown2d::Final};
    // Target stands unless one of the six parameter buttons is both checked and visible.
    p.unknown = Unknown2d::Target;
    for (int i = 0; i < 6; ++i)
        if (radio(k2dParams[i])->isChecked() && radio(k2dParams[i])->isVisible())
            p.unknown = unknowns[i];
    // For a hidden selection the loop above has left Target as the unknown, so without this stop
    // the run would solve for something the user did not choose.
    if (p.profile == pathplan::Profile2d::BuildHold && !radio("rb2dtarget")->isChecked() &&
        !radio("rb2dkick1")->isChecked() && !radio("rb2dbuild1")->isChecked() && !radio("rb2dinc1")->isChecked()) {
        // A second-section unknown left checked from a two-curve profile.
        showmessage(tr_("Select parameter to calculate"));
        return false;
    }
    p.byCoordinates = radio("rb2dcoord")->isChecked();
    // Coordinates and depths are converted with the reference taken into account, whereas lengths
    // such as the offset distance are only scaled between units.
    p.tn = r.storedNorth(num("edit2dtargn"));
    p.te = r.storedEast(num("edit2dtarge"));
    p.th = r.storedLength(num("edit2ddepart"));
    p.az = num("edit2dazi");
    p.tz = r.storedDepth(num("edit2dtargz"));
    // The button must be enabled as well as checked, so a tangent length counts only while the
    // target is the unknown.
    p.targetByTangent = radio("rb2dtang")->isChecked() && radio("rb2dtang")->isEnabled();
    p.lt = r.storedLength(num("edit2dtang"));
    p.tdByLength = radio("rb2doffset")->isChecked();
    p.offIsTvd = findChild<QCheckBox*>(QStringLiteral("chk2dtvd"))->isChecked();
    p.off = r.storedLength(num("edit2doff"));
    p.dz = r.storedDepth(num("edit2dtdz"));
    p.kop = r.storedDepth(num("edit2dkick1"));
    // Rates are divided by dlfac on the way in and multiplied by it on the way out. If dlfac were
    // 30, a typed 3 would go in as 0.1 and come back as 3.000.
    p.br1 = num("edit2dbuild1") / dlfac;
    p.inc1 = num("edit2dinc1");
    p.l = r.storedLength(num("edit2dlength"));
    p.br2 = num("edit2dbuild2") / dlfac;
    p.inc2 = num("edit2dinc2");
    pathplan::PlanRun run;
    run.planint = planint;
    run.recompute = false; // by the solver, on the plane it finds
    pathplan::Plan2d solved = p;
    // The profile's plane is the vertical section of its stations.
    const Status st = pathplan::runplan(data::table(kPlanpath), run, [&](pathplan::PlanPath& path) {
        // The solver fills in the plan it is given, so it works on a copy, and solved takes over
        // the result only on success.
        pathplan::Plan2d q = p;
        Status s = pathplan::solve2d(q, path);
        if (s) {
            solved = q;
            // The doglegs and section need the azimuth of the plane, which is known only once
            // solve2d has finished; this is why runplan is told not to recompute. A failure here
            // fails the whole run.
            Status d = pathplan::dogleg(path.stations(), q.vsazi);
            if (!d)
                return d;
        }
        return s;
    });
    // A failed run leaves here, before vsazi, the scenario or any box is changed.
    if (!st)
        return finishRun(st);
    // The plane of the profile is the vertical section from now on: the
    // scenario keeps it, so the Start page and the section plots show the
    // azimuth the stations were computed along.
    vsazi = solved.vsazi;
    data::Dataset& scen = data::table(kScenario);
    // An empty scenario table has no record to edit; the window's own vsazi has been updated all
    // the same.
    if (!scen.isEmpty()) {
        data::editrecord(scen);
        scen.setValue(QStringLiteral("plandir"), solved.az);
        data::postrecord(scen);
    }
    setText("editplandir", data::ltrim(data::floattrim(solved.az, 8, 2)));
    // The results into the boxes that hold them; rates and angles keep three
    // decimals, since the next run reads them back as its input.
    const double dl = dlfac;
    setText("edit2dkick1", fmt(r.shownDepth(solved.kop), 8, 2));
    setText("edit2dbuild1", fmt(solved.br1 * dl, 8, 3));
    setText("edit2dinc1", fmt(solved.inc1, 8, 3));
    // Build and hold has no second section, so the hidden boxes keep what was typed for when a
    // two-curve profile is opened again.
    if (p.profile != pathplan::Profile2d::BuildHold) {
        setText("edit2dlength", fmt(solved.l * r.lnfac, 8, 2));
        setText("edit2dbuild2", fmt(solved.br2 * dl, 8, 3));
        setText("edit2dinc2", fmt(solved.inc2, 8, 3));
    }
    // Coordinates and offset are both written, whichever was the input, so switching the target
    // choice afterwards starts from the same point. The same holds for TVD and tangent length.
    setText("edit2dtargn", fmt(r.shownNorth(solved.tn), 12, 2));
    setText("edit2dtarge", fmt(r.shownEast(solved.te), 12, 2));
    setText("edit2dtargz", fmt(r.shownDepth(solved.tz), 8, 2));
    setText("edit2ddepart", fmt(solved.th * r.lnfac, 8, 2));
    setText("edit2dazi", fmt(solved.az, 8, 2));
    setText("edit2dtang", fmt(solved.lt * r.lnfac, 8, 2));
    // The TD is also written in both forms, as a depth with coordinates and as a length below the
    // target.
    setText("edit2dtdn", fmt(r.shownNorth(solved.dn), 12, 2));
    setText("edit2dtde", fmt(r.shownEast(solved.de), 12, 2));
    setText("edit2dtdz", fmt(r.shownDepth(solved.dz), 8, 2));
    setText("edit2doff", fmt(solved.off * r.lnfac, 8, 2));
    return finishRun(st);
}

} // namespace zelkor::app
