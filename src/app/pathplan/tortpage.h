#pragma once

// "Add tortuosity": the sections of the calculation path edited on the
// planning window's page, through the page's display copy `tort` of `pcsect`
// (display units, read at the first entry after each showing of the window),
// and the run that builds the calculation path `path` from them. The host window gives the depth of the last planned station, the
// vertical-section azimuth, and refreshes its path table and preview after a run.

#include "data/dataset.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelkor::app {

class DataBinder;
class DatasetGrid;
class DatasetModel;
class DatasetNavigator;

class TortPage : public QWidget {
    Q_OBJECT
public:
    explicit TortPage(QWidget* parent = nullptr);
    ~TortPage() override;

    std::function<double()> pathTD;  // depth of the last displayed station, display units
    std::function<double()> vsazi;   // vertical-section azimuth of the run, degrees
    std::function<void()> afterRun;  // the host shows the new path and redraws

    // The window was shown again: the next entry reads `pcsect` afresh.
    void windowShown() { stale_ = true; }
    data::Dataset& tort() { return tort_; }

    // Entering the page: a first section from 0 to the planned path's end with
    // the "Good" preset when there is none, then the standard plots checked.
    void enter(QString& plotcode);
    // Calculate on this page; true when the calculation path was made.
    bool calctort();
    // 0 "Poor", 1 "Medium", 2 "Good".
    void preset(int index);
    // "Path TD": the section bottom at the end of the planned path.
    void btnpathtdClick();
    // The source or method radio buttons (their code is the third letter of the name).
    void radioClick(QRadioButton* rb);

    // The standard path plots with the planned and the calculation path,
    // regenerated when one is missing; the plot code defaults to "COMPOSITE".
    static void check_tort_plots(QString& plotcode);

    QLabel* labstatus = nullptr;
    DatasetNavigator* nav = nullptr;
    DatasetGrid* grid = nullptr;

private:
    void attach();
    void load();
    void afterInsert();
    void afterScroll();
    void setStatus(const QString& text);

    data::Dataset tort_;
    bool stale_ = true;
    DatasetModel* model_ = nullptr;
    DataBinder* binder_ = nullptr;
    QList<QRadioButton*> radios_;
    QList<QLabel*> depthLabels_;
    bool loading_ = false;
};

} // namespace zelkor::app
