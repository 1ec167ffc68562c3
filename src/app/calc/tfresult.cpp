// The result-table windows.

#include "calc/tfresult.h"

#include "calc/ffcases.h"

#include "calc/calcinputs.h"
#include "calc/calcprofile.h"
#include "common/busy.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/units.h"
#include "shell/context.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;
using data::units;

namespace {

// A result cell holding exactly this number counts as missing. cellText compares with == before it
// adds a weight or torque, so the marker has to reach it unchanged: adding 50 first would give
// -949 and look like a real result.
constexpr double kMissing = -999.0;

// The fields and titles of a column token ("PUW*", "PANN*=PrAnn", "BYPF-", "SPPP3=SPP3", "SINLIM").
QList<QPair<QString, QString>> expandToken(const QString& token) {
    // Splits at the first '='. Without one the whole token is the field name and the title stays
    // empty, which later makes each field name its own title.
    QString name = token, title;
    if (const int eq = token.indexOf('='); eq >= 0) {
        name = token.left(eq);
        title = token.mid(eq + 1);
    }
    QList<QPair<QString, QString>> out;
    // A trailing '*' or '-' stands for the five risk cases. "PANN*=PrAnn" gives PANN1 to PANN5
    // titled PrAnn1 to PrAnn5, while "BYPF-" runs backwards from BYPF5 to BYPF1. The order of the
    // returned list is the column order in the grid.
    if (name.endsWith('*') || name.endsWith('-')) {
        const bool down = name.endsWith('-');
        const QString stem = name.chopped(1);
        for (int k = 1; k <= 5; ++k) {
            const int i = down ? 6 - k : k;
            const QString f = stem + QString::number(i);
            out.push_back({f, title.isEmpty() ? f : title + QString::number(i)});
        }
    } else {
        out.push_back({name, title.isEmpty() ? name : title});
    }
    return out;
}

// The panel rows use the same token notation as the grid columns. Only the field names matter
// there, since the row has its own caption, so titles are dropped. A token without '*' or '-'
// gives one field and therefore one value box.
QStringList quantityFields(const QString& quantity) {
    QStringList out;
    for (const auto& p : expandToken(quantity))
        out << p.first;
    return out;
}

// Strips the case number so that one test covers all five cases: "puw3" becomes "PUW". Every
// trailing digit goes, and a name without digits is only put in upper case.
QString fieldStem(const QString& field) {
    QString s = field.toUpper();
    while (!s.isEmpty() && s.back().isDigit())
        s.chop(1);
    return s;
}

} // namespace

// Builds the line that tells what risk 1 to 5 mean, such as " 1 = ..." up to " 5 = ...". The
// switch picks a title, a unit and a function giving the text of case i, and the loop at the end
// calls that function five times. The same letter means different things in different families, so
// both are needed. An unknown letter gives an empty line.
QString riskindexline(char family, QChar letter, bool surface, const calc::ScenarioValues& sc,
                      const std::vector<calc::FrictionRow>& ffprof) {
    const data::UnitSystem& u = units();
    QString title, unit;
    bool titleHasUnit = false;
    std::function<QString(int)> value;
    auto trim = [](double v, int w, int d) { return data::floattrim(v, w, d); };
    // For quantities stored as a minimum and a step. Case 1 is the minimum itself: with a minimum
    // of 60 and a step of 20, case 3 is 60 + 2 * 20 = 100. The result is still in stored units, so
    // callers apply the unit factor.
    auto series = [&](const char* min, const char* inc, int i) {
        return sc.num(QString::fromLatin1(min)) + (i - 1) * sc.num(QString::fromLatin1(inc));
    };
    // Each case is a pair here, mud weight change and rheology change joined by a slash. Both are
    // fractions, so no unit factor is applied.
    auto mudRheo = [&](int i) { return trim(sc.caseNum("mw", i), 6, 2) + '/' + trim(sc.caseNum("rheo", i), 6, 2); };
    const char l = char(letter.toLower().toLatin1());
    if (family == 'd') {
        switch (l) {
        case 'f': {
            title = "Risk index for FF";
            const calc::FfCases ff = calc::ffcases(ffprof, sc.num("ffmin"), sc.num("ffinc"));
            if (ff.profile)
                // One case five times: say which factors, and why.
                return translatetext(title) + QStringLiteral(" :") + data::inttext(1, 4) + QStringLiteral(" to 5 = ") +
                       ff.named(1) + QStringLiteral(" (") +
                       translatetext(QStringLiteral("no interval is marked \"Replace in drag risk\"")) +
                       QLatin1Char(')');
            // ff is captured by value because it lives only inside this case block, while the
            // function is called after the switch has ended. The other functions may capture by
            // reference, as what they use lasts until the return. The list counts from 0 and the
            // cases from 1.
            value = [ff](int i) { return ff.values.value(i - 1); };
            break;
        }
        case 'w':
            title = "Risk index for WOB in";
            unit = u.wtlab();
            value = [&](int i) { return trim(sc.caseNum("wob", i) * u.wtfac(), 8, u.wtdec()); };
            break;
        case 'o':
            title = "Risk index for Overpull in";
            unit = u.wtlab();
            value = [&](int i) { return trim(sc.caseNum("opull", i) * u.wtfac(), 8, u.wtdec()); };
            break;
        case 'r':
            title = "Risk index for RPM";
            value = [&](int i) { return trim(series("rpmmin", "rpminc", i), 8, 3); };
            break;
        case 's':
            title = "Risk index for ROP in";
            unit = u.rplab();
            value = [&](int i) { return trim(series("ropmin", "ropinc", i) * u.rpfac(), 8, u.rpdec()); };
            break;
        default:
            return QString();
        }
    } else if (family == 'h') {
        switch (l) {
        case 'f':
            title = "Risk index for Flow rates in";
            unit = u.frlab();
            value = [&](int i) { return trim(series("flowmin", "flowinc", i) * u.frfac(), 6, 3); };
            break;
        case 'm':
            title = "Risk index for Mudwt/Rheology change as fraction";
            value = mudRheo;
            break;
        case 's':
            title = "Risk index for Hole size in";
            unit = u.dilab();
            value = [&](int i) { return trim(sc.caseNum("hs", i) * u.difac(), 6, 2); };
            break;
        case 'r':
            title = "Risk index Cuttings on ROP in";
            unit = u.rplab();
            value = [&](int i) { return trim(sc.caseNum("rop", i) * u.rpfac(), 6, 2); };
            break;
        case 'c':
            title = surface ? "Risk index for Cuttings diameter" : "Risk index for Cuttings diameter in";
            unit = u.dilab();
            // The surface window shows two decimals, the profile window as many as the diameter
            // unit asks for.
            value = [&](int i) { return trim(sc.caseNum("cdiam", i) * u.difac(), 6, surface ? 2 : u.didec()); };
            break;
        default:
            return QString();
        }
    } else {
        switch (l) {
        case 'v':
            title = "Risk index for String Velocity in";
            unit = u.tslab();
            value = [&](int i) { return trim(series("speedmin", "speedinc", i) * u.tsfac(), 6, u.tsdec()); };
            break;
        case 'm':
            title = "Risk index for Mudwt/Rheology change as fraction";
            value = mudRheo;
            break;
        case 'h':
            title = QStringLiteral("Risk index for Hole size change in ") + u.dilab();
            titleHasUnit = true;
            value = [&](int i) { return trim(sc.caseNum("hs", i) * u.difac(), 6, 2); };
            break;
        default:
            return QString();
        }
    }
    QString text = translatetext(title);
    text += (unit.isEmpty() || titleHasUnit) ? QStringLiteral(" :") : QStringLiteral(" ") + unit + QStringLiteral(" :");
    for (int i = 1; i <= 5; ++i)
        text += data::inttext(i, 4) + QStringLiteral(" = ") + value(i);
    return text;
}

namespace {

// Turns the window's spec into the settings the base editor needs. It is a free function because
// the base class is constructed before spec_ exists. The spec must have at least one kind, since
// the first one names the table; the name is formed as in kindTable().
TableEditorConfig configFor(const ResultWindowSpec& spec) {
    TableEditorConfig c;
    c.formName = spec.formName;
    c.table = spec.kinds.front().code + (spec.profile ? "prof" : "surf");
    c.definition = spec.definition;
    c.title = spec.caption;
    c.reportCode = spec.reportCode;
    c.helpCode = spec.helpCode;
    c.readOnly = !spec.editable;
    c.hasPanel = true;
    return c;
}

} // namespace

// Builds the window without choosing a result: columns, the second grid, the top controls, then
// the panel. The rows arrive later, when afterFill selects the first kind.
ResultWindow::ResultWindow(const ResultWindowSpec& spec, QWidget* parent)
    : TableEditor(configFor(spec), parent), spec_(spec) {
    QList<DatasetColumn> cols;
    for (const QString& token : spec_.columns)
        for (const auto& [field, title] : expandToken(token)) {
            DatasetColumn c;
            c.field = field;
            c.caption = title;
            c.width = 9;
            c.readOnly = !spec_.editable;
            // The lambda outlives the loop, so it needs its own copy of the field name. The named
            // copy also avoids capturing a structured binding, which C++17 does not allow.
            const QString f = field;
            // Cell text is worked out at each request rather than stored, which is how the
            // hookload and torque switches can change what is shown without touching the rows.
            c.text = [this, f](const RowValue& row) { return cellText(f, row(f)); };
            cols.push_back(c);
        }
    model()->setColumns(cols);

    // The narrow depth grid left of the main grid, scrolling with it.
    leftModel_ = new DatasetModel(this);
    QList<DatasetColumn> left;
    for (const auto& [f, t] :
         {std::pair<const char*, QString>{"DEPTH", "DEPTH"}, {"TVD", "TVD"}, {"DEPTH", translatetext("Depth")}}) {
        DatasetColumn c;
        c.field = QString::fromLatin1(f);
        c.caption = t;
        c.width = 8;
        c.readOnly = true;
        const QString field = c.field;
        c.text = [this, field](const RowValue& row) { return cellText(field, row(field)); };
        left.push_back(c);
    }
    leftModel_->setColumns(left);
    leftModel_->setReadOnly(true);
    // Both grids look at the same table1_, so they show the same rows in the same order and a row
    // change in the dataset concerns both.
    leftModel_->setDataset(&table1_);
    leftGrid_ = new DatasetGrid(gridArea());
    leftGrid_->setObjectName(QStringLiteral("Dbgrid2"));
    leftGrid_->setDatasetModel(leftModel_);
    leftGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leftGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftGrid_->setMaximumWidth(leftGrid_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 30 + 40);
    // The base class has already placed the main grid in this layout. It must be taken out before
    // it can go into the horizontal row, where the stretch of 1 gives it the width the depth grid
    // leaves over.
    if (auto* gl = qobject_cast<QVBoxLayout*>(gridArea()->layout())) {
        gl->removeWidget(grid());
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(leftGrid_);
        row->addWidget(grid(), 1);
        gl->addLayout(row, 1);
    }
    // The link runs one way, from the main grid to the depth grid. The depth grid's own scroll
    // bars are hidden, so the main bar is the one to use.
    connect(grid()->verticalScrollBar(), &QScrollBar::valueChanged, leftGrid_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(leftGrid_, &QAbstractItemView::doubleClicked, this, [this] { showPanel(); });
    watchKeys(leftGrid_, false);
    // Read-only boxes are not bound to the dataset, so they are refilled here whenever the current
    // row changes.
    connect(model(), &DatasetModel::currentRowChanged, this, [this] { refreshPanel(); });

    buildTop();
    buildResultPanel();
    resize(1000, 620);
}

// Turns a unit code from the spec into the label of the current unit system. A code starting with
// '=' is literal text to translate, and an unknown or empty code gives no text.
QString ResultWindow::unitText(const QString& code) const {
    const data::UnitSystem& u = units();
    if (code.startsWith('='))
        return translatetext(code.mid(1));
    if (code == "wt")
        return u.wtlab();
    if (code == "tq")
        return u.tqlab();
    if (code == "ln")
        return u.lnlab();
    if (code == "di")
        return u.dilab();
    if (code == "mw")
        return u.mwlab();
    if (code == "pr")
        return u.prlab();
    if (code == "fr")
        return u.frlab();
    if (code == "fv")
        return u.fvlab();
    if (code == "vl")
        return u.vllab();
    if (code == "hs")
        return u.hslab();
    if (code == "rp")
        return u.rplab();
    if (code == "wt/sf")
        return u.wtlab() + '/' + u.sflab();
    return QString();
}

// Adds the window's own controls below the base toolbar: the kind buttons, the risk line, the
// depth and switch row where the spec asks for them, and the legends. Later code tests editpdep_,
// chkhl_ and chktq_ for null because they are created only for some specs.
void ResultWindow::buildTop() {
    auto* topPanel = topBar()->parentWidget();
    auto* topLay = qobject_cast<QVBoxLayout*>(topPanel->layout());

    auto* kindRow = new QHBoxLayout;
    kinds_ = new QButtonGroup(this);
    for (int i = 0; i < spec_.kinds.size(); ++i) {
        auto* rb = new QRadioButton(translatetext(spec_.kinds[i].caption), topPanel);
        rb->setObjectName(QStringLiteral("rb") + spec_.kinds[i].code + (spec_.profile ? "prof" : "surf"));
        // The button id is the index into spec_.kinds, and selectKind receives it directly.
        // Changing the ids would select the wrong table.
        kinds_->addButton(rb, i);
        kindButtons_ << rb;
        kindRow->addWidget(rb);
    }
    kindRow->addStretch(1);
    // idClicked comes from clicks and not from setChecked, so selectKind can check the button
    // itself without being called again.
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) { selectKind(id); });
    topLay->addLayout(kindRow);

    labrisk_ = new QLabel(topPanel);
    labrisk_->setObjectName(QStringLiteral("labrisk"));
    labrisk_->setStyleSheet(QStringLiteral("color: red;"));
    topLay->addWidget(labrisk_);

    if (spec_.profile || spec_.hookloads) {
        auto* row = new QHBoxLayout;
        if (spec_.profile) {
            row->addWidget(new QLabel(translatetext("Profile depth"), topPanel));
            editpdep_ = new QLineEdit(topPanel);
            editpdep_->setObjectName(QStringLiteral("Editpdep"));
            editpdep_->setMaximumWidth(100);
            row->addWidget(editpdep_);
            auto* lab = new QLabel(units().lnlab(), topPanel);
            lab->setObjectName(QStringLiteral("labpdepunit"));
            row->addWidget(lab);
            // Makes one button of the depth row. The inner lambda copies the slot pointer because
            // the parameter is gone when the click comes. Without focus the button leaves the
            // keyboard where it was, in the depth box or the grid.
            auto button = [&](const char* name, const char* caption, void (ResultWindow::*slot)()) {
                auto* b = new QPushButton(translatetext(QString::fromLatin1(caption)), topPanel);
                b->setObjectName(QString::fromLatin1(name));
                b->setFocusPolicy(Qt::NoFocus);
                connect(b, &QPushButton::clicked, this, [this, slot] { runGuarded([&] { (this->*slot)(); }); });
                row->addWidget(b);
            };
            button("btnrecalc", "Recalc", &ResultWindow::recalc);
            button("btntd", "TD", &ResultWindow::recalcAtTd);
            button("btncsg", "Csg", &ResultWindow::recalcAtCasing);
            if (spec_.enterRecalcs)
                connect(editpdep_, &QLineEdit::returnPressed, this, [this] { runGuarded([&] { recalc(); }); });
        }
        if (spec_.hookloads) {
            chkhl_ = new QCheckBox(translatetext("Convert to Hookloads"), topPanel);
            chkhl_->setObjectName(QStringLiteral("chkhl"));
            // Hookloads are on from the start. The check is set before the click handler is
            // connected, and the addends are computed once a kind has been selected.
            chkhl_->setChecked(true);
            chktq_ = new QCheckBox(translatetext("Add Initial Bit and BHA Torque"), topPanel);
            chktq_->setObjectName(QStringLiteral("chktq"));
            for (QCheckBox* c : {chkhl_, chktq_}) {
                c->setFocusPolicy(Qt::NoFocus);
                connect(c, &QCheckBox::clicked, this, [this] { applySwitches(); });
                row->addWidget(c);
            }
        }
        row->addStretch(1);
        topLay->addLayout(row);
    }

    // The legends, in two columns.
    auto* legends = new QGridLayout;
    legends->setHorizontalSpacing(16);
    legends->setVerticalSpacing(0);
    // Rounded up, so the left column takes the odd legend. With 5 legends half is 3: indexes 0 to
    // 2 fill column 0, and index 3 lands in row 0 of column 1. With no legends half is 0, but the
    // loop that divides by it does not run.
    const int half = int(spec_.legends.size() + 1) / 2;
    for (int i = 0; i < spec_.legends.size(); ++i) {
        QString text = spec_.legends[i];
        QString unit;
        // A legend may end in a unit code in braces. "Weight in {wt}" becomes the translated
        // "Weight in " followed by the weight label. The text is cut at the brace, so nothing
        // after the code is shown.
        if (const int at = text.indexOf('{'); at >= 0) {
            unit = unitText(text.mid(at + 1, text.indexOf('}') - at - 1));
            text = text.left(at);
        }
        auto* l = new QLabel(translatetext(text) + unit, topPanel);
        l->setObjectName(QStringLiteral("lablegend%1").arg(i + 1));
        l->setStyleSheet(QStringLiteral("color: maroon;"));
        l->setWordWrap(true);
        legends->addWidget(l, i % half, i / half);
    }
    topLay->addLayout(legends);
}

// Lays out the panel for one row of the table: depth and TVD on top, then a line per spec row with
// caption, value boxes and unit. Nothing is built when the base gives no panel layout, and
// panelBoxes_ then stays empty.
void ResultWindow::buildResultPanel() {
    QGridLayout* g = panelLayout();
    if (!g)
        return;
    QFrame* panel = editPanel();
    const int charW = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Creates the box for one field and records it in panelBoxes_. In an editable window the
    // binder ties it to the dataset; otherwise it takes no focus and refreshPanel writes its text.
    // The order of calls matters: the first box made, DEPTH, is where editing starts.
    auto valueBox = [&](const QString& field) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QStringLiteral("edit") + field.toLower());
        if (spec_.editable) {
            binder()->bindEdit(e, field);
            watchKeys(e, true);
        } else {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        e->setMinimumWidth(charW * 9);
        e->setMaximumWidth(charW * 11);
        panelBoxes_.push_back({field, e});
        return e;
    };
    // Depth and TVD first.
    int row = 0;
    g->addWidget(new QLabel(translatetext("Depth"), panel), row, 0, Qt::AlignRight);
    g->addWidget(valueBox("DEPTH"), row, 1);
    // Windows with case headings put depth and TVD side by side on one line, the others use two
    // lines. Either way row ends on the last line used and is then moved on by one.
    if (!spec_.caseHeadings) {
        g->addWidget(new QLabel(units().lnlab(), panel), row, 2);
        ++row;
        g->addWidget(new QLabel(translatetext("TVD"), panel), row, 0, Qt::AlignRight);
        g->addWidget(valueBox("TVD"), row, 1);
        g->addWidget(new QLabel(units().lnlab(), panel), row, 2);
    } else {
        g->addWidget(new QLabel(translatetext("TVD"), panel), row, 2, Qt::AlignRight);
        g->addWidget(valueBox("TVD"), row, 3);
        g->addWidget(new QLabel(units().lnlab(), panel), row, 4);
    }
    ++row;
    // The rows in two side-by-side blocks when they are many.
    const int n = int(spec_.panel.size());
    // Up to 16 rows stay in one block. With 17 rows perBlock is 9, so rows 0 to 8 go left and 9 to
    // 16 go right.
    const int perBlock = n > 16 ? (n + 1) / 2 : n;
    const int blockCols = 7; // caption, five values, unit
    const int firstRow = row;
    auto headings = [&](int r, int col0) {
        for (int i = 1; i <= 5; ++i) {
            auto* h = new QLabel(translatetext("Risk") + ' ' + QString::number(i), panel);
            h->setAlignment(Qt::AlignCenter);
            g->addWidget(h, r, col0 + i);
        }
    };
    for (int k = 0; k < n; ++k) {
        const ResultPanelRow& pr = spec_.panel[k];
        const int block = k / perBlock;
        // Each block is seven columns wide plus one empty column as a gap, so the second block
        // starts at column 8.
        const int col0 = block * (blockCols + 1);
        // With case headings one line is left free at the top of each block for "Risk 1" to "Risk
        // 5".
        int r = firstRow + (spec_.caseHeadings ? 1 : 0) + k % perBlock;
        if (k % perBlock == 0 && spec_.caseHeadings)
            headings(firstRow, col0);
        // A caption starting with '#' is a bold subheading across the block. It has no boxes but
        // still takes up a line and counts towards perBlock.
        if (pr.caption.startsWith('#')) {
            auto* h = new QLabel(translatetext(pr.caption.mid(1)), panel);
            QFont f = h->font();
            f.setBold(true);
            h->setFont(f);
            g->addWidget(h, r, col0, 1, blockCols);
            continue;
        }
        auto* cap = new QLabel(translatetext(pr.caption), panel);
        cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cap->installEventFilter(this);
        g->addWidget(cap, r, col0);
        const QStringList fields = quantityFields(pr.quantity);
        for (int i = 0; i < fields.size(); ++i)
            g->addWidget(valueBox(fields[i]), r, col0 + 1 + i);
        // The unit after the row's last value box.
        g->addWidget(new QLabel(unitText(pr.unit), panel), r, col0 + (spec_.caseHeadings ? 6 : 1 + int(fields.size())));
    }
    // The torque-and-drag surface panel only shows: it takes no mouse and is hidden with Esc.
    if (spec_.hookloads)
        panel->setEnabled(false);
}

void ResultWindow::afterFill() {
    // Stored `jointlen` gives the side-force unit; the session sets it when the scenario opens.
    runGuarded([&] { selectKind(0); });
}

// Gives null for an index outside the kinds, so callers must check the result.
QRadioButton* ResultWindow::kindButton(int index) const {
    return index >= 0 && index < kindButtons_.size() ? kindButtons_[index] : nullptr;
}

QString ResultWindow::kind() const {
    return current_ >= 0 ? spec_.kinds[current_].code : QString();
}

// Name of the stored table behind the current kind: its code plus "prof" or "surf". Empty while no
// kind is selected.
QString ResultWindow::kindTable() const {
    return current_ >= 0 ? kind() + (spec_.profile ? "prof" : "surf") : QString();
}

// Switches the window to another kind: checks its button, rewrites the risk line, makes sure a
// profile has rows, then copies the table to the grid. An index out of range is ignored. For a
// profile the rows come from memory, then from the saved file, and are calculated only if both are
// empty.
void ResultWindow::selectKind(int index) {
    if (index < 0 || index >= spec_.kinds.size())
        return;
    // This happens before the tableless test, so such a button does appear checked. current_ keeps
    // the former kind, and the grid, recalc and print go on working with that one.
    kindButtons_[index]->setChecked(true);
    const QString code = spec_.kinds[index].code;
    if (spec_.tableless.contains(code))
        return; // these buttons choose no table in this window
    // Must be set before kindTable() is called below, which builds the name from it.
    current_ = index;
    const HourglassCursor hourglass;
    // The second character of the kind's code selects the risk quantity, so every code that names
    // a table needs at least two characters.
    labrisk_->setText(
        riskindexline(spec_.family, code.at(1), !spec_.profile, calc::readScenarioValues(), calc::readffprof()));
    const QString table = kindTable();
    data::Dataset& ds = data::table(table);
    if (spec_.profile && ds.physicalCount() == 0) {
        // Saved rows are shown as saved; a profile is computed only when none exist.
        if (QFileInfo::exists(data::tablefile(data::store().dirs.scen, table)))
            showfailure(data::loadscen(ds, table));
        if (ds.physicalCount() == 0 && editpdep_) {
            // recalc reads its depth from this box, so the scenario depth has to be written there
            // first, converted to display units. recalc then shows the table itself, which is why
            // the function returns straight after.
            editpdep_->setText(
                data::floattext(calc::readScenarioValues().num("depth") * units().lnfac(), 8, 2).trimmed());
            recalc();
            return;
        }
    }
    showKindTable();
    showProfileDepth();
    if (spec_.hookloads)
        applySwitches();
}

// Refills table1_ from the current kind's stored table and goes to the first row. Both grids and
// the panel are brought into line afterwards, once the loading guard has been released at the end
// of the inner block.
void ResultWindow::showKindTable() {
    const QString table = kindTable();
    {
        const LoadingGuard loading = loadingScope(true);
        showfailure(data::showresult(data::table(table), table1_, table));
        table1_.first();
    }
    grid()->syncToDataset();
    leftGrid_->syncToDataset();
    refreshPanel();
}

// Works out what cellText adds to weights and torques, in display units. The rows themselves stay
// as they are: if the pick-up addend is 50, a PUW of 120 shows as 170, and clearing the box brings
// back 120.
void ResultWindow::applySwitches() {
    const calc::ScenarioValues sc = calc::readScenarioValues();
    const data::UnitSystem& u = units();
    const bool hl = chkhl_ && chkhl_->isChecked();
    puAdd_ = hl ? sc.num("pubw") * u.wtfac() : 0;
    soAdd_ = hl ? sc.num("sobw") * u.wtfac() : 0;
    roAdd_ = hl ? sc.num("robbw") * u.wtfac() : 0;
    // The torque addend is the sum of bit and initial torque and depends on its own switch, not on
    // the hookload one.
    tqAdd_ = chktq_ && chktq_->isChecked() ? (sc.num("bittrq") + sc.num("inittrq")) * u.tqfac() : 0;
    // Redraw every visible cell with the new addends.
    table1_.disableControls();
    table1_.enableControls();
    grid()->syncToDataset();
    leftGrid_->syncToDataset();
    refreshPanel();
}

// The one place where a value becomes text for both grids and the read-only panel, so they agree.
// Null gives an empty cell. Torque-and-drag windows may add a weight or torque, the hydraulics
// profile picks decimals by quantity, and everything else falls through to the format of the
// field's type.
QString ResultWindow::cellText(const QString& field, const QVariant& v) const {
    if (v.isNull())
        return QString();
    const data::UnitSystem& u = units();
    const QString stem = fieldStem(field);
    // Text values are left out, because the addends make sense only for numbers.
    if (spec_.hookloads && v.typeId() != QMetaType::QString) {
        double add = 0;
        int dec = u.wtdec();
        bool formatted = true;
        if (stem == "PUW")
            add = puAdd_;
        else if (stem == "SOW" || stem == "SINLIM" || stem == "HELLIM")
            add = soAdd_;
        else if (stem == "ROW" || stem == "RUW" || stem == "RDW")
            add = roAdd_;
        else if (stem == "OBT" || stem == "TQU" || stem == "TQD") {
            add = tqAdd_;
            dec = u.tqdec();
        } else
            formatted = false;
        if (formatted) {
            const double x = data::vartofloat(v);
            // A missing value stays missing: no addend.
            return data::floattext(x == kMissing ? x : x + add, 8, dec).trimmed();
        }
    }
    // The stem decides the number of decimals: depths as lengths, ECD and ESD as mud weights, the
    // listed pressures as pressures. Other columns go on to the general format below.
    if (spec_.formName == QLatin1String("tfhyprof") && v.typeId() != QMetaType::QString) {
        static const QStringList pr = {"SPPA", "SPPAC", "SPPP", "PANN", "PPIP", "PBIT", "PANNC"};
        static const QStringList mw = {"ECD", "ESD", "ECDC", "ESDC"};
        if (stem == "DEPTH" || stem == "TVD")
            return data::floattrim(v, 8, u.lndec()).trimmed();
        if (mw.contains(stem))
            return data::floattrim(v, 8, u.mwdec()).trimmed();
        if (pr.contains(stem))
            return data::floattrim(v, 8, u.prdec()).trimmed();
    }
    // A field that is not in the table has index -1 and is formatted as a string, which avoids
    // indexing the field list with a negative number.
    const int f = table1_.fieldIndex(field);
    return fieldText(v, f >= 0 ? table1_.fieldDefs()[size_t(f)].type : data::FieldType::String);
}

QString ResultWindow::firstPanelField() const {
    // An edit or append starts in the panel's first box.
    return spec_.editable && !panelBoxes_.isEmpty() ? panelBoxes_.front().first : QString();
}

// Text now in the panel box of a field, with case ignored in the name. A field without a box gives
// an empty string, the same as an empty box.
QString ResultWindow::panelText(const QString& field) const {
    for (const auto& [f, box] : panelBoxes_)
        if (f.compare(field, Qt::CaseInsensitive) == 0)
            return box->text();
    return QString();
}

// Copies the current row into the read-only boxes through cellText, so the panel shows the same
// addends as the grid. With no rows, or for a field the table lacks, the box is cleared so that no
// value of an earlier row remains.
void ResultWindow::refreshPanel() {
    const bool have = table1_.active() && table1_.recordCount() > 0;
    if (spec_.editable)
        return; // the bound boxes follow the row themselves
    for (const auto& [field, box] : panelBoxes_) {
        const int f = table1_.fieldIndex(field);
        box->setText(have && f >= 0 ? cellText(field, table1_.value(field)) : QString());
    }
}

// Puts the depth the stored rows belong to into the depth box, in display units. If no depth can
// be found the box keeps its text.
void ResultWindow::showProfileDepth() {
    double depth = 0;
    if (spec_.profile && editpdep_ && calc::profiledepthof(data::table(kindTable()), depth))
        editpdep_->setText(data::floattext(depth * units().lnfac(), 8, 2).trimmed());
}

// Recalculates the current profile at the depth typed in the box and shows it. The checks come
// first: no kind or no box, a calculation already running, or a depth that cannot be used each end
// the call before any work starts.
void ResultWindow::recalc() {
    if (current_ < 0 || !editpdep_)
        return;
    if (refusebusy())
        return;
    double bit = 0;
    if (showfailure(calc::profiledepthfromtext(editpdep_->text(), calc::readScenarioValues().num("depth"), bit)))
        return;
    const QString table = kindTable();
    {
        const HourglassCursor hourglass;
        // After a failed calculation the grid is not refilled and keeps the rows it was showing.
        if (showfailure(calc::calc_profileat(table, bit)))
            return;
    }
    showKindTable();
}

void ResultWindow::recalcAtTd() {
    recalcAtScenario("depth");
}

void ResultWindow::recalcAtCasing() {
    recalcAtScenario("casing");
}

// Shared by the TD and Csg buttons: writes the named scenario depth into the box in display units,
// then recalculates as if the user had typed it.
void ResultWindow::recalcAtScenario(const char* field) {
    if (!editpdep_)
        return;
    editpdep_->setText(data::floattrim(calc::readScenarioValues().num(field) * units().lnfac(), 8, 2).trimmed());
    // Lets the waiting events run so that the new depth is painted before the calculation holds up
    // the window.
    QCoreApplication::processEvents();
    recalc();
}

// Passes the request to the report through the shared context, which must be filled before
// showreport is called. Nothing is printed without a kind or for a kind listed in noReport.
void ResultWindow::print(bool withoutPreview) {
    const QString k = kind();
    if (k.isEmpty() || spec_.noReport.contains(k))
        return;
    shell::Context& ctx = shell::context();
    ctx.xflag = withoutPreview;
    // Tells the report which kind to print. Torque-and-drag windows add "h" when hookloads are
    // switched on and "t" when not, so the report can follow the switch.
    if (spec_.kindInXcode)
        ctx.xcode = spec_.hookloads ? k + (chkhl_->isChecked() ? "h" : "t") : k;
    showreport(spec_.reportCode);
}

// Returns true when the key has been dealt with. Enter opens the panel from the grid but is left
// to the box inside the panel. Editable windows pass the rest to the base editor, while read-only
// ones let through just a fixed set of keys.
bool ResultWindow::handleKey(QKeyEvent* k, bool inPanel) {
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inPanel)
            return false;
        showPanel();
        return true;
    default:
        break;
    }
    if (spec_.editable)
        return TableEditor::handleKey(k, inPanel);
    switch (k->key()) {
    case Qt::Key_F5:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_Escape:
    case Qt::Key_F1:
        return TableEditor::handleKey(k, inPanel);
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The keypad flag is masked out so that Ctrl with Page Up or Page Down works from the
        // keypad too. Without Ctrl, or with a further modifier, the key is not handled here.
        if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)
            return TableEditor::handleKey(k, inPanel);
        return false;
    default:
        return false; // no editing keys in a read-only window
    }
}

// Registers one factory per spec, all making the same class. The factory keeps a copy of the name
// and looks the spec up again when the window is opened, so it does not depend on the loop
// variable.
void registerResultForms() {
    for (const ResultWindowSpec& s : resultwindowspecs()) {
        const QString name = s.formName;
        registerForm(name, [name](QWidget* parent) { return new ResultWindow(*resultwindowspec(name), parent); });
    }
}

} // namespace zelkor::app
