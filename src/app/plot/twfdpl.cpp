/*
 * Lays out the standard plots as buttons, turns a click into a plot code, has the plot engine
 * build that plot and opens its window. The constructor makes three panels through calcpanel,
 * which keeps the case letters and button letters as widget properties, so plotcode can join them
 * without reading translated captions. refreshpanel enables a panel's buttons by what the header
 * table holds, and it has to run after a case is selected in code. showEvent refreshes the panels
 * before FormActivate selects the case of the shell context's current plot. A plot window is
 * opened after its build has reported success.
 */
#include "plot/twfdpl.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/crossplot.h"
#include "plot/depthplot.h"
#include "plot/pathplot.h"
#include "shell/context.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelkor::app {

namespace {

QString tt(const char* s) {
    return data::translatetext(QString::fromLatin1(s));
}

// Whether a header table holds a plot code (read by physical row).
bool hasplot(const char* table, const QString& code) {
    // A table that is not found or not active counts as holding no plot, so its buttons become
    // disabled and a click reports the code as not found.
    data::Dataset* ds = data::store().find(QString::fromLatin1(table));
    if (!ds || !ds->active())
        return false;
    // A negative index means the field is missing, and the loop condition then ends the scan
    // before the first row. The stored code is trimmed on the right but the argument is not, so
    // callers must pass it without trailing blanks.
    const int fp = ds->fieldIndex(QStringLiteral("plot"));
    for (int r = 0; fp >= 0 && r < ds->physicalCount(); ++r)
        if (data::rtrim(ds->cellString(r, fp)) == code)
            return true;
    return false;
}

} // namespace

Twfdpl::Twfdpl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("wfdpl"));
    setWindowTitle(tt("Plot Selection"));
    // Qt deletes the window once it is closed, so a pointer to it must not be kept past that
    // point.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* exit = new QToolButton(this);
    exit->setObjectName(QStringLiteral("btnclose"));
    exit->setText(tt("Exit"));
    exit->setToolTip(tt("Exit"));
    auto* help = new QToolButton(this);
    help->setObjectName(QStringLiteral("btnhelp"));
    help->setText(QStringLiteral("?"));
    top->addWidget(exit);
    top->addWidget(help);
    auto* intro = new QLabel(tt("Quick selection of the standard plots created by the program.            For user "
                                "created plots use the Depth plot or Path plot menu options"),
                             this);
    intro->setWordWrap(true);
    top->addWidget(intro, 1);
    outer->addLayout(top);
    outer->addWidget(new QLabel(tt("Select a calculation type, then click the plot button"), this));
    outer->addWidget(new QLabel(
        tt("The plot code is a combination of the 2 letter Calc Code plus the 4 letters on the button"), this));

    auto* panels = new QHBoxLayout;
    // The header gives these pointers no initial value. calcpanel sets them one at a time, and
    // calccode treats a null group as having no case selected.
    rgtad = rghyd = rgsas = nullptr;
    // The leading characters of these literals are data as well as captions: two letters of a case
    // and four of a button. "DF - Drag risk..." with "SUHL- Hookload" gives DFSUHL, so rewording a
    // caption must leave them in place.
    panels->addWidget(calcpanel(Tad, "Torque and Drag plots",
                                {"DF - Drag risk on Friction factor", "DW - Drag risk on Weight on bit (WOB)",
                                 "DO - Drag risk on Overpull", "RF - Reaming risk on Friction factor",
                                 "RW - Reaming risk on Weight on bit (WOB)", "RO - Reaming risk on Overpull",
                                 "RR - Reaming risk on RPM", "RS - Reaming risk on Speed (ROP)"},
                                {"SUHL- Hookload", "SUTN -Tension", "SUTQ - Torque", "SUPS - Pipe Stretch",
                                 "SUWR - Pipe wraps", "SUAO - Apparent Overpull", "SUAW - Apparent WOB"},
                                {"PRTN - Tension", "PRTQ - Torque", "PRNF - Normal force", "PRSO - Stand off",
                                 "PRPS - Pipe Stretch", "PRWR - Pipe wraps"},
                                {}));
    // The last list makes buttons that are created and refreshed like the others but stay
    // invisible and out of the layout. PRFT here can still be reached by its object name,
    // btn1prft.
    panels->addWidget(calcpanel(Hyd, "Hydraulics Plots",
                                {"HF - Hydraulics risk on Flow rate", "HM - Hydraulics risk on Mud weight and rheology",
                                 "HS - Hydraulics risk on hole Size", "HR - Hydraulics risk for cuttings on ROP",
                                 "HC - Hydraulics risk for Cuttings diameter"},
                                {"SUSP - SPP", "SUEV - ECD at View Pt", "SUET - ECD at TD", "SUEC - ECD at bit",
                                 "SUES -ECD at prev Shoe", "SUPC - DAPC pressure ", "SUBP - Bit Performance ",
                                 "SUCV - Circulating Volumes"},
                                {"PRPA - Annulus Pressure", "PRSP - SPP ", "PRAV - Annulus Velocity",
                                 "PRCV - Circulating Volumes", "PREC - ECD", "PRRV - Cuttings Velocity"},
                                {"PRFT - Anulus Flow type"}));
    panels->addWidget(
        calcpanel(Sas, "Surge and Swab Plots",
                  {"SV - Surge and Swab risk on string Velocity", "SM - Surge and Swab risk on Mud wt and rheology",
                   "SH - Surge and Swab risk on Hole size"},
                  {"SUPA - Annulus pressure", "SUEV - ECD at View Pt", "SUET - ECD at TD", "SUEC - ECD at bit",
                   "SUES -ECD at prev Shoe", "SUDP - DAPC Pressure"},
                  {"PRPA - Annulus Pressure", "PRAV - Annulus Velocity", "PREC - ECD"},
                  {"PRFT - Anulus Flow type", "PRHC - Hole cleaning", "PREM - ECD Maximums"}));
    outer->addLayout(panels);

    auto* lower = new QHBoxLayout;
    auto* cross = new QGroupBox(tt("Cross plots"), this);
    auto* cl = new QVBoxLayout(cross);
    // The object name carries the plot code, because btncrossClick cuts it out of the name.
    // Renaming a button therefore changes the plot it asks for.
    for (const auto& [name, caption] : {std::pair{"btndfawob", "DFAWOB - Apparent WOB Drag Risk"},
                                        std::pair{"btnrfawob", "RFAWOB - Apparent WOB Reaming Risk"}}) {
        auto* b = new QPushButton(tt(caption), cross);
        b->setObjectName(QString::fromLatin1(name));
        cl->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { btncrossClick(b); });
    }
    lower->addWidget(cross);
    auto* path = new QGroupBox(tt("Path Plots"), this);
    auto* pl = new QGridLayout(path);
    int i = 0;
    // These names hold the plot codes too, read by btnpathplotClick. The index fills rows of four:
    // btnunwrapped has i = 4 and lands in row 1, column 0.
    for (const auto& [name, caption] :
         {std::pair{"btn3d", "&3D Plot"}, std::pair{"btnplan", "&Plan Plot"}, std::pair{"btnvertsect", "&VS Plot"},
          std::pair{"btnreach", "&Reach"}, std::pair{"btnunwrapped", "&Unwrap"}, std::pair{"btnallreach", "&All Reach"},
          std::pair{"btndogleg", "Dogleg"}, std::pair{"btncomposite", "&Composite"}}) {
        auto* b = new QPushButton(tt(caption), path);
        b->setObjectName(QString::fromLatin1(name));
        pl->addWidget(b, i / 4, i % 4);
        ++i;
        connect(b, &QPushButton::clicked, this, [this, b] { btnpathplotClick(b); });
    }
    lower->addWidget(path, 1);
    outer->addLayout(lower);
    outer->addStretch();

    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    connect(help, &QToolButton::clicked, this, [] { showhelp(QStringLiteral("plotwiz")); });
}

// Builds one panel: the risk cases as an exclusive radio group, then two columns of plot buttons.
// The group is stored in the member of that panel, and the buttons are added to panelbuttons,
// which plotcode and refreshpanel search later.
QGroupBox* Twfdpl::calcpanel(int panel, const char* caption, const std::vector<const char*>& items,
                             const std::vector<const char*>& surface, const std::vector<const char*>& profile,
                             const std::vector<const char*>& hidden) {
    auto* box = new QGroupBox(tt(caption), this);
    auto* l = new QVBoxLayout(box);
    auto* rg = new QGroupBox(tt("Calculation Risk"), box);
    auto* rl = new QVBoxLayout(rg);
    auto* group = new QButtonGroup(this);
    int id = 0;
    for (const char* item : items) {
        // The item's text is shown translated; its two letters come from the fixed text.
        auto* rb = new QRadioButton(tt(item), rg);
        rb->setProperty("calccode", QString::fromLatin1(item).left(2));
        group->addButton(rb, id++);
        rl->addWidget(rb);
    }
    // The list of cases must not be empty, since button(0) would then be null. The check made here
    // does not refresh the plot buttons; showEvent does that.
    group->button(0)->setChecked(true);
    l->addWidget(rg);
    (panel == Tad ? rgtad : panel == Hyd ? rghyd : rgsas) = group;
    auto* cols = new QGridLayout;
    cols->addWidget(new QLabel(tt("Surface values"), box), 0, 0);
    cols->addWidget(new QLabel(tt("Profile"), box), 0, 1);
    // Row 0 holds the column headings, so the buttons start at row 1. An invisible button takes no
    // grid cell and does not advance the row.
    const auto add = [&](const std::vector<const char*>& captions, int col, bool visible) {
        int row = 1;
        for (const char* c : captions) {
            auto* b = new QPushButton(tt(c), box);
            b->setProperty("plotletters", QString::fromLatin1(c).left(4));
            // The panel number keeps names apart where panels share letters: PRPA is btn1prpa in
            // the hydraulics panel and btn2prpa in the surge and swab panel.
            b->setObjectName(QStringLiteral("btn%1%2").arg(panel).arg(QString::fromLatin1(c).left(4).toLower()));
            b->setVisible(visible);
            if (visible)
                cols->addWidget(b, row++, col);
            panelbuttons[panel].push_back(b);
            connect(b, &QPushButton::clicked, this, [this, panel, b] { calcbuttonClick(panel, b); });
        }
    };
    add(surface, 0, true);
    add(profile, 1, true);
    add(hidden, 1, false);
    l->addLayout(cols);
    l->addStretch();
    // idClicked reports clicks and not setChecked, so code that selects a case must call
    // refreshpanel itself, as FormActivate does.
    connect(group, &QButtonGroup::idClicked, this, [this, panel] { refreshpanel(panel); });
    return box;
}

QString Twfdpl::calccode(int panel) const {
    QButtonGroup* g = panel == Tad ? rgtad : panel == Hyd ? rghyd : rgsas;
    QAbstractButton* b = g ? g->checkedButton() : nullptr;
    return b ? b->property("calccode").toString() : QString();
}

// Checking the first item beforehand makes it the fallback for a code the panel does not have.
// With "HM" the hydraulics panel selects its second case, while the torque and drag panel ends on
// DF. The group is exclusive, so a later match unchecks the first item.
void Twfdpl::selectcase(int panel, const QString& code) {
    QButtonGroup* g = panel == Tad ? rgtad : panel == Hyd ? rghyd : rgsas;
    g->button(0)->setChecked(true);
    for (QAbstractButton* b : g->buttons())
        if (b->property("calccode").toString() == code)
            b->setChecked(true);
}

// The panel is found by looking for the button in panelbuttons, and its checked case supplies the
// first two letters: case RF and button PRTQ give RFPRTQ. A button of no panel, or a panel without
// a checked case, gives an empty code.
QString Twfdpl::plotcode(QPushButton* b) const {
    for (int p = 0; p < 3; ++p)
        for (QPushButton* x : panelbuttons[p])
            if (x == b) {
                const QString cc = calccode(p);
                return cc.isEmpty() ? QString() : cc + b->property("plotletters").toString();
            }
    return QString();
}

void Twfdpl::refreshpanel(int panel) {
    const QString cc = calccode(panel);
    for (QPushButton* b : panelbuttons[panel])
        b->setEnabled(!cc.isEmpty() && hasplot("dplhdr", cc + b->property("plotletters").toString()));
}

// Runs at showing and again at each activation of the visible window, so the case is then selected
// afresh from the context's plot. A blank plot leaves the selections alone. For HMPRPA the letters
// HM are tried in both panels handled here, and each is refreshed after its selection.
void Twfdpl::FormActivate() {
    lastplot_ = shell::context().plot;
    if (data::isblank(QVariant(lastplot_)))
        return;
    const QString cc = lastplot_.trimmed().left(2);
    selectcase(Tad, cc);
    refreshpanel(Tad);
    selectcase(Hyd, cc);
    refreshpanel(Hyd);
}

void Twfdpl::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and needs no new setup.
    if (e->spontaneous())
        return;
    // FormActivate returns early for a blank plot, so the panels are refreshed here first.
    for (int p = 0; p < 3; ++p)
        refreshpanel(p);
    FormActivate();
}

bool Twfdpl::event(QEvent* e) {
    // The event still goes on to QWidget, because this handler adds to the activation and does not
    // replace it.
    if (e->type() == QEvent::WindowActivate && isVisible())
        FormActivate();
    return QWidget::event(e);
}

void Twfdpl::calcbuttonClick(int panel, QPushButton* b) {
    QButtonGroup* g = panel == Tad ? rgtad : panel == Hyd ? rghyd : rgsas;
    if (!g->checkedButton())
        return;
    const QString code = plotcode(b);
    // Two case letters and four button letters make six characters. The empty code plotcode
    // returns for a button it cannot place also ends here.
    if (code.size() != 6) {
        showmessage(tt(panel == Tad   ? "TAD Calculation type must be selected"
                       : panel == Hyd ? "Hydraulics Calculation type must be selected"
                                      : "Surge and Swab Calculation type must be selected"));
        return;
    }
    // The enabled state dates from the last refresh, so the header table is read again at the
    // click.
    if (!hasplot("dplhdr", code)) {
        showmessage(panel == Tad ? tt("Plot code") + QLatin1Char(' ') + code + QLatin1Char(' ') + tt("not found")
                                 : QStringLiteral("Plot code ") + code + QStringLiteral(" not found"));
        return;
    }
    if (plot::build_depthplot(code))
        showform(QStringLiteral("pfdepth"));
}

void Twfdpl::btncrossClick(QPushButton* b) {
    // Skips the "btn" prefix and takes six characters: btndfawob becomes DFAWOB.
    const QString code = b->objectName().mid(3, 6).toUpper();
    if (!hasplot("cplhdr", code)) {
        showmessage(tt("Cross Plot code") + QLatin1Char(' ') + code + QLatin1Char(' ') + tt("not found"));
        return;
    }
    if (plot::build_crossplot(code))
        showform(QStringLiteral("pfcross"));
}

void Twfdpl::btnpathplotClick(QPushButton* b) {
    // Up to ten characters after "btn" form the code, so btnunwrapped gives UNWRAPPED and btn3d
    // gives 3D. No header table is consulted here; the result of the build alone decides whether
    // the window opens.
    const QString code = data::rtrim(b->objectName().mid(3, 10).toUpper());
    if (plot::build_pathplot(code))
        showform(QStringLiteral("pfpath"));
}

// The search goes through nested children, so buttons inside the panels and the invisible ones are
// found. An unknown name gives null.
QPushButton* Twfdpl::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

} // namespace zelkor::app
