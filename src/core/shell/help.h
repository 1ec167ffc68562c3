#pragma once

// Help pages: rows of the library table `help` (start-up directory, index
// "code"), each with an English text and a text in the alternate language.
// The help window shows a page as HTML; links between pages are "about:"
// addresses naming the target page's code. Pages are shown as text documents:
// nothing in a page runs and nothing is loaded from outside.

#include "data/status.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zelkor::shell {

struct HelpPage {
    QString code; // in capitals; "MAIN" for a blank code
    bool found = false;
    QString title;  // as stored (the window translates it)
    QString parent; // the page the "Parent" button shows
    QString html;   // the document to show
};

// The page of a help code, in the alternate language when translation is on
// (an empty alternate text gives an empty page). A code not in `help` gives
// the "No help available" page, with the code escaped.
HelpPage helppage(const QString& helpcode);
// A stored page text as HTML: every line break becomes "<br>", the breaks
// that follow heading and list tags are dropped (two at most), and script
// blocks are taken out.
QString helptexthtml(const QString& text);
QString missinghelphtml(const QString& code);

// The code a followed link asks for: the text after "about:" (any case; from
// the sixth character when there is none), trimmed, lower case, at most 99
// characters. Empty when the navigation may go ahead ("about:blank").
QString helplinkcode(const QString& target);

// Developer mode: a new page of that code, saved with the help table.
Status addhelppage(const QString& code);

// The help exchange file: "update_help_" + YYMMDD-HHNN + ".zkv".
QString helpexportname(const QDateTime& when);
// Copies "help.zkv" of the start-up directory to the exchange file there;
// its full name in file.
Status exporthelp(const QDateTime& when, QString* file);

// An exchange file is a copy of the help table, a few megabytes: a file far
// larger is refused before it is read.
inline constexpr qint64 kHelpFileMaxBytes = qint64(256) << 20;

struct HelpImport {
    QString file;
    bool english = true;   // `impcont`
    bool alternate = true; // `imptrans`
    QChar pages = 'A';     // "A" all, "M" missing only, "C" changed since `since`
    QDate since;
};
// The import choices kept in the language record.
HelpImport helpimportchoices();
// Stores the choices in the language record and saves "language.zkv".
Status storehelpimportchoices(const HelpImport& choices);
// Imports the pages of an exchange file into `help` (in memory; the help
// editor saves it) and writes the report beside the file (".txt" for ".zkv");
// its full name in reportFile. Nothing is imported when no language is chosen,
// the date is missing for "changed since", or the file is empty or unreadable.
Status importhelp(const HelpImport& choices, QString* reportFile);

} // namespace zelkor::shell
