/*
 * Supplies the pieces the scenario runs are put together from: refusing a depth that is too small,
 * setting the series of a torque-and-drag kind, computing kinds on threads, and checking and
 * saving their tables. While runside waits for its workers, the calling thread reports progress
 * through say and pump. The workers and that thread share the job objects, which is why a job's
 * row and finished members are atomic.
 */
#include "scenario/runsteps.h"

#include "data/hbqutils.h"
#include "data/resultmarks.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"

#include <chrono>
#include <exception>
#include <thread>

namespace zelkor::scenario::runsteps {

double stepOf(double trpint) {
    return calc::progstep(trpint);
}

QString depthText(double depth) {
    return data::floattext(depth * data::units().lnfac(), 8, 2);
}

void say(const TadPlanHooks& hooks, const QString& text) {
    if (hooks.progress)
        hooks.progress(text);
}

void pump(const TadPlanHooks& hooks) {
    if (hooks.pump)
        hooks.pump();
}

void tell(const TadPlanHooks& hooks, const QString& text) {
    if (hooks.message)
        hooks.message(text);
    else
        data::showmessage(text);
}

bool notd(double td, const TadPlanHooks& hooks) {
    if (!(td < 10))
        return false;
    tell(hooks, data::translatetext(QStringLiteral("Enter Depth")));
    return true;
}

Status writekind(const QString& code, const std::function<void(data::Dataset& prof, data::Dataset& surf)>& write) {
    const QString prof = code + QStringLiteral("prof");
    const QString surf = code + QStringLiteral("surf");
    data::Dataset& profTable = data::table(prof);
    // Both tables are filled before the checks, and both are checked before the first save, so a
    // bad value in the surface table also keeps the profile from being saved.
    write(profTable, data::table(surf));
    // A value that is not a number stops the kind before either table is
    // written; the tables take back the results of the last good run.
    for (const QString& name : {prof, surf})
        if (Status st = data::checkresultvalues(data::table(name), name); !st) {
            for (const QString& back : {prof, surf})
                data::loadfrom(data::table(back), back, data::store().dirs.scen);
            return st;
        }
    for (const QString& name : {prof, surf})
        if (Status st = data::savescen(data::table(name), name); !st)
            return st;
    return Status::success();
}

calc::ScenarioValues scenariovalues() {
    return calc::readScenarioValues(data::table(QStringLiteral("scenario")));
}

void tadseries(TadEngine& e, TadKind kind, bool analysis) {
    e.setseries();
    switch (kind) {
    case TadKind::DF:
        e.ffseries(true);
        break;
    case TadKind::DW:
        e.wobseries(true);
        break;
    case TadKind::DO:
        e.opullseries(true);
        break;
    case TadKind::RF:
        e.ffseries(true);
        if (!analysis)
            e.rpmropseries(true, false, false);
        break;
    case TadKind::RW:
        e.rpmropseries(true, false, false);
        e.wobseries(true);
        break;
    case TadKind::RO:
        // In an analysis run this kind adds nothing to what setseries has set up.
        if (analysis)
            break;
        e.rpmropseries(true, false, false);
        e.opullseries(true);
        break;
    case TadKind::RR:
        e.rpmropseries(true, true, false);
        break;
    case TadKind::RS:
        e.rpmropseries(true, false, true);
        break;
    }
}

void runside(const std::vector<SideJob*>& jobs, const TadPlanHooks& hooks) {
    std::vector<std::thread> threads;
    // Each thread works on a reference to its job, so the jobs must stay alive until the joins
    // below.
    for (SideJob* jp : jobs)
        threads.emplace_back([&job = *jp] {
            try {
                job.status = job.compute(job.row);
            } catch (const std::exception& e) {
                job.status = Status::error(QString::fromLocal8Bit(e.what()));
            }
            // Set last, after the status is stored, and after a caught exception too, because the
            // loop below waits until each job has set it.
            job.finished = true;
        });
    for (;;) {
        // The scan restarts at the first job on each pass: with jobs 0 and 2 finished, the line
        // shows job 1. An empty list ends the loop at once.
        size_t j = 0;
        while (j < jobs.size() && jobs[j]->finished)
            ++j;
        if (j == jobs.size())
            break;
        say(hooks, jobs[j]->label(jobs[j]->row.load()));
        pump(hooks);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (std::thread& t : threads)
        t.join();
}

} // namespace zelkor::scenario::runsteps
