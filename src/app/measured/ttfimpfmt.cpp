/*
 * Edits a list of import formats and, below it, the fields of the current format. The field list
 * works on details_, a copy of the current format's rows in detailTable_: showDetails() refills it
 * when a format row is scrolled to or posted, and storeDetails() writes it back when a field row
 * is posted or deleted. shownTable_ and shownCode_ name the format the copy belongs to, and
 * refilling_ keeps a refill from being stored as if the user had edited. The constructor with a
 * configuration does the wiring, so a library of the same shape can reuse it.
 */
#include "measured/ttfimpfmt.h"

#include "common/forms.h"
#include "common/messages.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

TableEditorConfig impfmtConfig() {
    TableEditorConfig c = editorconfig("tfimpfmt", "imphdr", "Import text file formats", "imh", TableHome::System);
    c.helpCode = QStringLiteral("impfmt");
    c.searchCaption = QStringLiteral("Search for");
    c.columns = {{QStringLiteral("TABLE"), QStringLiteral("Table")},
                 {QStringLiteral("CODE"), QStringLiteral("Code"), 0, false, true},
                 {QStringLiteral("DESC"), QStringLiteral("Description")},
                 {QStringLiteral("FORMAT"), QStringLiteral("Format type"), 0, false, true},
                 {QStringLiteral("FLINE"), QStringLiteral("First line")}};
    PanelField table{QStringLiteral("TABLE"), QStringLiteral("Table for import")};
    PanelField code{QStringLiteral("CODE"), QStringLiteral("Import code")};
    code.upperCase = true;
    PanelField desc{QStringLiteral("DESC"), QStringLiteral("Description")};
    PanelField format{QStringLiteral("FORMAT"), QStringLiteral("File format")};
    format.upperCase = true;
    format.width = 2;
    PanelField fline{QStringLiteral("FLINE"), QStringLiteral("First line to import")};
    c.panel = {table, code, desc, format, fline};
    return c;
}

// Trims both sides and ignores case, so a stored "csv1 " matches the key "CSV1".
bool same(const QVariant& v, const QString& text) {
    return data::alltrim(v.toString()).compare(data::alltrim(text), Qt::CaseInsensitive) == 0;
}

} // namespace

Ttfimpfmt::Ttfimpfmt(QWidget* parent)
    : Ttfimpfmt(impfmtConfig(), QStringLiteral("impdet"), QStringLiteral("table;code"), parent) {}

Ttfimpfmt::Ttfimpfmt(TableEditorConfig config, const QString& detailTable, const QString& order, QWidget* parent)
    : TableEditor(std::move(config), parent), detailTable_(detailTable), order_(order), details_(detailTable) {
    if (QWidget* f = panelControl(QStringLiteral("FORMAT")))
        f->setToolTip(translatetext(QStringLiteral("Csv,Tab, Positional")));

    pane_ = new DetailPane({QStringLiteral("Fields of the format"),
                            {{QStringLiteral("NO"), QStringLiteral("Seq No")},
                             {QStringLiteral("FIELD"), QStringLiteral("Field")},
                             {QStringLiteral("SPOS"), QStringLiteral("Start Pos")},
                             {QStringLiteral("EPOS"), QStringLiteral("End pos")}},
                            {{QStringLiteral("NO"), QStringLiteral("Seq number")},
                             {QStringLiteral("FIELD"), QStringLiteral("Field name")},
                             {QStringLiteral("SPOS"), QStringLiteral("Tab/CSV or start character position")},
                             {QStringLiteral("EPOS"), QStringLiteral("End character positional files")}},
                            QStringLiteral("FIELD")},
                           gridArea());
    pane_->onPrint = [this](bool withoutPreview) { print(withoutPreview); };
    pane_->onClose = [this] { close(); };
    pane_->onRefresh = [this] { showDetails(); };
    // Without a definition details_ stays closed, and showDetails() then returns at its first
    // test.
    if (data::definetable(details_, detailTable_))
        details_.createDataSet();
    details_.setIndexFieldNames(QStringLiteral("no"));
    pane_->setDataset(&details_);
    gridArea()->layout()->addWidget(pane_);

    // A new field row takes its key from the shown format, which is the key storeDetails() saves
    // it under. TABLE is set only where the library has that field.
    details_.onNewRecord = [this](Dataset& d) {
        if (d.fieldIndex(QStringLiteral("TABLE")) >= 0)
            d.setValue(QStringLiteral("TABLE"), shownTable_);
        d.setValue(QStringLiteral("CODE"), shownCode_);
        d.setValue(QStringLiteral("NO"), d.recordCount() + 1);
    };
    details_.beforePost = [this](Dataset& d) {
        if (data::alltrim(d.asString(QStringLiteral("CODE"))).isEmpty())
            d.setValue(QStringLiteral("CODE"), shownCode_);
    };
    // The whole list is stored after a post. The flag matters because a post or delete event
    // raised halfway through a refill would overwrite the stored fields with a partial list.
    details_.afterPost = [this](Dataset&) {
        if (!refilling_)
            storeDetails();
    };
    details_.afterDelete = [this](Dataset&) {
        if (!refilling_)
            storeDetails();
    };
    // While a format row is being edited its key may still change, so the field list stays as it
    // is until afterPost refreshes it.
    table1_.afterScroll = [this](Dataset&) {
        if (!loading() && !table1_.editing())
            showDetails();
    };
    // A deleted format takes its fields with it.
    auto guard = table1_.beforeDelete;
    // The earlier handler is kept and runs first. The fields are removed before the delete because
    // the row still holds its key here; afterwards the current row would be a different format.
    table1_.beforeDelete = [this, guard](Dataset& d) {
        if (guard)
            guard(d);
        if (loading())
            return;
        const QString table = currentTable(), code = d.asString(QStringLiteral("CODE"));
        // The flag keeps storeDetails() out while the list is emptied; removeStored() and the save
        // below do that work once for the whole format.
        refilling_ = true;
        details_.emptyDataSet();
        refilling_ = false;
        removeStored(table, code);
        showfailure(data::savesys(data::table(detailTable_), detailTable_));
    };
    auto posted = table1_.afterPost;
    // A posted format has its code locked again, in the grid and in the panel, since its stored
    // fields are found by that code. The refresh then follows a newly added format.
    table1_.afterPost = [this, posted](Dataset& d) {
        if (posted)
            posted(d);
        model()->setColumnReadOnly(QStringLiteral("CODE"), true);
        binder()->setFieldReadOnly(QStringLiteral("CODE"), true);
        showDetails();
    };
    // Cancelling an insert has to restore the lock too, or the code of an existing format would
    // stay open to typing.
    table1_.afterCancel = [this](Dataset&) {
        model()->setColumnReadOnly(QStringLiteral("CODE"), true);
        binder()->setFieldReadOnly(QStringLiteral("CODE"), true);
    };
    connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, &Ttfimpfmt::titleClick);
}

Ttfimpfmt::~Ttfimpfmt() {
    // Members are destroyed before the base class deletes its child widgets, so the pane outlives
    // details_ and must let go of it first.
    pane_->setDataset(nullptr);
}

void Ttfimpfmt::afterFill() {
    model()->setColumnReadOnly(QStringLiteral("CODE"), true);
    binder()->setFieldReadOnly(QStringLiteral("CODE"), true);
    // Ordering and moving are guarded separately, so a failure to set the order does not prevent
    // the move to the first row. The direct showDetails() call fills the list even when
    // afterScroll skipped the move because of loading().
    runGuarded([&] { table1_.setIndexFieldNames(order_); });
    runGuarded([&] { table1_.first(); });
    showDetails();
}

void Ttfimpfmt::panelShown(bool inserting) {
    // The code is opened for typing before the base class shows the panel, and takes the focus
    // after it. For an existing row the lock stays.
    if (inserting) {
        model()->setColumnReadOnly(QStringLiteral("CODE"), false);
        binder()->setFieldReadOnly(QStringLiteral("CODE"), false);
    }
    TableEditor::panelShown(inserting);
    if (inserting)
        if (QWidget* c = panelControl(QStringLiteral("CODE")))
            c->setFocus();
}

// Empty both when there is no current row and when the library has no TABLE field; the searches
// below skip the table comparison in the second case.
QString Ttfimpfmt::currentTable() const {
    return table1_.active() && !table1_.isEmpty() && table1_.fieldIndex(QStringLiteral("TABLE")) >= 0
               ? data::alltrim(table1_.asString(QStringLiteral("TABLE")))
               : QString();
}

QString Ttfimpfmt::currentCode() const {
    return table1_.active() && !table1_.isEmpty() ? data::alltrim(table1_.asString(QStringLiteral("CODE"))) : QString();
}

void Ttfimpfmt::showDetails() {
    if (!details_.active())
        return;
    shownTable_ = currentTable();
    shownCode_ = currentCode();
    refilling_ = true;
    const LoadingGuard frozen(nullptr, &details_);
    runGuarded([&] {
        // A half-typed field row is dropped before the list is emptied, so it cannot end up under
        // the next format.
        details_.cancel();
        details_.emptyDataSet();
        const Dataset& det = data::table(detailTable_);
        // This leaves only the lambda: refilling_ is still reset and the pane still disabled
        // below.
        if (!det.active() || shownCode_.isEmpty())
            return;
        const int cT = det.fieldIndex(QStringLiteral("TABLE")), cC = det.fieldIndex(QStringLiteral("CODE"));
        for (int r = 1; r <= det.recordCount(); ++r) {
            // Rows are read by number through valueAt, and without a TABLE field the code alone
            // decides the match.
            if ((cT >= 0 && !same(det.valueAt(r, cT), shownTable_)) || !same(det.valueAt(r, cC), shownCode_))
                continue;
            const int p = details_.appendRaw();
            for (int f = 0; f < details_.fieldCount(); ++f) {
                // Fields are matched by name, so the two tables may hold them in a different
                // order.
                const int src = det.fieldIndex(details_.field(f).name());
                if (src >= 0)
                    details_.setCell(p, f, det.valueAt(r, src));
            }
        }
        // The rows went in as raw cells, so the "no" order has to be rebuilt before first() can
        // find the lowest number.
        details_.invalidateOrder();
        details_.first();
    });
    refilling_ = false;
    // Fields belong to a format: none to add to without one.
    pane_->setEnabled(!shownCode_.isEmpty());
}

void Ttfimpfmt::removeStored(const QString& table, const QString& code) {
    Dataset& det = data::table(detailTable_);
    if (!det.active())
        return;
    // A filter could hide rows of this format and leave them behind.
    det.setFiltered(false);
    const int cT = det.fieldIndex(QStringLiteral("TABLE")), cC = det.fieldIndex(QStringLiteral("CODE"));
    runGuarded([&] {
        // Runs from the last row up because a deletion renumbers the rows after it. With matches
        // at 2 and 3, an upward loop would delete row 2, find the old row 3 now at 2, and step
        // past it. Saving is left to the callers.
        for (int r = det.recordCount(); r >= 1; --r)
            if ((cT < 0 || same(det.valueAt(r, cT), table)) && same(det.valueAt(r, cC), code)) {
                det.setRecNo(r);
                det.deleteRecord();
            }
    });
}

void Ttfimpfmt::storeDetails() {
    if (shownCode_.isEmpty())
        return;
    Dataset& det = data::table(detailTable_);
    if (!det.active())
        return;
    const bool hasTable = det.fieldIndex(QStringLiteral("TABLE")) >= 0;
    // The stored rows are replaced as a whole, which covers changed, added and deleted fields
    // alike. If the list is empty, the format ends up with no stored fields.
    removeStored(shownTable_, shownCode_);
    runGuarded([&] {
        for (int r = 1; r <= details_.recordCount(); ++r) {
            det.append();
            for (int f = 0; f < details_.fieldCount(); ++f)
                det.setValue(details_.field(f).name(), details_.valueAt(r, f));
            // The shown table replaces whatever the row holds, while the code is filled in only
            // where it is blank.
            if (hasTable)
                det.setValue(QStringLiteral("TABLE"), shownTable_);
            if (data::alltrim(det.asString(QStringLiteral("CODE"))).isEmpty())
                det.setValue(QStringLiteral("CODE"), shownCode_);
            det.post();
        }
    });
    showfailure(data::savesys(det, detailTable_));
}

void Ttfimpfmt::titleClick(int column) {
    const QString field = column >= 0 && column < cfg_.columns.size() ? cfg_.columns[column].field : QString();
    QString order;
    if (field == u"CODE")
        order = QStringLiteral("code");
    else if (field == u"TABLE")
        order = order_;
    // Titles other than code and table leave the order empty and do nothing. An open row is posted
    // before sorting, and if it is refused the order stays unchanged.
    if (order.isEmpty() || !runGuarded([&] { table1_.postIfNeeded(); }) || table1_.editing())
        return;
    runGuarded([&] { table1_.setIndexFieldNames(order); });
}

void Ttfimpfmt::closing() {
    // The open cell is committed first so that its text is part of the row being posted. That post
    // runs storeDetails() through afterPost, before the base class closes the window.
    pane_->grid()->commitEdit();
    if (details_.editing())
        runGuarded([&] { details_.post(); });
    TableEditor::closing();
}

} // namespace zelkor::app
