#pragma once

// The 3-D view boxes of a window that shows path plots: rotation, elevation
// factor, step and pause, "Centre Z axis" and the animation's timer. Each
// window lays the boxes out its own way and redraws its own way; the view
// they hold is read, handed to the plot engine, stepped and animated here.
// A window derives from ViewBoxes beside its widget class:
//
//   int r = addviewrows(grid, panel, 1, 52);     the four rows of boxes
//   makeviewcontrols(panel, this, "&" ...)       the centre box and the timer
//   setview()                                    before a build
//   sameview()                                   the engine holds this view

#include <QString>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QTimer;
class QWidget;

namespace zelkor::app {

class ViewBoxes {
public:
    QLineEdit *editrot = nullptr, *editelev = nullptr, *editstep = nullptr, *editpause = nullptr;
    QCheckBox* chkcentre = nullptr;
    QTimer* Timer2 = nullptr; // the animation: one step a tick

    bool animating() const { return animating_; }

protected:
    // The rows "Rot Angle", "Elev  fact", "Step" and "Pause" (caption, box of
    // at most boxwidth pixels, unit) into grid from row first; the row after them.
    int addviewrows(QGridLayout* grid, QWidget* parent, int first, int boxwidth);
    // "Centre Z axis" on parent, and the animation's timer (100 ms until the
    // animation starts with the pause box's interval), whose ticks run tick
    // unless the program is busy. startstop is the button that starts and stops it.
    void makeviewcontrols(QWidget* parent, QObject* owner, QPushButton* startstop, std::function<void()> tick);
    // The four boxes read whole, where the window acts on them (a step, the
    // animation, saving them); false, with the box's message, while one does
    // not hold one number. The values read are kept for the view.
    bool readview();
    // The elevation box limited to 0..1.
    float viewelevation() const;
    // The view of the boxes into the plot engine; the elevation box shows the
    // value used, whose text is returned. Drawing never asks: a box whose text
    // does not read whole (yet) draws as an empty one.
    QString setview();
    // The plot engine holds the view the boxes show.
    bool sameview() const;
    // The rotation box turned by one step (backward for dec); false when a
    // box does not read (the animation then stops).
    bool stepview(bool dec);
    // The animation started (a pause of 0 or less never ticks) unless a box
    // does not read; and stopped.
    bool startanimation();
    void stopanimation();
    // The animation's button: starts it, or stops it and says so (true); the
    // window then saves the scales the animation settled, once.
    bool toggleanimation();
    // The plot built last holds a 3-D graph.
    static bool has3dgraph();

    // The values the boxes last held whole, in the boxes' units.
    double rot_ = 0, elev_ = 0.5, step_ = 5;
    int pause_ = 100;

private:
    static double typedview(const QLineEdit* box);
    QPushButton* startstop_ = nullptr;
    bool animating_ = false;
};

} // namespace zelkor::app
