#pragma once

// "Path Details": the survey stations of one of the scenario's three well
// paths (the calculation path, the planned path or the actual path) in the
// table editor, with the path tools: survey calculations, import from a text
// file, removal of duplicate stations and the copy from another scenario; and
// the scenario's surface reference and 3D plot parameters.

#include "common/tableeditor.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelkor::app {

class PathModel;

class Ttfpath : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfpath(QWidget* parent = nullptr);
    ~Ttfpath() override;

    // The table shown: "path", "planpath" or "actpath".
    const QString& currentpath() const { return config().table; }
    // Shows a path table (as its radio button does), from memory.
    void showpath(const QString& table);

    // The origin check: offers to add a station at the surface when the
    // first station lies deeper; false when one was added.
    bool chksurf();

    void btncalcClick();
    void btnremoveClick();
    void btnimportClick();
    void btncopyClick();
    // A plot button (btnplan, btn3d ...): saves the table shown, builds the
    // standard path plot named after the button and opens the path plot window.
    bool btn3dClick(const QString& buttonName);

protected:
    void afterFill() override;
    void rowPosted() override;
    void rowInserted() override;
    void panelShown(bool inserting) override;
    void closing() override;
    bool handleKey(QKeyEvent* key, bool inPanel) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildPathPanel();
    // Reads the table shown afresh from its file into the copy.
    void reloadFromFile();
    void redisplay();
    void placePanel();
    void dropUntypedStation();
    void printPath(bool withoutPreview);
    void runForm(const QString& formName);

    // The scenario record's values edited here.
    void showScenarioValues();
    void scenarioValueEdited(QLineEdit* box);
    // False when a box is refused or the record does not post.
    bool saveScenarioRecord();
    // Every scenario box that can be typed in reads whole; otherwise the first
    // that does not is refused with its message and false is returned.
    bool scenarioBoxesRead();

    PathModel* pathModel_ = nullptr;
    QRadioButton *rbplanpath_ = nullptr, *rbactpath_ = nullptr, *rbpath_ = nullptr;
    QLineEdit *editnorthref_ = nullptr, *editeastref_ = nullptr, *edittvdref_ = nullptr;
    QLineEdit *editelevfact_ = nullptr, *editrotfact_ = nullptr, *editplandir_ = nullptr;
    QLabel* labsurf_ = nullptr;
    bool firstShow_ = true;
    bool inserted_ = false;      // a row was inserted; cleared by "X"
    bool postingInsert_ = false; // the row being posted is a new one
    // The values the next station opened with after a post; empty when the
    // pending row was not opened that way.
    QVariantList nextStation_;
    bool scenarioDirty_ = false;
    bool checkingBoxes_ = false;
    bool closeAllowed_ = false;
};

} // namespace zelkor::app
