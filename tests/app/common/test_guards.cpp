/*
 * Checks the guard that marks a form as loading and the helper that keeps one shared dialog of a
 * type. The guard acts in its constructor and undoes it in its destructor, so the tests end a
 * scope or throw through it and then look at the flag, the dataset, the buttons and the progress
 * bar. The dialog helper is judged by counting constructions before and after its dialog is
 * deleted.
 */
#include "common/busy.h"
#include "common/forms.h"

#include "data/dataset.h"

#include <QDialog>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zelkor;
using namespace zelkor::app;

namespace {

// Counts resets, to show that updates held back by nested guards arrive as a single one.
struct Resets : data::DatasetObserver {
    int resets = 0;
    void datasetReset() override { ++resets; }
};

// The bracket holds the flag and the dataset's updates, gives back the flag's
// earlier value (so brackets nest) and undoes both when an exception passes.
TEST(LoadingGuard, RestoresFlagAndControlsOnEveryWayOut) {
    data::Dataset ds;
    ds.addField("A", data::FieldType::Integer);
    ds.createDataSet();
    Resets seen;
    ds.addObserver(&seen);
    bool loading = false;
    try {
        // The outer guard finds false and sets true; the inner one finds true and gives back true;
        // the outer then gives back false. The dataset's hold has to nest in the same way.
        const LoadingGuard outer(&loading, &ds);
        {
            const LoadingGuard inner(&loading, &ds);
            EXPECT_TRUE(loading);
        }
        EXPECT_TRUE(loading) << "an inner bracket leaves the outer one loading";
        EXPECT_TRUE(ds.controlsDisabled());
        EXPECT_EQ(seen.resets, 0);
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(loading);
    EXPECT_FALSE(ds.controlsDisabled());
    EXPECT_EQ(seen.resets, 1) << "one reset when the controls come back";

    const LoadingGuard flagOnly(&loading, nullptr);
    EXPECT_TRUE(loading);
    EXPECT_FALSE(ds.controlsDisabled());
    // The observer is destroyed before the dataset, so it is taken off the list while both exist.
    ds.removeObserver(&seen);
}

// The buttons a load disables and the progress bar it shows come back as they
// were, an exception passing included; one disabled before stays disabled.
TEST(LoadingGuard, DisablesButtonsAndShowsProgressWhileItHolds) {
    QWidget window;
    auto* load = new QPushButton(&window);
    auto* exportButton = new QPushButton(&window);
    exportButton->setEnabled(false);
    auto* progress = new QProgressBar(&window);
    progress->hide();
    // A child counts as visible only when its window is shown, so the progress check below needs
    // this.
    window.show();
    bool loading = false;
    try {
        const LoadingGuard guard(&loading, nullptr, {load, exportButton}, progress);
        EXPECT_FALSE(load->isEnabled());
        EXPECT_TRUE(progress->isVisible());
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(loading);
    EXPECT_TRUE(load->isEnabled());
    EXPECT_FALSE(exportButton->isEnabled());
    EXPECT_TRUE(progress->isHidden());
}

class Shared : public QDialog {
public:
    explicit Shared(QWidget* parent) : QDialog(parent) { ++made; }
    // Counts constructions of this type; the count goes on to 2 only once the first dialog is
    // gone.
    static inline int made = 0;
};

TEST(SharedDialog, MadeOnceAndAgainOnlyAfterItIsGone) {
    Shared& a = sharedDialog<Shared>();
    a.setWindowTitle("typed");
    EXPECT_EQ(&sharedDialog<Shared>(), &a);
    EXPECT_EQ(sharedDialog<Shared>().windowTitle(), "typed");
    EXPECT_EQ(Shared::made, 1);
    // The helper must notice that its dialog is gone; handing out the old address would be a
    // dangling reference.
    delete &a;
    QWidget owner;
    Shared& b = sharedDialog<Shared>(&owner);
    EXPECT_EQ(Shared::made, 2);
    EXPECT_EQ(b.parentWidget(), &owner);
}

} // namespace
