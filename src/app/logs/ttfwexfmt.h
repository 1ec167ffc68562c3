#pragma once

// "WITSML export  formats": the editor of the WITSML export selections, the
// selections (wexhdr) in the upper grid and the curves of the current one
// (wexdet) in the lower. Deleting a selection deletes its curves. Both tables
// are written back and saved when the window closes.

#include "common/detailpane.h"
#include "common/tableeditor.h"

namespace zelkor::app {

class Ttfwexfmt : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfwexfmt(QWidget* parent = nullptr);
    ~Ttfwexfmt() override;

    data::Dataset& details() { return detail_; }
    DatasetGrid* detailGrid() const { return pane_->grid(); }
    DatasetNavigator* detailNavigator() const { return pane_->navigator(); }
    // The curve edit panel floating over the curve grid ("Seq number", "Field name").
    QFrame* detailPanel() const { return pane_->panel(); }

protected:
    void afterFill() override;
    void rowPosted() override;
    void rowDeleted() override;
    void closing() override;

private:
    void filterDetails();
    data::Dataset detail_;
    DetailPane* pane_ = nullptr;
    QString deletingCode_;
};

} // namespace zelkor::app
