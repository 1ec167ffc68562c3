#include "common/tableeditor.h"

#include "calc/inputranges.h"
#include "common/controls.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/tablesets.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "shell/context.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace zelkor::app {

using data::Dataset;
using data::DatasetState;
using data::translatetext;

namespace {
const QString kUser = QStringLiteral("USER");

bool ctrlOnly(const QKeyEvent* k) {
    return (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}
} // namespace

PanelField panelField(const char* field, const char* caption, int column, const char* name, const char* page) {
    PanelField f;
    f.field = QLatin1String(field);
    f.caption = QLatin1String(caption);
    f.column = column;
    if (name)
        f.name = QLatin1String(name);
    if (page)
        f.page = QLatin1String(page);
    return f;
}

TableEditorConfig editorconfig(const char* form, const char* table, const char* title, const char* report,
                               TableHome home) {
    TableEditorConfig c;
    c.formName = QLatin1String(form);
    c.table = QLatin1String(table);
    c.title = QLatin1String(title);
    c.reportCode = QLatin1String(report);
    c.home = home;
    return c;
}

TableEditorConfig systemeditorconfig(const char* form, const char* table, const char* title, const char* report,
                                     const char* help) {
    TableEditorConfig c = editorconfig(form, table, title, report, TableHome::System);
    c.helpCode = QLatin1String(help);
    return c;
}

bool pagerow(const QKeyEvent* k, Dataset& ds, bool inserting, bool inBox) {
    if (inserting)
        return false;
    const bool up = k->key() == Qt::Key_PageUp;
    if (ctrlOnly(k)) {
        runGuarded([&] { up ? ds.first() : ds.last(); });
        return true;
    }
    if (!inBox)
        return false; // the grid's own paging
    runGuarded([&] { up ? ds.prior() : ds.next(); });
    return true;
}

QString rowCheckMessage(const QStringList& problems) {
    QString text;
    for (const QString& p : problems)
        text += translatetext(p) + '\n';
    text += '\n' + translatetext(QStringLiteral("Click on Ok then")) + ' ';
    text += QStringLiteral("\n\n    ") + translatetext(QStringLiteral("Fix problems or")) + ' ';
    text += QStringLiteral("\n    ") + translatetext(QStringLiteral("Cancel edit by pressing ESC"));
    return text;
}

namespace {

// The caption a field goes by in the edit panel (else the grid), for messages.
QString captionOf(const TableEditorConfig& cfg, const QString& field) {
    QString caption;
    for (const PanelField& p : cfg.panel)
        if (caption.isEmpty() && p.field.compare(field, Qt::CaseInsensitive) == 0)
            caption = p.caption;
    for (const DatasetColumn& c : cfg.columns)
        if (caption.isEmpty() && c.field.compare(field, Qt::CaseInsensitive) == 0)
            caption = c.caption;
    caption = translatetext(caption.remove(u'&').trimmed());
    while (caption.endsWith(u':'))
        caption.chop(1);
    return caption.isEmpty() ? field : caption;
}

} // namespace

TableEditor::TableEditor(TableEditorConfig config, QWidget* parent)
    : QWidget(parent), cfg_(std::move(config)), table1_(cfg_.table) {
    if (cfg_.definition.isEmpty())
        cfg_.definition = data::definitionname(cfg_.table);
    if (cfg_.panel.isEmpty() && cfg_.hasPanel && !cfg_.readOnly)
        for (const DatasetColumn& c : cfg_.columns)
            cfg_.panel.push_back({c.field, c.caption});
    setObjectName(cfg_.formName);
    setWindowTitle(translatetext(cfg_.title));
    setAttribute(Qt::WA_DeleteOnClose);

    // The row check runs after the bound controls have written their fields:
    // the binder wraps this hook when it is given the dataset below.
    table1_.beforePost = [this](Dataset& d) {
        if (loading_)
            return;
        QStringList problems = checkRow(d, d.state() == DatasetState::Insert);
        // A depth no well has is refused here, in the user's units, not later by a run.
        problems << calc::depthrangeproblems(d, [this](const QString& field) { return captionOf(cfg_, field); });
        if (problems.isEmpty())
            return;
        showmessage(rowCheckMessage(problems));
        throw Abort();
    };
    table1_.afterPost = [this](Dataset&) {
        if (!loading_)
            rowPosted();
    };
    table1_.afterInsert = [this](Dataset&) { rowInserted(); };
    table1_.afterDelete = [this](Dataset&) {
        if (!loading_)
            rowDeleted();
    };
    table1_.beforeEdit = [this](Dataset&) {
        if (!loading_ && !libraryRowGuard(false))
            throw Abort();
    };
    table1_.beforeDelete = [this](Dataset&) {
        if (!loading_ && !libraryRowGuard(true))
            throw Abort();
    };

    buildWindow();
    buildPanel();
    binder_->setDataset(&table1_);
    model_->setDataset(&table1_);
    grid_->setDatasetModel(model_);
    nav_->setDataset(&table1_);
    if (cfg_.readOnly) {
        model_->setReadOnly(true);
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        nav_->setVisibleButtons(
            {DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next, DatasetNavigator::Last});
    }
    resize(760, 440);
}

TableEditor::~TableEditor() {
    // The copy dies with this object; its observers must let go of it first.
    // A derived window is already gone here: nothing they signal may reach it.
    model_->disconnect(this);
    binder_->disconnect(this);
    nav_->disconnect(this);
    model_->setDataset(nullptr);
    binder_->setDataset(nullptr);
    nav_->setDataset(nullptr);
}

Dataset& TableEditor::stored() {
    return data::table(cfg_.table);
}

void TableEditor::buildWindow() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);

    auto* topPanel = new QFrame(this);
    topPanel->setObjectName(QStringLiteral("pnltop"));
    auto* topLay = new QVBoxLayout(topPanel);
    topLay->setContentsMargins(2, 2, 2, 2);
    topLay->setSpacing(2);
    top_ = new QHBoxLayout;
    top_->setContentsMargins(0, 0, 0, 0);
    topLay->addLayout(top_);
    auto button = [&](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(translatetext(QString::fromLatin1(caption)), topPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(translatetext(QString::fromLatin1(hint)));
        b->setFocusPolicy(Qt::NoFocus);
        top_->addWidget(b);
        return b;
    };
    connect(button("btnexit", "Exit", "Exit"), &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(button("btnprint", "Print", "Print"), &QPushButton::clicked, this, [this] { print(true); });
    connect(button("btnview", "Preview", "Preview listing"), &QPushButton::clicked, this, [this] { print(false); });
    connect(button("btnhelp", "Help", "Help"), &QPushButton::clicked, this, &TableEditor::help);

    nav_ = new DatasetNavigator(topPanel);
    top_->addWidget(nav_);
    connect(nav_, &DatasetNavigator::clicked, this, [this](DatasetNavigator::Button b) {
        if (!cfg_.hasPanel)
            return;
        if (b == DatasetNavigator::Insert && table1_.state() == DatasetState::Insert)
            panelShown(true);
        else if (b == DatasetNavigator::Edit && table1_.editing())
            panelShown(false);
    });
    // Text still open in a grid cell belongs to the row the buttons act on.
    nav_->setBeforeAction([this] { return grid_->commitEdit(); });
    nav_->setRefreshAction([this] {
        table1_.disableControls();
        table1_.enableControls();
    });

    auto* goTo = new QLabel(translatetext(cfg_.searchCaption), topPanel);
    goTo->setObjectName(QStringLiteral("labgoto"));
    top_->addWidget(goTo);
    search_ = new QLineEdit(topPanel);
    search_->setObjectName(QStringLiteral("search"));
    search_->setMaximumWidth(120);
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            const int pos = search_->cursorPosition();
            search_->setText(up);
            search_->setCursorPosition(pos);
        }
        searchChanged(up);
    });
    top_->addWidget(search_);

    btnreseq_ = button("btnreseq", "Renumber", "Renumber");
    btnreseq_->setVisible(!cfg_.sequenceField.isEmpty());
    connect(btnreseq_, &QPushButton::clicked, this, &TableEditor::renumber);
    if (cfg_.copyButton)
        connect(button("btncopy", "Cop&y", "Copy from another scenario"), &QPushButton::clicked, this,
                &TableEditor::copyFromScenario);
    top_->addStretch(1);
    // The notes tell what the table models: one line each, under the buttons.
    for (const QString& note : cfg_.notes) {
        auto* l = new QLabel(translatetext(note), topPanel);
        l->setStyleSheet(QStringLiteral("color: maroon;"));
        l->setWordWrap(true);
        topLay->addWidget(l);
    }
    lay->addWidget(topPanel);

    gridArea_ = new QWidget(this);
    gridArea_->setObjectName(QStringLiteral("pnlgrid"));
    auto* gl = new QVBoxLayout(gridArea_);
    gl->setContentsMargins(0, 0, 0, 0);
    grid_ = new DatasetGrid(gridArea_);
    grid_->setObjectName(QStringLiteral("Dbgrid1"));
    if (cfg_.hasPanel)
        grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    gl->addWidget(grid_);
    lay->addWidget(gridArea_, 1);

    model_ = new DatasetModel(this);
    model_->setColumns(cfg_.columns);
    binder_ = new DataBinder(this);

    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
        if (cfg_.hasPanel)
            startEdit();
    });
    watchKeys(grid_, false);
    watchKeys(search_, false);
    installEventFilter(this);
}

void TableEditor::buildPanel() {
    panelArea_ = gridArea_;
    panel_ = new QFrame(gridArea_);
    panel_->setObjectName(QStringLiteral("pnledit"));
    panel_->setFrameShape(QFrame::Panel);
    panel_->setFrameShadow(QFrame::Raised);
    panel_->setAutoFillBackground(true);
    panel_->hide();
    if (!cfg_.hasPanel)
        return;
    panel_->installEventFilter(this);
    auto* outer = new QVBoxLayout(panel_);
    outer->setContentsMargins(4, 2, 4, 4);
    auto* head = new QHBoxLayout;
    head->addStretch(1);
    auto* close = new QToolButton(panel_);
    close->setObjectName(QStringLiteral("btnefclose"));
    close->setText(QStringLiteral("X"));
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, [this] {
        cancelRow();
        hidePanel();
    });
    head->addWidget(close);
    outer->addLayout(head);
    panelBody_ = new QHBoxLayout;
    panelGrid_ = new QGridLayout;
    panelBody_->addLayout(panelGrid_);
    panelBody_->setAlignment(panelGrid_, Qt::AlignTop);
    pageGrids_.insert(QString(), panelGrid_);
    panelSide_ = new QVBoxLayout;
    panelBody_->addLayout(panelSide_);
    outer->addLayout(panelBody_);
    if (!cfg_.pages.isEmpty()) {
        pages_ = new QTabWidget(panel_);
        pages_->setObjectName(cfg_.pagesName);
        for (const PanelPage& pg : cfg_.pages) {
            auto* page = new QWidget(pages_);
            page->setObjectName(pg.name);
            auto* g = new QGridLayout(page);
            g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
            // The fields keep their width; what is left goes to the right.
            g->setColumnStretch(9, 1);
            pageGrids_.insert(pg.name, g);
            pages_->addTab(page, translatetext(pg.caption));
        }
        panelSide_->addWidget(pages_);
    }

    const int charW = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    Dataset probe;
    const bool defined = data::definetable(probe, cfg_.definition);
    for (const PanelField& pf : cfg_.panel) {
        const QString name = pf.name.isEmpty() ? QStringLiteral("edit") + pf.field.toLower() : pf.name;
        PanelField::Kind kind = pf.kind;
        if (kind == PanelField::Kind::Auto) {
            const int f = defined ? probe.fieldIndex(pf.field) : -1;
            kind = (f >= 0 && probe.fieldDefs()[size_t(f)].type == data::FieldType::Boolean) ? PanelField::Kind::Check
                                                                                             : PanelField::Kind::Edit;
        }
        QWidget* control = nullptr;
        if (kind == PanelField::Kind::Check) {
            auto* c = new QCheckBox(translatetext(pf.caption), panel_);
            binder_->bindCheck(c, pf.field);
            control = c;
        } else if (kind == PanelField::Kind::Combo || kind == PanelField::Kind::EditableCombo ||
                   kind == PanelField::Kind::Lookup) {
            auto* c = new QComboBox(panel_);
            if (kind == PanelField::Kind::Lookup) {
                binder_->bindLookup(c, pf.field, pf.list, pf.keyField, pf.listField);
            } else {
                c->setEditable(kind == PanelField::Kind::EditableCombo);
                c->addItems(pf.items);
                binder_->bindCombo(c, pf.field);
            }
            control = c;
        } else {
            auto* e = new QLineEdit(panel_);
            if (pf.upperCase)
                connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                    if (t != t.toUpper()) {
                        const int pos = e->cursorPosition();
                        e->setText(t.toUpper());
                        e->setCursorPosition(pos);
                    }
                });
            binder_->bindEdit(e, pf.field);
            if (pf.format)
                binder_->setFieldFormat(pf.field, pf.format);
            if (pf.width > 0)
                e->setMinimumWidth(pf.width * charW + 12);
            control = e;
        }
        control->setObjectName(name);
        if (pf.readOnly) {
            binder_->setFieldReadOnly(pf.field, true);
            // A computed value: shown on the window's own background and
            // passed over by Tab and clicks.
            control->setFocusPolicy(Qt::NoFocus);
            QPalette pal = control->palette();
            pal.setColor(QPalette::Base, pf.background.isValid() ? pf.background : pal.color(QPalette::Window));
            control->setPalette(pal);
        }
        QGridLayout* grid = gridFor(pf.page);
        const int col = 3 * pf.column;
        if (!pf.heading.isEmpty()) {
            auto* h = new QLabel(translatetext(pf.heading), panel_);
            QFont f = h->font();
            f.setBold(true);
            h->setFont(f);
            grid->addWidget(h, takeRow(pf.page, pf.column), col, 1, 3);
        }
        const int row = takeRow(pf.page, pf.column);
        if (kind != PanelField::Kind::Check) {
            auto* cap = new QLabel(translatetext(pf.caption), panel_);
            cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cap->setBuddy(control);
            cap->installEventFilter(this);
            grid->addWidget(cap, row, col);
        }
        grid->addWidget(control, row, col + 1);
        unitCells_.insert(name, {grid, {row, col + 2}});
        if (pf.unitType != 0) {
            auto* unit = new QLabel(QStringLiteral("??"), panel_);
            unit->setObjectName(QStringLiteral("lab") + pf.field.toLower() + QStringLiteral("unit"));
            grid->addWidget(unit, row, col + 2);
            unitLabels_.insert(pf.field.toLower(), unit);
        }
        watchKeys(control, true);
    }
    for (const QString& note : cfg_.panelNotes) {
        auto* l = new QLabel(translatetext(note), panel_);
        l->setStyleSheet(QStringLiteral("color: maroon;"));
        l->setWordWrap(true);
        panelGrid_->addWidget(l, takeRow(QString(), 0), 0, 1, 3);
    }
    panel_->adjustSize();
    panel_->move(8, 8);
}

QGridLayout* TableEditor::gridFor(const QString& page) {
    QGridLayout* g = pageGrids_.value(page);
    return g ? g : panelGrid_;
}

int TableEditor::takeRow(const QString& page, int column) {
    const QString key = (pageGrids_.contains(page) ? page : QString()) + '/' + QString::number(column);
    return nextRow_[key]++;
}

QWidget* TableEditor::panelPage(const QString& name) const {
    return pages_ ? pages_->findChild<QWidget*>(name) : nullptr;
}

void TableEditor::showPanelPage(const QString& name) {
    if (QWidget* p = panelPage(name))
        pages_->setCurrentWidget(p);
}

void TableEditor::addPanelWidget(QWidget* w, const QString& page, int column) {
    QGridLayout* grid = gridFor(page);
    grid->addWidget(w, takeRow(page, column), 3 * column, 1, 3);
    if (w->focusPolicy() != Qt::NoFocus)
        watchKeys(w, true);
}

void TableEditor::addBesideControl(const QString& controlName, QWidget* w) {
    const auto cell = unitCells_.value(controlName);
    if (!cell.first)
        return;
    auto* box = new QWidget(panel_);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    if (QLayoutItem* old = cell.first->itemAtPosition(cell.second.first, cell.second.second)) {
        QWidget* unit = old->widget();
        cell.first->removeItem(old);
        delete old;
        if (unit)
            h->addWidget(unit);
    }
    h->addWidget(w);
    h->addStretch(1);
    cell.first->addWidget(box, cell.second.first, cell.second.second);
    if (w->focusPolicy() != Qt::NoFocus)
        watchKeys(w, true);
}

QLabel* TableEditor::unitLabel(const QString& field) const {
    return unitLabels_.value(field.toLower());
}

QPushButton* TableEditor::addButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(translatetext(caption), top_->parentWidget());
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    // Before the stretch at the end.
    int at = top_->count() - 1;
    top_->insertWidget(std::max(0, at), b);
    return b;
}

void TableEditor::watchKeys(QWidget* w, bool inPanel) {
    keyWatched_.insert(w, inPanel);
    w->installEventFilter(this);
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
        keyWatched_.insert(c->lineEdit(), inPanel);
        c->lineEdit()->installEventFilter(this);
    }
}

// The unit type of a field from the definitions.
int TableEditor::unitTypeOf(const QString& field) const {
    Dataset& fields = data::table(QStringLiteral("fields"));
    if (!fields.active())
        return 0;
    const int cT = fields.fieldIndex("table"), cF = fields.fieldIndex("field"), cU = fields.fieldIndex("unittype");
    if (cT < 0 || cF < 0 || cU < 0)
        return 0;
    const QString def = data::resultdefname(cfg_.definition);
    for (int r = 1; r <= fields.recordCount(); ++r)
        if (fields.valueAt(r, cT).toString() == def &&
            fields.valueAt(r, cF).toString().compare(field, Qt::CaseInsensitive) == 0)
            return fields.valueAt(r, cU).toInt();
    return 0;
}

void TableEditor::fill() {
    // Unit labels first: the caption "??" becomes the unit in force.
    for (const PanelField& pf : cfg_.panel) {
        const int cat = pf.unitType > 0 ? pf.unitType : unitTypeOf(pf.field);
        for (QLabel* l : unitLabels_.values(pf.field.toLower()))
            l->setText(cat >= 1 && cat <= data::kUnitCategoryCount ? data::unitlabel(cat) : QString());
    }
    // Each grid column of a unit shows it under its caption, and its numbers
    // at the unit's decimals.
    if (DatasetModel* m = grid_->datasetModel()) {
        for (int c = 0; c < m->columns().size(); ++c) {
            const int cat = unitTypeOf(m->columns()[c].field);
            const bool unit = cat >= 1 && cat <= data::kUnitCategoryCount && !data::unitlabel(cat).isEmpty();
            m->setColumnUnit(c, unit ? data::unitlabel(cat) : QString(), unit ? data::unitdecimals(cat) : -1);
        }
    }
    {
        const LoadingGuard loading = loadingScope(false);
        table1_.close();
        if (data::definetable(table1_, cfg_.definition)) {
            const LoadingGuard frozen(nullptr, &table1_);
            showfailure(loadCopy());
            table1_.first();
        }
    }
    if (cfg_.library) {
        const bool on = shell::context().editlib;
        model_->setColumnReadOnly(kUser, !on);
        binder_->setFieldReadOnly(kUser, !on);
        enablecontrol(panelControl(kUser), on);
    }
    filled_ = true;
    afterFill();
    grid_->setFocus();
}

Status TableEditor::loadCopy() {
    return data::showtable(stored(), table1_, cfg_.definition);
}

bool TableEditor::postPending() {
    if (!grid_->commitEdit())
        return false;
    if (table1_.editing())
        runGuarded([&] { table1_.post(); });
    return !table1_.editing();
}

void TableEditor::setPanelArea(QWidget* area) {
    panelArea_ = area ? area : gridArea_;
    const bool shown = panel_->isVisible();
    panel_->setParent(panelArea_);
    panel_->setVisible(shown);
}

void TableEditor::placePanelOverGrid() {
    if (panelArea_ == gridArea_)
        return;
    panel_->move(gridArea_->mapTo(window(), QPoint(8, 8)) - panelArea_->mapTo(window(), QPoint()));
}

QSize TableEditor::sizeHint() const {
    constexpr int kRowsShown = 15;
    int w = grid_->verticalHeader()->sizeHint().width() + 2 * grid_->frameWidth() +
            grid_->verticalScrollBar()->sizeHint().width() + 8;
    for (int c = 0; c < grid_->horizontalHeader()->count(); ++c)
        if (!grid_->isColumnHidden(c))
            w += grid_->columnWidth(c);
    const QSize least = layout() ? layout()->minimumSize() : QSize();
    w = std::max(w, least.width());
    const int aroundGrid = layout() ? layout()->sizeHint().height() - gridArea_->sizeHint().height() : 0;
    int h = aroundGrid + grid_->horizontalHeader()->sizeHint().height() +
            kRowsShown * grid_->verticalHeader()->defaultSectionSize() + 2 * grid_->frameWidth() +
            grid_->horizontalScrollBar()->sizeHint().height();
    h = std::max(h, least.height());
    if (const QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        w = std::min(w, avail.width() * 9 / 10);
        h = std::min(h, avail.height() * 9 / 10);
    }
    return {w, h};
}

void TableEditor::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!filled_)
        fill();
    disableunavailable(this);
    // A window of its own opens where the user left it, else at the size
    // that shows its grid's columns.
    if (!placed_ && isWindow()) {
        placed_ = true;
        const auto settings = windowsettings();
        const QRect saved =
            settings ? settings->value(QStringLiteral("windows/") + objectName() + QStringLiteral("/geometry")).toRect()
                     : QRect();
        if (saved.isValid())
            setGeometry(saved);
        else
            resize(sizeHint());
    }
}

void TableEditor::commit() {
    if (cfg_.readOnly || loading_ || !table1_.active())
        return;
    // A pending row is posted through its row check first: a refusal is shown
    // here and leaves the row pending, instead of escaping from the store.
    if (!runGuarded([&] { table1_.postIfNeeded(); }) || table1_.editing())
        return;
    const int rec = table1_.recNo();
    const LoadingGuard frozen(nullptr, &table1_);
    showfailure(storeCopy());
    if (rec > 0 && !table1_.editing() && rec <= table1_.recordCount())
        runGuarded([&] { table1_.setRecNo(rec); });
}

Status TableEditor::storeCopy() {
    Status st = data::storetable(stored(), table1_, cfg_.definition);
    if (!st)
        return st;
    switch (cfg_.home) {
    case TableHome::Scenario:
        return data::savescen(stored(), cfg_.table);
    case TableHome::Well:
        return data::savewell(stored(), cfg_.table);
    case TableHome::System:
        return data::savesys(stored(), cfg_.table);
    }
    return st;
}

QStringList TableEditor::checkRow(Dataset& row, bool inserting) {
    return cfg_.rowCheck ? cfg_.rowCheck(row, inserting) : QStringList();
}

void TableEditor::rowPosted() {
    commit();
}

void TableEditor::rowInserted() {
    if (cfg_.library && table1_.findField(kUser))
        table1_.fieldByName(kUser).setAsBoolean(true);
}

// Delivered library rows are changed or deleted only after the user agrees,
// unless library editing is on.
bool TableEditor::libraryRowGuard(bool deleting) {
    if (!cfg_.library || shell::context().editlib || !table1_.findField(kUser))
        return true;
    if (table1_.isEmpty() || table1_.fieldByName(kUser).asBoolean())
        return true;
    const QString base = QStringLiteral("Only user added records should be changed or deleted - Continue");
    const QString text = deleting ? base + '?' : translatetext(base) + '?';
    return ask(text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning) == QMessageBox::Ok;
}

void TableEditor::allowEdit() {
    shell::context().editlib = true;
    model_->setColumnReadOnly(kUser, false);
    binder_->setFieldReadOnly(kUser, false);
    enablecontrol(panelControl(kUser), true);
}

QString TableEditor::firstPanelField() const {
    return cfg_.panel.isEmpty() ? QString() : cfg_.panel.front().field;
}

void TableEditor::panelShown(bool /*inserting*/) {
    showPanel();
    if (QWidget* w = panelControl(firstPanelField()))
        w->setFocus();
}

void TableEditor::showPanel() {
    if (!cfg_.hasPanel)
        return;
    panel_->ensurePolished();
    if (QLayout* l = panel_->layout())
        l->activate();
    panel_->adjustSize();
    // Notes that wrap need the height their lines take at the panel's width.
    if (QLayout* l = panel_->layout(); l && l->hasHeightForWidth())
        panel_->resize(panel_->width(), std::max(panel_->height(), l->totalHeightForWidth(panel_->width())));
    panel_->show();
    panel_->raise();
    keepPanelInside();
}

void TableEditor::hidePanel() {
    panel_->hide();
    grid_->setFocus();
}

void TableEditor::startInsert() {
    if (!table1_.active())
        return;
    if (table1_.state() != DatasetState::Insert && !runGuarded([&] { table1_.append(); }))
        return;
    if (cfg_.hasPanel)
        panelShown(true);
}

void TableEditor::startEdit() {
    if (!table1_.active())
        return;
    if (cfg_.readOnly) {
        showPanel();
        return;
    }
    if (!table1_.editing() && !runGuarded([&] { table1_.edit(); }))
        return;
    if (cfg_.hasPanel && table1_.editing())
        panelShown(table1_.state() == DatasetState::Insert);
}

void TableEditor::postRow() {
    if (!grid_->commitEdit())
        return;
    if (table1_.editing())
        runGuarded([&] { table1_.post(); });
}

void TableEditor::cancelRow() {
    if (table1_.editing())
        runGuarded([&] { table1_.cancel(); });
}

// Removes the row from the copy only: the file loses it at the next commit.
void TableEditor::deleteRow() {
    if (!table1_.active() || (table1_.isEmpty() && !table1_.editing()))
        return;
    runGuarded([&] { table1_.deleteRecord(); });
}

void TableEditor::print(bool withoutPreview) {
    // The report reads the global table: the row being typed goes there first.
    commit();
    shell::context().xflag = withoutPreview;
    showreport(cfg_.reportCode);
}

void TableEditor::help() {
    showhelp(cfg_.helpCode);
}

void TableEditor::renumber() {
    if (cfg_.sequenceField.isEmpty() || !table1_.active())
        return;
    if (!runGuarded([&] { table1_.postIfNeeded(); }))
        return;
    {
        const LoadingGuard loading = loadingScope(false);
        runGuarded([&] { data::resequence(table1_, cfg_.sequenceField); });
    }
    commit();
}

QString TableEditor::chooseCopyDirectory(const QString& title, const QString& table) {
    shell::Context& ctx = shell::context();
    ctx.xtitle = translatetext(title);
    ctx.xstring.clear();
    auto* dlg = qobject_cast<QDialog*>(createForm(QStringLiteral("dfluscen"), this));
    if (!dlg)
        return QString();
    dlg->exec();
    delete dlg;
    const QString dir = ctx.xstring;
    if (dir.trimmed().isEmpty())
        return QString();
    if (!QFileInfo::exists(data::tablefile(dir, table))) {
        showmessage(translatetext(QStringLiteral("Table")) + ' ' + table + '.' +
                    translatetext(QStringLiteral("zkv not found in directory")) + ' ' + dir);
        return QString();
    }
    return dir;
}

void TableEditor::copyFromScenario() {
    copyTableFrom(cfg_.copyTitle.isEmpty() ? cfg_.title : cfg_.copyTitle);
}

QString TableEditor::copyTableFrom(const QString& title) {
    const QString dir = chooseCopyDirectory(title, cfg_.table);
    if (dir.isEmpty())
        return dir;
    Status st;
    {
        const HourglassCursor hourglass;
        const LoadingGuard loading = loadingScope(false);
        st = data::importtable(stored(), table1_, cfg_.table, cfg_.definition, dir);
    }
    showfailure(st);
    return dir;
}

void TableEditor::searchChanged(const QString& text) {
    if (!table1_.active() || table1_.indexFieldNames().isEmpty() || text.isEmpty())
        return;
    const QString first = table1_.indexFieldNames().split(';').front().trimmed();
    const data::Field* f = table1_.findField(first);
    if (!f)
        return;
    QVariant key = text;
    if (f->type() == data::FieldType::Float || f->type() == data::FieldType::Integer) {
        // A number being typed is looked up once it reads whole.
        const data::TypedNumber n = data::readtypednumber(text);
        if (!n.read)
            return;
        if (f->type() == data::FieldType::Float)
            key = n.value;
        else if (n.value >= double(INT_MIN) && n.value <= double(INT_MAX))
            key = int(std::round(n.value));
        else
            return;
    }
    runGuarded([&] { table1_.findNearest({key}); });
}

void TableEditor::closing() {
    commit();
}

void TableEditor::closeEvent(QCloseEvent* e) {
    if (isWindow() && isVisible() && !isMaximized() && !isMinimized())
        if (const auto settings = windowsettings())
            settings->setValue(QStringLiteral("windows/") + objectName() + QStringLiteral("/geometry"), geometry());
    if (closed_) {
        e->accept();
        return;
    }
    // A row still being edited is stored like any other post; a refused row
    // keeps the window open, so nothing typed is lost without the user knowing.
    if (!postPending()) {
        e->ignore();
        return;
    }
    closing();
    closed_ = true;
    e->accept();
}

void TableEditor::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    keepPanelInside();
}

// The floating panel is pulled back inside the grid after a resize or a drag.
void TableEditor::keepPanelInside() {
    if (!panel_ || !grid_)
        return;
    QPoint p = panel_->pos();
    const QSize area = panelArea_->size();
    if (p.x() + panel_->width() > area.width())
        p.setX(area.width() - panel_->width());
    if (p.x() < 0)
        p.setX(0);
    if (p.y() + panel_->height() > area.height())
        p.setY(area.height() - panel_->height());
    if (p.y() < 0)
        p.setY(0);
    panel_->move(p);
}

bool TableEditor::eventFilter(QObject* watched, QEvent* event) {
    // Dragging the edit panel by its background or a caption.
    if (auto* w = qobject_cast<QWidget*>(watched);
        w && (w == panel_ || w->parentWidget() == panel_) && (qobject_cast<QLabel*>(w) || w == panel_)) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton) {
                dragging_ = true;
                dragOffset_ = panel_->mapFromGlobal(m->globalPosition().toPoint());
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && dragging_) {
            auto* m = static_cast<QMouseEvent*>(event);
            panel_->move(panelArea_->mapFromGlobal(m->globalPosition().toPoint()) - dragOffset_);
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease && dragging_) {
            dragging_ = false;
            keepPanelInside();
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool inPanel = keyWatched_.value(qobject_cast<QWidget*>(watched), false);
    if (watched != this && !keyWatched_.contains(qobject_cast<QWidget*>(watched)))
        return QWidget::eventFilter(watched, event);
    if (handleKey(key, inPanel))
        return true;
    // The panel's function keys do nothing beyond the map: they must not reach
    // the window, where they would act as the grid's keys.
    if (inPanel && ((key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) || key->key() == Qt::Key_Escape))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TableEditor::handleKey(QKeyEvent* k, bool inPanel) {
    const bool inserting = table1_.state() == DatasetState::Insert;
    switch (k->key()) {
    case Qt::Key_F1: // in the grid too: the window's page, not the main window's
        help();
        return true;
    case Qt::Key_F2:
        if (inPanel || !cfg_.hasPanel)
            return false;
        startEdit();
        return true;
    case Qt::Key_F3:
        if (!inPanel)
            return false;
        if (cfg_.f3DropsDown) {
            if (auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget()))
                combo->showPopup();
            return true;
        }
        grid_->setFocus();
        return true;
    case Qt::Key_F5:
        if (inPanel)
            return false;
        search_->setFocus();
        search_->selectAll();
        return true;
    case Qt::Key_F6:
        deleteRow();
        return true;
    case Qt::Key_F7:
        print(true);
        return true;
    case Qt::Key_F8:
        print(false);
        return true;
    case Qt::Key_F9:
        if (inPanel || !cfg_.library || !ctrlOnly(k))
            return false;
        allowEdit();
        return true;
    case Qt::Key_F10:
        if (!cfg_.hasPanel)
            return false;
        startInsert();
        return true;
    case Qt::Key_F11:
        nav_->press(DatasetNavigator::Refresh);
        return true;
    case Qt::Key_F12:
        postRow();
        return true;
    case Qt::Key_Escape:
        if (table1_.editing()) {
            cancelRow();
            hidePanel();
        } else if (panel_->isVisible()) {
            hidePanel();
        } else {
            closeWindow();
        }
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return pagerow(k, table1_, inserting, inPanel);
    default:
        return false;
    }
}

} // namespace zelkor::app
