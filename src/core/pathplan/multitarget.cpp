/*
 * Chains single turns: the depth, direction and target position that end one leg start the next. A
 * leg that fails is tried again at a higher turn rate until calcsingle succeeds or the rate may
 * not rise further. Stations gather in a local path that replaces the caller's only after the last
 * leg, while `legs` is filled row by row and so shows how far a failed plan got.
 */
#include "pathplan/multitarget.h"

#include "pathplan/single.h"

namespace zelkor::pathplan {

namespace {
// Retries of one leg; a rate step too small to reach the limit in this many
// tries is taken as far as it gets.
constexpr int kMaxRateSteps = 1000;
} // namespace

Status calcmt(const MultiTarget& plan, PlanPath& path, std::vector<LegOutcome>& legs) {
    legs.assign(plan.rows.size(), LegOutcome{});
    if (plan.rows.empty())
        return Status::error(QStringLiteral("No target to plan"));
    PlanPath out(path.planint());
    out.plpadd(QStringLiteral("Surface"), true, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    double md = 0.0, inc = 0.0, azi = 0.0, tvd = 0.0, north = 0.0, east = 0.0;
    double rowRate = 0.0, rowKick = 0.0;
    for (std::size_t k = 0; k < plan.rows.size(); ++k) {
        const TargetRow& row = plan.rows[k];
        // Carries the rate as given, not as raised below: if a row given 3 is solved at 4.5, an
        // empty row after it starts at 3 again.
        rowRate = row.rate.value_or(k == 0 ? 0.0 : rowRate);
        rowKick = row.kick.value_or(k == 0 ? 0.0 : rowKick);
        SingleTurn leg;
        leg.md0 = md;
        leg.inc0 = inc;
        leg.azi0 = azi;
        leg.tvd0 = tvd;
        leg.north0 = north;
        leg.east0 = east;
        leg.tn = row.north;
        leg.te = row.east;
        leg.tz = row.tvd;
        leg.fixed = SingleFixed::Kick;
        leg.kick = rowKick;
        leg.id = QString::number(k + 1);
        leg.idAfterBlank = false;
        leg.keepStartKey = true; // the surface or the target before
        LegOutcome& result = legs[k];
        result.tried = true;
        double rate = rowRate;
        for (int tries = 0;; ++tries) {
            leg.dls = rate;
            result.rate = rate;
            if (calcsingle(leg, out))
                break;
            // Written as negations so that a NaN rate or step also ends the loop. From 9.8 with
            // step 0.5 and limit 10, 10.3 is still tried.
            if (!(rate < plan.rateMax) || !(plan.rateStep > 0.0) || tries >= kMaxRateSteps)
                return Status::error(
                    QStringLiteral("Target %1 can not be reached up to the turn rate limit").arg(k + 1));
            rate += plan.rateStep;
        }
        result.solved = true;
        result.inc = leg.inc1;
        result.azi = leg.az1;
        result.mdt = leg.mdt;
        md = leg.mdt;
        inc = leg.inc1;
        azi = leg.az1;
        tvd = row.tvd;
        north = row.north;
        east = row.east;
    }
    path = std::move(out);
    return Status::success();
}

} // namespace zelkor::pathplan
