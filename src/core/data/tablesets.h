#pragma once

// The tables are opened in sets: the libraries and the language tables from the
// start-up directory when the program starts, a scenario's inputs and its plot
// definitions from the scenario directory when it is selected. Also the
// emptying of the result tables, the copies from another scenario, and the
// texts of the style and result lists that plot-definition editors offer.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>
#include <QStringList>

namespace zelkor::data {

// Loads help, grades, matlib, holecomp, strcomp, strlib, strtyp, imphdr, impdet,
// lithdr, litdet, lcthdr, lctstp, lgttab, lgtfld, wexhdr, wexdet, cemlib from
// the start-up directory (a missing file is created empty). The status is the
// first failure; its message has already been shown.
Status loadlibraries();
// Loads language, trtext, trmenu, trcap, trsource from the start-up directory,
// reporting as loadlibraries does.
Status loadlanguage();

// Opens the current scenario: writes an empty file for each missing result file
// of the drag, hydraulics, surge and swab kinds (reaming results are left to
// their first load), loads the scenario record (trimmed to one) and the input,
// path, measured-data and log-registry tables. Without a scenario directory the
// scenario tables are only emptied and nothing is written anywhere. Each file
// that cannot be read or written has been shown, once; the status is the first
// such failure, or the missing directory (which is not shown).
Status loadscenario();
// Removes the scenario records without a depth while more than one remains;
// saves the table when it removed any (a failed save is shown).
void trimscenario();
// The 19 plot-definition tables of the scenario. The load carries on past a
// file it cannot read and shows each; the save tries every table and returns
// the failures together, for the caller to show.
Status loadplotdefs();
Status saveplotdefs();
// Empties the 42 result tables in memory; their files stay as they are.
void clearresults();

// The result files loadscenario creates when missing, in its order.
QStringList scenarioresultfiles();
// The input tables loadscenario loads after the scenario record, in its order.
QStringList scenarioinputtables();
// The plot-definition tables, in load order.
QStringList plotdeftables();

// The library table the generic table import may fill under a name: strlib
// only; nullptr for any other name.
Dataset* librarydataset(const QString& name);

// Copies table name from another scenario's directory into the current
// scenario: ds (the global table) takes the rows, its file is rewritten, and
// display shows them in display units. A missing or unreadable file changes
// nothing. Failures are returned, not shown.
Status importtable(Dataset& ds, Dataset& display, const QString& name, const QString& defTable, const QString& dir);
// Copies one field of another scenario's scenario record into the current
// scenario record (empty when that scenario has no record); nothing is saved.
// Failures are returned, not shown.
Status importscenvalue(const QString& field, const QString& dir);

// Item texts of the style lists, "0 - Solid", each name translated.
QStringList brushstyleitems();          // 0 to 7
QStringList penstyleitems();            // 0 to 4
QStringList symbolitems(int first = 0); // first to 15; none when first is above 15
// The 49 result catalogue rows as the plot header editors list them: name and
// "- " then the translated description.
QStringList resulttableitems();

} // namespace zelkor::data
