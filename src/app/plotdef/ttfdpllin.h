#pragma once

// The line editors of depth and cross plots: straight lines between two
// points, each coordinate a value on its axis (shown and typed in the graph's
// display unit) or, with its relative flag, a fraction of the axis.

#include "plotdef/detaileditor.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

namespace zelkor::app {

class LineEditor : public DetailEditor {
    Q_OBJECT
public:
    LineEditor(plotdef::DetailKind kind, QWidget* parent);

    // The four positions in panel order and their relative flags.
    static std::array<const char*, 4> positions(plotdef::DetailKind kind);
    static std::array<const char*, 4> flags(plotdef::DetailKind kind);
    // The unit of a position's axis (0 to 3, in panel order).
    const plotdef::AxisUnit& unitOf(int position) const;
    QLabel* positionUnit(int position) const { return units_[size_t(position)]; }
    QComboBox* styleList() const { return cbstyle_; }
    PreviewBox* preview() const { return pbline_; }

    void verticalClick();
    void horizontalClick();
    void styleChosen(int index);
    void redraw() override;

protected:
    void graphOpened() override;
    void rowShown() override;

private:
    void showUnits();
    // The row's positions made vertical or horizontal by make.
    void straighten(void (*make)(plotdef::DetailKind, data::Dataset&));

    // Depth editor: the depth axis and the value axis; cross: X and Y.
    std::array<plotdef::AxisUnit, 2> axes_{};
    std::array<QLabel*, 4> units_{};
    QComboBox* cbstyle_ = nullptr;
    PreviewBox* pbline_ = nullptr;
};

class Ttfdpllin : public LineEditor {
    Q_OBJECT
public:
    explicit Ttfdpllin(QWidget* parent = nullptr);
};

class Ttfcpllin : public LineEditor {
    Q_OBJECT
public:
    explicit Ttfcpllin(QWidget* parent = nullptr);
};

} // namespace zelkor::app
