#pragma once

// "Path Sampling and Tortuosity Wizard": the sections of `pcsect` edited in a
// grid with a floating panel, the run that builds the calculation path from
// them, and a review page of the path it made.

#include "data/dataset.h"

#include <QDialog>

#include <map>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zelkor::app {

class DataBinder;
class DatasetGrid;
class DatasetModel;
class DatasetNavigator;

class Tdftortwiz : public QDialog {
    Q_OBJECT
public:
    explicit Tdftortwiz(QWidget* parent = nullptr);
    ~Tdftortwiz() override;

    data::Dataset& table1() { return table1_; }
    data::Dataset& table2() { return table2_; }
    bool changed() const { return changed_; }

    // The window's commands, as its buttons and keys run them.
    void btncreateClick();
    void btncalcClick();
    // A plot button (btn3d, btnplan ...): saves the path shown, builds the
    // standard path plot named after the button and opens the path plot
    // window in plan mode.
    bool btnplanClick(const QString& buttonName);
    void preset(int index); // 0 "Poor", 1 "Medium", 2 "Good"
    void showPanel();
    void hidePanel();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildSectionsPage();
    QWidget* buildReviewPage();
    void buildPanel(QWidget* area);
    void formShow();
    void formClose();
    void showPath();
    void setStatus(const QString& text);

    void beforeInsert();
    void afterInsert();
    void afterScroll();
    void radioClick(QRadioButton* rb);
    void navigatorClick(int button);
    bool gridKey(QKeyEvent* key);
    void escape();
    void closePanel();

    data::Dataset table1_;
    data::Dataset table2_;
    bool loading_ = false;
    bool changed_ = false;
    double proposedTop_ = 0.0;
    double proposedBottom_ = 0.0; // the bottom depth box, read as a section is inserted
    bool ftrans_ = false;
    bool running_ = false;

    QTabWidget* pagewiz_ = nullptr;
    QLabel* labstatus_ = nullptr;
    QLineEdit* editbot_ = nullptr;
    QLineEdit* editplandir_ = nullptr;
    QList<QLabel*> depthLabels_;
    QList<QLabel*> doglegLabels_;
    DatasetNavigator* nav1_ = nullptr;
    DatasetNavigator* nav2_ = nullptr;
    DatasetModel* model1_ = nullptr;
    DatasetModel* model2_ = nullptr;
    DatasetGrid* grid1_ = nullptr;
    DatasetGrid* grid2_ = nullptr;
    QFrame* pnledit_ = nullptr;
    DataBinder* binder_ = nullptr;
    // The radio buttons of each code field, by object name.
    std::map<QString, QString> radioField_;
    QList<QRadioButton*> radios_;
    QPoint dragStart_;
    bool dragging_ = false;
};

} // namespace zelkor::app
