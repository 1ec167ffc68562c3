/*
 * Edits the shadings of a depth plot, each described by a type of two letters and two item
 * numbers. The first letter tells how ano is read and the second how bno is, so descriptions and
 * selections start from letter(0) or letter(1). A select button passes its number through the
 * shared shell context: beginItem writes pending typing and loads the context, a lookup or a
 * reference question may replace xint, and a value above 0 goes back into the row. The preview and
 * the red, green and blue parts read the colour box itself, so they follow typing before it is
 * stored.
 */
#include "plotdef/ttfdplshd.h"

#include "common/dialogparts.h"
#include "common/messages.h"
#include "common/stylelists.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "plotdef/lookups.h"
#include "plotdef/plotdefeditor.h"
#include "shell/context.h"
#include "shell/tdfselect.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelkor::app {

using data::translatetext;
using plotdef::DetailKind;

namespace {

TableEditorConfig shadingconfig() {
    TableEditorConfig c = detailconfig(DetailKind::DepthShading);
    c.f3DropsDown = true;
    c.columns = {defcolumn("no", "No", 4),          defcolumn("user", "User"),       defcolumn("type", "Type", 2, true),
                 defcolumn("ano", "1st item", 4),   defcolumn("bno", "2nd Item", 4), defcolumn("overlap", "Overlap"),
                 defcolumn("colour", "Colour", 8),  defcolumn("style", "Style", 4),  defcolumn("visible", "Visible"),
                 defcolumn("legend", "Legend", 16), defcolumn("newcol", "New Col")};
    // The style column of the grid has no field here; the constructor adds the "Fill Style" list
    // for it.
    c.panel = {deffield("no", "No", 0, 4),
               deffield("user", "(Not deleted during regeneration)"),
               deffield("legend", "Legend", 0, 24),
               deffield("newcol", "New column for legend"),
               deffield("type", "Type", 0, 2, true),
               deffield("ano", "&1st item no", 0, 4),
               deffield("bno", "&2nd item no", 0, 4),
               deffield("overlap", "Overlap only"),
               deffield("colour", "Fill Colour", 0, 10),
               deffield("visible", "Visible")};
    return c;
}

// Kept untranslated, because it is set during static initialisation; each use passes it through
// translatetext.
const QString kSelectCaption = QStringLiteral("Select shading reference");

} // namespace

Ttfdplshd::Ttfdplshd(QWidget* parent)
    : DetailEditor(DetailKind::DepthShading, shadingconfig(),
                   {{QStringLiteral("btncurves"), QStringLiteral("&Curves"), QStringLiteral("tfdplcrv")},
                    {QStringLiteral("btnnotes"), QStringLiteral("&Notes"), QStringLiteral("tfdplnot")},
                    {QStringLiteral("btnlines"), QStringLiteral("&Lines"), QStringLiteral("tfdpllin")}},
                   parent) {
    // Both select buttons ask for a reference through this member, so replacing it replaces the
    // dialog. The result is taken as a choice counted from 1, and anything lower as no choice.
    askReference = [](const QString& options, const QString& caption) { return showselect(options, caption); };
    QWidget* panel = editPanel();

    // Returns the layout and not the box, so that the caller can add controls after the caption.
    auto row = [&](const char* caption) {
        auto* box = new QWidget(panel);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        auto* l = new QLabel(translatetext(QString::fromLatin1(caption)), box);
        l->setMinimumWidth(70);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(l);
        addPanelWidget(box);
        return h;
    };
    // The two letters are typed or chosen from the list beside them.
    auto* cbtype = new QComboBox(panel);
    // rowShown finds the list by this name, so the two have to agree.
    cbtype->setObjectName(QStringLiteral("cbtype"));
    cbtype->addItems(plotdef::shadingtypes());
    addBesideControl(QStringLiteral("edittype"), cbtype);
    // textChanged reports loaded text as well as typing, so the list and both descriptions follow
    // the type however it came into the box.
    if (auto* e = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("type"))))
        connect(e, &QLineEdit::textChanged, this, [this] { rowShown(); });
    connect(cbtype, &QComboBox::activated, this, [this, cbtype](int i) {
        // The first two characters of an item are what is stored, and rowShown compares the same
        // two to find the item again.
        if (i >= 0)
            setRowValue(QStringLiteral("type"), cbtype->itemText(i).left(2));
        showDescriptions();
    });

    auto itemButton = [&](const char* name, const char* caption, const char* control) {
        QPushButton* b = addPanelButton(name, caption, QString::fromLatin1(control));
        auto* desc = new QLabel(panel);
        desc->setMinimumWidth(140);
        addBesideControl(QString::fromLatin1(control), desc);
        return std::make_pair(b, desc);
    };
    auto [a, adesc] = itemButton("btnano", "Select", "editano");
    auto [b, bdesc] = itemButton("btnbno", "Select", "editbno");
    labadesc_ = adesc;
    labadesc_->setObjectName(QStringLiteral("labadesc"));
    labbdesc_ = bdesc;
    labbdesc_->setObjectName(QStringLiteral("labbdesc"));
    connect(a, &QPushButton::clicked, this, &Ttfdplshd::firstItemClick);
    connect(b, &QPushButton::clicked, this, &Ttfdplshd::secondItemClick);
    // textEdited is sent for typing only; numbers set by the program are described through
    // rowShown or the select buttons.
    for (const char* f : {"ano", "bno"})
        if (auto* e = qobject_cast<QLineEdit*>(panelControl(QString::fromLatin1(f))))
            connect(e, &QLineEdit::textEdited, this, [this] { showDescriptions(); });
    if (QWidget* overlap = panelControl(QStringLiteral("overlap")))
        overlap->setToolTip(
            translatetext(QStringLiteral("For Curve to Curve shading restrict depth range to overlap")));

    QHBoxLayout* fillRow = row("Fill Style");
    cbfill_ = new QComboBox(panel);
    cbfill_->setObjectName(QStringLiteral("cbfill"));
    fillbrushstyles(cbfill_);
    fillRow->addWidget(cbfill_);
    fillRow->addStretch(1);
    connect(cbfill_, &QComboBox::activated, this, &Ttfdplshd::fillStyleChosen);

    // The colour's red, green and blue parts, shown only.
    auto* rgbBox = new QWidget(panel);
    auto* rh = new QHBoxLayout(rgbBox);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->addWidget(new QLabel(QStringLiteral("<=>"), rgbBox));
    const char* names[3] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        rh->addWidget(new QLabel(translatetext(QString::fromLatin1(names[i])), rgbBox));
        // 255 is just the first text of each box, until showRgb puts in the parts of the colour.
        rgb_[i] = new QLineEdit(QStringLiteral("255"), rgbBox);
        rgb_[i]->setObjectName(QStringLiteral("edit") + QString::fromLatin1(names[i]).toLower());
        rgb_[i]->setReadOnly(true);
        rgb_[i]->setFocusPolicy(Qt::NoFocus);
        rgb_[i]->setMaximumWidth(40);
        rh->addWidget(rgb_[i]);
    }
    rh->addWidget(new QLabel(translatetext(QStringLiteral("RGB range 0 - 255")), rgbBox));
    addBesideControl(QStringLiteral("editcolour"), rgbBox);
    if (auto* e = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("colour"))))
        connect(e, &QLineEdit::textChanged, this, [this] { redraw(); });

    pbfill_ = new PreviewBox(panel);
    pbfill_->setObjectName(QStringLiteral("pbfill"));
    pbfill_->setFixedSize(166, 40);
    pbfill_->draw = [this](QPainter& p, const QSize& s) {
        // The colour is read from its box, where it may still be being typed, and the style from
        // the row, where fillStyleChosen puts it at once. A box that yields no number is drawn as
        // colour 0.
        auto* e = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("colour")));
        const int c = e ? boxtyped(e).value_or(0) : data::vartoint(rowValue(QStringLiteral("colour")));
        drawfillpreview(p, s, c, data::vartoint(rowValue(QStringLiteral("style"))));
    };
    addPanelWidget(pbfill_);
    const QList<QPushButton*> colours =
        addPanelButtonRow({{"btnstdcol", "Standard Colour - 0-40"}, {"btnwincol", "&Windows Colour Dialog"}});
    connect(colours[0], &QPushButton::clicked, this, [this] { pickColour(QStringLiteral("colour")); });
    connect(colours[1], &QPushButton::clicked, this, &Ttfdplshd::windowsColourClick);
}

// The type being typed, else the row's.
QString Ttfdplshd::typeText() {
    auto* e = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("type")));
    // isModified is set by typing and cleared when the program sets the text, so a freshly loaded
    // box gives the row's type. Blanks and case do not matter: "lr " reads as "LR".
    return (e && e->isModified() ? e->text() : rowValue(QStringLiteral("type")).toString()).trimmed().toUpper();
}

// Letter 0 belongs to ano and letter 1 to bno. A type that is too short gives an empty string, so
// with "L" typed letter(1) is empty.
QString Ttfdplshd::letter(int i) {
    return typeText().mid(i, 1);
}

void Ttfdplshd::showDescriptions() {
    // The number being typed, else the row's.
    auto number = [this](const char* f) {
        // As with the type, typing goes before the stored number, and a box that yields no number
        // counts as 0.
        auto* e = qobject_cast<QLineEdit*>(panelControl(QString::fromLatin1(f)));
        return e && e->isModified() ? boxtyped(e).value_or(0) : data::vartoint(rowValue(QString::fromLatin1(f)));
    };
    labadesc_->setText(plotdef::itemdesc(letter(0), number("ano"), false));
    labbdesc_->setText(plotdef::itemdesc(letter(1), number("bno"), true));
}

void Ttfdplshd::showRgb() {
    auto* e = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("colour")));
    const int c = e ? boxtyped(e).value_or(0) : 0;
    // Red is the lowest byte, then green, then blue: 33023 gives 255, 128 and 0.
    rgb_[0]->setText(QString::number(c & 255));
    rgb_[1]->setText(QString::number((c >> 8) & 255));
    rgb_[2]->setText(QString::number((c >> 16) & 255));
}

void Ttfdplshd::rowShown() {
    showDescriptions();
    if (auto* cbtype = editPanel()->findChild<QComboBox*>(QStringLiteral("cbtype"))) {
        const QString t = typeText();
        // An empty type or one without a match leaves -1, which shows the list without a choice.
        // Setting the index does not send activated, so the row is not written from here.
        int at = -1;
        for (int i = 0; i < cbtype->count() && !t.isEmpty(); ++i)
            if (cbtype->itemText(i).left(2) == t)
                at = i;
        cbtype->setCurrentIndex(at);
    }
}

void Ttfdplshd::redraw() {
    // The constructor connects the colour box before it creates pbfill_. The test also covers the
    // colour part boxes, which are created earlier than pbfill_.
    if (pbfill_) {
        showRgb();
        pbfill_->update();
    }
}

void Ttfdplshd::fillStyleChosen(int index) {
    if (index < 0)
        return;
    // The style number is the first two characters of the item, so a text beginning with 12 stores
    // 12.
    setRowValue(QStringLiteral("style"), data::texttoint(cbfill_->itemText(index).left(2)));
    redraw();
}

// Common start of both select buttons. Writing first makes the letter and the number those on the
// screen. xint begins as the present number, so if a lookup leaves it alone the caller writes the
// same number back.
QString Ttfdplshd::beginItem(int i, const char* field) {
    binder()->writeAll();
    shell::Context& ctx = shell::context();
    ctx.xint = data::vartoint(rowValue(QString::fromLatin1(field)));
    ctx.xcode = filter();
    return letter(i);
}

// L opens the lines, and any other letter or none the curves; the callers deal with R before they
// come here. They read xint right afterwards, so run() has to finish the selection before it
// returns.
void Ttfdplshd::lookupItem(const QString& letter) {
    shell::Context& ctx = shell::context();
    ctx.xstring = plotCode();
    ctx.xno = graph();
    if (letter == QLatin1String("L"))
        dfluline(this).run();
    else
        dflucurve(this).run();
}

int Ttfdplshd::askAnyReference() {
    // The references are offered as 1 to 6 in order, so the choice is itself the reference number
    // and needs no translation, unlike the shorter list in secondItemClick.
    return askReference(plotdef::referenceoptions({1, 2, 3, 4, 5, 6}), translatetext(kSelectCaption));
}

void Ttfdplshd::firstItemClick() {
    const QString l = beginItem(0, "ano");
    shell::Context& ctx = shell::context();
    if (l == QLatin1String("R")) {
        // The answer replaces the number that beginItem put into xint, so a cancelled question
        // leaves ano unwritten.
        ctx.xint = askAnyReference();
        labadesc_->setText(plotdef::refdesc(ctx.xint));
    } else {
        lookupItem(l);
    }
    // A cancelled reference selection leaves "Invalid reference" shown.
    if (ctx.xint > 0)
        setRowValue(QStringLiteral("ano"), ctx.xint);
    // Only a cancelled reference skips this, because showDescriptions would replace the text that
    // refdesc has just put in the label.
    if (ctx.xint > 0 || l != QLatin1String("R"))
        showDescriptions();
}

void Ttfdplshd::secondItemClick() {
    const QString l = beginItem(1, "bno");
    shell::Context& ctx = shell::context();
    if (l == QLatin1String("R")) {
        // With two references the second is limited to those that samereferences gives for ano.
        // xint is cleared first, so that without a choice the old bno is not taken for a new one.
        if (letter(0) == QLatin1String("R")) {
            // Between two references of one orientation only.
            ctx.xint = 0;
            const QList<int> refs = plotdef::samereferences(data::vartoint(rowValue(QStringLiteral("ano"))));
            if (refs.isEmpty()) {
                showmessage(translatetext(QStringLiteral("Select first reference before selecting second reference")));
            } else {
                const int choice = askReference(plotdef::referenceoptions(refs), translatetext(kSelectCaption));
                // The choice is a place in the short list and not a reference number: were refs 4,
                // 5 and 6, a choice of 2 would give 5. The range test keeps the index inside the
                // list.
                if (choice >= 1 && choice <= refs.size())
                    ctx.xint = refs[choice - 1];
            }
        } else {
            ctx.xint = askAnyReference();
        }
    } else {
        lookupItem(l);
    }
    if (ctx.xint > 0)
        setRowValue(QStringLiteral("bno"), ctx.xint);
    // Unlike in firstItemClick this also runs after a cancelled question, as no message has been
    // put in the label that it could overwrite.
    showDescriptions();
}

void Ttfdplshd::windowsColourClick() {
    const int c = data::vartoint(rowValue(QStringLiteral("colour")));
    const QColor chosen = QColorDialog::getColor(detailcolour(c), this);
    // A cancelled dialog returns an invalid colour, and the row then stays as it is.
    if (!chosen.isValid())
        return;
    // Packs the colour the way showRgb takes it apart. The shifts bind tighter than the bars, so
    // red 10, green 20 and blue 30 give 10 + 5120 + 1966080 = 1971210.
    setRowValue(QStringLiteral("colour"), chosen.red() | chosen.green() << 8 | chosen.blue() << 16);
    redraw();
}

} // namespace zelkor::app
