#pragma once

// Log tables: tables the user defines per scenario. The scenario table logtab
// registers each one and logfld holds its fields (table name in upper case),
// and each is kept in its own file in the scenario directory, named after the
// table in lower case. Their strings are wide whatever the type letter says.
//
// The log windows, log dialogs and the plot engine share open log tables
// through the pool: an entry holds one table's dataset, found by a handle that
// counts from 1 (0: none), with a count of its users.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zelkor::data {

// The fields of a log table from logfld, in their order, as its file holds
// them; false, without a message, when logfld has no rows for it.
bool logtablefields(const QString& table, std::vector<FieldDef>& out);
// Gives ds the fields of table from logfld and writes its empty file when the
// scenario has none. False, with a message, when logfld has no rows for it or
// the name cannot be a file name.
bool definelogtable(Dataset& ds, const QString& table);
// Empties ds and reads the table's file when there is one (a missing file is
// not created); a file in an older structure is written again.
Status loadlogtable(Dataset& ds, const QString& table);
// Copies buffer's rows into ds by the logfld rows of table; true when the
// structures differ. Fields missing from buffer get 0 (numbers), true
// (Booleans) or empty text. Whole columns are taken from buffer, not copied:
// close it after.
bool loadlogrecords(Dataset& buffer, Dataset& ds, const QString& table);
// The display copy of a log table and its write-back.
Status showlogtable(Dataset& stored, Dataset& display, const QString& table);
Status storelogtable(Dataset& stored, Dataset& display, const QString& table);
// Writes ds to the scenario directory under the table's file name.
Status savelogtable(Dataset& ds, const QString& table);
// Whether a name is that of a table of the definitions, of the scenario
// table catalogue or of another file the scenario directory keeps.
bool standardtablename(const QString& name);
// A log table's name becomes a file name: at most 12 characters of letters,
// digits, blanks and _ - . + # ( ), no leading dot or "..", and never a
// standard table's name. The failure carries the message to show.
Status checklogname(const QString& table);
// The file a log table is kept in: the name in lower case plus ".zkv".
QString logtablefilename(const QString& table);

struct LogPool {
    std::vector<std::unique_ptr<Dataset>> logpoolsets; // by handle - 1
    QStringList logpoolnames;                          // empty for a free entry
    std::vector<int> logpoolcounts;
    int logpoolsize = 0;
    // Datasets of entries given up by a later initlogpool: kept alive, since
    // datasets handed out live as long as the program.
    std::vector<std::unique_ptr<Dataset>> retired;
};
LogPool& logpool();

// The pool as N free entries.
void initlogpool(int n);
// Enlarges the pool to n entries when n is larger than its size.
void growlogpool(int n);
// The handle of an entry holding table (compared exactly): one user more when
// it is pooled already, else a free entry (the pool grows by 10 when there is
// none) defined but not loaded.
int openlogpool(const QString& table);
// One user less; the entry is freed when none remain. Handles that are not an
// entry's, and free entries, are ignored.
void releaselogpool(int handle);
// Frees the entry whatever its count.
void freelogpool(int handle);
// The entry's dataset and name; nullptr and "" for a handle that is not an entry's.
Dataset* logpoolset(int handle);
QString logpoolname(int handle);
int logpoolcount(int handle);
Status loadpooled(int handle);
Status showpooled(int handle, Dataset& display);
Status storepooled(int handle, Dataset& display);
Status savepooled(int handle);

} // namespace zelkor::data
