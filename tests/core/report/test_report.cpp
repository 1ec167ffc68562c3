// The report layer: page, bands and cells as the building operations place
// them; pages, drawing and the four export files.

#include "report/report.h"
#include "report/reportexport.h"

#include "core/data/sysdirfixture.h"
#include "core/testutil.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelkor;
using report::Align;
using report::Cell;
using report::Report;

namespace {

const Cell* cellat(const std::optional<report::Band>& b, double left, double top) {
    if (b)
        for (const Cell& c : b->cells)
            if (std::abs(c.rect.left() - left) < 0.01 && std::abs(c.rect.top() - top) < 0.01)
                return &c;
    return nullptr;
}

// A small report over a dataset of depth, name and a flag.
void fill(Report& r, int rows) {
    data::Dataset& ds = r.data();
    ds.addField("depth", data::FieldType::Float);
    ds.addField("name", data::FieldType::String, 20);
    ds.createDataSet();
    for (int i = 0; i < rows; ++i) {
        ds.append();
        ds.fieldByName("depth").setAsFloat(i == 1 ? -999 : 12.5 + i);
        ds.fieldByName("name").setAsString(i == 0 ? "<b>{bold}</b>" : QString("row %1").arg(i));
        ds.post();
    }
    r.set_margin(50);
    r.create_page("l");
    r.currenttop = 100;
    r.currenttop = r.add_titleband(r.currenttop, "Small", 2, 1);
    r.add_masterband(r.currenttop, 1);
    r.add_field("Depth", "depth", 1, 60, "r");
    r.add_field("Name", "name", 0, 120, "l");
}

} // namespace

TEST(ReportLayout, BuildingOperationsPlaceBandsAndCells) {
    report::setreportpaper(QSizeF(816, 1056)); // Letter
    Report r;
    r.set_margin(50);
    r.create_page("P");
    EXPECT_TRUE(r.portrait());
    r.create_page("");
    EXPECT_FALSE(r.portrait());
    r.create_page("l");
    EXPECT_FALSE(r.portrait());
    EXPECT_DOUBLE_EQ(r.papersize().width(), 1056);

    // Title, two caption rows and a unit row: a band of 90.
    EXPECT_DOUBLE_EQ(r.add_titleband(100, "Grades", 2, 1), 190);
    EXPECT_EQ(r.caption, "Report Preview - Grades");
    r.add_masterband(190, 1);
    r.add_field("A", "a", 1, 80, "r");
    r.add_field("B", "b", 0, 80, "R");
    r.add_field("C", "c", -3, 60, "l");
    for (double x : {50.0, 132.0, 214.0}) {
        const Cell* cap = cellat(r.header(), x, 30);
        ASSERT_TRUE(cap) << x;
        EXPECT_TRUE(cap->bold);
        EXPECT_DOUBLE_EQ(cap->rect.height(), 40);
        ASSERT_TRUE(cellat(r.master(), x, 0)) << x;
    }
    EXPECT_EQ(cellat(r.header(), 50, 30)->align, Align::Right);
    EXPECT_EQ(cellat(r.header(), 132, 30)->align, Align::Left); // only "r" aligns right
    EXPECT_EQ(cellat(r.master(), 50, 0)->align, Align::Right);
    ASSERT_TRUE(cellat(r.header(), 50, 70));
    EXPECT_EQ(cellat(r.header(), 50, 70)->text, data::unitlabel(1));
    EXPECT_FALSE(cellat(r.header(), 132, 70)); // unit 0: no unit cell
    EXPECT_FALSE(cellat(r.header(), 214, 70)); // negative: none either

    // A blank title: caption and unit rows only; the caption stays.
    Report blank;
    blank.create_page("p");
    EXPECT_DOUBLE_EQ(blank.add_titleband(0, "  ", 2, 1), 60);
    EXPECT_TRUE(blank.caption.isEmpty());
    EXPECT_EQ(blank.header()->cells.size(), 0u);

    // The footer: analyst ends 100 short of the right edge, page number centred.
    const auto& footer = r.footer();
    ASSERT_TRUE(footer && footer->cells.size() == 3);
    EXPECT_DOUBLE_EQ(footer->cells[1].rect.right(), 1056 - 100);
    EXPECT_DOUBLE_EQ(footer->cells[2].rect.center().x(), 1056 / 2.0);
    EXPECT_EQ(r.celltext(footer->cells[2], 3, 0), "Page 4");
    report::setreportpaper(QSizeF());
}

TEST(ReportLayout, NoReportPage) {
    Report r;
    r.noreport();
    EXPECT_TRUE(r.portrait());
    ASSERT_TRUE(r.header());
    EXPECT_DOUBLE_EQ(r.header()->height, 90);
    EXPECT_EQ(r.header()->cells.size(), 1u);
    EXPECT_EQ(r.header()->cells[0].text, "No Report available for this table");
    EXPECT_EQ(r.header()->cells[0].align, Align::Centre);
    EXPECT_DOUBLE_EQ(r.header()->cells[0].fontSize, 16);
    EXPECT_FALSE(r.master());
    EXPECT_EQ(r.footer()->cells.size(), 3u);
    r.layout();
    EXPECT_EQ(r.pagecount(), 1);
}

TEST(ReportPages, RowsPrintInIndexOrderAsTheFilterStandsAndAsText) {
    Report r;
    fill(r, 5);
    data::Dataset& ds = r.data();
    ds.setIndexFieldNames("depth");
    r.layout();
    ASSERT_EQ(r.pagecount(), 1);
    const Cell& depth = *cellat(r.master(), 50, 0);
    const Cell& name = *cellat(r.master(), 112, 0);
    EXPECT_EQ(r.celltext(depth, 0, 1), "-999");         // missing stays -999, first by index
    EXPECT_EQ(r.celltext(depth, 0, 2), "12.5");         // general format
    EXPECT_EQ(r.celltext(name, 0, 2), "<b>{bold}</b>"); // text, never markup
    ASSERT_TRUE(ds.setFilter("depth > 14").ok());
    ds.setFiltered(true);
    r.layout();
    EXPECT_EQ(r.pagerows(0), std::make_pair(1, 3));
    EXPECT_EQ(r.celltext(depth, 0, 1), "14.5");
}

// A description longer than its column's room (a 50-character field in a
// column of about 15 characters) is printed whole: the column widens, its
// caption with it, and the columns to its right move over.
TEST(ReportPages, TextColumnsWidenToTheirWidestValue) {
    report::setreportpaper(QSizeF(816, 1056));
    Report r;
    fill(r, 3);
    r.add_field("Depth again", "depth", 1, 60, "r");
    data::Dataset& ds = r.data();
    ds.last();
    ds.edit();
    ds.fieldByName("name").setAsString("DP 5 in 19.50 G105 P"); // the field's 20 characters
    ds.post();
    const QString longText = ds.fieldByName("name").asString();
    r.layout();
    const Cell* name = cellat(r.master(), 112, 0);
    ASSERT_TRUE(name);
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(96 / 0.0254));
    probe.setDotsPerMeterY(qRound(96 / 0.0254));
    const double needed =
        QFontMetricsF(report::reportfont(name->fontSize, false, 96), &probe).horizontalAdvance(longText);
    EXPECT_GT(needed, 120 - 4); // it did not fit in the column's room
    EXPECT_GE(name->rect.width(), needed + 4);
    const Cell* caption = nullptr;
    for (const Cell& c : r.header()->cells)
        if (c.text == "Name")
            caption = &c;
    ASSERT_TRUE(caption);
    EXPECT_DOUBLE_EQ(caption->rect.width(), name->rect.width());
    // The next column starts after the widened one, its caption too.
    EXPECT_TRUE(cellat(r.master(), name->rect.right() + 2, 0));
    bool moved = false;
    for (const Cell& c : r.header()->cells)
        moved = moved || (c.text == "Depth again" && std::abs(c.rect.left() - (name->rect.right() + 2)) < 0.01);
    EXPECT_TRUE(moved);
    // Laying out again changes nothing; a number column is never widened.
    const double width = name->rect.width();
    r.layout();
    EXPECT_DOUBLE_EQ(cellat(r.master(), 112, 0)->rect.width(), width);
    EXPECT_DOUBLE_EQ(cellat(r.master(), 50, 0)->rect.width(), 60);
    report::setreportpaper(QSizeF());
}

TEST(ReportPages, ManyRowsMakeFullPagesAndWideReportsScaleToThePaper) {
    report::setreportpaper(QSizeF(816, 1056));
    Report r;
    fill(r, 200);
    r.layout();
    ASSERT_GT(r.pagecount(), 3);
    int total = 0;
    for (int p = 0; p < r.pagecount(); ++p) {
        const auto [first, last] = r.pagerows(p);
        EXPECT_EQ(first, total + 1);
        total = last;
    }
    EXPECT_EQ(total, 200);
    EXPECT_DOUBLE_EQ(r.scale(), 1.0);

    // Twenty columns of 70 reach past the landscape paper: the page widens
    // and everything is drawn scaled, so the last column is on the page.
    for (int i = 0; i < 20; ++i)
        r.add_field("X", "depth", 0, 70, "r");
    r.layout();
    EXPECT_LT(r.scale(), 1.0);
    EXPECT_GE(r.pagesize().width(), r.currentleft + report::kPaperMargin - 2);
    EXPECT_NEAR(r.pagesize().height() / r.pagesize().width(), 816.0 / 1056.0, 1e-9);
    const QImage img = report::renderpage(r, 0, 96);
    EXPECT_NEAR(img.width(), 1056, 1);
    // Ink in the last column of the first row.
    const double s = r.scale();
    int dark = 0;
    const int top = int((report::kPaperMargin + r.header()->height) * s);
    for (int y = top; y < top + int(20 * s); ++y)
        for (int x = int((r.currentleft - 72) * s); x < int((r.currentleft - 2) * s); ++x)
            dark += qGray(img.pixel(x, y)) < 200;
    EXPECT_GT(dark, 3);
    report::setreportpaper(QSizeF());
}

TEST(ReportExport, WritesTheFourFilesAndOverwrites) {
    QTemporaryDir tmp;
    Report r;
    fill(r, 60);
    const QString base = tmp.path() + "/grd_report.";
    for (const char* s : {"pdf", "rtf", "txt", "csv"})
        ASSERT_TRUE(report::exportreport(r, s, base + s).ok()) << s;
    EXPECT_TRUE(test::readAll(base + "pdf").startsWith("%PDF"));
    const QString csv = QString::fromUtf8(test::readAll(base + "csv"));
    const QStringList lines = csv.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 62); // captions, units, rows
    EXPECT_EQ(lines[0], "\"Depth\",\"Name\"");
    EXPECT_EQ(lines[2], "\"12.5\",\"<b>{bold}</b>\"");
    EXPECT_EQ(lines[3], "\"-999\",\"row 1\"");
    const QString rtf = QString::fromLatin1(test::readAll(base + "rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("\\landscape"));
    EXPECT_TRUE(rtf.contains("<b>\\{bold\\}</b>"));
    EXPECT_TRUE(rtf.contains("\\trhdr"));
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst PAGE}"));
    const QString txt = QString::fromUtf8(test::readAll(base + "txt"));
    EXPECT_TRUE(txt.contains("Small"));
    EXPECT_TRUE(txt.contains("Page 1"));
    EXPECT_FALSE(txt.contains("\r\n\r\n")); // no empty lines
    EXPECT_TRUE(txt.contains("\r\n -999 row 1\r\n"));

    // Again with fewer rows: the file is replaced.
    Report small;
    fill(small, 2);
    ASSERT_TRUE(report::writecsv(small, base + "csv").ok());
    EXPECT_EQ(QString::fromUtf8(test::readAll(base + "csv")).count("\r\n"), 4);
    EXPECT_FALSE(report::writecsv(small, tmp.path() + "/missing/dir/x.csv").ok());
}

namespace {

// A paint device that records the text drawn on it: each piece with where it
// starts, its text and its font.
struct DrawnText {
    QPointF at;
    QString text;
    QFont font;
};
class TextRecorder : public QPaintDevice {
public:
    std::vector<DrawnText> drawn;
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 1056;
        case PdmHeight:
            return 816;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder* owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            owner_->drawn.push_back({painter()->transform().map(p), item.text(), item.font()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder* owner_;
    };
    mutable Engine engine_{this};
};

} // namespace

// A heading or a value wider than its column is drawn whole (smaller, or
// wrapped at its words), never cut at the column's edge: "Thickness %" cut
// at the left reads "hickness %".
TEST(ReportPages, HeadingsAndValuesWiderThanTheirColumnsAreDrawnWhole) {
    report::setreportpaper(QSizeF(816, 1056));
    Report r;
    fill(r, 2);
    r.add_field("Thickness %", "depth", 1, 40, "r");
    r.add_field("Wall", "depth", 1, 18, "r"); // narrower than "12.5"
    r.layout();
    TextRecorder rec;
    {
        QPainter p(&rec);
        r.drawpage(p, 0);
    }
    struct Room {
        const char* text;
        double left, right;
    };
    std::vector<Room> rooms;
    for (const Cell& c : r.header()->cells)
        if (c.text == "Thickness %" || c.text == "Wall")
            rooms.push_back({c.text == "Wall" ? "Wall" : "Thickness %", c.rect.left(), c.rect.right()});
    const Cell* wall = nullptr;
    for (const Cell& c : r.master()->cells)
        if (c.rect.width() == 18)
            wall = &c;
    ASSERT_EQ(rooms.size(), 2u);
    ASSERT_TRUE(wall);
    int checked = 0;
    for (const DrawnText& d : rec.drawn) {
        const double width = QFontMetricsF(d.font, &rec).horizontalAdvance(d.text);
        for (const Room& room : rooms) {
            // A heading's pieces (a line or a word of it) lie inside its column.
            if (QString::fromLatin1(room.text).contains(d.text.trimmed()) && !d.text.trimmed().isEmpty() &&
                d.at.x() >= room.left - 40 && d.at.x() <= room.right) {
                ++checked;
                EXPECT_GE(d.at.x(), room.left - 0.01) << d.text.toStdString();
                EXPECT_LE(d.at.x() + width, room.right + 0.01) << d.text.toStdString();
            }
        }
        if (d.text == "12.5" && d.at.x() >= wall->rect.left() - 10 && d.at.x() <= wall->rect.right()) {
            ++checked;
            EXPECT_GE(d.at.x(), wall->rect.left() - 0.01);
            EXPECT_LE(d.at.x() + width, wall->rect.right() + 0.01);
        }
    }
    EXPECT_GE(checked, 3);
    report::setreportpaper(QSizeF());
}
