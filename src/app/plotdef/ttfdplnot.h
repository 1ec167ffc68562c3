#pragma once

// The note editors of depth and cross plots: blocks of text placed on a graph
// at an anchor given in axis values (shown and typed in the graph's display
// unit) or as a percentage of each axis, with a font, colours and a box.
// Every post and delete reaches the stored table at once.

#include "plotdef/detaileditor.h"

#include <QFont>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zelkor::app {

class NoteEditor : public DetailEditor {
    Q_OBJECT
public:
    NoteEditor(plotdef::DetailKind kind, QWidget* parent);

    // The two positions (depth editor: depth, value; cross: x, y) and their flags.
    static std::array<const char*, 2> positions(plotdef::DetailKind kind);
    static std::array<const char*, 2> flags(plotdef::DetailKind kind);
    const plotdef::AxisUnit& unitOf(int position) const { return axes_[size_t(position & 1)]; }
    QLabel* positionUnit(int position) const { return units_[size_t(position & 1)]; }
    QCheckBox* sameAsText() const { return cbsame_; }
    QPlainTextEdit* textBox() const { return memo_; }

    void sameAsTextClick(bool checked);
    void fontColourClick();
    void boxColourClick();
    QFont noteFont();
    void applyNoteFont(const QFont& font);
    void fontClick();

protected:
    void graphOpened() override;
    void rowShown() override;
    void initRow() override;
    QStringList extraChecks(data::Dataset& row) override;

private:
    void colourBoxes();

    std::array<plotdef::AxisUnit, 2> axes_{};
    std::array<QLabel*, 2> units_{};
    QCheckBox* cbsame_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* btnboxcol_ = nullptr;
};

class Ttfdplnot : public NoteEditor {
    Q_OBJECT
public:
    explicit Ttfdplnot(QWidget* parent = nullptr);
};

class Ttfcplnot : public NoteEditor {
    Q_OBJECT
public:
    explicit Ttfcplnot(QWidget* parent = nullptr);
};

} // namespace zelkor::app
