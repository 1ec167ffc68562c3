/*
 * Edits the notes of a depth or cross plot; the kind given to the constructor settles the field
 * names, the captions and the sibling buttons. Grid and panel come from one configuration whose
 * callbacks convert positions by the row's flag and the units in axes_, while the text box, the
 * colour buttons and the "Same as text" box are added to the panel afterwards. That check box is
 * not a field of the row: rowShown derives it from the two colours, and sameAsTextClick turns it
 * back into a value by copying fontcol to boxcol.
 */
#include "plotdef/ttfdplnot.h"

#include "common/controls.h"
#include "common/dialogparts.h"
#include "common/stylelists.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plotdef/plotdefeditor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zelkor::app {

using data::translatetext;
using plotdef::DetailKind;

// Position i is measured on axes_[i], so the order here has to agree with the order in which
// graphAxes returns the axes.
std::array<const char*, 2> NoteEditor::positions(DetailKind kind) {
    if (kind == DetailKind::CrossNotes)
        return {"xpos", "ypos"};
    return {"depth", "value"};
}

// Runs parallel to positions(): depth goes with drel and ypos with yrel. Code pairs them by index.
std::array<const char*, 2> NoteEditor::flags(DetailKind kind) {
    if (kind == DetailKind::CrossNotes)
        return {"xrel", "yrel"};
    return {"drel", "vrel"};
}

namespace {

constexpr int kFirstLine = 30; // characters of the text shown in the grid

// Called while the base class of the editor is still to be constructed, so the pointer is stored
// in the callbacks and not used here.
TableEditorConfig noteconfig(DetailKind kind, NoteEditor* editor) {
    TableEditorConfig c = detailconfig(kind);
    const bool cross = kind == DetailKind::CrossNotes;
    const auto pos = NoteEditor::positions(kind);
    const auto rel = NoteEditor::flags(kind);
    // A percentage shows as typed; a value in its axis unit.
    auto format = [editor](int i, const char* flag) {
        const QString f = QString::fromLatin1(flag);
        // The flag is read from the row at each call, so percentages and axis values can share a
        // column; the first are laid out with a width of 5 and the second with 12.
        return FieldFormat{[editor, i, f](const QVariant& v, const RowValue& row) {
                               const bool percent = data::vartobool(row(f));
                               return plotdef::positiontext(v, percent, editor->unitOf(i), percent ? 5 : 12, 3);
                           },
                           [editor, i, f](const QString& t, const RowValue& row) {
                               // The text is checked first and then converted with the flag and
                               // unit it was shown with, so an unchanged position is not scaled a
                               // second way.
                               requirenumber(t);
                               return QVariant(plotdef::positionvalue(t, data::vartobool(row(f)), editor->unitOf(i)));
                           }};
    };
    DatasetColumn first = defcolumn("first", "Text first line", kFirstLine);
    // This column is worked out from the text field, and a shortened text must not be written back
    // over the whole note.
    first.readOnly = true;
    // The cut is by length and not at a line end: a note of 40 characters shows its first 30.
    first.text = [](const RowValue& row) { return row(QStringLiteral("text")).toString().left(kFirstLine); };
    c.columns = {defcolumn("no", "No.", 4),
                 defcolumn("user", "User"),
                 defcolumn("visible", "Visible"),
                 first,
                 defcolumn("tjust", "Text just", 2, true),
                 defcolumn("fonttype", "Font Type", 12),
                 defcolumn("fontsize", "Font Size", 4),
                 defcolumn("fontstyle", "fontstyle", 4, true),
                 defcolumn("fontcol", "Colour", 8)};
    // Depth runs along the Y axis of a depth plot and the value along X, which is why drel is
    // titled "% of Y" there while the first flag of a cross plot is "% of X".
    if (cross)
        c.columns << defcolumn("xpos", "X Value", 9, false, format(0, rel[0])) << defcolumn("xrel", "% of X")
                  << defcolumn("ypos", "Y Value", 9, false, format(1, rel[1])) << defcolumn("yrel", "% of Y");
    else
        c.columns << defcolumn("depth", "Depth", 9, false, format(0, rel[0])) << defcolumn("drel", "% of Y")
                  << defcolumn("value", "Value", 9, false, format(1, rel[1])) << defcolumn("vrel", "% of X");
    c.columns << defcolumn("xoff", "X Offset", 6) << defcolumn("yoff", "Y Offset", 6)
              << defcolumn("hjust", "H Just", 2, true) << defcolumn("vjust", "V just", 2, true)
              << defcolumn("box", "Box Vis") << defcolumn("boxmarg", "Margin", 6) << defcolumn("boxcol", "Box Col", 8)
              << defcolumn("boxthk", "Box Thk", 4) << defcolumn("boxtrans", "Transparent");

    PanelField p0 = deffield(pos[0], cross ? "X Value" : "Depth", 1, 10);
    p0.format = format(0, rel[0]);
    p0.heading = QStringLiteral("Position of bounding box");
    // In a depth plot the value field is captioned by the axis it lies on, X.
    PanelField p1 = deffield(pos[1], cross ? "Y Value" : "X Value", 1, 10);
    p1.format = format(1, rel[1]);
    PanelField tjust = deffield("tjust", "Test justification", 0, 2, true);
    tjust.heading = QStringLiteral("Text Properties");
    c.panel = {deffield("no", "No", 0, 4),
               deffield("user", "User added"),
               deffield("visible", "Visible"),
               tjust,
               deffield("fonttype", " Font Type", 0, 16),
               deffield("fontsize", "Font Size", 0, 4),
               deffield("fontstyle", "Font Style", 0, 4, true),
               deffield("fontcol", "Font Colour", 0, 8),
               p0,
               p1,
               deffield("xoff", "X Offset", 1, 6),
               deffield("yoff", cross ? "Y Offset" : "Depth Offset", 1, 6),
               deffield("hjust", "Horiz Just", 1, 2, true),
               deffield("vjust", "Vert Just", 1, 2, true),
               deffield("box", "Box Visible", 1),
               deffield("boxmarg", "Box Margin", 1, 6),
               deffield("boxcol", "Box colour", 1, 8),
               deffield("boxthk", "Box Line thick", 1, 4),
               deffield("boxtrans", "Box transparent", 1)};
    return c;
}

QList<DetailSibling> noteSiblings(DetailKind kind) {
    if (kind == DetailKind::CrossNotes)
        return {{QStringLiteral("btncurves"), QStringLiteral("&Curves"), QStringLiteral("tfcplcrv")},
                {QStringLiteral("btnlines"), QStringLiteral("&Lines"), QStringLiteral("tfcpllin")}};
    return {{QStringLiteral("btncurves"), QStringLiteral("&Curves"), QStringLiteral("tfdplcrv")},
            {QStringLiteral("btnlines"), QStringLiteral("&Lines"), QStringLiteral("tfdpllin")},
            {QStringLiteral("btnshading"), QStringLiteral("&Shading"), QStringLiteral("tfdplshd")}};
}

// A control name that the panel does not know is passed over silently, so a misspelt name shows up
// only as a tooltip that never appears.
void hint(QWidget* panel, const char* control, const char* text) {
    if (auto* w = panel->findChild<QWidget*>(QString::fromLatin1(control)))
        w->setToolTip(translatetext(QString::fromLatin1(text)));
}

} // namespace

NoteEditor::NoteEditor(DetailKind kind, QWidget* parent)
    : DetailEditor(kind, noteconfig(kind, this), noteSiblings(kind), parent) {
    QWidget* panel = editPanel();
    const bool cross = kind == DetailKind::CrossNotes;

    // The text takes a column of its own beside the fields.
    auto* caption = new QLabel(translatetext(QStringLiteral("Text of note")), panel);
    panelSide()->addWidget(caption);
    memo_ = new QPlainTextEdit(panel);
    memo_->setObjectName(QStringLiteral("memotext"));
    memo_->setToolTip(translatetext(QStringLiteral("Max 50 lines")));
    memo_->setMinimumSize(260, 90);
    // The Tab key moves on to the next control instead of putting a tab into the note.
    memo_->setTabChangesFocus(true);
    // The panel fields of noteconfig do not include the text, so the box is bound to its field
    // here.
    binder()->bindMemo(memo_, QStringLiteral("text"));
    panelSide()->addWidget(memo_, 1);
    watchKeys(memo_, true);

    hint(panel, "edittjust", "Left/Right/Centre");
    hint(panel, "editfontstyle", "Bold/Italic");
    hint(panel, "edithjust", "Left/Rt/Cent");
    hint(panel, "editvjust", "Top/Bot/Cent");
    hint(panel, "editboxmarg", "Inches on plot");
    hint(panel, "editxoff", "Inches");
    hint(panel, "edityoff", "Inches");

    const auto pos = positions(kind);
    const auto rel = flags(kind);
    // The axes swap with the kind: position 0 belongs to X in a cross plot and to Y in a depth
    // plot.
    const char* relCaptions[2] = {cross ? "as % of X axis or in" : "as % of Yaxis or in",
                                  cross ? "as % of Yaxis or in" : "as % of X axis or in"};
    // This also supplies the labels in units_, which graphOpened writes to without a test for
    // null.
    for (int i = 0; i < 2; ++i)
        addRelativeFlag(pos[size_t(i)], rel[size_t(i)], translatetext(QString::fromLatin1(relCaptions[i])),
                        units_[size_t(i)]);

    auto* font = new QPushButton(translatetext(QStringLiteral("&Font")), panel);
    font->setObjectName(QStringLiteral("btnfont"));
    // The buttons take no focus, so a click leaves the keyboard in the field being edited.
    font->setFocusPolicy(Qt::NoFocus);
    addBesideControl(QStringLiteral("editfonttype"), font);
    connect(font, &QPushButton::clicked, this, &NoteEditor::fontClick);

    auto* fontcol = new QPushButton(translatetext(QStringLiteral("Font Colour")), panel);
    fontcol->setObjectName(QStringLiteral("btnfontcol"));
    fontcol->setFocusPolicy(Qt::NoFocus);
    addBesideControl(QStringLiteral("editfontcol"), fontcol);
    connect(fontcol, &QPushButton::clicked, this, &NoteEditor::fontColourClick);

    // Kept as a member, unlike the other two buttons, because sameAsTextClick hides and shows it.
    btnboxcol_ = new QPushButton(translatetext(QStringLiteral("Box Colour")), panel);
    btnboxcol_->setObjectName(QStringLiteral("btnboxcol"));
    btnboxcol_->setFocusPolicy(Qt::NoFocus);
    addBesideControl(QStringLiteral("editboxcol"), btnboxcol_);
    connect(btnboxcol_, &QPushButton::clicked, this, &NoteEditor::boxColourClick);
    cbsame_ = new QCheckBox(translatetext(QStringLiteral("Same as text")), panel);
    cbsame_->setObjectName(QStringLiteral("cbsame"));
    addBesideControl(QStringLiteral("editboxcol"), cbsame_);
    // clicked is not sent by setChecked, which is why rowShown and initRow call sameAsTextClick
    // themselves.
    connect(cbsame_, &QCheckBox::clicked, this, &NoteEditor::sameAsTextClick);

    for (const char* f : {"fontcol", "boxcol"})
        if (auto* e = qobject_cast<QLineEdit*>(panelControl(QString::fromLatin1(f))))
            connect(e, &QLineEdit::textChanged, this, [this] { colourBoxes(); });
}

void NoteEditor::graphOpened() {
    axes_ = graphAxes(data::units().lndec());
    // The label completes the caption of the check box, "as % of X axis or in" followed by the
    // unit, so it shows the unit whatever the flag says.
    for (int i = 0; i < 2; ++i)
        units_[size_t(i)]->setText(axes_[size_t(i)].label);
    // Switching the controls off and on makes the grid format its positions again, and has to
    // follow the new axes_.
    table1().disableControls();
    table1().enableControls();
}

// The colour boxes' text is drawn in the colour it names.
void NoteEditor::colourBoxes() {
    for (const char* f : {"fontcol", "boxcol"})
        if (auto* e = qobject_cast<QLineEdit*>(panelControl(QString::fromLatin1(f)))) {
            QPalette pal = e->palette();
            // Only the text colour of the copied palette is replaced, and a box that yields no
            // number is drawn in colour 0.
            pal.setColor(QPalette::Text, detailcolour(boxtyped(e).value_or(0)));
            e->setPalette(pal);
        }
}

void NoteEditor::rowShown() {
    // Colours 5 and 5 tick the box; 5 and 7 clear it and bring the box colour button back. As the
    // box is ticked just for equal colours, the call below normally has nothing to copy when a row
    // is merely shown.
    const bool same =
        data::vartotext(rowValue(QStringLiteral("fontcol"))) == data::vartotext(rowValue(QStringLiteral("boxcol")));
    cbsame_->setChecked(same);
    sameAsTextClick(same);
    colourBoxes();
}

// A new row starts with both colours tied, and the call gives boxcol the font colour if the two
// differ.
void NoteEditor::initRow() {
    cbsame_->setChecked(true);
    sameAsTextClick(true);
}

// The lines of a note are kept separated by carriage return and line feed,
// whatever the text box gives back.
QStringList NoteEditor::extraChecks(data::Dataset& row) {
    const QString text = row.asString(QStringLiteral("text"));
    QString crlf = text;
    // Pairs are folded to a line feed first, or an existing pair would end up with two carriage
    // returns. "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // A text already in this form is not set again, so repeating the check leaves the row alone.
    // No message is returned in either case.
    if (crlf != text)
        row.setValue(QStringLiteral("text"), crlf);
    return {};
}

void NoteEditor::sameAsTextClick(bool checked) {
    // The controls follow the tick even when no table is open; the early return below concerns
    // only the copying.
    btnboxcol_->setVisible(!checked);
    enablecontrol(panelControl(QStringLiteral("boxcol")), !checked);
    // Clearing the tick leaves boxcol as it is. An empty table still counts as having a row while
    // it is in edit, because a first note is then being entered.
    if (!checked || !table1().active() || (table1().isEmpty() && !table1().editing()))
        return;
    // A font colour that has just been typed must reach the row first, or the previous one would
    // be copied.
    binder()->writeAll();
    const QVariant font = rowValue(QStringLiteral("fontcol"));
    // Equal colours are left alone, so the row gets no edit that changes nothing.
    if (data::vartotext(font) != data::vartotext(rowValue(QStringLiteral("boxcol"))))
        setRowValue(QStringLiteral("boxcol"), font);
}

void NoteEditor::fontColourClick() {
    pickColour(QStringLiteral("fontcol"));
    if (cbsame_->isChecked())
        setRowValue(QStringLiteral("boxcol"), rowValue(QStringLiteral("fontcol")));
    // This derives the tick again from the colours. If it was clear and the new font colour
    // happens to equal the box colour, it becomes ticked.
    rowShown();
}

void NoteEditor::boxColourClick() {
    pickColour(QStringLiteral("boxcol"));
}

// The font is read, applied and chosen through the same three fields; the calls in the next two
// methods must name them alike.
QFont NoteEditor::noteFont() {
    return panelFont("fonttype", "fontsize", "fontstyle");
}

void NoteEditor::applyNoteFont(const QFont& font) {
    setPanelFont(font, "fonttype", "fontsize", "fontstyle");
}

void NoteEditor::fontClick() {
    choosePanelFont("fonttype", "fontsize", "fontstyle");
}

Ttfdplnot::Ttfdplnot(QWidget* parent) : NoteEditor(DetailKind::DepthNotes, parent) {}
Ttfcplnot::Ttfcplnot(QWidget* parent) : NoteEditor(DetailKind::CrossNotes, parent) {}

} // namespace zelkor::app
