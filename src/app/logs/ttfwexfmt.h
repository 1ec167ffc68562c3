#pragma once

// "WITSML export  formats": the editor of the WITSML export selections, the
// selections (wexhdr) in the upper grid and the curves of the current one
// (wexdet) in the lower. Deleting a selection deletes its curves. Both tables
// are written back and saved when the window closes.

#include "common/tableeditor.h"

namespace zelkor::app {

class Ttfwexfmt : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfwexfmt(QWidget* parent = nullptr);

    data::Dataset& details() { return detail_; }
    DatasetGrid* detailGrid() const { return detailGrid_; }
    DatasetNavigator* detailNavigator() const { return detailNav_; }
    // The curve edit panel floating over the curve grid ("Seq number", "Field name").
    QFrame* detailPanel() const { return detailPanel_; }

protected:
    void afterFill() override;
    void rowPosted() override;
    void rowDeleted() override;
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filterDetails();
    void showDetailPanel();
    void hideDetailPanel();
    // The function keys of the curve grid; true when the key was used.
    bool detailKey(int key, Qt::KeyboardModifiers modifiers);
    data::Dataset detail_;
    DatasetModel* detailModel_ = nullptr;
    DatasetGrid* detailGrid_ = nullptr;
    DatasetNavigator* detailNav_ = nullptr;
    DataBinder* detailBinder_ = nullptr;
    QFrame* detailPanel_ = nullptr;
    QString deletingCode_;
};

} // namespace zelkor::app
