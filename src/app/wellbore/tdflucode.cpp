#include "wellbore/tdflucode.h"

#include "common/forms.h"

#include "common/messages.h"

#include "common/datasetmodel.h"
#include "common/dialogparts.h"
#include "common/modalresult.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "shell/context.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace zelkor::app {

Tdflucode::Tdflucode(QWidget* parent) : QDialog(parent), table1_(QStringLiteral("table1")) {
    setObjectName(QStringLiteral("dflucode"));
    setWindowTitle(QStringLiteral("Lookup code"));
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { showhelp(QStringLiteral("lucode")); });
    auto* lay = new QVBoxLayout(this);
    model_ = new DatasetModel(this);
    grid_ = new DatasetGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(grid_);
    lay->addWidget(new QLabel(QStringLiteral("Double click on  field to select or highlight and click OK"), this));
    lookupButtons(
        this, lay, grid_, [this] { pick(); },
        [this] {
            shell::context().xcode.clear();
            done(int(ModalResult::Cancel));
        });
    resize(420, 360);
}

Tdflucode::~Tdflucode() {
    model_->setDataset(nullptr);
}

void Tdflucode::pick() {
    shell::context().xcode =
        table1_.active() && !table1_.isEmpty() ? data::rtrim(table1_.asString(QStringLiteral("code"))) : QString();
}

int Tdflucode::run() {
    shell::Context& ctx = shell::context();
    const QString kind = ctx.xstring.toLower();
    const QString code = ctx.xcode.trimmed().toUpper();
    QString table, second, title;
    if (kind == u"mat") {
        setWindowTitle(QStringLiteral("Look up Material code"));
        table = QStringLiteral("matlib");
        second = QStringLiteral("DESC");
        title = QStringLiteral("Description");
    } else if (kind == u"grd") {
        setWindowTitle(QStringLiteral("Look up Grade code"));
        table = QStringLiteral("grades");
        second = QStringLiteral("MATERIAL");
        title = QStringLiteral("Material");
    } else {
        return int(ModalResult::Cancel);
    }
    model_->setDataset(nullptr);
    table1_.close();
    if (!data::definetable(table1_, table))
        return int(ModalResult::Cancel);
    showfailure(data::showtable(data::table(table), table1_, table));
    if (!data::isblank(ctx.xfilter) && table1_.setFilter(ctx.xfilter).ok())
        table1_.setFiltered(true);
    table1_.setIndexFieldNames(QStringLiteral("code"));
    table1_.first();
    // Codes are compared as stored and without their padding.
    for (int r = 1; r <= table1_.recordCount(); ++r)
        if (data::rtrim(table1_.valueAt(r, table1_.fieldIndex(QStringLiteral("code"))).toString()).toUpper() == code) {
            table1_.setRecNo(r);
            break;
        }
    model_->setColumns({{QStringLiteral("CODE"), QStringLiteral("Code")}, {second, title}});
    model_->setDataset(&table1_);
    grid_->setDatasetModel(model_);
    grid_->syncToDataset();
    return exec();
}

void Tdflucode::closeEvent(QCloseEvent* e) {
    shell::context().xcode.clear();
    QDialog::closeEvent(e);
}

Tdflucode& dflucode(QWidget* parent) {
    return sharedDialog<Tdflucode>(parent ? parent->window() : QApplication::activeWindow());
}

} // namespace zelkor::app
