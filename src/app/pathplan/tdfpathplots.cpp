/*
 * Gathers what up to three path rows should draw, with their colours, thicknesses and labels, into
 * one options record and hands it to write_stdpathplots. One state object serves all instances:
 * the constructor loads it into the controls and the destructor writes them back, while the radio
 * buttons write their row's letter straight into it. OK first reads the boxes, then saves the 3D
 * view values in the scenario record, and only then writes the plots. The two free functions at
 * the end use an instance that is never shown and go through the same OK path, so they do
 * themselves what showing the dialog would do.
 */
#include "pathplan/tdfpathplots.h"

#include "common/busy.h"
#include "common/datasetmodel.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/tdfflash.h"
#include "shell/tlfstdcol.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace zelkor::app {

using data::translatetext;

namespace {

QString tt(const char* text) {
    return translatetext(QString::fromUtf8(text));
}

// What the dialog keeps between uses, whichever instance was used.
struct PathPlotsState {
    // The path letter and name of each row live only here, not in the dialog, so a new instance
    // finds the last choice.
    pathplan::StdPathPlotOptions options;
    // Colours and thicknesses are kept as text because a box may hold something that is not a
    // number when the dialog closes; readcontrols turns them into integers when the plots are
    // written.
    std::array<QString, 3> coltext{QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("9")};
    std::array<QString, 3> thktext{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")};
};

// The object is made on the first call and lives as long as the program, which is what carries the
// settings from one dialog to the next.
PathPlotsState& state() {
    static PathPlotsState s;
    return s;
}

constexpr const char* kRowNames[] = {"First path", "Second path", "Third path"};
// The position of a letter is the button's index in its row: C 0, P 1, A 2, N 3. The same letter
// must be the third one of the stem at that index, since rbcalc1Click takes it from the object
// name; "rbact" gives A, index 2.
constexpr const char* kLetters = "CPAN";
constexpr const char* kButtonStems[] = {"rbcalc", "rbplan", "rbact", "rbnone"};
constexpr const char* kButtonCaptions[] = {"Calculation path", "Planned path", "Actual path", "None"};

// The position of an entry in the table is also its index in chkplot and in options.selected.
// Moving an entry alone would make its box switch a different plot.
struct PlotCheck {
    const char* name;
    const char* caption;
};
// In the order of pathplan::kStdPathPlots.
constexpr PlotCheck kPlotChecks[] = {
    {"chkplan", "Plan view - North v East"},
    {"chk3d", "3D view"},
    {"chkvertsect", "Vertical section - TVD v Horizontal projection onto plan at fixed azimuth"},
    {"chkreach", "Horizontal reach - TVD v horizontal distance in a straight line"},
    {"chkunwrapped", "Unwrapped length - TVD v horizontal distance along the curved plan view"},
    {"chkallreach",
     "All reach - overlay of Vertical Section, Reach and Unwrapped   ***** Only First Path included ****"},
    {"chkdogleg", "Dogleg - Inclination, Azimuth, Dogleg and Cumulative Dogleg v Measured depth"},
    {"chkcomposite", "Composite Plot"},
};

// Gives null for a scenario table that is not found, not open or empty, so callers test one
// pointer before they read a field. They then fall back to blank view boxes or a plan direction of
// 0.
data::Dataset* scenariorecord() {
    data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    return scen && scen->active() && !scen->isEmpty() ? scen : nullptr;
}

QLabel* note(const char* text, QWidget* parent, const char* colour = "maroon") {
    auto* l = new QLabel(tt(text), parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return l;
}

} // namespace

// Builds the controls in code, and names them as it goes. The names of the path radio buttons are
// read back by rbcalc1Click, so they are part of the logic.
Tdfpathplots::Tdfpathplots(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfpathplots"));
    setWindowTitle(tt("Path Plots"));
    auto* lay = new QVBoxLayout(this);

    for (const char* text :
         {"Zelkor allows 3 path types for a scenario, a Planned path, an Actual path and the Path used in the "
          "calculations.",
          "The latter path may be a copy or merge of one or both of the other paths, which may have been resampled or "
          "had tortutosity applied",
          "A standard set of path plots  can be generated  with one of more of these path types displayed and overlaid",
          "Plots are drawn in the order selected so the last select path will be on top"})
        lay->addWidget(note(text, this, "navy"));

    // The three path rows.
    auto* paths = new QGroupBox(this);
    auto* pg = new QGridLayout(paths);
    pg->setHorizontalSpacing(10);
    for (int row = 0; row < 3; ++row) {
        const QString n = QString::number(row + 1);
        pg->addWidget(new QLabel(tt(kRowNames[row]), paths), row, 0);
        // The radio buttons of all rows share one parent, where Qt would let just one of them be
        // checked. A group for each row keeps the rows independent.
        auto* group = new QButtonGroup(this);
        for (int b = 0; b < 4; ++b) {
            if (b == 3 && row == 0)
                continue; // the first path is always drawn
            auto* rb = new QRadioButton(tt(kButtonCaptions[b]), paths);
            rb->setObjectName(QLatin1String(kButtonStems[b]) + n);
            group->addButton(rb, b);
            // For the first row index 3 is skipped and stays null, so code that takes a button
            // from this table has to test it first.
            rb_[size_t(row)][size_t(b)] = rb;
            pg->addWidget(rb, row, 1 + b);
            // Checked by the user or by a caller: the row takes the path either way.
            connect(rb, &QRadioButton::toggled, this, [this, row, rb](bool on) {
                if (on)
                    rbcalc1Click(row, rb);
            });
        }
        // Column 5 follows the four radio button columns 1 to 4. The first row leaves column 4
        // empty, which keeps its colour button in line with the others.
        auto* col = new QPushButton(tt("Colour"), paths);
        col->setObjectName(QStringLiteral("btncol") + n);
        connect(col, &QPushButton::clicked, this, [this, row] { btncolClick(row); });
        pg->addWidget(col, row, 5);
        editcol[size_t(row)] = new QLineEdit(paths);
        editcol[size_t(row)]->setObjectName(QStringLiteral("editcol") + n);
        editcol[size_t(row)]->setMaximumWidth(60);
        pg->addWidget(editcol[size_t(row)], row, 6);
        pg->addWidget(new QLabel(tt("Thickness (1-4)"), paths), row, 7);
        editthk[size_t(row)] = new QLineEdit(paths);
        editthk[size_t(row)]->setObjectName(QStringLiteral("editthk") + n);
        editthk[size_t(row)]->setMaximumWidth(40);
        pg->addWidget(editthk[size_t(row)], row, 8);
        chkah[size_t(row)] = new QCheckBox(tt("Along Hole labels"), paths);
        chkah[size_t(row)]->setObjectName(QStringLiteral("chkah") + n);
        pg->addWidget(chkah[size_t(row)], row, 9);
    }
    lay->addWidget(paths);

    auto* middle = new QHBoxLayout;
    // The plots to write.
    auto* select =
        new QGroupBox(tt("Select plots to create.    Existing plots that are not selected will be unchanged"), this);
    auto* sl = new QVBoxLayout(select);
    auto* sb = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        void (Tdfpathplots::*click)();
    } selbuttons[] = {{"btnall", "&All", &Tdfpathplots::btnallClick},
                      {"btnnone", "&None", &Tdfpathplots::btnnoneClick},
                      {"btnrev", "&Reverse", &Tdfpathplots::btnrevClick}};
    for (const auto& b : selbuttons) {
        auto* btn = new QPushButton(tt(b.caption), select);
        btn->setObjectName(QLatin1String(b.name));
        // Push buttons in a dialog are auto-default and would take the Enter key from OK while
        // they have the focus.
        btn->setAutoDefault(false);
        connect(btn, &QPushButton::clicked, this, b.click);
        sb->addWidget(btn);
    }
    sb->addStretch(1);
    sl->addLayout(sb);
    for (size_t i = 0; i < chkplot.size(); ++i) {
        chkplot[i] = new QCheckBox(tt(kPlotChecks[i].caption), select);
        chkplot[i]->setObjectName(QLatin1String(kPlotChecks[i].name));
        sl->addWidget(chkplot[i]);
    }
    chkyaxes = new QCheckBox(tt("Show depth axis on all graphs?"), select);
    chkyaxes->setObjectName(QStringLiteral("chkyaxes"));
    sl->addWidget(chkyaxes);
    middle->addWidget(select, 3);

    auto* right = new QVBoxLayout;
    auto* orient = new QGroupBox(tt("Plot orientation"), this);
    orient->setObjectName(QStringLiteral("rgorient"));
    auto* ol = new QHBoxLayout(orient);
    // These two need no button group: as radio buttons with the same parent they already exclude
    // each other.
    rbportrait = new QRadioButton(tt("Portrait"), orient);
    rbportrait->setObjectName(QStringLiteral("rbportrait"));
    rblandscape = new QRadioButton(tt("Landscape"), orient);
    rblandscape->setObjectName(QStringLiteral("rblandscape"));
    ol->addWidget(rbportrait);
    ol->addWidget(rblandscape);
    right->addWidget(orient);

    auto* view = new QGroupBox(tt("3D Plot parameters"), this);
    auto* vl = new QGridLayout(view);
    vl->addWidget(new QLabel(tt("Rotation Angle"), view), 0, 0);
    editrot = new QLineEdit(view);
    editrot->setObjectName(QStringLiteral("editrot"));
    editrot->setMaximumWidth(70);
    vl->addWidget(editrot, 0, 1);
    vl->addWidget(new QLabel(tt("degrees"), view), 0, 2);
    vl->addWidget(new QLabel(tt("Elevation  factor"), view), 1, 0);
    editelev = new QLineEdit(view);
    editelev->setObjectName(QStringLiteral("editelev"));
    editelev->setMaximumWidth(70);
    vl->addWidget(editelev, 1, 1);
    vl->addWidget(new QLabel(tt("Range 0 - 1"), view), 1, 2);
    btnupdate = new QPushButton(tt("Update"), view);
    btnupdate->setObjectName(QStringLiteral("btnupdate"));
    btnupdate->setAutoDefault(false);
    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    vl->addWidget(btnupdate, 0, 3, 2, 1);
    // Rows 0 and 1 hold the two boxes and the Update button beside them, so the five notes go into
    // rows 2 to 6 across all four columns.
    int r = 2;
    for (const char* text : {"The rotation angle is the angle between the vertical axis and the North axis. ",
                             "eg RA of 270 degrees = North axis pointing horizontally left",
                             "The elevation factor determines the \"ovalness\" of the radial distance lines and the "
                             "apparent elevation of the viewpoint. ",
                             "0 = horizontal line and 1=full circle. ", "A value of .5 is recommended."})
        vl->addWidget(note(text, view), r++, 0, 1, 4);
    right->addWidget(view);
    right->addStretch(1);
    middle->addLayout(right, 2);
    lay->addLayout(middle);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    OKBtn = new QPushButton(tt("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    // The dialog closes only when the plots were written; after a refused box or a failed save it
    // stays open with the entries as typed.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (OKBtnClick())
            accept();
    });
    CancelBtn = new QPushButton(tt("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = new QPushButton(tt("&Help"), this);
    help->setObjectName(QStringLiteral("btnhelp"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("pathplots")); });
    bar->addWidget(OKBtn);
    bar->addWidget(CancelBtn);
    bar->addWidget(help);
    lay->addLayout(bar);
    disableunavailable(this);

    // This comes last because it fills controls from every part of the dialog, including the row
    // buttons in rb_.
    loadstate();
}

// Runs after Cancel as well as after OK, so the entries are kept either way. The child widgets
// still exist at this point, as the base class deletes them later.
Tdfpathplots::~Tdfpathplots() {
    savestate();
}

void Tdfpathplots::loadstate() {
    const PathPlotsState& s = state();
    for (size_t row = 0; row < 3; ++row) {
        editcol[row]->setText(s.coltext[row]);
        editthk[row]->setText(s.thktext[row]);
        chkah[row]->setChecked(s.options.rows[row].labels);
        // The buttons follow the row's path without choosing it again.
        const int b = int(QString::fromLatin1(kLetters).indexOf(s.options.rows[row].letter));
        // The test for an empty letter is needed because indexOf finds an empty string at position
        // 0, which would check "Calculation path" in a row that was never chosen.
        if (!s.options.rows[row].letter.isEmpty() && b >= 0 && rb_[row][size_t(b)]) {
            QSignalBlocker block(rb_[row][size_t(b)]);
            rb_[row][size_t(b)]->setChecked(true);
        }
    }
    for (size_t i = 0; i < chkplot.size(); ++i)
        chkplot[i]->setChecked(s.options.selected[i]);
    chkyaxes->setChecked(s.options.depthAxes);
    (s.options.orient == u"P" ? rbportrait : rblandscape)->setChecked(true);
}

// Leaves the letters and names of the rows alone, since rbcalc1Click has already put them in the
// shared state. The colour and thickness numbers are not set here either, only their text.
void Tdfpathplots::savestate() const {
    PathPlotsState& s = state();
    for (size_t row = 0; row < 3; ++row) {
        s.coltext[row] = editcol[row]->text();
        s.thktext[row] = editthk[row]->text();
        s.options.rows[row].labels = chkah[row]->isChecked();
    }
    for (size_t i = 0; i < chkplot.size(); ++i)
        s.options.selected[i] = chkplot[i]->isChecked();
    s.options.depthAxes = chkyaxes->isChecked();
    s.options.orient = rbportrait->isChecked() ? QStringLiteral("P") : QStringLiteral("L");
}

// This is the shared state itself, not a copy, so the caller sees later choices through the same
// reference, including those made in another instance.
const pathplan::StdPathPlotOptions& Tdfpathplots::options() const {
    return state().options;
}

QRadioButton* Tdfpathplots::pathbutton(int row, const QString& letter) const {
    const int b = int(QString::fromLatin1(kLetters).indexOf(letter.toUpper()));
    // The length test rejects an empty letter, found at 0, and a run such as "PA", found at 1. The
    // letter N in the first row passes this test but still gives null, as that button does not
    // exist.
    if (row < 0 || row > 2 || b < 0 || letter.size() != 1)
        return nullptr;
    return rb_[size_t(row)][size_t(b)];
}

void Tdfpathplots::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. It must not reset the rows the user has chosen.
    if (!e->spontaneous())
        FormShow();
}

// Each show by the program sets the rows to calculation, none, none. The toggled signal passes a
// changed choice on to the shared state, so a path picked before the show does not last.
void Tdfpathplots::FormShow() {
    translation_.translateIfChanged(this);
    rb_[0][0]->setChecked(true);
    rb_[1][3]->setChecked(true);
    rb_[2][3]->setChecked(true);
    const data::Dataset* scen = scenariorecord();
    editrot->setText(scen ? data::vartotext(scen->value(QStringLiteral("rotfact"))) : QString());
    editelev->setText(scen ? data::vartotext(scen->value(QStringLiteral("elevfact"))) : QString());
}

// Writes to the shared state at once, without waiting for OK. For "rbplan2" the character at
// position 2 is "p", so the row gets the letter P and the name that belongs to it.
void Tdfpathplots::rbcalc1Click(int row, QRadioButton* rb) {
    pathplan::PathPlotRow& r = state().options.rows[size_t(row)];
    r.letter = rb->objectName().mid(2, 1).toUpper();
    r.name = pathplan::pathrowname(r.letter);
}

void Tdfpathplots::btncolClick(int row) {
    QLineEdit* box = editcol[size_t(row)];
    bool ok = false;
    const int colour = box->text().trimmed().toInt(&ok);
    if (!ok) {
        showmessage(QStringLiteral("'%1' is not a valid integer value").arg(box->text()));
        return;
    }
    // The colour number goes to the colour dialog and comes back through the context's xint, so it
    // has to be set before exec and read straight after it.
    shell::Context& ctx = shell::context();
    ctx.xint = colour;
    lfstdcol()->exec();
    box->setText(data::intstr(ctx.xint, 0));
}

void Tdfpathplots::btnallClick() {
    for (QCheckBox* c : chkplot)
        c->setChecked(true);
}

void Tdfpathplots::btnnoneClick() {
    for (QCheckBox* c : chkplot)
        c->setChecked(false);
}

void Tdfpathplots::btnrevClick() {
    for (QCheckBox* c : chkplot)
        c->setChecked(!c->isChecked());
}

// Checks both boxes before it touches the record, so a bad elevation cannot leave a new rotation
// behind. OKBtnClick calls this too, and having no scenario counts as success there.
bool Tdfpathplots::btnupdateClick() {
    data::Dataset* scen = scenariorecord();
    if (!scen)
        return true; // no scenario: nothing to keep the view in
    // The view is kept as typed, once each box reads whole.
    double value = 0;
    // The number read into value is not used; the call is there for the check and its message. The
    // double space belongs to the caption used for the translation, and simplified takes it out
    // for the message.
    if (!boxnumber(editrot, tt("Rotation Angle"), value) ||
        !boxnumber(editelev, tt("Elevation  factor").simplified(), value))
        return false;
    const bool ok = runGuarded([&] {
        // If setting a field or posting throws, the edit is cancelled so that the record does not
        // stay half changed, and the exception goes on to runGuarded, which makes ok false.
        data::editrecord(*scen);
        try {
            scen->setValue(QStringLiteral("rotfact"), editrot->text().trimmed());
            scen->setValue(QStringLiteral("elevfact"), editelev->text().trimmed());
            scen->post();
        } catch (...) {
            scen->cancel();
            throw;
        }
    });
    if (!ok)
        return false;
    return !showfailure(data::savescen(*scen, QStringLiteral("scenario")));
}

// Stops at the first bad box, which leaves the options partly filled, so a caller must drop them
// when this returns false. Letters and names are not touched and have to be in the options
// already.
bool Tdfpathplots::readcontrols(pathplan::StdPathPlotOptions& o) const {
    for (size_t row = 0; row < 3; ++row) {
        if (!boxinteger(editcol[row], tt("Colour"), o.rows[row].colour) ||
            !boxinteger(editthk[row], tt("Thickness (1-4)"), o.rows[row].thick))
            return false;
        o.rows[row].labels = chkah[row]->isChecked();
    }
    for (size_t i = 0; i < chkplot.size(); ++i)
        o.selected[i] = chkplot[i]->isChecked();
    o.depthAxes = chkyaxes->isChecked();
    o.orient = rbportrait->isChecked() ? QStringLiteral("P") : QStringLiteral("L");
    // The plan direction has no box in this dialog; it comes from the scenario record, or is 0
    // without one.
    const data::Dataset* scen = scenariorecord();
    o.plandir = scen ? scen->asFloat(QStringLiteral("plandir")) : 0.0;
    return true;
}

bool Tdfpathplots::OKBtnClick() {
    // Every box is read whole before anything is saved.
    pathplan::StdPathPlotOptions read;
    if (!readcontrols(read) || !btnupdateClick())
        return false;
    Status st;
    {
        HourglassCursor hourglass;
        savestate();
        // The copy starts from the shared state because the letters and names of the rows are
        // found only there; the record used for the first check has none.
        pathplan::StdPathPlotOptions o = state().options;
        // Adds the colour and thickness numbers and the plan direction. The boxes have passed the
        // same read above, so the result is not tested again.
        readcontrols(o);
        st = pathplan::write_stdpathplots(o);
    }
    if (showfailure(st))
        return false;
    // Driven without being shown, the caller's window says what happened.
    if (isVisible())
        flash(tt("Plots created"));
    return true;
}

// Drives the dialog as a user would: fill the view boxes, choose a path in each row, select all
// plots, press OK. The choices go into the shared state, so the next dialog starts from them.
bool generatestdpathplots(const QString& first, const QString& second, const QString& third) {
    Tdfpathplots dlg;
    const data::Dataset* scen = scenariorecord();
    // FormShow fills these boxes only when the dialog is shown. Here it has to be done by hand,
    // because OKBtnClick writes both boxes back to the scenario record.
    dlg.editrot->setText(scen ? data::vartotext(scen->value(QStringLiteral("rotfact"))) : QString());
    dlg.editelev->setText(scen ? data::vartotext(scen->value(QStringLiteral("elevfact"))) : QString());
    const QString wanted[] = {first, second, third};
    for (int row = 0; row < 3; ++row) {
        QString letter = wanted[row];
        // A row the caller leaves alone keeps its last path; one never chosen draws nothing.
        if (letter.isEmpty())
            letter = dlg.options().rows[size_t(row)].letter;
        // With nothing given and nothing chosen before, the rows become P, N, N. If the second row
        // was last set to A, it stays A.
        if (letter.isEmpty())
            letter = row == 0 ? QStringLiteral("P") : QStringLiteral("N");
        if (QRadioButton* rb = dlg.pathbutton(row, letter)) {
            rb->setChecked(true);
            dlg.rbcalc1Click(row, rb); // already checked buttons choose again
        }
    }
    dlg.btnallClick();
    return dlg.OKBtnClick();
}

// Returns true without doing anything for a code that is not a standard plot or whose definitions
// exist. Case and outer blanks do not matter: " plan" is looked up as PLAN.
bool ensurestdpathplot(const QString& code) {
    const QString c = code.trimmed().toUpper();
    if (std::none_of(pathplan::kStdPathPlots.begin(), pathplan::kStdPathPlots.end(),
                     [&](const char* std) { return c == QLatin1String(std); }) ||
        !pathplan::stdpathplots_missing({c}, QString()))
        return true;
    // Never chosen: the scenario's calculation path, the one every scenario has.
    Tdfpathplots dlg;
    // An empty argument tells generatestdpathplots to keep the first row's last path. C is passed
    // when there is none, as that function would otherwise choose P.
    return generatestdpathplots(dlg.options().rows[0].letter.isEmpty() ? QStringLiteral("C") : QString());
}

} // namespace zelkor::app
