/*
 * Decides whether a standard depth plot is written afresh, and places its notes box. The creation
 * letter and the corner code are first turned into a PlotCreate and a NoteCorner. stdplot_existing
 * then carries out the keep, scale and notes options itself and returns true only when the caller
 * should go on writing the plot.
 */
#include "scenario/stdplots.h"

#include "plot/depthwriters.h"

namespace zelkor::scenario {

PlotCreate plotcreate(const QString& letter) {
    const QString l = letter.trimmed().toUpper();
    if (l == QLatin1String("K"))
        return PlotCreate::Keep;
    if (l == QLatin1String("S"))
        return PlotCreate::Scale;
    if (l == QLatin1String("N"))
        return PlotCreate::Notes;
    return PlotCreate::New;
}

// Each letter is judged by itself and the position follows from it: "bl" gives B and L at 98, 2,
// while an empty code falls to T and R at 2, 98.
NoteCorner notecorner(const QString& corner) {
    const QString c = corner.toUpper();
    NoteCorner n;
    n.vjust = c.left(1) == QLatin1String("B") ? QStringLiteral("B") : QStringLiteral("T");
    n.hjust = c.mid(1, 1) == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("R");
    n.depthpc = n.vjust == QLatin1String("B") ? 98 : 2;
    n.valuepc = n.hjust == QLatin1String("L") ? 2 : 98;
    return n;
}

void stdplot_notes(const QString& code, const QString& notes, const QString& corner, bool box, bool transparent) {
    stdplot_notes(code, notes, notecorner(corner), box, transparent);
}

void stdplot_notes(const QString& code, const QString& notes, const NoteCorner& at, bool box, bool transparent) {
    plot::add_depthnote_rel(code, 1, 1, notes, at.vjust, at.hjust, at.depthpc, at.valuepc, box, transparent);
}

bool stdplot_existing(const QString& code, PlotCreate create, const QString& notes, const QString& corner, bool box,
                      bool transparent) {
    return stdplot_existing(code, create, notes, notecorner(corner), box, transparent);
}

bool stdplot_existing(const QString& code, PlotCreate create, const QString& notes, const NoteCorner& at, bool box,
                      bool transparent) {
    // A text refresh goes on over a plot that exists, and writes no other.
    if (plot::refreshingtexts())
        return plot::dplot_exists(code);
    // Reached only outside a text refresh, so during one the creation option has no say: even Keep
    // then returns true for an existing plot.
    if (!plot::dplot_exists(code))
        return true;
    switch (create) {
    case PlotCreate::Keep:
        return false;
    case PlotCreate::Scale:
        plot::reset_dplot_scales(code);
        return false;
    case PlotCreate::Notes:
        stdplot_notes(code, notes, at, box, transparent);
        return false;
    case PlotCreate::New:
        break;
    }
    return true;
}

} // namespace zelkor::scenario
