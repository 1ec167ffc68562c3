/*
 * Connects the TadEngine interface to the calc::tad functions and decides which engine a run gets.
 * An engine keeps a snapshot of the inputs and passes each call on with its calculation state,
 * which is either the program's shared one or one it owns. Callers obtain engines from
 * maketadengine, where an installed maker takes precedence unless the inputs are given.
 */
#include "scenario/tadengine.h"

#include "calc/calcinputs.h"
#include "calc/tadcalcs.h"

namespace zelkor::scenario {

namespace {

// The calculation module behind the run's calls, one to one.
class ProgramEngine : public TadEngine {
public:
    // own_ stays empty here and s_ refers to calc::tad(), so two engines made this way work on the
    // same state and must not be run side by side.
    ProgramEngine() : inputs_(calc::readCalcInputs()), s_(calc::tad()) {}
    // A fork computes on a state of its own from the same snapshot.
    explicit ProgramEngine(const calc::TadInputs& inputs)
        : inputs_(inputs), own_(std::make_unique<calc::TadState>()), s_(*own_) {}

    void initsurf(int rows) override { calc::tad_initsurf(s_, rows); }
    Status load() override { return calc::tad_load(s_, inputs_); }
    void setseries() override { calc::tad_setseries(s_); }
    void ffseries(bool on) override { calc::tad_ffseries(s_, on); }
    void wobseries(bool on) override { calc::tad_wobseries(s_, on); }
    void opullseries(bool on) override { calc::tad_opullseries(s_, on); }
    void rpmropseries(bool rotating, bool rpmSeries, bool ropSeries) override {
        calc::tad_rpmropseries(s_, rotating, rpmSeries, ropSeries);
    }
    void setrpmrop(double rpm, double rop) override { calc::tad_setrpmrop(s_, rpm, rop); }
    void setwob(double wob) override { calc::tad_setwob(s_, wob); }
    void setopull(double opull) override { calc::tad_setopull(s_, opull); }
    void setwobs(const std::array<double, 5>& wobs) override { calc::tad_setwobs(s_, wobs); }
    void setopulls(const std::array<double, 5>& opulls) override { calc::tad_setopulls(s_, opulls); }
    void setfillmw(double mw) override { calc::tad_setfillmw(s_, mw); }
    void setannmw(double mw) override { calc::tad_setannmw(s_, mw); }
    Status calc(int row, double depth) override { return calc::tad_calc(s_, row, depth); }
    void writeprof(data::Dataset& out) override { calc::tad_writeprof(s_, out); }
    void writesurf(data::Dataset& out, int last) override { calc::tad_writesurf(s_, out, last); }
    Status wobstart(bool reaming, double depth, data::Dataset& out) override {
        calc::tad_setdepth(s_, depth);
        return calc::tad_wobstart(s_, out, reaming, depth);
    }
    Status wobrow(double wob, data::Dataset& out) override { return calc::tad_wobrow(s_, out, wob); }
    void holdtrace(bool hold) override { calc::tad_holdtrace(s_, hold); }
    // Only the inputs are handed over. Series, weights and loaded data set on this engine do not
    // reach the fork, which starts on a fresh state.
    std::unique_ptr<TadEngine> fork() override { return std::make_unique<ProgramEngine>(inputs_); }

private:
    calc::TadInputs inputs_;
    std::unique_ptr<calc::TadState> own_;
    // Must stay declared after own_: members are initialised in declaration order, and the second
    // constructor binds this reference to *own_.
    calc::TadState& s_;
};

TadEngineMaker& maker() {
    static TadEngineMaker m;
    return m;
}

} // namespace

void settadenginemaker(TadEngineMaker m) {
    maker() = std::move(m);
}

std::unique_ptr<TadEngine> maketadengine() {
    // An empty std::function tests false, so without an installed maker the program's engine is
    // made.
    if (maker())
        return maker()();
    return std::make_unique<ProgramEngine>();
}

std::unique_ptr<TadEngine> maketadengine(const calc::CalcInputs& inputs) {
    return std::make_unique<ProgramEngine>(inputs);
}

} // namespace zelkor::scenario
