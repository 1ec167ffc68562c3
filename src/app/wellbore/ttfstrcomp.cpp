/*
 * Sets up an editor over a library of string components, where the TYPE of a row decides which
 * values apply. The config function describes the grid and the entry panel, and the constructor
 * adds material lookups and ties field enabling to the type. typeRule only opens or closes panel
 * controls. checkRow applies its own type rules to the row's values and, when nothing is refused,
 * zeroes those that do not apply. Both compare TYPE with literal codes, so the list in the combo
 * and those tests must stay in step.
 */
#include "wellbore/ttfstrcomp.h"

#include "common/controls.h"
#include "wellbore/tdflucode.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "shell/context.h"
#include "wellbore/stringrows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

const QString kCode = QStringLiteral("CODE");

TableEditorConfig strcompConfig() {
    TableEditorConfig c = editorconfig("tfstrcomp", "strcomp", "String Components", "stc", TableHome::System);
    c.helpCode = QStringLiteral("strcomp");
    c.library = true;
    c.f3DropsDown = true;
    auto col = [](const char* f, const char* t, bool upper = false) {
        return DatasetColumn{QLatin1String(f), QLatin1String(t), 0, false, upper};
    };
    // ITLEN and BLADEFLAG have no grid column; of the fields listed here they appear in the panel
    // alone.
    c.columns = {col("CODE", "Code", true),   col("USER", "User"),       col("DESC", "Description"),
                 col("TYPE", "Type"),         col("POD", "Pipe OD"),     col("TJOD", "TJ OD"),
                 col("TJODPC", "TJ OD %"),    col("PID", "Pipe ID"),     col("TJID", "TJ ID"),
                 col("TJIDPC", "TJ ID %"),    col("AIRWT", "AIRWT"),     col("WALLTHK", "Buck Cal%"),
                 col("MATERIAL", "Material"), col("TJMAT", "TJ Mat"),    col("TRQMU", "M/U Trq"),
                 col("TENSSTR", "TensStr"),   col("BLDLEN", "BladeLen"), col("BLDDIAM", "BladeDiam"),
                 col("JSA", "JSA"),           col("PRESS", "PressLoss"), col("EFA", "EFA"),
                 col("AGSPOS", "AGS Pos"),    col("PRESS2", "Press 2"),  col("EFA2", "EFA 2"),
                 col("PRESS3", "Press 3"),    col("EFA3", "EFA 3"),      col("HCAIMP", "HCAIMP")};
    PanelField code = panelField("CODE", "Code", 0, "EditCODE");
    // The grid column for CODE carries the same upper case flag, so the two ways of entering a
    // code agree.
    code.upperCase = true;
    PanelField type = panelField("TYPE", "Type", 0, "CBOTYPE");
    // typeRule and checkRow test for "WLINE", "BIT" and "H/OPEN" exactly as spelt here; renaming
    // an item without changing them would switch its rules off.
    type.kind = PanelField::Kind::Combo;
    // Stored codes carry no padding, so the list offers "DP" as the rows hold it.
    type.items = {QStringLiteral("DP"),     QStringLiteral("DC"),     QStringLiteral("HWDP"),   QStringLiteral("BIT"),
                  QStringLiteral("H/OPEN"), QStringLiteral("CASING"), QStringLiteral("TUBING"), QStringLiteral("WLINE"),
                  QStringLiteral("SCREEN"), QStringLiteral("GUNS"),   QStringLiteral("STAB"),   QStringLiteral("AGS"),
                  QStringLiteral("HCA"),    QStringLiteral("BHA")};
    // The control names "editmaterial" and "edittjmat" are used again by the constructor to place
    // the lookup buttons, so a change must be made in both places.
    c.panel = {code,
               panelField("DESC", "Description"),
               type,
               panelField("POD", "Pipe OD"),
               panelField("TJOD", "Tool Joint  - OD"),
               panelField("TJODPC", "Tool Joint OD %"),
               panelField("PID", "Pipe ID"),
               panelField("TJID", "Tool Joint - ID"),
               panelField("TJIDPC", "Tool Joint ID %"),
               panelField("AIRWT", "Air Wt"),
               panelField("MATERIAL", "Material", 0, "editmaterial"),
               panelField("TJMAT", "TJ Material", 0, "edittjmat"),
               panelField("WALLTHK", "Buckling Calibration"),
               panelField("TRQMU", "Makeup Torque"),
               panelField("TENSSTR", "Tensile Strength"),
               panelField("USER", "User added"),
               panelField("ITLEN", "Joint length", 1),
               panelField("BLADEFLAG", "Bladed item", 1),
               panelField("BLDLEN", "Stabiliser/HCA blade length", 1),
               panelField("BLDDIAM", "Stabliser/HCA blade diam", 1),
               panelField("JSA", "Junk Slot Area", 1),
               panelField("PRESS", "Fixed pessure loss", 1),
               panelField("EFA", "EFA causing  additional pressure loss", 1),
               panelField("AGSPOS", "No of AGS positions (max 3)", 1),
               panelField("PRESS2", "Pressure loss position 2", 1),
               panelField("EFA2", "EFA position 2", 1),
               panelField("PRESS3", "Pressure loss position 3", 1),
               panelField("EFA3", "EFA position 3", 1),
               panelField("HCAIMP", "HCA improvement factor (1= none)", 1)};
    return c;
}

} // namespace

Ttfstrcomp::Ttfstrcomp(QWidget* parent) : LibraryEditor(strcompConfig(), QStringLiteral("code"), true, parent) {
    if (auto* l = findChild<QLabel*>(QStringLiteral("labgoto")))
        l->setText(translatetext(QStringLiteral("Search for")));
    for (auto [name, field, box] :
         {std::tuple{"btnmat", "MATERIAL", "editmaterial"}, std::tuple{"btntjmat", "TJMAT", "edittjmat"}}) {
        // The panel is the parent and so owns the button; no pointer is kept.
        auto* b = new QPushButton(QStringLiteral("?"), editPanel());
        b->setObjectName(QLatin1String(name));
        b->setMaximumWidth(28);
        // The field name is captured as a QString of its own, so each button keeps its field after
        // the loop has moved on.
        connect(b, &QPushButton::clicked, this, [this, f = QString::fromLatin1(field)] { lookupClick(f); });
        addBesideControl(QLatin1String(box), b);
    }
    if (auto* type = qobject_cast<QComboBox*>(panelControl(QStringLiteral("TYPE"))))
        connect(type, &QComboBox::currentTextChanged, this, &Ttfstrcomp::typeRule);
    // The combo signals only when its text changes, so the rule is applied again whenever the
    // table moves to another row.
    table1_.afterScroll = [this](Dataset&) { typeRule(); };
}

// A wireline has no tool joint, bore, wall or material to enter.
void Ttfstrcomp::typeRule() {
    auto* type = qobject_cast<QComboBox*>(panelControl(QStringLiteral("TYPE")));
    // Without a combo this is false and all the fields below are enabled.
    const bool wline = type && type->currentText().trimmed() == u"WLINE";
    // Disabling blocks typing but changes no stored value; checkRow does the zeroing when the row
    // passes.
    for (const char* f : {"TJOD", "PID", "TJID", "TJODPC", "TJIDPC", "WALLTHK", "MATERIAL", "TRQMU"})
        enablecontrol(panelControl(QLatin1String(f)), !wline);
}

void Ttfstrcomp::panelShown(bool inserting) {
    showPanel();
    // A new row starts at its code, an existing one at the pipe bore.
    if (QWidget* w = panelControl(inserting ? kCode : QStringLiteral("PID")))
        w->setFocus();
}

void Ttfstrcomp::rowInserted() {
    // The base class goes first, so the defaults below win over any value it sets for the same
    // field.
    LibraryEditor::rowInserted();
    // The map is walked in key order, not in the order written, which is harmless as no default
    // depends on another. WALLTHK is captioned as a calibration percentage, and its 100 already
    // meets checkRow's test for a value above zero.
    const QVariantMap v{{"WALLTHK", 100}, {"TJODPC", 3.0},    {"TJIDPC", 5.0},
                        {"USER", true},   {"TJMAT", "STEEL"}, {"AGSPOS", 0}};
    for (auto it = v.begin(); it != v.end(); ++it)
        table1_.setValue(it.key(), it.value());
    // D13: the material code is "STEEL" in every language; only its caption is translated.
    table1_.setValue(QStringLiteral("MATERIAL"), QStringLiteral("STEEL"));
}

// Collects every refusal instead of stopping at the first. A WLINE needs just a code, a
// description and an air weight above zero; a BIT skips the two bore tests but must also have
// TJOD, WALLTHK and JSA above zero.
QStringList Ttfstrcomp::checkRow(Dataset& row, bool) {
    QStringList p;
    const QString gt0 = QStringLiteral(" > 0");
    auto num = [&](const char* f) { return row.asFloat(QLatin1String(f)); };
    const QString type = row.asString(QStringLiteral("TYPE")).trimmed();
    if (data::isblank(row.asString(kCode)))
        p << translatetext(QStringLiteral("Code must be entered"));
    if (data::isblank(row.asString(QStringLiteral("DESC"))))
        p << translatetext(QStringLiteral("Description must be entered"));
    if (type.isEmpty())
        p << translatetext(QStringLiteral("Entre item type"));
    // A blank type is not found within the list either: the bore is checked.
    if (!wellbore::typeWithin(type, QStringLiteral("WLINE,BIT"))) {
        // Written as a negated "greater than" here and below, so that zero, negative numbers and
        // NaN are all refused.
        if (!(num("PID") > 0))
            p << translatetext(QStringLiteral("Pipe ID must be")) + gt0;
        if (!(num("TJID") > 0))
            p << translatetext(QStringLiteral("Tool Joint ID must be")) + gt0;
    }
    if (!(num("AIRWT") > 0))
        p << translatetext(QStringLiteral("Air Weight must be")) + gt0;
    const bool wline = type == u"WLINE";
    if (!wline) {
        if (!(num("TJOD") > 0))
            p << translatetext(QStringLiteral("Tool Joint Diameter must be")) + gt0;
        if (!(num("WALLTHK") > 0))
            p << translatetext(QStringLiteral("Wall thickness must be")) + gt0;
    }
    // The type is joined on before translation, so the text looked up is " for BIT" or " for
    // H/OPEN" as a whole; untranslated, the message reads "JSA must be > 0 for BIT".
    if (wellbore::typeWithin(type, QStringLiteral("BIT,H/OPEN")) && !(num("JSA") > 0))
        p << translatetext(QStringLiteral("JSA must be")) + gt0 + translatetext(QStringLiteral(" for ") + type);
    // The settings take effect only on a row that is stored.
    if (p.isEmpty()) {
        // A wireline loses its tool joint and makeup torque figures but keeps TENSSTR; for other
        // types TENSSTR alone is reset. A DP entered with a tensile strength of 500 is therefore
        // left with 0.
        if (wline)
            for (const char* f : {"TJOD", "TJID", "TJODPC", "TJIDPC", "TRQMU"})
                row.setValue(QLatin1String(f), 0.0);
        else
            row.setValue(QStringLiteral("TENSSTR"), 0.0);
    }
    return p;
}

void Ttfstrcomp::lookupClick(const QString& field) {
    shell::Context& ctx = shell::context();
    // These are set on the shared context before the lookup opens, and a filter left from earlier
    // use is cleared.
    ctx.xstring = QStringLiteral("MAT");
    ctx.xfilter.clear();
    auto* box = qobject_cast<QLineEdit*>(panelControl(field));
    // The lookup starts from the text now in the box, which may not have reached the row yet.
    const QString code = lookupcode(this, box ? box->text() : QString());
    if (code.isEmpty())
        return;
    // The panel's boxes are written first, then the row is put into edit state; if either step
    // fails, the chosen code is dropped and the field stays as it was.
    if (binder()->writeAll() && runGuarded([&] { table1_.editIfNeeded(); }))
        table1_.setValue(field, code);
}

} // namespace zelkor::app
