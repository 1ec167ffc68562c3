/*
 * Works out where a well's data directory lies, writes and reads the header file kept in it, and
 * enters the well in the register table. A directory format is split at its slashes, each token is
 * replaced by the well's own text, and the pieces are joined again; the same format can also be
 * taken apart into a parent and five levels for editing and put back together. Importing a well
 * takes two calls in order: reading its header fills a table and a directory, and both are then
 * handed to registration. Failures come back as a Status carrying the translated message.
 */
#include "shell/wellregister.h"

#include "data/sink.h"
#include "data/store.h"
#include "shell/session.h"

#include <QDir>
#include <QFileInfo>

namespace zelkor::shell {

using data::Dataset;
using data::translatetext;

// Judges the trimmed text, so a caller must build its path from the trimmed text too. A maxLength
// of 0 or less means no limit; `what` names the item at the start of each message.
Status checkfilecode(const QString& code, int maxLength, const QString& what) {
    const QString t = code.trimmed();
    if (t.isEmpty())
        return Status::error(translatetext(what) + ' ' + translatetext(QStringLiteral("must be entered")));
    if (maxLength > 0 && t.size() > maxLength)
        return Status::error(translatetext(what) + ' ' + translatetext(QStringLiteral("is longer than")) + ' ' +
                             QString::number(maxLength) + ' ' + translatetext(QStringLiteral("characters")));
    bool control = false;
    for (QChar c : t)
        if (c.unicode() < 32 || c.unicode() == 127)
            control = true;
    if (control || t.contains('/') || t.contains('\\') || t.contains(QLatin1String("..")) || t.startsWith('.'))
        return Status::error(translatetext(what) + ' ' + t + ' ' +
                             translatetext(QStringLiteral("cannot name a directory: it must not contain / \\ .. or "
                                                          "control characters, nor start with a dot")));
    return Status::success();
}

namespace {

// One component of a directory format, resolved; an empty text when it stands
// for nothing.
Status getsub(const QString& component, const QString& appdir, const WellNames& w, QString& value) {
    const QString key = component.trimmed().toLower();
    QString v;
    const QString* token = nullptr;
    if (key == QLatin1String("<system>")) {
        v = appdir;
    } else if (key == QLatin1String("<code>")) {
        token = &w.code;
    } else if (key == QLatin1String("<name>")) {
        token = &w.name;
    } else if (key == QLatin1String("<field>")) {
        token = &w.field;
    } else if (key == QLatin1String("<location>")) {
        token = &w.location;
    } else if (key == QLatin1String("<operator>")) {
        token = &w.operatorName;
    } else {
        // Folder names keep their case: the file system tells them apart.
        v = component.trimmed();
    }
    // A well's text must stay one folder name: a field called "A/B" is refused here instead of
    // adding a level. A blank value skips the check and goes back empty, which getdefdir takes as
    // "no directory yet".
    if (token) {
        v = token->trimmed();
        if (!v.isEmpty()) {
            Status st = checkfilecode(v, 0, component.trimmed());
            if (!st)
                return st;
        }
    }
    // appdir may end in "/", and joining the parts would then double it.
    if (v.endsWith('/'))
        v.chop(1);
    value = v;
    return Status::success();
}

} // namespace

// Success with an empty directory means the format cannot be resolved yet, for example while the
// well has no field name, so callers must test the text as well as the Status. With
// "<system>/<field>/<code>", appdir "/opt/z/", field "North" and code "W1" the result is
// "/opt/z/North/W1".
Status getdefdir(const QString& dirfmt, const QString& appdir, const WellNames& well, QString& directory) {
    directory.clear();
    QString fmt = dirfmt.trimmed();
    fmt.replace('\\', '/');
    if (fmt.isEmpty()) {
        const QString code = well.code.trimmed();
        if (code.isEmpty())
            return Status::success();
        Status st = checkfilecode(code, 0, QStringLiteral("<code>"));
        if (!st)
            return st;
        directory = data::withSlash(appdir) + code;
        return Status::success();
    }
    if (!fmt.contains('/'))
        return Status::success();
    const QStringList parts = fmt.split('/');
    QStringList resolved;
    for (int i = 0; i < parts.size(); ++i) {
        // A leading "/" is the root of an absolute parent.
        if (i == 0 && parts[i].isEmpty()) {
            // The empty first part makes the join begin with "/"; sent through getsub it would
            // count as a blank value and end the whole resolution.
            resolved << QString();
            continue;
        }
        QString v;
        Status st = getsub(parts[i], appdir, well, v);
        if (!st)
            return st;
        if (v.isEmpty())
            return Status::success();
        resolved << v;
    }
    directory = resolved.join('/');
    return Status::success();
}

// mkpath also creates missing parents and succeeds when the directory already exists.
Status createwelldir(const QString& directory) {
    if (directory.trimmed().isEmpty() || !QDir().mkpath(directory))
        return Status::error(translatetext(QStringLiteral("Unable to create new directory")) + QStringLiteral(" : ") +
                             directory);
    return Status::success();
}

// Builds a fresh one-record header from the current row of `well`, copying just the fields both
// tables have. A blank directory writes nothing and still counts as success.
Status save_whd(const Dataset& well, const QString& directory) {
    if (directory.trimmed().isEmpty())
        return Status::success();
    Dataset whd(QStringLiteral("wellhdr"));
    if (!data::definetable(whd, QStringLiteral("wellhdr")))
        return Status::error(translatetext(QStringLiteral("Field definition not found for ")) + "wellhdr");
    whd.append();
    for (const char* name : {"code", "name", "field", "location", "operator", "rig", "analyst", "units", "lastscen",
                             "lasttype", "rpttime", "logo", "date"}) {
        const QString f = QString::fromLatin1(name);
        if (whd.findField(f) && well.findField(f))
            whd.setValue(f, well.value(f));
    }
    whd.post();
    return data::saveto(whd, QStringLiteral("wellhdr"), data::withSlash(directory));
}

// The directory is taken from the chosen file's path and is set even when loading then fails. On
// success the cursor stands on the first record, the one registerwell reads.
Status readwellheader(const QString& file, Dataset& whd, QString& directory) {
    const QFileInfo info(file);
    if (info.fileName().toLower() != QLatin1String("wellhdr.zkv"))
        return Status::error(translatetext(QStringLiteral("Invalid file selected - must select")) +
                             QStringLiteral(" \"wellhdr.zkv\""));
    directory = data::withSlash(info.absolutePath());
    if (!data::definetable(whd, QStringLiteral("wellhdr")))
        return Status::error(translatetext(QStringLiteral("Field definition not found for ")) + "wellhdr");
    Status st = data::loadfrom(whd, QStringLiteral("wellhdr"), directory);
    if (!st)
        return st;
    whd.first();
    return Status::success();
}

Status registerwell(Dataset& whd, const QString& directory) {
    if (!whd.active())
        return Status::error(translatetext(QStringLiteral("No well header read")));
    // An edit still pending in the header must be posted before its code is read and the table
    // saved.
    whd.postIfNeeded();
    const QString code = whd.asString("code").trimmed().toUpper();
    Status st = checkfilecode(code, 10, QStringLiteral("Well code"));
    if (!st)
        return st;
    // The header is saved before the register is touched, so a failed write leaves the register as
    // it was.
    st = data::saveto(whd, QStringLiteral("wellhdr"), directory);
    if (!st)
        return st;
    Dataset& wells = data::table(QStringLiteral("wells"));
    wells.setIndexFieldNames(QStringLiteral("code"));
    // A code already registered has its row overwritten, so importing a well twice gives no second
    // row.
    if (wells.findKey({code})) {
        wells.edit();
    } else {
        wells.append();
        wells.setValue("code", code);
    }
    wells.setValue("directory", registereddirectory(directory));
    for (const char* name :
         {"name", "field", "location", "operator", "rig", "analyst", "units", "lastscen", "rpttime", "logo", "date"})
        wells.setValue(QString::fromLatin1(name), whd.value(QString::fromLatin1(name)));
    wells.post();
    return data::savesys(wells, QStringLiteral("wells"));
}

// "D:/wells/<field>/<code>" gives parent "D:/wells", level 1 "<field>" and level 2 "<code>", while
// "D:/<code>" gives parent "D:/" and level 1 "<code>".
DirFormat parsedirfmt(const QString& dirfmt) {
    DirFormat f;
    f.levels = {QStringLiteral("<code>"), QString(), QString(), QString(), QString()};
    QString fmt = dirfmt.trimmed();
    fmt.replace('\\', '/');
    if (fmt.isEmpty())
        return f;
    QStringList parts = fmt.split('/');
    int next = 1;
    const QString first = parts.front().trimmed();
    if (first.toLower() == QLatin1String("<system>")) {
        f.system = true;
    } else if ((first.isEmpty() || first.endsWith(':')) && parts.size() == 2) {
        // One folder right below the root (or a drive): the root is the parent.
        f.system = false;
        f.parent = first + '/';
    } else if ((first.isEmpty() || first.endsWith(':')) && parts.size() > 2) {
        // An absolute parent: the root (or a drive) and the folder below it.
        f.system = false;
        f.parent = first + '/' + parts[1].trimmed();
        next = 2;
    } else {
        // With any other start the format is not taken apart, and level 1 stays "<code>".
        return f;
    }
    for (int level = 0; level < 5; ++level) {
        const int i = next + level;
        if (i >= parts.size()) {
            if (level > 0)
                f.levels[size_t(level)].clear();
            continue;
        }
        const QString c = parts[i].trimmed();
        const QString key = c.toLower();
        static const QStringList tokens = {"<code>", "<name>", "<field>", "<location>", "<operator>"};
        // Tokens are stored in lower case, as getsub compares them; other folder names keep their
        // case.
        f.levels[size_t(level)] = tokens.contains(key) ? key : c;
    }
    return f;
}

// dirfmt is written on success only. Blank levels after the first are skipped and the later ones
// move up: "<field>", blank, "<code>" under the system directory gives "<system>/<field>/<code>".
Status builddirfmt(const DirFormat& format, QString& dirfmt) {
    QString parent = format.system ? QStringLiteral("<system>") : format.parent.trimmed();
    if (parent.isEmpty())
        return Status::error(translatetext(QStringLiteral("Enter parent directory or select System")));
    if (parent.endsWith('/') && parent.size() > 1)
        parent.chop(1);
    const QString level1 = format.levels[0].trimmed();
    if (level1.isEmpty())
        return Status::error(translatetext(QStringLiteral("Enter level 1 subdirectory name or select from choices")));
    // A parent of "/" is replaced by an empty text, since the added slash already stands for the
    // root: "/" and "<code>" give "/<code>", not "//<code>".
    QString fmt = (parent == QLatin1String("/") ? QString() : parent) + '/' + level1;
    for (int level = 1; level < 5; ++level) {
        const QString l = format.levels[size_t(level)].trimmed();
        if (l.isEmpty())
            continue;
        fmt += '/' + l;
        // A slash left at the end would make an empty last component, for which getdefdir returns
        // no directory.
        if (fmt.endsWith('/'))
            fmt.chop(1);
    }
    dirfmt = fmt;
    return Status::success();
}

} // namespace zelkor::shell
