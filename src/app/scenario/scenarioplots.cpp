// The Plots page of the scenario window: a quick selection of the standard
// depth plots the calculations write, and of the apparent-WOB cross plots.
// A depth-plot button's code is the selected Calculation Code (the first two
// characters of the group's item) followed by the first four characters of the
// button's caption.

#include "common/datasetmodel.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/crossplot.h"
#include "plot/depthplot.h"
#include "pathplan/tdfpathplots.h"
#include "plot/pathplot.h"
#include "scenario/plottexts.h"
#include "scenario/tfmscenario.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace zelkor::app {

namespace {

// The item and caption strings are data as well as labels: their leading two and four characters
// form plot codes. Wording after those characters can change freely, the characters themselves
// cannot.
struct PlotGroup {
    const char* name;  // the radio group
    const char* title; // its box
    std::vector<const char*> items;
    std::vector<const char*> surface;
    std::vector<const char*> profile;
};

// The position is the group number used by plotGroups_, plotPanels_ and the click handlers, and
// group 0 alone gets the cross plots, so the order must stay. Groups may share captions, because
// the risk prefix separates them: PRPA gives HFPRPA under HF and SVPRPA under SV.
const PlotGroup kGroups[3] = {
    {"rgtad",
     "Torque and Drag plots",
     {"DF - Drag risk on Friction factor", "DW - Drag risk on Weight on bit (WOB)", "DO - Drag risk on Overpull",
      "RF - Reaming risk on Friction factor", "RW - Reaming risk on Weight on bit (WOB)",
      "RO - Reaming risk on Overpull", "RR - Reaming risk on RPM", "RS - Reaming risk on Speed "},
     {"SUHL- Hookload", "SUTN -Tension", "SUTQ - Torque", "SUPS - Pipe Stretch", "SUWR - Pipe wraps",
      "SUAO - Apparent Overpull", "SUAW - Apparent WOB"},
     {"PRTN - Tension", "PRTQ - Torque", "PRNF - Normal force", "PRSO - Stand off", "PRPS - Pipe Stretch",
      "PRWR - Pipe wraps", "PRCN - Cum Normal Force"}},
    {"rghyd",
     "Hydraulics Plots",
     {"HF - Hydraulics risk on Flow rate", "HM - Hydraulics risk on Mud weight and rheology",
      "HS - Hydraulics risk on hole Size", "HR - Hydraulics risk for cuttings on ROP",
      "HC - Hydraulics risk for Cuttings diameter"},
     {"SUSP - SPP", "SUEV - ECD at View Pt", "SUET - ECD at TD", "SUEC - ECD at bit", "SUES -ECD at prev Shoe",
      "SUPC - DAPC pressure ", "SUBP - Bit Performance ", "SUCV - Circulating Volumes"},
     {"PRPA - Annulus Pressure", "PRSP - SPP ", "PRCV - Circulating Volumes", "PREC - ECD", "PRRV - Cuttings Velocity",
      "PRAV - Annulus Velocity"}},
    {"rgsas",
     "Surge and Swab Plots",
     {"SV - Surge and Swab risk on string Velocity", "SM - Surge and Swab risk on Mud wt and rheology",
      "SH - Surge and Swab risk on Hole size"},
     {"SUPA - Annulus pressure", "SUEV - ECD at View Pt", "SUET - ECD at TD", "SUEC - ECD at bit",
      "SUES -ECD at prev Shoe", "SUDP - DAPC Pressure"},
     {"PRPA - Annulus Pressure", "PRAV - Annulus Velocity", "PREC - ECD", "PRAF - Annulus Flow"}},
};

// For display only. Codes are cut from the raw literal, since a translated text could begin with
// other letters.
QString trt(const char* s) {
    return data::translatetext(QString::fromLatin1(s));
}

// An inactive table counts as not having the code, so callers treat both cases as a missing plot.
bool hasKey(const char* table, const QString& code) {
    data::Dataset& ds = data::table(QString::fromLatin1(table));
    if (!ds.active())
        return false;
    // Makes the answer independent of a filter set earlier. The filter is not put back afterwards.
    ds.setFiltered(false);
    return ds.findKey({code});
}

} // namespace

// Builds the three plot groups from kGroups, then the path plot and result table rows. It fills
// plotGroups_ and plotPanels_, which the click handlers below rely on. Widgets get a parent or go
// into a layout, so Qt deletes them with the page.
QWidget* Tfmscenario::buildPlotsPage() {
    auto* page = new QWidget(pagecontrol1_);
    page->setObjectName(QStringLiteral("tsplots"));
    auto* v = new QVBoxLayout(page);
    for (const char* t : {"Quick selection of the standard plots created by the program.            For user created "
                          "plots use the Depth plot or Path plot menu options",
                          "Select a calculation type, then click the plot button",
                          "The plot code is a combination of the 2 letter Calculation Code plus the 4 letters on the "
                          "button"}) {
        auto* l = new QLabel(trt(t), page);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    auto* row = new QHBoxLayout;
    v->addLayout(row, 1);
    for (int g = 0; g < 3; ++g) {
        const PlotGroup& pg = kGroups[g];
        auto* box = new QGroupBox(trt(pg.title), page);
        auto* bl = new QVBoxLayout(box);
        auto* risk = new QGroupBox(trt("Calculation Risk"), box);
        risk->setObjectName(QString::fromLatin1(pg.name));
        auto* rl = new QVBoxLayout(risk);
        auto* bg = new QButtonGroup(risk);
        for (int i = 0; i < int(pg.items.size()); ++i) {
            auto* rb = new QRadioButton(trt(pg.items[size_t(i)]), risk);
            // The code is taken from the untranslated item.
            rb->setProperty("kind", QString::fromLatin1(pg.items[size_t(i)]).left(2));
            // The first risk starts selected, so a code can be formed at once. idClicked reports
            // clicks and not setChecked, so building the page does not run rgClick, and the plot
            // buttons keep their default state until it is called.
            rb->setChecked(i == 0);
            bg->addButton(rb, i);
            rl->addWidget(rb);
        }
        plotGroups_[g] = bg;
        connect(bg, &QButtonGroup::idClicked, this, [this, g](int) { rgClick(g); });
        bl->addWidget(risk);
        auto* panel = new QWidget(box);
        panel->setObjectName(QString::fromLatin1(pg.name) + QStringLiteral("panel"));
        auto* grid = new QGridLayout(panel);
        grid->addWidget(new QLabel(trt("Surface values"), panel), 0, 0);
        grid->addWidget(new QLabel(trt("Profile"), panel), 0, 1);
        for (int col = 0; col < 2; ++col) {
            const auto& captions = col == 0 ? pg.surface : pg.profile;
            for (int i = 0; i < int(captions.size()); ++i) {
                const QString caption = QString::fromLatin1(captions[size_t(i)]);
                // The caption stays untranslated because rgClick reads the code letters back from
                // the button's text.
                auto* b = new QPushButton(caption, panel);
                // The group part keeps names apart where groups share a code: SUEV gives
                // btnhydSUEV and btnsasSUEV.
                b->setObjectName(QStringLiteral("btn") + QString::fromLatin1(pg.name).mid(2) + caption.left(4));
                connect(b, &QPushButton::clicked, this, [this, g, caption] { btnplotClick(g, caption); });
                // Row 0 holds the two headings, so caption i goes into row i + 1.
                grid->addWidget(b, i + 1, col);
            }
        }
        plotPanels_[g] = panel;
        bl->addWidget(panel);
        // The cross plot buttons are put in box and not in panel, so rgClick, which searches the
        // panel, leaves them alone.
        if (g == 0) {
            auto* cross = new QGroupBox(trt("Cross plots"), box);
            auto* cl = new QVBoxLayout(cross);
            for (const char* c : {"DFAWOB - Apparent WOB Drag Risk", "RFAWOB - Apparent WOB Reaming Risk"}) {
                const QString code = QString::fromLatin1(c).left(6);
                auto* b = new QPushButton(trt(c), cross);
                b->setObjectName(QStringLiteral("btn") + code.toLower());
                connect(b, &QPushButton::clicked, this, [this, code] { btncrossClick(code); });
                cl->addWidget(b);
            }
            bl->addWidget(cross);
        }
        bl->addStretch(1);
        row->addWidget(box, 1);
    }
    // A titled row of buttons, each named by its key (after a prefix) and
    // clicked through act(key).
    using Buttons = std::initializer_list<std::pair<const char*, const char*>>;
    auto buttonRow = [&](const char* title, const char* name, const char* prefix, Buttons buttons,
                         const std::function<void(const QString&)>& act) {
        auto* box = new QGroupBox(trt(title), page);
        box->setObjectName(QString::fromLatin1(name));
        auto* bl = new QHBoxLayout(box);
        for (const auto& [key, caption] : buttons) {
            const QString k = QString::fromLatin1(key);
            auto* b = new QPushButton(trt(caption), box);
            b->setObjectName(QString::fromLatin1(prefix) + k);
            b->setAutoDefault(false);
            // act is captured by copy, because the std::function passed in is a temporary that is
            // gone by the time a button is clicked. k is the key without the prefix: btntfdrsurf
            // passes "tfdrsurf", while the path row has an empty prefix and passes "btn3d" whole.
            connect(b, &QPushButton::clicked, this, [act, k] { act(k); });
            bl->addWidget(b);
        }
        bl->addStretch(1);
        v->addWidget(box);
    };
    // The standard path plots; the code is the button's name after "btn".
    buttonRow("Path Plots", "gbpathplots", "",
              {{"btn3d", "&3D Plot"},
               {"btnplan", "&Plan Plot"},
               {"btnvertsect", "&VS Plot"},
               {"btnreach", "&Reach"},
               {"btnunwrapped", "&Unwrap"},
               {"btnallreach", "&All Reach"},
               {"btndogleg", "Dogleg"},
               {"btncomposite", "&Composite"}},
              [this](const QString& n) { runGuarded([&] { btnpathplotclick(n); }); });
    // The calculated tables of the runs, in their result-table windows.
    buttonRow("Result tables", "gbresults", "btn",
              {{"tfdrsurf", "TAD Surface"},
               {"tfdrprof", "TAD Profile"},
               {"tfhysurf", "Hydraulics Surface"},
               {"tfhyprof", "Hydraulics Profile"},
               {"tfsssurf", "Surge and Swab Surface"},
               {"tfssprof", "Surge and Swab Profile"}},
              [](const QString& form) { showform(form); });
    auto* results = new QLabel(page);
    results->setObjectName(QStringLiteral("labresults"));
    results->setWordWrap(true);
    v->addWidget(results);
    return page;
}

// Enables the buttons of one group whose plot exists for the selected risk. With RF selected,
// "PRTQ - Torque" is looked up as RFPRTQ. It reads the tables at the moment of the call, so it has
// to run again after they change.
void Tfmscenario::rgClick(int group) {
    if (group < 0 || group > 2 || !plotGroups_[group])
        return;
    QAbstractButton* sel = plotGroups_[group]->checkedButton();
    const QString kind = sel ? sel->property("kind").toString() : QString();
    for (QPushButton* b : plotPanels_[group]->findChildren<QPushButton*>()) {
        const QString code = kind + b->text().left(4);
        b->setEnabled(hasKey("dplhdr", code) || (group == 0 && hasKey("cplhdr", code)));
    }
}

// Checks the registration first, so an unknown form name gives a message instead of a call to
// showform. The plot handlers ignore the result; their own true means that the plot was built.
bool Tfmscenario::showplotwindow(const QString& formName) {
    if (!formRegistered(formName)) {
        notAvailable(trt("The plot window"));
        return false;
    }
    return showform(formName) != nullptr;
}

// Looks the code up again and does not rely on the button's enabled state, which may date from
// before the tables changed. Returns false, with no window opened, when nothing is selected, the
// code is missing or the build fails.
bool Tfmscenario::btnplotClick(int group, const QString& caption) {
    if (group < 0 || group > 2 || !plotGroups_[group])
        return false;
    QAbstractButton* sel = plotGroups_[group]->checkedButton();
    if (!sel)
        return false;
    const QString code = sel->property("kind").toString() + caption.left(4);
    if (!hasKey("dplhdr", code)) {
        showmessage(trt("Plot code") + QStringLiteral(" ") + code + QStringLiteral(" ") + trt("not found"));
        return false;
    }
    // A plot written in other units gets its texts in these first.
    Status saved;
    scenario::refreshplottexts(code, saved);
    // A failure here does not end the method; the plot is still built.
    showfailure(saved);
    if (!plot::build_depthplot(code))
        return false;
    showplotwindow(QStringLiteral("pfdepth"));
    return true;
}

// Drops the first three letters and keeps up to ten: btnunwrapped gives UNWRAPPED and btn3d gives
// 3D. A longer name would be cut, so a new button needs a key of at most ten characters after btn.
bool Tfmscenario::btnpathplotclick(const QString& buttonName) {
    const QString code = data::rtrim(buttonName.mid(3, 10).toUpper());
    // A new scenario gets the standard path plots first; any other missing
    // definition is reported by the builder.
    if (!ensurestdpathplot(code) || !plot::build_pathplot(code))
        return false;
    showplotwindow(QStringLiteral("pfpath"));
    return true;
}

// The code comes whole from the button, such as DFAWOB; the selected risk must exist but does not
// change it. The lookup uses cplhdr, not the depth plots' dplhdr.
bool Tfmscenario::btncrossClick(const QString& code) {
    if (!plotGroups_[0] || !plotGroups_[0]->checkedButton())
        return false;
    if (!hasKey("cplhdr", code)) {
        showmessage(trt("Cross Plot code") + QStringLiteral(" ") + code + QStringLiteral(" ") + trt("not found"));
        return false;
    }
    if (!plot::build_crossplot(code))
        return false;
    showplotwindow(QStringLiteral("pfcross"));
    return true;
}

} // namespace zelkor::app
