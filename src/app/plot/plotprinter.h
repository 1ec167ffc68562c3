#pragma once

// Printing plots on the plot printer (common/plotprinterchoice.h: which
// printer that is, and the plot page it gives).
//
// The plot windows use these for their buttons:
//   printer   dfprinters().exec(); plotinitpage();
//   print     printplot(this, drawer) or previewplot(this, drawer)
//   picture   pictureplot(this, scendir + plotcode, drawer)
// where drawer draws one whole page (plotbegin ... plotend), building the
// plot first where the window's print sequence does.

#include "common/plotprinterchoice.h"
#include "plot/plotoutput.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace zelkor::app {

// Prints the page through the print dialog (or, without a printer, offers to
// save it as a PDF file). The page is read from the printer the dialog
// chose; the window's page is as it was afterwards.
void printplot(QWidget* parent, const plot::PageDrawer& draw, const QString& name = QString());
// The same through the print preview; without a printer the preview runs on
// a PDF printer and its Print button saves a PDF file.
void previewplot(QWidget* parent, const plot::PageDrawer& draw, const QString& name = QString());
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
