// Export of calculated result tables to text files.

#include "calc/expcalc.h"

#include "calc/calcprofile.h"
#include "data/dataset.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/resultmarks.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"

#include <QDir>
#include <QSaveFile>

namespace zelkor::calc {

namespace {

// Maps export codes to their two field definitions. The first letter of a code must equal k1 and
// the second must occur in k2, so 'd' with "fwo" covers df, dw and do.
struct DefinitionGroup {
    char k1;
    const char* surf;
    const char* prof;
    const char* k2;
};
// The letters are lower case and so must a code be: the comparison is case-sensitive, and the code
// also forms the table name, as in df plus prof.
constexpr DefinitionGroup kGroups[] = {
    {'d', "drsurf", "drprof", "fwo"}, {'r', "drsurf", "drprof", "fwors"}, {'h', "hysurf", "hyprof", "fmsrc"},
    {'u', "sssurf", "ssprof", "vmh"}, {'w', "sssurf", "ssprof", "vmh"},
};

bool startsWithAny(const QString& name, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (name.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// A value plus its block weight; an engine's mark is written as missing.
double exported(double v, double weight) {
    // The mark is tested before the weight is added; afterwards the sum might no longer be
    // recognised as a mark.
    return data::isresultmark(v) ? data::kMissingMark : v + weight;
}

} // namespace

const QStringList& expcalcTypes() {
    // The first two letters of an entry, in lower case, form a code that expcalcDefinitions
    // accepts, so a new entry needs a matching row in kGroups.
    static const QStringList types = {
        QStringLiteral("DF - Drag risk on Friction factor"),
        QStringLiteral("DW - Drag risk on Weight on bit (WOB)"),
        QStringLiteral("DO - Drag risk on Overpull"),
        QStringLiteral("RF - Reaming risk on Friction factor"),
        QStringLiteral("RW - Reaming risk on Weight on bit (WOB)"),
        QStringLiteral("RO - Reaming risk on Overpull"),
        QStringLiteral("RR - Reaming risk on RPM"),
        QStringLiteral("RS - Reaming risk on Speed (ROP)"),
        QStringLiteral("HF - Hydraulics risk on Flow rate"),
        QStringLiteral("HM - Hydraulics risk on Mud weight and rheology"),
        QStringLiteral("HS - Hydraulics risk on hole Size"),
        QStringLiteral("HR - Hydraulics risk for cuttings on ROP"),
        QStringLiteral("HC - Hydraulics risk for Cuttings diameter"),
        QStringLiteral("UV - Surge risk on string Velocity"),
        QStringLiteral("UM - Surge risk on Mud weight and rheology"),
        QStringLiteral("UH - Surge risk on Hole size"),
        QStringLiteral("WV - Swab risk on string Velocity"),
        QStringLiteral("WM - Swab risk on Mud weight and rheology"),
        QStringLiteral("WH - Swab risk on Hole size"),
    };
    return types;
}

// Returns false and leaves both outputs untouched when the code is not two characters long or no
// group matches: hm gives hysurf and hyprof, hv gives nothing.
bool expcalcDefinitions(const QString& code, QString& surfDef, QString& profDef) {
    if (code.size() != 2)
        return false;
    for (const DefinitionGroup& g : kGroups)
        if (code.at(0) == QLatin1Char(g.k1) && QByteArray(g.k2).contains(code.at(1).toLatin1())) {
            surfDef = QLatin1String(g.surf);
            profDef = QLatin1String(g.prof);
            return true;
        }
    return false;
}

// Writes work as tab-separated text: an optional hookload line, field names, unit labels, the
// records and a closing empty line. Columns and their order come from the field definition, of
// which at most 300 rows are used.
Status exptable(data::Dataset& work, const QString& definition, const QString& path, const double weights[3],
                const QString& hookloadLine) {
    std::vector<data::FieldRow> rows;
    data::Dataset* defs = data::store().find(QStringLiteral("fields"));
    if (!defs || !data::definitionrows(*defs, definition, rows))
        return Status::error(QStringLiteral("Field definition not found for ") + definition);
    if (rows.size() > 300)
        rows.resize(300);

    struct Column {
        int index;
        bool number;
        int decimals;
        double add;
    };
    std::vector<Column> cols;
    QString head1, head2;
    for (const data::FieldRow& r : rows) {
        const QString name = r.field.toLower();
        // The unit type selects the decimals by its sign: above 0 it is a unit with its own label
        // and decimals, below 0 its size is the number of decimals (-3 gives 3), and 0 gives 6.
        const int ut = r.unittype;
        head1 += name + QLatin1Char('\t');
        head2 += (ut > 0 ? data::unitlabel(ut) : QString()) + QLatin1Char('\t');
        // A float without a unit keeps up to 6 decimals rather than being rounded to a whole number.
        const int decimals = ut > 0 ? data::unitdecimals(ut) : (ut < 0 ? -ut : 6);
        double add = 0.0;
        // Only fields of unit type 2 take a block weight, chosen by name prefix: puw the first,
        // sow the second, and row, rdw and ruw the third. The prefixes match because the name was
        // lower-cased above.
        if (ut == 2) {
            if (name.startsWith(QLatin1String("puw")))
                add = weights[0];
            else if (name.startsWith(QLatin1String("sow")))
                add = weights[1];
            else if (startsWithAny(name, {"row", "rdw", "ruw"}))
                add = weights[2];
        }
        cols.push_back(Column{work.fieldIndex(name), r.type == QLatin1String("F"), decimals, add});
    }

    QByteArray text;
    const char* crlf = "\r\n";
    if (!hookloadLine.isEmpty())
        text += hookloadLine.toLocal8Bit() + crlf;
    text += head1.toLocal8Bit() + crlf;
    text += head2.toLocal8Bit() + crlf;
    const int count = work.recordCount();
    for (int recNo = 1; recNo <= count; ++recNo) {
        const int row = work.physicalRow(recNo);
        QString line;
        for (const Column& c : cols) {
            // A negative column index gives a null value, so a defined field that the table lacks
            // leaves an empty cell instead of shifting the columns after it.
            const QVariant v = c.index >= 0 ? work.cell(row, c.index) : QVariant();
            if (v.isNull())
                ; // an empty field between its tabs
            else if (c.number)
                line += data::floattrim(exported(data::vartofloat(v), c.add), 12, c.decimals);
            else
                line += data::vartotext(v);
            line += QLatin1Char('\t');
        }
        text += line.toLocal8Bit() + crlf;
    }
    text += crlf;

    // The reason is told, as for a table file: a full disk is not a missing folder.
    QSaveFile f(path);
    // Opened without text translation because the line ends are already CR LF. QSaveFile replaces
    // the target only in commit(), so a failure in any of the three steps leaves an earlier export
    // as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        return Status::error(QStringLiteral("Cannot write file ") + QDir::toNativeSeparators(path) +
                             QStringLiteral(": ") + f.errorString());
    return Status::success();
}

// Exports the surface table and then the profile table of each code, as the options ask. A table
// that cannot be read or recalculated adds a line to message and the run goes on; a missing field
// definition or a failed write ends it with an error. Success can therefore include skipped
// tables, which message names.
Status expcalc_run(const QStringList& codes, const ExpCalcOptions& options, QString& message,
                   const std::function<void(const QString&)>& status) {
    const QString dir = data::store().dirs.scen;
    message = data::translatetext(QStringLiteral("Export files in ")) + QDir::toNativeSeparators(dir) + u'\n';
    data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    // Reads 0 when the scenario table is absent, inactive or empty, so the block weights then add
    // nothing.
    auto scenNum = [&](const char* f) {
        return scen && scen->active() && !scen->isEmpty() ? scen->asFloat(QLatin1String(f)) : 0.0;
    };

    for (const QString& code : codes) {
        QString surfDef, profDef;
        if (!expcalcDefinitions(code, surfDef, profDef))
            continue;
        for (int part = 0; part < 2; ++part) {
            const bool surface = part == 0;
            if (surface ? !options.surface : !options.profile)
                continue;
            const QString table = code + (surface ? QStringLiteral("surf") : QStringLiteral("prof"));
            const QString def = surface ? surfDef : profDef;
            const QString file = table + QStringLiteral(".txt");
            if (status)
                status(data::translatetext(QStringLiteral("Exporting table ")) + table);

            // Block weights turn the surface tensions into hookloads.
            const bool hookloads = surface && options.hookload;
            double weights[3] = {0, 0, 0};
            if (hookloads) {
                // The weights are scaled once here because exptable adds them unchanged. With a
                // scaled weight of 50, a tension of 200 is exported as 250.
                const double wt = data::units().wtfac();
                weights[0] = scenNum("pubw") * wt;
                weights[1] = scenNum("sobw") * wt;
                weights[2] = scenNum("robbw") * wt;
            }

            data::Dataset work;
            if (!data::definetable(work, def))
                return Status::error(QStringLiteral("Field definition not found for ") + def);
            data::Dataset* stored = data::store().find(table);
            if (!stored) {
                message += data::translatetext(QStringLiteral("Table ")) + table +
                           data::translatetext(QStringLiteral(" has no data")) + u'\n';
                continue;
            }
            Status copied;
            if (surface) {
                // A result file that cannot be read is reported, like a failed recalculation.
                if (copied = data::showresult(*stored, work, table); !copied) {
                    message += table + QStringLiteral(": ") + copied.message() + u'\n';
                    continue;
                }
            } else {
                // The profile at the plot bit depth; a failed recalculation is
                // reported and the stale table is not written.
                if (Status st = calc_profile(table); !st) {
                    message += table + QStringLiteral(": ") + st.message() + u'\n';
                    continue;
                }
                // Copied only after the recalculation, which renews the stored dataset; an earlier
                // copy would hold the previous profile.
                copied = data::showtable(*stored, work, table);
            }
            // Without records no file is written, and an earlier export of the same name stays in
            // the directory.
            if (copied && work.recordCount() > 0) {
                const QString line =
                    def == QLatin1String("drsurf")
                        ? (hookloads ? QStringLiteral("Pick up, Slack off and Rotating Weights are Hookloads")
                                     : QStringLiteral("Pick up, Slack off and Rotating Weights are Tensions"))
                        : QString();
                // The directory and file name are joined as they are, so dirs.scen has to end with
                // a separator.
                if (Status st = exptable(work, def, dir + file, weights, line); !st) {
                    message += st.message() + u'\n';
                    return st;
                }
                message += file + data::translatetext(QStringLiteral(" has ")) + QString::number(work.recordCount()) +
                           data::translatetext(QStringLiteral(" records")) + u'\n';
            } else {
                message += data::translatetext(QStringLiteral("Table ")) + table +
                           data::translatetext(QStringLiteral(" has no data")) + u'\n';
            }
        }
    }
    return Status::success();
}

} // namespace zelkor::calc
