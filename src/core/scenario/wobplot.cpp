/*
 * Writes the cross plot of apparent against actual WOB for the tripping or the reaming table.
 * wobcrossplot first settles whether an existing definition may go, then writes header, case
 * curves, axes and, for reaming, the note handed in by the caller. ream_note supplies that note's
 * text from the current scenario.
 */
#include "scenario/wobplot.h"

#include "calc/calcinputs.h"
#include "calc/ffcases.h"
#include "scenario/tadnotes.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/crosswriters.h"
#include "plot/plotframe.h"

#include <QStringList>

namespace zelkor::scenario {

using data::translatetext;

QString wobplotcode(bool reaming) {
    return reaming ? QStringLiteral("RFAWOB") : QStringLiteral("DFAWOB");
}

bool wobcrossplot(bool reaming, const WobPlotInputs& in) {
    const QString code = wobplotcode(reaming);
    if (plot::cplot_exists(code)) {
        // Tested before the delete, so a plot that the user owns or wants kept is still whole when
        // this returns.
        if (plot::cplot_isuser(code) || in.keep)
            return false;
        if (!plot::delete_crossplot(code))
            return false;
    }
    const calc::FfCases ff = calc::ffcases(in.ffprof, in.ffmin, in.ffinc);
    QStringList cases;
    // named() counts the cases from 1.
    for (int i = 1; i <= 5; ++i)
        cases << ff.named(i);
    QString desc =
        reaming ? QStringLiteral("Apparent WOB FF Reaming Risk") : QStringLiteral("Apparent WOB FF Drag Risk");
    QString subtitle = reaming ? QStringLiteral("Reaming Risk on FF") : QStringLiteral("Drag Risk on FF");
    if (!in.desc.isEmpty())
        desc = in.desc;
    if (!in.subtitle.isEmpty())
        subtitle = in.subtitle;
    plot::make_crossplot(code, translatetext(desc), translatetext(QStringLiteral("Apparent WOB v Actual WOB")),
                         translatetext(subtitle) + QStringLiteral(" @ ") + in.wobdepthtext + data::units().lnlab(),
                         reaming ? QStringLiteral("RFWOB") : QStringLiteral("DFWOB"),
                         translatetext(QStringLiteral("Apparent WOB")), translatetext(QStringLiteral("Actual WOB")), 2,
                         2, QStringLiteral("P"));
    // When the cases ran on the profile's own factors, the "FF=" prefix is left out of the
    // legends.
    plot::add_crosscasecurves(code, 1, 1, QStringLiteral("appwob"), QStringLiteral("actwob"),
                              ff.profile ? QString() : translatetext(QStringLiteral("FF=")), cases, true, true, 9, 0, 2,
                              QStringLiteral("SC"));
    plot::set_cplot_orient(code, QStringLiteral("L"));
    // Worked out for the y axis and used for both, so x, being twice as long, gets twice the steps
    // at the same spacing.
    const double inc = plot::nice_increment(10, 0, in.wobmax);
    plot::set_cgraph_yscale(code, 1, 0, in.wobmax, inc);
    plot::set_cgraph_xscale(code, 1, 0, 2 * in.wobmax, inc);
    if (reaming)
        plot::add_crossnote(code, 1, 1, in.reamnote, QStringLiteral("T"), QStringLiteral("L"), 2, 2, true, true, false,
                            true);
    return true;
}

QString ream_note(bool reaming, bool rpmlegend, bool speedlegend) {
    // Passes on to the overload that takes the scenario values first, so this is not a recursion.
    return ream_note(calc::readScenarioValues(), reaming, rpmlegend, speedlegend);
}

} // namespace zelkor::scenario
