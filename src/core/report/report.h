#pragma once

// The report layer: one page design (paper, orientation), a page header that
// repeats on every page, a master band printed once per row of a dataset (in
// its index order, as its filter stands) and a page footer. Bands hold text
// cells: static text, a field of the dataset, or "[Page]" for the page number.
// Cell text is always text: nothing in it is read as markup.
//
// Positions and sizes are report units: pixels at 96 dots per inch on the
// paper. A report wider than its paper is drawn scaled down to the paper
// width, so no column falls off the page.
//
// A report is built by the operations of the report window, in the order
// create_page, add_titleband, add_masterband, add_field ...; layout() then
// cuts the rows into pages and drawpage() draws one on any QPainter (screen,
// printer, PDF, image).

#include "data/dataset.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace zelkor::report {

inline constexpr double kUnitsPerInch = 96.0;
// The paper margin above the page header and below the page footer.
inline constexpr double kPaperMargin = 38.0;

enum class Align { Left, Right, Centre };

struct Cell {
    QRectF rect;   // within its band
    QString text;  // static text ("[Page]" is replaced by the page number)
    QString field; // the dataset field printed instead, when not empty
    double fontSize = 10;
    bool bold = false;
    Align align = Align::Left;
    bool stretch = false; // spans the band's width (the title)
};

struct Band {
    double top = 0;
    double height = 0;
    std::vector<Cell> cells;
};

class Report {
public:
    Report();
    ~Report();

    // --- Building operations -------------------------------------------------
    void set_margin(double m) { currentleft = m; }
    // Clears the report and starts a page with its footer: portrait for "p"
    // (any case), landscape otherwise.
    void create_page(const QString& orient);
    // The page header with a title (16 bold, centred; none when blank), nh
    // caption rows and nu unit rows of 20; returns t + its height.
    double add_titleband(double t, const QString& title, int nh, int nu);
    // The master band on the report's dataset, nd lines of 20 per row.
    void add_masterband(double t, int nd);
    // One column at the current left: caption (when there are caption rows),
    // unit label of category u (when above 0 and there is a unit row) and the
    // data cell; right-aligned only for "r".
    void add_field(const QString& fhdr, const QString& fname, int u, double fwidth, const QString& fjust);
    // The page that says no report exists for the code.
    void noreport();

    // The dataset the master band prints (the display copy of the reported table).
    data::Dataset& data() { return *data_; }
    const data::Dataset& data() const { return *data_; }

    // --- Layout state ----------------------------------------------------------
    double currenttop = 0;
    double columngap = 2;
    double currentleft = 0;
    double titleheight = 0;
    double captionheight = 0;
    double unitrowtop = 0;
    double unitrowheight = 0;
    double rowheight = 0;
    int reporttype = 0;
    // "Report Preview - <title>" once a title band has a title; empty before.
    QString caption;

    // --- The built report --------------------------------------------------------
    bool haspage() const { return haspage_; }
    bool portrait() const { return portrait_; }
    QSizeF papersize() const; // in report units, orientation applied
    const std::optional<Band>& header() const { return header_; }
    const std::optional<Band>& master() const { return master_; }
    const std::optional<Band>& footer() const { return footer_; }
    // The footer texts (well and scenario, analyst); set before create_page or
    // read by it from the current well and scenario.
    QString footerwell, footeranalyst;

    // Empties the report: no page, no bands, an empty inactive dataset.
    void clear();

    // --- Pages -------------------------------------------------------------------
    // Cuts the rows into pages; call after building and whenever the data changed.
    // A text column is first widened to its widest value, so no text is cut at
    // its cell (a report wider than the paper is drawn scaled).
    void layout();
    int pagecount() const { return pages_; }
    // The logical page: the paper, widened (with its height in proportion)
    // when the columns reach beyond the paper's right margin.
    QSizeF pagesize() const { return logical_; }
    double scale() const { return logical_.width() > 0 ? papersize().width() / logical_.width() : 1.0; }
    // Rows (dataset record numbers, 1-based) on page (0-based).
    std::pair<int, int> pagerows(int page) const;
    // The text a cell shows on page for the given record (0: no row).
    QString celltext(const Cell& cell, int page, int recNo) const;
    // Draws page (0-based) with the painter's current transform mapping report
    // units of the logical page.
    void drawpage(QPainter& p, int page) const;

    // The text a field value prints as: numbers in general format (12.50 as
    // 12.5), Booleans True/False, null as nothing.
    static QString valuetext(const QVariant& v);

private:
    void fittextcolumns();
    void makefooter(double pagewidth);
    void readfootertexts();

    std::unique_ptr<data::Dataset> data_;
    bool haspage_ = false;
    bool portrait_ = true;
    std::optional<Band> header_, master_, footer_;
    QSizeF logical_;
    int rowsperpage_ = 1;
    int pages_ = 1;
    double bodytop_ = 0;
};

// The paper of the locale: Letter where it measures in inches, else A4, in
// report units and portrait.
QSizeF localepaper();
// The paper all reports use (the default printer's, installed by the
// application; the locale's without a printer).
QSizeF reportpaper();
void setreportpaper(QSizeF portraitUnits);

// A font of the report: Liberation Sans (for "Arial") at points on paper,
// for a painter that maps report units onto a device of deviceDpi.
QFont reportfont(double points, bool bold, double deviceDpi);
// The font, made smaller where needed (to half its size at most), in which
// text drawn with the flags fits the room: its width, and its height too when
// the text wraps.
QFont fittedfont(const QFont& font, QPaintDevice* device, const QRectF& room, int flags, const QString& text,
                 bool wrapped);

} // namespace zelkor::report
