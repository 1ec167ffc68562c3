#pragma once

// Backup copies of table files: the start-up directory's tables into its
// "backup/" subdirectory, the current scenario's into the scenario's backup
// directory (bakdir), and the restore of chosen copies over the live files.
// Each backup overwrites the previous one's files; nothing is merged.

#include "data/status.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zelkor::shell {

struct BackupChoice {
    bool system = true;   // tables of the start-up directory (level 0)
    bool standard = true; // the scenario's input, path, measured and result tables
    bool logs = true;     // the scenario's log tables (logtab)
};

// The system backup directory: sysdir + "backup/".
QString systembackupdir();

// Copies the chosen tables. A live file that does not exist is skipped; a copy
// that fails is reported by name in the status (the other copies are still
// made). Without a scenario directory only the system tables are copied and
// the status says "Scenario directory not defined. Backup not done".
Status backupscenario(const BackupChoice& choice);

// One backup copy that can be restored.
struct BackupEntry {
    bool system = false; // a start-up directory table, else a scenario table
    QString table;       // lower case, the file name without ".zkv"
    QString desc;
    // "Syst - " or "Scen - ", the name padded to 12, " - ", the description.
    QString text() const;
    // The entry of a list text; false when the text is none.
    static bool fromText(const QString& text, BackupEntry& entry);
};

// The backup copies that exist, system ones first, each table once.
std::vector<BackupEntry> backupentries();

// Copies the chosen backups over the live files, all or none: a copy that
// cannot be read or whose fields are not exactly its table's (the same names,
// kinds and sizes) refuses the whole restore, and every copy is first written
// beside its live file, and only when all are written are they put in place.
// Then the tables in memory are read again: restored start-up directory
// tables at once (so that shutdown does not write the old rows back), the log
// pool is released and the scenario is loaded again.
// progress is told the name of each table put in place.
Status restorebackups(const std::vector<BackupEntry>& entries,
                      const std::function<void(const QString&)>& progress = {});

} // namespace zelkor::shell
