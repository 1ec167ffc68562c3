#pragma once

// The lower half of a two-level library editor: the rows that belong to the
// current row of the window's main list (a format's fields, a selection's
// curves) in a grid with its own navigator, and a small edit panel that floats
// over the grid. It edits whatever dataset the window gives it; what a post or
// a refresh means for the stored table is the window's business.
//
// Keys in the grid and the panel: F2 edit, F6 delete (without asking), F7 / F8
// print / preview, F10 new row, F11 refresh, F12 post, Esc cancel, hide the
// panel or close the window, Ctrl+PgUp / Ctrl+PgDn first / last row.

#include "common/binding.h"
#include "common/datasetmodel.h"
#include "common/datasetnavigator.h"

#include <QFrame>
#include <QWidget>

#include <functional>

namespace zelkor::app {

struct DetailPaneConfig {
    QString caption;              // above the grid ("Curves of the format")
    QList<DatasetColumn> columns; // the grid
    // The panel's fields and captions, one edit box each ("edit" + field in lower case).
    QList<QPair<QString, QString>> panel;
    QString focusField; // the control focused when the panel shows; default: the last
};

class DetailPane : public QWidget {
    Q_OBJECT
public:
    explicit DetailPane(DetailPaneConfig config, QWidget* parent = nullptr);

    // A window whose dataset is a member calls setDataset(nullptr) in its
    // destructor: the pane, a child, outlives the members.
    void setDataset(data::Dataset* ds);
    DatasetGrid* grid() const { return grid_; }
    DatasetNavigator* navigator() const { return nav_; }
    DataBinder* binder() const { return binder_; }
    QFrame* panel() const { return panel_; }

    // What the keys and buttons of the pane ask of the window.
    std::function<void(bool withoutPreview)> onPrint;
    std::function<void()> onClose;
    std::function<void()> onRefresh; // F11 and the navigator's refresh; default: the navigator's own

    void showPanel();
    void hidePanel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(int key, Qt::KeyboardModifiers modifiers);

    DetailPaneConfig cfg_;
    data::Dataset* ds_ = nullptr;
    DatasetModel* model_ = nullptr;
    DatasetGrid* grid_ = nullptr;
    DatasetNavigator* nav_ = nullptr;
    DataBinder* binder_ = nullptr;
    QFrame* panel_ = nullptr;
};

} // namespace zelkor::app
