#pragma once

// The result-table windows: one read-only window class, configured for the
// torque-and-drag, hydraulics and swab/surge profile and surface tables
// ("tfdrprof", "tfdrsurf", "tfhyprof", "tfhysurf", "tfssprof", "tfsssurf").
// Radio buttons choose the risk kind; its global result table is copied into
// the window's display dataset in the well's display units and shown in a
// read-only grid with a narrow depth grid beside it, a movable detail panel of
// the current row and a red line that explains the five sensitivity cases.
// The profile windows recompute the chosen kind at a typed bit depth ("Recalc",
// "TD", "Csg"); the torque-and-drag surface window can show hookloads and add
// the initial bit and BHA torque. The swab/surge surface window lets the user
// edit, add and delete rows of its copy, which is never written back.
//
// Opening a window never overwrites a saved result: a kind's table is read from
// its file when it is empty in memory; a profile is computed (at the total
// depth, then saved) only when no saved rows exist.

#include "calc/calcinputs.h"
#include "common/tableeditor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zelkor::app {

// One row of a detail panel: a caption, a quantity (a field name; "PUW*" for
// the five cases PUW1 .. PUW5) and the unit label's code ("wt", "tq", "ln",
// "di", "mw", "pr", "fr", "fv", "vl", "hs", "wt/sf", or a literal text after
// "=", empty for none). A caption starting with "#" is a heading.
struct ResultPanelRow {
    QString caption;
    QString quantity;
    QString unit;
};

struct ResultKind {
    QString caption;
    QString code; // "df", "hm", "uv" ...
};

struct ResultWindowSpec {
    QString formName, caption, definition, helpCode, reportCode;
    char family = 'd';    // 'd' torque and drag, 'h' hydraulics, 's' swab/surge
    bool profile = false; // "prof" tables, bit depth and recalculation
    QList<ResultKind> kinds;
    QStringList columns; // tokens: "PUW*", "SINLIM", "PANN*=PrAnn", "SPPP3=SPP3", "BYPF-" (cases 5 to 1)
    QStringList legends; // "{wt}" style unit tags are replaced at show
    QList<ResultPanelRow> panel;
    bool caseHeadings = true;
    bool hookloads = false;    // the two switches of the torque-and-drag surface window
    QStringList noReport;      // kinds whose print and preview do nothing
    bool kindInXcode = true;   // xcode gets the kind
    QStringList tableless;     // kinds that select no table here
    bool enterRecalcs = false; // Enter in the bit-depth box recalculates
    // The copy can be edited (navigator, editing keys, panel boxes); the edits
    // stay in the window and never reach the result table.
    bool editable = false;
};

// The configuration of each window, by form name.
const ResultWindowSpec* resultwindowspec(const QString& formName);
const QList<ResultWindowSpec>& resultwindowspecs();

// The red line under the kind buttons: the five cases of a kind, from the
// scenario record in stored units, in the display units in force; friction
// factors as the cases used them with the given profile (calc::ffcases).
QString riskindexline(char family, QChar letter, bool surface, const calc::ScenarioValues& scen,
                      const std::vector<calc::FrictionRow>& ffprof = {});

class ResultWindow : public TableEditor {
    Q_OBJECT
public:
    explicit ResultWindow(const ResultWindowSpec& spec, QWidget* parent = nullptr);

    const ResultWindowSpec& spec() const { return spec_; }
    QString kind() const;       // the checked kind ("" when none)
    QString kindTable() const;  // its result table
    void selectKind(int index); // as a click on the kind's radio button
    QRadioButton* kindButton(int index) const;
    QLabel* riskLabel() const { return labrisk_; }
    QLineEdit* depthEdit() const { return editpdep_; }
    QCheckBox* hookloadBox() const { return chkhl_; }
    QCheckBox* torqueBox() const { return chktq_; }
    DatasetGrid* depthGrid() const { return leftGrid_; }
    // The text a panel value box shows for a field of the current row.
    QString panelText(const QString& field) const;

    // Recalculation of the checked kind's profile at the bit depth typed.
    void recalc();
    // The box shows the depth the shown profile was computed at.
    void showProfileDepth();
    void recalcAtTd();
    void recalcAtCasing();
    // Recalculates with the bit at the scenario's depth in field.
    void recalcAtScenario(const char* field);

    void print(bool withoutPreview) override;

protected:
    void afterFill() override;
    void closing() override {}
    Status storeCopy() override { return Status::success(); }
    bool handleKey(QKeyEvent* key, bool inPanel) override;
    QString firstPanelField() const override;

private:
    void buildTop();
    void buildResultPanel();
    void refreshPanel();
    void applySwitches();
    QString cellText(const QString& field, const QVariant& v) const;
    QString unitText(const QString& code) const;
    void showKindTable();

    ResultWindowSpec spec_;
    QButtonGroup* kinds_ = nullptr;
    QList<QRadioButton*> kindButtons_;
    QLabel* labrisk_ = nullptr;
    QLineEdit* editpdep_ = nullptr;
    QCheckBox* chkhl_ = nullptr;
    QCheckBox* chktq_ = nullptr;
    DatasetGrid* leftGrid_ = nullptr;
    DatasetModel* leftModel_ = nullptr;
    QList<QPair<QString, QLineEdit*>> panelBoxes_;
    double puAdd_ = 0, soAdd_ = 0, roAdd_ = 0, tqAdd_ = 0;
    int current_ = -1;
};

void registerResultForms();

} // namespace zelkor::app
