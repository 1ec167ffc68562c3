/*
 * Edits the tortuosity sections in the page's own copy of the section table and runs the
 * calculation on them. enter is the way in: it reloads the copy when it is stale, attaches the
 * controls, and creates a first section if there is none. Grid, navigator and edit boxes work on
 * the copy directly, while the radio buttons are kept in step by afterScroll and radioClick.
 * calctort posts the copy, stores it in the shared table, saves that, runs the calculation, and
 * then reads the sections back.
 */
#include "pathplan/tortpage.h"

#include "common/binding.h"
#include "common/busy.h"
#include "common/datasetmodel.h"
#include "common/datasetnavigator.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "pathplan/tdfpathplots.h"
#include "pathplan/stdpathplots.h"
#include "pathplan/tortrun.h"
#include "wellbore/pathsampling.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

const QString kPcsect = QStringLiteral("pcsect");

QString tt(const char* text) {
    return translatetext(QString::fromUtf8(text));
}

QLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: maroon;"));
    return l;
}

struct RadioDef {
    const char* name;
    const char* caption;
    const char* field;
    // A hidden button is still built and still checked by afterScroll. A section with source A or
    // E therefore does not show "Planned path" as its choice.
    bool visible;
};
// The source path ("P", "A", "E") and the method ("R", "N"): the third letter of each name.
constexpr RadioDef kSources[] = {{"rbplan", "Planned path", "SOURCE", true},
                                 {"rbact", "Actual path", "SOURCE", false},
                                 {"rbext", "Extend existing calculation path", "SOURCE", false}};
constexpr RadioDef kMethods[] = {{"rbrand", "Random with bias", "TORTMETH", true},
                                 {"rbnotort", "No tortuosity added", "TORTMETH", true}};

// The code stored in the record is taken from the object name, so "rbext" gives E and "rbnotort"
// gives N. Renaming a button changes what is written to the section.
QString codeOf(const QObject* rb) {
    return rb->objectName().mid(2, 1).toUpper();
}

} // namespace

TortPage::TortPage(QWidget* parent) : QWidget(parent), tort_(QStringLiteral("tort")) {
    setObjectName(QStringLiteral("tortpage"));
    // These run for records added or reached through the grid and navigator as well as for those
    // added by enter.
    tort_.afterInsert = [this](data::Dataset&) { afterInsert(); };
    tort_.afterScroll = [this](data::Dataset&) { afterScroll(); };

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(note(tt("If applying a single tortuosity method to whole path, only one section is needed. "
                           "Otherwise define sections by top and bottom depths and set tortuosity parameters"),
                        this));
    lay->addWidget(note(tt("This option will create a Calculation path by adding tortuosity to the Planned path "
                           "using the existing points."),
                        this));
    lay->addWidget(note(tt("For more complex calculations such as Sampling and Pre-calculations or based on Actual "
                           "path, use the dedicated option on the Path edit form - [Tortuosity and Sampling]"),
                        this));

    auto* bar = new QHBoxLayout;
    nav = new DatasetNavigator(this);
    nav->setObjectName(QStringLiteral("DBNavigator2"));
    nav->setConfirmDelete(true);
    bar->addWidget(nav);
    auto* td = new QPushButton(tt("Path TD"), this);
    td->setObjectName(QStringLiteral("btnpathtd"));
    td->setAutoDefault(false);
    connect(td, &QPushButton::clicked, this, &TortPage::btnpathtdClick);
    bar->addWidget(td);
    bar->addStretch(1);
    lay->addLayout(bar);

    grid = new DatasetGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid3"));
    model_ = new DatasetModel(this);
    QList<DatasetColumn> cols;
    for (const auto& [field, caption] : {std::pair{"TOP", "Top depth"}, std::pair{"BOTTOM", "Bottom Depth"},
                                         std::pair{"SOURCE", "Source"}, std::pair{"TORTMETH", "Tort Meth"}}) {
        DatasetColumn c;
        c.field = QLatin1String(field);
        c.caption = QLatin1String(caption);
        c.upperCase = c.field == u"SOURCE" || c.field == u"TORTMETH";
        cols << c;
    }
    model_->setColumns(cols);
    grid->setDatasetModel(model_);
    grid->setMaximumHeight(130);
    lay->addWidget(grid);

    binder_ = new DataBinder(this);
    // Makes an edit box about ten digits wide and binds it to a section field. The object name
    // comes from the field, so SDINC gives "editsdinc".
    auto edit = [this](const char* field, QWidget* parent) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("edit") + QString::fromLatin1(field).toLower());
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(u'0') * 10 + 12);
        binder_->bindEdit(e, QLatin1String(field));
        return e;
    };
    auto group = [this](const char* caption, std::initializer_list<RadioDef> defs, QWidget* parent) {
        auto* g = new QGroupBox(tt(caption), parent);
        auto* gl = new QVBoxLayout(g);
        gl->setContentsMargins(6, 2, 6, 2);
        for (const RadioDef& d : defs) {
            auto* rb = new QRadioButton(tt(d.caption), g);
            rb->setObjectName(QLatin1String(d.name));
            rb->setProperty("field", QLatin1String(d.field));
            rb->setVisible(d.visible);
            radios_ << rb;
            // Uses clicked and not toggled, because afterScroll checks buttons from code. With
            // toggled, just moving to another section would write to its record.
            connect(rb, &QRadioButton::clicked, this, [this, rb] { radioClick(rb); });
            gl->addWidget(rb);
        }
        return g;
    };

    auto* sect = new QHBoxLayout;
    auto* depths = new QGridLayout;
    int r = 0;
    for (const auto& [field, caption] : {std::pair{"TOP", "Top depth"}, std::pair{"BOTTOM", "Bottom Depth"}}) {
        depths->addWidget(new QLabel(tt(caption), this), r, 0);
        depths->addWidget(edit(field, this), r, 1);
        // The unit text is left blank here and filled in by attach, so it follows the current
        // length unit whenever the page is entered.
        depthLabels_ << new QLabel(this);
        depths->addWidget(depthLabels_.back(), r, 2);
        ++r;
    }
    depths->setRowStretch(r, 1);
    sect->addLayout(depths);
    sect->addWidget(group("Source path", {kSources[0], kSources[1], kSources[2]}, this));
    sect->addWidget(group("Tortuosity method", {kMethods[0], kMethods[1]}, this));
    sect->addStretch(1);
    lay->addLayout(sect);

    auto* random = new QGroupBox(tt("Random with bias"), this);
    auto* rl = new QGridLayout(random);
    rl->addWidget(note(tt("A random error is added to the inclination and azimuth, using a normal distribution with a "
                          "mean biased towards the ideal and the specified stand deviation"),
                       random),
                  0, 0, 1, 5);
    rl->addWidget(new QLabel(tt("Standard deviation"), random), 1, 1);
    rl->addWidget(new QLabel(tt("Bias to ideal %"), random), 1, 3);
    rl->addWidget(new QLabel(tt("Inclination"), random), 2, 0);
    rl->addWidget(edit("SDINC", random), 2, 1);
    rl->addWidget(new QLabel(tt("deg/100"), random), 2, 2);
    rl->addWidget(edit("BPINC", random), 2, 3);
    rl->addWidget(new QLabel(tt("Azimuth"), random), 3, 0);
    rl->addWidget(edit("SDAZI", random), 3, 1);
    rl->addWidget(new QLabel(tt("deg/100"), random), 3, 2);
    rl->addWidget(edit("BPAZI", random), 3, 3);
    auto* quality = new QGroupBox(tt("Directional drilling quality"), random);
    auto* ql = new QHBoxLayout(quality);
    // The button names must stand in the order of kTortPresets, which also supplies the captions.
    // Each handler captures its own value of n, so the later increment does not affect it.
    int n = 0;
    for (const char* name : {"btnpoor", "btnmed", "btngood"}) {
        auto* b = new QPushButton(tt(wellbore::kTortPresets[n].caption), quality);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, n] { preset(n); });
        ql->addWidget(b);
        ++n;
    }
    rl->addWidget(quality, 1, 4, 3, 1);
    rl->addWidget(new QLabel(tt("Random seed"), random), 4, 0);
    rl->addWidget(edit("SEED", random), 4, 1);
    rl->addWidget(note(tt("This will repeat previous random nos, or set to 0 and a new path will be created "), random),
                  4, 2, 1, 3);
    lay->addWidget(random);

    labstatus = new QLabel(this);
    labstatus->setObjectName(QStringLiteral("labstatus"));
    labstatus->setStyleSheet(QStringLiteral("color: navy;"));
    lay->addWidget(labstatus);
    lay->addStretch(1);
    attach();
}

TortPage::~TortPage() {
    // The controls let go of the sections before they go.
    binder_->setDataset(nullptr);
    // Members are destroyed before the base class deletes the child widgets, so without this the
    // controls would outlive tort_ while still pointing to it.
    model_->setDataset(nullptr);
    nav->setDataset(nullptr);
}

// Refills the copy from the shared section table. The controls are detached first and stay so
// until attach runs. While loading_ is set afterInsert returns at once, which keeps the new
// section defaults from overwriting the values being copied.
void TortPage::load() {
    LoadingGuard guard(&loading_, nullptr);
    binder_->setDataset(nullptr);
    model_->setDataset(nullptr);
    nav->setDataset(nullptr);
    tort_.close();
    data::definetable(tort_, kPcsect);
    runGuarded([this] {
        showfailure(data::showtable(data::table(kPcsect), tort_, kPcsect));
        tort_.first();
    });
    stale_ = false;
}

// Connects the controls again from a detached state, and leaves them detached when the copy is not
// open. The closing afterScroll is needed because the radio buttons are not bound to the dataset.
void TortPage::attach() {
    binder_->setDataset(nullptr);
    model_->setDataset(nullptr);
    nav->setDataset(nullptr);
    if (!tort_.active())
        return;
    model_->setDataset(&tort_);
    nav->setDataset(&tort_);
    binder_->setDataset(&tort_);
    for (QLabel* l : depthLabels_)
        l->setText(data::units().lnlab());
    afterScroll();
}

void TortPage::afterInsert() {
    if (loading_)
        return;
    // Fields that the table does not have are skipped, so the defaults also work with a table that
    // lacks some of them.
    auto set = [this](const char* f, const QVariant& v) {
        if (tort_.findField(QLatin1String(f)))
            tort_.setValue(QLatin1String(f), v);
    };
    set("TOP", 0.0);
    set("BOTTOM", 0.0);
    set("SOURCE", QStringLiteral("P"));
    set("SAMPLE", QStringLiteral("C"));
    // New sections get the interval the wizard gives them, so the default run goes through.
    set("CALCINT", wellbore::defaultcalcint() * data::units().lnfac());
    set("CALCTYPE", QStringLiteral("N"));
    // A new section starts with zero deviation and bias although its method is R. It gets real
    // values from a quality preset or from the user.
    for (const char* f : {"EXTLEN", "TRANLEN", "INC", "AZI", "DOGLEG", "SDINC", "SDAZI", "BPINC", "BPAZI"})
        set(f, 0.0);
    for (const char* f : {"LASTINC", "LASTAZI", "LASTDL"})
        set(f, false);
    set("TORTMETH", QStringLiteral("R"));
    set("SEED", 0);
    // The source and method were set after the record was added, so the radio buttons have to be
    // brought in line once more.
    afterScroll();
}

void TortPage::afterScroll() {
    // An empty table normally has nothing to show, but a first record still being inserted already
    // has its values, hence the test for editing.
    if (!tort_.active() || (tort_.isEmpty() && !tort_.editing()))
        return;
    const QString source = tort_.asString(QStringLiteral("SOURCE")).toUpper();
    const QString method = tort_.asString(QStringLiteral("TORTMETH")).toUpper();
    for (QRadioButton* rb : radios_) {
        if (rb->property("field").toString() == u"SOURCE") {
            if (codeOf(rb) == source)
                rb->setChecked(true);
        } else {
            // Checks the random button for R and the other one for anything else, blank included.
            // For N, "rbrand" compares false with true and is not checked, while "rbnotort"
            // compares false with false and is.
            rb->setChecked((method == u"R") == (codeOf(rb) == u"R"));
        }
    }
}

void TortPage::radioClick(QRadioButton* rb) {
    const QString field = rb->property("field").toString();
    const QString code = codeOf(rb);
    runGuarded([&] {
        // Clicking the button that is already chosen must not put the record into edit mode, so an
        // equal code ends here.
        if (!tort_.active() || tort_.asString(field) == code)
            return;
        data::editrecord(tort_);
        tort_.setValue(field, code);
    });
}

// Writes the four deviation and bias values into the current section and leaves it unposted. The
// interval test is written as "not greater than zero", so it catches zero and negative values and
// also a value that is not a number.
void TortPage::preset(int index) {
    const wellbore::TortPreset& p = wellbore::kTortPresets[index];
    runGuarded([&] {
        data::editrecord(tort_);
        tort_.setValue(QStringLiteral("SDINC"), p.sdinc);
        tort_.setValue(QStringLiteral("SDAZI"), p.sdazi);
        tort_.setValue(QStringLiteral("BPINC"), p.bpinc);
        tort_.setValue(QStringLiteral("BPAZI"), p.bpazi);
        // A section without a usable interval gets the scenario's with the preset.
        if (!(tort_.asFloat(QStringLiteral("CALCINT")) > 0.0))
            tort_.setValue(QStringLiteral("CALCINT"), wellbore::defaultcalcint() * data::units().lnfac());
    });
}

// Sets the bottom of the current section to the total depth given by the pathTD callback. Without
// a callback the button does nothing.
void TortPage::btnpathtdClick() {
    if (!pathTD)
        return;
    const double td = pathTD();
    runGuarded([&] {
        data::editrecord(tort_);
        tort_.setValue(QStringLiteral("BOTTOM"), td);
    });
}

void TortPage::check_tort_plots(QString& plotcode) {
    const QStringList codes{"3D", "PLAN", "COMPOSITE", "DOGLEG", "REACH", "UNWRAPPED", "VERTSECT"};
    // The plots have to exist for both the planned and the calculation path. P goes in the first
    // row and C in the second, so the path with tortuosity is drawn over the planned one; the
    // third row keeps its last path.
    if (pathplan::stdpathplots_missing(codes, QStringLiteral("PC")))
        generatestdpathplots(QStringLiteral("P"), QStringLiteral("C"));
    // Only an empty code is replaced, so a plot the caller has already chosen stays.
    if (plotcode.isEmpty())
        plotcode = QStringLiteral("COMPOSITE");
}

void TortPage::enter(QString& plotcode) {
    if (stale_)
        load();
    attach();
    // The first section runs from 0 to the total depth with the planned path and random method, so
    // the page can be run without typing anything.
    if (tort_.active() && tort_.isEmpty()) {
        const double td = pathTD ? pathTD() : 0.0;
        runGuarded([&] {
            // Appending triggers afterInsert, which sets BOTTOM to 0 and the deviations to zero.
            // The depth and the preset must therefore come after it.
            tort_.append();
            tort_.setValue(QStringLiteral("BOTTOM"), td);
        });
        // Index 2 is the preset behind the "btngood" button.
        preset(2);
        runGuarded([&] { data::postrecord(tort_); });
        afterScroll();
    }
    check_tort_plots(plotcode);
}

// Handles waiting events so that the label is repainted while the calculation is still running.
void TortPage::setStatus(const QString& text) {
    labstatus->setText(text);
    processmessages();
}

bool TortPage::calctort() {
    // Since setStatus handles events during a run, another request can arrive before the first is
    // finished; it is turned away here.
    if (refusebusy())
        return false;
    if (tort_.editing()) {
        // The order matters: the open grid cell goes into the record first, then the edit boxes,
        // then the record is posted. The first step that fails ends the run, and so does a record
        // still in edit mode after the post.
        if (!grid->commitEdit() || !binder_->writeAll() || !runGuarded([this] { tort_.post(); }) || tort_.editing())
            return false;
    }
    // The calculation is not given the page's copy, so the edits have to be in the shared table
    // and saved before it starts. A failed store skips the save, and either failure ends here with
    // its message.
    data::Dataset& sections = data::table(kPcsect);
    Status st = data::storetable(sections, tort_, kPcsect);
    if (st)
        st = data::savescen(sections, kPcsect);
    if (showfailure(st))
        return false;

    {
        // Held only for the run itself, so the busy state has ended before the copy is refilled
        // and a message is shown.
        BusyGuard busy;
        st = pathplan::calctort(vsazi ? vsazi() : 0.0, [this](const QString& text) { setStatus(text); });
    }
    // The sections as run, with the seeds drawn.
    {
        LoadingGuard guard(&loading_, &tort_);
        data::showtable(sections, tort_, kPcsect);
        tort_.first();
    }
    // Sets the radio buttons for the first section, which is the current one after the refill.
    afterScroll();
    // The run's status is reported only now, so the page already shows the sections again when the
    // message opens. afterRun is called after a failed run too, and the return value tells the two
    // apart.
    if (!st)
        showmessage(st.message());
    if (afterRun)
        afterRun();
    return bool(st);
}

} // namespace zelkor::app
