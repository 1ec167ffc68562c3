#include "shell/scenregister.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "shell/context.h"
#include "shell/wellregister.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace zelkor::shell {

using data::Dataset;
using data::translatetext;

namespace {

// The catalogue rows a scenario copy takes: every row before "ROCKMECH",
// which is an input table and goes with the scenario tables.
constexpr int kCopiedCatalogRows = 48;

bool listed(Dataset& scenlist, const QString& code) {
    const int c = scenlist.fieldIndex("code");
    if (c < 0)
        return false;
    for (int r = 1; r <= scenlist.recordCount(); ++r)
        if (scenlist.valueAt(r, c).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A new scenario's code: codeText trimmed and in upper case, checked as a
// file name and against the codes the well lists already. The context's flag
// is cleared; the listing of the scenario sets it.
Status checknewcode(const QString& codeText, QString& code) {
    context().flag = false;
    code = codeText.trimmed().toUpper();
    if (Status st = checkfilecode(code, 20, QStringLiteral("Scenario code")); !st)
        return st;
    if (listed(data::table(QStringLiteral("scenlist")), code))
        return Status::error(translatetext(QStringLiteral("Code selected already in use")));
    return Status::success();
}

// The current well's `wells` row gets code as its last scenario.
Status setlastscen(const QString& code) {
    Dataset& wells = data::table(QStringLiteral("wells"));
    wells.setIndexFieldNames(QStringLiteral("code"));
    if (!wells.findKey({context().wellname}))
        return Status::success();
    wells.edit();
    wells.setValue("lastscen", code);
    wells.post();
    return data::savesys(wells, QStringLiteral("wells"));
}

// The list's type is the scenario record's own: an analysis scenario ("A")
// registered or copied stays one; anything else is planning ("P").
QString listtype(const Dataset& rec) {
    return !rec.isEmpty() && rec.asString("type").trimmed().toUpper() == QLatin1String("A") ? QStringLiteral("A")
                                                                                            : QStringLiteral("P");
}

Status addtolist(const QString& code, const QString& desc, const QString& type) {
    Dataset& scenlist = data::table(QStringLiteral("scenlist"));
    scenlist.append();
    scenlist.setValue("code", code);
    scenlist.setValue("type", type);
    scenlist.setValue("desc", desc);
    scenlist.post();
    Status st = data::saveto(scenlist, QStringLiteral("scenlist"), context().welldir());
    if (st)
        st = setlastscen(code);
    if (st)
        context().flag = true;
    return st;
}

// The record of the new scenario, written into its directory before the main
// window selects it: the copied record (or a new one) with the description.
Status writerecord(const QString& dir, const QString& desc, bool defaults, QString& type) {
    Dataset rec(QStringLiteral("scenario"));
    if (!data::definetable(rec, QStringLiteral("scenario")))
        return Status::error(translatetext(QStringLiteral("Field definition not found for ")) + "scenario");
    Status st = data::loadfrom(rec, QStringLiteral("scenario"), dir);
    if (!st)
        return st;
    rec.first();
    if (rec.isEmpty())
        rec.append();
    else
        rec.edit();
    rec.setValue("desc", desc);
    if (defaults)
        setcreationdefaults(rec);
    rec.post();
    type = listtype(rec);
    return data::saveto(rec, QStringLiteral("scenario"), dir);
}

} // namespace

void setcreationdefaults(Dataset& s) {
    auto set = [&s](const char* field, const QVariant& v) {
        if (data::Field* f = s.findField(QString::fromLatin1(field)))
            f->setValue(v);
    };
    set("type", "P");
    set("sgcut", 21.667);
    set("operation", "DR");
    // The intervals are assigned as texts and stored as numbers.
    set("tcalcint", "10");
    set("hcalcint", "100");
    set("scalcint", "100");
    set("trpint", "100");
    for (const char* f : {"mudprog", "fwprofile", "awprofile", "fcprofile", "acprofile", "rollers", "central",
                          "reamint", "hca", "sfcalcint", "surge", "centff", "rollff", "vmrotcorr", "tempcorr"})
        set(f, false);
    for (const char* f : {"dtrpm", "dtrop", "dtwob", "dthsi", "dteff", "dtbtq"})
        set(f, true);
    for (const char* f : {"tadbox", "tadbg", "hydbox", "hydbg", "sasbox", "sasbg"})
        set(f, false);
    set("buflag", true);
    set("hlflag", true);
    set("pipefull", true);
    set("hcream", false);
    set("fcream", false);
    set("dapc", false);
    set("rmoverlay", true);
    set("rmshade", true);
    set("elevfact", 0.5);
    set("dtwidth", 0.5);
    set("jointlen", 90.0);
}

Status copyscenfiles(const QString& source, const QString& target) {
    const QString from = data::withSlash(source), to = data::withSlash(target);
    QStringList names;
    QSet<QString> seen;
    auto add = [&](const QString& name) {
        const QString n = name.trimmed().toLower();
        if (!n.isEmpty() && !seen.contains(n)) {
            seen.insert(n);
            names << n;
        }
    };
    // Result tables are chosen by the result rule alone, so input tables whose
    // names hold "prof" or "surf" (ffprof) are copied too.
    Dataset& tables = data::table(QStringLiteral("tables"));
    const int cTable = tables.fieldIndex("table"), cLevel = tables.fieldIndex("level");
    if (cTable >= 0 && cLevel >= 0)
        for (int r = 1; r <= tables.recordCount(); ++r)
            if (tables.valueAt(r, cLevel).toInt() == 2 && !data::isresulttable(tables.valueAt(r, cTable).toString()))
                add(tables.valueAt(r, cTable).toString());
    const auto& catalog = data::tablecatalog();
    for (int i = 0; i < kCopiedCatalogRows && i < int(catalog.size()); ++i)
        add(catalog[size_t(i)].code());
    // The log tables registered in the scenario being copied. Their names come
    // from a file and become file names: a name that could reach outside the
    // scenario is refused, not copied.
    QStringList failed;
    Dataset logtab(QStringLiteral("logtab"));
    Status registry = data::definetable(logtab, QStringLiteral("logtab"))
                          ? data::loadfrom(logtab, QStringLiteral("logtab"), from)
                          : Status::error(QString());
    // A register that cannot be read leaves its log tables uncopied: that is reported.
    if (!registry && !registry.message().isEmpty())
        failed << registry.message();
    if (registry) {
        const int c = logtab.fieldIndex("table");
        for (int r = 1; c >= 0 && r <= logtab.recordCount(); ++r) {
            const QString name = logtab.valueAt(r, c).toString();
            if (name.trimmed().isEmpty())
                continue;
            if (Status named = checkfilecode(name, 0, QStringLiteral("Log table")); !named)
                failed << named.message();
            else
                add(name);
        }
    }

    if (QDir(from).canonicalPath() == QDir(to).canonicalPath())
        return registry || registry.message().isEmpty() ? Status::success() : registry;
    for (const QString& n : names) {
        const QString src = data::tablefile(from, n);
        if (!QFileInfo::exists(src))
            continue;
        Status st = data::filecopy(src, to + n + QStringLiteral(".zkv"));
        if (!st)
            failed << st.message();
    }
    if (!failed.isEmpty())
        return Status::error(translatetext(QStringLiteral("Scenario files could not be copied:")) + '\n' +
                             failed.join('\n'));
    return Status::success();
}

Status newscenario(const QString& codeText, const QString& desc, ScenarioSource source, const QString& sourceDir) {
    Context& ctx = context();
    QString code;
    Status st = checknewcode(codeText, code);
    if (!st)
        return st;
    if (ctx.welldir().trimmed().isEmpty())
        return Status::error(translatetext(QStringLiteral("No current well")));
    const QString dir = data::withSlash(ctx.welldir()) + code + '/';
    if (!QDir().mkpath(dir))
        return Status::error(translatetext(QStringLiteral("Unable to create new directory")) + QStringLiteral(" : ") +
                             dir);
    if (source == ScenarioSource::Selected || source == ScenarioSource::Current) {
        st = copyscenfiles(sourceDir, dir);
        if (!st)
            return st;
    }
    QString type;
    st = writerecord(dir, desc, source == ScenarioSource::Empty, type);
    if (!st)
        return st;
    return addtolist(code, desc, type);
}

Status registerscenario(const QString& codeText) {
    QString code;
    Status st = checknewcode(codeText, code);
    if (!st)
        return st;
    const QString dir = data::withSlash(context().welldir()) + code + '/';
    if (!QFileInfo::exists(data::tablefile(dir, QStringLiteral("scenario"))))
        return Status::error(translatetext(QStringLiteral("Scenario data not found in directory")) +
                             QStringLiteral(" : ") + dir);
    Dataset rec(QStringLiteral("scenario"));
    if (!data::definetable(rec, QStringLiteral("scenario")))
        return Status::error(translatetext(QStringLiteral("Field definition not found for ")) + "scenario");
    st = data::loadfrom(rec, QStringLiteral("scenario"), dir);
    if (!st)
        return st;
    rec.first();
    const QString desc = rec.isEmpty() ? QString() : rec.asString("desc");
    return addtolist(code, desc, listtype(rec));
}

QString scenariocodeof(const QString& welldir, const QString& file) {
    const QString base = QDir::cleanPath(QFileInfo(welldir).absoluteFilePath()) + '/';
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    if (!path.startsWith(base))
        return QString();
    const QString rest = path.mid(base.size()).left(99);
    const int slash = rest.indexOf('/');
    return slash < 0 ? QString() : rest.left(slash);
}

QStringList scenarioitems(const QString& welldir, bool currentWell, Status& status) {
    status = Status::success();
    QStringList items;
    Dataset list(QStringLiteral("scenlist"));
    if (!data::definetable(list, QStringLiteral("scenlist")))
        return items;
    status = data::loadfrom(list, QStringLiteral("scenlist"), welldir);
    if (!status)
        return items;
    const int cCode = list.fieldIndex("code"), cType = list.fieldIndex("type"), cDesc = list.fieldIndex("desc");
    for (int r = 1; r <= list.recordCount(); ++r) {
        const QString code = list.valueAt(r, cCode).toString();
        // Another well's scenario of the same code as the current one is a
        // different scenario and may be copied.
        if (currentWell && code.trimmed().compare(context().scenname, Qt::CaseInsensitive) == 0)
            continue;
        const QString type = cType >= 0 && list.valueAt(r, cType).toString() == QLatin1String("A")
                                 ? translatetext(QStringLiteral("Analysis"))
                                 : translatetext(QStringLiteral("Planning"));
        items << data::padr(code, 20) + QStringLiteral(" - ") + type + QStringLiteral(" - ") +
                     (cDesc >= 0 ? list.valueAt(r, cDesc).toString() : QString());
    }
    return items;
}

} // namespace zelkor::shell
