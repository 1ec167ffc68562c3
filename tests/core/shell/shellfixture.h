#pragma once
// A start-up directory made from the delivered data, with wells and scenarios
// registered through the store, for the session and main window tests.

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace zelkor::test {

struct ScenarioRow {
    QString code;
    QString type;
    QString desc;
};

class ShellFixture {
public:
    ShellFixture();
    // The start-up directory, ending in "/".
    QString sysdir() const { return sysdir_; }
    // A directory under the fixture's root, ending in "/".
    QString path(const QString& relative) const;
    // Registers a well (its directory made, its header and scenario list written).
    // directory is stored as given (trailing blanks and all).
    void addwell(const QString& code, const QString& name, const QString& directory, const QString& lastscen,
                 const QList<ScenarioRow>& scenarios, const QString& units = QString());
    // Sets the control record's last_well.
    void setlastwell(const QString& code);
    // Resets the context, panel and hooks of the session to a fresh program.
    static void resetsession();

private:
    QTemporaryDir tmp_;
    QString sysdir_;
};

// The names of the files in a directory (recursively, relative), sorted.
QStringList filesunder(const QString& dir);

} // namespace zelkor::test
