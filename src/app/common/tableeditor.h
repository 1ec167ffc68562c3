#pragma once

// The table editor: one window that edits one global table through its
// display copy. A grid, a record navigator, a floating edit panel of bound
// controls, a "Go to" box and print, preview, help and exit buttons; the
// function-key map; a row check before every post that lists every problem in
// one message; and a commit after every post and on close that writes the
// whole copy back into the global table in stored units and saves its file.
//
// Concrete editors configure it (table, definition, caption, columns, panel
// fields, report and help codes, row check, extra buttons) and override the
// virtual steps only where their window departs from the pattern.

#include "common/binding.h"
#include "common/busy.h"
#include "common/datasetmodel.h"
#include "common/datasetnavigator.h"
#include "data/dataset.h"

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QKeyEvent;

class QHBoxLayout;
class QGridLayout;
class QTabWidget;
class QVBoxLayout;
class QKeyEvent;

namespace zelkor::app {

// A control of the edit panel.
struct PanelField {
    enum class Kind { Auto, Edit, Combo, EditableCombo, Lookup, Check };
    QString field{};
    QString caption{};
    Kind kind = Kind::Auto; // Auto: a check box for a Boolean field, else an edit box
    int width = 0;          // characters; 0: from the field's size
    int unitType = -1;      // unit label category; -1: the field's own unit type, 0: none
    bool readOnly = false;
    bool upperCase = false;
    QStringList items{};           // Combo, EditableCombo
    data::Dataset* list = nullptr; // Lookup: the rows offered, their keyField written
    QString keyField{}, listField{};
    QString name{}; // the control's object name; default "edit" + the field in lower case
    // Where the control goes in a large panel: a page of the panel's page
    // control (its object name, one of the config's pages; empty: above the
    // pages) and a column of caption/control/unit triples there.
    QString page{};
    int column = 0;
    QString heading{}; // a bold heading in the row above the control
    // An edit box shown and read through a format (binding.h).
    FieldFormat format{};
    QColor background{}; // a read-only control's background; invalid: the window's
};

// A panel field by field, caption and place: its column, its control's object
// name (null: the default) and its page (null: above the pages).
PanelField panelField(const char* field, const char* caption, int column = 0, const char* name = nullptr,
                      const char* page = nullptr);

// A page of the edit panel's page control: object name and caption.
struct PanelPage {
    QString name;
    QString caption;
};

// Where the table's file lives.
enum class TableHome { Scenario, Well, System };

struct TableEditorConfig {
    QString formName;   // object name ("tfannwts")
    QString table;      // the global table
    QString definition; // the definition name; default: the table's own (planpath -> path)
    QString title;      // the window caption
    QString reportCode; // three letters for showreport
    QString helpCode;
    QList<DatasetColumn> columns; // the grid, in order
    QList<PanelField> panel;      // the edit panel; empty: one per grid column
    bool hasPanel = true;
    QList<PanelPage> pages; // the edit panel's page control, when its fields need one
    QString pagesName;      // the page control's object name
    QString sequenceField;  // shows the renumber button
    QStringList notes;      // the maroon notes of the top panel
    QStringList panelNotes; // notes under the edit panel's fields
    TableHome home = TableHome::Scenario;
    bool library = false;    // delivered rows (USER false) are protected
    bool copyButton = false; // "Cop&y" from another scenario
    // A read-only window: the grid shows the copy, nothing is edited or
    // written back; the panel (built by the window itself) only shows the row.
    bool readOnly = false;
    // F3 in the edit panel drops down the focused combo box (and does nothing
    // in other boxes) instead of focusing the grid.
    bool f3DropsDown = false;
    QString copyTitle;                               // the copy dialog's title; default: the window's caption
    QString searchCaption = QStringLiteral("Go to"); // the caption of the search box
    // The problems of the row being posted (untranslated texts); none: it is stored.
    std::function<QStringList(data::Dataset& row, bool inserting)> rowCheck;
};

// The configuration of an editor, its names filled in: form (object name),
// table, caption and report code, and where the table lives. The help code
// is set where the window is (the help pages' check reads it there).
TableEditorConfig editorconfig(const char* form, const char* table, const char* title, const char* report,
                               TableHome home = TableHome::Scenario);
// The configuration of an editor over a system table, its names and help
// code filled in.
TableEditorConfig systemeditorconfig(const char* form, const char* table, const char* title, const char* report,
                                     const char* help);

// The message a refused row shows: every problem, then the fixed sentences.
QString rowCheckMessage(const QStringList& problems);

// PageUp and PageDown in an editor over ds: nothing while inserting; with Ctrl
// alone the first or last row; in an edit box the row before or after; else
// the grid pages itself. False when the key is left to others.
bool pagerow(const QKeyEvent* k, data::Dataset& ds, bool inserting, bool inBox);

class TableEditor : public QWidget {
    Q_OBJECT
public:
    explicit TableEditor(TableEditorConfig config, QWidget* parent = nullptr);
    ~TableEditor() override;

    const TableEditorConfig& config() const { return cfg_; }
    data::Dataset& table1() { return table1_; }
    data::Dataset& stored();
    DatasetModel* model() const { return model_; }
    DatasetGrid* grid() const { return grid_; }
    DatasetNavigator* navigator() const { return nav_; }
    DataBinder* binder() const { return binder_; }
    QLineEdit* searchBox() const { return search_; }
    QFrame* editPanel() const { return panel_; }
    // The edit panel's grid: a row per panel field (caption, control, unit
    // label in columns 0 to 2), for editors that add controls of their own.
    QGridLayout* panelLayout() const { return panelGrid_; }
    QWidget* panelControl(const QString& field) const { return binder_->control(field); }
    QLabel* unitLabel(const QString& field) const;
    // A button added to the top panel after the standard ones.
    QPushButton* addButton(const QString& name, const QString& caption);
    QHBoxLayout* topBar() const { return top_; }
    // The edit panel's page control (nullptr without pages) and one page of it.
    QTabWidget* panelPages() const { return pages_; }
    QWidget* panelPage(const QString& name) const;
    void showPanelPage(const QString& name);
    // A widget put in the next row of a column of the panel (or of a page),
    // across the caption, control and unit cells.
    void addPanelWidget(QWidget* w, const QString& page = QString(), int column = 0);
    // The same beside a panel control (by object name), in its unit cell
    // after the unit label.
    void addBesideControl(const QString& controlName, QWidget* w);
    // The column right of the panel's fields: the page control, then whatever
    // a window adds (a side panel).
    QVBoxLayout* panelSide() const { return panelSide_; }

    bool loading() const { return loading_; }
    // The pattern's operations, as the buttons and keys run them.
    void commit();
    void startInsert();
    void startEdit();
    void postRow();
    void cancelRow();
    void deleteRow();
    virtual void print(bool withoutPreview);
    void help();
    void renumber();
    void copyFromScenario();
    void allowEdit(); // library editing on (Ctrl+F9)
    void showPanel();
    void hidePanel();
    // The show steps (run on the first show; callable again to refill).
    void fill();
    // Posts a pending row (a cell still open in the grid first); false when it
    // was refused and is still pending.
    bool postPending();
    // The widget the edit panel floats over (and is kept inside, and dragged
    // across); by default the grid's area. A window made of several editors
    // lets their panels float over all of it.
    void setPanelArea(QWidget* area);
    // Moves the panel over the top left of this editor's grid.
    void placePanelOverGrid();

protected:
    // Asks for another scenario (Tdfluscen) whose directory holds the table;
    // empty when cancelled or when the table file is not there (after a message).
    QString chooseCopyDirectory(const QString& title, const QString& table);
    // Copies the table from another scenario chosen under title into the
    // display copy, saying why when it fails; the directory chosen, empty
    // when cancelled.
    QString copyTableFrom(const QString& title);

    // Show step: the global table into the copy; default: a display copy.
    virtual Status loadCopy();
    // Exit and Esc: the window closes (an editor that is part of a larger
    // window closes that one).
    virtual void closeWindow() { close(); }
    // The row check; the default runs the configured function.
    virtual QStringList checkRow(data::Dataset& row, bool inserting);
    // After the display copy was filled, before the grid takes the focus.
    virtual void afterFill() {}
    // Commit steps 3 and 4: the copy into the global table and its file; a
    // failure is returned, and commit shows it.
    virtual Status storeCopy();
    virtual void rowPosted(); // default: commit
    virtual void rowDeleted() {}
    virtual void rowInserted(); // library editors: USER true
    virtual void panelShown(bool inserting);
    // The field whose control takes the focus when an edit starts.
    virtual QString firstPanelField() const;
    virtual void closing(); // default: commit

    // Wide enough for every grid column and tall enough for some fifteen rows,
    // within the screen.
    QSize sizeHint() const override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The editor's loading bracket: loading() is true while the guard lives
    // and, with freeze, the grid's dataset holds its control updates.
    [[nodiscard]] LoadingGuard loadingScope(bool freeze = true) {
        return LoadingGuard(&loading_, freeze ? &table1_ : nullptr);
    }
    // Keys of the edit panel (inPanel) or of the grid and search box; true when used.
    virtual bool handleKey(QKeyEvent* key, bool inPanel);
    void keepPanelInside();
    // The area the grid and the floating panel share.
    QWidget* gridArea() const { return gridArea_; }
    void watchKeys(QWidget* w, bool inPanel);

    TableEditorConfig cfg_;
    data::Dataset table1_;

private:
    void buildWindow();
    void buildPanel();
    void searchChanged(const QString& text);
    bool libraryRowGuard(bool deleting);
    int unitTypeOf(const QString& field) const;

    DatasetModel* model_ = nullptr;
    DatasetGrid* grid_ = nullptr;
    DatasetNavigator* nav_ = nullptr;
    DataBinder* binder_ = nullptr;
    QLineEdit* search_ = nullptr;
    QFrame* panel_ = nullptr;
    QGridLayout* panelGrid_ = nullptr;
    QHBoxLayout* panelBody_ = nullptr;
    QVBoxLayout* panelSide_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QHash<QString, QGridLayout*> pageGrids_;                         // by page name; "" the main area
    QHash<QString, int> nextRow_;                                    // by page name + "/" + column
    QHash<QString, QPair<QGridLayout*, QPair<int, int>>> unitCells_; // control name -> grid, row, column
    QGridLayout* gridFor(const QString& page);
    int takeRow(const QString& page, int column);
    QWidget* gridArea_ = nullptr;
    QWidget* panelArea_ = nullptr;
    QHBoxLayout* top_ = nullptr;
    QPushButton* btnreseq_ = nullptr;
    QMultiHash<QString, QLabel*> unitLabels_; // by field, lower case
    QHash<QWidget*, bool> keyWatched_;        // control -> in the panel
    bool loading_ = false;
    bool filled_ = false;
    bool placed_ = false;
    bool closed_ = false;
    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace zelkor::app
