/*
 * Guides the user through a new log plot definition on three tabs: header, curves and tracks. Each
 * fresh show takes the log table from the shell context, checks that it has a TIME or DEPTH field
 * and fills the list of available curves. The order of lstsel, with its new-track entries, is what
 * the track count is worked out from when the third tab opens. From then on tracks_ holds the
 * track settings and the grid is a view of them, filled by filltrackgrid and read back by
 * readtrackgrid. Create Plot gathers everything into one WizardPlot, and on success leaves the
 * plot code in the context.
 */
#include "logs/tdflplwiz.h"

#include "common/dialogparts.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/typedinput.h"
#include "shell/context.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelkor::app {

namespace {

QString tt(const char* s) {
    return data::translatetext(QString::fromLatin1(s));
}

// The object name is more than a label: enablemoves looks up the move buttons by it, so a renamed
// button would no longer be enabled or disabled.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Tells whether logfld lists the field for the table. Just the stored side is trimmed and put in
// upper case, so both arguments must already be upper case. A missing or inactive logfld, or a
// missing column, gives false.
bool hasfield(const QString& table, const char* field) {
    data::Dataset* lf = data::store().find(QStringLiteral("logfld"));
    if (!lf || !lf->active())
        return false;
    const int ft = lf->fieldIndex(QStringLiteral("table")), ff = lf->fieldIndex(QStringLiteral("field"));
    for (int r = 0; ft >= 0 && ff >= 0 && r < lf->physicalCount(); ++r)
        if (data::rtrim(lf->cellString(r, ft)).toUpper() == table &&
            data::rtrim(lf->cellString(r, ff)).toUpper() == QLatin1String(field))
            return true;
    return false;
}

} // namespace

Tdflplwiz::Tdflplwiz(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dflplwiz"));
    setWindowTitle(tt("Log plot wizard"));
    setModal(true);
    resize(760, 520);
    auto* outer = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    outer->addWidget(pages, 1);

    // Plot header.
    auto* p1 = new QWidget(pages);
    auto* l1 = new QGridLayout(p1);
    int r = 0;
    for (const char* t :
         {"This wizard is used to create a single page plot definition for a log table using standard defaults.",
          "It has 3 steps.", "Define the plot header (this tab)", "Select the log curves to include",
          "Set the track properties", "This can be edited later for more complicated plots"})
        l1->addWidget(new QLabel(tt(t), p1), r++, 0, 1, 3);
    l1->addWidget(new QLabel(tt("Plot name"), p1), r, 0);
    editname = new QLineEdit(p1);
    editname->setObjectName(QStringLiteral("editname"));
    editname->setMaximumWidth(160);
    l1->addWidget(editname, r++, 1);
    l1->addWidget(new QLabel(tt("Plot Title"), p1), r, 0);
    edittitle = new QLineEdit(p1);
    edittitle->setObjectName(QStringLiteral("edittitle"));
    l1->addWidget(edittitle, r++, 1, 1, 2);
    // Builds a pair of radio buttons in a group box of its own, which makes them exclusive of each
    // other but not of the other pairs. The pointers come in by reference so that the members are
    // set here. The first button starts checked: portrait, time and top.
    const auto group = [&](const char* caption, QRadioButton*& a, const char* an, const char* at, QRadioButton*& b,
                           const char* bn, const char* bt) {
        auto* g = new QGroupBox(tt(caption), p1);
        auto* gl = new QHBoxLayout(g);
        a = new QRadioButton(tt(at), g);
        a->setObjectName(QString::fromLatin1(an));
        b = new QRadioButton(tt(bt), g);
        b->setObjectName(QString::fromLatin1(bn));
        gl->addWidget(a);
        gl->addWidget(b);
        a->setChecked(true);
        return g;
    };
    l1->addWidget(
        group("Paper orientation", rbportrait, "rbportrait", "&Portrait", rblandscape, "rblandscape", "&Landscape"), r,
        0);
    l1->addWidget(group("Plot type", rbtime, "rbtime", "&Time based", rbdepth, "rbdepth", "&Depth based"), r, 1);
    l1->addWidget(group("Legend position", rbtop, "rbtop", "Top", rbbottom, "rbbottom", "Bottom"), r++, 2);
    auto* next1 = button(tt("Next"), "btnnext1", p1);
    l1->addWidget(next1, r++, 2, Qt::AlignRight);
    // r is now one past the last used row; giving that empty row the stretch keeps the fields
    // together at the top of the tab.
    l1->setRowStretch(r, 1);
    pages->addTab(p1, tt("Plot header"));

    // Select curves.
    auto* p2 = new QWidget(pages);
    auto* l2 = new QGridLayout(p2);
    l2->addWidget(new QLabel(tt("Select the curves in sequence, grouped by track and in the order to be plotted"), p2),
                  0, 0, 1, 3);
    l2->addWidget(new QLabel(tt("Available"), p2), 1, 0);
    l2->addWidget(new QLabel(tt("Selected"), p2), 1, 2);
    QFont fixed(QStringLiteral("Liberation Mono"));
    // The hint lets Qt fall back on another fixed-width font where the named one is not installed,
    // so entries still line up.
    fixed.setStyleHint(QFont::Monospace);
    lstavail = new QListWidget(p2);
    lstavail->setObjectName(QStringLiteral("lstavail"));
    lstsel = new QListWidget(p2);
    lstsel->setObjectName(QStringLiteral("lstsel"));
    for (QListWidget* l : {lstavail, lstsel}) {
        // Several rows can be chosen at once, which is why the move methods below work on sets and
        // blocks of rows.
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setFont(fixed);
    }
    l2->addWidget(lstavail, 2, 0);
    l2->addWidget(lstsel, 2, 2);
    auto* mid = new QVBoxLayout;
    auto* bmove = button(QStringLiteral(">"), "btnmove", p2);
    auto* ball = button(QStringLiteral(">>"), "btnmoveall", p2);
    auto* bback = button(QStringLiteral("<"), "btnback", p2);
    auto* bbackall = button(QStringLiteral("<<"), "btnbackall", p2);
    auto* bup = button(QString(QChar(0x25B2)), "btnup", p2);
    auto* bdown = button(QString(QChar(0x25BC)), "btndown", p2);
    auto* bnew = button(tt("&New track"), "btnnewtrack", p2);
    for (QPushButton* b : {bmove, ball, bback, bbackall, bup, bdown, bnew})
        mid->addWidget(b);
    mid->addStretch();
    l2->addLayout(mid, 2, 1);
    l2->addWidget(new QLabel(tt("Click on new track when required"), p2), 3, 2);
    auto* nav2 = new QHBoxLayout;
    auto* back2 = button(tt("Back"), "btnback2", p2);
    auto* next2 = button(tt("Next"), "btnnext2", p2);
    nav2->addStretch();
    nav2->addWidget(back2);
    nav2->addWidget(next2);
    l2->addLayout(nav2, 4, 0, 1, 3);
    l2->setColumnStretch(0, 1);
    l2->setColumnStretch(2, 1);
    pages->addTab(p2, tt("Select curves"));

    // Track properties.
    auto* p3 = new QWidget(pages);
    auto* l3 = new QVBoxLayout(p3);
    // Columns 0 to 5 are addressed by number in filltrackgrid, readtrackgrid and the itemChanged
    // handler, so a change in their order must be made in all of them.
    grdtracks = new QTableWidget(0, 6, p3);
    grdtracks->setObjectName(QStringLiteral("grdtracks"));
    grdtracks->setHorizontalHeaderLabels(
        {tt("Track"), tt("Left%"), tt("Right%"), tt("No X inc."), tt("Grd/Inc"), tt("Grid")});
    grdtracks->verticalHeader()->hide();
    l3->addWidget(grdtracks, 1);
    auto* gaprow = new QHBoxLayout;
    gaprow->addWidget(new QLabel(tt("Gap between tracks as % of width"), p3));
    // The gap has a starting value because Create Plot reads this box even when the user never
    // opened the track tab.
    editgap = new QLineEdit(QStringLiteral("1"), p3);
    editgap->setObjectName(QStringLiteral("editgap"));
    editgap->setMaximumWidth(60);
    gaprow->addWidget(editgap);
    auto* beq = button(tt("&Equal Widths"), "btnequal", p3);
    gaprow->addWidget(beq);
    gaprow->addStretch();
    auto* back3 = button(tt("Back"), "btnback3", p3);
    gaprow->addWidget(back3);
    l3->addLayout(gaprow);
    pages->addTab(p3, tt("Track properties"));

    auto* bar = new QHBoxLayout;
    auto* help = new QToolButton(this);
    help->setText(QStringLiteral("?"));
    btncreate = button(tt("Create Plot"), "btncreate", this);
    btncancel = button(tt("Cancel"), "btncancel", this);
    bar->addWidget(help);
    bar->addStretch();
    bar->addWidget(btncreate);
    bar->addWidget(btncancel);
    outer->addLayout(bar);

    connect(help, &QToolButton::clicked, this, [] { showhelp(QStringLiteral("lplwiz")); });
    connect(next1, &QPushButton::clicked, this, [this] { setpage(1); });
    connect(back2, &QPushButton::clicked, this, [this] { setpage(0); });
    connect(next2, &QPushButton::clicked, this, [this] { setpage(2); });
    connect(back3, &QPushButton::clicked, this, [this] { setpage(1); });
    connect(bmove, &QPushButton::clicked, this, [this] { moveselected(true); });
    connect(bback, &QPushButton::clicked, this, [this] { moveselected(false); });
    connect(ball, &QPushButton::clicked, this, [this] { moveall(true); });
    connect(bbackall, &QPushButton::clicked, this, [this] { moveall(false); });
    connect(bup, &QPushButton::clicked, this, &Tdflplwiz::moveup);
    connect(bdown, &QPushButton::clicked, this, &Tdflplwiz::movedown);
    connect(bnew, &QPushButton::clicked, this, &Tdflplwiz::newtrackClick);
    connect(lstavail, &QListWidget::itemDoubleClicked, this, [this] { moveselected(true); });
    connect(lstsel, &QListWidget::itemDoubleClicked, this, [this] { moveselected(false); });
    connect(beq, &QPushButton::clicked, this, &Tdflplwiz::equalwidthsClick);
    // The check for the third tab hangs on the tab change, not on the Next button, so a click on
    // the tab itself goes through it too.
    connect(pages, &QTabWidget::currentChanged, this, &Tdflplwiz::pagechanged);
    // A cell edited is taken at once while the whole grid reads; a cell that
    // does not is left for Equal Widths or Create Plot to refuse.
    connect(grdtracks, &QTableWidget::itemChanged, this, [this] {
        // filltrackgrid raises itemChanged for the cells it sets. Reading the grid at that point
        // would copy half-filled rows over tracks_ while they are still being shown.
        if (filling_)
            return;
        // Tests the four number columns quietly first, so that an edit made while another cell is
        // still wrong does not bring up a message.
        for (int r = 0; r < grdtracks->rowCount(); ++r)
            for (int c = 1; c <= 4; ++c)
                if (const QTableWidgetItem* it = grdtracks->item(r, c);
                    it && !it->text().trimmed().isEmpty() && !data::readtypednumber(it->text()).read)
                    return;
        readtrackgrid();
    });
    connect(btncreate, &QPushButton::clicked, this, &Tdflplwiz::createplotClick);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts the wizard afresh for the table in the context. Shows that come from the window system,
// such as a restore, are ignored so that the user's choices survive them.
void Tdflplwiz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    {
        const QSignalBlocker block(pages);
        pages->setCurrentIndex(0);
    }
    // While this is false, Create Plot passes no tracks of its own. Clearing tracks_ as well makes
    // the first visit to the track tab count all its tracks as new.
    trackpageshown_ = false;
    tracks_.clear();
    lstavail->clear();
    lstsel->clear();
    // Upper case is needed here, as this name is compared with upper-cased table names below and
    // in hasfield.
    table_ = data::rtrim(shell::context().xcode).trimmed().toUpper();
    // The table name is offered as the plot name, and the user can type another.
    editname->setText(table_);
    QString desc;
    bool registered = false;
    if (data::Dataset* lt = data::store().find(QStringLiteral("logtab")); lt && lt->active()) {
        const int ft = lt->fieldIndex(QStringLiteral("table")), fd = lt->fieldIndex(QStringLiteral("desc"));
        for (int r = 0; ft >= 0 && r < lt->physicalCount(); ++r)
            if (data::rtrim(lt->cellString(r, ft)).toUpper() == table_) {
                // A table counts as registered even when logtab has no desc column; the title is
                // then left empty.
                registered = true;
                desc = fd >= 0 ? data::rtrim(lt->cellString(r, fd)) : QString();
            }
    }
    edittitle->setText(desc);
    // A plot type the table has no field for cannot be chosen. With both fields present, time is
    // the one checked.
    const bool depth = hasfield(table_, "DEPTH"), time = hasfield(table_, "TIME");
    rbdepth->setEnabled(depth);
    rbtime->setEnabled(time);
    if (time)
        rbtime->setChecked(true);
    else if (depth)
        rbdepth->setChecked(true);
    QString problem;
    if (!registered)
        problem = tt("Log code ") + table_ + tt(" not found");
    else if (!time && !depth)
        problem = tt("Log ") + table_ + tt(" does not have TIME or DEPTH field");
    if (!problem.isEmpty()) {
        // Nothing can be plotted: the message, and the wizard closes.
        QTimer::singleShot(0, this, [this, problem] {
            showmessage(problem);
            reject();
        });
        return;
    }
    lstavail->addItems(logs::wizardentries(table_, time ? QStringLiteral("TIME") : QStringLiteral("DEPTH")));
    enablemoves();
}

// Has to be called after each change to either list, since the buttons follow the item counts and
// nothing updates them automatically.
void Tdflplwiz::enablemoves() {
    for (const char* n : {"btnmove", "btnmoveall"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(n)))
            b->setEnabled(lstavail->count() > 0);
    for (const char* n : {"btnback", "btnbackall"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(n)))
            b->setEnabled(lstsel->count() > 0);
}

// Moves the chosen rows to the end of the other list. Rows are taken from the bottom up so that
// the remaining row numbers stay valid: with A, B, C, D and B and D chosen, D is appended first
// and then B.
void Tdflplwiz::moveselected(bool toSelected) {
    QListWidget* from = toSelected ? lstavail : lstsel;
    QListWidget* to = toSelected ? lstsel : lstavail;
    std::vector<int> rows;
    for (int i = 0; i < from->count(); ++i)
        if (from->item(i)->isSelected())
            rows.push_back(i);
    const int first = rows.empty() ? -1 : rows.front();
    // From the last chosen to the first, each appended to the other list.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        QListWidgetItem* item = from->takeItem(*it);
        // A new-track entry is no curve, so it does not go to the available list. takeItem has
        // handed over ownership, so it must be deleted here.
        if (!toSelected && item->text() == logs::newtrackentry()) {
            delete item;
            continue;
        }
        to->addItem(item);
        item->setSelected(false);
    }
    from->clearSelection();
    // Selects the row that moved up into the first gap, so repeated clicks work down the list. In
    // the example above, first is 1 and A, C remain, so C is selected. With nothing chosen, a
    // click just selects the first row.
    if (from->count() > 0) {
        const int pick = first < 0 ? 0 : std::min(first, from->count() - 1);
        from->item(pick)->setSelected(true);
        from->setCurrentRow(pick);
    }
    enablemoves();
}

// Taking row 0 each time keeps the order of the entries, which follow whatever the other list
// already holds. New-track entries are deleted on the way back.
void Tdflplwiz::moveall(bool toSelected) {
    if (toSelected) {
        while (lstavail->count() > 0)
            lstsel->addItem(lstavail->takeItem(0));
    } else {
        while (lstsel->count() > 0) {
            QListWidgetItem* item = lstsel->takeItem(0);
            if (item->text() == logs::newtrackentry())
                delete item;
            else
                lstavail->addItem(item);
        }
    }
    lstavail->clearSelection();
    lstsel->clearSelection();
    enablemoves();
}

// The entry goes in last; the arrow buttons can move it. It is an ordinary item known by its text
// alone, which is what the move methods compare.
void Tdflplwiz::newtrackClick() {
    lstsel->addItem(logs::newtrackentry());
    enablemoves();
}

// Moves the lowest unbroken block of selected rows up by one; selected rows apart from it stay
// where they are.
void Tdflplwiz::moveup() {
    int last = -1;
    for (int i = 0; i < lstsel->count(); ++i)
        if (lstsel->item(i)->isSelected())
            last = i;
    if (last < 0)
        return;
    int start = last;
    while (start > 0 && lstsel->item(start - 1)->isSelected())
        --start;
    if (start == 0)
        return;
    // The entry above the block goes below it.
    QListWidgetItem* above = lstsel->takeItem(start - 1);
    lstsel->insertItem(last, above);
    above->setSelected(false);
}

// The mirror of moveup, but it works on the topmost unbroken block of selected rows.
void Tdflplwiz::movedown() {
    int first = -1;
    for (int i = 0; i < lstsel->count(); ++i)
        if (lstsel->item(i)->isSelected()) {
            first = i;
            break;
        }
    if (first < 0)
        return;
    int end = first;
    while (end + 1 < lstsel->count() && lstsel->item(end + 1)->isSelected())
        ++end;
    if (end + 1 >= lstsel->count())
        return;
    // The entry below the block goes above it.
    QListWidgetItem* below = lstsel->takeItem(end + 1);
    lstsel->insertItem(first, below);
    below->setSelected(false);
}

// Changing the index raises currentChanged, so the Next and Back buttons reach pagechanged in the
// same way as a click on a tab.
void Tdflplwiz::setpage(int page) {
    pages->setCurrentIndex(page);
}

// Prepares the track tab each time it opens; the other two tabs need nothing.
void Tdflplwiz::pagechanged(int page) {
    if (page != 2)
        return;
    if (lstsel->count() == 0) {
        showmessage(tt("Curves must be defined before tracks"));
        // The signal is blocked while the tab goes back, so this handler is not entered again from
        // within itself.
        const QSignalBlocker block(pages);
        pages->setCurrentIndex(1);
        return;
    }
    QStringList selected;
    for (int i = 0; i < lstsel->count(); ++i)
        selected << lstsel->item(i)->text();
    // The old count shows whether tracks were added. Going from 2 to 3 lays all of them out again;
    // with the same number or fewer, widths the user typed are kept.
    const size_t before = tracks_.size();
    logs::fittracks(tracks_, logs::wizardtrackcount(selected));
    // New tracks share the width side by side, as "Equal Widths" lays them
    // out, rather than all spanning the whole plot.
    double gap = 0;
    if (tracks_.size() > before && gapread(gap))
        logs::equalwidths(tracks_, gap);
    // Set before the grid is filled and kept until the next fresh show, so Create Plot knows that
    // the grid holds tracks to read.
    trackpageshown_ = true;
    filltrackgrid();
}

// Shows tracks_ in the grid, one row a track. filling_ must stay set for the whole loop and be
// cleared at the end, or later edits would be ignored.
void Tdflplwiz::filltrackgrid() {
    filling_ = true;
    grdtracks->setRowCount(int(tracks_.size()));
    for (int r = 0; r < int(tracks_.size()); ++r) {
        const logs::WizardTrack& t = tracks_[size_t(r)];
        // setItem passes the new item to the grid, which deletes the one it replaces, so refilling
        // does not pile up old items.
        const auto item = [&](int c, const QString& text, bool editable = true) {
            auto* it = new QTableWidgetItem(text);
            if (!editable)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            grdtracks->setItem(r, c, it);
        };
        // The track number is fixed: readtrackgrid does not read this column.
        item(0, QString::number(t.track), false);
        item(1, data::floattrim(t.leftpc, 8, 2).trimmed());
        item(2, data::floattrim(t.rightpc, 8, 2).trimmed());
        item(3, QString::number(t.xinc));
        item(4, QString::number(t.xtick));
        auto* g = new QTableWidgetItem;
        // The flags leave out editing, so the cell can be ticked but not typed in.
        g->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        g->setCheckState(t.grid ? Qt::Checked : Qt::Unchecked);
        grdtracks->setItem(r, 5, g);
    }
    filling_ = false;
}

// Reads the whole grid into a copy and replaces tracks_ after the last row has passed. One bad
// cell therefore leaves all tracks as they were.
bool Tdflplwiz::readtrackgrid() {
    std::vector<logs::WizardTrack> read = tracks_;
    // Bounded by both counts, so a grid with more rows than there are tracks cannot index past the
    // copy.
    for (int r = 0; r < grdtracks->rowCount() && r < int(read.size()); ++r) {
        logs::WizardTrack& t = read[size_t(r)];
        const auto caption = [&](int c) { return grdtracks->horizontalHeaderItem(c)->text(); };
        if (!cellnumber(grdtracks, r, 1, caption(1), t.leftpc) || !cellnumber(grdtracks, r, 2, caption(2), t.rightpc) ||
            !cellinteger(grdtracks, r, 3, caption(3), t.xinc) || !cellinteger(grdtracks, r, 4, caption(4), t.xtick))
            return false;
        // A cell without an item reads as grid off.
        t.grid = grdtracks->item(r, 5) && grdtracks->item(r, 5)->checkState() == Qt::Checked;
    }
    tracks_ = read;
    return true;
}

bool Tdflplwiz::gapread(double& gap) {
    return boxnumber(editgap, tt("Gap between tracks as % of width"), gap);
}

// The grid is read first so that typed increments and grid ticks survive the refill. With no
// tracks it returns before reading anything.
void Tdflplwiz::equalwidthsClick() {
    double gap = 0;
    if (tracks_.empty() || !readtrackgrid() || !gapread(gap))
        return;
    logs::equalwidths(tracks_, gap);
    filltrackgrid();
}

void Tdflplwiz::createplotClick() {
    // The typed numbers first: nothing is asked or written while one does not read.
    double gap = 0;
    // The track grid is read just when its tab has been opened in this run, since before that its
    // rows do not belong to the current selection. The gap is needed either way.
    if ((trackpageshown_ && !readtrackgrid()) || !gapread(gap))
        return;
    const QString code = data::rtrim(editname->text()).trimmed();
    // Looks for the code in lplhdr, with the stored side trimmed and case respected. A missing or
    // inactive table means there is nothing to overwrite, and no question is asked.
    bool exists = false;
    if (data::Dataset* h = data::store().find(QStringLiteral("lplhdr")); h && h->active()) {
        const int fp = h->fieldIndex(QStringLiteral("plot"));
        for (int r = 0; fp >= 0 && r < h->physicalCount(); ++r)
            exists = exists || data::rtrim(h->cellString(r, fp)) == code;
    }
    // Answering no returns to the wizard with all entries kept, so another name can be typed.
    if (exists && !confirm(tt("Plot ") + code + tt(" already exists. Overwrite it?")))
        return;
    logs::WizardPlot p;
    p.code = code;
    p.title = edittitle->text();
    p.table = table_;
    p.timeplot = rbtime->isChecked();
    p.portrait = rbportrait->isChecked();
    p.legendtop = rbtop->isChecked();
    for (int i = 0; i < lstsel->count(); ++i)
        p.selected << lstsel->item(i)->text();
    // An empty list tells createlogplot that the user set no tracks; the gap is passed in both
    // cases.
    p.tracks = trackpageshown_ ? tracks_ : std::vector<logs::WizardTrack>{};
    p.gap = gap;
    // A failure leaves the wizard open with its entries. A status without text is passed over
    // silently, so no empty message box appears.
    if (const Status st = logs::createlogplot(p); !st) {
        if (!st.message().isEmpty())
            showmessage(st.message());
        return;
    }
    showmessage(data::translatetext(QStringLiteral("Plot ") + code +
                                    QStringLiteral(" created.\nIt will be displayed when this dialog closes")));
    // Set after the plot has been created and before the dialog closes, so the code is in the
    // context by the time the dialog returns; Cancel and failures leave xstring alone.
    shell::context().xstring = code;
    accept();
}

} // namespace zelkor::app
