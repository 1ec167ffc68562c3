#pragma once

// The scenario table catalogue: the result tables and the other scenario tables
// that take their fields from another table's definition.

#include <QString>
#include <QStringList>

#include <vector>

namespace zelkor::data {

struct CatalogEntry {
    QString text;       // the table name in upper case padded to 13 characters, "- ", the description
    QString definition; // the definition table whose fields the table has
    QString code() const { return text.left(12).trimmed(); }
};

// The 49 rows, in their fixed order.
const std::vector<CatalogEntry>& tablecatalog();

// The definition name of a table: "planpath" gives "path", "dfprof" gives
// "drprof"; a name outside the catalogue is returned unchanged.
QString deftablename(const QString& name);

// The result rule: a name with "prof" or "surf" at letters 3 to 6 takes the
// definition of its kind ("dfprof" -> "drprof", "whsurf" -> "sssurf").
QString resultdefname(const QString& name);

// True for a result table name (first two letters a result kind, then prof or surf).
bool isresulttable(const QString& name);

} // namespace zelkor::data
