#include "shell/tdfunits.h"

#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "common/unitlists.h"
#include "data/units.h"
#include "shell/wellunits.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

namespace {

// The offered categories with their captions and the option (from 1) each
// preset chooses. The codes, not the captions, link a list to its category.
struct UnitRow {
    const char* code;
    const char* caption;
    int oilfield;
    int metric;
};
constexpr UnitRow kRows[] = {
    {"ln", "Length/Depth", 1, 2},
    {"wt", "Force/Weight", 4, 5},
    {"mw", "Mud Weight", 1, 2},
    {"aw", "Linear Air Weight", 1, 2},
    {"tq", "Torque", 3, 4},
    {"di", "Diameter", 1, 2},
    {"dl", "Dogleg", 1, 2},
    {"ts", "String Velocity", 1, 2},
    {"rp", "ROP", 1, 2},
    {"sf", "Normal Force Length", 1, 2},
    {"fr", "Flow rate", 1, 2},
    {"pr", "Pressure", 1, 2},
    {"vl", "Fluid  Volume", 1, 3},
    {"dr", "Displacement Rate", 1, 2},
    {"fv", "Fluid Velocity", 1, 2},
    {"na", "Nozzle Area", 1, 2},
    {"nd", "Nozzle diameter", 1, 2},
    {"nv", "Nozzle Jet Velocity", 1, 2},
    {"jf", "Jet Impact Force", 1, 2},
    {"yp", "Yield Point", 1, 2},
    {"tm", "Temperature", 1, 2},
};
// Four lists a row keep the dialog within a laptop screen's height.
constexpr int kColumns = 4;

} // namespace

Tdfunits::Tdfunits(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfunits"));
    setWindowTitle(QStringLiteral("Unit selection"));
    auto* layout = new QVBoxLayout(this);
    // Never smaller than its lists and notes need: nothing overlaps or clips.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* header = new QLabel(QStringLiteral("Select the unit to be used for each unit type or use the buttons to "
                                             "select the appropriate units for all types."),
                              this);
    header->setObjectName(QStringLiteral("labheader"));
    header->setWordWrap(true);
    layout->addWidget(header);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int i = 0;
    for (const UnitRow& r : kRows) {
        const QString code = QString::fromLatin1(r.code);
        auto* cell = new QVBoxLayout;
        auto* caption = new QLabel(QString::fromLatin1(r.caption), this);
        caption->setObjectName(QStringLiteral("lab") + code);
        auto* lb = new QListWidget(this);
        lb->setObjectName(QStringLiteral("lb") + code);
        lb->setFixedHeight(76);
        cell->addWidget(caption);
        cell->addWidget(lb);
        if (code == QLatin1String("sf")) {
            auto* note = new QLabel(QStringLiteral("Normal force is expressed in weight units per the length selected "
                                                   "here. Joint length is defined in the scenario."),
                                    this);
            note->setObjectName(QStringLiteral("labsfnote"));
            note->setWordWrap(true);
            // A wrapped label's height is not asked of it by the grid: it gets
            // the three lines it takes at the list's width.
            note->setMinimumHeight(note->fontMetrics().lineSpacing() * 3 + 4);
            note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            cell->addWidget(note);
        }
        cell->addStretch(1);
        grid->addLayout(cell, i / kColumns, i % kColumns);
        lists.push_back(lb);
        ++i;
    }

    auto* buttons = new QHBoxLayout;
    btnoilffeld = rowButton(buttons, this, "btnoilffeld", "API &Oilfield Units (US)");
    btnmetric = rowButton(buttons, this, "btnmetric", "Default &Metric units");
    buttons->addStretch();
    OKBtn = rowButton(buttons, this, "OKBtn", "Save");
    OKBtn->setDefault(true);
    CancelBtn = rowButton(buttons, this, "CancelBtn", "Cancel");
    btnhelp = rowButton(buttons, this, "btnhelp", "Help");
    layout->addLayout(buttons);

    connect(btnoilffeld, &QPushButton::clicked, this, &Tdfunits::btnoilffeldClick);
    connect(btnmetric, &QPushButton::clicked, this, &Tdfunits::btnmetricClick);
    connect(OKBtn, &QPushButton::clicked, this, &Tdfunits::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnhelp, &QPushButton::clicked, this, &Tdfunits::btnhelpClick);

    // Save writes the units into the current well's row of `wells`.
    shell::installWellUnitsSaver();
}

QListWidget* Tdfunits::list(const QString& code) const {
    for (QListWidget* lb : lists)
        if (lb->objectName().right(2) == code)
            return lb;
    return nullptr;
}

void Tdfunits::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void Tdfunits::FormShow() {
    translation_.translateIfChanged(this);
    for (QListWidget* lb : lists)
        fillunitcombo(lb);
    // Every list shows all its options without a scroll bar, all at one height.
    int rows = 0, rowHeight = 0;
    for (QListWidget* lb : lists) {
        rows = std::max(rows, lb->count());
        if (lb->count() > 0)
            rowHeight = std::max(rowHeight, lb->sizeHintForRow(0));
    }
    if (rows > 0 && rowHeight > 0)
        for (QListWidget* lb : lists)
            lb->setFixedHeight(rows * rowHeight + 2 * lb->frameWidth() + 2);
    adjustSize();
}

void Tdfunits::applyPreset(bool metric) {
    for (const UnitRow& r : kRows)
        if (QListWidget* lb = list(QString::fromLatin1(r.code)))
            lb->setCurrentRow((metric ? r.metric : r.oilfield) - 1);
}

void Tdfunits::btnoilffeldClick() {
    applyPreset(false);
}

void Tdfunits::btnmetricClick() {
    applyPreset(true);
}

void Tdfunits::OKBtnClick() {
    // Each list writes only its own category's character; the others of the
    // units string keep theirs.
    for (QListWidget* lb : lists)
        unitcombochange(lb);
    // A failure to store is shown; the units apply all the same.
    showfailure(data::saveunits());
    accept();
}

void Tdfunits::btnhelpClick() {
    showhelp(QStringLiteral("units"));
}

Tdfunits* dfunits() {
    return &sharedDialog<Tdfunits>();
}

} // namespace zelkor::app
