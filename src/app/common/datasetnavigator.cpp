/*
 * Turns one dataset's state and cursor position into the enabled flags of ten buttons, and button
 * presses into calls on that dataset. Observer callbacks and setters end in updateButtons, which
 * reads the dataset afresh and keeps nothing. A press passes the enabled check, then the
 * before-action check, then runs its operation under runGuarded. Every path emits clicked, so a
 * listener has to look at the dataset's state to learn whether the action took effect.
 */
#include "common/datasetnavigator.h"

#include "common/datasetmodel.h"
#include "common/messages.h"
#include "data/sink.h"

#include <QHBoxLayout>

namespace zelkor::app {

using data::DatasetState;

namespace {
// Entries are looked up by position with the Button value, so the table has to keep the enum's
// order.
struct ButtonText {
    const char* name;
    const char* glyph;
    const char* hint;
};
// The glyphs stand in for the platform's navigator bitmaps; the hints are its own.
const ButtonText kButtons[DatasetNavigator::kButtonCount] = {
    {"nbFirst", "|\u25C0", "First record"}, {"nbPrior", "\u25C0", "Prior record"},
    {"nbNext", "\u25B6", "Next record"},    {"nbLast", "\u25B6|", "Last record"},
    {"nbInsert", "+", "Insert record"},     {"nbDelete", "\u2212", "Delete record"},
    {"nbEdit", "\u25B2", "Edit record"},    {"nbPost", "\u2714", "Post edit"},
    {"nbCancel", "\u2716", "Cancel edit"},  {"nbRefresh", "\u21BB", "Refresh data"},
};
} // namespace

DatasetNavigator::DatasetNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DBNavigator"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kButtons[i].name));
        b->setText(QString::fromUtf8(kButtons[i].glyph));
        b->setToolTip(QString::fromLatin1(kButtons[i].hint));
        // A click leaves the keyboard focus where it was, so an open editor isn't closed by losing
        // it; the before-action check is the place to commit its text.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(24);
        connect(b, &QToolButton::clicked, this, [this, i] { press(Button(i)); });
        lay->addWidget(b);
        buttons_[size_t(i)] = b;
    }
    updateButtons();
}

DatasetNavigator::~DatasetNavigator() = default;

void DatasetNavigator::setDataset(data::Dataset* ds) {
    observe(ds);
    updateButtons();
}

// Visibility is separate from enabling: press looks only at isEnabled, so a hidden button can
// still be pressed from code.
void DatasetNavigator::setVisibleButtons(std::initializer_list<Button> buttons) {
    for (auto* b : buttons_)
        b->setVisible(false);
    for (Button b : buttons)
        buttons_[size_t(b)]->setVisible(true);
}

void DatasetNavigator::setReadOnly(bool on) {
    readOnly_ = on;
    updateButtons();
}

void DatasetNavigator::updateButtons() {
    const bool active = observed() && observed()->active();
    const bool editing = active && observed()->editing();
    const bool inserting = active && observed()->state() == DatasetState::Insert;
    const int rec = active ? observed()->recNo() : 0;
    const int count = active ? observed()->recordCount() : 0;
    // Record numbers count from 1: on row 1 of 5 only the forward moves are enabled, on row 5 only
    // the backward ones. A row being inserted counts as lying after the stored rows, so one stored
    // row is enough to go back.
    const bool canPrior = active && (inserting ? count > 0 : rec > 1);
    const bool canNext = active && !inserting && rec > 0 && rec < count;
    buttons_[First]->setEnabled(canPrior);
    buttons_[Prior]->setEnabled(canPrior);
    buttons_[Next]->setEnabled(canNext);
    buttons_[Last]->setEnabled(canNext || (inserting && count > 0));
    buttons_[Insert]->setEnabled(active && !readOnly_);
    buttons_[Delete]->setEnabled(active && !readOnly_ && (count > 0 || inserting));
    buttons_[Edit]->setEnabled(active && !readOnly_ && !editing);
    // Read only isn't consulted here, so an edit already open can still be posted or cancelled.
    buttons_[Post]->setEnabled(editing);
    buttons_[Cancel]->setEnabled(editing);
    buttons_[Refresh]->setEnabled(active);
}

void DatasetNavigator::press(Button b) {
    if (!observed() || !observed()->active() || !buttons_[size_t(b)]->isEnabled()) {
        emit clicked(b);
        return;
    }
    // Cancel and delete skip the check because they discard the row; text that can't be stored
    // must not block them.
    if (before_ && b != Cancel && b != Delete && !before_()) {
        emit clicked(b);
        return;
    }
    data::Dataset& ds = *observed();
    runGuarded([&] {
        switch (b) {
        case First:
            ds.first();
            break;
        case Prior:
            ds.prior();
            break;
        case Next:
            ds.next();
            break;
        case Last:
            ds.last();
            break;
        case Insert:
            // A second insert keeps the row already pending.
            if (ds.state() != DatasetState::Insert)
                ds.append();
            break;
        case Delete:
            if (!confirmDelete_ || confirm(data::translatetext(QStringLiteral("Delete record?"))))
                ds.deleteRecord();
            break;
        case Edit:
            ds.editIfNeeded();
            break;
        case Post:
            ds.postIfNeeded();
            break;
        case Cancel:
            ds.cancel();
            break;
        case Refresh:
            if (refresh_) {
                refresh_();
            } else {
                ds.disableControls();
                ds.enableControls();
            }
            break;
        }
    });
    // Also reached when runGuarded ended the operation early, so the buttons match the resulting
    // state before listeners run.
    updateButtons();
    emit clicked(b);
}

} // namespace zelkor::app
