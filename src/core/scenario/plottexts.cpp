/*
 * Rewrites the texts of a standard plot that were written in units other than those in force. The
 * entry function first settles whether the code names such a plot, then learns from the stored
 * record and the old notes box how the plot was made, and picks by the code's first letter the
 * torque-and-drag or the hydraulics and swab/surge path. That path builds the notes from stored
 * values and calls the plot's generator while a TextRefresh object is alive. The plot definitions
 * are saved only when the generator reports success.
 */
#include "scenario/plottexts.h"

#include "calc/calcinputs.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "plot/depthwriters.h"
#include "scenario/hydnotes.h"
#include "scenario/hydplots.h"
#include "scenario/hydrun.h"
#include "scenario/tadnotes.h"
#include "scenario/tadplots.h"

namespace zelkor::scenario {

namespace {

// The notes box of a plot (graph 1, note 1) as it is now.
QString notesboxtext(const QString& code) {
    data::Dataset* d = data::store().find(QStringLiteral("dplnot"));
    // Without an active notes table the answer is empty text, so a plot whose notes cannot be
    // found is taken as one without a hindcast.
    if (!d || !d->active())
        return QString();
    const int fp = d->fieldIndex(QStringLiteral("plot")), fg = d->fieldIndex(QStringLiteral("graph")),
              fn = d->fieldIndex(QStringLiteral("no")), ft = d->fieldIndex(QStringLiteral("text"));
    if (fp < 0 || fg < 0 || fn < 0 || ft < 0)
        return QString();
    for (int r = 0; r < d->physicalCount(); ++r)
        if (data::rtrim(d->cellString(r, fp)).compare(code, Qt::CaseInsensitive) == 0 && d->cell(r, fg).toInt() == 1 &&
            d->cell(r, fn).toInt() == 1)
            return d->cellString(r, ft);
    return QString();
}

bool refreshtad(const QString& code, bool analysis, bool hindcast) {
    const QString kind = code.left(2);
    // A code that is not listed for this kind and run type ends here, before options or notes are
    // read.
    if (!tadplotcodes(kind, analysis).contains(code))
        return false;
    const TadPlotOptions o = readtadplotoptions();
    const NoteRecord rec = calc::readScenarioValues();
    const QString notes = tad_note(o.notecodes, kind, rec, readtadnotetables(), hindcast);
    // The plot's corner and options come from the row whose part, put after the two-letter kind,
    // spells the code.
    for (const TadPlotRow& r : tadplotrows())
        if (kind + QString::fromLatin1(r.part) == code)
            return add_tadplot(code, notes, QString::fromLatin1(r.corner), o, r.passAnalysis && analysis,
                               r.profileTrack ? o.dpdt : o.dsdt, o.geo);
    return false;
}

bool refreshhydsas(const QString& code, bool analysis, bool hindcast) {
    const bool hyd = code.startsWith(QLatin1Char('H'));
    StdPlotInputs in = readstdplotinputs(hyd ? QStringLiteral("h") : QStringLiteral("s"));
    in.analysis = analysis;
    in.creation = PlotCreation::New;
    const SasRunInputs sas = readsasruninputs();
    // The swab/surge note below takes both switches from in, so they are filled before it is
    // built.
    in.runsurge = sas.surge;
    in.runswab = sas.swab;
    const NoteTables tables = readnotetables();
    const TadNoteTables tadtables = readtadnotetables(); // alive while the notes are assembled
    // Lower case because the tests below compare with lower-case text, while refreshtad keeps the
    // kind in upper case.
    const QString kind = code.left(2).toLower();
    const SharedNoteItem shared = sharednoteitems(in.rec, tadtables, kind);
    const QString notes = hyd ? hyd_note(in.rec.text("hydnotes"), in.rec, tables, kind == QLatin1String("hf"),
                                         kind == QLatin1String("hr"), kind == QLatin1String("hc"), hindcast, shared)
                              : sas_note(in.rec.text("sasnotes"), in.rec, tables, kind == QLatin1String("sv"),
                                         in.runsurge, in.runswab, shared);
    return add_familyplot(in, code, notes);
}

} // namespace

bool refreshplottexts(const QString& codeIn, Status& saved) {
    saved = Status::success();
    const QString code = data::rtrim(codeIn).toUpper();
    if (code.size() != 6 || !plot::dplot_textsstale(code))
        return false;
    const calc::ScenarioValues rec = calc::readScenarioValues();
    const bool analysis = rec.text("type").trimmed().toUpper() == QLatin1String("A");
    // A hindcast wrote its notes "from Measured data"; the new ones say so again.
    const bool hindcast = notesboxtext(code).contains(data::translatetext(QStringLiteral("from Measured data")));
    // The hindcast mark must be read before this point, because the generator writes the notes
    // anew and the old text is its only source here.
    bool done = false;
    {
        const plot::TextRefresh refresh;
        const QChar family = code[0];
        if (family == QLatin1Char('D') || family == QLatin1Char('R'))
            done = refreshtad(code, analysis, hindcast);
        else if (family == QLatin1Char('H') || family == QLatin1Char('S'))
            done = refreshhydsas(code, analysis, hindcast);
    }
    if (!done)
        return false;
    saved = data::saveplotdefs();
    return true;
}

} // namespace zelkor::scenario
