#include "logs/ttfwexfmt.h"

#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "logs/witsmllog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;

namespace {

const QString kDetail = QStringLiteral("wexdet");

TableEditorConfig wexConfig() {
    TableEditorConfig c;
    c.formName = QStringLiteral("tfwexfmt");
    c.table = QStringLiteral("wexhdr");
    c.title = QStringLiteral("WITSML export  formats");
    c.reportCode = QStringLiteral("weh");
    c.helpCode = QStringLiteral("wexfmt");
    c.home = TableHome::System;
    c.columns = {{"CODE", "Code", 10, false, true}, {"DESC", "Description", 40}};
    c.panel = {{"CODE", "Code"}, {"DESC", "Description"}};
    c.panel[0].upperCase = true;
    return c;
}

} // namespace

Ttfwexfmt::Ttfwexfmt(QWidget* parent) : TableEditor(wexConfig(), parent), detail_(kDetail) {
    auto* box = new QWidget(this);
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Curves of the format"), box);
    caption->setObjectName(QStringLiteral("labdetail"));
    detailNav_ = new DatasetNavigator(box);
    detailNav_->setObjectName(QStringLiteral("navdetail"));
    detailGrid_ = new DatasetGrid(box);
    detailGrid_->setObjectName(QStringLiteral("grddetail"));
    detailModel_ = new DatasetModel(detailGrid_);
    detailModel_->setColumns({{"NO", "Seq No", 7}, {"FIELD", "Field", 30}});
    detailNav_->setBeforeAction([this] { return detailGrid_->commitEdit(); });
    detailGrid_->installEventFilter(this);
    lay->addWidget(caption);
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(detailNav_);
    navRow->addStretch();
    lay->addLayout(navRow);
    lay->addWidget(detailGrid_, 1);
    if (auto* main = qobject_cast<QVBoxLayout*>(layout()))
        main->addWidget(box, 1);

    // A new curve and a curve posted without a code belong to the current format.
    const auto headerCode = [this] { return data::rtrim(table1_.active() ? table1_.asString("CODE") : QString()); };
    detail_.onNewRecord = [headerCode](Dataset& d) { d.setValue(QStringLiteral("CODE"), headerCode()); };
    detail_.beforePost = [headerCode](Dataset& d) {
        if (data::rtrim(d.asString(QStringLiteral("CODE"))).isEmpty())
            d.setValue(QStringLiteral("CODE"), headerCode());
    };
    const auto guard = table1_.beforeDelete;
    table1_.beforeDelete = [this, guard](Dataset& d) {
        if (guard)
            guard(d);
        deletingCode_ = data::rtrim(d.asString(QStringLiteral("CODE")));
    };
    const auto scrolled = table1_.afterScroll;
    table1_.afterScroll = [this, scrolled](Dataset& d) {
        if (scrolled)
            scrolled(d);
        filterDetails();
    };
}

void Ttfwexfmt::afterFill() {
    detail_.close();
    if (data::definetable(detail_, kDetail)) {
        showfailure(data::showtable(data::table(kDetail), detail_, kDetail));
        detail_.setIndexFieldNames(QStringLiteral("CODE;NO"));
    }
    detailModel_->setDataset(&detail_);
    detailNav_->setDataset(&detail_);
    detailGrid_->setDatasetModel(detailModel_);
    table1_.setIndexFieldNames(QStringLiteral("CODE"));
    table1_.first();
    filterDetails();
}

void Ttfwexfmt::filterDetails() {
    if (!detail_.active())
        return;
    runGuarded([&] {
        detail_.postIfNeeded();
        const QString code = table1_.active() && !table1_.isEmpty() ? data::rtrim(table1_.asString("CODE")) : QString();
        if (detail_.setFilter(QStringLiteral("CODE=") + Dataset::quoted(code)).ok())
            detail_.setFiltered(true);
        detail_.first();
    });
    detailGrid_->syncToDataset();
}

void Ttfwexfmt::rowPosted() {
    TableEditor::rowPosted();
    filterDetails();
}

void Ttfwexfmt::rowDeleted() {
    if (!deletingCode_.isEmpty())
        runGuarded([&] { logs::wexdeletecurves(detail_, deletingCode_); });
    deletingCode_.clear();
    filterDetails();
}

bool Ttfwexfmt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == detailGrid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (detailKey(key->key(), key->modifiers()))
            return true;
    }
    return TableEditor::eventFilter(watched, event);
}

bool Ttfwexfmt::detailKey(int key, Qt::KeyboardModifiers modifiers) {
    using B = DatasetNavigator;
    const bool ctrl = modifiers == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_F2:
        detailNav_->press(B::Edit);
        return true;
    case Qt::Key_F6: // deletes without asking
        if (detail_.active() && !detail_.isEmpty())
            runGuarded([&] { detail_.deleteRecord(); });
        return true;
    case Qt::Key_F7:
    case Qt::Key_F8:
        print(key == Qt::Key_F7);
        return true;
    case Qt::Key_F10:
        detailNav_->press(B::Insert);
        return true;
    case Qt::Key_F11:
        detailNav_->press(B::Refresh);
        return true;
    case Qt::Key_F12:
        detailNav_->press(B::Post);
        return true;
    case Qt::Key_Escape:
        if (detail_.editing())
            detailNav_->press(B::Cancel);
        else
            close();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!ctrl)
            return false;
        detailNav_->press(key == Qt::Key_PageUp ? B::First : B::Last);
        return true;
    default:
        return false;
    }
}

void Ttfwexfmt::closing() {
    if (detail_.active()) {
        detailGrid_->commitEdit();
        runGuarded([&] { detail_.postIfNeeded(); });
        detail_.setFiltered(false);
        Dataset& stored = data::table(kDetail);
        if (!showfailure(data::storetable(stored, detail_, kDetail)))
            showfailure(data::savesys(stored, kDetail));
    }
    TableEditor::closing();
}

} // namespace zelkor::app
