/*
 * Edits the title, page and scales of the current depth plot on private copies of its header and
 * graph tables. showEvent loads the copies, the binders tie plain fields to their boxes, and the
 * six scale boxes go through conversion code of their own because they show display units and use
 * -999 for automatic. OK commits graph and header, writes the copies back and saves; done then
 * drops the copies and rebuilds the plot, after Cancel too. The flag open_ guards the handlers
 * while no copies are loaded, and binders must be detached before a copy is replaced.
 */
#include "plot/tdfdplscale.h"

#include "common/binding.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "plot/depthplot.h"
#include "plot/plotframe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zelkor::app {

namespace {

// The tolerance absorbs small rounding in stored values: -999.04 counts as automatic, -998 does
// not.
bool isauto(double v) {
    return std::fabs(v + 999) < 0.1;
}

QLineEdit* scaleedit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// The number a scale box holds, in the unit it shows; blank is 0. Text that
// is not one number is refused with the box's message when say, else passed
// over quietly (left for OK to refuse): false either way.
bool scaleread(QLineEdit* box, const char* caption, int unittype, bool say, double& shown) {
    const QString label = QString::fromLatin1(caption);
    if (say)
        return boxnumber(box, label, shown, unittype);
    const QString t = box->text().trimmed();
    double v = 0;
    // A blank box skips the conversion and leaves v at 0, so clearing a scale box stores 0 and not
    // automatic.
    if (!t.isEmpty() && !data::typedvalue(t, unittype, label, v))
        return false;
    shown = v;
    return true;
}

// The inverse of depthtext apart from the -999 mark. With a length factor of 3.28084, a typed 1000
// becomes 304.80, which shows as 1000.00 again. A factor of 0 is treated as 1 to avoid dividing by
// it.
double depthfromshown(double shown) {
    const double scl = data::units().lnscl();
    return data::texttofloat(data::floattext(shown / (scl != 0 ? scl : 1.0), 8, 2)); // kept to 2 decimals
}

// A limit is a position on the axis, so its conversion includes any unit offset. An increment is a
// difference and takes the factor alone: with a factor of 1.8, a typed 18 is stored as 10.
double xfromshown(double shown, int unittype, bool limit) {
    if (limit)
        return data::fromDisplay(unittype, shown);
    const double scl = data::unitscale(unittype);
    return shown / (scl != 0 ? scl : 1.0);
}

// Letters typed into these boxes are stored upper case.
void uppercase(QLineEdit* e) {
    // The signal is textEdited, which setText does not emit, so the replacement below cannot call
    // this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t == t.toUpper())
            return;
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
        // setText moves the cursor to the end and clears the modified mark, so both are put back;
        // otherwise the box would look untouched by the user.
        e->setModified(true);
    });
}

} // namespace

Tdfdplscale::Tdfdplscale(QWidget* parent)
    : QDialog(parent), plt_(std::make_unique<data::Dataset>(QStringLiteral("plt"))),
      gph_(std::make_unique<data::Dataset>(QStringLiteral("gph"))) {
    setObjectName(QStringLiteral("dfdplscale"));
    setWindowTitle(QStringLiteral("Depth Plot title and scaling"));
    hdrbinder_ = new DataBinder(this);
    gphbinder_ = new DataBinder(this);

    auto* outer = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    outer->addLayout(groups);

    // The plot: title, page, depth axis, legend, font, diameter track, geology.
    auto* plotbox = new QGroupBox(QStringLiteral("Plot"), this);
    plotbox->setObjectName(QStringLiteral("gbplot"));
    auto* pg = new QGridLayout(plotbox);
    int row = 0;
    // Puts a caption, its box and an optional unit or hint on one grid row and advances the
    // caller's row counter. The widgets pass to the grid's owner when they are added.
    const auto addrow = [](QGridLayout* g, int& r, const QString& caption, QWidget* w, QWidget* unit = nullptr) {
        auto* l = new QLabel(caption);
        l->setBuddy(w);
        g->addWidget(l, r, 0);
        g->addWidget(w, r, 1);
        if (unit)
            g->addWidget(unit, r, 2);
        ++r;
    };
    // Ties a box to a header field by name. No dataset is attached yet; showEvent does that once
    // the copies are loaded.
    const auto bound = [this](QWidget* parent, const char* name, const char* field) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        hdrbinder_->bindEdit(e, QString::fromLatin1(field));
        return e;
    };
    QLineEdit* edtplot = bound(plotbox, "edtplot", "plot");
    // The plot code is the key by which the records are found again, so it is shown but cannot be
    // edited.
    edtplot->setReadOnly(true);
    addrow(pg, row, QStringLiteral("Plot"), edtplot);
    addrow(pg, row, QStringLiteral("Title"), bound(plotbox, "edttitle", "title"));
    addrow(pg, row, QStringLiteral("Subtitle"), bound(plotbox, "edtsubtitle", "subtitle"));
    auto* orient = new QGroupBox(QStringLiteral("Paper orientation"), plotbox);
    orient->setObjectName(QStringLiteral("gborient"));
    auto* ol = new QHBoxLayout(orient);
    rbportrait = new QRadioButton(QStringLiteral("&Portrait"), orient);
    rbportrait->setObjectName(QStringLiteral("rbportrait"));
    rblandscape = new QRadioButton(QStringLiteral("&Landscape"), orient);
    rblandscape->setObjectName(QStringLiteral("rblandscape"));
    ol->addWidget(rbportrait);
    ol->addWidget(rblandscape);
    pg->addWidget(orient, row++, 0, 1, 3);
    labdep = new QLabel(plotbox);
    labdep->setObjectName(QStringLiteral("labdep"));
    // These three boxes are not bound to their fields: a binder would show the stored value, while
    // they need the length unit and the -999 mark. showscales fills them and writedepths reads
    // them.
    edtdmin = scaleedit(plotbox, "edtdmin");
    edtdmax = scaleedit(plotbox, "edtdmax");
    edtdinc = scaleedit(plotbox, "edtdinc");
    addrow(pg, row, QStringLiteral("Minimum Depth"), edtdmin, labdep);
    addrow(pg, row, QStringLiteral("Maximum Depth"), edtdmax);
    addrow(pg, row, QStringLiteral("Depth Increment"), edtdinc);
    addrow(pg, row, QStringLiteral("Gridlines/Increment"), bound(plotbox, "edtdtick", "dtick"));
    btnddef = new QPushButton(QStringLiteral("&Auto scale"), plotbox);
    btnddef->setObjectName(QStringLiteral("btnddef"));
    pg->addWidget(btnddef, row++, 1);
    QLineEdit* legpos = bound(plotbox, "edtlegpos", "legpos");
    uppercase(legpos);
    addrow(pg, row, QStringLiteral("Legend position"), legpos, new QLabel(QStringLiteral("Bottom or Side")));
    addrow(pg, row, QStringLiteral("Legend Rows"), bound(plotbox, "edtlegrows", "legrows"));
    addrow(pg, row, QStringLiteral("Font Size"), bound(plotbox, "edtfontsize", "fontsize"));
    QLineEdit* style = bound(plotbox, "edtfontstyle", "fontstyle");
    uppercase(style);
    addrow(pg, row, QStringLiteral("Style"), style, new QLabel(QStringLiteral("[Bold/Italic/Underline/Strikeout]")));
    addrow(pg, row, QStringLiteral("Colour"), bound(plotbox, "edtfcolour", "fcolour"));
    auto* dtflag = new QCheckBox(QStringLiteral("Diameter track"), plotbox);
    dtflag->setObjectName(QStringLiteral("chkdtflag"));
    hdrbinder_->bindCheck(dtflag, QStringLiteral("dtflag"));
    pg->addWidget(dtflag, row++, 1);
    labudtwidth = new QLabel(plotbox);
    labudtwidth->setObjectName(QStringLiteral("labudtwidth"));
    addrow(pg, row, QStringLiteral("Track Width"), bound(plotbox, "edtdtwidth", "dtwidth"), labudtwidth);
    auto* geoflag = new QCheckBox(QStringLiteral("Show Geology"), plotbox);
    geoflag->setObjectName(QStringLiteral("chkgeoflag"));
    hdrbinder_->bindCheck(geoflag, QStringLiteral("geoflag"));
    pg->addWidget(geoflag, row++, 1);
    QLineEdit* side = bound(plotbox, "edtgeoside", "geoside");
    uppercase(side);
    addrow(pg, row, QStringLiteral("Side"), side, new QLabel(QStringLiteral("[L/R]")));
    addrow(pg, row, QStringLiteral("Thickness"), bound(plotbox, "edtgeothk", "geothk"));
    addrow(pg, row, QStringLiteral("Offset %"), bound(plotbox, "edtgeooff", "geooff"));
    groups->addWidget(plotbox);

    // The graph shown: its place, title and X axis.
    auto* graphbox = new QGroupBox(QStringLiteral("Graph"), this);
    graphbox->setObjectName(QStringLiteral("gbgraph"));
    auto* gg = new QGridLayout(graphbox);
    // The counter starts again for the second grid, which addrow fills in the same way.
    row = 0;
    const auto gbound = [this](QWidget* parent, const char* name, const char* field) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        gphbinder_->bindEdit(e, QString::fromLatin1(field));
        return e;
    };
    QLineEdit* edtgraph = gbound(graphbox, "edtgraph", "graph");
    edtgraph->setReadOnly(true);
    addrow(gg, row, QStringLiteral("Graph no"), edtgraph);
    addrow(gg, row, QStringLiteral("Overlay on graph"), gbound(graphbox, "edtoverlay", "overlay"),
           new QLabel(QStringLiteral("0 for not overlaid or graph < current no. ")));
    addrow(gg, row, QStringLiteral("X Axis Title"), gbound(graphbox, "edtvtitle", "vtitle"));
    labxv = new QLabel(graphbox);
    labxv->setObjectName(QStringLiteral("labxv"));
    // Unbound like the depth boxes, because their unit depends on the graph being shown.
    edtvmin = scaleedit(graphbox, "edtvmin");
    edtvmax = scaleedit(graphbox, "edtvmax");
    edtvinc = scaleedit(graphbox, "edtvinc");
    addrow(gg, row, QStringLiteral("X Axis Minimum"), edtvmin, labxv);
    addrow(gg, row, QStringLiteral("X Axis Maximum"), edtvmax);
    addrow(gg, row, QStringLiteral("X Axis Increment"), edtvinc);
    addrow(gg, row, QStringLiteral("Gridlines/Increment"), gbound(graphbox, "edtvtick", "vtick"));
    auto* grid = new QCheckBox(QStringLiteral("Grid On"), graphbox);
    grid->setObjectName(QStringLiteral("chkgrid"));
    gphbinder_->bindCheck(grid, QStringLiteral("grid"));
    gg->addWidget(grid, row++, 1);
    btngdef = new QPushButton(QStringLiteral("&Auto scale"), graphbox);
    btngdef->setObjectName(QStringLiteral("btngdef"));
    gg->addWidget(btngdef, row++, 1);
    addrow(gg, row, QStringLiteral("Graph Left"), gbound(graphbox, "edtleftpc", "leftpc"),
           new QLabel(QStringLiteral("as % of  X axis length")));
    addrow(gg, row, QStringLiteral("Right"), gbound(graphbox, "edtrightpc", "rightpc"));
    auto* nav = new QHBoxLayout;
    btnprevgph = new QPushButton(QStringLiteral("Prev Chart"), graphbox);
    btnprevgph->setObjectName(QStringLiteral("btnprevgph"));
    btnnextgph = new QPushButton(QStringLiteral("Next chart"), graphbox);
    btnnextgph->setObjectName(QStringLiteral("btnnextgph"));
    nav->addWidget(btnprevgph);
    nav->addWidget(btnnextgph);
    gg->addLayout(nav, row++, 0, 1, 3);
    gg->setRowStretch(row, 1);
    groups->addWidget(graphbox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    btnhelp = new QPushButton(QStringLiteral("&Help"), this);
    btnhelp->setObjectName(QStringLiteral("btnhelp"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(btnhelp);
    outer->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &Tdfdplscale::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &Tdfdplscale::CancelBtnClick);
    connect(btnhelp, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("dplscale")); });
    connect(btnddef, &QPushButton::clicked, this, &Tdfdplscale::btnddefClick);
    connect(btngdef, &QPushButton::clicked, this, &Tdfdplscale::btngdefClick);
    connect(btnnextgph, &QPushButton::clicked, this, [this] { btnnextgphClick(1); });
    connect(btnprevgph, &QPushButton::clicked, this, [this] { btnnextgphClick(-1); });
    // Stores the orientation letter in the header copy. It is run by clicked, which setChecked
    // does not emit, so showEvent can set the buttons without marking the record as edited.
    const auto orientto = [this](const char* letter) {
        if (!open_ || plt_->isEmpty())
            return;
        if (plt_->state() == data::DatasetState::Browse)
            plt_->edit();
        plt_->setValue(QStringLiteral("orient"), QString::fromLatin1(letter));
    };
    connect(rbportrait, &QRadioButton::clicked, this, [orientto] { orientto("P"); });
    connect(rblandscape, &QRadioButton::clicked, this, [orientto] { orientto("L"); });
    // Leaving a box stores its value quietly. Text that does not read as a number stays in the
    // box, still marked as modified, so that OK tries it again and shows the message.
    for (QLineEdit* e : {edtdmin, edtdmax, edtdinc})
        connect(e, &QLineEdit::editingFinished, this, [this] { writedepths(false); });
    for (QLineEdit* e : {edtvmin, edtvmax, edtvinc})
        connect(e, &QLineEdit::editingFinished, this, [this] { writexs(false); });
}

Tdfdplscale::~Tdfdplscale() {
    // The binders are child objects, deleted by the base class after the datasets owned by this
    // class are gone. Detaching them here keeps them from holding pointers to destroyed datasets.
    hdrbinder_->setDataset(nullptr);
    gphbinder_->setDataset(nullptr);
}

QString Tdfdplscale::depthtext(double stored) {
    // Automatic is tested before scaling, since the mark is a fixed number and not a depth: times
    // 3.28084 it would read as about -3277.6.
    if (isauto(stored))
        return QStringLiteral("-999");
    return data::alltrim(data::floattext(stored * data::units().lnscl(), 8, 2));
}

double Tdfdplscale::depthvalue(const QString& text) {
    const QString t = text.trimmed();
    if (t == QLatin1String("-999"))
        return -999;
    return depthfromshown(data::texttofloat(t));
}

QString Tdfdplscale::xtext(double stored, int unittype, bool limit) {
    if (isauto(stored))
        return QStringLiteral("-999");
    const double shown = limit ? data::toDisplay(unittype, stored) : stored * data::unitscale(unittype);
    // At most 2 decimals are shown, even for a unit that has more. The stored value keeps its full
    // precision as long as the user does not change the box.
    return data::alltrim(data::floattext(shown, 7, std::min(data::unitdecimals(unittype), 2)));
}

// Converts as xtext does in reverse, with limit telling a limit from an increment. The -999 text
// passes through without conversion.
double Tdfdplscale::xvalue(const QString& text, int unittype, bool limit) {
    const QString t = text.trimmed();
    if (t == QLatin1String("-999"))
        return -999;
    return xfromshown(data::texttofloat(t), unittype, limit);
}

// Taken from the current graph record, so the answer changes as the user moves between graphs. It
// is 0 when there is no graph.
int Tdfdplscale::unittype() const {
    if (!gph_->active() || gph_->isEmpty())
        return 0;
    return data::vartoint(gph_->value(QStringLiteral("unittype")));
}

void Tdfdplscale::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as restoring a minimised window.
    // Loading again then would throw away the edits in progress.
    if (e->spontaneous())
        return;
    // Closed while loading, so that a box losing focus cannot write into copies that are being
    // replaced. The binders let go of the old datasets before these are destroyed below.
    open_ = false;
    hdrbinder_->setDataset(nullptr);
    gphbinder_->setDataset(nullptr);
    code_ = plot::current_plotcode();
    // Kept as a member because OK replaces the rows selected by this same filter.
    filter_ = QStringLiteral("plot=") + data::Dataset::quoted(code_);
    labdep->setText(data::units().lnlab());
    labudtwidth->setText(data::units().dilab());

    plt_ = std::make_unique<data::Dataset>(QStringLiteral("plt"));
    gph_ = std::make_unique<data::Dataset>(QStringLiteral("gph"));
    bool found = false;
    if (data::definetable(*gph_, QStringLiteral("dplgph")) && data::definetable(*plt_, QStringLiteral("dplhdr"))) {
        if (Status st =
                data::copysubset(data::table(QStringLiteral("dplgph")), *gph_, QStringLiteral("dplgph"), filter_);
            !st && !st.message().isEmpty())
            showmessage(st.message());
        // The whole header table is copied, not just this plot's row, because OK loads the whole
        // copy back into dplhdr. The loop below leaves the cursor on the plot's own record, which
        // is the one the boxes show.
        data::loadrecords(data::table(QStringLiteral("dplhdr")), *plt_, QStringLiteral("dplhdr"));
        plt_->setIndexFieldNames(QStringLiteral("plot"));
        for (plt_->first(); !plt_->eof(); plt_->next())
            if (data::vartotext(plt_->value(QStringLiteral("plot"))) == code_) {
                found = true;
                break;
            }
        if (!found)
            plt_->first();
        // The order by graph number is what Prev Chart and Next chart step through.
        gph_->setIndexFieldNames(QStringLiteral("plot;graph"));
        gph_->first();
    }
    // Only the plot just built is edited: without its header nothing can be written back.
    OKBtn->setEnabled(found);
    // Any value other than "L" shows as portrait, as does a plot whose header was not found.
    const bool land = found && data::vartotext(plt_->value(QStringLiteral("orient"))) == QLatin1String("L");
    rblandscape->setChecked(land);
    rbportrait->setChecked(!land);
    hdrbinder_->setDataset(plt_.get());
    gphbinder_->setDataset(gph_.get());
    open_ = true;
    showscales();
}

// Fills the scale boxes from the current records of both copies, or empties them where there is no
// record. Because setText clears the modified mark, the values shown here are not written back
// unless the user then edits them. It must run again after a move to another graph or a change to
// the stored scales.
void Tdfdplscale::showscales() {
    const bool hashdr = plt_->active() && !plt_->isEmpty();
    edtdmin->setText(hashdr ? depthtext(plt_->asFloat(QStringLiteral("dmin"))) : QString());
    edtdmax->setText(hashdr ? depthtext(plt_->asFloat(QStringLiteral("dmax"))) : QString());
    edtdinc->setText(hashdr ? depthtext(plt_->asFloat(QStringLiteral("dinc"))) : QString());
    const bool hasgph = gph_->active() && !gph_->isEmpty();
    // Read once for the three X boxes and the label, so they agree on the unit.
    const int cat = unittype();
    edtvmin->setText(hasgph ? xtext(gph_->asFloat(QStringLiteral("vmin")), cat, true) : QString());
    edtvmax->setText(hasgph ? xtext(gph_->asFloat(QStringLiteral("vmax")), cat, true) : QString());
    edtvinc->setText(hasgph ? xtext(gph_->asFloat(QStringLiteral("vinc")), cat) : QString());
    for (QLineEdit* e : {edtvmin, edtvmax, edtvinc})
        e->setEnabled(hasgph);
    labxv->setText(data::unitlabel(cat));
}

// Typed scale texts into the copies (only boxes the user changed, so a value
// is never rounded by merely being shown). "-999" is automatic.
bool Tdfdplscale::writedepths(bool say) {
    if (!open_ || !plt_->active() || plt_->isEmpty())
        return true;
    const struct {
        QLineEdit* box;
        const char* caption;
        const char* field;
    } boxes[] = {
        {edtdmin, "Minimum Depth", "dmin"}, {edtdmax, "Maximum Depth", "dmax"}, {edtdinc, "Depth Increment", "dinc"}};
    for (const auto& b : boxes) {
        double shown = 0;
        // Without this test, a stored 304.8049 shown to 2 decimals would be rounded just by
        // opening the dialog and pressing OK.
        if (!b.box->isModified())
            continue;
        if (!scaleread(b.box, b.caption, 0, say, shown)) {
            // When speaking, the first bad box stops the run and the caller stays in the dialog.
            // When quiet, the bad box is skipped and the others are still stored.
            if (say)
                return false;
            continue;
        }
        // A value can be set only while the record is being edited. A record already in that state
        // is left as it is, so earlier changes are kept.
        if (plt_->state() == data::DatasetState::Browse)
            plt_->edit();
        // The mark is recognised by its text before conversion. Divided by a length factor of
        // 3.28084 it would be stored as about -304.5 and no longer count as automatic.
        plt_->setValue(QString::fromLatin1(b.field),
                       b.box->text().trimmed() == QLatin1String("-999") ? -999.0 : depthfromshown(shown));
        // The value is now in the copy, so a later pass skips this box unless it is typed in
        // again.
        b.box->setModified(false);
    }
    return true;
}

bool Tdfdplscale::writexs(bool say) {
    if (!open_ || !gph_->active() || gph_->isEmpty())
        return true;
    // Read before the loop, as the conversion must use the unit of the graph whose values are in
    // the boxes.
    const int cat = unittype();
    const struct {
        QLineEdit* box;
        const char* caption;
        const char* field;
    } boxes[] = {{edtvmin, "X Axis Minimum", "vmin"},
                 {edtvmax, "X Axis Maximum", "vmax"},
                 {edtvinc, "X Axis Increment", "vinc"}};
    for (const auto& b : boxes) {
        double shown = 0;
        if (!b.box->isModified())
            continue;
        // A size typed into a limit is brought to the axis's unit; an increment is a plain number.
        if (!scaleread(b.box, b.caption, b.box != edtvinc ? cat : 0, say, shown)) {
            if (say)
                return false;
            continue;
        }
        if (gph_->state() == data::DatasetState::Browse)
            gph_->edit();
        // Unlike a depth, an X value is stored without rounding to 2 decimals.
        gph_->setValue(QString::fromLatin1(b.field), b.box->text().trimmed() == QLatin1String("-999")
                                                         ? -999.0
                                                         : xfromshown(shown, cat, b.box != edtvinc));
        b.box->setModified(false);
    }
    return true;
}

// Brings the shown graph fully into the copy: first the scale boxes, then the bound fields, then a
// post that ends the edit. False means some text was refused and nothing was posted, so callers
// stay on this graph. A plot without graphs counts as committed, which lets OK go on with the
// header alone.
bool Tdfdplscale::commitgraph() {
    if (!gph_->active() || gph_->isEmpty())
        return true;
    if (!writexs(true) || !gphbinder_->writeAll())
        return false;
    if (gph_->state() != data::DatasetState::Browse)
        gph_->post();
    return true;
}

// Works like commitgraph for the header record, with the depth boxes in place of the X boxes.
bool Tdfdplscale::commitheader() {
    if (!plt_->active() || plt_->isEmpty())
        return true;
    if (!writedepths(true) || !hdrbinder_->writeAll())
        return false;
    if (plt_->state() != data::DatasetState::Browse)
        plt_->post();
    return true;
}

void Tdfdplscale::btnddefClick() {
    if (!open_ || plt_->isEmpty())
        return;
    if (plt_->state() == data::DatasetState::Browse)
        plt_->edit();
    // Marks the whole depth axis as automatic in the copy. The plot itself does not change until
    // the dialog closes and done rebuilds it.
    for (const char* f : {"dmin", "dmax", "dinc"})
        plt_->setValue(QString::fromLatin1(f), -999.0);
    showscales();
}

void Tdfdplscale::btngdefClick() {
    if (!open_ || gph_->isEmpty())
        return;
    if (gph_->state() == data::DatasetState::Browse)
        gph_->edit();
    // Applies to the graph shown and leaves the other graphs' scales alone.
    for (const char* f : {"vmin", "vmax", "vinc"})
        gph_->setValue(QString::fromLatin1(f), -999.0);
    showscales();
}

void Tdfdplscale::btnnextgphClick(int step) {
    // The boxes hold one graph at a time, so its edits are committed before the cursor moves. If a
    // value is refused, the move does not happen.
    if (!open_ || gph_->isEmpty() || !commitgraph())
        return;
    if (step > 0) {
        // Records count from 1, so with three graphs Next chart on the third stays there, as Prev
        // Chart does on the first. The scale boxes are refreshed either way.
        if (gph_->recNo() < gph_->recordCount())
            gph_->next();
    } else if (gph_->recNo() > 1) {
        gph_->prior();
    }
    showscales();
}

void Tdfdplscale::OKBtnClick() {
    // Both commits must succeed before the plot tables are touched. The graph goes first, so its
    // message appears first if both hold bad text.
    if (!open_ || !commitgraph() || !commitheader())
        return;
    data::Dataset& hdr = data::table(QStringLiteral("dplhdr"));
    data::Dataset& gphs = data::table(QStringLiteral("dplgph"));
    data::loadrecords(*plt_, hdr, QStringLiteral("dplhdr"));
    // Exchanges just this plot's graph rows, chosen by the filter set on showing, so the graphs of
    // other plots stay. On failure the dialog remains open with the copies intact.
    if (Status st = data::replacesubset(gphs, *gph_, QStringLiteral("dplgph"), filter_); !st) {
        showmessage(st.message());
        return;
    }
    // The tables in memory already hold the new definition here, so a failed save is reported and
    // the dialog still closes.
    for (const auto& [ds, name] : {std::pair<data::Dataset*, const char*>{&hdr, "dplhdr"}, {&gphs, "dplgph"}})
        if (Status st = data::savescen(*ds, QString::fromLatin1(name)); !st && !st.message().isEmpty())
            showmessage(st.message());
    accept();
}

void Tdfdplscale::CancelBtnClick() {
    reject();
}

// Accepting and rejecting both end here, which makes it the one place for closing work. After OK
// the records are already posted, so the cancels below take effect when the user leaves with an
// edit pending.
void Tdfdplscale::done(int r) {
    if (open_ && plt_->active() && plt_->state() != data::DatasetState::Browse)
        plt_->cancel();
    if (open_ && gph_->active() && gph_->state() != data::DatasetState::Browse)
        gph_->cancel();
    QDialog::done(r);
    // Stops a second call from repeating the clean-up and the rebuild.
    if (!open_)
        return;
    open_ = false;
    // The binders are detached before the datasets they point to are replaced by empty ones.
    hdrbinder_->setDataset(nullptr);
    gphbinder_->setDataset(nullptr);
    plt_ = std::make_unique<data::Dataset>(QStringLiteral("plt"));
    gph_ = std::make_unique<data::Dataset>(QStringLiteral("gph"));
    // Whichever way the dialog closed, the plot shows its definition as it now stands.
    if (!code_.isEmpty())
        plot::build_depthplot(code_);
}

Tdfdplscale& dfdplscale(QWidget* parent) {
    // The dialog object is shared between calls, which is why loading is done in showEvent and
    // unloading in done, not in the constructor and destructor.
    return sharedDialog<Tdfdplscale>(parent);
}

} // namespace zelkor::app
