/*
 * Lays out a small dialog and runs the calculation from its one button. A click is turned away
 * while another run is busy; otherwise the node count is read and two tables are put in order. The
 * inputs then go through the shared calculation state in a fixed order: node count, load,
 * calculation. One Status carries the outcome of the last two steps to the message at the end.
 */
#include "calc/tdfbhacalc.h"

#include "common/busy.h"
#include "common/dialogparts.h"
#include "common/messages.h"

#include "calc/calcinputs.h"
#include "calc/tadcalcs.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "shell/translate.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelkor::app {

Tdfbhacalc::Tdfbhacalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfbhacalc"));
    setWindowTitle(QStringLiteral("BHA Analysis test"));
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("No Nodes"), this);
    editnodes_ = new QLineEdit(QStringLiteral("4"), this);
    editnodes_->setObjectName(QStringLiteral("editnodes"));
    editnodes_->setMaximumWidth(80);
    label->setBuddy(editnodes_);
    btnstart_ = new QPushButton(QStringLiteral("Start"), this);
    btnstart_->setObjectName(QStringLiteral("BtnStart"));
    btnstart_->setDefault(true);
    labcalc_ = new QLabel(this);
    labcalc_->setObjectName(QStringLiteral("labcalc"));
    labcalc_->setMinimumWidth(220);
    grid->addWidget(label, 0, 0);
    grid->addWidget(editnodes_, 0, 1);
    grid->addWidget(btnstart_, 0, 2);
    grid->addWidget(labcalc_, 1, 0, 1, 3);
    connect(btnstart_, &QPushButton::clicked, this, &Tdfbhacalc::BtnStartClick);
}

void Tdfbhacalc::BtnStartClick() {
    if (refusebusy())
        return;
    int nodes = 0;
    if (!boxinteger(editnodes_, QStringLiteral("No Nodes"), nodes))
        return;
    data::Store& st = data::store();
    // Both tables are ordered by their codes before the inputs are read. One that the store does
    // not have is passed over.
    if (data::Dataset* m = st.find(QStringLiteral("matlib")))
        m->setIndexFieldNames(QStringLiteral("code"));
    if (data::Dataset* g = st.find(QStringLiteral("grades")))
        g->setIndexFieldNames(QStringLiteral("material;code"));
    calc::TadState& s = calc::tad();
    Status result;
    {
        // The run holds the busy guard (with the hourglass) so that no other run
        // starts and the scenario cannot change while the window repaints.
        BusyGuard busy;
        const calc::CalcInputs in = calc::readCalcInputs();
        const double depth = in.scen.num(QStringLiteral("depth"));
        calc::tad_setbhanodes(s, nodes);
        // The calculation works on the state this load prepares, so it is started only after a
        // load that succeeded; otherwise the load's own Status is kept for the message.
        result = calc::tad_bhaload(s, in);
        if (result) {
            labcalc_->setText(shell::translatetext(QStringLiteral("BHA initilalised")));
            processmessages();
            result = calc::tad_bhacalc(s, depth);
        }
    }
    labcalc_->setText(shell::translatetext(QStringLiteral("Completed")));
    // The guard's block has ended by now, so the message does not keep the program busy while it
    // waits for the user.
    if (!result)
        showmessage(result.message());
}

} // namespace zelkor::app
