#pragma once

// "Well path planning", the second and smaller form of the planning window:
// the same Start page and method pages with the same solvers, but no
// tortuosity page and no plot preview. The path grid sits below the pages;
// Next reads "&Save" on a method page and keeps the page's surface location
// (and direction) in the scenario record; the plot buttons of its bottom bar
// open the path plot window. Its planning state is its own, apart from the
// window's. Nothing in the program opens it; it is registered by its form name.

#include "pathplan/tpfpathplan.h"

#include <QList>

class QPushButton;

namespace zelkor::app {

class Tdfpathplan : public Tpfpathplan {
    Q_OBJECT
public:
    explicit Tdfpathplan(QWidget* parent = nullptr);

    // Next: the Start page's choice; on a method page, Save.
    bool btnnextClick2();
    // Save: the vertical or 2D page's surface location (and the 2D direction)
    // into the scenario record, posted, not saved; other pages keep nothing.
    bool btnsaveClick();
    // A plot button ("btnplan", "btnvertsect" ...): the plot built and shown in the path plot window.
    bool plotClick(const QString& buttonName);

    QList<QPushButton*> plotButtons;

protected:
    // Next's caption and state after every page change.
    void setbuttons() override;
    // The plot buttons come up, and the focus goes to "C&omposite".
    void runDone() override;
};

} // namespace zelkor::app
