/*
 * Turns a wizard's list of chosen curves into the header, track and curve rows of a log plot, and
 * converts depth or time axis limits between stored and typed form. The list is plain text:
 * wizardentries lays out fixed columns that createlogplot later cuts apart, and a marker entry
 * between curves starts a new track. Track numbers follow from those markers alone, so counting
 * and writing must treat them alike. The rows go into the shared global tables, which are saved
 * once all three are filled.
 */
#include "logs/logplotdefs.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"

#include <algorithm>
#include <cmath>

namespace zelkor::logs {

namespace {

// The rows of a global table whose `plot` is code are deleted; the table's own
// filter is as it was afterwards.
void deleteplotrows(data::Dataset& ds, const QString& code) {
    // The filter is borrowed to select the plot's rows, so its text and its on/off state are kept
    // to be put back.
    const QString saved = ds.filter();
    const bool was = ds.filtered();
    // Rows are deleted only if the filter was accepted; otherwise deleteVisible would act on
    // whatever the table happened to show.
    if (ds.setFilter(QStringLiteral("plot=") + data::Dataset::quoted(code))) {
        ds.setFiltered(true);
        ds.deleteVisible();
    }
    ds.setFiltered(false);
    ds.setFilter(saved);
    ds.setFiltered(was && !saved.isEmpty());
}

// The tolerance lets values that went through text or rounding still count as the missing value:
// -999.05 does, -998.5 does not.
bool nearmissing(double v) {
    return std::abs(v + 999) < 0.1;
}

} // namespace

QString newtrackentry() {
    return QStringLiteral("---  New Track ---");
}

// Lists the table's float fields except the axis field. Each entry has fixed columns: field from
// 0, description from 11, unit type from 52 and unit text from 55, 65 characters in all.
// createlogplot reads these same offsets, so both must change together. The list is empty when
// logfld is absent or not active.
QStringList wizardentries(const QString& table, const QString& axisfield) {
    QStringList out;
    data::Dataset* lf = data::store().find(QStringLiteral("logfld"));
    if (!lf || !lf->active())
        return out;
    const QString t = table.trimmed().toUpper();
    for (int r = 0; r < lf->physicalCount(); ++r) {
        const auto s = [&](const char* f) {
            const int i = lf->fieldIndex(QString::fromLatin1(f));
            return i < 0 ? QString() : data::rtrim(lf->cellString(r, i));
        };
        if (s("table").toUpper() != t || s("type").toUpper() != QLatin1String("F"))
            continue;
        const QString field = s("field");
        if (field.toUpper() == axisfield.toUpper())
            continue;
        const int ut = int(std::lround(lf->cellFloat(r, lf->fieldIndex(QStringLiteral("unittype")))));
        out << data::padr(field.left(10), 11) + data::padr(s("desc").left(40), 41) +
                   data::padl(QString::number(ut), 2).right(2) + QLatin1Char(' ') +
                   data::padr(s("unitdesc").left(10), 10);
    }
    // The field name leads each entry, so sorting the text orders the list by field.
    out.sort();
    return out;
}

// Counting starts at the second entry because a marker at the top opens no extra track: marker, A,
// marker, B gives 2. An empty list still gives 1.
int wizardtrackcount(const QStringList& selected) {
    int n = 1;
    for (int i = 1; i < selected.size(); ++i)
        if (selected[i] == newtrackentry())
            ++n;
    return n;
}

// Tracks that stay keep their settings; only the end of the list changes. This relies on ascending
// track numbers: with 1, 2, 3 a count of 2 drops track 3, and a count of 5 adds 4 and 5.
void fittracks(std::vector<WizardTrack>& tracks, int count) {
    while (!tracks.empty() && tracks.back().track > count)
        tracks.pop_back();
    const int last = tracks.empty() ? 0 : tracks.back().track;
    for (int n = last + 1; n <= count; ++n) {
        WizardTrack t;
        t.track = n;
        tracks.push_back(t);
    }
}

// Shares 100 percent among the tracks after taking off the gaps between them: 3 tracks with a gap
// of 2 are each 32 wide, at 0-32, 34-66 and 68-100.
void equalwidths(std::vector<WizardTrack>& tracks, double gap) {
    const int n = int(tracks.size());
    if (n < 1)
        return;
    const double w = (100 - (n - 1) * gap) / n;
    double left = 0;
    for (WizardTrack& t : tracks) {
        double right = left + w;
        // The last track ends at exactly 100 whatever the division left over.
        if (right > 99)
            right = 100;
        // Only the stored edges are rounded; left runs on unrounded, so rounding errors do not add
        // up from track to track.
        t.leftpc = data::texttofloat(data::floattext(left, 6, 2));
        t.rightpc = data::texttofloat(data::floattext(right, 6, 2));
        left = right + gap;
    }
}

// Both checks on the code come before any table is touched, so a refused code changes nothing.
// Existing rows of the same plot are replaced in all three tables.
Status createlogplot(const WizardPlot& p) {
    const QString code = data::rtrim(p.code).trimmed();
    if (code.isEmpty())
        return Status::error(data::translatetext(QStringLiteral("Plot must be entered")));
    if (code.size() > 10)
        return Status::error(data::translatetext(QStringLiteral("Plot code must be at most 10 characters")) +
                             QStringLiteral(": ") + code);
    data::Dataset& hdr = data::table(QStringLiteral("lplhdr"));
    data::Dataset& trk = data::table(QStringLiteral("lpltrk"));
    data::Dataset& crv = data::table(QStringLiteral("lplcrv"));

    // Header: the existing one is overwritten (the caller has asked).
    deleteplotrows(hdr, code);
    hdr.append();
    const auto hv = [&](const char* f, const QVariant& v) { hdr.setValue(QString::fromLatin1(f), v); };
    hv("plot", code);
    hv("desc", p.title.left(40));
    hv("title", p.title);
    hv("subtitle", QString());
    hv("timeplot", p.timeplot);
    hv("ymin", QStringLiteral("-999"));
    hv("ymax", QStringLiteral("-999"));
    hv("yinc", -999.0);
    hv("ytick", 5);
    hv("multi", false);
    hv("ypage", 0.0);
    hv("frequency", 1);
    hv("fonttype", QStringLiteral("Arial"));
    hv("fontsize", 14);
    hv("fontstyle", QString());
    hv("fcolour", 0);
    hv("orient", p.portrait ? QStringLiteral("P") : QStringLiteral("L"));
    hv("legpos", p.legendtop ? QStringLiteral("T") : QStringLiteral("B"));
    hv("legrows", 5);
    hdr.post();

    // Tracks: those of the track page, or as many as the curve list asks for
    // when the page was never shown.
    std::vector<WizardTrack> tracks = p.tracks;
    // A track list that was passed in is used as it stands, so it must already fit the markers in
    // the selection, from which the curves take their track numbers.
    if (tracks.empty()) {
        fittracks(tracks, wizardtrackcount(p.selected));
        equalwidths(tracks, p.gap);
    }
    deleteplotrows(trk, code);
    for (const WizardTrack& t : tracks) {
        trk.append();
        trk.setValue(QStringLiteral("plot"), code);
        trk.setValue(QStringLiteral("track"), t.track);
        trk.setValue(QStringLiteral("leftpc"), t.leftpc);
        trk.setValue(QStringLiteral("rightpc"), t.rightpc);
        trk.setValue(QStringLiteral("xinc"), t.xinc);
        trk.setValue(QStringLiteral("xtick"), t.xtick);
        trk.setValue(QStringLiteral("grid"), t.grid);
        trk.setValue(QStringLiteral("log"), false);
        trk.post();
    }

    // Curves in the order of the selected list.
    deleteplotrows(crv, code);
    int track = 1, no = 0, colour = 0;
    for (int i = 0; i < p.selected.size(); ++i) {
        const QString& e = p.selected[i];
        if (e == newtrackentry()) {
            // Same rule as in wizardtrackcount: a marker at the top does not advance the track.
            if (i > 0)
                ++track;
            continue;
        }
        ++no;
        ++colour;
        // Colour 16 is left out, so the 16th curve gets 17 and the 17th gets 18, while no runs on
        // without a break across tracks.
        if (colour == 16)
            colour = 17;
        // Padding restores the full width, so the column cuts below hold even for an entry that
        // lost its trailing blanks.
        const QString entry = data::padr(e, 65);
        crv.append();
        crv.setValue(QStringLiteral("plot"), code);
        crv.setValue(QStringLiteral("track"), track);
        crv.setValue(QStringLiteral("no"), no);
        crv.setValue(QStringLiteral("table"), p.table.trimmed().toUpper());
        crv.setValue(QStringLiteral("field"), data::rtrim(entry.mid(0, 10)));
        crv.setValue(QStringLiteral("legend"), data::rtrim(entry.mid(11, 40)).left(24));
        crv.setValue(QStringLiteral("unittype"), data::texttoint(entry.mid(52, 2).trimmed()));
        crv.setValue(QStringLiteral("unitdesc"), data::rtrim(entry.mid(55, 10)));
        crv.setValue(QStringLiteral("xmin"), -999.0);
        crv.setValue(QStringLiteral("xmax"), -999.0);
        crv.setValue(QStringLiteral("symbol"), 0);
        crv.setValue(QStringLiteral("colour"), colour);
        crv.setValue(QStringLiteral("thick"), 2);
        crv.setValue(QStringLiteral("style"), 0);
        crv.setValue(QStringLiteral("visible"), true);
        crv.post();
    }
    for (auto [ds, name] : {std::pair{&hdr, "lplhdr"}, std::pair{&trk, "lpltrk"}, std::pair{&crv, "lplcrv"}})
        if (Status st = data::savescen(*ds, QString::fromLatin1(name)); !st)
            return st;
    return Status::success();
}

// Stored limit to shown text. Empty or missing becomes -999 before any scaling, so the mark is
// never multiplied. Time limits pass unscaled; with a scale of 2 a stored depth of 100 shows as
// 200.00.
QString ylimittext(const QString& stored, bool timeplot, double scale) {
    const QString t = data::rtrim(stored).trimmed();
    if (t.isEmpty() || nearmissing(data::texttofloat(t)))
        return QStringLiteral("-999");
    if (timeplot)
        return t;
    return data::ltrim(data::floattext(data::texttofloat(t) * scale, 8, 2));
}

// Reverse of ylimittext: depth is divided by the scale, a scale of 0 counting as 1. A time limit
// is kept as typed, outer blanks included.
QString ylimitstored(const QString& typed, bool timeplot, double scale) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || t == QLatin1String("-999"))
        return QStringLiteral("-999");
    if (timeplot)
        return typed;
    return data::floattext(data::texttofloat(t) / (scale != 0 ? scale : 1), 8, 2);
}

// Like ylimittext, but for a value stored as a number; a time value is formatted without scaling.
QString yvaluetext(double stored, bool timeplot, double scale) {
    if (nearmissing(stored))
        return QStringLiteral("-999");
    if (timeplot)
        return data::floattrim(stored, 12, 6).trimmed();
    return data::ltrim(data::floattext(stored * scale, 8, 2));
}

// The -999 mark is returned before the division, so yvaluetext still recognises it whatever the
// scale.
double yvaluestored(const QString& typed, bool timeplot, double scale) {
    const QString t = typed.trimmed();
    if (t == QLatin1String("-999"))
        return -999;
    const double v = data::texttofloat(t);
    return timeplot ? v : v / (scale != 0 ? scale : 1);
}

} // namespace zelkor::logs
