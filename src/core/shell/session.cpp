#include "shell/session.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/translate.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace zelkor::shell {

using data::Dataset;

namespace {

QString tr(const char* text) {
    return data::translatetext(QString::fromUtf8(text));
}

// A field's text without trailing blanks; "" when the table lacks the field.
QString textOf(const Dataset& ds, const char* field) {
    const data::Field* f = ds.findField(QString::fromLatin1(field));
    return f ? data::rtrim(f->asString()) : QString();
}

void setIfPresent(Dataset& ds, const char* field, const QVariant& value) {
    if (data::Field* f = ds.findField(QString::fromLatin1(field)))
        f->setValue(value);
}

// Brings every directory of the context to its closing "/".
void normalizedirs() {
    data::getdirectories(data::store().dirs);
}

void changed() {
    if (sessionhooks().contextChanged)
        sessionhooks().contextChanged();
}

bool closechildren() {
    return !sessionhooks().closeallforms || sessionhooks().closeallforms();
}

// Positions a table on the first row whose "code" is the given code.
bool findcode(Dataset& ds, const QString& code) {
    if (code.isEmpty() || !ds.active() || !ds.findField(QStringLiteral("code")))
        return false;
    if (ds.indexFieldNames().compare(QLatin1String("code"), Qt::CaseInsensitive) != 0)
        ds.setIndexFieldNames(QStringLiteral("code"));
    return ds.findKey({code});
}

void emptytable(const QString& name) {
    if (Dataset* ds = data::store().find(name); ds && ds->active())
        ds->emptyDataSet();
}

// A code that becomes a directory name must stay inside its parent (D10).
bool safedirname(const QString& code) {
    if (code.trimmed().isEmpty() || code.startsWith('.') || code.contains('/') || code.contains('\\') ||
        code.contains(QLatin1String("..")))
        return false;
    for (QChar c : code)
        if (c.unicode() < 32)
            return false;
    return true;
}

// No scenario is current: nothing may be read from or written into the
// scenario directory of another well (D7).
void clearscenario() {
    Context& c = context();
    c.scenname.clear();
    c.scendir().clear();
    c.bakdir().clear();
    panel().labscen.clear();
    panel().scenIndex = -1;
    normalizedirs();
    if (data::store().created)
        for (const QString& n : data::store().scenarioTables())
            emptytable(n);
    data::setjointlength(0);
}

// No well is current: its header and scenario list come out empty.
void clearwell() {
    Context& c = context();
    c.welldir().clear();
    c.scentype().clear();
    panel().labwell.clear();
    emptytable(QStringLiteral("wellhdr"));
    emptytable(QStringLiteral("scenlist"));
}

} // namespace

// ---------------------------------------------------------------------------
// Identity and start-up checks

QString appversion() {
    return QStringLiteral("1") + QLocale().decimalPoint() + QStringLiteral("69q");
}

QString maincaption() {
    return QStringLiteral("Zelkor ") + appversion();
}

QString startupdir(const QString& dir) {
    return dir.endsWith('/') ? dir : dir + '/';
}

QStringList requiredfiles() {
    return {QStringLiteral("control.zkv"), QStringLiteral("tables.zkv"), QStringLiteral("fields.zkv"),
            QStringLiteral("indexes.zkv")};
}

Status checkstartupdir(const QString& appdir) {
    for (const QString& file : requiredfiles()) {
        const QString name = file.chopped(4);
        if (QFileInfo::exists(data::tablefile(appdir, name)))
            continue;
        const char* first = file == QLatin1String("control.zkv")
                                ? "Control.zkv does not exist in the start up directory"
                                : "Data definition files do not exist in the start up directory";
        // The platform's message boxes broke lines at carriage returns; a blank line here.
        const QString sep = QStringLiteral("\n\n");
        return Status::error(
            tr(first) + QStringLiteral(" : ") + appdir + sep +
            tr("You may have moved your ZELKOR.EXE file to the desk top or different directory") + sep +
            tr("If you started from a desk top icon, make sure it is a shortcut and not the actual ZELKOR.EXE file") +
            sep + tr("ZELKOR will now shut down"));
    }
    return Status::success();
}

QString shortdateformatfor(const QString& localeFormat) {
    const QString f = localeFormat.toUpper();
    // Positions from 1; a missing letter counts as 0, so a format with a day
    // and no month reads as month first.
    const int m = f.indexOf('M') + 1;
    const int d = f.indexOf('D') + 1;
    return m < d ? QStringLiteral("m/d/yy") : QStringLiteral("d/m/yy");
}

void readmodes() {
    Context& c = context();
    c.developer = QFileInfo::exists(c.appdir() + QStringLiteral("zelkor.dpr"));
    c.translator = QFileInfo::exists(c.appdir() + QStringLiteral("translator.txt"));
}

// ---------------------------------------------------------------------------
// Settings

Dataset& controlrecord() {
    static Dataset table1(QStringLiteral("control"));
    return table1;
}

void readcontrol() {
    Context& c = context();
    Dataset& t = controlrecord();
    if (!data::definetable(t, QStringLiteral("control")))
        return;
    data::reportfailure(data::loadsys(t, QStringLiteral("control")));
    t.first();
    if (t.isEmpty()) {
        t.append();
        t.post();
    }
    c.dirfmt = textOf(t, "dirfmt");
    if (c.dirfmt.trimmed().isEmpty())
        c.dirfmt = QStringLiteral("<system>/<code>");
    c.wellname = textOf(t, "last_well");
    if (const data::Field* f = t.findField(QStringLiteral("fontsel")))
        c.fontsel = f->asBoolean();
    if (const data::Field* f = t.findField(QStringLiteral("fontsize")))
        c.fontsize = f->asInteger();
}

Status writecontrol() {
    const Context& c = context();
    Dataset& t = controlrecord();
    if (!t.active())
        return Status::error(tr("The control record has no definition; control.zkv was not written"));
    try {
        t.first();
        if (t.isEmpty())
            t.append();
        else
            data::editrecord(t);
        setIfPresent(t, "last_well", c.wellname);
        setIfPresent(t, "dirfmt", c.dirfmt);
        setIfPresent(t, "fontsel", c.fontsel);
        setIfPresent(t, "fontsize", c.fontsize);
        t.post();
    } catch (const DatasetError& e) {
        if (t.editing())
            t.cancel();
        return Status::error(e.message());
    }
    return data::savesys(t, QStringLiteral("control"));
}

void readlanguage() {
    Context& c = context();
    c.ftrans = false;
    languagemode() = LanguageMode{};
    if (!QFileInfo::exists(data::tablefile(c.sysdir(), QStringLiteral("language"))))
        return;
    data::splashmsg(tr("Setting Language"));
    // The names are shown before the tables load, so the record is read first on its own.
    QString lang, alang;
    Dataset rec(QStringLiteral("language"));
    if (data::definetable(rec, QStringLiteral("language"))) {
        // A file that cannot be read is named once, by loadlanguage below.
        (void)data::loadsys(rec, QStringLiteral("language"));
        rec.first();
        lang = textOf(rec, "language");
        alang = textOf(rec, "altlang");
    }
    data::splashmsg(tr("Loading language data for") + ' ' + lang + ' ' + alang);
    data::loadlanguage();
    installTranslation();
}

void startsession() {
    Context& c = context();
    c.wellname.clear();
    normalizedirs();
    data::splashmsg(tr("Creating data sets"));
    data::initdatasets();
    data::splashmsg(tr("Reading Control file"));
    readcontrol();
    readlanguage();
    data::splashmsg(tr("Setting units"));
    data::initunits();
    data::splashmsg(tr("Loading Libraries"));
    data::loadlibraries();
    data::splashmsg(tr("Loading Wells"));
    loadwells();
}

// ---------------------------------------------------------------------------
// Current well and scenario

Panel& panel() {
    static Panel p;
    return p;
}

SessionHooks& sessionhooks() {
    static SessionHooks h;
    return h;
}

QString scenentry(const QString& code, const QString& type) {
    return data::padr(code, 20) +
           (type == QLatin1String("A") ? QStringLiteral(" - Analysis") : QStringLiteral(" - Planning"));
}

QString entrycode(const QString& entry) {
    return data::rtrim(entry.left(20));
}

void loadwells() {
    Dataset& wells = data::table(QStringLiteral("wells"));
    data::reportfailure(data::loadsys(wells, QStringLiteral("wells")));
    Panel& p = panel();
    p.wells.clear();
    p.wellIndex = -1;
    if (wells.active() && wells.findField(QStringLiteral("code")))
        for (wells.first(); !wells.eof(); wells.next()) {
            const QString code = textOf(wells, "code");
            if (code == context().wellname)
                p.wellIndex = int(p.wells.size());
            p.wells << code;
        }
    // As a drop-down list shows it: no entry selected reads as no text.
    selectwell(p.wellIndex >= 0 ? p.wells[p.wellIndex] : QString());
}

namespace {
const QString kSystemToken = QStringLiteral("<system>");
}

QString registereddirectory(const QString& directory) {
    const QString sys = context().appdir();
    if (sys.isEmpty() || directory.trimmed().isEmpty() || directory.startsWith(u'<'))
        return directory;
    const QString dir = QDir::cleanPath(QDir(sys).absoluteFilePath(directory.trimmed()));
    const QString root = QDir::cleanPath(QDir(sys).absolutePath());
    if (dir == root)
        return kSystemToken;
    if (dir.startsWith(root + u'/'))
        return kSystemToken + dir.mid(root.size());
    return directory;
}

QString welldirectory(const QString& registered) {
    QString dir = registered;
    while (dir.endsWith(' '))
        dir.chop(1);
    if (dir.isEmpty())
        return QString();
    if (dir.compare(kSystemToken, Qt::CaseInsensitive) == 0)
        dir = context().appdir();
    else if (dir.startsWith(kSystemToken + u'/', Qt::CaseInsensitive))
        dir = data::withSlash(context().appdir()) + dir.mid(kSystemToken.size() + 1);
    if (QDir::isRelativePath(dir) && !context().appdir().isEmpty())
        dir = data::withSlash(context().appdir()) + dir;
    return data::withSlash(dir);
}

bool selectwell(const QString& code) {
    if (!closechildren()) {
        changed();
        return false;
    }
    Context& c = context();
    Panel& p = panel();
    c.wellname = data::rtrim(code);
    Dataset& wells = data::table(QStringLiteral("wells"));
    QString units;
    const bool found = findcode(wells, c.wellname);
    if (found) {
        p.labwell = textOf(wells, "name");
        c.welldir() = welldirectory(textOf(wells, "directory"));
        c.scentype() = textOf(wells, "lasttype");
        c.scenname = textOf(wells, "lastscen");
        units = textOf(wells, "units");
    } else {
        // A code outside the register opens no well: keeping the previous
        // well's directory would let editors write into its scenario (D7).
        clearwell();
    }
    p.wellIndex = int(p.wells.indexOf(c.wellname));

    Dataset& control = controlrecord();
    if (control.active() && control.findField(QStringLiteral("last_well"))) {
        control.first();
        if (control.isEmpty())
            control.append();
        else
            data::editrecord(control);
        control.setValue(QStringLiteral("last_well"), c.wellname);
        control.post();
    }

    normalizedirs();
    if (c.welldir().isEmpty())
        emptytable(QStringLiteral("wellhdr"));
    else
        data::reportfailure(data::loadwell(data::table(QStringLiteral("wellhdr")), QStringLiteral("wellhdr")));
    loadscenarios();
    if (found) {
        data::reportfailure(data::applywellunits(units));
    } else {
        // No row to keep the string in: first options, nothing written (the
        // saver would otherwise write into whatever row the cursor is on).
        data::units().unitsstr.clear();
        data::setunits(QString());
    }
    data::clearresults();
    changed();
    return true;
}

bool cbowellchange() {
    return selectwell(context().wellname);
}

void loadscenarios() {
    data::splashmsg(QStringLiteral("Loading scenarios"));
    Context& c = context();
    Panel& p = panel();
    Dataset& list = data::table(QStringLiteral("scenlist"));
    if (c.welldir().isEmpty())
        emptytable(QStringLiteral("scenlist"));
    else
        data::reportfailure(data::loadwell(list, QStringLiteral("scenlist")));
    p.scenarios.clear();
    int selected = 0;
    if (list.active() && list.findField(QStringLiteral("code")))
        for (list.first(); !list.eof(); list.next()) {
            const QString code = textOf(list, "code");
            if (code == c.scenname)
                selected = int(p.scenarios.size());
            p.scenarios << scenentry(code, textOf(list, "type"));
        }
    if (p.scenarios.isEmpty()) {
        clearscenario();
        return;
    }
    p.scenIndex = selected;
    selectscenario(entrycode(p.scenarios[selected]));
}

bool selectscenario(const QString& code) {
    Context& c = context();
    if (c.wellname.trimmed().isEmpty())
        return false;
    if (!closechildren()) {
        changed();
        return false;
    }
    const QString scen = data::rtrim(code);
    Dataset& list = data::table(QStringLiteral("scenlist"));
    if (!findcode(list, scen)) {
        clearscenario();
        changed();
        return false;
    }
    if (!safedirname(scen)) {
        data::showmessage(tr("The scenario code cannot be used as a directory name: ") + scen);
        clearscenario();
        changed();
        return false;
    }
    Panel& p = panel();
    c.scenname = scen;
    p.labscen = textOf(list, "desc");
    c.scendir() = c.welldir() + scen + '/';
    for (int i = 0; i < p.scenarios.size(); ++i)
        if (entrycode(p.scenarios[i]) == scen)
            p.scenIndex = i;

    Dataset& wells = data::table(QStringLiteral("wells"));
    if (findcode(wells, c.wellname) && wells.findField(QStringLiteral("lastscen"))) {
        data::editrecord(wells);
        wells.setValue(QStringLiteral("lastscen"), scen);
        wells.post();
        data::reportfailure(data::savesys(wells, QStringLiteral("wells")));
    }

    c.bakdir() = c.scendir() + QStringLiteral("backup/");
    if (!QDir().mkpath(c.bakdir())) {
        // Without its directory every table of the scenario would fail to save.
        data::showmessage(tr("The scenario directory could not be created: ") + c.scendir());
        clearscenario();
        changed();
        return false;
    }
    normalizedirs();
    data::splashmsg(QStringLiteral("Loading data"));
    data::loadscenario();
    data::splashmsg(QStringLiteral("Loading plot definitions"));
    data::loadplotdefs();
    data::splashmsg(QStringLiteral("Clearing calculated data"));
    data::clearresults();
    Dataset& scenario = data::table(QStringLiteral("scenario"));
    double jointlen = 0;
    if (scenario.active() && !scenario.isEmpty() && scenario.findField(QStringLiteral("jointlen")))
        jointlen = data::vartofloat(scenario.value(QStringLiteral("jointlen")));
    data::setjointlength(jointlen);
    changed();
    return true;
}

void reloadwell() {
    // The register has just closed: take the well it left current. One
    // selection does it; selecting a second time would load the same tables again.
    loadwells();
}

void requestwellreload() {
    if (sessionhooks().wellReload)
        sessionhooks().wellReload();
    else
        reloadwell();
}

Status saveunitsofwell() {
    Context& c = context();
    const QString units = data::getunits();
    Dataset& wells = data::table(QStringLiteral("wells"));
    if (findcode(wells, c.wellname) && wells.findField(QStringLiteral("units"))) {
        data::editrecord(wells);
        wells.setValue(QStringLiteral("units"), units);
        wells.post();
    }
    Dataset& hdr = data::table(QStringLiteral("wellhdr"));
    if (hdr.active() && !hdr.isEmpty() && hdr.findField(QStringLiteral("units"))) {
        hdr.first();
        data::editrecord(hdr);
        hdr.setValue(QStringLiteral("units"), units);
        hdr.post();
    }
    QStringList failed;
    if (Status st = data::savesys(wells, QStringLiteral("wells")); !st)
        failed << st.message();
    if (!c.welldir().isEmpty())
        if (Status st = data::savewell(hdr, QStringLiteral("wellhdr")); !st)
            failed << st.message();
    return failed.isEmpty() ? Status::success() : Status::error(failed.join(u'\n'));
}

Status savewells() {
    Dataset& wells = data::table(QStringLiteral("wells"));
    if (!wells.active())
        return Status::error(tr("The well register has no definition; wells.zkv was not written"));
    data::postrecord(wells);
    wells.mergeChangeLog();
    return data::savesys(wells, QStringLiteral("wells"));
}

} // namespace zelkor::shell
