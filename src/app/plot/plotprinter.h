#pragma once

// The plot printer: the printer plots are printed on and whose printable area
// is the plot page (plot/hbqplot.h). It is the printer chosen in the printer
// dialog (dfprinters), else the system's default printer; with no printer
// installed there is none and plots use the virtual page (Letter or A4 by the
// locale, 600 dpi) and print to PDF files. Reports keep the default printer.
//
// The plot windows use these for their buttons:
//   printer   dfprinters().exec(); plotinitpage();
//   print     printplot(this, drawer) or previewplot(this, drawer)
//   picture   pictureplot(this, scendir + plotcode, drawer)
// where drawer draws one whole page (plotbegin ... plotend), building the
// plot first where the window's print sequence does.

#include "plot/plotoutput.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPrintDialog;
class QPrinter;
class QWidget;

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

// Prints the page through the print dialog (or, without a printer, offers to
// save it as a PDF file). The page is read from the printer the dialog
// chose; the window's page is as it was afterwards.
void printplot(QWidget* parent, const plot::PageDrawer& draw, const QString& name = QString());
// The same through the print preview; without a printer the preview runs on
// a PDF printer and its Print button saves a PDF file.
void previewplot(QWidget* parent, const plot::PageDrawer& draw, const QString& name = QString());
// The PDF file a print to file proposes: name (else "print") + ".pdf" in the
// scenario directory (the well directory, the start-up directory without one).
QString printfileproposal(const QString& name);
// Makes a print dialog's "Print to File" propose that file (the platform's
// dialog proposes one in the home directory) once the dialog is shown.
void proposeprintfile(QPrintDialog& dialog, const QString& file);
// Prints the page on a printer already set up (both of the above end here):
// the page is read from that printer for the drawing, then the window's page,
// screen mode and canvas are put back.
void printonprinter(QPrinter& printer, const plot::PageDrawer& draw);
// The picture button: proposes proposedName in the mailbox's imgfile, shows
// the picture dialog and carries out its answer: the page at imgdpi to the
// clipboard or saved as BMP, JPEG or PNG, or the page as a PDF file. Cancel,
// an empty name or a resolution of 0 or less saves nothing.
void pictureplot(QWidget* parent, const QString& proposedName, const plot::PageDrawer& draw);
// The largest resolution a picture may be asked for.
inline constexpr int kMaxPictureDpi = 2400;
// Carries out the picture request now in the mailbox (pictureplot's second half).
Status savepicturerequest(const plot::PageDrawer& draw);

} // namespace zelkor::app
