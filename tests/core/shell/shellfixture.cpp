#include "core/shell/shellfixture.h"
#include "testpaths.h"

#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace zelkor::test {

using data::Dataset;

ShellFixture::ShellFixture() {
    sysdir_ = tmp_.path() + QStringLiteral("/sys/");
    QDir().mkpath(sysdir_);
    const QDir delivered(QStringLiteral(ZELKOR_SYSDIR_BUILD));
    // The delivered well list names the example well, whose directory is not
    // copied: the fixture starts with an empty register and adds its own wells.
    for (const QString& f : delivered.entryList({QStringLiteral("*.zkv")}, QDir::Files))
        if (f != QLatin1String("wells.zkv"))
            QFile::copy(delivered.filePath(f), sysdir_ + f);
    resetsession();
    data::getdirectories(data::Directories{sysdir_, {}, {}, {}, {}});
    data::initdatasets();
}

QString ShellFixture::path(const QString& relative) const {
    return data::withSlash(tmp_.path() + '/' + relative);
}

void ShellFixture::addwell(const QString& code, const QString& name, const QString& directory, const QString& lastscen,
                           const QList<ScenarioRow>& scenarios, const QString& units) {
    const QString dir = data::withSlash(directory.trimmed());
    QDir().mkpath(dir);
    Dataset wells(QStringLiteral("wells"));
    data::definetable(wells, QStringLiteral("wells"));
    data::loadfrom(wells, QStringLiteral("wells"), sysdir_);
    wells.append();
    wells.setValue("code", code);
    wells.setValue("name", name);
    wells.setValue("directory", directory);
    wells.setValue("lastscen", lastscen);
    wells.setValue("units", units);
    wells.post();
    data::saveto(wells, QStringLiteral("wells"), sysdir_);

    Dataset hdr(QStringLiteral("wellhdr"));
    data::definetable(hdr, QStringLiteral("wellhdr"));
    hdr.append();
    hdr.setValue("code", code);
    hdr.setValue("units", units);
    hdr.post();
    data::saveto(hdr, QStringLiteral("wellhdr"), dir);

    Dataset list(QStringLiteral("scenlist"));
    data::definetable(list, QStringLiteral("scenlist"));
    for (const ScenarioRow& s : scenarios) {
        list.append();
        list.setValue("code", s.code);
        list.setValue("type", s.type);
        list.setValue("desc", s.desc);
        list.post();
    }
    data::saveto(list, QStringLiteral("scenlist"), dir);
}

void ShellFixture::setlastwell(const QString& code) {
    Dataset control(QStringLiteral("control"));
    data::definetable(control, QStringLiteral("control"));
    data::loadfrom(control, QStringLiteral("control"), sysdir_);
    control.first();
    control.edit();
    control.setValue("last_well", code);
    control.post();
    data::saveto(control, QStringLiteral("control"), sysdir_);
}

void ShellFixture::resetsession() {
    shell::resetcontext();
    shell::panel() = shell::Panel{};
    shell::sessionhooks() = shell::SessionHooks{};
    data::setUnitsSaver(nullptr);
}

QStringList filesunder(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace zelkor::test
