#pragma once

// The inputs of the calculation engines (torque and drag, hydraulics, swab and
// surge ...) as plain values: one snapshot of the scenario record and of the
// wellbore, fluid and library tables, taken from the global tables on the user
// interface thread by the read...() functions below. An engine's load and
// calculation read only these values, so tests build them in a few lines and a
// run can compute on a worker thread while the tables stay where they are.
//
// Everything is in the stored oilfield units of the tables: depths and lengths
// in ft, diameters in in, mud weights and densities in ppg, air weights in
// lb/ft, moduli and yields in psi, areas in in^2. A null field reads as 0,
// false or "" (vartofloat, vartobool, vartotext), as the engines expect.

#include "calc/progarray.h"
#include "wellbore/pathcalcs.h"
#include "wellbore/surveycalcs.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::calc {

// The scenario record, every field by its lower-case name.
class ScenarioValues {
public:
    QVariant value(const QString& name) const { return fields_.value(name.toLower()); }
    bool has(const QString& name) const { return fields_.contains(name.toLower()); }
    double num(const QString& name) const;   // vartofloat: null and absent read 0
    int integer(const QString& name) const;  // vartoint
    bool flag(const QString& name) const;    // vartobool
    QString text(const QString& name) const; // vartotext
    void set(const QString& name, const QVariant& v) { fields_.insert(name.toLower(), v); }
    // A field of a five-case series: prefix followed by the case number 1..5.
    double caseNum(const QString& prefix, int caseNo) const { return num(prefix + QString::number(caseNo)); }
    // The five cases of a series: prefix1 .. prefix5.
    std::array<double, 5> caseSeries(const QString& prefix) const {
        std::array<double, 5> values{};
        for (int k = 0; k < 5; ++k)
            values[std::size_t(k)] = caseNum(prefix, k + 1);
        return values;
    }
    // Visits every field as (lower-case name, value).
    template <class F> void forEach(F f) const {
        for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
            f(it.key(), it.value());
    }

private:
    QHash<QString, QVariant> fields_;
};

// A survey station of `path` (also `planpath`, `actpath`), as the survey engine reads it.
using SurveyStation = wellbore::SurveyStation;

// `hole`: one row per interval, ordered by the top of the interval.
struct HoleRow {
    double depth = 0.0; // top of the interval, ft
    double diam = 0.0;  // in
    bool calc = false;
};

// `ffprof`: friction factors by the top of the interval they hold from.
struct FrictionRow {
    double depth = 0.0;
    bool calc = false; // the interval takes the friction-factor case series
    double puff = 0.0; // pick-up
    double soff = 0.0; // slack-off
    double tqff = 0.0; // torque
};

// The six Fann dial readings at 600, 300, 200, 100, 6 and 3 rpm.
using FannReadings = std::array<double, 6>;

// `annwts`: annulus fluid by the top of the interval it fills.
struct AnnulusWeightRow {
    double depth = 0.0;
    double fillwt = 0.0; // ppg
    double mudwt = 0.0;
    FannReadings fann{};
    bool calc = false;
};

// `fillwts`: the fluid inside the string, from the bit upward, by length.
struct FillWeightRow {
    double pos = 0.0;
    double length = 0.0; // ft of string this fluid fills
    double fillwt = 0.0; // ppg
    FannReadings fann{};
    bool sealed = false;
};

// A fluid profile by depth: `anncirc`, `fillcirc`, `ssmde`, `srgcol`, `swbcol`.
struct FluidRow {
    double depth = 0.0;
    double mudwt = 0.0;
    FannReadings fann{};
};

// `reamint`: reaming intervals.
struct ReamRow {
    double depth = 0.0;
    bool reaming = false;
    double rpm = 0.0;
    double rop = 0.0;
};

// `casing`: the casing strings of the well.
struct CasingRow {
    double top = 0.0;
    double bot = 0.0;
    double pod = 0.0;
    double pid = 0.0;
    bool visible = false;
    QString desc;
};

// `matlib`: a material of the library.
struct MaterialRow {
    QString code;
    double youngs = 0.0;  // psi
    double density = 0.0; // ppg
    double modrig = 0.0;  // modulus of rigidity, psi
};

// `grades`: a pipe grade of a material.
struct GradeRow {
    QString material;
    QString code;
    double minyield = 0.0; // psi
    double youngs = 0.0;
};

// `string`: one section of the drill string, rows from the bit upward.
struct StringRow {
    double seq = 0.0;
    QString type, desc;
    double length = 0.0, cumlen = 0.0, lfb = 0.0;
    double pod = 0.0, tjod = 0.0, pid = 0.0, tjid = 0.0; // body and tool-joint diameters
    double tjodpc = 0.0, tjidpc = 0.0;                   // tool-joint share of the length, percent
    double wallthk = 0.0;                                // remaining wall, percent (0 = new pipe)
    double airwt = 0.0, rough = 0.0, itlen = 0.0;
    QString material, tjmat, grade, pipeClass;
    // Stabiliser blades and bit nozzles.
    bool bladeflag = false;
    double bldlen = 0.0, blddiam = 0.0, jsa = 0.0;
    double press = 0.0, efa = 0.0, press2 = 0.0, efa2 = 0.0, press3 = 0.0, efa3 = 0.0;
    int agspos = 0;
    // Centralisers.
    bool centflag = false;
    int cqty = 0;
    double cdiam = 0.0, cjsa = 0.0, clen = 0.0, cdrag = 0.0, crestore = 0.0;
    QString cmode;
    bool ccased = false, copen = false, crigid = false, crotating = false;
    // Rollers.
    bool rollflag = false;
    double drffmult = 0.0, drffadd = 0.0, tqffmult = 0.0, tqffadd = 0.0;
    bool drcased = false, dropen = false, tqcased = false, tqopen = false;
    // Hydraulic circulating accessory.
    bool hcaflag = false;
    double hcalen = 0.0, hcaimp = 0.0;
    int hcaspace = 0;
    double hcapod = 0.0, hcatjod = 0.0, hcapid = 0.0, hcatjid = 0.0, hcatjodpc = 0.0, hcatjidpc = 0.0;
    double hcaairwt = 0.0, hcarough = 0.0, hcabldlen = 0.0, hcablddiam = 0.0, hcajsa = 0.0;
    double hcapress = 0.0, hcaefa = 0.0;
    int hcawallthk = 0;
};

// --- Trace files ---------------------------------------------------------------
// A plain-text trace file replaced on every write. Lines are gathered in memory
// and written in one piece when the file is closed (or the object destroyed),
// so a long trace costs one write.
class TraceFile {
public:
    TraceFile() = default; // writes nothing
    explicit TraceFile(QString path);
    TraceFile(TraceFile&&) noexcept;
    TraceFile& operator=(TraceFile&&) noexcept;
    ~TraceFile();

    bool isOpen() const { return !path_.isEmpty(); }
    std::size_t size() const { return buffer_.size(); } // bytes gathered so far
    void write(const QString& text);                    // no line end added
    void line(const QString& text = QString()) { write(text + QLatin1Char('\n')); }
    // Bytes beyond which write() drops text and ends the file with note; 0 for no limit.
    void setLimit(std::size_t bytes, const QString& note) {
        limit_ = bytes;
        limitNote_ = note;
    }
    bool limitReached() const { return limited_; }
    void close();

private:
    QString path_;
    std::string buffer_;
    std::size_t limit_ = 0;
    bool limited_ = false;
    QString limitNote_;
};

// Where an engine writes its trace files: a directory (the scenario directory)
// or nowhere. Engines take it by value in their state.
class TraceDir {
public:
    TraceDir() = default; // no trace files
    explicit TraceDir(QString dir);
    bool enabled() const { return !dir_.isEmpty(); }
    const QString& dir() const { return dir_; }
    QString path(const QString& file) const;
    TraceFile open(const QString& file) const; // a closed TraceFile when disabled

private:
    QString dir_;
};

// Everything a calculation run reads, taken at one moment.
struct CalcInputs {
    ScenarioValues scen;
    std::vector<StringRow> string;
    std::vector<HoleRow> hole;
    std::vector<SurveyStation> path;
    std::vector<FrictionRow> ffprof;
    std::vector<AnnulusWeightRow> annwts;
    std::vector<FillWeightRow> fillwts;
    std::vector<FluidRow> anncirc, fillcirc, ssmde, srgcol, swbcol;
    std::vector<ReamRow> reamint;
    std::vector<CasingRow> casing;
    std::vector<MaterialRow> matlib;
    std::vector<GradeRow> grades;
    // The operating programmes (mud, WOB, overpull, reaming), which a profile
    // recalculated at a bit depth applies as the run that wrote it did.
    ProgInputs prog;
    // Where the engines write their trace files: the scenario directory of the
    // snapshot, or nowhere (tests, benchmarks).
    TraceDir trace;

    // Library look-ups by the keys the engines use: codes compare after
    // trailing blanks are removed, without regard to case. nullptr when absent.
    const MaterialRow* material(const QString& code) const;
    const GradeRow* gradeOf(const QString& material, const QString& code) const;
};

// --- Snapshots of the global tables (user interface thread) --------------------
// Each reads the dataset's visible rows in its index order; an absent or
// inactive dataset gives no rows.
ScenarioValues readScenarioValues(); // the current record of `scenario`
ScenarioValues readScenarioValues(const data::Dataset& ds);
std::vector<StringRow> readStringRows(const data::Dataset& ds);
std::vector<HoleRow> readHoleRows(const data::Dataset& ds);
std::vector<SurveyStation> readSurveyStations(const data::Dataset& ds);
std::vector<FrictionRow> readFrictionRows(const data::Dataset& ds);
std::vector<AnnulusWeightRow> readAnnulusWeightRows(const data::Dataset& ds);
std::vector<FillWeightRow> readFillWeightRows(const data::Dataset& ds);
std::vector<FluidRow> readFluidRows(const data::Dataset& ds);
std::vector<ReamRow> readReamRows(const data::Dataset& ds);
std::vector<CasingRow> readCasingRows(const data::Dataset& ds);
std::vector<MaterialRow> readMaterialRows(const data::Dataset& ds);
std::vector<GradeRow> readGradeRows(const data::Dataset& ds);

// Every input above from the global tables, the path from `pathTable`
// (`path`, `planpath` or `actpath`), traces to the current scenario directory.
CalcInputs readCalcInputs(const QString& pathTable = QStringLiteral("path"));

// TVD at a measured depth along the path by minimum curvature. `interval` caches
// the survey interval used last, so a walk down the string moves it a step at a
// time instead of searching the whole path; start it at -1. Below the last
// station the last interval extends.
double tvdalongpath(const std::vector<wellbore::SurveyPoint>& path, wellbore::PathCalcs& pc, int& interval, double md);

} // namespace zelkor::calc
