#pragma once

// The plot printer: the printer plots are printed on and whose printable area
// is the plot page (plot/hbqplot.h). It is the printer chosen in the printer
// dialog (dfprinters), else the system's default printer; with no printer
// installed there is none and plots use the virtual page (Letter or A4 by the
// locale, 600 dpi) and print to PDF files. Reports keep the default printer.
// Printing itself is the plot area's (plot/plotprinter.h); the choice and the
// page source stand here, under every window that prints.

#include "plot/hbqplot.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPrintDialog;
class QPrinter;

namespace zelkor::app {

// Installs the plot printer as the drawing layer's page source (at start-up).
void installplotprinter();
// The installed printers in the system's order. Tests may replace the list.
QStringList installedprinters();
void setprinterlister(std::function<QStringList()> lister);
// The plot printer's name; empty when there is no printer.
QString plotprintername();
// Makes an installed printer the plot printer; other names are ignored.
void setplotprintername(const QString& name);
// The page of a printer as it is set up (the one a print dialog was left on).
plot::PrinterPage pageofjob(const QPrinter& printer);

// The PDF file a print to file proposes: name (else "print") + ".pdf" in the
// scenario directory (the well directory, the start-up directory without one).
QString printfileproposal(const QString& name);
// Makes a print dialog's "Print to File" propose that file (the platform's
// dialog proposes one in the home directory) once the dialog is shown.
void proposeprintfile(QPrintDialog& dialog, const QString& file);

} // namespace zelkor::app
