/*
 * Combines a grid, a navigator and a floating edit panel over one dataset, and routes function
 * keys from the grid and the panel's boxes to them. Most keys go through the navigator's press, so
 * its enabling and its before-action check apply to them as well. The navigator's clicked signal
 * then shows or hides the panel according to whether the dataset is still editing. setDataset has
 * to hand the same dataset to binder, model and navigator, since each follows it separately.
 */
#include "common/detailpane.h"

#include "data/sink.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelkor::app {

DetailPane::DetailPane(DetailPaneConfig config, QWidget* parent) : QWidget(parent), cfg_(std::move(config)) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(data::translatetext(cfg_.caption), this);
    caption->setObjectName(QStringLiteral("labdetail"));
    nav_ = new DatasetNavigator(this);
    nav_->setObjectName(QStringLiteral("navdetail"));
    grid_ = new DatasetGrid(this);
    grid_->setObjectName(QStringLiteral("grddetail"));
    model_ = new DatasetModel(grid_);
    model_->setColumns(cfg_.columns);
    // Text in an open grid cell is stored before the navigator acts; if it is refused, the button
    // does nothing and the editor stays open.
    nav_->setBeforeAction([this] { return grid_->commitEdit(); });
    // onRefresh is looked up at each press, so the window may assign it after construction.
    // Installing this action replaces the navigator's default, hence the same redisplay as
    // fallback.
    nav_->setRefreshAction([this] {
        if (onRefresh) {
            onRefresh();
        } else if (ds_) {
            ds_->disableControls();
            ds_->enableControls();
        }
    });
    connect(nav_, &DatasetNavigator::clicked, this, [this](DatasetNavigator::Button b) {
        if (!ds_)
            return;
        // clicked also arrives after a refused action, so the state decides: a post that failed
        // leaves the dataset editing and the panel open.
        if ((b == DatasetNavigator::Insert || b == DatasetNavigator::Edit) && ds_->editing())
            showPanel();
        else if (!ds_->editing())
            hidePanel();
    });

    panel_ = new QFrame(grid_);
    panel_->setObjectName(QStringLiteral("pnldetail"));
    panel_->setFrameShape(QFrame::Panel);
    panel_->setFrameShadow(QFrame::Raised);
    panel_->setAutoFillBackground(true);
    auto* form = new QGridLayout(panel_);
    auto* close = new QPushButton(QStringLiteral("X"), panel_);
    close->setObjectName(QStringLiteral("btnclosedetail"));
    close->setFixedWidth(24);
    form->addWidget(close, 0, 2, Qt::AlignRight);
    binder_ = new DataBinder(this);
    int row = 1;
    for (const auto& [field, text] : cfg_.panel) {
        auto* edit = new QLineEdit(panel_);
        edit->setObjectName(QStringLiteral("edit") + field.toLower());
        edit->setMinimumWidth(120);
        form->addWidget(new QLabel(data::translatetext(text), panel_), row, 0);
        form->addWidget(edit, row, 1, 1, 2);
        binder_->bindEdit(edit, field);
        // Lets the function keys work while typing in the panel; eventFilter recognises these
        // boxes by their parent.
        edit->installEventFilter(this);
        ++row;
    }
    if (cfg_.focusField.isEmpty() && !cfg_.panel.isEmpty())
        cfg_.focusField = cfg_.panel.last().first;
    // Cancels on the dataset directly, so no clicked signal follows and the panel has to be hidden
    // here.
    connect(close, &QPushButton::clicked, this, [this] {
        if (ds_)
            runGuarded([&] { ds_->cancel(); });
        hidePanel();
    });
    panel_->hide();
    grid_->installEventFilter(this);

    lay->addWidget(caption);
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(nav_);
    navRow->addStretch();
    lay->addLayout(navRow);
    lay->addWidget(grid_, 1);
}

// The dataset isn't owned; nullptr detaches the pane's parts from it.
void DetailPane::setDataset(data::Dataset* ds) {
    ds_ = ds;
    binder_->setDataset(ds);
    model_->setDataset(ds);
    nav_->setDataset(ds);
    grid_->setDatasetModel(model_);
}

void DetailPane::showPanel() {
    // The panel floats over the whole window, so that a short grid does not cut it.
    QWidget* top = window();
    // setParent hides the widget, so positioning and show come after it.
    if (panel_->parentWidget() != top)
        panel_->setParent(top);
    panel_->adjustSize();
    const QPoint corner = grid_->mapTo(top, QPoint(grid_->width(), 0));
    // Places the panel 24 pixels in from the grid's top right corner, pushed up if it would pass
    // the window's bottom. With the corner at (800, 400), a 300 by 250 panel and a window 600
    // high, it lands at (476, 350).
    const int x = std::max(0, corner.x() - panel_->width() - 24);
    const int y = std::max(0, std::min(corner.y() + 24, top->height() - panel_->height()));
    panel_->move(x, y);
    panel_->show();
    panel_->raise();
    if (QWidget* w = binder_->control(cfg_.focusField))
        w->setFocus();
}

void DetailPane::hidePanel() {
    // The clicked handler calls this after each button that leaves the dataset not editing;
    // without the test, focus would jump to the grid every time.
    if (panel_->isVisible()) {
        panel_->hide();
        grid_->setFocus();
    }
}

bool DetailPane::eventFilter(QObject* watched, QEvent* event) {
    const bool inPanel = watched->parent() == panel_;
    if ((watched == grid_ || inPanel) && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (key(k->key(), k->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool DetailPane::key(int key, Qt::KeyboardModifiers modifiers) {
    using B = DatasetNavigator;
    const bool ctrl = modifiers == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_F2:
        nav_->press(B::Edit);
        return true; // the navigator's click shows the panel
    case Qt::Key_F6: // deletes without asking
        // Calls the dataset itself because the navigator's delete may ask first. A row still being
        // inserted can be deleted even when no row is stored.
        if (ds_ && ds_->active() && (!ds_->isEmpty() || ds_->editing()))
            runGuarded([&] { ds_->deleteRecord(); });
        return true;
    case Qt::Key_F7:
    case Qt::Key_F8:
        if (onPrint)
            onPrint(key == Qt::Key_F7);
        return true;
    case Qt::Key_F10:
        nav_->press(B::Insert);
        return true;
    case Qt::Key_F11:
        nav_->press(B::Refresh);
        return true;
    case Qt::Key_F12:
        // The before-action check commits only the grid cell, so the panel's boxes are written
        // here. If either refuses its text, nothing is posted.
        if (!grid_->commitEdit() || !binder_->writeAll())
            return true;
        nav_->press(B::Post);
        return true;
    case Qt::Key_Escape:
        // One step per press: cancel the edit, else hide the panel, else ask the window to close.
        if (ds_ && ds_->editing()) {
            nav_->press(B::Cancel);
            hidePanel();
        } else if (panel_->isVisible()) {
            hidePanel();
        } else if (onClose) {
            onClose();
        }
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Without Ctrl the key goes on to the focused widget, so the grid still pages normally.
        if (!ctrl)
            return false;
        nav_->press(key == Qt::Key_PageUp ? B::First : B::Last);
        return true;
    default:
        return false;
    }
}

} // namespace zelkor::app
