/*
 * Exercises the helpers that tie detail rows to a plot code and graph number, and those that turn
 * stored positions and references into text and back. Codes go through the same path as a typed
 * one: they are upper-cased, cut and trimmed, then used to find rows directly or through filter
 * text handed to a Dataset. Each dataset is built in a fixed order: fields first, then
 * createDataSet, then append, setValue and post for every row. A filter has to be set and then
 * switched on before the record count shows its effect.
 */
#include "data/dataset.h"
#include "plotdef/plotdefs.h"
#include "plotdef/plotdetails.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::plotdef;
using data::Dataset;

namespace {

// The opening code is fixed-width: ten characters of plot code, padded with blanks, then the graph
// number right-aligned in two. So DFSUHL gets four blanks of padding and " 2", while A gets nine
// blanks and "12".
TEST(PlotDetails, OpeningCodeFilterAndCaption) {
    const DetailCode c = parsedetailcode(QStringLiteral("dfsuhl     2"));
    EXPECT_EQ(c.plot, "DFSUHL");
    EXPECT_EQ(c.graph, 2);
    EXPECT_EQ(detailcode("DFSUHL", 2), "DFSUHL     2");
    EXPECT_EQ(detailcode("A", 12), "A         12");
    EXPECT_EQ(parsedetailcode(detailcode("P1", 7)).graph, 7);
    EXPECT_EQ(detailfilter("DFSUHL", 2), "plot='DFSUHL' and graph=2");
    // A quote in a code cannot reach into another plot's rows.
    Dataset ds;
    ds.addField("plot", data::FieldType::WideString, 10);
    ds.addField("graph", data::FieldType::Integer);
    ds.createDataSet();
    for (const char* p : {"A'B", "A"}) {
        ds.append();
        ds.setValue("plot", p);
        ds.setValue("graph", 1);
        ds.post();
    }
    // A raw apostrophe would end the quoted text after A, so detailfilter has to escape it for the
    // filter to parse and to match A'B alone.
    ASSERT_TRUE(ds.setFilter(detailfilter("A'B", 1)).ok());
    ds.setFiltered(true);
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.asString("plot"), "A'B");
    EXPECT_EQ(detailcaption(DetailKind::DepthCurves, "DFSUHL", 2), "Curves for Depth Plot DFSUHL, Graph 2");
    EXPECT_EQ(detailcaption(DetailKind::DepthShading, "DFSUHL", 2), "Shading for Depth Plot DFSUHL, Graph 2");
}

// Upper case can lengthen a code ("ß" is "SS", "ﬃ" is "FFI"); a code is cut
// to its 10 characters after upper-casing, as the stored value is, so a code
// typed in lower case still finds its plot's rows.
TEST(PlotDetails, ACodeThatGrowsInUpperCaseFindsItsStoredRows) {
    // The first code grows to ABCDEFGHISS, 11 characters, and loses its last S. Four ligatures
    // grow to 12 characters and lose two.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"abcdefghiß", "ABCDEFGHIS"},
        {"ﬃﬃﬃﬃ", "FFIFFIFFIF"},
        {"abcdefgh ß", "ABCDEFGH S"},
        {"abcdefghi ß", "ABCDEFGHI"}, // the cut leaves no trailing blank
        {"ab ", "AB"},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(plotcode(QString::fromUtf8(c.typed)), stored) << c.typed;
        Dataset g;
        g.addField("plot", data::FieldType::WideString, kPlotCodeSize);
        g.addField("graph", data::FieldType::Integer);
        g.createDataSet();
        // The row one character short would be matched if the code were cut before it was
        // upper-cased; row 0 holds the right code, which is why graphrow must give 0.
        for (const QString& p : {stored, stored.chopped(1), QStringLiteral("OTHER")}) {
            g.append();
            g.setValue("plot", p);
            g.setValue("graph", 1);
            g.post();
        }
        // The typed text is padded or truncated to ten characters before the number is added, so
        // the 11-character case loses its ß here and still has to give the same code.
        const QString opening = QString::fromUtf8(c.typed).leftJustified(10, u' ', true) + QStringLiteral(" 1");
        const DetailCode dc = parsedetailcode(opening);
        EXPECT_EQ(dc.plot, stored) << c.typed;
        EXPECT_EQ(graphrow(g, QString::fromUtf8(c.typed), 1), 0) << c.typed;
        ASSERT_TRUE(g.setFilter(detailfilter(QString::fromUtf8(c.typed), 1)).ok()) << c.typed;
        g.setFiltered(true);
        ASSERT_EQ(g.recordCount(), 1) << c.typed;
        EXPECT_EQ(g.asString("plot"), stored);
    }
}

// The rows are out of order, skip graph 3 and include another plot, so a neighbour must be found
// by comparing graph numbers within the plot, not by taking the adjacent row. The last argument is
// the direction, and 0 means there is no neighbour.
TEST(PlotDetails, NeighbourGraphsAndNextFreeNumber) {
    Dataset g;
    g.addField("plot", data::FieldType::WideString, 10);
    g.addField("graph", data::FieldType::Integer);
    g.addField("no", data::FieldType::Integer);
    g.createDataSet();
    for (auto [p, n] : std::initializer_list<std::pair<const char*, int>>{{"P", 4}, {"P", 1}, {"Q", 2}, {"P", 2}}) {
        g.append();
        g.setValue("plot", p);
        g.setValue("graph", n);
        g.setValue("no", n * 3);
        g.post();
    }
    EXPECT_EQ(neighbourgraph(g, "P", 1, 1), 2);
    EXPECT_EQ(neighbourgraph(g, "P", 2, 1), 4);
    EXPECT_EQ(neighbourgraph(g, "P", 4, 1), 0); // the plot's last, though Q follows
    EXPECT_EQ(neighbourgraph(g, "P", 1, -1), 0);
    EXPECT_EQ(neighbourgraph(g, "P", 4, -1), 2);
    // The highest number is 4 * 3 = 12, held by the first row; the last row has 6, so reading just
    // the last row would give 7.
    EXPECT_EQ(nextdetailno(g), 13);
    EXPECT_EQ(nextdetailno(g, 20), 21); // a deleted higher number is not given again
    Dataset empty;
    empty.addField("no", data::FieldType::Integer);
    empty.createDataSet();
    EXPECT_EQ(nextdetailno(empty), 1);
}

TEST(PlotDetails, PositionsReferencesAndLineButtons) {
    // The factor turns a stored position into the displayed one: 1000 * 0.3048 = 304.8, and
    // positionvalue divides by it again. With the flag set the value is only rounded, 0.126 to
    // 0.13, and trailing zeros are dropped.
    AxisUnit metres{0.3048, "m", 2};
    EXPECT_EQ(positiontext(1000.0, false, metres, 8, 2), "304.8");
    EXPECT_NEAR(positionvalue("304.8", false, metres), 1000.0, 1e-9);
    EXPECT_EQ(positiontext(1000.0, true, metres, 8, 2), "1000"); // a flag does not convert
    EXPECT_EQ(positiontext(0.5, true, metres, 8, 2), "0.5");
    EXPECT_EQ(positiontext(0.126, true, metres, 8, 2), "0.13");
    // A null position shows as empty text, and text that is no number reads back as 0.
    EXPECT_EQ(positiontext(QVariant(), false, metres, 8, 2), "");
    EXPECT_DOUBLE_EQ(positionvalue("abc", false, metres), 0.0);
    // A unit number below the valid ones falls back to a factor of 1, which leaves values
    // unconverted.
    EXPECT_DOUBLE_EQ(axisunit(-3).factor, 1.0);
    EXPECT_TRUE(axisunit(0).label.isEmpty());

    EXPECT_EQ(refdesc(1), "1-Left of plot");
    EXPECT_EQ(refdesc(2), "Right of plot");
    EXPECT_EQ(refdesc(0), "Invalid reference");
    EXPECT_EQ(refdesc(7), "Invalid reference");
    // References come in groups of three, 1 to 3 and 4 to 6. The result lists the other two of the
    // group, and nothing for an invalid reference.
    EXPECT_EQ(samereferences(1), QList<int>({2, 3}));
    EXPECT_EQ(samereferences(5), QList<int>({4, 6}));
    EXPECT_TRUE(samereferences(0).isEmpty());
    EXPECT_EQ(referenceoptions({4, 6}), "4-Top of plot;6-X axis");
    EXPECT_EQ(itemdesc("C", 3, false), "curve 3");
    EXPECT_EQ(itemdesc("C", 3, true), "Curve 3");
    EXPECT_EQ(itemdesc("L", 2, true), "Line 2");

    Dataset x;
    for (const char* f : {"xstart", "ystart", "xend", "yend"})
        x.addField(f, data::FieldType::Float);
    for (const char* f : {"xsrel", "ysrel", "xerel", "yerel"})
        x.addField(f, data::FieldType::Boolean);
    x.createDataSet();
    x.append();
    x.setValue("xstart", 0.3);
    x.setValue("xsrel", true);
    // The end point takes over the start's x and its relative flag, so x stays 0.3 at both ends,
    // while y runs up to 1.0 as a relative position.
    makevertical(DetailKind::CrossLines, x);
    EXPECT_TRUE(x.asBoolean("xerel"));
    EXPECT_DOUBLE_EQ(x.asFloat("xend"), 0.3);
    EXPECT_DOUBLE_EQ(x.asFloat("yend"), 1.0);
    EXPECT_TRUE(x.asBoolean("ysrel"));
}

} // namespace
