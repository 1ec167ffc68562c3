#pragma once

// The planning window's tortuosity page and preview pane are built in their
// own files; they plug into the window through these hooks, set once when the
// forms are registered. An unset hook does nothing.

#include <functional>

class QWidget;

namespace zelkor::app {

class Tpfpathplan;

struct PathplanHooks {
    // Fills the tortuosity page (called once, when the window is made).
    std::function<void(Tpfpathplan&, QWidget* page)> buildTortPage;
    // Entering the tortuosity page: the planned path is not empty.
    std::function<void(Tpfpathplan&)> enterTort;
    // Calculate on the tortuosity page.
    std::function<void(Tpfpathplan&)> calcTort;
    // Fills the plot page of the right side (called once).
    std::function<void(Tpfpathplan&, QWidget* pane)> buildPreview;
    // Draws the plot of the window's plotcode in the pane.
    std::function<void(Tpfpathplan&)> drawPreview;
    // On every showing: the standard path plots checked (and regenerated).
    std::function<void(Tpfpathplan&)> ensurePlots;
};

PathplanHooks& pathplanhooks();

} // namespace zelkor::app
