#pragma once

// The session: what the main window does at start-up, on a change of well or
// scenario and at shutdown, without the window. The main window calls these
// and shows what they leave in panel(); tests drive them directly.
//
// The current context lives in shell::context(); its directories are the data
// store's (data::store().dirs), held once.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zelkor::shell {

// --- Identity ------------------------------------------------------------------
inline constexpr const char* kAppcode = "ZELKOR";
inline constexpr const char* kDevdate = "20240509"; // development date, yyyymmdd
// "1", the locale's decimal separator, "69q".
QString appversion();
// The main window's caption: "Zelkor " and the version.
QString maincaption();

// --- Start-up checks ------------------------------------------------------------
// The directory with "/" at the end.
QString startupdir(const QString& dir);
// The four files the program cannot start without, in the order they are checked.
QStringList requiredfiles();
// Fails, with the whole message the user is shown, when a required file is
// missing from appdir. Reads nothing and writes nothing.
Status checkstartupdir(const QString& appdir);
// The program's short date format from the locale's: "m/d/yy" when the month
// comes before the day, else "d/m/yy".
QString shortdateformatfor(const QString& localeFormat);
// Developer and translator modes from the marker files in appdir.
void readmodes();

// --- Settings -----------------------------------------------------------------------
// The control record, held for the whole run (the main window's own table).
data::Dataset& controlrecord();
// Defines and loads the control record from the start-up directory; an empty
// table gets one record. Sets dirfmt (blank: "<system>/<code>"), wellname
// (last_well), fontsel and fontsize.
void readcontrol();
// Writes last_well, dirfmt, fontsel and fontsize into the control record and
// saves "control.zkv".
Status writecontrol();
// When "language.zkv" exists: the language tables are loaded and translation
// installed (the language's names and switch from its record).
void readlanguage();

// The show step of the main window without its window work, in its order:
// data sets, control record, language, units reset, libraries, the well list
// with the last well and its last scenario. Each step is named on the splash
// window's status line.
void startsession();

// --- Current well and scenario --------------------------------------------------
// Loading at start-up and on a change of well or scenario carries on past a
// table file it cannot read or write: each such file is shown once, through the
// message sink, as it happens.
// What the main window's panel shows.
struct Panel {
    QStringList wells;     // well codes in register order
    int wellIndex = -1;    // the current well among them, -1 when none
    QString labwell;       // the current well's name
    QStringList scenarios; // combo entries of the well's scenarios
    int scenIndex = -1;
    QString labscen; // the current scenario's description
};
Panel& panel();

// How the session reaches the windows.
struct SessionHooks {
    // Closes every child window; false when one refused to close or a long
    // operation runs, and the change of well or scenario is then abandoned.
    std::function<bool()> closeallforms;
    // The context or the panel changed.
    std::function<void()> contextChanged;
    // Asks for the deferred well reload (the main window's 100 ms timer).
    std::function<void()> wellReload;
};
SessionHooks& sessionhooks();

// The directory of a well as its register row gives it, ending in "/": a
// directory without its parent (the delivered example well) lies under the
// start-up directory. Empty when the row gives none.
QString welldirectory(const QString& registered);
// How a well directory is registered: one under the start-up directory as
// "<system>/..." relative to it, so the data can move with its directory;
// any other as given.
QString registereddirectory(const QString& directory);

// Reloads the well register, lists it and selects the well `wellname`.
void loadwells();
// Makes a well current: context from its register row, last_well, well header
// and scenario list, its last scenario, its units; results emptied. A code not
// in the register opens no well and no scenario. False
// when the child windows could not be closed: nothing changed then.
bool selectwell(const QString& code);
// Selects the current well again (dialogs that changed its last scenario).
bool cbowellchange();
// Lists the current well's scenarios and selects the last one; a well without
// scenarios clears the scenario context and empties the scenario tables.
void loadscenarios();
// Makes a scenario of the current well current: child windows closed, last
// scenario stored, backup directory made, every scenario table and the plot
// definitions loaded, results emptied, joint length passed on. Does nothing
// without a current well. False when nothing was opened.
bool selectscenario(const QString& code);
// The deferred reload after the well register closed.
void reloadwell();
// Asks the main window for the deferred reload (the well register calls it when it closes).
void requestwellreload();

// The combo entry of a scenario: the code padded to 20 characters, then
// " - Analysis" for type "A" and " - Planning" otherwise.
QString scenentry(const QString& code, const QString& type);
// The code of a combo entry: its first 20 characters without trailing blanks.
QString entrycode(const QString& entry);

// Stores the units string in force in the current well's register row and its
// well header, and saves both (after the unit dialog). The failures together,
// for the window to show.
Status saveunitsofwell();
// Saves the well register (the Exit menu item).
Status savewells();

} // namespace zelkor::shell
