/*
 * Asks for the vertical section azimuth and recalculates the survey table named in the context's
 * `xcode`. OK reads the azimuth, runs the calculation with a progress label, saves the azimuth
 * only if that succeeded, and then raises `xflag` for the caller. The calculation lets window
 * events run, so `busy_` keeps the dialog from being closed or started again meanwhile. The dialog
 * is shared between uses, so showEvent resets its fields each time it appears.
 */
#include "wellbore/tdfdogleg.h"

#include "common/dialogparts.h"
#include "common/eventpump.h"
#include "common/forms.h"
#include "common/messages.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "wellbore/pathtable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

namespace {

QLabel* wrappedLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Silent on success, so a status can be passed without testing it first.
void tell(const Status& out) {
    if (!out)
        showmessage(out.message());
}

} // namespace

Tdfdogleg::Tdfdogleg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfdogleg"));
    setWindowTitle(QStringLiteral("Survey calculations"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(
        QStringLiteral("This option uses the Minimum Curvature Method to determine the well path and doglegs from the "
                       "Depth, Inclination and Azimith values for the survey points"),
        this));
    layout->addWidget(wrappedLabel(QStringLiteral("Dogleg, North, East, TVD and Horizontal Projection values will be "
                                                  "calculated for the entire depth range. "),
                                   this));

    auto* row = new QHBoxLayout;
    auto* cap = new QLabel(QStringLiteral("Vertical section azimuth"), this);
    editplandir_ = new QLineEdit(this);
    editplandir_->setObjectName(QStringLiteral("editplandir"));
    cap->setBuddy(editplandir_);
    row->addWidget(cap);
    row->addWidget(editplandir_);
    row->addStretch();
    layout->addLayout(row);

    labprogress_ = new QLabel(this);
    labprogress_->setObjectName(QStringLiteral("labprogress"));
    layout->addWidget(labprogress_);

    auto* buttons = new QHBoxLayout;
    btnok_ = new QPushButton(QStringLiteral("OK"), this);
    btnok_->setObjectName(QStringLiteral("btnok"));
    btnok_->setDefault(true);
    btncancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    btncancel_->setObjectName(QStringLiteral("btncancel"));
    btnhelp_ = new QPushButton(QStringLiteral("&Help"), this);
    btnhelp_->setObjectName(QStringLiteral("btnhelp"));
    buttons->addStretch();
    buttons->addWidget(btnok_);
    buttons->addWidget(btncancel_);
    buttons->addWidget(btnhelp_);
    layout->addLayout(buttons);

    connect(btnok_, &QPushButton::clicked, this, &Tdfdogleg::okClick);
    connect(btncancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnhelp_, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("dogleg")); });
}

// The table name travels through the context, because the dialog is shared and okClick reads the
// name only when OK is pressed.
int Tdfdogleg::showfor(const QString& table, QWidget* parent) {
    shell::context().xcode = table;
    return dfdogleg(parent).exec();
}

void Tdfdogleg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    data::Dataset* scenario = data::store().find(QStringLiteral("scenario"));
    // The tests run left to right, so the record is not touched unless the scenario table is there
    // and open. If any of them fails the box is blank, which OK reads as 0.
    const bool hasPlandir =
        scenario && scenario->active() && !scenario->isEmpty() && scenario->findField(QStringLiteral("plandir"));
    editplandir_->setText(hasPlandir ? scenario->asString(QStringLiteral("plandir")) : QString());
    labprogress_->clear();
    btnok_->setEnabled(true);
}

void Tdfdogleg::okClick() {
    // Events run during the calculation, so a second click could arrive here before the first has
    // finished.
    if (busy_)
        return;
    // A direction that does not read whole is refused before the file is touched;
    // a blank one is 0.
    double plandir = 0;
    if (!boxnumber(editplandir_, QStringLiteral("Vertical section azimuth"), plandir))
        return;
    busy_ = true;
    btnok_->setEnabled(false);
    btncancel_->setEnabled(false);
    const QString table = shell::context().xcode;

    EventPump events;
    wellbore::SurveyCalcOptions options;
    options.vsectAzimuth = plandir;
    const QString processing = data::translatetext(QStringLiteral("Processing"));
    options.progress = [&](double depth) {
        if (!events.due())
            return;
        // The depth is multiplied by the length factor of the current units for display only: with
        // a factor of 2, a depth of 1000 would show as 2000.
        labprogress_->setText(processing + u' ' + data::floattext(depth * data::units().lnfac(), 8, 2));
        events.pump();
    };

    // The azimuth is saved only after the table has been calculated, so a failed run leaves the
    // scenario's old value in place.
    Status out = wellbore::calculatepathfile(table, options);
    if (out)
        out = wellbore::saveplandir(plandir);
    // Cleared before the outcome is reported, so that after a failure the dialog can be closed or
    // OK tried again. On success OK stays disabled until showEvent enables it for the next use.
    busy_ = false;
    btncancel_->setEnabled(true);
    if (!out) {
        tell(out);
        btnok_->setEnabled(true);
        return;
    }
    // Tells the scenario window that the scenario record changed on disk.
    shell::context().xflag = true;
    accept();
}

// Without a parent the active window takes its place.
Tdfdogleg& dfdogleg(QWidget* parent) {
    return sharedDialog<Tdfdogleg>(parent ? parent->window() : QApplication::activeWindow());
}

// Cancel, Esc and the window's close button all come through here, so this one test covers them.
void Tdfdogleg::reject() {
    // The walk lets events run for its progress label; a close then would
    // leave the table half saved.
    if (!busy_)
        QDialog::reject();
}

} // namespace zelkor::app
