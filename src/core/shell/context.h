#pragma once

// The current well and scenario and the main window's mailbox: the public
// fields every window reads and the dialogs exchange their arguments through.
// The main window owns and updates them; nothing here needs a widget.

#include <QString>

namespace zelkor::shell {

struct Context {
    // The current context; every directory ends in "/".
    QString sysdir;   // the start-up directory
    QString welldir;  // the current well's directory
    QString wellname; // the current well's code
    QString scentype; // "P" planning or "A" analysis
    QString scenname; // the current scenario's code
    QString scendir;  // welldir + scenario code + "/"
    QString bakdir;   // scendir + "backup/"
    // Directory format proposing a new well's directory (kept in the control record).
    QString dirfmt;

    // Mailbox: the caller sets them, shows the dialog, reads them back.
    QString xcode, xtitle, xstring, xfilter, xreport;
    int xint = 0;
    int xno = 0;
    float xsingle = 0.0f;
    bool xflag = false;
    bool flag = false;

    // Modes.
    bool developer = false;  // marker file "zelkor.dpr"
    bool translator = false; // marker file "translator.txt"
    bool editlib = false;    // delivered library rows may be changed
    bool ftrans = false;     // translation into the alternate language is on
};

Context& context();

} // namespace zelkor::shell
