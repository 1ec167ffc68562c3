/*
 * Stores log import settings under a code, as one lithdr row for the general settings and one
 * litdet row per positioned field. logformatof collects a format from the import table and
 * settings, savelogformat writes it to both tables, loadlogformat reads it back, and
 * applylogformat puts it into an import table and its settings. Codes are trimmed and upper-cased
 * before a lookup and compared without regard to case, so saving under a known code in other
 * letter case updates that format.
 */
#include "logs/logimpformats.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"

#include <algorithm>

namespace zelkor::logs {

using data::Dataset;

namespace {

// Only the stored value is trimmed here, and only at its end, so code must already have gone
// through normalCode: a stored "ab  " matches "AB".
bool sameCode(const QVariant& v, const QString& code) {
    return data::rtrim(v.toString()).compare(code, Qt::CaseInsensitive) == 0;
}

// The physical row of the lithdr row of code; -1 when there is none.
int headerRow(const Dataset& hdr, const QString& code) {
    const int cC = hdr.fieldIndex("code");
    if (!hdr.active() || cC < 0)
        return -1;
    // The scan runs over physical rows, so a format is found even when a filter hides it. The
    // result is a physical row and not a record number, and the first match wins.
    for (int r = 0; r < hdr.physicalCount(); ++r)
        if (sameCode(hdr.cell(r, cC), code))
            return r;
    return -1;
}

QString normalCode(const QString& code) {
    return data::alltrim(code).toUpper();
}

} // namespace

bool logformatexists(const QString& code) {
    Dataset* hdr = data::store().find(QStringLiteral("lithdr"));
    return hdr && headerRow(*hdr, normalCode(code)) >= 0;
}

// Settings for dates and times are copied for every kind of table; savelogformat decides through
// timeBased whether they are stored.
LogImportFormat logformatof(const QString& code, const QString& desc, const LogImportTable& table,
                            const LogImportSettings& s) {
    LogImportFormat f;
    f.code = normalCode(code);
    f.desc = desc;
    f.format = wellbore::layoutletter(s.layout);
    f.fline = s.firstLine;
    f.datefmt = s.dateFormat.trimmed().toUpper();
    f.timefmt = s.timeFormat.trimmed().toUpper();
    f.sdate = s.dateStart;
    f.stime = s.timeStart;
    f.dpos = s.dateFirst;
    f.tpos = s.timeFirst;
    f.width = s.width;
    f.nulls = s.nulls;
    // Positions count from 1, so a start below 1 means the field has no place in the file. Such
    // fields and those without a name are left out; the end position is taken as it is.
    for (const LogImportField& field : table.fields)
        if (!data::alltrim(field.field).isEmpty() && field.spos >= 1)
            f.fields.push_back({field.field, field.spos, field.epos});
    return f;
}

Status savelogformat(const LogImportFormat& f, bool timeBased) {
    const QString code = normalCode(f.code);
    if (code.isEmpty())
        return Status::error(data::translatetext(QStringLiteral("Code must be entered")));
    Dataset* hdrp = data::store().find(QStringLiteral("lithdr"));
    Dataset* detp = data::store().find(QStringLiteral("litdet"));
    if (!hdrp || !detp || !hdrp->active() || !detp->active())
        return Status::error(data::translatetext(QStringLiteral("Field definition not found for ")) + "lithdr");
    Dataset& hdr = *hdrp;
    Dataset& det = *detp;
    // Filters are removed and pending edits posted first, so that the lookups below see every row
    // and an unfinished edit is not mixed with the changes made here.
    hdr.setFiltered(false);
    det.setFiltered(false);
    hdr.postIfNeeded();
    det.postIfNeeded();
    if (const int r = headerRow(hdr, code); r >= 0) {
        // headerRow gives a physical row, but edit works on the current record, so the row is made
        // current through its own stored code. That text is used because it may differ from the
        // normalised code in case or trailing blanks; the row also keeps it, since only a new row
        // has its code set.
        hdr.locate(QStringLiteral("code"), hdr.cell(r, hdr.fieldIndex("code")));
        hdr.edit();
    } else {
        hdr.append();
        hdr.setValue("code", code);
    }
    // A blank description leaves the stored one in place, so a format can be saved again without
    // retyping it.
    if (!data::alltrim(f.desc).isEmpty())
        hdr.setValue("desc", f.desc);
    hdr.setValue("format", f.format);
    hdr.setValue("fline", f.fline);
    // For a table that is not time based these columns are not written: an existing row keeps its
    // earlier values in them.
    if (timeBased) {
        hdr.setValue("datefmt", f.datefmt);
        hdr.setValue("timefmt", f.timefmt);
        hdr.setValue("sdate", f.sdate);
        hdr.setValue("stime", f.stime);
        hdr.setValue("dpos", f.dpos);
        hdr.setValue("tpos", f.tpos);
        hdr.setValue("width", f.width);
        hdr.setValue("null", f.nulls);
    }
    hdr.post();
    // The header is saved before any field row is replaced; if that fails, the field rows of the
    // format stay as they were.
    if (Status st = data::savesys(hdr, QStringLiteral("lithdr")); !st)
        return st;

    const int cC = det.fieldIndex("code");
    std::vector<uint8_t> drop(size_t(det.physicalCount()), 0);
    for (int r = 0; r < det.physicalCount(); ++r)
        drop[size_t(r)] = sameCode(det.cell(r, cC), code) ? 1 : 0;
    for (int r = det.physicalCount() - 1; r >= 0; --r) {
        if (!drop[size_t(r)])
            continue;
        if (det.locate(QStringLiteral("code"), det.cell(r, cC)))
            det.deleteRecord();
    }
    // Numbers are given only to fields that are written, so they run from 1 without gaps: of three
    // fields whose second has start 0, the first gets 1 and the third gets 2.
    int no = 0;
    for (const LogFormatField& field : f.fields) {
        if (data::alltrim(field.field).isEmpty() || field.spos < 1)
            continue;
        det.append();
        det.setValue("code", code);
        det.setValue("no", ++no);
        det.setValue("field", field.field);
        det.setValue("spos", field.spos);
        det.setValue("epos", field.epos);
        det.post();
    }
    return data::savesys(det, QStringLiteral("litdet"));
}

// False means that no header row has the code, and f is then left untouched. The code may be given
// in any letter case and with blanks around it.
bool loadlogformat(const QString& code, LogImportFormat& f) {
    Dataset* hdr = data::store().find(QStringLiteral("lithdr"));
    Dataset* det = data::store().find(QStringLiteral("litdet"));
    const QString want = normalCode(code);
    const int r = hdr ? headerRow(*hdr, want) : -1;
    if (r < 0)
        return false;
    // A column that lithdr lacks reads as an empty text, and in the number reader below as 0, so
    // the load goes on without it.
    auto text = [&](const char* name) {
        const int c = hdr->fieldIndex(QLatin1String(name));
        return c < 0 ? QString() : data::rtrim(hdr->cellString(r, c));
    };
    auto number = [&](const char* name) {
        const int c = hdr->fieldIndex(QLatin1String(name));
        return c < 0 ? 0 : int(hdr->cellFloat(r, c));
    };
    // Starting from an empty format clears the fields of an earlier load; otherwise the push_back
    // below would add to them.
    f = LogImportFormat();
    f.code = text("code");
    f.desc = text("desc");
    f.format = text("format");
    f.fline = number("fline");
    f.datefmt = text("datefmt");
    f.timefmt = text("timefmt");
    f.sdate = number("sdate");
    f.stime = number("stime");
    f.dpos = number("dpos");
    f.tpos = number("tpos");
    f.width = number("width");
    f.nulls = text("null");
    // The header alone counts as a loaded format; without an active litdet the field list stays
    // empty.
    if (!det || !det->active())
        return true;
    const int cC = det->fieldIndex("code"), cN = det->fieldIndex("no"), cF = det->fieldIndex("field"),
              cS = det->fieldIndex("spos"), cE = det->fieldIndex("epos");
    std::vector<std::pair<double, LogFormatField>> rows;
    for (int i = 0; i < det->physicalCount(); ++i)
        if (sameCode(det->cell(i, cC), want))
            rows.push_back({det->cellFloat(i, cN),
                            {data::alltrim(det->cellString(i, cF)), int(det->cellFloat(i, cS)),
                             int(det->cellFloat(i, cE))}});
    // The rows are put in NO order whatever their stored order, and rows with equal numbers keep
    // their stored order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& row : rows)
        f.fields.push_back(row.second);
    return true;
}

// The code, description and layout letter of f are not used here, so s.layout keeps its value.
void applylogformat(const LogImportFormat& f, LogImportTable& table, LogImportSettings& s) {
    s.firstLine = f.fline;
    // This mirrors the condition in savelogformat: a format saved for a table that is not time
    // based may hold blanks and zeros here, which must not replace the current settings.
    if (table.timeBased) {
        s.dateFormat = f.datefmt;
        s.timeFormat = f.timefmt;
        s.dateStart = f.sdate;
        s.timeStart = f.stime;
        s.dateFirst = f.dpos;
        s.timeFirst = f.tpos;
        s.width = f.width;
        s.nulls = f.nulls;
    }
    for (LogImportField& field : table.fields) {
        // Every field is cleared first, so one that the format does not name ends up without a
        // position instead of keeping the one it had. Saved fields that the table lacks are
        // ignored, and if a name was saved twice the first entry is used.
        field.spos = 0;
        field.epos = 0;
        for (const LogFormatField& saved : f.fields)
            if (saved.field.compare(field.field, Qt::CaseInsensitive) == 0) {
                field.spos = saved.spos;
                field.epos = saved.epos;
                break;
            }
    }
}

} // namespace zelkor::logs
