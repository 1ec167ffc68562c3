#include "logs/ttfwexfmt.h"

#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "logs/witsmllog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    connect(detailNav_, &DatasetNavigator::clicked, this, [this](DatasetNavigator::Button b) {
        if ((b == DatasetNavigator::Insert || b == DatasetNavigator::Edit) && detail_.editing())
            showDetailPanel();
        else if (!detail_.editing())
            hideDetailPanel();
    });

    // The curve edit panel floats over the curve grid.
    detailPanel_ = new QFrame(detailGrid_);
    detailPanel_->setObjectName(QStringLiteral("pnldetail"));
    detailPanel_->setFrameShape(QFrame::Panel);
    detailPanel_->setFrameShadow(QFrame::Raised);
    detailPanel_->setAutoFillBackground(true);
    auto* form = new QGridLayout(detailPanel_);
    auto* close = new QPushButton(QStringLiteral("X"), detailPanel_);
    close->setObjectName(QStringLiteral("btnclosedetail"));
    close->setFixedWidth(24);
    form->addWidget(close, 0, 2, Qt::AlignRight);
    detailBinder_ = new DataBinder(this);
    auto* no = new QLineEdit(detailPanel_);
    no->setObjectName(QStringLiteral("editno"));
    auto* field = new QLineEdit(detailPanel_);
    field->setObjectName(QStringLiteral("editfield"));
    field->setMinimumWidth(200);
    form->addWidget(new QLabel(QStringLiteral("Seq number"), detailPanel_), 1, 0);
    form->addWidget(no, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Field name"), detailPanel_), 2, 0);
    form->addWidget(field, 2, 1, 1, 2);
    detailBinder_->bindEdit(no, QStringLiteral("NO"));
    detailBinder_->bindEdit(field, QStringLiteral("FIELD"));
    for (QWidget* w : {static_cast<QWidget*>(no), static_cast<QWidget*>(field)})
        w->installEventFilter(this);
    connect(close, &QPushButton::clicked, this, [this] {
        runGuarded([&] { detail_.cancel(); });
        hideDetailPanel();
    });
    detailPanel_->hide();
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
    detailBinder_->setDataset(&detail_);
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

void Ttfwexfmt::showDetailPanel() {
    detailPanel_->adjustSize();
    detailPanel_->move(std::max(0, detailGrid_->width() - detailPanel_->width() - 24), 24);
    detailPanel_->show();
    detailPanel_->raise();
    if (QWidget* w = detailBinder_->control(QStringLiteral("FIELD")))
        w->setFocus();
}

void Ttfwexfmt::hideDetailPanel() {
    if (detailPanel_->isVisible()) {
        detailPanel_->hide();
        detailGrid_->setFocus();
    }
}

bool Ttfwexfmt::eventFilter(QObject* watched, QEvent* event) {
    const bool inPanel = watched->parent() == detailPanel_;
    if ((watched == detailGrid_ || inPanel) && event->type() == QEvent::KeyPress) {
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
        return true; // the navigator's click shows the panel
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
        if (!detailBinder_->writeAll())
            return true;
        detailNav_->press(B::Post);
        return true;
    case Qt::Key_Escape:
        if (detail_.editing()) {
            detailNav_->press(B::Cancel);
            hideDetailPanel();
        } else if (detailPanel_->isVisible()) {
            hideDetailPanel();
        } else {
            close();
        }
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
