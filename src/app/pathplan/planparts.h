#pragma once

// The pieces the files of the planning window share: the translated texts,
// the number texts, the typed-text memo and the builders of the labelled
// controls of a page.

#include "common/controls.h"
#include "common/messages.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/units.h"
#include "pathplan/doubleturn.h"
#include "pathplan/planpath.h"
#include "shell/translate.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <initializer_list>
#include <vector>

namespace zelkor::app::planparts {

using pathplan::PlanStation;

inline const QString kPlanpath = QStringLiteral("planpath");

inline const QString kScenario = QStringLiteral("scenario");

// The unit type of lengths and depths.
inline constexpr int kLengthUnit = 1;

inline QString tr_(const char* text) {
    return shell::translatetext(QLatin1String(text));
}

inline QString fmt(double v, int width, int decimals) {
    return data::ltrim(data::floattext(v, width, decimals));
}

// Builders of the labelled controls of a page.
struct Form {
    QWidget* page;
    QGridLayout* grid;
    QLineEdit* box(int row, int col, const char* name, const char* caption, const char* text = "",
                   bool enabled = true) {
        if (caption && *caption)
            grid->addWidget(new QLabel(tr_(caption), page), row, col);
        auto* e = new QLineEdit(QLatin1String(text), page);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(110);
        enableedit(e, enabled);
        grid->addWidget(e, row, col + 1);
        return e;
    }
    QRadioButton* radio(int row, int col, const char* name, const char* caption, bool checked = false) {
        auto* r = new QRadioButton(tr_(caption), page);
        r->setObjectName(QLatin1String(name));
        // Exclusive by their button groups, not by sharing a box.
        r->setAutoExclusive(false);
        r->setChecked(checked);
        grid->addWidget(r, row, col);
        return r;
    }
};

// A target's Copy button: it copies nothing and only the second form shows it.
inline QPushButton* copyButton(Form& f, const char* name, int row, int col, bool shown) {
    auto* copy = new QPushButton(tr_("Copy"), f.page);
    copy->setObjectName(QLatin1String(name));
    copy->setAutoDefault(false);
    copy->setVisible(shown);
    f.grid->addWidget(copy, row, col);
    return copy;
}

inline QGroupBox* makeGroup(QWidget* parent, const char* caption, Form& f) {
    auto* g = new QGroupBox(tr_(caption), parent);
    f.page = g;
    f.grid = new QGridLayout(g);
    return g;
}

// A page's surface location: North and East boxes, both 0.
inline QGroupBox* surfaceGroup(QWidget* page, const char* caption, const char* north, const char* east) {
    Form f;
    auto* g = makeGroup(page, caption, f);
    f.box(0, 0, north, "North", "0");
    f.box(0, 2, east, "East", "0");
    return g;
}

// Radio buttons in one exclusive group, whatever box they sit in.
inline void exclusive(QObject* owner, std::initializer_list<QRadioButton*> buttons) {
    auto* g = new QButtonGroup(owner);
    for (QRadioButton* b : buttons)
        g->addButton(b);
}

inline QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}

inline QLabel* note(const char* text, QWidget* parent) {
    auto* l = new QLabel(tr_(text), parent);
    l->setWordWrap(true);
    return l;
}

// The station of a display-copy row in stored units.
inline PlanStation storedRow(data::Dataset& ds) {
    const double lnfac = data::units().lnfac();
    PlanStation s;
    s.depth = ds.asFloat("DEPTH") / lnfac;
    s.inc = ds.asFloat("INC");
    s.azi = ds.asFloat("AZI");
    s.tvd = ds.asFloat("TVD") / lnfac;
    s.north = ds.asFloat("NORTH") / lnfac;
    s.east = ds.asFloat("EAST") / lnfac;
    s.remark = ds.asString("REMARK");
    s.keypnt = ds.asBoolean("KEYPNT");
    return s;
}

inline std::vector<PlanStation> storedRows(data::Dataset& ds) {
    std::vector<PlanStation> out;
    const auto mark = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
        out.push_back(storedRow(ds));
    ds.gotoBookmark(mark);
    return out;
}

// The question after 20 corrections that missed the final hold.
inline pathplan::IterAnswer askIteration(double error) {
    const QString text = tr_("Unable to match final hold length after 20 iterations") + QStringLiteral("\r") +
                         tr_("Current error is ") + data::floattext(error * data::units().lnfac(), 12, 2) +
                         QStringLiteral("\r") + tr_("Continue for another 20 iterations?");
    switch (ask(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return pathplan::IterAnswer::Yes;
    case QMessageBox::No:
        return pathplan::IterAnswer::No;
    default:
        return pathplan::IterAnswer::Cancel;
    }
}

} // namespace zelkor::app::planparts
