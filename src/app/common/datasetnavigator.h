#pragma once

// The record navigator: ten buttons acting on one dataset, each enabled only
// where its action makes sense for the dataset's state and position.

#include "data/dataset.h"

#include <QToolButton>
#include <QWidget>

#include <array>
#include <functional>

namespace zelkor::app {

class DatasetNavigator : public QWidget, public data::DatasetObserver {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int kButtonCount = 10;

    explicit DatasetNavigator(QWidget* parent = nullptr);
    ~DatasetNavigator() override;

    void setDataset(data::Dataset* ds);
    data::Dataset* dataset() const { return observed(); }

    // Buttons not listed are hidden.
    void setVisibleButtons(std::initializer_list<Button> buttons);
    QToolButton* button(Button b) const { return buttons_[size_t(b)]; }
    // Asks "Delete record?" before deleting (on by default).
    void setConfirmDelete(bool on) { confirmDelete_ = on; }
    // Insert, delete and edit are disabled when read only.
    void setReadOnly(bool on);
    // Runs before every button but cancel and delete; false stops the button
    // (a grid cell whose text was refused, for example).
    void setBeforeAction(std::function<bool()> check) { before_ = std::move(check); }
    // What refresh does; by default it redisplays the dataset's rows.
    void setRefreshAction(std::function<void()> action) { refresh_ = std::move(action); }

    // Presses a button (what a click does).
    void press(Button b);
    // Enables the buttons for the dataset's state.
    void updateButtons();

signals:
    // After the button's own action has run (also when it was refused).
    void clicked(zelkor::app::DatasetNavigator::Button button);

private:
    void datasetReset() override { updateButtons(); }
    void datasetCursorMoved() override { updateButtons(); }
    void datasetStateChanged() override { updateButtons(); }

    std::array<QToolButton*, kButtonCount> buttons_{};
    bool confirmDelete_ = true;
    bool readOnly_ = false;
    std::function<void()> refresh_;
    std::function<bool()> before_;
};

} // namespace zelkor::app
