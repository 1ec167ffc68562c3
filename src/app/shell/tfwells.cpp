#include "shell/tfwells.h"

#include "common/controls.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/session.h"
#include "shell/tdfflash.h"
#include "shell/tdfunits.h"
#include "shell/wellregister.h"
#include "shell/wellunits.h"

#include <QDate>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

TableEditorConfig wellsConfig() {
    TableEditorConfig c = editorconfig("tfwells", "wells", "Wells", "wel", TableHome::System);
    c.helpCode = QStringLiteral("wells");
    c.columns = {{"CODE", "Well code", 10, true, true},
                 {"NAME", "Well name"},
                 {"DATE", "Last accessed"},
                 {"FIELD", "Field name"},
                 {"LOCATION", "Location"},
                 {"OPERATOR", "Operator"},
                 {"RIG", "Rig"},
                 {"ANALYST", "Analyst"},
                 {"RPTTIME", "Report time"},
                 {"LOGO", "Logo File"},
                 {"LASTTYPE", "Scen Type"},
                 {"LASTSCEN", "Last Scenario", 12, true, true},
                 {"DIRECTORY", "Data Directory", 40, true}};
    auto field = [](const char* f, const char* caption, const char* name, int width = 0) {
        PanelField p = panelField(f, caption, 0, name);
        p.width = width;
        p.unitType = 0;
        return p;
    };
    c.panel = {field("CODE", "Well code", "editcode", 10),
               field("NAME", "Well name", "editname", 30),
               field("FIELD", "Field", "editfield", 30),
               field("LOCATION", "Location", "editlocation", 30),
               field("OPERATOR", "Operator", "editoperator", 30),
               field("RIG", "Rig", "editrig", 30),
               field("ANALYST", "Analyst", "editanalyst", 30),
               field("LASTSCEN", "Last scenario", "editlastscen", 20),
               field("RPTTIME", "Report time", "editrpttime", 5),
               field("LOGO", "Logo file", "editlogo", 30),
               field("DATE", "Date", "editdate", 10),
               field("DIRECTORY", "Directory", "editdirectory", 50)};
    c.panel[0].upperCase = true;
    c.panel[7].upperCase = true;
    return c;
}

bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

} // namespace

Ttfwells::Ttfwells(QWidget* parent) : TableEditor(wellsConfig(), parent) {

    auto* extra = new QWidget(editPanel());
    auto* lay = new QVBoxLayout(extra);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* types = new QHBoxLayout;
    rbplanning_ = new QRadioButton(translatetext(QStringLiteral("&Planning")), extra);
    rbplanning_->setObjectName(QStringLiteral("rbplanning"));
    rbanalysis_ = new QRadioButton(translatetext(QStringLiteral("&Analysis")), extra);
    rbanalysis_->setObjectName(QStringLiteral("rbanalysis"));
    types->addWidget(rbplanning_);
    types->addWidget(rbanalysis_);
    types->addStretch(1);
    lay->addLayout(types);
    connect(rbplanning_, &QRadioButton::clicked, this, [this] { setType(QStringLiteral("P")); });
    connect(rbanalysis_, &QRadioButton::clicked, this, [this] { setType(QStringLiteral("A")); });
    labdirfmt_ = new QLabel(extra);
    labdirfmt_->setObjectName(QStringLiteral("labdirfmt"));
    lay->addWidget(labdirfmt_);
    auto* buttons = new QHBoxLayout;
    btnuse_ = new QPushButton(translatetext(QStringLiteral("&Use default directory")), extra);
    btnuse_->setObjectName(QStringLiteral("btnuse"));
    btnuse_->setFocusPolicy(Qt::NoFocus);
    auto* btnset = new QPushButton(translatetext(QStringLiteral("&Set default directory format")), extra);
    btnset->setObjectName(QStringLiteral("btnset"));
    btnset->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(btnuse_);
    buttons->addWidget(btnset);
    lay->addLayout(buttons);
    lay->addWidget(new QLabel(
        translatetext(QStringLiteral("All scenarios for the well will be subdirectories of this directory")), extra));
    static_cast<QVBoxLayout*>(editPanel()->layout())->addWidget(extra);
    connect(btnuse_, &QPushButton::clicked, this, &Ttfwells::btnuseClick);
    connect(btnset, &QPushButton::clicked, this, &Ttfwells::btnsetClick);

    connect(addButton(QStringLiteral("btnadd"), QStringLiteral("&Register Well")), &QPushButton::clicked, this,
            &Ttfwells::btnaddClick);
    connect(addButton(QStringLiteral("btnselect"), QStringLiteral("&Select")), &QPushButton::clicked, this,
            &Ttfwells::btnselectClick);
    connect(model(), &DatasetModel::currentRowChanged, this, [this](int) { showType(); });
    grid()->horizontalHeader()->setSectionsClickable(true);
    connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, &Ttfwells::sortBy);
}

QString Ttfwells::boxText(const char* field) const {
    if (auto* e = qobject_cast<QLineEdit*>(panelControl(QString::fromLatin1(field))))
        return e->text();
    return QString();
}

void Ttfwells::refreshDirfmtLabel() {
    const QString fmt = shell::context().dirfmt;
    labdirfmt_->setText(isBlank(fmt) ? translatetext(QStringLiteral("Default format not defined")) : fmt);
}

void Ttfwells::lockKeyFields() {
    model()->setColumnReadOnly(QStringLiteral("CODE"), true);
    model()->setColumnReadOnly(QStringLiteral("DIRECTORY"), true);
    enablecontrol(panelControl(QStringLiteral("CODE")), false);
    enablecontrol(panelControl(QStringLiteral("DIRECTORY")), false);
    btnuse_->setEnabled(false);
}

void Ttfwells::afterFill() {
    refreshDirfmtLabel();
    enablecontrol(panelControl(QStringLiteral("DATE")), false);
    // Rows without a code cannot name a well: they leave the list and `wells` at once.
    {
        const LoadingGuard loading = loadingScope(false);
        table1_.setIndexFieldNames(QStringLiteral("code"));
        bool removed = false;
        table1_.first();
        while (!table1_.isEmpty() && isBlank(table1_.asString("CODE"))) {
            runGuarded([&] { table1_.deleteRecord(); });
            removed = true;
            table1_.first();
        }
        if (removed)
            storeWells();
        table1_.setIndexFieldNames(QStringLiteral("date"));
        table1_.last();
    }
    lockKeyFields();
    showType();
}

void Ttfwells::storeWells() {
    Dataset& wells = data::table(QStringLiteral("wells"));
    if (!showfailure(data::storetable(wells, table1_, QStringLiteral("wells"))))
        showfailure(data::savesys(wells, QStringLiteral("wells")));
}

QString Ttfwells::firstPanelField() const {
    return QStringLiteral("NAME");
}

void Ttfwells::panelShown(bool inserting) {
    showPanel();
    if (inserting) {
        model()->setColumnReadOnly(QStringLiteral("CODE"), false);
        model()->setColumnReadOnly(QStringLiteral("DIRECTORY"), false);
        enablecontrol(panelControl(QStringLiteral("CODE")), true);
        enablecontrol(panelControl(QStringLiteral("DIRECTORY")), true);
        btnuse_->setEnabled(true);
        newwell_ = true;
        panelControl(QStringLiteral("CODE"))->setFocus();
    } else if (QWidget* w = panelControl(firstPanelField())) {
        w->setFocus();
    }
}

void Ttfwells::rowInserted() {
    table1_.setValue("DATE", QDate::currentDate());
}

void Ttfwells::showType() {
    const bool analysis = table1_.active() && table1_.findField("LASTTYPE") && table1_.asString("LASTTYPE") == "A";
    (analysis ? rbanalysis_ : rbplanning_)->setChecked(true);
}

void Ttfwells::setType(const QString& type) {
    if (!table1_.active() || table1_.asString("LASTTYPE") == type)
        return;
    runGuarded([&] {
        table1_.editIfNeeded();
        table1_.setValue("LASTTYPE", type);
    });
    showType();
}

QString Ttfwells::getdefdir() {
    const shell::WellNames names{boxText("CODE"), boxText("NAME"), boxText("FIELD"), boxText("LOCATION"),
                                 boxText("OPERATOR")};
    QString dir;
    Status st = shell::getdefdir(shell::context().dirfmt, shell::context().sysdir(), names, dir);
    if (!st)
        showmessage(st.message());
    return shell::registereddirectory(dir);
}

QStringList Ttfwells::checkRow(Dataset& row, bool inserting) {
    newwell_ = inserting;
    QStringList problems;
    const QString code = row.asString("CODE").trimmed().toUpper();
    if (code.isEmpty()) {
        problems << QStringLiteral("Enter code");
    } else if (Status st = shell::checkfilecode(code, 10, QStringLiteral("Well code")); !st) {
        problems << st.message();
    }
    // A directory is derived only from a code that can name one: a bad code
    // is told once, above.
    if (problems.isEmpty() && isBlank(row.asString("DIRECTORY"))) {
        shell::WellNames names{code, row.asString("NAME"), row.asString("FIELD"), row.asString("LOCATION"),
                               row.asString("OPERATOR")};
        QString dir;
        Status st = shell::getdefdir(shell::context().dirfmt, shell::context().sysdir(), names, dir);
        if (!st)
            problems << st.message();
        row.setValue("DIRECTORY", shell::registereddirectory(dir));
        if (dir.isEmpty() && st)
            problems << QStringLiteral("default directory not defined, enter directory");
    }
    if (inserting && !code.isEmpty()) {
        // Rows stored in this list reach `wells` only later: look in both.
        bool taken = false;
        const int c = table1_.fieldIndex("CODE");
        for (int r = 1; r <= table1_.recordCount() && !taken; ++r)
            taken = table1_.valueAt(r, c).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0;
        Dataset& wells = data::table(QStringLiteral("wells"));
        const int wc = wells.fieldIndex("CODE");
        for (int r = 1; wc >= 0 && r <= wells.recordCount() && !taken; ++r)
            taken = wells.valueAt(r, wc).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0;
        if (taken)
            problems << QStringLiteral("Well with same code already exists");
    }
    if (!problems.isEmpty())
        return problems;
    row.setValue("CODE", code);
    // A new well gets the units chosen for it; they are neither stored with
    // nor applied to the current well. Of the other rows only the current
    // well takes the units in force.
    if (inserting)
        row.setValue("UNITS", shell::chooseunitsapart([] { dfunits()->exec(); }));
    else if (code.compare(shell::context().wellname, Qt::CaseInsensitive) == 0)
        row.setValue("UNITS", data::getunits());
    if (inserting) {
        // The directory is made before the row is stored, so a well is never
        // listed without it.
        Status st = shell::createwelldir(shell::welldirectory(row.asString("DIRECTORY")));
        if (!st)
            return {st.message()};
    }
    return {};
}

void Ttfwells::rowPosted() {
    if (newwell_) {
        lockKeyFields();
        newwell_ = false;
    }
    Status st = shell::save_whd(table1_, shell::welldirectory(table1_.asString("DIRECTORY")));
    if (!st)
        showmessage(st.message());
}

void Ttfwells::rowDeleted() {
    flash(data::translatetext(
        QStringLiteral("This deletion has not removed the files or directory associated with this well")));
    storeWells();
}

void Ttfwells::closing() {
    storeWells();
    emit wellListClosed();
}

void Ttfwells::btnuseClick() {
    if (!btnuse_->isEnabled() || !table1_.editing())
        return;
    const QString dir = getdefdir();
    runGuarded([&] { table1_.setValue("DIRECTORY", dir); });
}

void Ttfwells::btnsetClick() {
    if (auto* dlg = qobject_cast<QDialog*>(createForm(QStringLiteral("dfdirfmt"), this))) {
        dlg->exec();
        delete dlg;
    }
    refreshDirfmtLabel();
    if (btnuse_->isEnabled())
        btnuseClick();
}

void Ttfwells::btnaddClick() {
    if (auto* dlg = qobject_cast<QDialog*>(createForm(QStringLiteral("dfregwell"), this))) {
        dlg->exec();
        delete dlg;
    }
    {
        const LoadingGuard loading = loadingScope(false);
        showfailure(data::showtable(data::table(QStringLiteral("wells")), table1_, QStringLiteral("wells")));
    }
    if (shell::context().flag)
        close();
}

void Ttfwells::btnselectClick() {
    // Only a stored row names a well: a row still being typed is posted first,
    // and a refused one keeps the list open and the current well unchanged.
    postRow();
    if (table1_.editing())
        return;
    if (table1_.active() && !table1_.isEmpty())
        shell::context().wellname = table1_.asString("CODE").trimmed();
    close();
}

void Ttfwells::sortBy(int column) {
    const QString f = model()->fieldAt(column).toLower();
    QString index;
    if (f == QLatin1String("code") || f == QLatin1String("directory"))
        index = f;
    else if (QStringList{"field", "location", "operator", "rig", "analyst", "date"}.contains(f))
        index = f + QStringLiteral(";code");
    if (index.isEmpty())
        return;
    runGuarded([&] { table1_.setIndexFieldNames(index); });
}

} // namespace zelkor::app
