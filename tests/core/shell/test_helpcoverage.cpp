// Every help code the program asks for has a delivered page in sysdir/help.
// The codes are read from the window sources: showhelp calls, TableEditor
// helpCode settings and the dialog helpers that take a code. Windows that
// take their code from a table name are listed below by hand.
#include <QDir>
#include "testpaths.h"
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral(ZELKOR_SOURCE_DIR);

// Codes given as a table's name or through a table of window kinds.
const char* const kIndirect[] = {
    // measured data windows and their import dialogs
    "mdtad", "mdhyd", "mdsas", "rockmech", "importmdtad", "importmdhyd", "importmdsas", "importrkm",
    // circulating profiles and the per-interval input tables
    "anncirc", "fillcirc", "ssmde", "annwts", "srgcol", "swbcol", "swf", "wobint", "oplint", "fillwts",
    "mudprog", "reamint",
    // libraries
    "holecomp", "matlib", "cemlib", "grades",
    // apparent WOB result tables
    "dfwob", "rfwob",
    // plot detail editors
    "pplcrv", "dplcrv", "dpllin", "dplnot", "dplshd", "cplcrv", "cpllin", "cplnot",
    // graph scale dialogs
    "cplscale", "pplscale",
    // translation editors
    "trmenu", "trcap", "trtext", "trsource",
};

QSet<QString> askedCodes(QStringList* where) {
    // A string literal on a line that calls showhelp or helpOnF1/okCancelHelp,
    // or that sets a helpCode / kHelp.
    static const QRegularExpression call(
        QStringLiteral(R"((showhelp|helpOnF1|okCancelHelp)\s*\(|\bhelpCode\s*=|\bkHelp\s*=)"));
    static const QRegularExpression literal(QStringLiteral(R"re("([a-z][a-z0-9_]*)")re"));
    QSet<QString> codes;
    QDirIterator it(kSource + QStringLiteral("/src/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int no = 0;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine());
            ++no;
            const QRegularExpressionMatch m = call.match(line);
            if (!m.hasMatch())
                continue;
            for (auto lit = literal.globalMatch(line, m.capturedStart()); lit.hasNext();) {
                const QRegularExpressionMatch l = lit.next();
                const QString code = l.captured(1);
                // A field read to find the code (the help editor's own list) is no code.
                if (line.left(l.capturedStart()).endsWith(QLatin1String("asString(QStringLiteral(")))
                    continue;
                if (!codes.contains(code))
                    where->append(code + QStringLiteral(" (") + QDir(kSource).relativeFilePath(path) +
                                  QLatin1Char(':') + QString::number(no) + QLatin1Char(')'));
                codes.insert(code);
            }
        }
    }
    for (const char* c : kIndirect)
        codes.insert(QLatin1String(c));
    return codes;
}

TEST(HelpCoverage, EveryAskedCodeHasADeliveredPage) {
    QStringList where;
    const QSet<QString> codes = askedCodes(&where);
    // The scan must see the well-known calls, or it is reading nothing.
    for (const char* known : {"main", "wells", "expcalc", "calctort"})
        ASSERT_TRUE(codes.contains(QLatin1String(known))) << known;
    QStringList missing;
    for (const QString& code : codes)
        if (!QFileInfo::exists(kSource + QStringLiteral("/sysdir/help/") + code + QStringLiteral(".html"))) {
            const QStringList at = where.filter(QRegularExpression(QLatin1Char('^') + code + QLatin1Char(' ')));
            missing << (at.isEmpty() ? code : at.front());
        }
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "help codes without a page in sysdir/help:\n  "
                                   << missing.join(QStringLiteral("\n  ")).toStdString();
}

// A page's links and its "Parent" button lead to delivered pages: a link to a
// code without a page shows "No help available".
TEST(HelpCoverage, LinksAndParentsNameDeliveredPages) {
    static const QRegularExpression link(QStringLiteral(R"re(href="about:([A-Za-z0-9_]+)")re"));
    static const QRegularExpression parent(QStringLiteral(R"(^parent:[ \t]*(\S*))"),
                                           QRegularExpression::MultilineOption);
    auto exists = [](const QString& code) {
        return QFileInfo::exists(kSource + QStringLiteral("/sysdir/help/") + code.toLower() + QStringLiteral(".html"));
    };
    QStringList broken;
    int pages = 0;
    QDirIterator it(kSource + QStringLiteral("/sysdir/help"), {QStringLiteral("*.html")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        ++pages;
        const QString text = QString::fromUtf8(f.readAll());
        const QString name = QFileInfo(f.fileName()).baseName();
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString code = m.next().captured(1);
            if (!exists(code))
                broken << name + QStringLiteral(" links to ") + code;
        }
        const QString up = parent.match(text).captured(1);
        if (!up.isEmpty() && !exists(up))
            broken << name + QStringLiteral(" has the parent ") + up;
    }
    EXPECT_GE(pages, 100);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QStringLiteral("\n")).toStdString();
}

} // namespace
