#pragma once

// "Import text file formats": the saved import formats of every text import
// but the log-data one. The formats (imphdr) in the table editor, and under
// them the fields of the current format (impdet) in a grid of their own. A
// format's code can be typed only while the format is new, so its fields stay
// under the code they were saved with; deleting a format deletes its fields.

#include "common/detailpane.h"
#include "common/tableeditor.h"

namespace zelkor::app {

class Ttfimpfmt : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfimpfmt(QWidget* parent = nullptr);
    ~Ttfimpfmt() override;

    data::Dataset& details() { return details_; }
    DatasetGrid* detailGrid() const { return pane_->grid(); }
    QFrame* detailPanel() const { return pane_->panel(); }
    // The fields of the current format, afresh from impdet.
    void showDetails();
    // The current format's stored fields replaced by the detail list; impdet saved.
    void storeDetails();
    void titleClick(int column);

protected:
    // Another format library of the same shape: config.table holds the
    // formats (with or without a TABLE field), detailTable their fields
    // (NO, FIELD, SPOS, EPOS), order is the formats' order.
    Ttfimpfmt(TableEditorConfig config, const QString& detailTable, const QString& order, QWidget* parent);

    void afterFill() override;
    void panelShown(bool inserting) override;
    void closing() override;
    // Format rows reach their file when the window closes; field rows after every post.
    void rowPosted() override {}

private:
    QString currentTable() const;
    QString currentCode() const;
    void removeStored(const QString& table, const QString& code);

    const QString detailTable_; // impdet
    const QString order_;       // the formats' order on opening
    data::Dataset details_;
    DetailPane* pane_ = nullptr;
    bool refilling_ = false;
    QString shownTable_, shownCode_; // the format the detail list belongs to
};

} // namespace zelkor::app
