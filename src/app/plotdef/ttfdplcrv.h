#pragma once

// The curve editors of depth, path and cross plots: a curve row per data
// series of a graph, with its field look-ups (depth and cross), marker
// symbol, line style, colour, label font (depth) and a preview of the line or
// marker.

#include "plotdef/detaileditor.h"

#include <QFont>

class QComboBox;
class QLabel;
class QRadioButton;

namespace zelkor::app {

class CurveEditor : public DetailEditor {
    Q_OBJECT
public:
    CurveEditor(plotdef::DetailKind kind, QWidget* parent);

    QComboBox* symbolList() const { return cbsymbol_; }
    QComboBox* styleList() const { return cbstyle_; }
    PreviewBox* preview() const { return pbline_; }
    QLabel* thicknessCaption() const { return labthick_; }

    // Choosing an item of the symbol or style list.
    void symbolChosen(int index);
    void styleChosen(int index);
    // A field look-up button: "field", "xfield", "yfield" or "zfield".
    void lookupField(const QString& field);
    // "&Font" (depth): the label font of the panel, and a chosen one into the row.
    QFont labelFont();
    void applyLabelFont(const QFont& font);
    void fontClick();
    // A path type radio button: "C", "P" or "A".
    void pathChosen(const QString& letter);
    void redraw() override;

protected:
    void rowShown() override;
    void graphOpened() override;

private:
    void symbolShown();
    void addHints();
    int thickText() const;

    QComboBox* cbsymbol_ = nullptr;
    QComboBox* cbstyle_ = nullptr;
    PreviewBox* pbline_ = nullptr;
    QLabel* labthick_ = nullptr;
    QList<QRadioButton*> paths_;
};

class Ttfdplcrv : public CurveEditor {
    Q_OBJECT
public:
    explicit Ttfdplcrv(QWidget* parent = nullptr);
};

class Ttfpplcrv : public CurveEditor {
    Q_OBJECT
public:
    explicit Ttfpplcrv(QWidget* parent = nullptr);
};

class Ttfcplcrv : public CurveEditor {
    Q_OBJECT
public:
    explicit Ttfcplcrv(QWidget* parent = nullptr);
};

// The grid columns and panel of a kind's editor (shared with the tests'
// expectations of titles).
TableEditorConfig curveconfig(plotdef::DetailKind kind);

} // namespace zelkor::app
