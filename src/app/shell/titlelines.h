#pragma once

// The six title lines of the main and splash windows and the logo beside them.
// Each line is three labels, "line<n>s", "line<n>g" and "line<n>b": the same
// text in the button-shadow colour, the inactive-caption gradient colour and
// sky blue, a little apart, which gives the raised look. The translation of
// the menus finds them by those names.

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace zelkor::app {

// "Planning ", "Analysis and", "Reporting", "Application for", "Drilling", "Engineers".
QStringList titlelinetexts();
// Puts the lines on parent from topLeft, Arial bold at pointSize.
void addtitlelines(QWidget* parent, QPoint topLeft, int pointSize);
// Line n (1 to 6) shows text on its three labels.
void settitleline(QWidget* parent, int n, const QString& text);
// The text line n shows; "" when there is none.
QString titlelinetext(const QWidget* parent, int n);
// The program's logo, size by size pixels.
QPixmap zelkorlogo(int size);

} // namespace zelkor::app
