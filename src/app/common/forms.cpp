/*
 * Creates, finds and closes windows by form name, and runs modal dialogs. Factories, dialog
 * drivers, the host and the detail opener are held in function-local statics that the free
 * functions share. Calls to show or close go to the host when one is set; otherwise forms become
 * top-level windows, found again by their object name. Factories must therefore be registered
 * before a form is asked for.
 */
#include "common/forms.h"

#include "common/messages.h"
#include "data/hbqutils.h"
#include "shell/context.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QTimer>

namespace zelkor::app {

namespace {
// Built on the first call, so it is ready even for a registration made during static
// initialisation.
QHash<QString, FormFactory>& factories() {
    static QHash<QString, FormFactory> f;
    return f;
}
QHash<QString, DialogDriver>& drivers() {
    static QHash<QString, DialogDriver> d;
    return d;
}
// Returns the pointer by reference so that setFormHost can assign it. The host is not owned and
// must be unset before it is destroyed.
FormHost*& host() {
    static FormHost* h = nullptr;
    return h;
}

QWidget* findTopLevel(const QString& name) {
    // Hidden windows are passed over, including one that was closed and still waits for its
    // deletion.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

void registerForm(const QString& formName, FormFactory factory) {
    // A second registration under the same name replaces the first.
    factories().insert(formName, std::move(factory));
}
bool formRegistered(const QString& formName) {
    return factories().contains(formName);
}

QWidget* createForm(const QString& formName, QWidget* parent) {
    auto it = factories().find(formName);
    if (it == factories().end())
        return nullptr;
    QWidget* w = (*it)(parent);
    // findTopLevel and execdialog go by the object name, so a form that sets another name is not
    // found under formName.
    if (w && w->objectName().isEmpty())
        w->setObjectName(formName);
    return w;
}

void setFormHost(FormHost* h) {
    host() = h;
}
FormHost* formHost() {
    return host();
}

QWidget* showform(const QString& formName) {
    if (host())
        return host()->showform(formName);
    if (QWidget* w = findTopLevel(formName)) {
        w->raise();
        return w;
    }
    QWidget* w = createForm(formName);
    if (w) {
        // The window has no parent to delete it, so it goes when closed; the returned pointer is
        // then invalid.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    return w;
}

namespace {
DetailOpener& detailopener() {
    static DetailOpener opener;
    return opener;
}
} // namespace

void setdetailopener(DetailOpener opener) {
    detailopener() = std::move(opener);
}

QWidget* opendetailform(const QString& formName, const QString& code) {
    // Calling an empty std::function would throw, hence the test.
    return detailopener() ? detailopener()(formName, code) : nullptr;
}

QWidget* showdetailform(const QString& formName) {
    if (host())
        return host()->showdetailform(formName);
    // Unlike showform, this does not look for an open window, so each call creates another.
    QWidget* w = createForm(formName);
    if (w) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    return w;
}

void closeform(const QString& formName) {
    if (host()) {
        host()->closeform(formName);
        return;
    }
    if (QWidget* w = findTopLevel(formName))
        w->close();
}

void closeallforms() {
    // Without a host the windows shown at top level stay open.
    if (host())
        host()->closeallforms();
}

void showreport(const QString& reportCode) {
    if (host())
        host()->showreport(reportCode);
}

void showhelp(const QString& helpCode) {
    if (host())
        host()->showhelp(helpCode);
}

int execdialog(QDialog* dialog) {
    // Looked up by object name, which must be set before this call.
    if (DialogDriver driver = dialogDriver(dialog->objectName())) {
        // Queued, so it runs inside exec()'s own event loop.
        QTimer::singleShot(0, dialog, [d = QPointer<QDialog>(dialog), driver] {
            // The driver may delete the dialog, so the pointer is checked again after it.
            if (d)
                driver(d);
            // A dialog the driver has already closed is no longer visible and keeps its own
            // result.
            if (d && d->isVisible())
                d->done(0);
        });
    }
    return dialog->exec();
}

void setDialogDriver(const QString& formName, DialogDriver driver) {
    if (driver)
        drivers().insert(formName, std::move(driver));
    else
        drivers().remove(formName);
}

DialogDriver dialogDriver(const QString& formName) {
    return drivers().value(formName);
}

std::unique_ptr<QSettings> windowsettings() {
    const QString dir = shell::context().sysdir();
    if (dir.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(data::withSlash(dir) + QStringLiteral("windows.ini"), QSettings::IniFormat);
}

void disableunavailable(QWidget* root) {
    if (!root)
        return;
    // Judged by what is registered now. Buttons are only ever disabled here, so call this after
    // all forms are registered.
    const bool reports = formRegistered(QStringLiteral("dfreport"));
    const bool help = formRegistered(QStringLiteral("dfhelp"));
    if (reports && help)
        return;
    static const QStringList reportButtons = {QStringLiteral("btnprint"), QStringLiteral("btnview"),
                                              QStringLiteral("btnprintstr"), QStringLiteral("btnviewstr")};
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        const QString name = b->objectName();
        if ((!reports && reportButtons.contains(name)) || (!help && name == u"btnhelp"))
            b->setEnabled(false);
    }
}

} // namespace zelkor::app
