/*
 * Edits the curve rows of a graph, with one class serving depth, path and cross plots and the kind
 * deciding which columns, boxes and buttons exist. The row is the shared state: the symbol list,
 * style list, path buttons and look-ups write into it, and the preview reads it again at each
 * paint. When a row is shown, the flow runs the other way and the lists and buttons are set from
 * it. Fields missing from the panel, such as symbol and style, are edited through controls that
 * the constructor adds. The field look-ups exchange their input and result with the dialogs
 * through the shell context.
 */
#include "plotdef/ttfdplcrv.h"

#include "common/controls.h"
#include "common/dialogparts.h"
#include "common/messages.h"
#include "common/stylelists.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/units.h"
#include "plot/hbqplot.h"
#include "plotdef/lookups.h"
#include "plotdef/plotdefeditor.h"
#include "shell/context.h"

#include <span>

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;
using plotdef::DetailKind;

namespace {

// Shortens the tables below. The panel column comes before the width, so field("no", "Number", 0,
// 4) means column 0 and width 4, whereas defcolumn takes the width directly after the caption.
PanelField field(const char* name, const char* caption, int column = 0, int width = 0, bool upper = false) {
    return deffield(name, caption, column, width, upper);
}

// Lists the buttons that lead to the other detail editors of the same plot kind. The form names
// must equal the keys used in registerPlotDefForms. Path curves fall through to an empty list, as
// no other detail editor is registered for that kind.
QList<DetailSibling> curveSiblings(DetailKind kind) {
    if (kind == DetailKind::DepthCurves)
        return {{QStringLiteral("btnnotes"), QStringLiteral("&Notes"), QStringLiteral("tfdplnot")},
                {QStringLiteral("btnlines"), QStringLiteral("&Lines"), QStringLiteral("tfdpllin")},
                {QStringLiteral("btnshading"), QStringLiteral("&Shading"), QStringLiteral("tfdplshd")}};
    if (kind == DetailKind::CrossCurves)
        return {{QStringLiteral("btnnotes"), QStringLiteral("&Notes"), QStringLiteral("tfcplnot")},
                {QStringLiteral("btnlines"), QStringLiteral("&Lines"), QStringLiteral("tfcpllin")}};
    return {};
}

} // namespace

// Starts from the settings common to the detail editors and adds the grid and panel of one kind. A
// column without a panel box needs another control to be editable there: symbol and style get
// lists in the constructor, and path gets radio buttons.
TableEditorConfig curveconfig(DetailKind kind) {
    TableEditorConfig c = detailconfig(kind);
    c.f3DropsDown = true;
    switch (kind) {
    case DetailKind::DepthCurves: {
        c.columns = {defcolumn("no", "No", 4),
                     defcolumn("user", "User"),
                     defcolumn("field", "Field", 10, true),
                     defcolumn("legend", "Legend", 16),
                     defcolumn("newcol", "NewCol"),
                     defcolumn("conv", "Conv"),
                     defcolumn("symbol", "Symbol", 4),
                     defcolumn("colour", "Colour", 8),
                     defcolumn("thick", "Thickness", 4),
                     defcolumn("style", "Style", 4),
                     defcolumn("visible", "Visible"),
                     defcolumn("scale", "Scaling"),
                     defcolumn("stepped", "Step"),
                     defcolumn("sdepth", "Start", 8),
                     defcolumn("edepth", "End ", 8),
                     defcolumn("labtext", "Label Text", 10, true),
                     defcolumn("labpos", "Pos", 3, true),
                     defcolumn("labfont", "Font", 12, true),
                     defcolumn("labsize", "Size", 4),
                     defcolumn("labstyle", "Style", 4, true),
                     defcolumn("labcol", "Colour", 8),
                     defcolumn("labhorz", "H Just", 3, true),
                     defcolumn("labvert", "V.Just", 3, true),
                     defcolumn("xoffset", "X Offset", 6),
                     defcolumn("yoffset", "Y Offset", 6)};
        // The two depth boxes are built ahead of the list because their unitType has to be set on
        // the field itself. graphOpened later writes the depth unit into their labels.
        PanelField sd = field("sdepth", "Start Depth", 1, 9);
        sd.unitType = -1;
        PanelField ed = field("edepth", "End Depth", 1, 9);
        ed.unitType = -1;
        c.panel = {field("no", "Number", 0, 4),
                   field("user", "User added"),
                   field("field", "Curve field", 0, 10, true),
                   field("legend", "Legend", 0, 24),
                   field("newcol", "Start new column"),
                   field("conv", "Convert"),
                   field("colour", "Colour", 0, 8),
                   field("thick", "Line Thickness", 0, 4),
                   field("visible", "Visible"),
                   field("stepped", "Stepped line"),
                   field("scale", "Depth Scaling"),
                   sd,
                   ed,
                   field("labtext", "Label text", 1, 10),
                   field("labpos", "Label Position", 1, 1, true),
                   field("labfont", " Font Type", 1, 16),
                   field("labsize", "Font Size", 1, 4),
                   field("labstyle", "Font Style", 1, 4, true),
                   field("labcol", "Font Colour", 1, 8),
                   field("labhorz", "Horiz Just", 1, 1, true),
                   field("labvert", "Vert Just", 1, 1, true),
                   field("xoffset", "X Offset", 1, 6),
                   field("yoffset", "Y Offset", 1, 6)};
        // Headings are attached by position: index 11 is sdepth and index 13 is labtext. Inserting
        // or removing a box before them shifts both, so these numbers must be adjusted with the
        // list.
        c.panel[11].heading = QStringLiteral("Depth range");
        c.panel[13].heading = QStringLiteral("Label");
        break;
    }
    // A path curve has no symbol column, which is why the constructor makes no symbol list for
    // this kind and cbsymbol_ stays null.
    case DetailKind::PathCurves:
        c.columns = {defcolumn("no", "No", 4),
                     defcolumn("user", "User"),
                     defcolumn("path", "Path Type", 2, true),
                     defcolumn("xfield", "X Field", 10, true),
                     defcolumn("yfield", "Y Field", 10, true),
                     defcolumn("legend", "Legend", 16),
                     defcolumn("newcol", "NewCol"),
                     defcolumn("colour", "Colour", 8),
                     defcolumn("thick", "Thickness", 4),
                     defcolumn("style", "Style", 4),
                     defcolumn("ahlab", "A/H Labels"),
                     defcolumn("visible", "Visible"),
                     defcolumn("stepped", "Stepped")};
        c.panel = {field("no", "Number", 0, 4),
                   field("user", "User added"),
                   field("xfield", "X axis  field", 0, 10, true),
                   field("yfield", "Y axis field", 0, 10, true),
                   field("legend", "Legend", 0, 24),
                   field("newcol", "Start new column"),
                   field("colour", "Colour", 0, 8),
                   field("thick", "Line Thickness", 0, 4),
                   field("visible", "Visible"),
                   field("stepped", "Stepped curve"),
                   field("ahlab", "Along hole labels")};
        c.f3DropsDown = true;
        break;
    // Serves the cross curves, and would also serve any kind not named above. The zfield column
    // has no counterpart in the other two kinds.
    default:
        c.columns = {defcolumn("no", "No", 4),
                     defcolumn("user", "User"),
                     defcolumn("legend", "Legend", 16),
                     defcolumn("xfield", "X Field", 10, true),
                     defcolumn("yfield", "Y Field", 10, true),
                     defcolumn("zfield", "Order by", 10, true),
                     defcolumn("newcol", "NewCol"),
                     defcolumn("symbol", "Symbol", 4),
                     defcolumn("colour", "Colour", 8),
                     defcolumn("thick", "Thickness", 4),
                     defcolumn("style", "Style", 4),
                     defcolumn("visible", "Visible")};
        c.panel = {field("no", "Number", 0, 4),
                   field("user", "User added"),
                   field("xfield", "X axis field", 0, 10, true),
                   field("yfield", "Y axis field", 0, 10, true),
                   field("zfield", "Order field", 0, 10, true),
                   field("legend", "Legend", 0, 24),
                   field("newcol", "Start new column"),
                   field("colour", "Colour", 0, 8),
                   field("thick", "Line Thickness", 0, 4),
                   field("visible", "Visible")};
        c.panelNotes = {QStringLiteral("Order field: determines order of plotting")};
        break;
    }
    return c;
}

// The base class receives the finished config and sibling buttons, so the panel boxes already
// exist when the body looks them up by name. The body then adds what a plain box cannot offer:
// lists, preview, pickers and path buttons.
CurveEditor::CurveEditor(DetailKind kind, QWidget* parent)
    : DetailEditor(kind, curveconfig(kind), curveSiblings(kind), parent) {
    QWidget* panel = editPanel();
    // Decides whether a symbol list is made. The other methods do not ask for the kind again but
    // test cbsymbol_ for null.
    const bool markers = kind != DetailKind::PathCurves;

    // The caption of the thickness box names a marker's size.
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->buddy() == panelControl(QStringLiteral("thick")))
            labthick_ = l;
    // The caption is found through its buddy, the control a label belongs to. If no label has the
    // thickness box as its buddy, labthick_ stays null, and symbolShown allows for that.
    if (labthick_)
        labthick_->setObjectName(QStringLiteral("labthick"));

    // Makes one captioned list and adds it to the panel. The widgets are given Qt parents, so they
    // are deleted together with the panel, and the returned pointer is kept without owning it.
    auto listRow = [&](const char* caption, const char* name) {
        auto* box = new QWidget(panel);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        auto* l = new QLabel(translatetext(QString::fromLatin1(caption)), box);
        l->setMinimumWidth(80);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* combo = new QComboBox(box);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setMinimumWidth(200);
        h->addWidget(l);
        h->addWidget(combo);
        h->addStretch(1);
        addPanelWidget(box);
        return combo;
    };
    if (markers) {
        cbsymbol_ = listRow("Symbol", "cbsymbol");
        fillsymbols(cbsymbol_, 0);
        // activated is sent when the user picks an item, not when the program sets the index.
        // symbolShown can therefore move the list to the row's value without writing to the row
        // again. The style list relies on the same rule.
        connect(cbsymbol_, &QComboBox::activated, this, &CurveEditor::symbolChosen);
    }
    cbstyle_ = listRow("Style", "cbstyle");
    fillpenstyles(cbstyle_);
    connect(cbstyle_, &QComboBox::activated, this, &CurveEditor::styleChosen);

    pbline_ = new PreviewBox(panel);
    pbline_->setObjectName(QStringLiteral("pbline"));
    pbline_->setFixedSize(166, 24);
    // Reads the row each time the box is painted, so no copy of the colour or style can go stale;
    // a change needs just a redraw(). Without a symbol list the symbol counts as 0. The thickness
    // comes from thickText, which can see text that is still being typed.
    pbline_->draw = [this](QPainter& p, const QSize& s) {
        const int symbol = cbsymbol_ ? data::vartoint(rowValue(QStringLiteral("symbol"))) : 0;
        drawlinepreview(p, s, data::vartoint(rowValue(QStringLiteral("colour"))),
                        data::vartoint(rowValue(QStringLiteral("style"))), thickText(), symbol);
    };
    addBesideControl(QStringLiteral("editthick"), pbline_);
    // textEdited reports typing but not text set by the program, so showing another row does not
    // run this step. The redraw() after it is still needed: path curves have no symbol list, and
    // symbolChosen returns early when no item is selected.
    if (auto* thick = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("thick"))))
        connect(thick, &QLineEdit::textEdited, this, [this] {
            // A symbol list's thickness change runs the symbol step.
            if (cbsymbol_)
                symbolChosen(cbsymbol_->currentIndex());
            redraw();
        });

    // The button is placed by control name, and the picked colour goes to the field named in the
    // lambda. The same pair of names recurs for each button below, editlabcol with labcol for
    // example.
    connect(addPanelButton("btncolour", "Colour", QStringLiteral("editcolour")), &QPushButton::clicked, this,
            [this] { pickColour(QStringLiteral("colour")); });

    if (kind == DetailKind::DepthCurves) {
        connect(addPanelButton("btnfield", "Curve field", QStringLiteral("editfield")), &QPushButton::clicked, this,
                [this] { lookupField(QStringLiteral("field")); });
        connect(addPanelButton("btnfont", "&Font", QStringLiteral("editlabfont")), &QPushButton::clicked, this,
                &CurveEditor::fontClick);
        connect(addPanelButton("btnlabcol", "Font Colour", QStringLiteral("editlabcol")), &QPushButton::clicked, this,
                [this] { pickColour(QStringLiteral("labcol")); });
    } else if (kind == DetailKind::CrossCurves) {
        connect(addPanelButton("btnxfield", "X axis field", QStringLiteral("editxfield")), &QPushButton::clicked, this,
                [this] { lookupField(QStringLiteral("xfield")); });
        connect(addPanelButton("btnyfield", "Y axis field", QStringLiteral("edityfield")), &QPushButton::clicked, this,
                [this] { lookupField(QStringLiteral("yfield")); });
        connect(addPanelButton("btnzfield", "Order field", QStringLiteral("editzfield")), &QPushButton::clicked, this,
                [this] { lookupField(QStringLiteral("zfield")); });
    } else {
        // The path: calculation, planned or actual.
        auto* box = new QWidget(panel);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(translatetext(QStringLiteral("Path Type")), box));
        // The order matters: rowShown addresses the buttons by index, with calculation at 0,
        // planned at 1 and actual at 2. The names matter too, since the letter stored in the row
        // is cut from them: rbplan gives P and rbact gives A.
        const struct {
            const char* name;
            const char* caption;
        } kPaths[] = {{"rbcalc", "Calculation path"}, {"rbplan", "Planned path"}, {"rbact", "Actual path"}};
        auto* group = new QButtonGroup(box);
        for (const auto& p : kPaths) {
            auto* rb = new QRadioButton(translatetext(QString::fromLatin1(p.caption)), box);
            rb->setObjectName(QString::fromLatin1(p.name));
            group->addButton(rb);
            h->addWidget(rb);
            paths_ << rb;
            // The letter is the third character of the button's name.
            const QString letter = QString::fromLatin1(p.name).mid(2, 1).toUpper();
            // The letter is captured by value because the loop's variable is gone by the time the
            // button is clicked. clicked is not sent by setChecked, so showing a row does not
            // write the path back.
            connect(rb, &QRadioButton::clicked, this, [this, letter] { pathChosen(letter); });
        }
        addPanelWidget(box);
    }
    addHints();
}

// The fixed hints beside the boxes, which say what a box takes.
void CurveEditor::addHints() {
    // Pairs a control name with its hint. The name must be that of an existing panel box of the
    // kind, that is "edit" plus the field name.
    struct Hint {
        const char* control;
        const char* text;
    };
    static const Hint kCommon[] = {{"editlegend", "If blank, Legend will not be displayed"}};
    static const Hint kDepth[] = {
        {"editfield", "Curve desc"},
        {"editconv", "Planning  tension to HkLd. Measured HkLd to Tension. OFF Bottom Trq to ON Bottom Trq"},
        {"editscale", "If unchecked only use for Xaxis scaling"},
        {"editlabtext", "Max 10 chars"},
        {"editlabpos", "[Start/End  of curve. Blank = not shown)"},
        {"editlabstyle", "[Bold/Italic/Underline/Strikeout]"},
        {"editlabhorz", "[Left/Right/Centre]"},
        {"editlabvert", "[Top/Bottom/Centre]"},
        {"editxoffset", "in inches to right"},
        {"edityoffset", "in inches to top"}};
    static const Hint kCross[] = {
        {"editxfield", "Curve desc"}, {"edityfield", "Curve desc"}, {"editzfield", "Curve desc"}};
    static const Hint kPath[] = {{"editxfield", "Curve desc"}, {"edityfield", "Curve desc"}};
    // Takes a span so that one lambda can walk arrays of different lengths, from the single common
    // hint to the ten for depth curves.
    auto add = [this](std::span<const Hint> hints) {
        for (const Hint& h : hints) {
            auto* l = new QLabel(translatetext(QString::fromLatin1(h.text)), editPanel());
            // Replaces the four letters of "edit" by "hint": editlabpos gets the label hintlabpos.
            l->setObjectName(QStringLiteral("hint") + QString::fromLatin1(h.control).mid(4));
            // A long hint wraps rather than pushing the panel's second column out of the window.
            l->setWordWrap(true);
            // The limit is the width of the font style hint in the label's own font, plus 8
            // pixels. That hint therefore stays on one line, and longer ones such as the text for
            // editconv wrap.
            l->setMaximumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("[Bold/Italic/Underline/Strikeout]")) +
                               8);
            addBesideControl(QString::fromLatin1(h.control), l);
        }
    };
    add(kCommon);
    if (kind() == DetailKind::DepthCurves)
        add(kDepth);
    else if (kind() == DetailKind::CrossCurves)
        add(kCross);
    else
        add(kPath);
}

// Gives the thickness to draw. While the panel is visible the box's text counts, so the preview
// follows typing before the row has the value; otherwise the row is read. An unreadable entry
// gives 0.
int CurveEditor::thickText() const {
    auto* e = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("thick")));
    if (e && editPanel()->isVisible())
        return boxtyped(e).value_or(0); // text that does not read (yet) draws as an empty box
    // The cast is needed because rowValue is not a const method; the call here just reads a value.
    return data::vartoint(const_cast<CurveEditor*>(this)->rowValue(QStringLiteral("thick")));
}

// Asks the units for the label each time a graph is opened, so it shows the depth unit valid then.
// A box without a unit label is skipped.
void CurveEditor::graphOpened() {
    // The depth range is in the depth unit, whatever the graph.
    for (const char* f : {"sdepth", "edepth"})
        if (QLabel* l = unitLabel(QString::fromLatin1(f)))
            l->setText(data::units().lnlab());
}

// Asks Qt for a repaint, which then runs the draw function set in the constructor. The preview is
// null until the constructor has made it.
void CurveEditor::redraw() {
    if (pbline_)
        pbline_->update();
}

void CurveEditor::rowShown() {
    if (cbsymbol_)
        symbolShown();
    if (kind() == DetailKind::DepthCurves) {
        const int style = data::vartoint(rowValue(QStringLiteral("style")));
        // The style number is used directly as the list index, so the list has to run 0, 1, 2 and
        // so on. A number outside the list leaves the selection as it was.
        if (style >= 0 && style < cbstyle_->count())
            cbstyle_->setCurrentIndex(style);
    }
    if (!paths_.isEmpty()) {
        const QString p = rowValue(QStringLiteral("path")).toString().trimmed().toUpper();
        // Turns the stored letter into an index of paths_. Case and surrounding blanks do not
        // matter: " p" becomes P and checks button 1. Any other text gives -1 and changes no
        // button.
        const int i = p == QLatin1String("C") ? 0 : p == QLatin1String("P") ? 1 : p == QLatin1String("A") ? 2 : -1;
        if (i >= 0)
            paths_[i]->setChecked(true);
    }
}

// A marker has a size, neither steps nor a line style.
void CurveEditor::symbolShown() {
    // Fits the controls to the row's symbol. With symbol 0 the caption reads Line Thickness and
    // the style list is enabled; with symbol 3 it reads Symbol size, the style list is disabled
    // and, for depth curves, the stepped box too.
    const int symbol = data::vartoint(rowValue(QStringLiteral("symbol")));
    const bool marker = symbol >= 1;
    if (labthick_)
        labthick_->setText(translatetext(marker ? QStringLiteral("Symbol size") : QStringLiteral("Line Thickness")));
    enablecombo(cbstyle_, !marker);
    if (QWidget* stepped = panelControl(QStringLiteral("stepped")); stepped && kind() == DetailKind::DepthCurves)
        stepped->setEnabled(!marker);
    // Uses the number as list index, whereas symbolChosen reads it from the item's text. Both
    // agree as long as the item at index n begins with the number n.
    if (symbol >= 0 && symbol < cbsymbol_->count())
        cbsymbol_->setCurrentIndex(symbol);
}

// Also called while a thickness is typed, with the list's current index. The index is negative
// when no item is selected, and nothing is done then.
void CurveEditor::symbolChosen(int index) {
    if (!cbsymbol_ || index < 0)
        return;
    const int s = data::texttoint(cbsymbol_->itemText(index).left(2));
    // Writes to the row when the number differs. Typing a thickness passes through here with an
    // unchanged symbol, and that should not count as a symbol edit.
    if (s != data::vartoint(rowValue(QStringLiteral("symbol"))))
        setRowValue(QStringLiteral("symbol"), s);
    symbolShown();
    redraw();
}

void CurveEditor::styleChosen(int index) {
    if (index < 0)
        return;
    // The number is read from the first two characters of the item, so the list's texts must keep
    // it there. The row gets the number, not the text.
    setRowValue(QStringLiteral("style"), data::texttoint(cbstyle_->itemText(index).left(2)));
    redraw();
}

// Clicking the path that is already set leaves the row untouched. The comparison ignores case and
// blanks, so a stored "a " counts as A.
void CurveEditor::pathChosen(const QString& letter) {
    if (letter != rowValue(QStringLiteral("path")).toString().trimmed().toUpper())
        setRowValue(QStringLiteral("path"), letter);
}

// Fills the shell context, runs the dialog and takes the chosen name back from it. The context
// must be complete before run(), and without a current graph there is no table to look in, so the
// method returns at once.
void CurveEditor::lookupField(const QString& fieldName) {
    if (graphRow() < 0)
        return;
    shell::Context& ctx = shell::context();
    ctx.xstring = data::deftablename(graphValue(QStringLiteral("table")).toString().trimmed());
    if (fieldName == QLatin1String("field"))
        ctx.xint = data::vartoint(graphValue(QStringLiteral("unittype")));
    else if (fieldName == QLatin1String("xfield"))
        ctx.xint = data::vartoint(graphValue(QStringLiteral("xunit")));
    else if (fieldName == QLatin1String("yfield"))
        ctx.xint = data::vartoint(graphValue(QStringLiteral("yunit")));
    else
        ctx.xint = -99;
    // The order field belongs to no axis and so has no unit type of its own: it clears this flag,
    // and the other three set it.
    ctx.xflag = fieldName != QLatin1String("zfield");
    // Must come before the row is read below, so that an entry still standing in a box reaches the
    // row and becomes the dialog's starting value.
    binder()->writeAll();
    ctx.xcode = rowValue(fieldName).toString();
    // Log tables have a look-up dialog of their own, and just depth graphs carry the log field,
    // hence the test for the kind first.
    const bool log = kind() == DetailKind::DepthCurves && data::vartobool(graphValue(QStringLiteral("log")));
    if (log)
        dflulog(this).run();
    else
        dflufield(this).run();
    // xcode is input and result in one. A blank result leaves the row as it is; otherwise the name
    // is stored trimmed and in capitals, so "ecd " becomes ECD.
    if (!data::isblank(ctx.xcode))
        setRowValue(fieldName, ctx.xcode.trimmed().toUpper());
}

// Reads the font from three fields: name, size and style. applyLabelFont and fontClick below pass
// the same three names in the same order, and all must be changed together.
QFont CurveEditor::labelFont() {
    return panelFont("labfont", "labsize", "labstyle");
}

void CurveEditor::applyLabelFont(const QFont& font) {
    setPanelFont(font, "labfont", "labsize", "labstyle");
}

void CurveEditor::fontClick() {
    choosePanelFont("labfont", "labsize", "labstyle");
}

// These classes add nothing but the kind, which gives registerPlotDefForms one type with a plain
// parent constructor for each form name.
Ttfdplcrv::Ttfdplcrv(QWidget* parent) : CurveEditor(DetailKind::DepthCurves, parent) {}
Ttfpplcrv::Ttfpplcrv(QWidget* parent) : CurveEditor(DetailKind::PathCurves, parent) {}
Ttfcplcrv::Ttfcplcrv(QWidget* parent) : CurveEditor(DetailKind::CrossCurves, parent) {}

} // namespace zelkor::app
