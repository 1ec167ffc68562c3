#pragma once

// "Rheology plot": the scenario's viscometer readings against rotor speed with
// the Bingham plastic, power-law and Herschel-Bulkley fits. Reads the scenario
// record each time it is shown and writes nothing.

#include "plot/rheoplot.h"

#include <QDialog>

namespace zelkor::app {

class Tpfrheo : public QDialog {
    Q_OBJECT
public:
    explicit Tpfrheo(QWidget* parent = nullptr);

    const plot::RheoPlotData& plotdata() const { return data_; }
    // The picture the paint box shows, drawn into any paint device of that size.
    void drawplot(QPaintDevice& device);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* paper_;
    plot::RheoPlotData data_;
    bool busy_ = false;
};

} // namespace zelkor::app
