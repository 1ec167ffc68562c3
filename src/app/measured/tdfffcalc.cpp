/*
 * Runs a friction factor calculation over a range of measured depths from a modal dialog. Each
 * exec first refills the boxes from the measured table and the scenario, and OK then reads them
 * into one settings object, checks it, gathers the inputs, runs the solver, writes the results
 * into the table and saves it. The solver runs inside the click handler and calls back regularly,
 * which is where the status text is refreshed and events are handled. busy_ and stop_ link that
 * running handler to the Stop and Close buttons. Boxes show display units, so values are
 * multiplied by a unit factor on the way in.
 */
#include "measured/tdfffcalc.h"

#include "common/busy.h"
#include "common/dialogparts.h"
#include "common/eventpump.h"
#include "common/forms.h"
#include "common/messages.h"

#include "calc/calcinputs.h"
#include "calc/tadcalcs.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "measured/ffcalc.h"
#include "shell/context.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

// Hands the widget back with its own type, so a widget can be created, named and stored in one
// expression.
template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// Unit type numbers used when the boxes are read. begin passes the same 1 and 2 as literals, so
// both places have to change together.
constexpr int kDepthUnit = 1;
constexpr int kWeightUnit = 2;

QString depthText(double v) {
    return data::alltrim(data::floattrim(v, 12, 2));
}

} // namespace

Tdfffcalc::Tdfffcalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfffcalc"));
    setWindowTitle(translatetext(QStringLiteral("Calculate FFs")));
    auto* main = new QVBoxLayout(this);
    auto* intro = new QLabel(translatetext(QStringLiteral("This option uses interation to determine the apparent FFs "
                                                          "required to calcuate hookloads that match the measured "
                                                          "values")),
                             this);
    intro->setWordWrap(true);
    main->addWidget(intro);

    auto* grid = new QGridLayout;
    editstart_ = named(new QLineEdit(this), "editstart");
    editend_ = named(new QLineEdit(this), "editend");
    labstartunit_ = new QLabel(this);
    labendunit_ = new QLabel(this);
    grid->addWidget(new QLabel(translatetext(QStringLiteral("Start Depth")), this), 0, 0);
    grid->addWidget(editstart_, 0, 1);
    grid->addWidget(labstartunit_, 0, 2);
    grid->addWidget(new QLabel(translatetext(QStringLiteral("End Depth")), this), 1, 0);
    grid->addWidget(editend_, 1, 1);
    grid->addWidget(labendunit_, 1, 2);
    main->addLayout(grid);
    main->addWidget(new QLabel(translatetext(QStringLiteral("The default depth range is from the current record to "
                                                            "the end.")),
                               this));

    auto* kinds = new QGroupBox(translatetext(QStringLiteral("FFs to calculate")), this);
    auto* kl = new QHBoxLayout(kinds);
    cbpu_ = named(new QCheckBox(translatetext(QStringLiteral("Pickup")), kinds), "cbpu");
    cbso_ = named(new QCheckBox(translatetext(QStringLiteral("Slack Off")), kinds), "cbso");
    cbtq_ = named(new QCheckBox(translatetext(QStringLiteral("Torque")), kinds), "cbtq");
    for (QCheckBox* c : {cbpu_, cbso_, cbtq_}) {
        c->setChecked(true);
        kl->addWidget(c);
    }
    main->addWidget(kinds);

    auto* acc = new QHBoxLayout;
    acc->addWidget(new QLabel(translatetext(QStringLiteral("Accuracy")), this));
    editaccuracy_ = named(new QLineEdit(QStringLiteral("0.01"), this), "editaccuracy");
    editaccuracy_->setMaximumWidth(80);
    acc->addWidget(editaccuracy_);
    acc->addWidget(new QLabel(translatetext(QStringLiteral("(error in FF)")), this));
    acc->addStretch();
    main->addLayout(acc);

    auto* wob = new QHBoxLayout;
    // Both radio buttons have the dialog as parent, which makes Qt treat them as one exclusive
    // pair. The value box stays enabled either way, but it is read only when the fixed choice is
    // checked.
    rbmwob_ = named(new QRadioButton(translatetext(QStringLiteral("Use measured WOB ")), this), "rbmwob");
    rbfwob_ = named(new QRadioButton(translatetext(QStringLiteral("or fixed value of ")), this), "rbfwob");
    rbmwob_->setChecked(true);
    editwob_ = named(new QLineEdit(this), "editwob");
    editwob_->setMaximumWidth(100);
    labwobunit_ = new QLabel(this);
    for (QWidget* w : std::initializer_list<QWidget*>{rbmwob_, rbfwob_, editwob_, labwobunit_})
        wob->addWidget(w);
    wob->addStretch();
    main->addLayout(wob);
    cbmud_ = named(new QCheckBox(translatetext(QStringLiteral("Use Measured mud properties     (Unchecked = "
                                                              "scenario mud)")),
                                 this),
                   "cbmud");
    cbmud_->setChecked(true);
    main->addWidget(cbmud_);

    labstatus_ = named(new QLabel(this), "labstatus");
    main->addWidget(labstatus_);

    auto* buttons = new QHBoxLayout;
    auto* allff = named(new QPushButton(translatetext(QStringLiteral("All &FFs")), this), "btnallff");
    auto* alldepths = named(new QPushButton(translatetext(QStringLiteral("All &Depths")), this), "btnalldepths");
    auto* current = named(new QPushButton(translatetext(QStringLiteral("&Current")), this), "btncurrent");
    btnok_ = named(new QPushButton(translatetext(QStringLiteral("OK")), this), "btnok");
    btnstop_ = named(new QPushButton(translatetext(QStringLiteral("Stop")), this), "btnstop");
    btnstop_->setEnabled(false);
    btnclose_ = named(new QPushButton(translatetext(QStringLiteral("Close")), this), "btnclose");
    auto* help = named(new QPushButton(translatetext(QStringLiteral("&Help")), this), "btnhelp");
    for (QPushButton* b :
         std::initializer_list<QPushButton*>{allff, alldepths, current, btnok_, btnstop_, btnclose_, help})
        buttons->addWidget(b);
    main->addLayout(buttons);

    connect(allff, &QPushButton::clicked, this, &Tdfffcalc::btnallffClick);
    connect(alldepths, &QPushButton::clicked, this, &Tdfffcalc::btnalldepthsClick);
    connect(current, &QPushButton::clicked, this, &Tdfffcalc::btncurrentClick);
    connect(btnok_, &QPushButton::clicked, this, &Tdfffcalc::btnokClick);
    // Only raises the flag; the solver learns of it from the return value of its progress
    // callback.
    connect(btnstop_, &QPushButton::clicked, this, [this] { stop_ = true; });
    connect(btnclose_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("ffcalc")); });
}

// Resets the depths, the WOB value and the status text. The check boxes, the accuracy and the WOB
// choice are left alone, so a dialog shown again keeps them.
void Tdfffcalc::begin() {
    const data::Dataset& md = data::table(QStringLiteral("mdtad"));
    const double f = data::unitfactor(1);
    // With no measured rows all three depths stay 0 and the boxes show that.
    first_ = last_ = current_ = 0;
    if (md.active() && !md.isEmpty()) {
        const int depth = md.fieldIndex(QStringLiteral("DEPTH"));
        // Record numbers start at 1, and the stored depth is scaled for display: with a factor of
        // 3.28 a stored 1000 becomes 3280.
        auto at = [&](int rec) { return data::vartofloat(md.valueAt(rec, depth)) * f; };
        first_ = at(1);
        // First and last go by record order, not by comparing depths.
        last_ = at(md.recordCount());
        const int rec = shell::context().xint;
        // A record number outside the table falls back to the first row. With 100 rows, 40 starts
        // the range at row 40, while 0 or 101 starts it at row 1.
        current_ = rec >= 1 && rec <= md.recordCount() ? at(rec) : first_;
    }
    editstart_->setText(depthText(current_));
    editend_->setText(depthText(last_));
    labstartunit_->setText(data::unitlabel(1));
    labendunit_->setText(data::unitlabel(1));
    labwobunit_->setText(data::unitlabel(2));
    const calc::ScenarioValues sc = calc::readScenarioValues();
    editwob_->setText(
        data::alltrim(data::floatstr(sc.num(QStringLiteral("wob")) * data::unitfactor(2), 12, data::unitdecimals(2))));
    labstatus_->clear();
}

// Refilling here rather than in the constructor matters because showfor works with a shared
// dialog, whose table and current record may have changed since the last showing.
int Tdfffcalc::exec() {
    begin();
    return QDialog::exec();
}

int Tdfffcalc::showfor(QWidget* parent) {
    return sharedDialog<Tdfffcalc>(parent ? parent->window() : QApplication::activeWindow()).exec();
}

// Close, Escape and the window's close button all arrive here. During a run the dialog must stay
// open, since btnokClick is still active further up the call stack, so the request only stops the
// calculation and the user closes again afterwards.
void Tdfffcalc::reject() {
    if (busy_) {
        stop_ = true;
        return;
    }
    QDialog::reject();
}

void Tdfffcalc::btnallffClick() {
    for (QCheckBox* c : {cbpu_, cbso_, cbtq_})
        c->setChecked(true);
}

void Tdfffcalc::btnalldepthsClick() {
    editstart_->setText(depthText(first_));
    editend_->setText(depthText(last_));
}

void Tdfffcalc::btncurrentClick() {
    editstart_->setText(depthText(current_));
    editend_->setText(depthText(current_));
}

void Tdfffcalc::btnokClick() {
    // Events are handled during the calculation, so this handler could be entered again; a second
    // run must not start inside the first.
    if (busy_)
        return;
    measured::FfSettings set;
    set.kinds = {cbpu_->isChecked(), cbso_->isChecked(), cbtq_->isChecked()};
    set.fixedWob = rbfwob_->isChecked();
    set.measuredMud = cbmud_->isChecked();
    // Every box is read whole before anything is computed.
    double start = 0, end = 0;
    // The chain ends at the first box that cannot be read. The WOB box is tested only for the
    // fixed choice, so its text cannot block a run with measured WOB.
    if (!boxnumber(editstart_, translatetext(QStringLiteral("Start Depth")), start, kDepthUnit) ||
        !boxnumber(editend_, translatetext(QStringLiteral("End Depth")), end, kDepthUnit) ||
        !boxnumber(editaccuracy_, translatetext(QStringLiteral("Accuracy")), set.accuracy) ||
        (set.fixedWob && !boxnumber(editwob_, translatetext(QStringLiteral("Fixed WOB")), set.wob, kWeightUnit)))
        return;
    // Undoes the scaling from begin: with a factor of 2.2, a box showing 22 gives 10.
    set.wob /= data::unitfactor(kWeightUnit);
    if (Status st = measured::checkffsettings(set, start, end); !st) {
        QString text = translatetext(st.message());
        // The test uses the untranslated message, so it depends on the English wording returned by
        // checkffsettings. A reworded message would be shown as it is instead of this composed
        // text.
        if (st.message().startsWith(QStringLiteral("Accuracy")))
            text = translatetext(QStringLiteral("Accuracy must be")) + QStringLiteral(" >0 ");
        showmessage(text);
        return;
    }

    const measured::FfInputs in = measured::readffinputs(set, start, end);
    measured::FfResult result;
    Status st;
    {
        // The block limits the hourglass and the event pump to the calculation, so the normal
        // cursor is back before any message appears.
        const HourglassCursor hourglass;
        busy_ = true;
        // Cleared for each run; a stop left over from the previous one would end this one at its
        // first callback.
        stop_ = false;
        btnok_->setEnabled(false);
        btnstop_->setEnabled(true);
        EventPump events;
        const double f = data::unitfactor(1);
        // The callback runs on the window's own thread, and events are handled only when due,
        // which keeps frequent calls cheap. A Stop click delivered by pump is seen at once,
        // because stop_ is tested right after it and false is returned to the solver.
        st = measured::ffcalc(calc::tad(), in, result, [&](int, int, double depth) {
            if (events.due()) {
                labstatus_->setText(translatetext(QStringLiteral("Depth")) + QStringLiteral(" : ") +
                                    data::floatstr(depth * f, 8, 2));
                events.pump();
            }
            return !stop_;
        });
        busy_ = false;
        btnok_->setEnabled(true);
        btnstop_->setEnabled(false);
        labstatus_->clear();
    }
    // A failed calculation ends here, before mdtad is touched.
    if (showfailure(st))
        return;
    data::Dataset& md = data::table(QStringLiteral("mdtad"));
    // Takes the same inputs the solver used, so results go back to the rows they were computed
    // from. The table is changed before the save, so a failed save still leaves the new values in
    // memory.
    measured::ffwrite(in, result, md);
    if (showfailure(data::savescen(md, QStringLiteral("mdtad"))))
        return;
    // An empty summary adds no second line, and the message then ends with the row count.
    const QString summary = measured::ffsummary(result);
    showmessage(translatetext(QStringLiteral("Friction factors calculated for")) + u' ' +
                QString::number(in.rows.size()) + u' ' + translatetext(QStringLiteral("rows")) +
                (summary.isEmpty() ? QString() : QStringLiteral("\n") + summary));
}

} // namespace zelkor::app
