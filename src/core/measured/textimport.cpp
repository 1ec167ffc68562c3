/*
 * Imports measured and rock-mechanics data from text files. Static key lists pair each table's
 * fields with unit categories and, by position, with the columns in the settings. importmd and
 * importrkm take the same path: check the settings, build a local work table, have readmdfile or
 * readrkmfile fill it through readimportlines, then save it. The first bad line or a stop sets the
 * status and ends the run before the save, so the table stays as it was. isnullvalue and
 * readnumbervalue decide what is empty, missing or unreadable, and previewlines lays out sample
 * lines under a ruler.
 */
#include "measured/textimport.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"

#include <QDate>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <map>
#include <tuple>

namespace zelkor::measured {

using data::Dataset;
using data::translatetext;

namespace {

// Unit categories, used as keys into the settings' factors. They agree with the category numbers
// in tabunitlists, and fields of one category share one factor.
constexpr int kLn = 1, kWt = 2, kMw = 3, kTq = 5, kFr = 11, kPr = 12, kRp = 17, kTs = 20;
constexpr int kFixedColumns = 200, kFixedFields = 20;
constexpr int kDefaultWidth = 8, kMaxWidth = 100;
// Stored undivided for a reading marked as null, so the marker is the same whatever unit the file
// uses.
constexpr double kMissing = -999.0;

ImportKey key(const char* k, const char* field, const char* fmt, int cat, KeyType type, const char* caption) {
    return {QLatin1String(k), QLatin1String(field), QLatin1String(fmt), cat, type, QLatin1String(caption)};
}

QList<ImportKey> fannKeys() {
    return {key("600", "RPM600", "rpm600", 0, KeyType::Integer, "600 rpm"),
            key("300", "RPM300", "rpm300", 0, KeyType::Integer, "300 rpm"),
            key("200", "RPM200", "rpm200", 0, KeyType::Integer, "200 rpm"),
            key("100", "RPM100", "rpm100", 0, KeyType::Integer, "100 rpm"),
            key("006", "RPM6", "rpm6", 0, KeyType::Integer, "6 rpm"),
            key("003", "RPM3", "rpm3", 0, KeyType::Integer, "3 rpm")};
}

// The first three places are fixed: readmdfile takes depth, date and time from positions 0, 1 and
// 2 when it builds a line's key. The swab list has SPEED where the other has ROP, so the keys
// after it keep their positions.
QList<ImportKey> readingKeys(bool swab) {
    QList<ImportKey> k = {key("dep", "DEPTH", "depth", kLn, KeyType::Real, "Depth"),
                          key("dat", "DATE", "date", 0, KeyType::Date, "Date"),
                          key("tim", "TIME", "time", 0, KeyType::Text, "Time"),
                          key("flw", "FLOW", "flow", kFr, KeyType::Real, "Flow Rate"),
                          key("spp", "SPP", "spp", kPr, KeyType::Real, "SPP"),
                          key("ecd", "ECD", "ecd", kMw, KeyType::Real, "ECD"),
                          key("rpm", "RPM", "rpm", 0, KeyType::Integer, "RPM"),
                          swab ? key("spd", "SPEED", "speed", kTs, KeyType::Real, "Str Velocity")
                               : key("rop", "ROP", "rop", kRp, KeyType::Real, "ROP"),
                          key("mwt", "MUDWT", "mudwt", kMw, KeyType::Real, "Mud wt")};
    k += fannKeys();
    k += {key("cut", "CUTRET", "cutret", 0, KeyType::Real, "Cuttings Returns"),
          key("dap", "DAPC", "dapc", kPr, KeyType::Real, "DAPC Press"),
          key("ags", "AGSPOS", "agspos", 0, KeyType::Integer, "AGS position")};
    return k;
}

bool hasDates(const QString& table) {
    return table == u"mdhyd" || table == u"mdsas";
}

int previewWidth(int width) {
    return width <= 0 ? kDefaultWidth : std::min(width, kMaxWidth);
}

// Right-aligned in w characters, cut to w.
QString cell(const QString& s, int w) {
    return data::padl(s.left(w), w);
}

QString cannotReadDate(int lineNo, const QString& value) {
    return translatetext(QStringLiteral("Line")) + u' ' + QString::number(lineNo) + QStringLiteral(": '") +
           data::alltrim(value).left(40) + u'\'' + u' ' + translatetext(QStringLiteral("is not a valid date")) +
           QStringLiteral(". ") + translatetext(QStringLiteral("Nothing was imported."));
}

QString noDepth(int lineNo) {
    return translatetext(QStringLiteral("Line %1: ")).arg(lineNo) +
           translatetext(QStringLiteral("the DEPTH value is empty.")) + u'\n' +
           translatetext(QStringLiteral("Nothing was imported."));
}

// Spaces, tabs and other control characters count as blank. A tabbed line without values is
// therefore skipped, while a line of bare commas goes on to be read.
bool blankLine(const QString& line) {
    for (QChar c : line)
        if (c.unicode() > 32)
            return false;
    return true;
}

// The list kept for table among the named ones; an empty one for any other.
template <typename T>
const QList<T>& bytable(const QString& table, std::initializer_list<std::pair<const char*, const QList<T>*>> named) {
    // Static because the caller gets a reference that outlives this call; the named lists have to
    // be static for the same reason.
    static const QList<T> none;
    for (const auto& [name, list] : named)
        if (table == QLatin1String(name))
            return *list;
    return none;
}

// The rows of a table by its import key, for the lookups of the keep modes.
using RowKey = std::tuple<qint64, QString, double>;

} // namespace

// Makes one pass over the file for the line readers. Lines numbered below firstLine are passed
// over before progress is told, and a false from progress or read ends the pass. An error set by
// the stop or by read is kept; the status of the file itself is taken when neither has set one.
void readimportlines(const QString& fileName, int firstLine, const LineProgress& progress, ImportCounts& r,
                     const std::function<bool(int lineNo, const QString& line)>& read) {
    const Status fileStatus = wellbore::eachline(fileName, [&](int lineNo, const QString& line) {
        if (lineNo < firstLine)
            return true;
        if (progress && !progress(lineNo, line)) {
            r.status = Status::error(translatetext(QStringLiteral("Import cancelled. Nothing was imported.")));
            return false;
        }
        return read(lineNo, line);
    });
    if (r.status.ok() && !fileStatus)
        r.status = fileStatus;
}

// The index of a key is also the index of its column in the settings, and index 0 is the depth in
// each list, which the checks and readers rely on. A table without a list gets an empty one, which
// checkmdimport refuses.
const QList<ImportKey>& importkeys(const QString& table) {
    static const QList<ImportKey> mdtad = [] {
        QList<ImportKey> k = {key("dep", "DEPTH", "depth", kLn, KeyType::Real, "Depth"),
                              key("std", "STAND", "stand", 0, KeyType::Integer, "Stand no"),
                              key("wob", "WOB", "wob", kWt, KeyType::Real, "WOB"),
                              key("puh", "PUHL", "puhl", kWt, KeyType::Real, "P/U HkLd"),
                              key("soh", "SOHL", "sohl", kWt, KeyType::Real, "S/O HkLd"),
                              key("roh", "ROHL", "rohl", kWt, KeyType::Real, "ROB HkLd"),
                              key("obt", "OBT", "obt", kTq, KeyType::Real, "Off Bot Trq"),
                              key("dtq", "DTQ", "dtq", kTq, KeyType::Real, "Drill Trq"),
                              key("stq", "STQ", "stq", kTq, KeyType::Real, "Static Trq"),
                              key("rpm", "RPM", "rpm", 0, KeyType::Integer, "Ream RPM"),
                              key("rop", "ROP", "rop", kRp, KeyType::Real, "Ream ROP"),
                              key("spd", "SPEED", "speed", kTs, KeyType::Real, "Trip Speed"),
                              key("opl", "OVERPULL", "overpull", kWt, KeyType::Real, "Overpull"),
                              key("flw", "FLOW", "flow", kFr, KeyType::Real, "Flow Rate"),
                              key("mwt", "MUDWT", "mudwt", kMw, KeyType::Real, "Mud wt")};
        k += fannKeys();
        return k;
    }();
    static const QList<ImportKey> mdhyd = readingKeys(false);
    static const QList<ImportKey> mdsas = readingKeys(true);
    // The preview marks rock-mechanics fields by their names.
    static const QList<ImportKey> rockmech = {key("Depth", "DEPTH", "depth", kLn, KeyType::Real, "Meas depth"),
                                              key("TVD", "TVD", "tvd", kLn, KeyType::Real, "TVD"),
                                              key("FGMin", "FGMIN", "fgmin", kMw, KeyType::Real, "FG Min"),
                                              key("FGMax", "FGMAX", "fgmax", kMw, KeyType::Real, "FG Max"),
                                              key("PPMin", "PPMIN", "ppmin", kMw, KeyType::Real, "PP Min"),
                                              key("PPMax", "PPMAX", "ppmax", kMw, KeyType::Real, "PP Max"),
                                              key("CGLow", "CGLOW", "cglow", kMw, KeyType::Real, "CG Low"),
                                              key("CGMed", "CGMED", "cgmed", kMw, KeyType::Real, "CG Med"),
                                              key("CGHigh", "CGHI", "cghi", kMw, KeyType::Real, "CG High")};
    return bytable<ImportKey>(table,
                              {{"mdtad", &mdtad}, {"mdhyd", &mdhyd}, {"mdsas", &mdsas}, {"rockmech", &rockmech}});
}

// Number fields also take a not-a-number text as missing; text fields test isnullvalue alone and
// keep such a text as it stands.
bool ismissingnumber(const QString& value, const QString& nulls) {
    return isnullvalue(value, nulls) || wellbore::isnotanumbertext(value);
}

const QList<UnitList>& unitlists(const QString& table) {
    auto u = [](int cat, const char* caption, const char* missing) {
        return UnitList{cat, QLatin1String(caption), QLatin1String(missing)};
    };
    static const QList<UnitList> mdtad = {
        u(kLn, "Depth", "Select depth units"),       u(kWt, "Weight", "Select weight units"),
        u(kMw, "Mud Wt", "Select mud wt units"),     u(kTq, "Torque", "Select torque units"),
        u(kRp, "ROP", "Select ROP units"),           u(kTs, "Trip Speed", "Select Trip Speed units"),
        u(kFr, "Flowrate", "Select Flow Rate units")};
    static const QList<UnitList> mdhyd = {u(kLn, "Depth", "Select depth units"),
                                          u(kPr, "Pressure", "Select Pressure units"),
                                          u(kMw, "Mud Wt", "Select mud wt units"), u(kRp, "ROP", "Select ROP units"),
                                          u(kFr, "Flowrate", "Select Flow Rate units")};
    static const QList<UnitList> mdsas = {
        u(kLn, "Depth", "Select depth units"), u(kPr, "Pressure", "Select Pressure units"),
        u(kMw, "Mud Wt", "Select mud wt units"), u(kTs, "String Velocity", "Select Trip Speed units"),
        u(kFr, "Flowrate", "Select Flow Rate units")};
    return bytable<UnitList>(table, {{"mdtad", &mdtad}, {"mdhyd", &mdhyd}, {"mdsas", &mdsas}});
}

// Tests for empty, then missing, then a number, so a null marker that is no number is still
// accepted. out is set for Missing (-999) and Value and left alone for Empty and Unreadable, so
// callers must look at the result before using it.
NumberRead readnumbervalue(const QString& value, const QString& nulls, bool integer, double& out) {
    if (data::alltrim(value).isEmpty())
        return NumberRead::Empty;
    if (ismissingnumber(value, nulls)) {
        out = kMissing;
        return NumberRead::Missing;
    }
    double v = 0;
    if (!wellbore::readimportnumber(value, v))
        return NumberRead::Unreadable;
    if (integer) {
        // Cut toward zero before the range test: 59.7 gives 59 and -3.9 gives -3. A number such as
        // 3000000000 is unreadable, which keeps the callers' casts to int within range.
        v = std::trunc(v);
        if (v < double(INT_MIN) || v > double(INT_MAX))
            return NumberRead::Unreadable;
    }
    out = v;
    return NumberRead::Value;
}

QString notanumbermessage(int lineNo, const QString& field, const QString& value) {
    return translatetext(QStringLiteral("Line %1: ")).arg(lineNo) +
           translatetext(QStringLiteral("the %1 value \"%2\" is not a number.")).arg(field, data::messagestart(value)) +
           u'\n' + translatetext(QStringLiteral("Nothing was imported."));
}

// Compares text, not numbers: with "-999;-9.99" the value "-999" is null, but "-999.00" would need
// an entry of its own. Just the first 8 characters of the trimmed value are compared, so a longer
// entry cannot match. Entries are not trimmed, so a blank after a semicolon keeps that entry from
// matching. An empty value is not null, even if the list ends in a semicolon.
bool isnullvalue(const QString& value, const QString& nulls) {
    const QString v = data::rtrim(data::alltrim(value).left(8));
    if (v.isEmpty())
        return false;
    const QStringList entries = nulls.split(u';');
    return entries.contains(v);
}

// Builds the ruler and the key line once, for the longest line or the highest field count among
// the shown lines, then puts both above each group of five. In a positional layout they count
// characters; in the others they count fields, each in a cell of the preview width.
QStringList previewlines(const QStringList& lines, ImportLayout layout, const QList<PreviewMarker>& markers, int width,
                         bool fixedSpan) {
    const int w = previewWidth(width);
    const QStringList shown = wellbore::previewshown(lines);
    const int count = int(shown.size());
    const bool positional = layout == ImportLayout::Positional;
    const QChar delimiter = layout == ImportLayout::Tabbed ? u'\t' : u',';
    int longest = 0, columns = 1;
    for (const QString& line : shown) {
        longest = std::max(longest, int(line.size()));
        columns = std::max(columns, int(std::min<qsizetype>(line.count(delimiter) + 1, wellbore::kPreviewFields)));
    }
    if (fixedSpan) {
        longest = kFixedColumns;
        columns = kFixedFields;
    }

    QString ruler = QStringLiteral("  |"), keyline;
    if (positional) {
        // Each block is 10 characters wide and ends in its number: nine marks and one digit, or
        // eight marks and two digits from block 10 on. A longest line of 23 needs (23 + 9) / 10 =
        // 3 blocks.
        const int blocks = (longest + 9) / 10;
        for (int b = 1; b <= blocks; ++b)
            ruler += (b < 10 ? QStringLiteral("....:....") : QStringLiteral("....:...")) + QString::number(b);
        keyline = QString(longest, u' ');
        for (const PreviewMarker& m : markers) {
            const int start = m.col.start, end = m.col.end;
            // Markers that are unset, reversed or beyond the last allowed column are left off,
            // which also limits how far the key line can grow.
            if (start <= 0 || end <= 0 || end < start || start > wellbore::kMaxImportColumn ||
                end > wellbore::kMaxImportColumn)
                continue;
            const int span = end - start + 1;
            // From 4 characters on, dashes show the full span: "Depth" at columns 5 to 12 spans 8
            // and becomes "Depth---". At 5 to 7 it is cut to "Dep".
            const QString mark =
                span >= 4 ? data::padrchar(m.name.left(span), span, QStringLiteral("-")) : m.name.left(span);
            if (keyline.size() < end)
                keyline += QString(end - keyline.size(), u' ');
            // Columns count from 1, string positions from 0. Where two markers overlap, the later
            // one wins.
            keyline.replace(start - 1, mark.size(), mark);
        }
        // Put in front after the markers are placed, since it would shift their positions by
        // three.
        keyline.prepend(QStringLiteral("  |"));
    } else {
        keyline = QStringLiteral("  |");
        for (int c = 1; c <= columns; ++c) {
            ruler += data::padl(QString::number(c), w);
            QStringList names;
            for (const PreviewMarker& m : markers)
                if (m.col.start == c)
                    names << m.name;
            // Fields that share a column have their names run together and cut to the cell.
            keyline += cell(names.join(QString()), w);
        }
    }

    QStringList out;
    for (int n = 1; n <= count; ++n) {
        if (n % 5 == 1)
            out << keyline << ruler;
        QString text = data::padl(QString::number(n), 2) + u'|';
        const QString& line = shown[n - 1];
        if (positional) {
            text += line;
        } else {
            for (const QString& f : wellbore::previewfields(line, delimiter))
                text += cell(f, w);
        }
        out << text;
    }
    return out;
}

// Returns the first problem found, with the name of the setting at fault. Each unit list of the
// table needs a choice, even if no column uses it. Rock mechanics has keys but goes through
// checkrkmimport instead. A positional depth column may be one character wide, so its end may
// equal its start; for the other layouts the start alone counts.
SettingsProblem checkmdimport(const MdImportSettings& s) {
    const QList<ImportKey>& keys = importkeys(s.table);
    if (keys.isEmpty() || s.table == u"rockmech")
        return {Status::error(QStringLiteral("No import for table ") + s.table), QString()};
    for (const UnitList& u : unitlists(s.table))
        if (s.factors.value(u.cat, 0.0) <= 0.0)
            return {Status::error(u.missing), QStringLiteral("unit%1").arg(u.cat)};
    const ImportColumn depth = s.columns.value(0);
    const bool placed = s.layout == ImportLayout::Positional
                            ? depth.start > 0 && depth.end > 0 && depth.end >= depth.start
                            : depth.start > 0;
    if (!placed)
        return {Status::error(QStringLiteral("Define position of Depth data")), QStringLiteral("depth")};
    if (s.table == u"mdtad" && s.minRpm <= 0)
        return {Status::error(QStringLiteral("Minimum rpm for reaming must be > 0")), QStringLiteral("minrpm")};
    if (s.mode == ExistingData::None)
        return {Status::error(QStringLiteral("Select how imported and existing data are to be handled")),
                QStringLiteral("mode")};
    return {Status::success(), QString()};
}

// None has nothing to confirm and gives an empty text; checkmdimport refuses that mode.
QString confirmtext(ExistingData mode) {
    switch (mode) {
    case ExistingData::Delete:
        return QStringLiteral("Confirm that existing data is to be deleted");
    case ExistingData::AddNew:
        return QStringLiteral("Confirm that existing data is to be kept and only data for new depths added");
    case ExistingData::Merge:
        return QStringLiteral("Confirm that existing data is to be kept and only data at existing depths added");
    case ExistingData::None:
        break;
    }
    return QString();
}

// Fills work from the file according to the mode. Delete appends a row for each line without
// looking at existing rows, so work should come in empty. AddNew and Merge first build the line's
// key and look it up: AddNew appends when the key is new, Merge writes into the row found, and
// other lines are counted as skipped. The status must be tested before the counts are used, since
// rows is set after a failure as well.
ImportCounts readmdfile(const QString& fileName, const MdImportSettings& s, Dataset& work,
                        const LineProgress& progress) {
    ImportCounts r;
    const QList<ImportKey>& keys = importkeys(s.table);
    const bool dated = hasDates(s.table);
    const QString dateFormat = data::alltrim(s.dateFormat).isEmpty() ? data::shortdateformat() : s.dateFormat;

    // Each key's field, columns and factor, resolved once.
    struct Col {
        const ImportKey* key;
        int field;
        ImportColumn col;
        double factor;
    };
    std::vector<Col> cols;
    // Keys without a column, or without a field in work, are left out. Their fields keep what they
    // hold: nothing in a new row, the old value in a merged one.
    for (int k = 0; k < keys.size(); ++k) {
        const ImportColumn c = s.columns.value(k);
        if (c.start <= 0)
            continue;
        const int f = work.fieldIndex(keys[k].field);
        if (f < 0)
            continue;
        const double factor = keys[k].unitcat > 0 ? s.factors.value(keys[k].unitcat, 1.0) : 1.0;
        cols.push_back({&keys[k], f, c, factor > 0 ? factor : 1.0});
    }
    const int depthField = work.fieldIndex(QStringLiteral("DEPTH"));
    const int dateField = work.fieldIndex(QStringLiteral("DATE"));
    const int timeField = work.fieldIndex(QStringLiteral("TIME"));
    const int rpmField = work.fieldIndex(QStringLiteral("RPM"));
    const int reamingField = s.table == u"mdtad" ? work.fieldIndex(QStringLiteral("REAMING")) : -1;
    const double depthFactor = s.factors.value(kLn, 1.0) > 0 ? s.factors.value(kLn, 1.0) : 1.0;
    const int depthCol = 0, dateCol = 1, timeCol = 2;

    // The keys of the rows already there (and of those added on the way).
    std::map<RowKey, int> rows;
    // Must give the same parts as the key built from a line below. A table without date and time
    // gets day 0 and an empty text in both places, so its rows are told apart by depth alone.
    auto rowKey = [&](int phys) {
        const QDate d = dateField >= 0 ? work.cell(phys, dateField).toDate() : QDate();
        return RowKey{d.isValid() ? d.toJulianDay() : 0, timeField >= 0 ? work.cellString(phys, timeField) : QString(),
                      depthField >= 0 ? work.cellFloat(phys, depthField) : 0.0};
    };
    // emplace keeps the first of several rows with the same key, so Merge fills the one with the
    // lowest physical number.
    if (s.mode != ExistingData::Delete)
        for (int p = 0; p < work.physicalCount(); ++p)
            rows.emplace(rowKey(p), p);

    readimportlines(fileName, s.firstLine, progress, r, [&](int lineNo, const QString& line) {
        if (blankLine(line))
            return true;
        auto valueOf = [&](int k) { return wellbore::fieldtext(line, s.layout, s.columns.value(k)); };

        // The line's key, read as the stored values will be.
        int phys = -1;
        if (s.mode != ExistingData::Delete) {
            qint64 day = 0;
            QString time;
            if (dated) {
                const QString dv = valueOf(dateCol);
                // A null date becomes an invalid one and ends the import, because the line cannot
                // be matched without its day.
                const QDate d = isnullvalue(dv, s.nulls) ? QDate() : data::readshortdate(dv, dateFormat);
                if (!d.isValid()) {
                    r.status = Status::error(cannotReadDate(lineNo, dv));
                    return false;
                }
                day = d.toJulianDay();
                const QString tv = valueOf(timeCol);
                time = isnullvalue(tv, s.nulls) ? QStringLiteral("-999") : tv;
                // Cut to the field size as the stored text is, or a longer time would not be found
                // again. With a size of 5, "12:30:45" is looked up as "12:30"; a size of 0 means
                // no limit.
                time = time.left(work.field(timeField).size() > 0 ? work.field(timeField).size() : time.size());
            }
            const QString depthText = valueOf(depthCol);
            double depth = 0;
            switch (readnumbervalue(depthText, s.nulls, false, depth)) {
            case NumberRead::Unreadable:
                r.status = Status::error(notanumbermessage(lineNo, keys[depthCol].field, depthText));
                return false;
            case NumberRead::Empty:
                r.status = Status::error(noDepth(lineNo));
                return false;
            case NumberRead::Value:
                // Has to be the same division that stores the depth below, because the map
                // compares doubles exactly. A null depth stays at -999 in both places.
                depth /= depthFactor;
                break;
            case NumberRead::Missing:
                break;
            }
            const auto found = rows.find(RowKey{day, time, depth});
            // Rows added earlier in this run are in the map too, so the second of two lines with
            // the same key is skipped.
            if (s.mode == ExistingData::AddNew && found != rows.end()) {
                ++r.skipped;
                return true;
            }
            if (s.mode == ExistingData::Merge) {
                // Merge adds no rows: a line whose key is not in the table is counted and dropped.
                if (found == rows.end()) {
                    ++r.skipped;
                    return true;
                }
                phys = found->second;
            }
        }
        const bool added = phys < 0;
        if (added)
            phys = work.appendRaw();

        // The row appended for this line is the last one, so lowering the count by one removes it.
        // A merged row is not restored: cells written before the bad value stay changed in work,
        // so work has to be a copy that the caller drops on an error.
        auto refuse = [&](const QString& message) {
            if (added)
                work.setPhysicalCount(work.physicalCount() - 1);
            r.status = Status::error(message);
            return false;
        };
        for (const Col& c : cols) {
            const QString v = wellbore::fieldtext(line, s.layout, c.col);
            const bool number = c.key->type == KeyType::Real || c.key->type == KeyType::Integer;
            const bool missing = !number && isnullvalue(v, s.nulls);
            if (number) {
                // An empty value is no reading: the field stays as it is
                // (empty in a new row), never 0.
                double read = 0;
                const NumberRead how = readnumbervalue(v, s.nulls, c.key->type == KeyType::Integer, read);
                if (how == NumberRead::Unreadable)
                    return refuse(notanumbermessage(lineNo, c.key->field, v));
                if (how == NumberRead::Empty) {
                    // The other modes have already refused an empty depth while building the key;
                    // this catches it for Delete.
                    if (c.field == depthField)
                        return refuse(noDepth(lineNo));
                    continue;
                }
                // The integer keys have no unit category, so no factor applies, and
                // readnumbervalue has already checked the range.
                if (c.key->type == KeyType::Integer)
                    work.setCell(phys, c.field, int(read));
                else
                    work.setCell(phys, c.field, how == NumberRead::Missing ? kMissing : read / c.factor);
                continue;
            }
            switch (c.key->type) {
            case KeyType::Real:
            case KeyType::Integer:
                break;
            case KeyType::Text: {
                // The same marker and the same cut as in the key above, so that a stored time can
                // be found again.
                QString t = missing ? QStringLiteral("-999") : v;
                const int size = work.field(c.field).size();
                work.setCell(phys, c.field, size > 0 ? t.left(size) : t);
                break;
            }
            case KeyType::Date: {
                const QDate d = missing ? QDate() : data::readshortdate(v, dateFormat);
                if (!d.isValid())
                    return refuse(cannotReadDate(lineNo, v));
                work.setCell(phys, c.field, d);
                break;
            }
            }
        }
        // Worked out from the row after its cells are written, so a merge without an RPM column
        // uses the value already there. The limit itself does not count: with a minimum of 10, an
        // rpm of 10 gives false and 11 gives true. An empty rpm counts as 0 and a null one is
        // -999, so neither is reaming while the minimum is above 0.
        if (reamingField >= 0) {
            const int rpm =
                rpmField >= 0 && !work.cellIsNull(phys, rpmField) ? data::vartoint(work.cell(phys, rpmField)) : 0;
            work.setCell(phys, reamingField, rpm > s.minRpm);
        }
        if (added) {
            ++r.added;
            if (s.mode != ExistingData::Delete)
                rows.emplace(rowKey(phys), phys);
        } else {
            ++r.updated;
        }
        return true;
    });
    work.invalidateOrder();
    r.rows = work.physicalCount();
    return r;
}

namespace {

// A work table defined like the global one; with keep, holding its rows.
Status workTable(const QString& table, Dataset& work, bool keep) {
    Dataset& global = data::table(table);
    // Lines are read into a copy, so a failed import leaves the global rows alone. If the global
    // table is inactive there is nothing to keep, and work starts empty.
    if (keep && global.active()) {
        work.copyFrom(global);
    } else {
        if (!data::definetable(work, table))
            return Status::error(QStringLiteral("No definition for table ") + table);
        work.createDataSet();
    }
    return Status::success();
}

Status saveWork(Dataset& work, const QString& table, const ImportCounts& r) {
    // An import that gave no rows never replaces the table with an empty one.
    if (r.rows == 0)
        return Status::error(translatetext(QStringLiteral("The file gave no data to import; the table was left as "
                                                          "it was.")));
    return data::savescen(work, table);
}

} // namespace

// The mode decides what work starts with: nothing for Delete, the existing rows otherwise. The
// message of a failed check is translated here, while readmdfile gives its messages already
// translated.
ImportCounts importmd(const QString& fileName, const MdImportSettings& s, const LineProgress& progress) {
    ImportCounts r;
    if (const SettingsProblem p = checkmdimport(s); !p.status) {
        r.status = Status::error(translatetext(p.status.message()));
        return r;
    }
    Dataset work(s.table);
    if (r.status = workTable(s.table, work, s.mode != ExistingData::Delete); !r.status)
        return r;
    r = readmdfile(fileName, s, work, progress);
    if (!r.status)
        return r;
    if (r.added + r.updated == 0 && s.mode != ExistingData::Delete)
        return r; // nothing changed: the file stays as it is
    // The index uses the same fields as a row's key and has to be set before the save.
    work.setIndexFieldNames(hasDates(s.table) ? QStringLiteral("date;time;depth") : QStringLiteral("depth"));
    r.status = saveWork(work, s.table, r);
    return r;
}

// Needs both factors and a start for the depth or the TVD. In a positional layout one of the two
// must also end after it starts, as readrkmfile does not read a column whose end equals its start.
SettingsProblem checkrkmimport(const RkmImportSettings& s) {
    if (s.depthFactor <= 0)
        return {Status::error(QStringLiteral("Select ft or m for depth units in text file")), QStringLiteral("unit1")};
    if (s.gradFactor <= 0)
        return {Status::error(QStringLiteral("Select mud wt units in text file")), QStringLiteral("unit3")};
    const ImportColumn depth = s.columns.value(0), tvd = s.columns.value(1);
    if (depth.start <= 0 && tvd.start <= 0)
        return {Status::error(s.layout == ImportLayout::Positional
                                  ? QStringLiteral("Enter start column for depth or TVD value")
                                  : QStringLiteral("Enter position for depth or TVD value")),
                QStringLiteral("depth")};
    if (s.layout == ImportLayout::Positional && !(depth.end > depth.start) && !(tvd.end > tvd.start))
        return {Status::error(QStringLiteral("Enter end column for dep or tvd value > start column")),
                QStringLiteral("depthend")};
    return {Status::success(), QString()};
}

// Empties work, then reads all values of a line before deciding whether to keep it. An unreadable
// value therefore ends the import even on a line that the spacing would have dropped. The two
// local arrays hold 16 values, enough for the nine keys; a list of more than 16 would be cut off
// by the loop limits.
ImportCounts readrkmfile(const QString& fileName, const RkmImportSettings& s, Dataset& work,
                         const LineProgress& progress) {
    ImportCounts r;
    const QList<ImportKey>& keys = importkeys(QStringLiteral("rockmech"));
    std::vector<int> fields;
    for (const ImportKey& k : keys)
        fields.push_back(work.fieldIndex(k.field));
    work.emptyDataSet();
    float nextDepth = 0.0f; // held in single precision, as the spacing always was
    readimportlines(fileName, s.firstLine, progress, r, [&](int lineNo, const QString& line) {
        if (blankLine(line))
            return true;
        QStringList values;
        for (int k = 0; k < keys.size(); ++k) {
            const ImportColumn c = s.columns.value(k);
            QString v = QStringLiteral("-999");
            // A key without a usable column keeps the text -999, so its field is filled and not
            // left empty as it is for an empty value in the file.
            if (c.start > 0 && (s.layout != ImportLayout::Positional || c.end > c.start))
                v = wellbore::fieldtext(line, s.layout, c);
            values << v;
        }
        // Every value is read before the line counts; an empty one stays empty.
        double read[16];
        NumberRead how[16];
        for (int k = 0; k < keys.size() && k < 16; ++k) {
            read[k] = kMissing;
            how[k] = readnumbervalue(values[k], s.nulls, false, read[k]);
            if (how[k] == NumberRead::Unreadable) {
                r.status = Status::error(notanumbermessage(lineNo, keys[k].field, values[k]));
                return false;
            }
        }
        const double d = how[0] == NumberRead::Value ? read[0] : kMissing;
        // Thins out close rows. With a spacing of 10, depths 0, 5, 10 and 12 keep 0 and 10: after
        // 0 the next depth is 10, so 5 is dropped, and after 10 it is 20, so 12 is dropped. Depths
        // are compared before the unit division, so the spacing is in the file's unit. A depth
        // that goes back is dropped too.
        if (d < double(nextDepth)) {
            ++r.skipped;
            return true;
        }
        nextDepth = float(d + s.minSpacing);
        const int phys = work.appendRaw();
        for (int k = 0; k < keys.size() && k < 16; ++k) {
            if (fields[size_t(k)] < 0 || how[k] == NumberRead::Empty)
                continue;
            // Keys 0 and 1 are the depth and the TVD; the rest are gradients in mud weight units.
            // A change to the order of the key list must keep those two in front.
            const double factor = k < 2 ? s.depthFactor : s.gradFactor;
            work.setCell(phys, fields[size_t(k)], how[k] == NumberRead::Missing ? kMissing : read[k] / factor);
        }
        ++r.added;
        return true;
    });
    work.invalidateOrder();
    r.rows = work.physicalCount();
    return r;
}

// Starts from an empty work table, so a successful import replaces the old rows entirely. If no
// line was kept, saveWork returns an error and the old table stays.
ImportCounts importrkm(const QString& fileName, const RkmImportSettings& s, const LineProgress& progress) {
    ImportCounts r;
    if (const SettingsProblem p = checkrkmimport(s); !p.status) {
        r.status = Status::error(translatetext(p.status.message()));
        return r;
    }
    const QString table = QStringLiteral("rockmech");
    Dataset work(table);
    if (r.status = workTable(table, work, false); !r.status)
        return r;
    r = readrkmfile(fileName, s, work, progress);
    if (!r.status)
        return r;
    work.setIndexFieldNames(QStringLiteral("depth"));
    r.status = saveWork(work, table, r);
    return r;
}

} // namespace zelkor::measured
