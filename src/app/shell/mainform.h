#pragma once

// The main window: the panel with the current well and scenario, the title
// lines, the main menu, and the multiple-document area every child window
// opens in. It is the host of showform and its kin, and the one place the
// program is started and closed.
//
// Start-up runs inside the constructor, as the window is visible from its
// creation: the start-up directory is checked (started() is false when a
// required file is missing; the program must end then), the splash window
// names each step, and the last well and scenario are reopened.
//
// Long-lived dialogs (the well and scenario lists, the unit, backup and
// restore dialogs ...) are created on first use, once, and kept. The backup
// dialog ("dfbackup") answers the shutdown with its modal result: Ok (backup
// done) and Cancel (its "Exit" button, Esc) let the program end; any other
// result (its skip button, its close box) keeps it open.

#include "common/forms.h"
#include "shell/translateform.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <span>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QToolButton;

namespace zelkor::app {

class Tsplash;

class Tmfmain : public QMainWindow, public FormHost {
    Q_OBJECT
public:
    // startdir: the start-up directory (the current directory when empty).
    explicit Tmfmain(const QString& startdir = QString(), QWidget* parent = nullptr);
    ~Tmfmain() override;

    // False when the start-up directory lacked a required file: the user has
    // been told and nothing was written.
    bool started() const { return started_; }

    // FormHost
    QWidget* showform(const QString& formName) override;
    QWidget* showdetailform(const QString& formName) override;
    void closeform(const QString& formName) override;
    void closeallforms() override;
    void showreport(const QString& reportCode) override;
    void showhelp(const QString& helpCode) override;

    // A detail window for a header code (handed over in xcode).
    QWidget* showdetailform(const QString& formName, const QString& headerCode);
    // Closes the first child window of that name; false when none is open.
    bool closeformnamed(const QString& formName);
    // Closes every child window; false when one refused (it stays open).
    bool closeall();
    // Shows a long-lived dialog modally (created on first use and kept);
    // returns its modal result, 0 when the dialog does not exist.
    int showmodal(const QString& formName);
    // Shows a long-lived window without blocking.
    QWidget* showmodeless(const QString& formName);

    // Font scaling of a window when font selection is on.
    static void scaleform(QWidget* form);
    // Lets the user change the USER column and check box of a library editor.
    static void allowedit(QAbstractItemView* grid, QAbstractButton* check);

    // Mode-dependent menu visibility; editlib follows developer mode.
    void setmenus();

    // The well and scenario selections of the panel.
    void cbowellchange();
    void cboscenChange();
    // Starts the deferred well reload (100 ms).
    void startwellreload();

    // The open child windows.
    QList<QMdiSubWindow*> childwindows() const;
    QMdiArea* mdiarea() const { return mdi_; }
    QAction* menuitem(const QString& name) const;
    QMenu* menunamed(const QString& name) const;

    // One entry of the main menu; menuentries() lists them in mainform.cpp.
    struct MenuEntry {
        enum Open { Menu, Child, Modal, Modeless, Handler, Nothing };
        enum Flag : unsigned {
            Hidden = 1,                // never shown
            Developer = 2,             // shown in developer mode
            DeveloperOrTranslator = 4, // shown in developer or translator mode
            Translating = 8,           // shown with a language, in developer or translator mode
            Scenario = 16,             // needs an open scenario (a menu: all its items)
            CloseAll = 32,             // closes every child window first; stops when one refuses
            ClearFlag = 64,            // clears the context flag first
            ClearCode = 128,           // clears the context code first
        };
        const char* parent; // the menu's name; "" for the menu bar
        const char* name;   // object name; "-" for a separator
        const char* caption = "";
        Open open = Nothing;
        const char* form = nullptr; // the window it opens (Child, Modal, Modeless) or stands for
        unsigned flags = 0;
        void (Tmfmain::*handler)() = nullptr; // Handler
    };
    static std::span<const MenuEntry> menuentries();

    // The three ways to close (the close box is QWidget::close()).
    void miexitClick();
    void button1Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // F1 that no child window used: the main window's help page.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void runmenuentry(const MenuEntry& e);
    void buildwindowlist(QMenu* window);
    void miwellsClick();
    void miscenariosClick();
    void mideveloperClick();
    void mibackupClick();
    void milibimpClick();
    void mitileClick();
    void micascadeClick();
    void milanguageClick();
    void showtranslatemenu();

    FormTranslator formtranslator_;
    void creationstep(const QString& startdir);
    void showstep();
    void buildpanel();
    void buildmenus();
    void updatemenuenabling();
    void refreshpanel();
    void chktranslateClick();
    void fittitlelines();
    void miunitsClick();
    void mnubitmapClick();
    void mdichild(QWidget* w);
    QWidget* place(QWidget* w);
    QMdiSubWindow* findchild(const QString& formName) const;
    QWidget* dialog(const QString& formName);
    bool askbackup();

    bool started_ = false;
    Tsplash* splash_ = nullptr;
    bool closing_ = false;
    QMdiArea* mdi_ = nullptr;
    QWidget* panel_ = nullptr;
    QToolButton* btnhelp_ = nullptr;
    QPushButton* btnwell_ = nullptr;
    QComboBox* cbowell_ = nullptr;
    QLabel* labwell_ = nullptr;
    QPushButton* btnscenlist_ = nullptr;
    QComboBox* cboscen_ = nullptr;
    QLabel* labscen_ = nullptr;
    QLabel* labstart_ = nullptr; // how to begin, while no well is open
    QCheckBox* chktranslate_ = nullptr;
    QLabel* lablang_ = nullptr;
    QPushButton* button1_ = nullptr;
    QTimer timerwell_;
    QHash<QString, QPointer<QWidget>> dialogs_;
};

} // namespace zelkor::app
