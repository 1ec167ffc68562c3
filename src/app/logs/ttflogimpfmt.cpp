/*
 * Sets up the shared import formats editor for the log text import and adds one behaviour of its
 * own. The configuration names lithdr as the edited table, and the constructor hands it to
 * Ttfimpfmt with litdet and the key field code. Two post handlers then work as a pair through
 * postingNew_: the first notes whether the row being posted is new, the second closes the edit
 * panel if it was.
 */
#include "logs/ttflogimpfmt.h"

#include "data/sink.h"

#include <QLabel>

#include <utility>

namespace zelkor::app {

namespace {

TableEditorConfig logimpfmtConfig() {
    TableEditorConfig c;
    c.formName = QStringLiteral("tflogimpfmt");
    c.table = QStringLiteral("lithdr");
    c.title = QStringLiteral("Log Import text file formats");
    c.reportCode = QStringLiteral("lih");
    c.helpCode = QStringLiteral("logimpfmt");
    c.home = TableHome::System;
    c.f3DropsDown = true;
    c.searchCaption = QStringLiteral("Search for");
    c.columns = {{QStringLiteral("CODE"), QStringLiteral("Code"), 0, false, true},
                 {QStringLiteral("DESC"), QStringLiteral("Description")},
                 {QStringLiteral("FLINE"), QStringLiteral("First line")},
                 {QStringLiteral("FORMAT"), QStringLiteral("File TYpe")},
                 {QStringLiteral("DATEFMT"), QStringLiteral("Date Format")},
                 {QStringLiteral("TIMEFMT"), QStringLiteral("Time Format")},
                 {QStringLiteral("SDATE"), QStringLiteral("Start Date")},
                 {QStringLiteral("STIME"), QStringLiteral("Start Time")},
                 {QStringLiteral("DPOS"), QStringLiteral("Date Pos")},
                 {QStringLiteral("TPOS"), QStringLiteral("Time Pos")},
                 {QStringLiteral("WIDTH"), QStringLiteral("Tab Width")},
                 {QStringLiteral("NULL"), QStringLiteral("Nulls")}};
    // The code and the file type are built apart from the list because they need more than a field
    // and a caption: the code is kept in upper case, the file type box gets a width of 2.
    PanelField code{QStringLiteral("CODE"), QStringLiteral("Import code")};
    code.upperCase = true;
    PanelField format{QStringLiteral("FORMAT"), QStringLiteral("File Type")};
    format.width = 2;
    c.panel = {code,
               {QStringLiteral("DESC"), QStringLiteral("Description")},
               format,
               {QStringLiteral("FLINE"), QStringLiteral("First line to import")},
               {QStringLiteral("DATEFMT"), QStringLiteral("Date format")},
               {QStringLiteral("TIMEFMT"), QStringLiteral("Time format")},
               {QStringLiteral("SDATE"), QStringLiteral("Start column/char for date string")},
               {QStringLiteral("STIME"), QStringLiteral("Start column/char for time string")},
               {QStringLiteral("DPOS"), QStringLiteral("Position of date in string")},
               {QStringLiteral("TPOS"), QStringLiteral("Position of time in string")},
               {QStringLiteral("WIDTH"), QStringLiteral("Tab width")},
               {QStringLiteral("NULL"), QStringLiteral("Nul values separated by ;")}};
    return c;
}

} // namespace

Ttflogimpfmt::Ttflogimpfmt(QWidget* parent)
    : Ttfimpfmt(logimpfmtConfig(), QStringLiteral("litdet"), QStringLiteral("code"), parent) {
    // The file type's letters beside its box.
    auto* hint = new QLabel(data::translatetext(QStringLiteral("Csv,Tab, Positional")), this);
    hint->setObjectName(QStringLiteral("labformathint"));
    addBesideControl(QStringLiteral("editformat"), hint);

    // A new format, once stored, hides the edit panel; an edited one keeps it.
    const auto before = table1_.beforePost;
    // The handler already set is kept and runs first; plain assignment would drop what the base
    // editor does before a post.
    table1_.beforePost = [this, before](data::Dataset& d) {
        if (before)
            before(d);
        // The state has to be read here, since a posted row is no longer in Insert and a new row
        // could not be told from an edited one.
        postingNew_ = d.state() == data::DatasetState::Insert;
    };
    const auto after = table1_.afterPost;
    table1_.afterPost = [this, after](data::Dataset& d) {
        if (after)
            after(d);
        // Reads and clears the flag in one step, so the mark of one post cannot hide the panel
        // after a later one.
        if (std::exchange(postingNew_, false))
            hidePanel();
    };
}

} // namespace zelkor::app
