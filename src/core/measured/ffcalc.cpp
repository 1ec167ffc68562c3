/*
 * Finds, for each measured row in a depth range, the friction factors at which the calculated
 * pick-up, slack-off and torque loads meet the measured ones. readffinputs copies the scenario and
 * the chosen rows, ffcalc searches the factors on one thread or several, and ffwrite puts them
 * into the table, which is left untouched until then. Rows are matched by physical row number, so
 * the table must not gain, lose or move rows between reading and writing. The value -999 stands
 * both for an absent reading and for a search without an answer, and the latter is not an error.
 */
#include "measured/ffcalc.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zelkor::measured {

using data::translatetext;

namespace {

constexpr double kMissing = -999.0;
// Limits where a window may start, not where it ends: a window from 1.9 in steps of 0.05 is still
// calculated up to 2.1.
constexpr double kTopFactor = 2.0;
// A slack-off reading at or below this counts as missing in ffrow.
constexpr double kSlackoffFloor = -50000.0;
constexpr int kMaxWindows = 400; // far more than any search needs
constexpr size_t kRowsPerWorker = 4;

bool missing(double v) {
    return std::fabs(v - kMissing) < 1e-6;
}

// Pick-up and torque grow with the factor, slack-off falls with it.
bool rising(FfKind k) {
    return k != FfKind::Slackoff;
}

// Case 0 has the lowest factor of the window and case 4 the highest. When even case 0 lies past
// the measured value, the answer needs a smaller factor; for slack-off, "past" means a load below
// the measured one, hence the reversed comparison.
bool tooHigh(FfKind k, const calc::Cases& l, double m) {
    return rising(k) ? l[0] > m : l[0] < m;
}

bool tooLow(FfKind k, const calc::Cases& l, double m) {
    return rising(k) ? l[4] < m : l[4] > m;
}

// The first i (0..3) with the measured value between cases i and i + 1; -1 when none.
int bracket(FfKind k, const calc::Cases& l, double m, bool strict) {
    for (int i = 0; i < 4; ++i) {
        const double a = l[size_t(i)], b = l[size_t(i) + 1];
        const bool in = rising(k) ? ((strict ? a < m : a <= m) && m <= b) : (a >= m && m >= b);
        if (in)
            return i;
    }
    return -1;
}

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

} // namespace

// Looks through windows of five cases at f0, f0 + d, up to f0 + 4d, moving the window until the
// measured value lies inside and then narrowing it to the interval found. With ffmin 0.2, ffinc
// 0.1 and accuracy 0.01, a value between cases 1 and 2 gives a window from 0.3 in steps of 0.025;
// an answer between 0.35 and 0.375 gives one from 0.35 in steps of 0.00625, fine enough to end.
// start must hold the loads for exactly ffmin and ffinc. Success with result still -999 means no
// factor matches.
Status ffsearch(FfKind kind, double m, double ffmin, double ffinc, double accuracy, const FfLoads& start,
                const FfEvaluate& evaluate, double& result) {
    result = kMissing;
    if (!(ffinc > 0) || !(accuracy > 0))
        return Status::error(QStringLiteral("FF increment and accuracy must be > 0"));
    double f0 = ffmin, d = ffinc;

    // The first step, on the loads of the first window.
    const calc::Cases& l0 = start.of(kind);
    if (tooHigh(kind, l0, m)) {
        // Four full steps down would reach zero or less, so the step shrinks first: from 0.1 with
        // step 0.05 the step becomes 0.0125 and the window starts at 0.05.
        if (f0 - 4 * d <= 0)
            d /= 4;
        f0 = std::max(f0 - 4 * d, d);
    } else if (tooLow(kind, l0, m)) {
        f0 += 4 * d;
    } else if (const int i = bracket(kind, l0, m, false); i >= 0) {
        f0 += i * d;
        // A quarter of the step makes the next five cases span exactly the interval found.
        d /= 4;
    } else {
        return Status::success(); // the loads do not follow the factor: no answer
    }
    if (f0 > kTopFactor)
        return Status::success();

    for (int windows = 0; windows < kMaxWindows; ++windows) {
        FfLoads loads;
        if (Status st = evaluate(f0, d, loads); !st)
            return st;
        const calc::Cases& l = loads.of(kind);
        if (tooHigh(kind, l, m)) {
            // Near zero each move down also quarters the step: f0 and d both at 0.05 become 0.0125
            // and 0.0125. The step therefore reaches the accuracy in the end, and the search gives
            // up without a match.
            if (accuracy >= d)
                return Status::success();
            if (f0 - 4 * d <= 0)
                d /= 4;
            // The lower bound d keeps the first factor above zero.
            f0 = std::max(f0 - (kind == FfKind::Pickup ? 5 : 4) * d, d);
        } else if (tooLow(kind, l, m)) {
            // The new window starts at the last case of the old one, so no gap is left between
            // them.
            f0 += 4 * d;
            if (f0 > kTopFactor)
                return Status::success();
        } else {
            int i = bracket(kind, l, m, true);
            if (i < 0)
                i = bracket(kind, l, m, false); // the measured value equals the lowest case
            if (i < 0)
                return Status::success();
            const double f = f0 + i * d;
            f0 = f;
            if (accuracy >= d) {
                // The step is now within the accuracy, so the case whose load is nearer to the
                // measured value is the answer; nothing is interpolated.
                const bool upper = std::fabs(l[size_t(i) + 1] - m) < std::fabs(l[size_t(i)] - m);
                result = upper ? f + d : f;
                return Status::success();
            }
            d /= 4;
        }
    }
    return Status::success();
}

// The depths are in display units, and the end may lie up to 0.001 above the start without an
// error. Messages are returned untranslated; ffcalc translates them.
Status checkffsettings(const FfSettings& set, double startDisplay, double endDisplay) {
    if (endDisplay < startDisplay - 0.001)
        return Status::error(QStringLiteral("End depth less than start depth"));
    if (!set.kinds[0] && !set.kinds[1] && !set.kinds[2])
        return Status::error(QStringLiteral("No FFs selected for calculation"));
    if (!(set.accuracy > 0))
        return Status::error(QStringLiteral("Accuracy must be >0 "));
    return Status::success();
}

FfInputs readffinputs(const FfSettings& set, double startDisplay, double endDisplay) {
    FfInputs in;
    in.set = set;
    in.tad = calc::readCalcInputs();
    // Thousands of evaluations: no trace files are rewritten at each of them.
    in.tad.trace = calc::TraceDir();
    in.pubw = in.tad.scen.num(QStringLiteral("pubw"));
    in.sobw = in.tad.scen.num(QStringLiteral("sobw"));
    in.bittrq = in.tad.scen.num(QStringLiteral("bittrq"));
    // An undefined minimum is kept as -999 so that ffcalc can tell it from a real 0, which is
    // allowed.
    in.ffmin = in.tad.scen.has(QStringLiteral("ffmin")) && !in.tad.scen.value(QStringLiteral("ffmin")).isNull()
                   ? in.tad.scen.num(QStringLiteral("ffmin"))
                   : kMissing;
    in.ffinc = in.tad.scen.num(QStringLiteral("ffinc"));

    const data::Dataset& md = data::table(QStringLiteral("mdtad"));
    if (!md.active())
        return in;
    auto col = [&](const char* n) { return md.fieldIndex(QLatin1String(n)); };
    const int depth = col("DEPTH"), puhl = col("PUHL"), sohl = col("SOHL"), obt = col("OBT"), wob = col("WOB"),
              rpm = col("RPM"), rop = col("ROP"), mudwt = col("MUDWT"), reaming = col("REAMING");
    // An absent column reads like an empty cell, as -999.
    auto num = [&](int p, int f) { return f < 0 || md.cellIsNull(p, f) ? kMissing : md.cellFloat(p, f); };
    // The limits themselves are excluded, so the 0.01 lets rows at the start and end depths in:
    // 1000 to 2000 takes shown depths between 999.99 and 2000.01.
    const double lo = round2(startDisplay) - 0.01, hi = round2(endDisplay) + 0.01;
    const double lengthFactor = data::unitfactor(1);
    // In the table's order (by depth).
    for (int r = 1; r <= md.recordCount(); ++r) {
        const int p = md.physicalRow(r);
        FfRow row;
        // ffwrite finds the row again by this number, whatever the table's order is by then.
        row.phys = p;
        row.depth = num(p, depth);
        const double shown = row.depth * lengthFactor;
        if (missing(row.depth) || !(shown > lo && shown < hi))
            continue;
        row.puhl = num(p, puhl);
        row.sohl = num(p, sohl);
        row.obt = num(p, obt);
        row.wob = num(p, wob);
        row.rpm = num(p, rpm);
        row.rop = num(p, rop);
        row.mudwt = num(p, mudwt);
        row.reaming = reaming >= 0 && !md.cellIsNull(p, reaming) && data::vartobool(md.cell(p, reaming));
        in.rows.push_back(row);
    }
    return in;
}

namespace {

// Counts a worker keeps apart and adds in at the end.
struct FfCounts {
    int skippedRows = 0, missingReadings = 0, unmatched = 0;
};

// One row's searches on a loaded engine state; its factors go into ff.
Status ffrow(calc::TadState& s, const FfInputs& in, const FfRow& row, std::array<double, 3>& ff, FfCounts& counts) {
    // The operating values the model needs at this row.
    const bool noWob = !in.set.fixedWob && missing(row.wob);
    const bool noMud = in.set.measuredMud && (missing(row.mudwt) || row.mudwt <= 0);
    // RPM and ROP are required only for a reaming row; in other rows a missing one is passed on as
    // 0.
    const bool noRpm = row.reaming && (missing(row.rpm) || missing(row.rop));
    if (noWob || noMud || noRpm) {
        ++counts.skippedRows;
        return Status::success();
    }
    // The order pick-up, slack-off, torque is shared with set.kinds, the FfKind values, FfRow's
    // factors and the fields in ffwrite; change all of them together.
    const double measured[3] = {missing(row.puhl) ? kMissing : row.puhl - in.pubw,
                                missing(row.sohl) || row.sohl <= kSlackoffFloor ? kMissing : row.sohl - in.sobw,
                                missing(row.obt) ? kMissing : row.obt - in.bittrq};
    bool any = false;
    bool wanted[3];
    for (int k = 0; k < 3; ++k) {
        // A reading that does not exceed its block weight or bit torque leaves nothing to match: a
        // pick-up of 40 with pubw 45 gives -5 and counts as a missing reading.
        wanted[k] = in.set.kinds[size_t(k)] && !missing(measured[k]) && measured[k] > 0;
        if (in.set.kinds[size_t(k)] && !wanted[k])
            ++counts.missingReadings;
        any = any || wanted[k];
    }
    if (!any)
        return Status::success();

    // The engine state is reused from row to row, so whatever varies by row is set again here. A
    // fixed WOB was already set by loadff.
    if (!in.set.fixedWob)
        calc::tad_setwob(s, row.wob);
    calc::tad_rpmropseries(s, row.reaming, false, false);
    calc::tad_setrpmrop(s, missing(row.rpm) ? 0.0 : row.rpm, missing(row.rop) ? 0.0 : row.rop);
    if (in.set.measuredMud) {
        calc::tad_setannmw(s, row.mudwt);
        calc::tad_setfillmw(s, row.mudwt);
    }
    // One calculation gives the loads of all three kinds, so the first window is calculated once
    // per row and shared by the searches through start.
    const FfEvaluate evaluate = [&](double f0, double d, FfLoads& l) {
        calc::tad_setffseries(s, f0, d);
        if (Status st = calc::tad_calc(s, -1, row.depth); !st)
            return st;
        calc::tad_surfloads(s, l.pickup, l.slackoff, l.torque);
        return Status::success();
    };
    FfLoads start;
    if (Status st = evaluate(in.ffmin, in.ffinc, start); !st)
        return st;
    for (int k = 0; k < 3; ++k) {
        if (!wanted[k])
            continue;
        double f = kMissing;
        if (Status st = ffsearch(FfKind(k), measured[k], in.ffmin, in.ffinc, in.set.accuracy, start, evaluate, f); !st)
            return st;
        if (missing(f))
            ++counts.unmatched;
        ff[size_t(k)] = f;
    }
    return Status::success();
}

Status loadff(calc::TadState& s, const FfInputs& in) {
    if (Status st = calc::tad_load(s, in.tad); !st)
        return st;
    if (in.set.fixedWob)
        calc::tad_setwob(s, in.set.wob);
    return Status::success();
}

Status stoppedff() {
    return Status::error(translatetext(QStringLiteral("FF calculation stopped. Nothing was saved.")));
}

} // namespace

// Needs inputs from readffinputs and fills result with one entry per input row. After an error or
// a stop, result.ff may hold the factors of some rows, while the counts are copied in only on
// success, so the result should be used only then.
Status ffcalc(calc::TadState& s, const FfInputs& in, FfResult& result, const FfProgress& progress) {
    result = FfResult();
    result.ff.assign(in.rows.size(), {kMissing, kMissing, kMissing});
    // The depth range was already applied when the rows were read; equal depths let that check
    // pass.
    if (Status st = checkffsettings(in.set, 0, 0); !st)
        return Status::error(translatetext(st.message()));
    // A search needs a positive window to move.
    if (missing(in.ffmin) || in.ffmin < 0 || !(in.ffinc > 0))
        return Status::error(
            translatetext(QStringLiteral("FF minimum or increment not defined. FF calculation cancelled")));
    // Measured mud properties with no mud weight in any row would skip every
    // row: say why instead of reporting a calculation that found nothing.
    if (in.set.measuredMud && !in.rows.empty() &&
        std::all_of(in.rows.begin(), in.rows.end(), [](const FfRow& r) { return missing(r.mudwt); }))
        return Status::error(translatetext(QStringLiteral(
            "No row of the measured data has a mud weight. Enter the mud weights, or untick \"Use Measured mud "
            "properties\" to use the scenario's mud.")));
    if (Status st = loadff(s, in); !st)
        return st;

    const size_t rows = in.rows.size();
    unsigned workers = in.set.threads > 0 ? in.set.threads : std::max(1u, std::thread::hardware_concurrency());
    // Every row is independent of the others; a worker's engine load costs about one row, so a
    // few rows stay on the calling thread.
    workers = unsigned(std::min<size_t>(workers, rows / kRowsPerWorker));
    FfCounts counts;
    if (workers <= 1) {
        for (size_t r = 0; r < rows; ++r) {
            if (progress && !progress(int(r), int(rows), in.rows[r].depth))
                return stoppedff();
            if (Status st = ffrow(s, in, in.rows[r], result.ff[r], counts); !st)
                return st;
        }
    } else {
        // Workers take the next row in turn, each on its own engine state; the calling thread
        // tells the progress (it may be the window's thread) and passes a stop on.
        std::atomic<size_t> next{0}, done{0};
        // Set by the first failure or by the user's stop; workers look at it before taking another
        // row, so a row under way is still finished.
        std::atomic<bool> stop{false};
        std::mutex lock;
        std::condition_variable finished;
        Status failure = Status::success();
        std::vector<FfCounts> workerCounts(workers);
        auto work = [&](unsigned w) {
            calc::TadState ws;
            Status st = loadff(ws, in);
            // next++ hands each row to one worker only, so the writes to result.ff need no lock. A
            // failed row also counts as done, and a failed load skips the loop altogether.
            for (size_t r; st && !stop && (r = next++) < rows; ++done)
                st = ffrow(ws, in, in.rows[r], result.ff[r], workerCounts[w]);
            const std::lock_guard<std::mutex> guard(lock);
            // Only the first failure is kept; later ones do not replace it.
            if (!st && failure) {
                failure = st;
                stop = true;
            }
            finished.notify_all();
        };
        std::vector<std::thread> threads;
        threads.reserve(workers);
        for (unsigned w = 0; w < workers; ++w)
            threads.emplace_back(work, w);
        bool stopped = false;
        {
            std::unique_lock<std::mutex> guard(lock);
            while (!stop && done < rows) {
                // Workers notify only when they end, so the timeout is what keeps the progress
                // moving, about every 20 ms.
                finished.wait_for(guard, std::chrono::milliseconds(20));
                if (!progress || stop)
                    continue;
                // done can reach the row count during the wait; the limit keeps the index inside
                // in.rows.
                const size_t at = std::min(done.load(), rows - 1);
                // The lock is released during the callback so that a slow one does not hold up
                // workers that are ending.
                guard.unlock();
                const bool go = progress(int(at), int(rows), in.rows[at].depth);
                guard.lock();
                if (!go)
                    stopped = stop = true;
            }
        }
        // The threads use this function's local variables, so they must be joined before any
        // return. Joining also makes failure and workerCounts readable without the lock.
        for (std::thread& t : threads)
            t.join();
        if (!failure)
            return failure;
        if (stopped)
            return stoppedff();
        for (const FfCounts& c : workerCounts) {
            counts.skippedRows += c.skippedRows;
            counts.missingReadings += c.missingReadings;
            counts.unmatched += c.unmatched;
        }
    }
    result.skippedRows = counts.skippedRows;
    result.missingReadings = counts.missingReadings;
    result.unmatched = counts.unmatched;
    return Status::success();
}

// Overwrites the selected kinds in every row read, with -999 where no factor was found, so older
// factors do not remain there. Kinds not selected and fields the table lacks are left alone.
void ffwrite(const FfInputs& in, const FfResult& result, data::Dataset& mdtad) {
    const int fields[3] = {mdtad.fieldIndex(QStringLiteral("PUFF")), mdtad.fieldIndex(QStringLiteral("SOFF")),
                           mdtad.fieldIndex(QStringLiteral("TQFF"))};
    for (size_t r = 0; r < in.rows.size() && r < result.ff.size(); ++r) {
        const int p = in.rows[r].phys;
        if (p < 0 || p >= mdtad.physicalCount())
            continue;
        for (int k = 0; k < 3; ++k)
            if (in.set.kinds[size_t(k)] && fields[k] >= 0)
                mdtad.setCell(p, fields[k], result.ff[r][size_t(k)]);
    }
    mdtad.invalidateOrder();
}

// Gives one line for each count above zero, and an empty text when there is nothing to report.
QString ffsummary(const FfResult& r) {
    QStringList lines;
    if (r.skippedRows > 0)
        lines << translatetext(QStringLiteral("Rows skipped for a missing (-999) depth, WOB, mud weight or reaming "
                                              "RPM/ROP:")) +
                     u' ' + QString::number(r.skippedRows);
    if (r.missingReadings > 0)
        lines << translatetext(QStringLiteral("Readings not calculated (missing, or not above the block weight or "
                                              "bit torque):")) +
                     u' ' + QString::number(r.missingReadings);
    if (r.unmatched > 0)
        lines << translatetext(QStringLiteral("Readings no friction factor up to 2.0 matches:")) + u' ' +
                     QString::number(r.unmatched);
    return lines.join(u'\n');
}

} // namespace zelkor::measured
