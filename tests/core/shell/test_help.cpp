#include "shell/help.h"

#include "core/data/sysdirfixture.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/translate.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zelkor;
using namespace zelkor::shell;
using data::Dataset;

namespace {

struct PageRow {
    QString code, title, parent, content, translate;
    QDate contdate, transdate;
};

class Help : public test::SysdirFixture {
protected:
    void SetUp() override {
        SysdirFixture::SetUp();
        resetcontext();
        context().sysdir() = sys;
        ASSERT_TRUE(data::definetable(data::table("help"), "help"));
        fill(data::table("help"), {{"MAIN", "Zelkor", "", "Main page", "Page principale", {}, {}},
                                   {"WELLS", "Wells", "MAIN", "<h1>Wells</h1>\r\n\r\nThe well list", "", {}, {}}});
    }
    void TearDown() override {
        resetcontext();
        SysdirFixture::TearDown();
    }
    static void fill(Dataset& ds, const QList<PageRow>& rows) {
        ds.emptyDataSet();
        for (const PageRow& r : rows) {
            ds.append();
            ds.setValue("code", r.code);
            ds.setValue("title", r.title);
            ds.setValue("parent", r.parent);
            ds.setValue("content", r.content);
            ds.setValue("translate", r.translate);
            if (r.contdate.isValid())
                ds.setValue("contdate", r.contdate);
            if (r.transdate.isValid())
                ds.setValue("transdate", r.transdate);
            ds.post();
        }
    }
    // An exchange file holding the rows.
    QString exchangeFile(const QList<PageRow>& rows) {
        Dataset ds("help");
        EXPECT_TRUE(data::definetable(ds, "help"));
        fill(ds, rows);
        const QString file = sys + "update_help_240509-1405.zkv";
        EXPECT_TRUE(ds.saveToFile(file).ok());
        return file;
    }
    static QString textOf(const QString& code, const char* field) {
        Dataset& help = data::table("help");
        return help.findKey({code}) ? help.asString(field) : QStringLiteral("<none>");
    }
    static QStringList lines(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(Help, PagesAreFoundByCodeInCapitalsAndABlankCodeIsTheMainPage) {
    const HelpPage wells = helppage("wells");
    EXPECT_TRUE(wells.found);
    EXPECT_EQ(wells.code, "WELLS");
    EXPECT_EQ(wells.title, "Wells");
    EXPECT_EQ(wells.parent, "MAIN");
    // The heading's two line breaks are dropped: the paragraph follows it directly.
    EXPECT_EQ(wells.html, "<h1>Wells</h1>The well list");
    EXPECT_EQ(helppage("  ").code, "MAIN");
    EXPECT_EQ(helppage("").html, "Main page");
}

TEST_F(Help, TranslationShowsTheAlternateTextEvenWhenItIsEmpty) {
    context().ftrans = true;
    EXPECT_EQ(helppage("main").html, "Page principale");
    EXPECT_EQ(helppage("wells").html, "");
    EXPECT_TRUE(helppage("wells").found);
}

TEST_F(Help, AMissingPageNamesItsCodeEscaped) {
    const HelpPage p = helppage("<img src=http://x/y.png>");
    EXPECT_FALSE(p.found);
    EXPECT_EQ(p.html, "<br><br><br><br><Center><h1>No help available for code : &lt;IMG "
                      "SRC=HTTP://X/Y.PNG&gt;</h1></center>");
}

TEST_F(Help, PageTextBecomesHtml) {
    const std::pair<QString, QString> cases[] = {
        {"a\r\nb\nc", "a<br>b<br>c"},
        {"<h2>T</h2>\r\n\r\n\r\nx", "<h2>T</h2><br>x"}, // at most two breaks go
        {"<ul><li>a\r\n</ul>\r\nb", "<ul><li>a<br></ul>b"},
        {"x<script>alert(1)</script>y", "xy"},
        {"x<SCRIPT type='text/javascript'>\nalert(1)", "x"},
    };
    for (const auto& [text, html] : cases)
        EXPECT_EQ(helptexthtml(text), html) << text.toStdString();
}

TEST(HelpLinks, AboutAddressesNameThePageAndBlankGoesAhead) {
    const std::pair<const char*, const char*> cases[] = {
        {"about:string", "string"}, {"ABOUT:Wells ", "wells"},
        {"about:blank", ""},        {"about:", ""},
        {"x/about:path", "path"},   {"http://example.com/a", "//example.com/a"},
    };
    for (const auto& [target, code] : cases)
        EXPECT_EQ(helplinkcode(target), code) << target;
    EXPECT_EQ(helplinkcode("about:" + QString(200, 'a')).size(), 99);
}

TEST_F(Help, ExportCopiesTheHelpFileUnderAStampedName) {
    const QDateTime when(QDate(2024, 5, 9), QTime(14, 5));
    EXPECT_EQ(helpexportname(when), "update_help_240509-1405.zkv");
    ASSERT_TRUE(data::savesys(data::table("help"), "help").ok());
    QString file;
    ASSERT_TRUE(exporthelp(when, &file).ok());
    EXPECT_EQ(file, sys + "update_help_240509-1405.zkv");
    Dataset copy;
    ASSERT_TRUE(copy.loadFromFile(file).ok());
    EXPECT_EQ(copy.recordCount(), 2);
}

TEST_F(Help, ImportOfMissingPagesAddsOnlyTheNewOnesAndReportsEveryRow) {
    const QString file = exchangeFile(
        {{"MAIN", "Zelkor", "", "Other main", "", {}, {}}, {"NEWPAGE", "New", "MAIN", "Fresh", "Neu", {}, {}}});
    HelpImport c{file, true, false, 'M', {}};
    QString report;
    ASSERT_TRUE(importhelp(c, &report).ok());
    EXPECT_EQ(textOf("MAIN", "content"), "Main page");
    EXPECT_EQ(textOf("NEWPAGE", "content"), "Fresh");
    EXPECT_EQ(textOf("NEWPAGE", "parent"), "MAIN");
    EXPECT_EQ(textOf("NEWPAGE", "translate"), ""); // the alternate language was not chosen
    EXPECT_EQ(report, sys + "update_help_240509-1405.txt");
    EXPECT_EQ(lines(report),
              QStringList({"Import report for " + file, "MAIN        Not updated", "NEWPAGE     New record added"}));
}

TEST_F(Help, ImportOfChangedPagesComparesTheChosenLanguagesDates) {
    const QDate since(2024, 5, 1);
    const QString file = exchangeFile({{"MAIN", "", "", "E1", "T1", QDate(2024, 4, 1), QDate(2024, 5, 2)},
                                       {"WELLS", "", "", "E2", "T2", QDate(2024, 5, 1), QDate(2024, 1, 1)}});
    ASSERT_TRUE(importhelp({file, true, false, 'C', since}, nullptr).ok());
    EXPECT_EQ(textOf("MAIN", "content"), "Main page"); // English changed before the date
    EXPECT_EQ(textOf("WELLS", "content"), "E2");       // on the date
    ASSERT_TRUE(importhelp({file, false, true, 'C', since}, nullptr).ok());
    EXPECT_EQ(textOf("MAIN", "translate"), "T1");
    EXPECT_EQ(textOf("WELLS", "translate"), "");
}

TEST_F(Help, ImportRefusesWithoutLanguageDateOrRows) {
    const QString file = exchangeFile({});
    const QString empty = QStringLiteral("Import file is empty");
    const std::pair<HelpImport, QString> cases[] = {
        {{file, false, false, 'A', {}}, "No language selected"},
        {{file, true, false, 'C', {}}, "Enter a valid date for changed pages"},
        {{file, true, true, 'A', {}}, empty},
    };
    for (const auto& [choices, message] : cases) {
        const Status st = importhelp(choices, nullptr);
        EXPECT_FALSE(st.ok());
        EXPECT_EQ(st.message(), message);
    }
    EXPECT_FALSE(QFileInfo::exists(sys + "update_help_240509-1405.txt"));
}

// An exchange file that lacks a field the import reads imports nothing: the
// help table keeps its pages and its state, and no report is left behind.
TEST_F(Help, AnExchangeFileLackingAFieldImportsNothing) {
    const QString file = sys + "update_help_240509-1405.zkv";
    const QString report = sys + "update_help_240509-1405.txt";
    struct Case {
        const char* dropped;
        HelpImport choices;
    } cases[] = {
        {"transdate", {file, true, true, 'A', {}}},
        {"contdate", {file, true, false, 'M', {}}},
        {"code", {file, true, false, 'A', {}}},
    };
    for (const Case& c : cases) {
        Dataset ds("help");
        ASSERT_TRUE(data::definetable(ds, "help"));
        Dataset bad("help");
        for (const auto& d : ds.fieldDefs())
            if (d.name.compare(c.dropped, Qt::CaseInsensitive) != 0)
                bad.addField(d);
        bad.createDataSet();
        for (const char* code : {"NEWPAGE", "MAIN"}) {
            bad.append();
            if (bad.findField("code"))
                bad.setValue("code", code);
            bad.setValue("content", QString("From file ") + code);
            bad.post();
        }
        ASSERT_TRUE(bad.saveToFile(file).ok());
        QFile::remove(report);

        const Status st = importhelp(c.choices, nullptr);
        EXPECT_FALSE(st.ok()) << c.dropped;
        EXPECT_TRUE(st.message().endsWith(QString("lacks the fields ") + c.dropped)) << st.message().toStdString();
        Dataset& help = data::table("help");
        EXPECT_EQ(help.state(), data::DatasetState::Browse) << c.dropped;
        EXPECT_EQ(help.recordCount(), 2) << c.dropped;
        EXPECT_EQ(textOf("MAIN", "content"), "Main page") << c.dropped;
        EXPECT_EQ(textOf("NEWPAGE", "content"), "<none>") << c.dropped;
        EXPECT_FALSE(QFileInfo::exists(report)) << c.dropped;
    }
}

// An exchange file that cannot be read says why: a pipe, a file larger than
// any help file, a damaged packet, a file of another kind. Nothing is imported.
TEST_F(Help, AnUnreadableExchangeFileSaysWhyAndImportsNothing) {
    const QString fifo = sys + "update_help_pipe.zkv";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString good = exchangeFile({{"NEWPAGE", "New", "", "From file", "", {}, {}}});
    auto fileOf = [&](const QString& name, const QByteArray& bytes, qint64 size = -1) {
        const QString file = sys + name;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        if (size >= 0) {
            EXPECT_TRUE(f.resize(size)); // sparse: nothing written past the bytes
        }
        return file;
    };
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray packet = in.readAll();
    const std::pair<QString, QString> cases[] = {
        {fifo, "it is not a regular file"},
        {fileOf("update_help_big.zkv", packet, kHelpFileMaxBytes + 1), "larger than any help file"},
        {fileOf("update_help_cut.zkv", packet.left(packet.size() / 2)), "is damaged"},
        {fileOf("update_help_pic.zkv", "GIF89a" + QByteArray(1 << 20, '\x7F')), "no data packet begins"},
    };
    for (const auto& [file, why] : cases) {
        const Status st = importhelp({file, true, true, 'A', {}}, nullptr);
        ASSERT_FALSE(st.ok()) << why.toStdString();
        EXPECT_TRUE(st.message().startsWith("Unable to read the import file " + file)) << st.message().toStdString();
        EXPECT_TRUE(st.message().contains(why)) << st.message().toStdString();
        EXPECT_EQ(data::table("help").recordCount(), 2);
        EXPECT_EQ(textOf("NEWPAGE", "content"), "<none>");
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).path() + "/" + QFileInfo(file).completeBaseName() + ".txt"));
    }
}

TEST_F(Help, ImportChoicesAreKeptInTheLanguageRecord) {
    ASSERT_TRUE(data::definetable(data::table("language"), "language"));
    data::table("language").emptyDataSet();
    ASSERT_TRUE(storehelpimportchoices({QString(), false, true, 'M', {}}).ok());
    Dataset saved;
    ASSERT_TRUE(saved.loadFromFile(sys + "language.zkv").ok());
    EXPECT_EQ(saved.recordCount(), 1);
    const HelpImport c = helpimportchoices();
    EXPECT_FALSE(c.english);
    EXPECT_TRUE(c.alternate);
    EXPECT_EQ(c.pages, QChar('M'));
}

} // namespace
