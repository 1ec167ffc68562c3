#pragma once

// The current well and scenario and the main window's mailbox: the public
// fields every window reads and the dialogs exchange their arguments through.
// The main window owns and updates them; nothing here needs a widget.

#include "data/store.h"

#include <QString>

namespace zelkor::shell {

struct Context {
    // The current context. The directories are held once, by the data store
    // (data::store().dirs); these name them as the windows know them, and
    // setting one here sets the store's. Every directory ends in "/".
    QString& appdir() { return data::store().dirs.sys; } // the directory the program was started in
    QString& sysdir() { return data::store().dirs.sys; } // the start-up directory (the same)
    QString& welldir() { return data::store().dirs.well; }
    QString& scentype() { return data::store().dirs.scentype; } // "P" planning or "A" analysis
    QString& scendir() { return data::store().dirs.scen; }      // welldir + scenario code + "/"
    QString& bakdir() { return data::store().dirs.bak; }        // scendir + "backup/"
    const QString& appdir() const { return data::store().dirs.sys; }
    const QString& sysdir() const { return data::store().dirs.sys; }
    const QString& welldir() const { return data::store().dirs.well; }
    const QString& scentype() const { return data::store().dirs.scentype; }
    const QString& scendir() const { return data::store().dirs.scen; }
    const QString& bakdir() const { return data::store().dirs.bak; }

    QString wellname; // the current well's code
    QString scenname; // the current scenario's code

    // Mailbox: the caller sets them, shows the dialog, reads them back.
    QString xcode, xtitle, xstring, xfilter, xreport;
    int xint = 0;
    int xno = 0;
    float xsingle = 0.0f;
    bool xflag = false;
    bool flag = false;

    // The picture request of the plot windows, answered by the picture dialog
    // (dfbitmap): a file name, "clipboard", or empty for no picture; the type
    // "bmp", "jpg", "png" or "pdf" (anything else is BMP); dots per inch.
    QString imgfile, imgtype;
    int imgdpi = 0;
    // The depth plot built last and the path plot to show (plot builders).
    QString plot, pplot;

    // Modes.
    bool developer = false;  // marker file "zelkor.dpr"
    bool translator = false; // marker file "translator.txt"
    bool editlib = false;    // delivered library rows may be changed
    bool ftrans = false;     // translation into the alternate language is on

    // Settings of the control record.
    QString dirfmt;       // directory format proposed for new wells
    bool fontsel = false; // font scaling on
    int fontsize = 8;     // its font size

    QString helpcode; // the help page last asked for
};

Context& context();
// Every field back to its start value and no directories: no start-up
// directory, well or scenario.
void resetcontext();

} // namespace zelkor::shell
