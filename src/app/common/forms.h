#pragma once

// Windows are created by name. Each window class registers a factory under its
// form name (the class name without the leading "T", lower case: "tfwells");
// showform finds an open child window of that name or creates one. The main
// window is the host: it places child windows in its MDI area. Without a host
// (tests) windows are shown as top-level windows.

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QWidget>

#include <functional>

class QDialog;
#include <memory>

namespace zelkor::app {

using FormFactory = std::function<QWidget*(QWidget* parent)>;

void registerForm(const QString& formName, FormFactory factory);
bool formRegistered(const QString& formName);
// A new window of the form (no lookup among open ones); nullptr when unknown.
QWidget* createForm(const QString& formName, QWidget* parent = nullptr);

class FormHost {
public:
    virtual ~FormHost() = default;
    virtual QWidget* showform(const QString& formName) = 0;
    virtual QWidget* showdetailform(const QString& formName) = 0;
    virtual void closeform(const QString& formName) = 0;
    virtual void closeallforms() = 0;
    virtual void showreport(const QString& reportCode) = 0;
    virtual void showhelp(const QString& helpCode) = 0;
};
void setFormHost(FormHost* host);
FormHost* formHost();

// Through the host when there is one.
QWidget* showform(const QString& formName);
QWidget* showdetailform(const QString& formName);
void closeform(const QString& formName);
void closeallforms();
void showreport(const QString& reportCode);
void showhelp(const QString& helpCode);

// Opens a plot definition detail editor (curves, notes, lines, shading) on a
// detail code (plot padded to 10, graph in 2) as the plot definition area
// does it (it sets the opener when it registers its forms); the plot windows,
// below that area, open the editors through this. Nothing without an opener.
using DetailOpener = std::function<QWidget*(const QString& formName, const QString& code)>;
void setdetailopener(DetailOpener opener);
QWidget* opendetailform(const QString& formName, const QString& code);

// Runs a form's modal dialog (QDialog::exec) through the dialog driver of its
// form name when one is set.
int execdialog(QDialog* dialog);
// Tests: the dialog of this form name is handed to the driver as soon as its
// exec() has started (it is up and modal); a dialog the driver leaves open is
// then closed with ModalResult::None, so no test ever waits for a user. An
// empty driver removes it.
using DialogDriver = std::function<void(QDialog*)>;
void setDialogDriver(const QString& formName, DialogDriver driver);
DialogDriver dialogDriver(const QString& formName);

// The one instance of a dialog that is created on first use and kept, with the
// values typed into it, for the rest of the session (P10). The parent is used
// only when the dialog is made: with one, the dialog lives as long as it;
// without, it is top level and deleted when the application quits.
template <class T> T& sharedDialog(QWidget* parent = nullptr) {
    static QPointer<T> dialog;
    if (!dialog) {
        dialog = new T(parent);
        if (!parent && qApp)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog.data(), &QObject::deleteLater);
    }
    return *dialog;
}

// Registers every window class of the program (allforms.cpp): each area has one
// register function listed there. (Static registration objects would be dropped
// by the linker from a static library.)
void registerAllForms();

// Where the user left each window (geometry, maximised), kept with the data
// in "windows.ini" in the start-up directory; nullptr without one.
std::unique_ptr<QSettings> windowsettings();

// Print, preview and help buttons (btnprint, btnview, btnhelp ...) under
// root are disabled while the report or help window is not part of the
// program, as their menu items are, instead of answering "not available".
void disableunavailable(QWidget* root);

} // namespace zelkor::app
