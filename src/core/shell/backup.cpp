#include "shell/backup.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/tablesets.h"
#include "shell/context.h"
#include "shell/wellregister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

namespace zelkor::shell {

using data::Dataset;
using data::translatetext;

namespace {

// The rows of the table definitions of one level, lower case, with their descriptions.
std::vector<std::pair<QString, QString>> definedtables(int level) {
    std::vector<std::pair<QString, QString>> out;
    Dataset& tables = data::table(QStringLiteral("tables"));
    const int cTable = tables.fieldIndex("table"), cLevel = tables.fieldIndex("level"),
              cDesc = tables.fieldIndex("desc");
    if (cTable < 0 || cLevel < 0)
        return out;
    for (int r = 1; r <= tables.recordCount(); ++r) {
        if (tables.valueAt(r, cLevel).toInt() != level)
            continue;
        const QString name = tables.valueAt(r, cTable).toString().trimmed().toLower();
        if (!name.isEmpty())
            out.emplace_back(name, cDesc >= 0 ? tables.valueAt(r, cDesc).toString().trimmed() : QString());
    }
    return out;
}

// The catalogued scenario tables (results, paths, measured data, intervals).
std::vector<std::pair<QString, QString>> catalogtables() {
    std::vector<std::pair<QString, QString>> out;
    for (const auto& e : data::tablecatalog())
        out.emplace_back(e.code().toLower(), e.text.mid(15).trimmed());
    return out;
}

// The log tables registered in the current scenario; names that could reach
// outside the scenario directory are left out and reported.
std::vector<std::pair<QString, QString>> logtables(QStringList* refused) {
    std::vector<std::pair<QString, QString>> out;
    Dataset* logtab = data::store().find(QStringLiteral("logtab"));
    if (!logtab)
        return out;
    const int c = logtab->fieldIndex("table"), cDesc = logtab->fieldIndex("desc");
    for (int r = 1; c >= 0 && r <= logtab->recordCount(); ++r) {
        const QString name = logtab->valueAt(r, c).toString().trimmed();
        if (name.isEmpty())
            continue;
        if (Status named = checkfilecode(name, 0, QStringLiteral("Log table")); !named) {
            if (refused)
                *refused << named.message();
            continue;
        }
        out.emplace_back(name.toLower(), cDesc >= 0 ? logtab->valueAt(r, cDesc).toString().trimmed() : QString());
    }
    return out;
}

void copyeach(const QStringList& names, const QString& from, const QString& to, QStringList& failed) {
    for (const QString& n : names) {
        const QString src = data::tablefile(from, n);
        if (!QFileInfo::exists(src))
            continue;
        if (Status st = data::filecopy(src, to + n + QStringLiteral(".zkv")); !st)
            failed << st.message();
    }
}

Status failures(const QStringList& failed) {
    if (failed.isEmpty())
        return Status::success();
    return Status::error(translatetext(QStringLiteral("These backup copies could not be made:")) + '\n' +
                         failed.join('\n'));
}

// The table's fields: its definition's, a log table's from logfld, or for
// a table defined nowhere those of its live file.
Status restorablefields(const Dataset& backup, const QString& table, const QString& file, const QString& live) {
    std::vector<data::FieldDef> fields;
    if (!data::definitionfields(table, fields) && !data::logtablefields(table, fields)) {
        if (!QFileInfo::exists(live))
            return Status::success(); // nothing to compare with
        Dataset current;
        if (Status st = current.loadFromFile(live); !st)
            return Status::success(); // the backup is what mends it
        fields = current.fieldDefs();
    }
    return data::checkstructure(backup.fieldDefs(), fields, table, file);
}

} // namespace

QString systembackupdir() {
    return data::withSlash(context().sysdir()) + QStringLiteral("backup/");
}

Status backupscenario(const BackupChoice& choice) {
    const Context& ctx = context();
    QStringList failed;
    if (choice.system) {
        const QString to = systembackupdir();
        if (!QDir().mkpath(to))
            failed << translatetext(QStringLiteral("Cannot create the directory %1")).arg(to);
        else {
            QStringList names;
            for (const auto& [name, desc] : definedtables(0))
                names << name;
            copyeach(names, data::withSlash(ctx.sysdir()), to, failed);
        }
    }
    if (ctx.scendir().trimmed().isEmpty()) {
        const QString msg = translatetext(QStringLiteral("Scenario directory not defined. Backup not done"));
        return Status::error(failed.isEmpty() ? msg : msg + '\n' + failures(failed).message());
    }
    const QString scen = data::withSlash(ctx.scendir());
    const QString bak =
        ctx.bakdir().trimmed().isEmpty() ? scen + QStringLiteral("backup/") : data::withSlash(ctx.bakdir());
    if (!QDir().mkpath(bak)) {
        failed << translatetext(QStringLiteral("Cannot create the directory %1")).arg(bak);
        return failures(failed);
    }
    QStringList names;
    QSet<QString> seen;
    auto add = [&](const QString& n) {
        if (!seen.contains(n)) {
            seen.insert(n);
            names << n;
        }
    };
    if (choice.standard) {
        // Result tables are chosen by the result rule alone: ffprof and
        // rockmech are input tables and are backed up with the others.
        for (const auto& [name, desc] : definedtables(2))
            if (!data::isresulttable(name))
                add(name);
        for (const auto& [name, desc] : catalogtables())
            add(name);
    }
    if (choice.logs)
        for (const auto& [name, desc] : logtables(&failed))
            add(name);
    copyeach(names, scen, bak, failed);
    return failures(failed);
}

QString BackupEntry::text() const {
    return (system ? QStringLiteral("Syst - ") : QStringLiteral("Scen - ")) + table.leftJustified(12, ' ') +
           QStringLiteral(" - ") + desc;
}

bool BackupEntry::fromText(const QString& text, BackupEntry& entry) {
    const QString kind = text.left(4).trimmed();
    if ((kind != QLatin1String("Syst") && kind != QLatin1String("Scen")) || text.size() < 8)
        return false;
    entry.system = kind == QLatin1String("Syst");
    entry.table = text.mid(7, 12).trimmed().toLower();
    entry.desc = text.mid(22);
    return !entry.table.isEmpty();
}

std::vector<BackupEntry> backupentries() {
    std::vector<BackupEntry> out;
    const QString sysbak = systembackupdir();
    for (const auto& [name, desc] : definedtables(0))
        if (QFileInfo::exists(sysbak + name + QStringLiteral(".zkv")))
            out.push_back({true, name, desc});
    const Context& ctx = context();
    if (ctx.scendir().trimmed().isEmpty() || ctx.bakdir().trimmed().isEmpty())
        return out;
    const QString bak = data::withSlash(ctx.bakdir());
    QSet<QString> seen;
    auto add = [&](const QString& name, const QString& desc) {
        if (seen.contains(name))
            return;
        seen.insert(name);
        if (QFileInfo::exists(bak + name + QStringLiteral(".zkv")))
            out.push_back({false, name, desc});
    };
    for (const auto& [name, desc] : definedtables(2))
        add(name, desc);
    for (const auto& [name, desc] : catalogtables())
        add(name, desc);
    for (const auto& [name, desc] : logtables(nullptr))
        add(name, QStringLiteral("LOG ") + desc);
    return out;
}

Status restorebackups(const std::vector<BackupEntry>& entries, const std::function<void(const QString&)>& progress) {
    const Context& ctx = context();
    const QString sys = data::withSlash(ctx.sysdir());
    struct Step {
        QString table, staged, live;
        bool system;
    };
    std::vector<Step> steps;
    QStringList failed;
    for (const BackupEntry& e : entries) {
        if (Status named = checkfilecode(e.table, 0, QStringLiteral("Table")); !named) {
            failed << named.message();
            continue;
        }
        if (!e.system && (ctx.scendir().trimmed().isEmpty() || ctx.bakdir().trimmed().isEmpty())) {
            failed << translatetext(QStringLiteral("Scenario directory not defined"));
            break;
        }
        const QString from = e.system ? systembackupdir() : data::withSlash(ctx.bakdir());
        const QString to = e.system ? sys : data::withSlash(ctx.scendir());
        const QString src = from + e.table + QStringLiteral(".zkv");
        // A damaged copy is refused before anything is replaced.
        Dataset probe;
        if (Status st = probe.loadFromFile(src); !st) {
            failed << translatetext(QStringLiteral("Cannot read %1: %2")).arg(src, st.message());
            continue;
        }
        Step s{e.table, to + e.table + QStringLiteral(".zkv.restoring"), to + e.table + QStringLiteral(".zkv"),
               e.system};
        // A copy of another table would load as rows of defaults over the live
        // one: only a copy with exactly the table's fields is restored.
        if (Status st = restorablefields(probe, e.table, src, s.live); !st) {
            failed << st.message();
            continue;
        }
        if (Status st = data::filecopy(src, s.staged); !st) {
            failed << st.message();
            continue;
        }
        steps.push_back(s);
    }
    if (!failed.isEmpty()) {
        for (const Step& s : steps)
            QFile::remove(s.staged);
        return Status::error(translatetext(QStringLiteral("Nothing was restored:")) + '\n' + failed.join('\n'));
    }
    bool anyScenario = false;
    for (const Step& s : steps) {
        // rename replaces the live file in one step.
        if (std::rename(QFile::encodeName(s.staged).constData(), QFile::encodeName(s.live).constData()) != 0) {
            failed << translatetext(QStringLiteral("Cannot write %1")).arg(s.live);
            QFile::remove(s.staged);
            continue;
        }
        anyScenario = anyScenario || !s.system;
        if (progress)
            progress(s.table);
    }
    // Restored start-up directory tables are read again now, so that the rows
    // in memory (the well register, the control record) match their files.
    for (const Step& s : steps)
        if (s.system)
            if (Dataset* ds = data::store().find(s.table))
                if (Status st = data::loadsys(*ds, s.table); !st)
                    failed << st.message();
    // Restored log tables are read again when next opened.
    auto& pool = data::logpool();
    for (int h = 1; h <= pool.logpoolsize; ++h)
        data::releaselogpool(h);
    if (anyScenario) {
        data::loadscenario(); // shows each file it cannot read, as at start-up
        for (const Step& s : steps)
            if (!s.system && data::isresulttable(s.table))
                if (Dataset* ds = data::store().find(s.table))
                    if (Status st = data::loadscen(*ds, s.table); !st)
                        failed << st.message();
    }
    if (!failed.isEmpty())
        return Status::error(failed.join('\n'));
    return Status::success();
}

} // namespace zelkor::shell
