/*
 * Edits a header table in the inherited grid and, below it, the rows of a second table that carry
 * the current header's code. Those rows live in a copy owned by the window: afterFill loads it,
 * filterDetails narrows it whenever the header record moves, and closing writes it back. A header
 * delete runs in two steps, since a hook keeps the code before the row goes and rowDeleted then
 * removes the matching detail rows.
 */
#include "logs/ttfwexfmt.h"

#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "logs/witsmllog.h"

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
    c.searchCaption = QStringLiteral("Search for");
    c.columns = {{"CODE", "Code", 10, false, true}, {"DESC", "Description", 40}};
    c.panel = {{"CODE", "Code"}, {"DESC", "Description"}};
    c.panel[0].upperCase = true;
    return c;
}

} // namespace

Ttfwexfmt::Ttfwexfmt(QWidget* parent) : TableEditor(wexConfig(), parent), detail_(kDetail) {
    pane_ = new DetailPane({QStringLiteral("Curves of the format"),
                            {{"NO", "Seq No", 7}, {"FIELD", "Field", 30}},
                            {{QStringLiteral("NO"), QStringLiteral("Seq number")},
                             {QStringLiteral("FIELD"), QStringLiteral("Field name")}},
                            QStringLiteral("FIELD")},
                           this);
    pane_->onPrint = [this](bool withoutPreview) { print(withoutPreview); };
    pane_->onClose = [this] { close(); };
    if (auto* main = qobject_cast<QVBoxLayout*>(layout()))
        main->addWidget(pane_, 1);

    // A new curve and a curve posted without a code belong to the current format.
    const auto headerCode = [this] { return data::rtrim(table1_.active() ? table1_.asString("CODE") : QString()); };
    detail_.onNewRecord = [headerCode](Dataset& d) { d.setValue(QStringLiteral("CODE"), headerCode()); };
    // Only a blank code is filled in, so a code already present in the row is kept.
    detail_.beforePost = [headerCode](Dataset& d) {
        if (data::rtrim(d.asString(QStringLiteral("CODE"))).isEmpty())
            d.setValue(QStringLiteral("CODE"), headerCode());
    };
    // The handler already installed is captured and called first, because assigning a new one
    // would otherwise drop it. The scroll hook below does the same.
    const auto guard = table1_.beforeDelete;
    table1_.beforeDelete = [this, guard](Dataset& d) {
        if (guard)
            guard(d);
        // Kept now because table1_ no longer stands on the deleted row when rowDeleted runs.
        deletingCode_ = data::rtrim(d.asString(QStringLiteral("CODE")));
    };
    const auto scrolled = table1_.afterScroll;
    table1_.afterScroll = [this, scrolled](Dataset& d) {
        if (scrolled)
            scrolled(d);
        filterDetails();
    };
}

Ttfwexfmt::~Ttfwexfmt() {
    // Members are destroyed before the base class deletes its child widgets, so the pane would
    // outlive detail_ and must let go of it first.
    pane_->setDataset(nullptr);
}

void Ttfwexfmt::afterFill() {
    detail_.close();
    if (data::definetable(detail_, kDetail)) {
        showfailure(data::showtable(data::table(kDetail), detail_, kDetail));
        detail_.setIndexFieldNames(QStringLiteral("CODE;NO"));
    }
    pane_->setDataset(&detail_);
    table1_.setIndexFieldNames(QStringLiteral("CODE"));
    table1_.first();
    filterDetails();
}

void Ttfwexfmt::filterDetails() {
    if (!detail_.active())
        return;
    runGuarded([&] {
        // A pending curve edit is posted while its row is still in view, before the filter and the
        // position change.
        detail_.postIfNeeded();
        const QString code = table1_.active() && !table1_.isEmpty() ? data::rtrim(table1_.asString("CODE")) : QString();
        if (detail_.setFilter(QStringLiteral("CODE=") + Dataset::quoted(code)).ok())
            detail_.setFiltered(true);
        detail_.first();
    });
    pane_->grid()->syncToDataset();
}

// The editor writes its tables only when it closes: a posted format stays in
// the window's copy until then.
void Ttfwexfmt::rowPosted() {
    filterDetails();
}

void Ttfwexfmt::rowDeleted() {
    // Without a remembered code nothing is deleted, so curves with a blank code are not swept
    // away.
    if (!deletingCode_.isEmpty())
        runGuarded([&] { logs::wexdeletecurves(detail_, deletingCode_); });
    deletingCode_.clear();
    filterDetails();
}

void Ttfwexfmt::closing() {
    if (detail_.active()) {
        // The cell editor's text has to reach the dataset before the post, and the filter comes
        // off so that the curves of all formats are stored, not just the current one's.
        pane_->grid()->commitEdit();
        runGuarded([&] { detail_.postIfNeeded(); });
        detail_.setFiltered(false);
        Dataset& stored = data::table(kDetail);
        if (!showfailure(data::storetable(stored, detail_, kDetail)))
            showfailure(data::savesys(stored, kDetail));
    }
    TableEditor::closing();
}

} // namespace zelkor::app
