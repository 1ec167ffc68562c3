#pragma once

// Bringing a working directory made by an older build up to date with the
// data delivered by this one. The definitions (fields, indexes, tables) take
// the delivered rows of every delivered table and keep the rows of tables the
// user defined; a library keeps its user rows (USER true) and takes the
// delivered rows; a delivered file the working directory lacks is copied
// (the example well included); every other file is the user's and is left
// alone. A well delivered in a directory the working copy did not have is
// added to the well list.

#include "data/status.h"

#include <QString>
#include <QStringList>

namespace zelkor::data {

struct WorkdirRefresh {
    Status status;
    QStringList copied;  // files copied, relative to the working directory
    QStringList updated; // tables whose delivered rows were brought up to date
};

WorkdirRefresh refreshworkdir(const QString& deliveredDir, const QString& workDir);

} // namespace zelkor::data
