#pragma once

// The standard cross plots of the apparent-WOB tables: DFAWOB over dfwob
// (tripping) and RFAWOB over rfwob (reaming), apparent against actual WOB for
// the five friction-factor cases. The planning run writes them after each
// apparent-WOB table; a definition the user owns, or one kept by the plot
// creation option "Keep existing", stays as it is.

#include "calc/calcinputs.h"

#include <QString>

namespace zelkor::scenario {

struct WobPlotInputs {
    double ffmin = 0, ffinc = 0; // the five cases: ffmin + (i - 1) ffinc
    std::vector<calc::FrictionRow> ffprof; // which intervals take them (calc::ffcases)
    double wobmax = 0;           // stored units; the axes run from 0 to wobmax (y) and 2 wobmax (x)
    QString wobdepthtext;        // the WOB depth as the window shows it, display units
    bool keep = false;           // the plot creation option "Keep existing"
    QString reamnote;            // the reaming plot's note (ream_note)
    // The header's description and subtitle title (untranslated); empty: the
    // planning run's own.
    QString desc, subtitle;
};

// Plot code of an apparent-WOB table: "DFAWOB" or "RFAWOB".
QString wobplotcode(bool reaming);

// Writes the definition into the cross plot tables (the caller saves them).
// False when the definition was left alone: it is the user's, it is kept by
// the option, or the user declined to overwrite a read-only plot.
bool wobcrossplot(bool reaming, const WobPlotInputs& in);

// The reaming-parameters note item of the current scenario record: "Not
// reaming", or the reaming RPM (as typed, or "as per legend") and, on a second
// line, the reaming speed in display units (or "as per legend"). Lines are
// separated by '\r', as plot notes are.
QString ream_note(bool reaming, bool rpmlegend, bool speedlegend);

} // namespace zelkor::scenario
