/*
 * Shows the header and tracks of one log plot for editing and writes them back to the lplhdr and
 * lpltrk tables. Each fresh show runs load, which finds the plot's rows, converts the axis values
 * for display and copies the tracks into tracks_. The track boxes show one of those copies at a
 * time, so readtrack has to take them in before current_ moves or OK saves. okClick checks the
 * typed numbers first, then writes by the physical row numbers that load kept. OK and Cancel both
 * end in done, which builds the plot again.
 */
#include "logs/tdflplscale.h"

#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logplotdefs.h"
#include "plot/logplot.h"
#include "plot/plotframe.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelkor::app {

namespace {

// Captions are decoded as Latin-1, one byte to a character, so a literal passed here must hold no
// UTF-8 sequences.
QString tt(const char* s) {
    return data::translatetext(QString::fromLatin1(s));
}

// A width of 0 sets no maximum, which lets the box grow with its grid column; the title and
// subtitle boxes rely on this.
QLineEdit* lineedit(const char* name, QWidget* parent, int width = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

} // namespace

// Lays out the widgets and their connections but fills in no plot values; load does that at each
// show. The three unit labels also stay empty until then, because their text depends on whether
// the plot is time based.
Tdflplscale::Tdflplscale(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dflplscale"));
    setWindowTitle(tt("Log  Plot title and scaling"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);

    auto* gh = new QGroupBox(tt("Change Plot properties and Y axis scaling"), this);
    auto* hg = new QGridLayout(gh);
    int r = 0;
    // Adds one grid line: caption, box and an optional note in columns 0 to 2. It captures r by
    // reference and moves it on, so rows appear in the order of the calls, and the widgets added
    // without a caption must advance r themselves.
    const auto row = [&](const char* caption, QWidget* w, QWidget* extra = nullptr) {
        hg->addWidget(new QLabel(tt(caption), gh), r, 0);
        hg->addWidget(w, r, 1);
        if (extra)
            hg->addWidget(extra, r, 2);
        ++r;
    };
    editplot = lineedit("editplot", gh, 120);
    // The plot code is the key by which load found the rows, and okClick does not write it back,
    // so it is shown but cannot be typed over.
    editplot->setReadOnly(true);
    edittitle = lineedit("edittitle", gh);
    edittitle->setMinimumWidth(320);
    editsub = lineedit("editsub", gh);
    editymin = lineedit("editymin", gh, 170);
    editymax = lineedit("editymax", gh, 170);
    edityinc = lineedit("edityinc", gh, 90);
    editytick = lineedit("editytick", gh, 60);
    chkmulti = new QCheckBox(tt("Multiple pages"), gh);
    chkmulti->setObjectName(QStringLiteral("chkmulti"));
    editypage = lineedit("editypage", gh, 90);
    editfreq = lineedit("editfreq", gh, 60);
    editlegpos = lineedit("editlegpos", gh, 30);
    // One character is enough, as okClick stores the position as a single T or B.
    editlegpos->setMaxLength(1);
    labymin = new QLabel(gh);
    labyinc = new QLabel(gh);
    labypage = new QLabel(gh);
    row("Plot", editplot);
    row("Title", edittitle);
    row("Subtitle", editsub);
    row("Y axis Minimum ", editymin, labymin);
    row("Y Axis Maximum", editymax);
    row("Y Axis Increment", edityinc, labyinc);
    row("Gridlines/Increment", editytick);
    hg->addWidget(chkmulti, r++, 1);
    row("Page range", editypage, labypage);
    row("Plot frequency", editfreq, new QLabel(tt("Number of records between plot points."), gh));
    row("Legend position", editlegpos, new QLabel(tt("Top or Bottom"), gh));
    auto* orient = new QGroupBox(tt("Paper orientation"), gh);
    auto* ol = new QHBoxLayout(orient);
    rbportrait = new QRadioButton(tt("&Portrait"), orient);
    rbportrait->setObjectName(QStringLiteral("rbportrait"));
    rblandscape = new QRadioButton(tt("&Landscape"), orient);
    rblandscape->setObjectName(QStringLiteral("rblandscape"));
    ol->addWidget(rbportrait);
    ol->addWidget(rblandscape);
    hg->addWidget(orient, r++, 0, 1, 3);
    btnauto = new QPushButton(tt("&Auto scale"), gh);
    btnauto->setObjectName(QStringLiteral("btnauto"));
    hg->addWidget(btnauto, r++, 1);
    outer->addWidget(gh);

    auto* gt = new QGroupBox(tt("Change Track properties"), this);
    auto* tg = new QGridLayout(gt);
    edittrack = lineedit("edittrack", gt, 50);
    edittrack->setReadOnly(true);
    btnprev = new QPushButton(QStringLiteral("<"), gt);
    btnprev->setObjectName(QStringLiteral("btnprev"));
    btnnext = new QPushButton(QStringLiteral(">"), gt);
    btnnext->setObjectName(QStringLiteral("btnnext"));
    editleft = lineedit("editleft", gt, 70);
    editright = lineedit("editright", gt, 70);
    editxinc = lineedit("editxinc", gt, 50);
    editxtick = lineedit("editxtick", gt, 50);
    chkgrid = new QCheckBox(tt("Grid On"), gt);
    chkgrid->setObjectName(QStringLiteral("chkgrid"));
    tg->addWidget(new QLabel(tt("Graph no"), gt), 0, 0);
    tg->addWidget(edittrack, 0, 1);
    tg->addWidget(btnprev, 0, 2);
    tg->addWidget(btnnext, 0, 3);
    tg->addWidget(new QLabel(tt("Graph Left"), gt), 1, 0);
    tg->addWidget(editleft, 1, 1);
    tg->addWidget(new QLabel(tt("Right"), gt), 1, 2);
    tg->addWidget(editright, 1, 3);
    tg->addWidget(new QLabel(tt("as % of plot width"), gt), 1, 4);
    tg->addWidget(new QLabel(tt("No of Increments"), gt), 2, 0);
    tg->addWidget(editxinc, 2, 1);
    tg->addWidget(new QLabel(tt("Gridlines/Increment"), gt), 2, 2);
    tg->addWidget(editxtick, 2, 3);
    tg->addWidget(chkgrid, 3, 1, 1, 2);
    outer->addWidget(gt);

    auto* bar = new QHBoxLayout;
    auto* help = new QToolButton(this);
    help->setText(QStringLiteral("?"));
    btnok = new QPushButton(tt("OK"), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    // Being the default button, OK also answers the Enter key, so Enter in a box saves and closes.
    btnok->setDefault(true);
    btncancel = new QPushButton(tt("Cancel"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    bar->addWidget(help);
    bar->addStretch();
    bar->addWidget(btnok);
    bar->addWidget(btncancel);
    outer->addLayout(bar);

    connect(help, &QToolButton::clicked, this, [] { showhelp(QStringLiteral("lplscale")); });
    connect(btnauto, &QPushButton::clicked, this, &Tdflplscale::btnautoClick);
    // The step goes through a lambda because clicked passes a bool: connected directly, its false
    // would arrive as a delta of 0 and the track would not change.
    connect(btnprev, &QPushButton::clicked, this, [this] { trackstep(-1); });
    connect(btnnext, &QPushButton::clicked, this, [this] { trackstep(1); });
    connect(btnok, &QPushButton::clicked, this, &Tdflplscale::okClick);
    connect(btncancel, &QPushButton::clicked, this, &Tdflplscale::cancelClick);
}

// A spontaneous show comes from the window system, for instance when a minimised window is
// restored. Loading then would throw away what the user has typed, so the tables are read just for
// shows the program asks for.
void Tdflplscale::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        load();
}

void Tdflplscale::load() {
    code_ = plot::current_plotcode();
    // The factor is kept with the loaded values, so that OK converts back with the same one that
    // was used for display.
    scale_ = data::units().lnscl();
    // The dialog object can be shown more than once, so the row, tracks and position of the
    // previous plot are dropped before the search.
    hdrrow_ = -1;
    tracks_.clear();
    current_ = 0;
    data::Dataset& hdr = data::table(QStringLiteral("lplhdr"));
    const int fp = hdr.fieldIndex(QStringLiteral("plot"));
    // Walks physical rows, since hdrrow_ is later handed to setCell as a physical row. The stored
    // code is trimmed on the right before the compare. There is no break, so the last of several
    // matching rows is kept, and a missing plot column leaves hdrrow_ at -1.
    for (int r = 0; fp >= 0 && r < hdr.physicalCount(); ++r)
        if (data::rtrim(hdr.cellString(r, fp)) == code_)
            hdrrow_ = r;
    // Without a header row these two readers give an empty string and 0, so the rest of load can
    // fill the boxes without testing for it each time.
    const auto hs = [&](const char* f) {
        return hdrrow_ < 0 ? QString() : hdr.cellString(hdrrow_, hdr.fieldIndex(QString::fromLatin1(f)));
    };
    const auto hf = [&](const char* f) {
        return hdrrow_ < 0 ? 0.0 : hdr.cellFloat(hdrrow_, hdr.fieldIndex(QString::fromLatin1(f)));
    };
    // With no header row this is false, and the labels and conversions are those of a depth plot.
    timeplot_ = hdrrow_ >= 0 && data::vartobool(hdr.cell(hdrrow_, hdr.fieldIndex(QStringLiteral("timeplot"))));
    editplot->setText(code_);
    edittitle->setText(data::rtrim(hs("title")));
    editsub->setText(data::rtrim(hs("subtitle")));
    editymin->setText(logs::ylimittext(hs("ymin"), timeplot_, scale_));
    editymax->setText(logs::ylimittext(hs("ymax"), timeplot_, scale_));
    edityinc->setText(logs::yvaluetext(hf("yinc"), timeplot_, scale_));
    editypage->setText(logs::yvaluetext(hf("ypage"), timeplot_, scale_));
    // The stored numbers are read as floating point and cut to whole ones here, because readheader
    // takes these two boxes back as integers.
    editytick->setText(QString::number(int(hf("ytick"))));
    editfreq->setText(QString::number(int(hf("frequency"))));
    editlegpos->setText(data::rtrim(hs("legpos")));
    chkmulti->setChecked(hdrrow_ >= 0 && data::vartobool(hdr.cell(hdrrow_, hdr.fieldIndex(QStringLiteral("multi")))));
    (hs("orient").trimmed().toUpper() == QLatin1String("L") ? rblandscape : rbportrait)->setChecked(true);
    // A time plot states its limits as dates and its increment and page range in hours; a depth
    // plot uses the current length unit for all three labels.
    const QString unit = timeplot_ ? QString() : data::units().lnlab();
    labymin->setText(timeplot_ ? QStringLiteral("YYYY-MM-DD HH:MM") : unit);
    labyinc->setText(timeplot_ ? tt("Hours") : unit);
    labypage->setText(timeplot_ ? tt("Hours") : unit);

    data::Dataset& trk = data::table(QStringLiteral("lpltrk"));
    const int tp = trk.fieldIndex(QStringLiteral("plot"));
    for (int r = 0; tp >= 0 && r < trk.physicalCount(); ++r) {
        if (data::rtrim(trk.cellString(r, tp)) != code_)
            continue;
        const auto tf = [&](const char* f) { return trk.cellFloat(r, trk.fieldIndex(QString::fromLatin1(f))); };
        Track t;
        // The physical row travels with the copy, so the sort below can reorder tracks_ while
        // okClick still writes each track to its own row.
        t.phys = r;
        t.track = int(tf("track"));
        t.leftpc = tf("leftpc");
        t.rightpc = tf("rightpc");
        t.xinc = int(tf("xinc"));
        t.xtick = int(tf("xtick"));
        t.grid = data::vartobool(trk.cell(r, trk.fieldIndex(QStringLiteral("grid"))));
        tracks_.push_back(t);
    }
    // The sort is stable, so rows that share a track number stay in table order.
    std::stable_sort(tracks_.begin(), tracks_.end(), [](const Track& a, const Track& b) { return a.track < b.track; });
    showtrack();
}

// Copies the current track into the boxes. With no track at current_, the boxes and step buttons
// are disabled and the number is cleared, which is the state for a plot without lpltrk rows.
void Tdflplscale::showtrack() {
    const bool any = current_ >= 0 && current_ < int(tracks_.size());
    for (QWidget* w :
         std::initializer_list<QWidget*>{editleft, editright, editxinc, editxtick, chkgrid, btnprev, btnnext})
        w->setEnabled(any);
    if (!any) {
        edittrack->clear();
        return;
    }
    const Track& t = tracks_[size_t(current_)];
    edittrack->setText(QString::number(t.track));
    editleft->setText(data::floattrim(t.leftpc, 8, 2).trimmed());
    editright->setText(data::floattrim(t.rightpc, 8, 2).trimmed());
    editxinc->setText(QString::number(t.xinc));
    editxtick->setText(QString::number(t.xtick));
    chkgrid->setChecked(t.grid);
}

// Having no current track counts as success, so OK can still save the header of a plot without
// tracks.
bool Tdflplscale::readtrack() {
    if (current_ < 0 || current_ >= int(tracks_.size()))
        return true;
    // Reads into a copy and stores it after the last box has passed, so a bad box cannot leave the
    // track half changed.
    Track read = tracks_[size_t(current_)];
    if (!boxnumber(editleft, tt("Graph Left"), read.leftpc) || !boxnumber(editright, tt("Right"), read.rightpc) ||
        !boxinteger(editxinc, tt("No of Increments"), read.xinc) ||
        !boxinteger(editxtick, tt("Gridlines/Increment"), read.xtick))
        return false;
    read.grid = chkgrid->isChecked();
    tracks_[size_t(current_)] = read;
    return true;
}

// The boxes are read before moving, otherwise edits to the current track would be lost; a bad box
// keeps the user on it.
void Tdflplscale::trackstep(int delta) {
    if (!readtrack())
        return;
    // Steps stop at the ends: with 3 tracks and current_ 2, +1 gives clamp(3, 0, 2) = 2. The inner
    // max keeps the upper bound at 0 for an empty list, as clamp needs a range that is not
    // reversed.
    current_ = std::clamp(current_ + delta, 0, std::max(0, int(tracks_.size()) - 1));
    showtrack();
}

// Changes the three boxes and nothing else; the header row keeps its old values until OK, and the
// page range is left alone.
void Tdflplscale::btnautoClick() {
    editymin->setText(QStringLiteral("-999"));
    editymax->setText(QStringLiteral("-999"));
    edityinc->setText(QStringLiteral("-999"));
}

// The header's number boxes read whole; a time plot's limits are times, not numbers.
bool Tdflplscale::readheader(int& ytick, int& frequency) {
    // v is thrown away: these calls just check the text, which okClick converts later from the
    // boxes themselves. The two integers are handed back through the parameters.
    double v = 0;
    if (!timeplot_ && (!boxnumber(editymin, tt("Y axis Minimum"), v) || !boxnumber(editymax, tt("Y Axis Maximum"), v)))
        return false;
    return boxnumber(edityinc, tt("Y Axis Increment"), v) && boxnumber(editypage, tt("Page range"), v) &&
           boxinteger(editytick, tt("Gridlines/Increment"), ytick) &&
           boxinteger(editfreq, tt("Plot frequency"), frequency);
}

// Both reads come before the first setCell, so a refused box leaves the tables untouched and the
// dialog open.
void Tdflplscale::okClick() {
    int ytick = 0, frequency = 0;
    if (!readheader(ytick, frequency) || !readtrack())
        return;
    if (hdrrow_ >= 0) {
        data::Dataset& hdr = data::table(QStringLiteral("lplhdr"));
        // A field the table lacks is skipped, so the other fields are still written.
        const auto set = [&](const char* f, const QVariant& v) {
            if (const int fi = hdr.fieldIndex(QString::fromLatin1(f)); fi >= 0)
                hdr.setCell(hdrrow_, fi, v);
        };
        set("title", edittitle->text());
        set("subtitle", editsub->text());
        set("ymin", logs::ylimitstored(editymin->text(), timeplot_, scale_));
        set("ymax", logs::ylimitstored(editymax->text(), timeplot_, scale_));
        set("yinc", logs::yvaluestored(edityinc->text(), timeplot_, scale_));
        set("ypage", logs::yvaluestored(editypage->text(), timeplot_, scale_));
        set("ytick", ytick);
        set("frequency", frequency);
        set("multi", chkmulti->isChecked());
        set("legpos",
            editlegpos->text().trimmed().toUpper() == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("B"));
        set("orient", rblandscape->isChecked() ? QStringLiteral("L") : QStringLiteral("P"));
        // The cells were changed by physical row, so the dataset's order is marked stale once all
        // fields are in and before the save.
        hdr.invalidateOrder();
        showfailure(data::savescen(hdr, QStringLiteral("lplhdr")));
        data::Dataset& trk = data::table(QStringLiteral("lpltrk"));
        for (const Track& t : tracks_) {
            const auto tset = [&](const char* f, const QVariant& v) {
                if (const int fi = trk.fieldIndex(QString::fromLatin1(f)); fi >= 0)
                    trk.setCell(t.phys, fi, v);
            };
            // Here the track number itself is not written, as the dialog offers no way to change
            // it.
            tset("leftpc", t.leftpc);
            tset("rightpc", t.rightpc);
            tset("xinc", t.xinc);
            tset("xtick", t.xtick);
            tset("grid", t.grid);
        }
        trk.invalidateOrder();
        showfailure(data::savescen(trk, QStringLiteral("lpltrk")));
    }
    accept();
}

// reject also passes through done, so the plot is built again after Cancel too, from the unchanged
// tables.
void Tdflplscale::cancelClick() {
    reject();
}

// Runs after okClick has written the tables, so the rebuild sees the new values. An empty code_
// means there is no plot to build.
void Tdflplscale::done(int r) {
    QDialog::done(r);
    tracks_.clear();
    if (!code_.isEmpty())
        plot::build_logplot(code_);
}

} // namespace zelkor::app
