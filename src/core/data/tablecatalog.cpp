#include "data/tablecatalog.h"

namespace zelkor::data {

namespace {

struct KindRow {
    const char* kind;
    const char* description;
    const char* family; // dr, hy or ss
};

const KindRow kKinds[] = {
    {"DF", "Drag risk on FF", "dr"},
    {"DW", "Drag risk on WOB", "dr"},
    {"DO", "Drag risk on Overpull", "dr"},
    {"DL", "Drag risk on HLF flow", "dr"},
    {"RF", "Reaming risk on FF", "dr"},
    {"RW", "Reaming risk on WOB", "dr"},
    {"RO", "Reaming risk on Overpull", "dr"},
    {"RR", "Reaming risk on RPM", "dr"},
    {"RS", "Reaming risk on ROP", "dr"},
    {"HF", "Hyd Risk on Flow", "hy"},
    {"HM", "Hyd Risk on Mud", "hy"},
    {"HS", "Hyd Risk on Hole Size", "hy"},
    {"HR", "Hyd Risk on Cuttings ROP", "hy"},
    {"HC", "Hyd Risk on Cuttings Diameter", "hy"},
    {"UV", "Surge Risk on String Velocity", "ss"},
    {"UM", "Surge Risk on Mud", "ss"},
    {"UH", "Surge Risk on Hole Size", "ss"},
    {"WV", "Swab Risk on String Velocity", "ss"},
    {"WM", "Swab Risk on Mud", "ss"},
    {"WH", "Swab Risk on Hole Size", "ss"},
};

const char* const kOthers[][3] = {
    {"PLANPATH", "Planning well path", "path"},          {"ACTPATH", "Actual well path", "path"},
    {"MDTAD", "Measured Torque and Drag data", "mdtad"}, {"MDHYD", "Measure Hydraulics Data", "mdhyd"},
    {"MDSAS", "Measure Surge and Swab Data", "mdsas"},   {"WOBINT", "WOB Intervals", "wobint"},
    {"OPLINT", "Overpull Intervals", "oplint"},          {"HLFINT", "Hyd Lift Intervals", "hlfint"},
    {"ROCKMECH", "Rock Mechanics", "rockmech"},
};

CatalogEntry entry(const QString& code, const QString& desc, const QString& def) {
    return CatalogEntry{code.leftJustified(13, ' ') + QStringLiteral("- ") + desc, def};
}

} // namespace

const std::vector<CatalogEntry>& tablecatalog() {
    static const std::vector<CatalogEntry> rows = [] {
        std::vector<CatalogEntry> r;
        for (const KindRow& k : kKinds) {
            QString fam = QString::fromLatin1(k.family);
            r.push_back(entry(QString::fromLatin1(k.kind) + "PROF", QString::fromLatin1(k.description) + ", Profile",
                              fam + "prof"));
            r.push_back(entry(QString::fromLatin1(k.kind) + "SURF", QString::fromLatin1(k.description) + ", Surface",
                              fam + "surf"));
        }
        for (const auto& o : kOthers)
            r.push_back(entry(QString::fromLatin1(o[0]), QString::fromLatin1(o[1]), QString::fromLatin1(o[2])));
        return r;
    }();
    return rows;
}

QString deftablename(const QString& name) {
    QString key = name.toUpper().leftJustified(10, ' ', true);
    QString result = name;
    for (const CatalogEntry& e : tablecatalog())
        if (e.text.startsWith(key))
            result = e.definition;
    return result;
}

QString resultdefname(const QString& name) {
    // "prof" or "surf" found first at the third letter.
    QString mid;
    if (name.indexOf(QLatin1String("prof")) == 2)
        mid = QStringLiteral("prof");
    else if (name.indexOf(QLatin1String("surf")) == 2)
        mid = QStringLiteral("surf");
    else
        return name;
    switch (name.at(0).unicode()) {
    case 'd':
    case 'r':
        return "dr" + mid;
    case 'h':
        return "hy" + mid;
    case 'u':
    case 'w':
        return "ss" + mid;
    default:
        return name;
    }
}

bool isresulttable(const QString& name) {
    if (name.size() != 6)
        return false;
    QString code = name.left(2).toUpper();
    QString mid = name.mid(2).toLower();
    if (mid != QLatin1String("prof") && mid != QLatin1String("surf"))
        return false;
    for (const KindRow& k : kKinds)
        if (code == QLatin1String(k.kind))
            return true;
    return false;
}

} // namespace zelkor::data
