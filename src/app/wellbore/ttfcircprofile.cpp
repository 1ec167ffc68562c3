/*
 * Edits the three mud profile tables, whose rows store factors of the scenario's base mud and
 * never the effective values. The base is read on each fill into one shared object, which the
 * grid's effective columns and the edit boxes multiply by the row's factors. In factor mode a
 * changed factor updates its effective box; in effective mode a typed value is turned back into a
 * factor and set on the row. `factmode_` decides which direction is live, so the two sides do not
 * overwrite each other.
 */
#include "wellbore/ttfcircprofile.h"

#include "common/controls.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "wellbore/inputchecks.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace zelkor::app {

using data::translatetext;

namespace {

constexpr int kMudWeightUnit = 3;
constexpr int kMudWeight = 0; // the first of the seven factors; the readings follow

// One mud property: `field` is its factor in the profile table, `scenField` its base value in the
// scenario, and `effField` only names the effective column and boxes, since the effective value is
// calculated.
struct Factor {
    const char* field;
    const char* scenField;
    const char* gridTitle;
    const char* effField;
    const char* effTitle;
    const char* caption;
    const char* effCaption;
    const char* baseCaption;
};

// The position in this table is also the index into the base values, `eff_` and `base_`, and it
// sets the panel row. Mud weight must stay first, because index 0 alone gets unit conversion.
const Factor kFactors[7] = {
    {"MUDWT", "mudwt", "Fact Mud Wt", "emw", "Eff Mud Wt", "Mud wt Factor", "Effective Mud wt", "Base Mud wt"},
    {"RPM600", "rpm600", "Fact 600", "e600", "Eff 600", "Rpm 600  Factor", "Effective Rpm 600 ", "Base Rpm 600 "},
    {"RPM300", "rpm300", "Fact 300", "e300", "Eff 300", "Rpm300 Factor", "Effective Rpm300", "Base Rpm300"},
    {"RPM200", "rpm200", "Fact 200", "e200", "Eff 200", "Rpm200 Factor", "Effective Rpm200", "Base Rpm200"},
    {"RPM100", "rpm100", "Fact 100", "e100", "Eff 100", "Rpm100 Factor", "Effective Rpm100", "Base Rpm100"},
    {"RPM6", "rpm6", "Fact 6", "e6", "Eff 6", "Rpm6 Factor", "Effective Rpm6", "Base Rpm6"},
    {"RPM3", "rpm3", "Fact 3", "e3", "Eff 3", "Rpm3 Factor", "Effective Rpm3", "Base Rpm3"},
};

struct Variant {
    const char* table;
    const char* caption;
    const char* firstNote;
    const char* report;
    bool followAll;
};

const Variant kVariants[] = {
    {"anncirc", "Annulus Circulating Profile",
     "Changes to mud properties during circulating are likely due to pressure or temperature effects.", "acp", true},
    {"fillcirc", "Fill Circulating Profile",
     "Changes to mud properties during circulating are likely due to pressure or temperature effects.", "fcp", true},
    {"ssmde", "Surge and Swab - Depth Effects on Mud",
     "Changes to mud properties during trips are likely due to pressure or temperature effects.", "ssm", false},
};

const Variant& variant(const QString& table) {
    for (const Variant& v : kVariants)
        if (table == QLatin1String(v.table))
            return v;
    // An unknown table name gets the captions and report of the annulus profile, though the
    // configuration still uses the name it was given.
    return kVariants[0];
}

// The effective value as the edit boxes show it.
QString effectiveText(int i, double value, bool typed) {
    // A typed mud weight keeps up to four decimals, otherwise it is shown with the decimals of its
    // unit. The readings have one decimal in both cases.
    if (i == kMudWeight)
        return data::ltrim(typed ? data::floattrim(value, 8, 4)
                                 : data::floattext(value, 8, data::unitdecimals(kMudWeightUnit)));
    return data::ltrim(data::floattrim(value, 8, 1));
}

// The column lambdas hold their own reference to `base`, so values read into that object later
// show in the grid without new lambdas being made.
TableEditorConfig circConfig(const QString& table, const std::shared_ptr<CirculatingBase>& base) {
    const Variant& v = variant(table);
    TableEditorConfig c;
    c.formName = QStringLiteral("tf") + table;
    c.table = table;
    c.title = QLatin1String(v.caption);
    c.reportCode = QLatin1String(v.report);
    c.helpCode = table;
    c.notes = {QLatin1String(v.firstNote),
               QStringLiteral("These are defined as factors of the  Scenario base mud, so any changes there are "
                              "automatically reflected"),
               QStringLiteral("If it is easier to enter the expected mud properties select the \"Enter effect "
                              "values\" option")};
    c.columns.push_back({QStringLiteral("DEPTH"), QStringLiteral("Top Depth")});
    for (const Factor& f : kFactors) {
        DatasetColumn col{QLatin1String(f.field), QLatin1String(f.gridTitle), 7};
        const QString field = col.field;
        col.text = [field](const RowValue& row) {
            const QVariant x = row(field);
            return x.isNull() ? QString() : data::ltrim(data::floattrim(x, 6, 3));
        };
        c.columns.push_back(col);
    }
    for (int i = 0; i < 7; ++i) {
        const Factor& f = kFactors[i];
        DatasetColumn col{QLatin1String(f.effField), QLatin1String(i == 6 ? "EFF 3" : f.effTitle), 7, true};
        const QString field = QLatin1String(f.field);
        col.text = [field, i, base](const RowValue& row) {
            // Reads the factor, not a field named after this column. With a base of 10 and a
            // factor of 1.05 the cell shows 10.5; a null factor leaves it blank instead of showing
            // 0.
            const QVariant x = row(field);
            if (x.isNull())
                return QString();
            const double e = base->value[size_t(i)] * x.toDouble();
            return i == kMudWeight ? data::ltrim(data::floattrim(e, 8, data::unitdecimals(kMudWeightUnit)))
                                   : data::ltrim(data::floattrim(e, 6, 1));
        };
        c.columns.push_back(col);
    }
    PanelField depth;
    depth.field = QStringLiteral("DEPTH");
    depth.caption = QStringLiteral("Top Depth");
    c.panel.push_back(depth);
    for (const Factor& f : kFactors) {
        PanelField p = panelField(f.field, f.caption);
        p.unitType = 0;
        c.panel.push_back(p);
    }
    return c;
}

} // namespace

QStringList Ttfcircprofile::tables() {
    QStringList l;
    for (const Variant& v : kVariants)
        l << QLatin1String(v.table);
    return l;
}

// Creates the shared base before the delegated constructor runs, because the configuration handed
// to `TableEditor` already needs it for its column lambdas.
Ttfcircprofile::Ttfcircprofile(const QString& table, QWidget* parent)
    : Ttfcircprofile(table, std::make_shared<CirculatingBase>(), parent) {}

// The base class is initialised first, so `circConfig` has copied `b` into its lambdas before `b`
// is moved into the member. Both then point to the same object.
Ttfcircprofile::Ttfcircprofile(const QString& table, std::shared_ptr<CirculatingBase> b, QWidget* parent)
    : TableEditor(circConfig(table, b), parent), base(std::move(b)), followAll_(variant(table).followAll) {
    QGridLayout* g = panelLayout();
    QWidget* panel = editPanel();
    auto* modes = new QButtonGroup(this);
    rbfact_ = new QRadioButton(translatetext(QStringLiteral("Enter factors")), panel);
    rbfact_->setObjectName(QStringLiteral("rbfact"));
    rbeff_ = new QRadioButton(translatetext(QStringLiteral("Enter Effective values")), panel);
    rbeff_->setObjectName(QStringLiteral("rbeff"));
    modes->addButton(rbfact_);
    modes->addButton(rbeff_);
    rbfact_->setChecked(true);
    g->addWidget(rbfact_, 0, 3, 1, 2);
    g->addWidget(rbeff_, 0, 5, 1, 3);
    connect(rbfact_, &QRadioButton::clicked, this, &Ttfcircprofile::rbfactClick);
    connect(rbeff_, &QRadioButton::clicked, this, &Ttfcircprofile::rbfactClick);

    for (int i = 0; i < 7; ++i) {
        const Factor& f = kFactors[i];
        // Row 0 holds the depth and the two mode buttons, so factor 0 sits in row 1 and factor 6
        // in row 7.
        const int row = i + 1; // the factor's row in the panel, below the depth
        auto* cap = new QLabel(translatetext(QLatin1String(f.effCaption)), panel);
        cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(cap, row, 3);
        eff_[size_t(i)] = new QLineEdit(panel);
        eff_[size_t(i)]->setObjectName(QStringLiteral("edit") + QLatin1String(f.effField));
        eff_[size_t(i)]->setMaximumWidth(90);
        g->addWidget(eff_[size_t(i)], row, 4);
        if (i == kMudWeight) {
            auto* unit = new QLabel(panel);
            unit->setObjectName(QStringLiteral("labmwunit"));
            g->addWidget(unit, row, 5);
        }
        auto* bcap = new QLabel(translatetext(QLatin1String(f.baseCaption)), panel);
        bcap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(bcap, row, 6);
        base_[size_t(i)] = new QLineEdit(panel);
        // Drops the leading "e" of the effective name: "emw" gives "editbasemw" and "e600" gives
        // "editbase600".
        base_[size_t(i)]->setObjectName(QStringLiteral("editbase") + QLatin1String(f.effField).mid(1));
        base_[size_t(i)]->setMaximumWidth(90);
        // The base boxes are for display only; their values come from the scenario.
        enableedit(base_[size_t(i)], false);
        g->addWidget(base_[size_t(i)], row, 7);
        // `textEdited` fires for the user's typing but not for `setText`, so boxes that fill each
        // other in cannot set off a loop.
        connect(eff_[size_t(i)], &QLineEdit::textEdited, this, [this, i](const QString& t) { effectiveTyped(i, t); });
        watchKeys(eff_[size_t(i)], true);
        if (auto* box = qobject_cast<QLineEdit*>(panelControl(QLatin1String(f.field))))
            connect(box, &QLineEdit::textEdited, this, [this, i](const QString& t) {
                // Follows the factor keystroke by keystroke, before the field has changed. Where
                // `followAll_` is false, only mud weight does so, and the other boxes wait for the
                // field's change hook.
                if (factmode_ && (followAll_ || i == kMudWeight))
                    eff_[size_t(i)]->setText(
                        effectiveText(i, base->value[size_t(i)] * data::readtypednumber(t).value, true));
            });
    }
    table1_.afterScroll = [this](data::Dataset&) { refreshEffective(); };
    resize(1100, 520);
    rbfactClick();
}

void Ttfcircprofile::readBase() {
    // Cleared first, so without an active scenario row the base is zero instead of left over from
    // an earlier fill.
    base->value.fill(0);
    data::Dataset* sc = data::store().find(QStringLiteral("scenario"));
    if (!sc || !sc->active() || sc->isEmpty())
        return;
    for (int i = 0; i < 7; ++i) {
        const double stored = sc->asFloat(QLatin1String(kFactors[i].scenField));
        // Only mud weight is converted, from stored to display units. The effective values are
        // then already in the unit the user sees and types.
        base->value[size_t(i)] = i == kMudWeight ? stored * data::unitfactor(kMudWeightUnit) : stored;
    }
}

// Runs in a fixed order: the base must be read before the boxes, the change hooks and the grid
// columns make use of it.
void Ttfcircprofile::afterFill() {
    readBase();
    if (auto* unit = findChild<QLabel*>(QStringLiteral("labmwunit")))
        unit->setText(data::unitlabel(kMudWeightUnit));
    base_[kMudWeight]->setText(
        data::ltrim(data::floattext(base->value[kMudWeight], 6, data::unitdecimals(kMudWeightUnit))));
    for (int i = 1; i < 7; ++i)
        base_[size_t(i)]->setText(data::ltrim(data::floattrim(base->value[size_t(i)], 8, 3)));
    for (int i = 0; i < 7; ++i)
        if (data::Field* f = table1_.findField(QLatin1String(kFactors[i].field)))
            f->onChange = [this, i](data::Field& field) { factorChanged(i, field.value(), false); };
    rbfact_->setChecked(true);
    // `setChecked` does not emit `clicked`, so the mode switch has to be called directly. Each
    // fill therefore starts in factor mode.
    rbfactClick();
    refreshEffective();
    model()->setColumns(config().columns); // the effective columns read the base just taken
}

// Takes the mode from the radio button and enables just one of the two boxes of each property, so
// a value has a single place of entry at a time.
void Ttfcircprofile::rbfactClick() {
    factmode_ = rbfact_->isChecked();
    for (int i = 0; i < 7; ++i) {
        enabledbedit(qobject_cast<QLineEdit*>(panelControl(QLatin1String(kFactors[i].field))), factmode_);
        enableedit(eff_[size_t(i)], !factmode_);
    }
}

// A factor of the row changed: in factor mode its effective box follows.
void Ttfcircprofile::factorChanged(int i, const QVariant& factor, bool typed) {
    // In effective mode the factor changes because the user is typing in the effective box;
    // writing back here would replace the text under the cursor.
    if (!factmode_)
        return;
    eff_[size_t(i)]->setText(factor.isNull() ? QString()
                                             : effectiveText(i, base->value[size_t(i)] * factor.toDouble(), typed));
}

void Ttfcircprofile::effectiveTyped(int i, const QString& text) {
    if (factmode_)
        return;
    // Text that does not read whole is no value yet: the factor is cleared (no
    // value cut short), and the row is not posted until the box reads.
    const data::TypedNumber n = data::readtypednumber(text);
    // Blank text is not counted as unread, so it goes on to the calculation below and does not
    // clear the factor here.
    const bool unread = !n.read && !data::isblank(text);
    runGuarded([&] {
        // The row has to be in edit state before the field is set.
        table1_.editIfNeeded();
        data::Field& f = table1_.fieldByName(QLatin1String(kFactors[i].field));
        const double b = base->value[size_t(i)];
        // With a base of zero no factor can be derived, so the one in the row stays as it was.
        if (unread)
            f.setValue(QVariant());
        else if (b > 0)
            f.setValue(wellbore::circulatingFactor(n.value, b, f.asFloat()));
    });
}

QStringList Ttfcircprofile::checkRow(data::Dataset& row, bool inserting) {
    // Checks the text of each effective box, since an unreadable one has only left a null factor
    // behind. The number read is not used: the factor was already set during typing. In factor
    // mode the boxes are just results and are skipped.
    if (!factmode_)
        for (int i = 0; i < 7; ++i) {
            double value = 0;
            if (!boxnumber(eff_[size_t(i)], translatetext(QLatin1String(kFactors[i].effCaption)).trimmed(), value,
                           i == kMudWeight ? kMudWeightUnit : 0))
                throw Abort();
        }
    return TableEditor::checkRow(row, inserting);
}

// The effective boxes show the current row; nothing is written back meanwhile.
void Ttfcircprofile::refreshEffective() {
    // Factor mode is forced for the loop, as `factorChanged` would otherwise return at once and
    // the boxes would keep the previous row's values.
    factmode_ = true;
    for (int i = 0; i < 7; ++i) {
        const data::Field* f = table1_.active() ? table1_.findField(QLatin1String(kFactors[i].field)) : nullptr;
        // An empty table blanks the boxes, except while a row is being edited, so a first row
        // being inserted still shows its factors.
        const bool none = !f || (table1_.isEmpty() && !table1_.editing());
        factorChanged(i, none ? QVariant() : f->value(), true);
    }
    // Restores the mode the user chose; left at true, typed effective values would be ignored.
    factmode_ = rbfact_->isChecked();
}

void registerCirculatingForms() {
    // Gives names such as "tfanncirc", the same as the form name in the configuration. The table
    // name is captured by value because the factory outlives the loop.
    for (const QString& t : Ttfcircprofile::tables())
        registerForm(QStringLiteral("tf") + t, [t](QWidget* parent) { return new Ttfcircprofile(t, parent); });
}

} // namespace zelkor::app
