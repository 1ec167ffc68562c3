#include "shell/help.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/context.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <new>

namespace zelkor::shell {

using data::Dataset;
using data::translatetext;

namespace {

Dataset& helptable() {
    return data::table(QStringLiteral("help"));
}

QString cell(const Dataset& ds, const char* field) {
    return ds.fieldIndex(QLatin1String(field)) >= 0 ? ds.value(QLatin1String(field)).toString() : QString();
}

QDate dateCell(const Dataset& ds, const char* field) {
    return ds.fieldIndex(QLatin1String(field)) >= 0 ? ds.value(QLatin1String(field)).toDate() : QDate();
}

// Moves help to the page of code (capitals); false when there is none. The
// table is kept in the order of its index, "code".
bool findpage(Dataset& help, const QString& code) {
    if (!help.active() || help.fieldIndex(QStringLiteral("code")) < 0)
        return false;
    if (help.indexFieldNames().compare(QLatin1String("code"), Qt::CaseInsensitive) != 0)
        help.setIndexFieldNames(QStringLiteral("code"));
    return help.findKey({code});
}

} // namespace

QString helptexthtml(const QString& text) {
    QString t = text;
    // Lines break with LF here; CR LF (pages written elsewhere) is one break too.
    t.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    t.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    t.remove(QLatin1Char('\r'));
    static const char* const kTags[] = {"h1>", "h2>", "h3>", "h4>", "ul>", "ol>"};
    for (int pass = 0; pass < 2; ++pass)
        for (const char* tag : kTags)
            t.replace(QLatin1String(tag) + QLatin1String("<br>"), QLatin1String(tag));
    // The viewer runs nothing, but a script's text would show as page text.
    static const QRegularExpression script(QStringLiteral("<script\\b.*?(</script\\s*>|$)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    t.remove(script);
    return t;
}

QString missinghelphtml(const QString& code) {
    return QStringLiteral("<br><br><br><br><Center><h1>No help available for code : ") + code.toHtmlEscaped() +
           QStringLiteral("</h1></center>");
}

HelpPage helppage(const QString& helpcode) {
    HelpPage page;
    page.code = helpcode.trimmed().toUpper();
    if (page.code.isEmpty())
        page.code = QStringLiteral("MAIN");
    Dataset* help = data::store().find(QStringLiteral("help"));
    if (!help || !findpage(*help, page.code)) {
        page.html = missinghelphtml(page.code);
        return page;
    }
    page.found = true;
    page.title = cell(*help, "title").trimmed();
    page.parent = cell(*help, "parent").trimmed();
    page.html = helptexthtml(cell(*help, context().ftrans ? "translate" : "content"));
    return page;
}

QString helplinkcode(const QString& target) {
    const int at = int(target.indexOf(QLatin1String("about:"), 0, Qt::CaseInsensitive));
    const QString code = (at >= 0 ? target.mid(at + 6) : target.mid(5)).left(99).trimmed().toLower();
    if (code.isEmpty() || code == QLatin1String("blank"))
        return QString();
    return code;
}

Status addhelppage(const QString& code) {
    Dataset& help = helptable();
    if (!help.active())
        return Status::error(translatetext(QStringLiteral("The help table is not loaded")));
    help.append();
    help.setValue(QStringLiteral("code"), code.trimmed().toUpper());
    help.post();
    return data::savesys(help, QStringLiteral("help"));
}

QString helpexportname(const QDateTime& when) {
    return QStringLiteral("update_help_") + when.toString(QStringLiteral("yyMMdd-HHmm")) + QStringLiteral(".zkv");
}

Status exporthelp(const QDateTime& when, QString* file) {
    const QString dir = data::withSlash(context().sysdir());
    const QString dest = dir + helpexportname(when);
    if (Status st = data::filecopy(data::tablefile(dir, QStringLiteral("help")), dest); !st)
        return st;
    if (file)
        *file = dest;
    return Status::success();
}

HelpImport helpimportchoices() {
    HelpImport c;
    Dataset* lang = data::store().find(QStringLiteral("language"));
    if (!lang || !lang->active() || lang->isEmpty())
        return c;
    lang->first();
    c.english = lang->value(QStringLiteral("impcont")).isNull() || lang->asBoolean(QStringLiteral("impcont"));
    c.alternate = lang->value(QStringLiteral("imptrans")).isNull() || lang->asBoolean(QStringLiteral("imptrans"));
    const QString pages = lang->asString(QStringLiteral("pages")).trimmed().toUpper();
    if (pages == u"M" || pages == u"C")
        c.pages = pages[0];
    return c;
}

Status storehelpimportchoices(const HelpImport& choices) {
    Dataset* lang = data::store().find(QStringLiteral("language"));
    if (!lang || !lang->active())
        return Status::error(translatetext(QStringLiteral("The language table is not loaded")));
    if (lang->isEmpty()) {
        lang->append();
        lang->setValue(QStringLiteral("translate"), false);
    } else {
        lang->first();
        data::editrecord(*lang);
    }
    lang->setValue(QStringLiteral("impcont"), choices.english);
    lang->setValue(QStringLiteral("imptrans"), choices.alternate);
    lang->setValue(QStringLiteral("pages"), QString(choices.pages));
    data::postrecord(*lang);
    return data::savesys(*lang, QStringLiteral("language"));
}

namespace {

Status importfrom(const HelpImport& c, QString* reportFile);

} // namespace

Status importhelp(const HelpImport& c, QString* reportFile) {
    // The help table takes the imported pages only at the end: memory running
    // out on the way leaves it as it was.
    try {
        return importfrom(c, reportFile);
    } catch (const std::bad_alloc&) {
        return Status::error(translatetext(QStringLiteral("Nothing was imported from %1:")).arg(c.file) + u'\n' +
                             translatetext(QStringLiteral("there is not enough memory")));
    }
}

namespace {

Status importfrom(const HelpImport& c, QString* reportFile) {
    if (!c.english && !c.alternate)
        return Status::error(translatetext(QStringLiteral("No language selected")));
    if (c.pages == u'C' && !c.since.isValid())
        return Status::error(translatetext(QStringLiteral("Enter a valid date for changed pages")));
    const auto unreadable = [&c](const QString& why) {
        return Status::error(translatetext(QStringLiteral("Unable to read the import file ")) + c.file + u'\n' + why);
    };
    if (const QFileInfo info(c.file); info.isFile() && info.size() > kHelpFileMaxBytes)
        return unreadable(translatetext(QStringLiteral("At %1 MB it is larger than any help file (%2 MB)."))
                              .arg(info.size() >> 20)
                              .arg(kHelpFileMaxBytes >> 20));
    Dataset in(QStringLiteral("help"));
    if (Status st = in.loadFromFile(c.file); !st)
        return unreadable(st.message());
    if (in.isEmpty())
        return Status::error(translatetext(QStringLiteral("Import file is empty")));
    Dataset& help = helptable();
    if (!help.active())
        return Status::error(translatetext(QStringLiteral("The help table is not loaded")));
    if (help.editing()) // the editor posts its page first; a pending change is never dropped
        return Status::error(translatetext(QStringLiteral("Save the help page being edited first")));

    // Every field the import reads is there before anything changes.
    QStringList wanted{QStringLiteral("code"), QStringLiteral("title"), QStringLiteral("parent")};
    if (c.english)
        wanted << QStringLiteral("content") << QStringLiteral("contdate");
    if (c.alternate)
        wanted << QStringLiteral("translate") << QStringLiteral("transdate");
    QStringList lacking;
    for (const QString& f : wanted)
        if (in.fieldIndex(f) < 0 || help.fieldIndex(f) < 0)
            lacking << f;
    if (!lacking.isEmpty())
        return Status::error(
            translatetext(QStringLiteral("The import file %1 is not a help file: it lacks the fields")).arg(c.file) +
            u' ' + lacking.join(QStringLiteral(", ")));

    const QString report =
        QFileInfo(c.file).path() + QLatin1Char('/') + QFileInfo(c.file).completeBaseName() + QStringLiteral(".txt");
    QString text = QStringLiteral("Import report for ") + c.file + QStringLiteral("\r\n");

    // The pages are imported into a copy that replaces the table only when
    // every row went in and the report is written: all or nothing.
    Dataset work(QStringLiteral("help"));
    work.copyFrom(help);
    try {
        for (in.first(); !in.eof(); in.next()) {
            const QString code = cell(in, "code").trimmed().toUpper();
            if (code.isEmpty())
                continue;
            const bool exists = findpage(work, code);
            bool update = false;
            switch (c.pages.unicode()) {
            case 'M':
                update = !exists;
                break;
            case 'C':
                update = (c.english && dateCell(in, "contdate") >= c.since) ||
                         (c.alternate && dateCell(in, "transdate") >= c.since);
                break;
            default:
                update = true;
            }
            QString note = QStringLiteral("Not updated");
            if (update) {
                if (exists) {
                    work.edit();
                    note = QStringLiteral("Record updated");
                } else {
                    work.append();
                    work.setValue(QStringLiteral("code"), code);
                    work.setValue(QStringLiteral("title"), cell(in, "title"));
                    work.setValue(QStringLiteral("parent"), cell(in, "parent"));
                    note = QStringLiteral("New record added");
                }
                if (c.english) {
                    work.setValue(QStringLiteral("content"), in.value(QStringLiteral("content")));
                    work.setValue(QStringLiteral("contdate"), in.value(QStringLiteral("contdate")));
                }
                if (c.alternate) {
                    work.setValue(QStringLiteral("translate"), in.value(QStringLiteral("translate")));
                    work.setValue(QStringLiteral("transdate"), in.value(QStringLiteral("transdate")));
                }
                work.post();
            }
            text += code.leftJustified(12) + note + QStringLiteral("\r\n");
        }
    } catch (const DatasetError& e) {
        return Status::error(translatetext(QStringLiteral("Nothing was imported from %1:")).arg(c.file) + u'\n' +
                             e.message());
    }

    QSaveFile out(report);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        return Status::error(translatetext(QStringLiteral("Unable to write the import report ")) + report);
    help.takeFrom(work);
    if (reportFile)
        *reportFile = report;
    return Status::success();
}

} // namespace

} // namespace zelkor::shell
