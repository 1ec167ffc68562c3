#pragma once

// The data store: every table of the system as one global dataset, defined from
// the definition files of the start-up directory, and the loading and saving of
// table files in the start-up, well and scenario directories.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace zelkor::data {

// The store's copies of the main window's context; each ends in "/".
struct Directories {
    QString sys, well, scen, bak, scentype;
};

class Store {
public:
    Store();
    // The global dataset of a table name; throws DatasetError for a name that is not one.
    Dataset& operator[](const QString& name);
    Dataset* find(const QString& name);
    // Names in creation order, by group.
    const QStringList& names() const { return order_; }
    QStringList systemTables() const;
    QStringList libraryTables() const;  // libraries then language tables
    QStringList wellTables() const;     // wells, wellhdr, scenlist
    QStringList scenarioTables() const; // inputs, results, measured, plot definitions, log registries
    QStringList resultTables() const;   // the 42 result tables, surf before prof per kind, then dfwob, rfwob

    Directories dirs;
    bool created = false;

private:
    friend void createdatasets();
    void add(const QString& name);
    std::map<QString, std::unique_ptr<Dataset>> tables_;
    QStringList order_;
};

Store& store();
// A global dataset by name: table("wells").
inline Dataset& table(const QString& name) {
    return store()[name];
}

// The definition name a global dataset is defined under ("planpath" -> "path").
QString definitionname(const QString& table);

void createdatasets();
// createdatasets, then the three definition tables, then every dataset defined.
void initdatasets();
// Gives ds the fields and index of table (after the result rule). wideStrings
// reads "S" as wide text (log tables). False, with a message, when there is no definition.
bool definetable(Dataset& ds, const QString& table, bool wideStrings = false);
void initfields();
void initindexes();
void inittables();

// Directories
void getdirectories(const Directories& d);
void setdatadir(const QString& dir);
QString withSlash(const QString& dir);
// The file of a table in a directory, accepting a name that differs only in case.
QString tablefile(const QString& dir, const QString& name, const QString& ext = QStringLiteral(".zkv"));

// Loading. A file that cannot be read is copied to "<file>.damaged" and the
// Status fails with a message naming the file and its copy; the dataset is then
// empty and nothing is written. The store shows nothing: the caller shows the
// failure once (a window) or passes it on in its own Status (core).
Status loadsys(Dataset& ds, const QString& name);
Status loadwell(Dataset& ds, const QString& name);
Status loadscen(Dataset& ds, const QString& name);
Status loadfrom(Dataset& ds, const QString& name, const QString& dir);
// Copies buffer's rows into ds by the definition of table; true when the
// structures differ and ds should be saved again.
bool loadrecords(Dataset& buffer, Dataset& ds, const QString& table);
// The fields of a table's definition, in their order, as its file holds
// them (the result and path tables' under the name they are defined by);
// false, without a message, when it has none.
bool definitionfields(const QString& table, std::vector<FieldDef>& out);
// Whether a file's fields (held) are exactly the table's (expected): the
// same names, each of the same kind and size, in any order. Refused with a
// message naming the file and every difference.
Status checkstructure(const std::vector<FieldDef>& held, const std::vector<FieldDef>& expected, const QString& table,
                      const QString& file);

// One field of a planned copy: ds's field dst takes buffer's field src, or
// defaultValue for every row when src is -1.
// The value a field takes when a file or copy lacks it, as text from its
// definition row: a blank default of a float or integer field is "0"; a
// boolean's is "true" when its default starts with T, else "false"; any other
// default is the text as it stands.
QString definitiondefault(const QString& typeLetter, const QString& defaultText);

struct CopyPlanField {
    int dst;
    int src;
    QVariant defaultValue;
};
// Empties ds and copies the buffer's visible rows into it by the plan: whole
// columns where type and length agree, otherwise each value that reads as the
// new type (a longer text is cut). True when a type or length differed and
// rows were copied, so the caller should save ds again. No row events fire.
// take: whole columns are moved out of the buffer, not copied (the caller
// closes it after; what is left of it is of no use).
bool copyplanned(Dataset& buffer, Dataset& ds, const std::vector<CopyPlanField>& plan, bool take = false);

// Saving: the whole table, every row, filter or not. A failure is returned, not
// shown: the caller shows it once or passes it on.
Status savesys(Dataset& ds, const QString& name);
Status savewell(Dataset& ds, const QString& name);
Status savescen(Dataset& ds, const QString& name);
Status saveto(Dataset& ds, const QString& name, const QString& dir);

// Dataset helpers.
bool isediting(const Dataset& ds);
void editrecord(Dataset& ds);
void postrecord(Dataset& ds);
void resequence(Dataset& ds, const QString& field);
void renumberfield(Dataset& ds, const QString& field);
void deletematching(const QVariant& key, Dataset& ds);
void deletematchingkeys(const QVariantList& keys, Dataset& ds);

} // namespace zelkor::data
