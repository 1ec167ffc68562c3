// The planning window's manual 3D pages (start point and the tangent, curve,
// single and double turn sections): building them, their choices, checks and runs.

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

// The start group fixes the station a section begins at, and the tab below it fixes the kind of
// section. The two are independent: any start can be combined with any tab, and run3dm reads the
// start boxes the same way for all of them.
QWidget* Tpfpathplan::build3dManPage() {
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Manual 3D path, section by section"), page));

    Form f;
    auto* start = makeGroup(page, "Start point", f);
    start->setObjectName(QStringLiteral("Panel7"));
    // Each row ties a radio button to its click handler, and the loop puts them on grid rows 0 to
    // 4 in this order. The start boxes share those rows, so MD sits beside Surface without
    // belonging to it.
    const struct {
        const char* name;
        const char* caption;
        void (Tpfpathplan::*click)();
    } starts[] = {
        {"rb3dsurf", "&Surface", &Tpfpathplan::rb3dsurfClick},
        {"rb3dend", "&End of current path", &Tpfpathplan::rb3dendClick},
        {"rb3dmd", "&MD on current path", &Tpfpathplan::rb3dmdClick},
        {"rb3dtvd", "&TVD on current path", &Tpfpathplan::rb3dtvdClick},
        {"rb3duser", "&User defined", &Tpfpathplan::rb3duserClick},
    };
    auto* g = new QButtonGroup(this);
    int row = 0;
    for (const auto& s : starts) {
        // No start is chosen when the page opens, which is why all six boxes below are built
        // disabled; a click on one of these buttons opens those that fit the choice.
        QRadioButton* r = f.radio(row++, 0, s.name, s.caption, false);
        g->addButton(r);
        connect(r, &QRadioButton::clicked, this, s.click);
    }
    // The second form starts every box at 0.
    const bool zero = second_;
    f.box(0, 1, "Edit3dstartm", "MD", zero ? "0" : "3600", false);
    f.box(1, 1, "Edit3dstarti", second_ ? "Incl" : "Inclination", zero ? "0" : "1.51", false);
    f.box(2, 1, "Edit3dstarta", second_ ? "Azi" : "Azimuth", zero ? "0" : "84.73", false);
    f.box(0, 3, "Edit3dstartz", "TVD", zero ? "0" : "3598.57", false);
    f.box(1, 3, "Edit3dstartn", "North", zero ? "0" : "-20.37", false);
    f.box(2, 3, "Edit3dstarte", "East", zero ? "0" : "26.09", false);
    btnstart_ = new QPushButton(tr_("&Calculate start values"), start);
    btnstart_->setObjectName(QStringLiteral("btnstart"));
    // Shown only for the MD and TVD starts, where one typed depth has to be turned into a full
    // station.
    btnstart_->hide();
    connect(btnstart_, &QPushButton::clicked, this, &Tpfpathplan::btnstartClick);
    f.grid->addWidget(btnstart_, 3, 3, 1, 2);
    f.grid->addWidget(note(second_ ? "You can also select the start point by double clicking on a line in the table"
                                   : "Double click on line on table to select start depth",
                           start),
                      5, 0, 1, 5);
    lay->addWidget(start);

    pc3d_ = new QTabWidget(page);
    pc3d_->setObjectName(QStringLiteral("pc3d"));
    pc3d_->setUsesScrollButtons(false); // all four section kinds in sight
    pc3d_->addTab(buildTangentPage(), tr_("Continue at Tangent"));
    pc3d_->addTab(buildSinglePage(), tr_("Single turn and hold"));
    pc3d_->addTab(buildDoublePage(), tr_("Double turn and hold"));
    pc3d_->addTab(buildCurvePage(), tr_("Continue on Curve"));
    // Tabs count from 0 in the order added, so this opens Single turn and hold. valid3dm and
    // run3dm recognise a tab by its object name instead, so reordering the tabs affects this line
    // but not them.
    pc3d_->setCurrentIndex(1);
    lay->addWidget(pc3d_, 1);
    return page;
}

// One number box serves all four choices; the radio button decides whether 500 means a length to
// drill or a depth to reach, and in MD or TVD. run3dm makes that decision when it reads the box.
QWidget* Tpfpathplan::buildTangentPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tstang"));
    auto* lay = new QVBoxLayout(page);
    Form f{page, new QGridLayout};
    lay->addLayout(f.grid);
    f.box(0, 0, "edit3dtdist", "Tangent limit", "500");
    f.radio(1, 0, "rboffmd", "Length to be drilled in MD", true);
    f.radio(2, 0, "rbtargmd", "Target MD");
    f.radio(3, 0, "rbofftvd", "Length to be drilled in TVD");
    f.radio(4, 0, "rbtargtvd", "Target TVD ");
    f.box(5, 0, "edit3dtdesc", "Description", "Tangent 3");
    edit("edit3dtdesc")->setMaxLength(20);
    // No box opens or closes with this choice, so the buttons need to exclude each other but have
    // no handler.
    exclusive(this, {radio("rboffmd"), radio("rbtargmd"), radio("rbofftvd"), radio("rbtargtvd")});
    lay->addStretch();
    return page;
}

// As on the tangent page, a single limit box takes its meaning from the radio buttons, here six of
// them. Two of the meanings are angles, which run3dm passes on in degrees without any length or
// depth conversion.
QWidget* Tpfpathplan::buildCurvePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tstoolface"));
    auto* lay = new QVBoxLayout(page);
    Form f{page, new QGridLayout};
    lay->addLayout(f.grid);
    f.box(0, 0, "edit3dtfangle", "Tool face angle", "60");
    f.box(1, 0, "edit3dtfbuild", "Dogleg ", "3");
    f.box(2, 0, "edit3dtfdist", "Turn limit", "");
    f.radio(3, 0, "rb3dtfoffmd", "Length to be drilled in MD", true);
    f.radio(4, 0, "rb3dtfofftvd", "Length to be drilled in TVD");
    f.radio(5, 0, "rb3dtftargmd", "Target MD");
    f.radio(6, 0, "rb3dtftargtvd", "Target TVD ");
    f.radio(7, 0, "rb3dtfinc", "Target Inclination");
    // The azimuth is not wrapped into 0 to 360 on its way to the solver, so its sign can carry the
    // direction of turn. A left turn from 10 through north to 350 is entered as -10.
    f.radio(8, 0, "rb3dtfazi", "Target Azimuth");
    f.box(9, 0, "edit3dtfseq", "ID/seq for turn", "2");
    edit("edit3dtfseq")->setMaxLength(3);
    f.grid->addWidget(note("Maximum 3 chars - only used for point description", page), 9, 2);
    exclusive(this, {radio("rb3dtfoffmd"), radio("rb3dtfofftvd"), radio("rb3dtftargmd"), radio("rb3dtftargtvd"),
                     radio("rb3dtfinc"), radio("rb3dtfazi")});
    lay->addWidget(note("If start inclination=0 the path section will be a 2D build up in with azimuth = toolface "
                        "angle.",
                        page));
    lay->addWidget(note("A path section defined by a constant toolface is not the same as a minimum curvature path as "
                        "generated by single or double builds, which are arcs of a circle. ",
                        page));
    lay->addWidget(note("Left turns may require target azimuths <0 Right turns may need targets >360", page));
    lay->addStretch();
    return page;
}

// Hold before kickoff, hold before target and inclination at target depend on one another: the
// user fixes one and the solver finds the other two. Kickoff is the initial choice, so its box
// alone starts enabled.
QWidget* Tpfpathplan::buildSinglePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tssingle"));
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Target co-ordinates"), page));
    Form f{page, new QGridLayout};
    lay->addLayout(f.grid);
    f.box(0, 0, "edit3dsnorth", "North", second_ ? "-3000" : "-19.59");
    f.box(1, 0, "edit3dseast", "East", second_ ? "6400" : "27.22");
    f.box(2, 0, "edit3dstvd", "TVD", second_ ? "3000" : "3628.54");
    f.radio(3, 0, "rb3dskick", "Hold before kickoff", true);
    // The radio button in the same row acts as the caption, so the box has none of its own. The
    // next two choices are built the same way.
    f.box(3, 0, "edit3dskick", "", "0");
    f.radio(4, 0, "rb3dshold", "Hold before target");
    f.box(4, 0, "edit3dshold", "", "", false);
    f.radio(5, 0, "rb3dsinc", "Inclination at target");
    f.box(5, 0, "edit3dsinc", "", "", false);
    f.box(6, 0, "edit3dsbuild", "Build/turn rate", "3");
    f.box(7, 0, "edit3dsseq", "ID/seq for turn", "3");
    edit("edit3dsseq")->setMaxLength(3);
    f.grid->addWidget(note("Maximum 3 chars - only used for point description", page), 7, 2);
    copyButton(f, "btncopy3dstrg", 0, 2, second_);
    choice({"rb3dskick", "rb3dshold", "rb3dsinc"}, &Tpfpathplan::single3dsClick);
    lay->addStretch();
    return page;
}

// The first target is needed in every case. What follows it is either a second target or a final
// direction, and double3ddClick opens the boxes for one and closes those for the other.
QWidget* Tpfpathplan::buildDoublePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsdouble"));
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Target coordinates"), page));
    Form f{page, new QGridLayout};
    lay->addLayout(f.grid);
    f.box(0, 0, "edit3ddnorth1", "North", "-3000");
    f.box(0, 2, "edit3ddeast1", "East", "6400");
    f.box(0, 4, "edit3ddtvd1", "TVD", "3000");
    f.radio(1, 0, "rb3ddtarg", "Second t&arget", true);
    f.box(2, 0, "edit3ddnorth2", "North", "-2000");
    f.box(2, 2, "edit3ddeast2", "East", "3000");
    f.box(2, 4, "edit3ddtvd2", "TVD", "3000");
    f.radio(3, 0, "rb3dddir", "Di&rection");
    f.box(4, 0, "edit3ddinc2", "Inclination", "", false);
    f.box(4, 2, "edit3ddazi2", "Azimuth", "", false);
    f.box(5, 0, "edit3ddhold1", "Hold length before kick off", "0");
    f.box(6, 0, "edit3ddhold2", "Hold length before Target", "0");
    f.box(7, 0, "edit3ddbuild1", "First Build/turn rate", "3");
    f.box(8, 0, "edit3ddbuild2", "Second Build/turn rate", "3");
    f.box(9, 0, "edit3ddseq", "ID/Seq for section", "4");
    edit("edit3ddseq")->setMaxLength(3);
    f.grid->addWidget(note("Max 3 characters - For point description only", page), 9, 2, 1, 4);
    copyButton(f, "btncopy3ddt1", 0, 6, second_);
    copyButton(f, "btncopy3ddt2", 2, 6, second_);
    choice({"rb3ddtarg", "rb3dddir"}, &Tpfpathplan::double3ddClick);
    lay->addStretch();
    return page;
}

// --- Manual page: start point and sections -----------------------------------------

namespace {
// The order is fixed: valid3dm picks captions by index, from 0 for MD to 5 for East. Moving an
// entry would attach the wrong caption to a box. enableStart walks the same list, so a start box
// missing here would no longer be switched on or off.
const char* const kStartBoxes[] = {"Edit3dstartm", "Edit3dstarti", "Edit3dstarta",
                                   "Edit3dstartz", "Edit3dstartn", "Edit3dstarte"};
}

// Depths and coordinates are shown through the current reference, and run3dm undoes this with the
// matching stored calls; the two must stay a pair. The boxes are the only carrier between them, so
// a section starts from the figures as formatted here, to two decimals, and not from the full
// precision of the station.
void Tpfpathplan::fillStart(const PlanStation& s) {
    const pathplan::PlanRefs r = refs();
    setText("Edit3dstartm", fmt(r.shownDepth(s.depth), 8, 2));
    setText("Edit3dstarti", fmt(s.inc, 8, 2));
    setText("Edit3dstarta", fmt(s.azi, 8, 2));
    setText("Edit3dstartz", fmt(r.shownDepth(s.tvd), 8, 2));
    setText("Edit3dstartn", fmt(r.shownNorth(s.north), 12, 2));
    setText("Edit3dstarte", fmt(r.shownEast(s.east), 12, 2));
}

// Sets all six boxes on each call, so a box not listed is closed even if an earlier choice had
// opened it. An empty list locks the whole group.
static void enableStart(Tpfpathplan* w, std::initializer_list<const char*> enabled) {
    for (const char* n : kStartBoxes) {
        bool on = false;
        // The wrapper makes this a comparison of text; comparing the bare pointers would test
        // addresses instead.
        for (const char* e : enabled)
            on = on || QLatin1String(n) == QLatin1String(e);
        enableedit(w->findChild<QLineEdit*>(QLatin1String(n)), on);
    }
}

void Tpfpathplan::rb3dsurfClick() {
    // The surface: MD and TVD 0 below the KB, whatever the depth reference.
    PlanStation s;
    // Supplies inclination, azimuth and the starting coordinates from a default station. The two
    // depths are then written again from an explicit 0, so they do not depend on what that station
    // holds.
    fillStart(s);
    const pathplan::PlanRefs r = refs();
    setText("Edit3dstartm", fmt(r.shownDepth(0.0), 8, 2));
    setText("Edit3dstartz", fmt(r.shownDepth(0.0), 8, 2));
    // The wellhead position may be typed over, but depth and angles at the surface are not open to
    // entry.
    enableStart(this, {"Edit3dstartn", "Edit3dstarte"});
    btnstart_->hide();
}

// Takes the last stored row as the start, so a new section continues where the path stops. An
// empty path falls back to the surface values.
void Tpfpathplan::rb3dendClick() {
    const std::vector<PlanStation> rows = storedRows(path_);
    if (rows.empty()) {
        rb3dsurfClick();
    } else {
        fillStart(rows.back());
        btnstart_->hide();
    }
    // Has to come last. The surface handler opens North and East, and this closes them again, so
    // the end of the path cannot be edited even when it is really the surface.
    enableStart(this, {});
}

// Choosing this looks nothing up yet. The other five boxes keep their previous figures until
// btnstartClick finds the station for the typed depth.
void Tpfpathplan::rb3dmdClick() {
    enableStart(this, {"Edit3dstartm"});
    edit("Edit3dstartm")->setFocus();
    btnstart_->show();
    // Enter should now look up the start station and not calculate the path, so the default moves
    // to the start button. btnstartClick hands it back to Calculate.
    btncalc_->setDefault(false);
    btnnext_->setDefault(false);
    btnstart_->setDefault(true);
}

// The TVD twin of rb3dmdClick. btnstartClick tells the two apart by this radio button, not by
// which box is open.
void Tpfpathplan::rb3dtvdClick() {
    enableStart(this, {"Edit3dstartz"});
    edit("Edit3dstartz")->setFocus();
    btnstart_->show();
    btncalc_->setDefault(false);
    btnnext_->setDefault(false);
    btnstart_->setDefault(true);
}

// Opens everything and leaves the present figures in place as a base for editing. No lookup
// follows, so the station need not lie on the current path.
void Tpfpathplan::rb3duserClick() {
    enableStart(this, {"Edit3dstartm", "Edit3dstarti", "Edit3dstarta", "Edit3dstartz", "Edit3dstartn", "Edit3dstarte"});
    btnstart_->hide();
}

// Completes an MD or TVD start: the one typed depth is looked up on the current path, and the
// station found there fills all six boxes. Returns false, with the other boxes untouched, if the
// boxes cannot be read or the path has no such depth.
bool Tpfpathplan::btnstartClick() {
    if (!pageBoxesRead(currentPage()))
        return false;
    const bool byTvd = radio("rb3dtvd")->isChecked();
    const pathplan::PlanRefs r = refs();
    // The lookup runs on stored rows, so the typed depth must first leave the reference it is
    // shown in.
    const double x = r.storedDepth(num(byTvd ? "Edit3dstartz" : "Edit3dstartm"));
    const std::optional<PlanStation> s = pathplan::stationat(storedRows(path_), x, byTvd);
    // Done before the result is tested, so Enter means Calculate again whether or not a station
    // was found.
    btnstart_->setDefault(false);
    btncalc_->setDefault(true);
    if (!s) {
        showmessage((byTvd ? tr_("TVD is not on the current path") : tr_("MD is not on the current path")));
        return false;
    }
    fillStart(*s);
    return true;
}

// Closed boxes keep their contents. After a run they hold the solved values, so switching the
// choice offers the last solution as the new fixed value.
void Tpfpathplan::single3dsClick() {
    enableedit(edit("edit3dskick"), radio("rb3dskick")->isChecked());
    enableedit(edit("edit3dshold"), radio("rb3dshold")->isChecked());
    enableedit(edit("edit3dsinc"), radio("rb3dsinc")->isChecked());
}

void Tpfpathplan::double3ddClick() {
    chooseBoxes(radio("rb3ddtarg")->isChecked(), {"edit3ddnorth2", "edit3ddeast2", "edit3ddtvd2"},
                {"edit3ddinc2", "edit3ddazi2"});
}

// Checks the start boxes and then those of the visible tab alone; blanks on the other three tabs
// do not stop a run. The branches must name the same pages as run3dm, and a box added to a tab
// needs an entry here to be checked.
bool Tpfpathplan::valid3dm() {
    const std::pair<const char*, const char*> start[] = {
        {kStartBoxes[0], "Start MD"},  {kStartBoxes[1], "Start Inclination"}, {kStartBoxes[2], "Start Azimuth"},
        {kStartBoxes[3], "Start TVD"}, {kStartBoxes[4], "Start North"},       {kStartBoxes[5], "Start East"}};
    if (!boxesFilled(start))
        return false;
    QWidget* sub = pc3d_->currentWidget();
    std::vector<std::pair<const char*, const char*>> boxes;
    if (sub == page(QStringLiteral("tstang")))
        boxes = {{"edit3dtdist", "Distance"}, {"edit3dtdesc", "Point description"}};
    else if (sub == page(QStringLiteral("tstoolface")))
        boxes = {{"edit3dtfangle", "Tool face angle"},
                 {"edit3dtfbuild", "Dogleg angle"},
                 {"edit3dtfdist", "Distance"},
                 {"edit3dtfseq", "Sequence number for turn"}};
    else if (sub == page(QStringLiteral("tssingle")))
        boxes = {{"edit3dstvd", "Target TVD"},        {"edit3dsnorth", "Target North"},
                 {"edit3dseast", "Target East"},      {"edit3dskick", "Hold length"},
                 {"edit3dshold", "Hold length"},      {"edit3dsinc", "Inclination at target"},
                 {"edit3dsbuild", "Build/turn rate"}, {"edit3dsseq", "Sequence number for turn"}};
    else if (sub == page(QStringLiteral("tsdouble")))
        boxes = {{"edit3ddnorth1", "Target North"},
                 {"edit3ddeast1", "Target East"},
                 {"edit3ddtvd1", "Target TVD"},
                 {"edit3ddnorth2", "Second target North"},
                 {"edit3ddeast2", "Second target East"},
                 {"edit3ddtvd2", "Second target TVD"},
                 {"edit3ddinc2", "Final inclination"},
                 {"edit3ddazi2", "Final azimuth"},
                 {"edit3ddhold1", "Hold length before kick off"},
                 {"edit3ddhold2", "Hold length before Target"},
                 {"edit3ddbuild1", "First Build/turn rate"},
                 {"edit3ddbuild2", "Second Build/turn rate"},
                 {"edit3ddseq", "Sequence number for section"}};
    return boxesFilled(boxes);
}

// Adds one section to the path. The start station is converted once for all kinds; the visible tab
// then fills its own parameter struct and wraps it with the matching calculation in a solver,
// which runplan is given at the end. Only what differs between the kinds belongs in the branches.
bool Tpfpathplan::run3dm() {
    if (!valid3dm())
        return false;
    const pathplan::PlanRefs r = refs();
    const double dlfac = data::units().dlfac();
    // The start station, read back through the reference it is shown in.
    const double md0 = r.storedDepth(num("Edit3dstartm"));
    const double inc0 = num("Edit3dstarti");
    const double azi0 = num("Edit3dstarta");
    const double tvd0 = r.storedDepth(num("Edit3dstartz"));
    const double n0 = r.storedNorth(num("Edit3dstartn"));
    const double e0 = r.storedEast(num("Edit3dstarte"));
    // These members are set from whichever start was chosen, not just from the surface, and the
    // surface station below takes its position from them.
    surfnorth = n0;
    surfeast = e0;
    pathplan::PlanRun run;
    run.planint = planint;
    run.vsazi = vsazi;
    // Set here but not in run3da: a manual path grows section by section, so the stations before
    // the new one have to remain, while the automatic page plans a whole path in one go.
    run.keepExisting = true;
    // Stations of the window's copy the user dropped stay dropped.
    if (radio("rb3dsurf")->isChecked() && path_.isEmpty()) {
        PlanStation s;
        s.north = surfnorth;
        s.east = surfeast;
        s.remark = QStringLiteral("Surface");
        s.keypnt = true;
        run.surface = s;
    }
    QWidget* sub = pc3d_->currentWidget();
    pathplan::PlanSolver solver;
    // A limit typed as an MD or TVD is a depth in the shown reference; a
    // length is a length.
    auto limit = [&](const char* targTvd, const char* targMd, const char* offTvd, const char* dist) {
        using L = pathplan::SectionLimit;
        // The order of the names in the call matters: target TVD, target MD, length in TVD. The
        // last string is the box holding the number.
        if (radio(targTvd)->isChecked())
            return std::pair{L::TargetTvd, r.storedDepth(num(dist))};
        if (radio(targMd)->isChecked())
            return std::pair{L::TargetMd, r.storedDepth(num(dist))};
        if (radio(offTvd)->isChecked())
            return std::pair{L::LengthTvd, r.storedLength(num(dist))};
        // The fourth button is not passed in, because length in MD is what remains when none of
        // the other three is checked.
        return std::pair{L::LengthMd, r.storedLength(num(dist))};
    };
    if (sub == page(QStringLiteral("tstang"))) {
        plancode = QStringLiteral("3dt");
        pathplan::Tangent t;
        t.md0 = md0, t.inc0 = inc0, t.azi0 = azi0, t.tvd0 = tvd0, t.north0 = n0, t.east0 = e0;
        // Kind and value come back as a pair and are stored together, so a depth cannot end up
        // labelled as a length.
        std::tie(t.limit, t.x) = limit("rbtargtvd", "rbtargmd", "rbofftvd", "edit3dtdist");
        t.desc = edit("edit3dtdesc")->text();
        // The parameters are captured by copy because the solver runs after this block has ended,
        // when a reference would point at a dead object. It is mutable because the calculation may
        // change its parameters. The other branches follow the same pattern.
        solver = [t](pathplan::PlanPath& path) mutable { return pathplan::calc3dt(t, path); };
    } else if (sub == page(QStringLiteral("tstoolface"))) {
        plancode = QStringLiteral("3dc");
        pathplan::ToolfaceCurve c;
        c.md0 = md0, c.inc0 = inc0, c.azi0 = azi0, c.tvd0 = tvd0, c.north0 = n0, c.east0 = e0;
        c.tf = num("edit3dtfangle");
        // Rates are typed in the displayed dogleg unit and divided by its factor, here and on the
        // other turning sections; angles are passed through as they are.
        c.dls = num("edit3dtfbuild") / dlfac;
        // The two angle limits are settled here because the shared helper treats its number as a
        // depth or a length and would convert the degrees.
        if (radio("rb3dtfinc")->isChecked() || radio("rb3dtfazi")->isChecked()) {
            c.limit =
                radio("rb3dtfinc")->isChecked() ? pathplan::SectionLimit::TargetInc : pathplan::SectionLimit::TargetAzi;
            c.x = num("edit3dtfdist"); // degrees, as typed
        } else {
            std::tie(c.limit, c.x) = limit("rb3dtftargtvd", "rb3dtftargmd", "rb3dtfofftvd", "edit3dtfdist");
        }
        c.step = pathplan::marchstep(r.lnfac);
        // Surrounding blanks are dropped and letters raised, so " 2a " becomes "2A".
        c.id = edit("edit3dtfseq")->text().trimmed().toUpper();
        solver = [c](pathplan::PlanPath& path) mutable { return pathplan::calc3dtf(c, path); };
    } else if (sub == page(QStringLiteral("tssingle"))) {
        plancode = QStringLiteral("3ds");
        pathplan::SingleTurn t;
        t.md0 = md0, t.inc0 = inc0, t.azi0 = azi0, t.tvd0 = tvd0, t.north0 = n0, t.east0 = e0;
        t.tn = r.storedNorth(num("edit3dsnorth"));
        t.te = r.storedEast(num("edit3dseast"));
        t.tz = r.storedDepth(num("edit3dstvd"));
        t.dls = num("edit3dsbuild") / dlfac;
        // Names the one value the user fixed. Hold before kickoff is the fallback and matches the
        // button checked when the page is built.
        t.fixed = radio("rb3dshold")->isChecked()  ? pathplan::SingleFixed::Hold
                  : radio("rb3dsinc")->isChecked() ? pathplan::SingleFixed::TargetInc
                                                   : pathplan::SingleFixed::Kick;
        // All three are passed whatever the choice, so two of them may be blank or left from an
        // earlier run; the setting above says which one counts.
        t.kick = r.storedLength(num("edit3dskick"));
        t.hold = r.storedLength(num("edit3dshold"));
        t.incT = num("edit3dsinc");
        t.id = edit("edit3dsseq")->text().trimmed().toUpper();
        t.lnfac = r.lnfac;
        // The window is captured so the results can be shown, and the references by copy because
        // lengths must be scaled back for display.
        solver = [this, t, r](pathplan::PlanPath& path) mutable {
            Status s = pathplan::calcsingle(t, path);
            // A failed solve leaves the entries as typed. With a kickoff hold of 0 fixed, for
            // example, a successful one fills in the hold before target and the inclination, and
            // writes the kickoff hold back too.
            if (s) {
                setText("edit3dskick", fmt(t.kick * r.lnfac, 8, 2));
                setText("edit3dshold", fmt(t.hold * r.lnfac, 8, 2));
                // The result is read from a different field than the one the typed inclination
                // went into, so the box changes from the request to the solved angle.
                setText("edit3dsinc", fmt(t.inc1, 8, 2));
            }
            return s;
        };
    } else if (sub == page(QStringLiteral("tsdouble"))) {
        plancode = QStringLiteral("3dd");
        pathplan::DoubleTurn d;
        d.md0 = md0, d.inc0 = inc0, d.azi0 = azi0, d.tvd0 = tvd0, d.north0 = n0, d.east0 = e0;
        d.n1 = r.storedNorth(num("edit3ddnorth1"));
        d.e1 = r.storedEast(num("edit3ddeast1"));
        d.z1 = r.storedDepth(num("edit3ddtvd1"));
        // Decides whether the second target or the final direction is the input; the boxes of the
        // other alternative are read as well but are not what the user chose.
        d.bySecondTarget = radio("rb3ddtarg")->isChecked();
        d.n2 = r.storedNorth(num("edit3ddnorth2"));
        d.e2 = r.storedEast(num("edit3ddeast2"));
        d.z2 = r.storedDepth(num("edit3ddtvd2"));
        d.incf = num("edit3ddinc2");
        d.azf = num("edit3ddazi2");
        d.hold1 = r.storedLength(num("edit3ddhold1"));
        d.hold2 = r.storedLength(num("edit3ddhold2"));
        d.dls1 = num("edit3ddbuild1") / dlfac;
        d.dls2 = num("edit3ddbuild2") / dlfac;
        d.id = edit("edit3ddseq")->text().trimmed().toUpper();
        solver = [this, d](pathplan::PlanPath& path) mutable {
            Status s = pathplan::calc3dd(d, path, askIteration);
            if (s) {
                // After a solve by second target this shows the direction the path ends in, so the
                // user can switch to Direction and go on from that figure. Angles need no unit
                // factor, so this solver does without the references.
                setText("edit3ddinc2", fmt(d.incf, 8, 3));
                setText("edit3ddazi2", fmt(d.azf, 8, 3));
            }
            return s;
        };
    } else {
        // Reached if the visible tab is none of the four known pages. Without a solver there is
        // nothing to run, so the path is not touched.
        return false;
    }
    return finishRun(pathplan::runplan(data::table(kPlanpath), run, solver));
}

} // namespace zelkor::app
