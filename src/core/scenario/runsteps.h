#pragma once

// The steps every scenario run shares (torque and drag planning and analysis,
// hydraulics, swab/surge): the progress and message hooks, the bit depths of a
// kind (steps merged with programme points, steps around the casing shoe), the
// kinds computed side by side on worker threads while the window stays
// responsive, and a kind's two result tables written and saved.

#include "calc/calcinputs.h"
#include "data/dataset.h"
#include "data/status.h"
#include "data/store.h"
#include "scenario/progarray.h"
#include "scenario/tadplan.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace zelkor::scenario::runsteps {

// Depths closer than this are one depth (the steps are a multiple of a
// floating interval).
inline constexpr double kSameDepth = 0.001;

// The bit-depth interval: trpint, or 100 when it is not above 0.
double stepOf(double trpint);
// A depth for the progress line, in display units.
QString depthText(double depth);

// The progress line, the message pump and the message box of the hooks; a
// message without its hook is shown through the program's message sink.
void say(const TadPlanHooks& hooks, const QString& text);
void pump(const TadPlanHooks& hooks);
void tell(const TadPlanHooks& hooks, const QString& text);

// Tells the message and marks the run failed: `return failed(result, ...)`.
template <class Result> Result& failed(Result& result, const TadPlanHooks& hooks, const QString& text) {
    tell(hooks, text);
    result.ok = false;
    return result;
}

// "Enter Depth" told when TD is below 10; true then (the run does not start).
bool notd(double td, const TadPlanHooks& hooks);

// A kind's profile and surface tables (code + "prof", code + "surf") written
// through `write` and saved, the profile first. The first failed save ends it.
Status writekind(const QString& code, const std::function<void(data::Dataset& prof, data::Dataset& surf)>& write);

// The saved scenario record, as the runs read it.
calc::ScenarioValues scenariovalues();

// The switches of a run's kinds (their calcField), in the kinds' order.
template <class Kinds, size_t N>
void readkinds(const calc::ScenarioValues& sc, const Kinds& kinds, std::array<bool, N>& out) {
    for (size_t i = 0; i < kinds.size() && i < N; ++i)
        out[i] = sc.flag(QString::fromLatin1(kinds[i].calcField));
}

// The rows of a measured-data table, read from its file, which its editor
// saves. The read's status; the rows only when it succeeded.
template <class Row>
Status readmeasured(const QString& name, std::vector<Row> (*read)(const data::Dataset&), std::vector<Row>& rows) {
    data::Dataset& md = data::table(name);
    Status st = data::loadscen(md, name);
    if (st)
        rows = read(md);
    return st;
}

// The series of a torque-and-drag kind set up in the engine. The analysis run
// sets the rotation of a friction-factor kind per measured row, and has no
// overpull reaming kind.
void tadseries(TadEngine& e, TadKind kind, bool analysis);

// One kind computed on a worker thread: `compute` reports the row it has
// reached; `label` gives the progress line of that row.
struct SideJob {
    std::function<Status(std::atomic<int>& row)> compute;
    std::function<QString(int row)> label;
    std::atomic<int> row{0};
    std::atomic<bool> finished{false};
    Status status; // an exception on the worker comes back as its message
};

// Computes the jobs side by side on worker threads while the calling (window)
// thread shows the first unfinished job's row and lets messages run.
void runside(const std::vector<SideJob*>& jobs, const TadPlanHooks& hooks);
template <class Job> void runside(const std::vector<std::unique_ptr<Job>>& jobs, const TadPlanHooks& hooks) {
    std::vector<SideJob*> all;
    for (const auto& job : jobs)
        all.push_back(job.get());
    runside(all, hooks);
}

// The steps of s from the surface while shallower than TD (through: up to and
// at TD), each preceded by the programme entries at or above it (the list's
// last entry is never applied); a step at the depth of the entry just applied
// is that entry's row. No step is added past `cap` rows. Returns the number of
// steps taken.
template <class Row>
long progsteps(std::vector<Row>& rows, double td, double s, const ProgList& prog, bool through, size_t cap) {
    int iprog = 0;
    bool anyPoint = false;
    double lastPoint = 0;
    long i = 0;
    for (; (through ? double(i) * s <= td : double(i) * s < td) && rows.size() <= cap; ++i) {
        const double step = double(i) * s;
        while (iprog < prog.lastprog && prog.progarray[size_t(iprog)].depth <= step) {
            lastPoint = prog.progarray[size_t(iprog)].depth;
            rows.push_back(Row{lastPoint, iprog});
            anyPoint = true;
            ++iprog;
        }
        if (!anyPoint || lastPoint < step)
            rows.push_back(Row{step});
    }
    return i;
}

// The bit depths past the casing shoe: the steps from step `first` shallower
// than the casing, the casing depth, the further steps shallower than TD, and
// TD; the shoe and TD rows are labelled when `labelEnds`. A shoe below TD would
// send the bit below the hole: the steps stop at TD and the shoe gives no row
// of its own. No step is added past `cap` rows.
template <class Row>
std::vector<Row> shoesteps(double td, double casing, double s, long first, bool labelEnds, size_t cap) {
    std::vector<Row> rows;
    const bool shoe = casing <= td;
    const double upper = shoe ? casing : td;
    long k = first;
    for (; double(k) * s < upper && rows.size() <= cap; ++k)
        rows.push_back(Row{double(k) * s, -1, true});
    if (shoe)
        rows.push_back(Row{casing, -1, labelEnds});
    for (; double(k) * s < td && rows.size() <= cap; ++k)
        rows.push_back(Row{double(k) * s, -1, true});
    rows.push_back(Row{td, -1, labelEnds});
    return rows;
}

} // namespace zelkor::scenario::runsteps
