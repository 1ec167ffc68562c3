#include "shell/impformats.h"

#include "data/dataset.h"
#include "data/sink.h"
#include "data/store.h"

namespace zelkor::shell {

using data::Dataset;

ImportField ImportFormat::position(const QString& field) const {
    for (const ImportField& f : fields)
        if (f.field.compare(field, Qt::CaseInsensitive) == 0)
            return f;
    return {field, 0, 0};
}

namespace {

bool same(const QVariant& v, const QString& text) {
    return v.toString().trimmed().compare(text, Qt::CaseInsensitive) == 0;
}

// The visible row of the header of (table, code); 0 when there is none.
int headerRow(Dataset& hdr, const QString& table, const QString& code) {
    const int cT = hdr.fieldIndex("table"), cC = hdr.fieldIndex("code");
    if (!hdr.active() || cT < 0 || cC < 0)
        return 0;
    for (int r = 1; r <= hdr.recordCount(); ++r)
        if (same(hdr.valueAt(r, cT), table) && same(hdr.valueAt(r, cC), code))
            return r;
    return 0;
}

} // namespace

bool importformatexists(const QString& table, const QString& code) {
    return headerRow(data::table(QStringLiteral("imphdr")), table, code) > 0;
}

Status saveimportformat(const ImportFormat& f) {
    const QString code = f.code.trimmed().toUpper();
    if (code.isEmpty())
        return Status::error(data::translatetext(QStringLiteral("Code must be entered")));
    Dataset& hdr = data::table(QStringLiteral("imphdr"));
    Dataset& det = data::table(QStringLiteral("impdet"));
    if (!hdr.active() || !det.active())
        return Status::error(data::translatetext(QStringLiteral("Field definition not found for ")) + "imphdr");
    hdr.setFiltered(false);
    det.setFiltered(false);
    if (int r = headerRow(hdr, f.table, code)) {
        hdr.setRecNo(r);
        hdr.edit();
    } else {
        hdr.append();
        hdr.setValue("table", f.table);
        hdr.setValue("code", code);
    }
    if (!f.desc.trimmed().isEmpty())
        hdr.setValue("desc", f.desc);
    hdr.setValue("format", f.format);
    hdr.setValue("fline", f.fline);
    hdr.post();
    Status st = data::savesys(hdr, QStringLiteral("imphdr"));
    if (!st)
        return st;

    const int cT = det.fieldIndex("table"), cC = det.fieldIndex("code");
    for (int r = det.recordCount(); r >= 1; --r)
        if (same(det.valueAt(r, cT), f.table) && same(det.valueAt(r, cC), code)) {
            det.setRecNo(r);
            det.deleteRecord();
        }
    int no = 0;
    for (const ImportField& field : f.fields) {
        if (field.spos <= 0)
            continue;
        det.append();
        det.setValue("table", f.table);
        det.setValue("code", code);
        det.setValue("no", ++no);
        det.setValue("field", field.field);
        det.setValue("spos", field.spos);
        det.setValue("epos", field.epos);
        det.post();
    }
    return data::savesys(det, QStringLiteral("impdet"));
}

bool loadimportformat(const QString& table, const QString& code, ImportFormat& f) {
    Dataset& hdr = data::table(QStringLiteral("imphdr"));
    Dataset& det = data::table(QStringLiteral("impdet"));
    const int r = headerRow(hdr, table, code);
    if (r == 0)
        return false;
    f = ImportFormat();
    f.table = table;
    f.code = hdr.valueAt(r, hdr.fieldIndex("code")).toString();
    f.desc = hdr.valueAt(r, hdr.fieldIndex("desc")).toString();
    f.format = hdr.valueAt(r, hdr.fieldIndex("format")).toString();
    f.fline = hdr.valueAt(r, hdr.fieldIndex("fline")).toInt();
    const int cT = det.fieldIndex("table"), cC = det.fieldIndex("code"), cN = det.fieldIndex("no"),
              cF = det.fieldIndex("field"), cS = det.fieldIndex("spos"), cE = det.fieldIndex("epos");
    std::vector<std::pair<int, ImportField>> rows;
    for (int i = 1; det.active() && i <= det.recordCount(); ++i)
        if (same(det.valueAt(i, cT), table) && same(det.valueAt(i, cC), code))
            rows.push_back(
                {det.valueAt(i, cN).toInt(),
                 {det.valueAt(i, cF).toString().trimmed(), det.valueAt(i, cS).toInt(), det.valueAt(i, cE).toInt()}});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [no, field] : rows)
        f.fields << field;
    return true;
}

} // namespace zelkor::shell
