/*
 * Builds one editor for straight lines and uses it for both depth and cross plots, told apart by
 * the DetailKind given to the constructor. Static functions turn a position number from 0 to 3
 * into the field names of a kind, and the grid, the panel, the flags and the unit labels are all
 * built by walking that same order. Positions pass through format callbacks that read the row's
 * relative flag and the units in axes_, which graphOpened fills. The labels beside the positions
 * follow flag and unit through showUnits, so code that changes either has to call it afterwards.
 */
#include "plotdef/ttfdpllin.h"

#include "common/dialogparts.h"
#include "common/stylelists.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plotdef/plotdefeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelkor::app {

using data::translatetext;
using plotdef::DetailKind;

namespace {

constexpr int kWidth = 8;       // the position texts' columns
constexpr int kRelDecimals = 2; // a fraction of the axis shows two decimals

} // namespace

// Entries 0 and 2 lie on the first axis, 1 and 3 on the second; unitOf relies on this alternation,
// so a new order here would convert values in the wrong unit.
std::array<const char*, 4> LineEditor::positions(DetailKind kind) {
    if (kind == DetailKind::CrossLines)
        return {"xstart", "ystart", "xend", "yend"};
    return {"sdepth", "svalue", "edepth", "evalue"};
}

// Entry i is the flag of entry i in positions(). The config and the constructor pair the two lists
// by index, so they have to be changed together.
std::array<const char*, 4> LineEditor::flags(DetailKind kind) {
    if (kind == DetailKind::CrossLines)
        return {"xsrel", "ysrel", "xerel", "yerel"};
    return {"sdrel", "svrel", "edrel", "evrel"};
}

namespace {

// This runs before the base class of the editor is constructed. The pointer may be captured in the
// callbacks but not used here, and the callbacks must not run until axes_ exists.
TableEditorConfig lineconfig(DetailKind kind, LineEditor* editor) {
    TableEditorConfig c = detailconfig(kind);
    const auto pos = LineEditor::positions(kind);
    const auto rel = LineEditor::flags(kind);
    // Positions are shown and typed in their axis unit, or as fractions.
    auto format = [editor](int i, const char* flag) {
        const QString f = QString::fromLatin1(flag);
        // The flag is looked up in the row at each call, so one column can hold a fraction in one
        // row and a value in axis units in the next.
        return FieldFormat{[editor, i, f](const QVariant& v, const RowValue& row) {
                               return plotdef::positiontext(v, data::vartobool(row(f)), editor->unitOf(i), kWidth,
                                                            kRelDecimals);
                           },
                           [editor, i, f](const QString& t, const RowValue& row) {
                               // The typed text is checked before it is converted. The conversion
                               // uses the same flag and unit as the display above; a different
                               // pair would change a value merely by showing it and typing it
                               // again.
                               requirenumber(t);
                               return QVariant(plotdef::positionvalue(t, data::vartobool(row(f)), editor->unitOf(i)));
                           }};
    };
    const bool cross = kind == DetailKind::CrossLines;
    const char* titles[4] = {"Start depth", "Start Val", "End Depth", "End Val"};
    const char* relTitles[4] = {"SD Rel?", "SV Rel?", "ED Rel?", "EV Rel?"};
    const char* crossTitles[4] = {"X Start Value", "Y Start Value", "X End Value", "Y End Value"};
    const char* crossRel[4] = {"X Start Rel?", "Y Start Rel?", "X End Rel?", "Y End Rel?"};
    c.columns = {defcolumn("no", "No.", 4), defcolumn("legend", "Legend", 16), defcolumn("newcol", "New Col"),
                 defcolumn("user", "User")};
    // Cross lines get their visible column after the positions instead, and no scale column in the
    // grid.
    if (!cross)
        c.columns << defcolumn("visible", "Visible") << defcolumn("scale", "SCale");
    // Each flag stands just before its position, so a depth line gives sdrel, sdepth, svrel,
    // svalue, edrel, edepth, evrel, evalue.
    for (int i = 0; i < 4; ++i) {
        c.columns << defcolumn(rel[size_t(i)], cross ? crossRel[i] : relTitles[i]);
        c.columns << defcolumn(pos[size_t(i)], cross ? crossTitles[i] : titles[i], 9, false, format(i, rel[size_t(i)]));
    }
    if (cross)
        c.columns << defcolumn("visible", "Visible");
    c.columns << defcolumn("colour", "Colour", 8) << defcolumn("thick", "Thick", 4) << defcolumn("style", "Style", 4);

    const char* captions[4] = {"Start depth", "Start value", "End depth", "End value"};
    const char* crossCaptions[4] = {"X Start", "Y Start", "X End", "Y End"};
    c.panel = {deffield("no", "No", 0, 4),
               deffield("user", "Added/changed by user"),
               deffield("legend", "Legend", 0, 24),
               deffield("visible", "Line visible"),
               deffield("newcol", "New column for legend"),
               deffield("scale", "Used in auto scaling")};
    // The flags are not in this list, because the constructor adds a check box for each one beside
    // its position.
    for (int i = 0; i < 4; ++i) {
        PanelField p = deffield(pos[size_t(i)], cross ? crossCaptions[i] : captions[i], 1, 10);
        p.format = format(i, rel[size_t(i)]);
        if (i == 0)
            p.heading = QStringLiteral("Relative?");
        c.panel << p;
    }
    c.panel << deffield("colour", "Colour", 0, 8) << deffield("thick", "Thickness", 0, 4);
    c.panelNotes = {
        QStringLiteral("Start and end points can be defined as values on the plot or as fractions of the axis length."),
        QStringLiteral("Check the boxes to indicate a relative value."),
        QStringLiteral(" 0=bottom/left edge and 1=top/right edge"),
        cross ? QStringLiteral("For vertical or horizontal lines just define the start X and Y values  and click on "
                               "button")
              : QStringLiteral("For vertical or horizontal lines just define the start value or depth and click on "
                               "button")};
    return c;
}

// Only the depth kind has a third button, for shading; the target names differ between the kinds
// in their prefix, tfcpl for cross and tfdpl for depth.
QList<DetailSibling> lineSiblings(DetailKind kind) {
    if (kind == DetailKind::CrossLines)
        return {{QStringLiteral("btncurves"), QStringLiteral("&Curves"), QStringLiteral("tfcplcrv"), true},
                {QStringLiteral("btnnotes"), QStringLiteral("&Notes"), QStringLiteral("tfcplnot"), true}};
    return {{QStringLiteral("btncurves"), QStringLiteral("&Curves"), QStringLiteral("tfdplcrv"), true},
            {QStringLiteral("btnnotes"), QStringLiteral("&Notes"), QStringLiteral("tfdplnot"), true},
            {QStringLiteral("btnshading"), QStringLiteral("&Shading"), QStringLiteral("tfdplshd")}};
}

} // namespace

LineEditor::LineEditor(DetailKind kind, QWidget* parent)
    : DetailEditor(kind, lineconfig(kind, this), lineSiblings(kind), parent) {
    // The base class has built the panel from the config by now, so the controls can be found by
    // field name and others put beside them.
    QWidget* panel = editPanel();
    const auto pos = positions(kind);
    const auto rel = flags(kind);
    for (int i = 0; i < 4; ++i) {
        // Beside each position: its relative flag and its unit or "[0-1]".
        QCheckBox* check = addRelativeFlag(pos[size_t(i)], rel[size_t(i)], QString(), units_[size_t(i)]);
        units_[size_t(i)]->setMinimumWidth(50);
        // The edit is found by its object name, "edit" plus the field: position 0 of a depth line
        // gives editsdepth.
        const QString editName = QStringLiteral("edit") + QString::fromLatin1(pos[size_t(i)]);
        // clicked comes from the user and not from setChecked, so loading a row does not pull the
        // focus into a position.
        connect(check, &QCheckBox::clicked, this, [this, editName] {
            showUnits();
            if (QWidget* e = editPanel()->findChild<QWidget*>(editName))
                e->setFocus();
        });
    }

    // The connections below count on the buttons being returned in the order given here.
    const QList<QPushButton*> orient = addPanelButtonRow({{"btnvert", "&Vertical"}, {"btnhorz", "&Horizontal"}}, 1);
    connect(orient[0], &QPushButton::clicked, this, &LineEditor::verticalClick);
    connect(orient[1], &QPushButton::clicked, this, &LineEditor::horizontalClick);

    auto* colour = new QPushButton(translatetext(QStringLiteral("Colour")), panel);
    colour->setObjectName(QStringLiteral("btncolour"));
    // Without a focus policy a click on the button leaves the keyboard in the field being edited.
    colour->setFocusPolicy(Qt::NoFocus);
    addBesideControl(QStringLiteral("editcolour"), colour);
    connect(colour, &QPushButton::clicked, this, [this] { pickColour(QStringLiteral("colour")); });

    pbline_ = new PreviewBox(panel);
    pbline_->setObjectName(QStringLiteral("pbline"));
    pbline_->setFixedSize(166, 17);
    pbline_->draw = [this](QPainter& p, const QSize& s) {
        // While the panel is visible the thickness comes from its box, so the preview follows
        // typing that has not reached the row yet; otherwise it comes from the row. A box that
        // yields no number counts as 0.
        auto* e = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("thick")));
        const int thick =
            e && editPanel()->isVisible() ? boxtyped(e).value_or(0) : data::vartoint(rowValue(QStringLiteral("thick")));
        drawlinepreview(p, s, data::vartoint(rowValue(QStringLiteral("colour"))),
                        data::vartoint(rowValue(QStringLiteral("style"))), thick, 0);
    };
    addBesideControl(QStringLiteral("editthick"), pbline_);
    if (auto* thick = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("thick"))))
        connect(thick, &QLineEdit::textEdited, this, [this] { redraw(); });

    // The style list beside the colour.
    auto* styleCaption = new QLabel(translatetext(QStringLiteral("Style")), panel);
    addBesideControl(QStringLiteral("editcolour"), styleCaption);
    cbstyle_ = new QComboBox(panel);
    cbstyle_->setObjectName(QStringLiteral("cbstyle"));
    fillpenstyles(cbstyle_);
    addBesideControl(QStringLiteral("editcolour"), cbstyle_);
    // activated is sent for a choice by the user, not for an index set in code, so selecting an
    // item from code does not write to the row.
    connect(cbstyle_, &QComboBox::activated, this, &LineEditor::styleChosen);
}

// Positions 0 and 2 give axes_[0], 1 and 3 give axes_[1]. The reference stays valid as long as the
// editor, but graphOpened changes what it refers to.
const plotdef::AxisUnit& LineEditor::unitOf(int position) const {
    // In panel order the positions alternate: depth (X) first, then value (Y).
    return axes_[size_t(position & 1)];
}

void LineEditor::graphOpened() {
    // The units have to be in place before the grid is refreshed, since the format callbacks read
    // them through unitOf.
    axes_ = graphAxes(2);
    // The grid shows the positions again in the new units.
    table1().disableControls();
    table1().enableControls();
    showUnits();
}

// With only xsrel set, for example, the four labels read [0-1], the Y unit, the X unit and the Y
// unit.
void LineEditor::showUnits() {
    const auto rel = flags(kind());
    for (int i = 0; i < 4; ++i)
        units_[size_t(i)]->setText(
            data::vartobool(rowValue(QString::fromLatin1(rel[size_t(i)]))) ? QStringLiteral("[0-1]") : unitOf(i).label);
}

void LineEditor::rowShown() {
    showUnits();
}

void LineEditor::verticalClick() {
    straighten(plotdef::makevertical);
}

void LineEditor::horizontalClick() {
    straighten(plotdef::makehorizontal);
}

void LineEditor::straighten(void (*make)(DetailKind, data::Dataset&)) {
    if (!table1().active())
        return;
    // Typed text that is still in the panel goes into the row first; otherwise make would work
    // from the old positions.
    binder()->writeAll();
    runGuarded([&] {
        table1().editIfNeeded();
        make(kind(), table1());
    });
    // make gets the whole row and may change the flags as well as the positions, so the labels are
    // worked out again.
    showUnits();
}

void LineEditor::styleChosen(int index) {
    if (index < 0)
        return;
    // The style number is taken from the first two characters of the item: a text beginning with
    // 12 stores 12. The list's texts must keep that form.
    setRowValue(QStringLiteral("style"), data::texttoint(cbstyle_->itemText(index).left(2)));
    redraw();
}

void LineEditor::redraw() {
    // pbline_ is null until the constructor has created it, so a redraw before that does nothing.
    if (pbline_)
        pbline_->update();
}

Ttfdpllin::Ttfdpllin(QWidget* parent) : LineEditor(DetailKind::DepthLines, parent) {}
Ttfcpllin::Ttfcpllin(QWidget* parent) : LineEditor(DetailKind::CrossLines, parent) {}

} // namespace zelkor::app
