#include "calc/inputchecks.h"
#include "calc/inputranges.h"

#include "data/dataset.h"
#include "data/displaycopy.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "shell/translate.h"

#include <QHash>
#include <QMetaType>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace zelkor::calc {

namespace {

QString tr(const char* text) {
    return shell::translatetext(QString::fromUtf8(text));
}

// What a number of the inputs may be, in stored units: from lo to hi, lo
// itself refused when above is set; zeroOk lets 0 through below lo (0 there
// means "not given, use the default"); a value above 0 must be at least
// least: a size, flow, speed or fluid weight far below any well's drives
// areas, velocities, stiffnesses and densities into underflow, and the
// engines' losses, pressures and buckling limits past what a number holds.
struct Bound {
    double lo;
    double hi;
    bool above = false;
    bool zeroOk = false;
    double least = 0.0;
};

// The smallest size (in) of a hole, a body, a bore or a joint, flow (gpm),
// string velocity (ft/min) and fluid weight (ppg, air weighs about 0.01).
constexpr double kLeastSize = 0.001;
constexpr double kLeastFlow = 0.001;
constexpr double kLeastSpeed = 0.001;
constexpr double kLeastWeight = 0.001;

// The quantities of the inputs and the values a well can have. The upper
// bounds lie far beyond any real well, yet far below where the arithmetic of
// the engines overflows.
constexpr Bound kValue{-kMaxInputValue, kMaxInputValue};
constexpr Bound kDepth{-kMaxWellDepth, kMaxWellDepth};              // depths, positions along the well
constexpr Bound kLength{0.0, kMaxWellDepth};                        // lengths, depths below the surface, steps
constexpr Bound kDiameter{0.0, 100.0, true, false, kLeastSize};     // in: hole sizes, outside diameters
constexpr Bound kSize{0.0, 100.0, false, false, kLeastSize};        // in, 0: none (bores, joints, blades ...)
constexpr Bound kBore{0.0, 100.0, true, false, kLeastSize};         // in, the bore of a part above the bit
constexpr Bound kMudWeight{0.0, 30.0, false, false, kLeastWeight};  // ppg; 0 is refused by its own message
constexpr Bound kFluidWeight{0.0, 30.0, true, false, kLeastWeight}; // ppg of a fluid that fills a space
constexpr Bound kFillWeight{0.0, 30.0, false, false, kLeastWeight}; // ppg inside the string; 0: empty (floated)
constexpr Bound kFluidFactor{0.0, 10.0, true, false, 0.001};        // multiplier of the scenario's mud weight
constexpr Bound kReadingFactor{0.0, 10.0};                          // multiplier of a viscometer reading
constexpr Bound kReading{0.0, 1000.0};                              // viscometer dial, lbf/100 ft2
constexpr Bound kCuttingsDensity{0.0, 60.0};                        // ppg; 0: the default rock
constexpr Bound kFriction{0.0, 1.0};
constexpr Bound kFrictionMultiplier{0.0, 10.0};
constexpr Bound kFrictionAddition{-1.0, 1.0};
constexpr Bound kPercent{0.0, 100.0};
constexpr Bound kChangePercent{-100.0, 1000.0, true};            // a case's change of a base value
constexpr Bound kFlow{0.0, 10000.0, false, false, kLeastFlow};   // gpm
constexpr Bound kSpeed{0.0, 10000.0, false, false, kLeastSpeed}; // ft/min, string velocity
constexpr Bound kRpm{0.0, 5000.0};
constexpr Bound kRop{0.0, 10000.0};                  // ft/hr
constexpr Bound kForce{0.0, 1.0e7};                  // lbf: weights on bit, overpulls, block weights
constexpr Bound kTorque{0.0, 1.0e6};                 // ft-lbf
constexpr Bound kPressure{0.0, 1.0e5};               // psi
constexpr Bound kPressureChange{-1.0e5, 1.0e5};      // psi
constexpr Bound kArea{0.0, 1.0e4};                   // in2
constexpr Bound kWeightPerLength{0.0, 5000.0};       // lb/ft
constexpr Bound kRoughness{0.0, 10.0};               // factor on turbulent losses; 0 reads 1
constexpr Bound kModulus{0.0, kMaxInputValue, true}; // psi
constexpr Bound kLibraryValue{0.0, kMaxInputValue};  // psi; 0: not given in the library row
constexpr Bound kDensity{0.0, 200.0, true};          // ppg of a solid material
constexpr Bound kInclination{0.0, 180.0};            // degrees
constexpr Bound kDischarge{0.1, 1.0, false, true};   // nozzle discharge coefficient; 0: 0.98
constexpr Bound kFraction{0.0, 1.0};

bool inBound(double v, const Bound& b) {
    if (!std::isfinite(v))
        return false;
    if (b.zeroOk && v == 0.0)
        return true;
    return (b.above ? v > b.lo : v >= b.lo) && v <= b.hi && !(v > 0.0 && v < b.least);
}

QString where(const QString& table, int row, const QString& field) {
    return row > 0 ? tr("Table %1, row %2, field %3").arg(table).arg(row).arg(field.toUpper())
                   : tr("Table %1, field %2").arg(table, field.toUpper());
}

Status refusal(const QString& table, int row, const QString& field, double v, const Bound& b) {
    QString why;
    if (!std::isfinite(v))
        why = tr("is not a number");
    else if (v > b.hi)
        why = tr("is out of range");
    else if (v > 0.0 && v < b.least)
        why = b.above ? tr("must be at least %1").arg(b.least) : tr("must be 0 or at least %1").arg(b.least);
    else if (b.lo == 0.0)
        why = b.above ? tr("must be above 0") : tr("must not be negative");
    else
        why = b.zeroOk  ? tr("must be 0 or from %1 to %2").arg(b.lo).arg(b.hi)
              : b.above ? tr("must be above %1").arg(b.lo)
                        : tr("must be at least %1").arg(b.lo);
    return Status::error(QStringLiteral("%1: %2 %3").arg(where(table, row, field), QString::number(v, 'g', 6), why));
}

// One number of a row type: its field name, where it is kept (a member, or a
// function reading it from the row) and its bound.
template <class Row> struct Field {
    const char* name;
    std::function<double(const Row&)> value;
    Bound bound = kValue;
};

template <class Row>
Status checkRows(const QString& table, const std::vector<Row>& rows, std::initializer_list<Field<Row>> fields) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const Field<Row>& f : fields) {
            const double v = f.value(rows[i]);
            if (!inBound(v, f.bound))
                return refusal(table, int(i) + 1, QString::fromLatin1(f.name), v, f.bound);
        }
    return Status::success();
}

// An inside diameter and the outside one it must stay below, by field names.
template <class Row> struct Bore {
    const char* inner;
    double Row::*id;
    const char* outer;
    double Row::*od;
};

// Every bore below its outside diameter, where both are given (an inside
// diameter of 0 is a solid body, an outside one of 0 no such part).
template <class Row>
Status checkBores(const QString& table, const std::vector<Row>& rows, std::initializer_list<Bore<Row>> bores) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const Bore<Row>& b : bores) {
            const double id = rows[i].*(b.id), od = rows[i].*(b.od);
            if (id > 0.0 && od > 0.0 && !(id < od))
                return Status::error(QStringLiteral("%1: %2 %3 %4 %5")
                                         .arg(where(table, int(i) + 1, QString::fromLatin1(b.inner)),
                                              QString::number(id, 'g', 6), tr("must be below"),
                                              QString::fromLatin1(b.outer).toUpper(), QString::number(od, 'g', 6)));
        }
    return Status::success();
}

// The six dial readings of a row, by the names of their fields.
template <class Row> Status checkFann(const QString& table, const std::vector<Row>& rows, const Bound& bound) {
    static const char* const names[6] = {"rpm600", "rpm300", "rpm200", "rpm100", "rpm6", "rpm3"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t k = 0; k < 6; ++k)
            if (!inBound(rows[i].fann[k], bound))
                return refusal(table, int(i) + 1, QString::fromLatin1(names[k]), rows[i].fann[k], bound);
    return Status::success();
}

// A fluid profile: factors of the scenario's mud (factors) or fluids of their own.
Status checkFluids(const QString& table, const std::vector<FluidRow>& rows, bool factors) {
    if (Status st = checkRows<FluidRow>(
            table, rows,
            {{"depth", &FluidRow::depth, kLength}, {"mudwt", &FluidRow::mudwt, factors ? kFluidFactor : kFluidWeight}});
        !st)
        return st;
    return checkFann(table, rows, factors ? kReadingFactor : kReading);
}

Status checkString(const std::vector<StringRow>& rows) {
    using S = StringRow;
    const QString table = QStringLiteral("string");
    if (Status st = checkRows<S>(table, rows,
                                 {{"seq", &S::seq},
                                  {"length", &S::length, kLength},
                                  {"cumlen", &S::cumlen, kDepth},
                                  {"lfb", &S::lfb, kDepth},
                                  {"pod", &S::pod, kDiameter},
                                  {"tjod", &S::tjod, kSize},
                                  {"pid", &S::pid, kSize},
                                  {"tjid", &S::tjid, kSize},
                                  {"tjodpc", &S::tjodpc, kPercent},
                                  {"tjidpc", &S::tjidpc, kPercent},
                                  {"wallthk", &S::wallthk, kPercent},
                                  {"airwt", &S::airwt, kWeightPerLength},
                                  {"rough", &S::rough, kRoughness},
                                  {"itlen", &S::itlen, kLength},
                                  {"bldlen", &S::bldlen, kLength},
                                  {"blddiam", &S::blddiam, kSize},
                                  {"jsa", &S::jsa, kArea},
                                  {"press", &S::press, kPressure},
                                  {"efa", &S::efa, kArea},
                                  {"press2", &S::press2, kPressure},
                                  {"efa2", &S::efa2, kArea},
                                  {"press3", &S::press3, kPressure},
                                  {"efa3", &S::efa3, kArea},
                                  {"cdiam", &S::cdiam, kSize},
                                  {"cjsa", &S::cjsa, kArea},
                                  {"clen", &S::clen, kLength},
                                  {"cdrag", &S::cdrag, kForce},
                                  {"crestore", &S::crestore, kForce},
                                  {"drffmult", &S::drffmult, kFrictionMultiplier},
                                  {"drffadd", &S::drffadd, kFrictionAddition},
                                  {"tqffmult", &S::tqffmult, kFrictionMultiplier},
                                  {"tqffadd", &S::tqffadd, kFrictionAddition},
                                  {"hcalen", &S::hcalen, kLength},
                                  {"hcaimp", &S::hcaimp},
                                  {"hcapod", &S::hcapod, kSize},
                                  {"hcatjod", &S::hcatjod, kSize},
                                  {"hcapid", &S::hcapid, kSize},
                                  {"hcatjid", &S::hcatjid, kSize},
                                  {"hcatjodpc", &S::hcatjodpc, kPercent},
                                  {"hcatjidpc", &S::hcatjidpc, kPercent},
                                  {"hcaairwt", &S::hcaairwt, kWeightPerLength},
                                  {"hcarough", &S::hcarough, kRoughness},
                                  {"hcabldlen", &S::hcabldlen, kLength},
                                  {"hcablddiam", &S::hcablddiam, kSize},
                                  {"hcajsa", &S::hcajsa, kArea},
                                  {"hcapress", &S::hcapress, kPressure},
                                  {"hcaefa", &S::hcaefa, kArea}});
        !st)
        return st;
    // A tube whose bore is as wide as its body has no wall: no weight, no
    // stiffness, no buckling limit.
    return checkBores<S>(table, rows,
                         {{"pid", &S::pid, "pod", &S::pod},
                          {"tjid", &S::tjid, "tjod", &S::tjod},
                          {"hcapid", &S::hcapid, "hcapod", &S::hcapod},
                          {"hcatjid", &S::hcatjid, "hcatjod", &S::hcatjod}});
}

// The rows of the programmes switched on, each value as its table names it:
// a run applies them at their depths in place of the scenario's values (a
// value of 0 keeps the one in force). The reaming intervals are the
// `reamint` rows checked with the other tables.
Status checkProgrammes(const ProgInputs& p) {
    using R = ProgRow;
    auto of = [](double tprogrec::*m) { return [m](const R& r) { return r.values.*m; }; };
    auto caseOf = [](std::array<double, 5> tprogrec::*m, std::size_t k) {
        return [m, k](const R& r) { return (r.values.*m)[k]; };
    };
    const std::vector<R> none;
    if (Status st = checkRows<R>(QStringLiteral("mudprog"), p.mudprog ? p.mud : none,
                                 {{"depth", &R::depth, kDepth},
                                  {"mudwt", of(&tprogrec::mwt), kMudWeight},
                                  {"rpm600", of(&tprogrec::r600), kReading},
                                  {"rpm300", of(&tprogrec::r300), kReading},
                                  {"rpm200", of(&tprogrec::r200), kReading},
                                  {"rpm100", of(&tprogrec::r100), kReading},
                                  {"rpm6", of(&tprogrec::r6), kReading},
                                  {"rpm3", of(&tprogrec::r3), kReading}});
        !st)
        return st;
    // WOB and overpull intervals: the value, then one for each of the five cases.
    using Names = const char* const[6];
    auto forces = [&](const char* table, bool on, const std::vector<R>& rows, Names& names, double tprogrec::*one,
                      std::array<double, 5> tprogrec::*cases) {
        return checkRows<R>(QString::fromLatin1(table), on ? rows : none,
                            {{"depth", &R::depth, kDepth},
                             {names[0], of(one), kForce},
                             {names[1], caseOf(cases, 0), kForce},
                             {names[2], caseOf(cases, 1), kForce},
                             {names[3], caseOf(cases, 2), kForce},
                             {names[4], caseOf(cases, 3), kForce},
                             {names[5], caseOf(cases, 4), kForce}});
    };
    static const char* const wob[6] = {"wob", "wob1", "wob2", "wob3", "wob4", "wob5"};
    static const char* const opull[6] = {"opull", "opull1", "opull2", "opull3", "opull4", "opull5"};
    if (Status st = forces("wobint", p.wobint, p.wob, wob, &tprogrec::wob, &tprogrec::awob); !st)
        return st;
    return forces("oplint", p.opullint, p.opl, opull, &tprogrec::opl, &tprogrec::aopl);
}

// The scenario fields the engines and runs read, by quantity. Fields not
// listed (plot settings, stored seeds, "no value" marks) need only be finite.
const QHash<QString, Bound>& scenarioBounds() {
    static const QHash<QString, Bound> bounds = [] {
        QHash<QString, Bound> b;
        auto put = [&b](std::initializer_list<const char*> names, const Bound& bound) {
            for (const char* n : names)
                b.insert(QString::fromLatin1(n), bound);
        };
        put({"north", "east", "tvd", "mdtop", "mdbot"}, kDepth);
        // Steps of 0 or less read the default step.
        put({"tcalcint", "hcalcint", "scalcint", "trpint"}, kDepth);
        put({"depth", "casing", "viewpt", "ssviewpt", "wobdepth", "jointlen", "fcdepth", "fcint", "bylfb", "swlfb",
             "mudline", "airgap", "surlen", "swivlen", "splen", "kellen", "spheight"},
            kLength);
        put({"mudwt", "rismw", "targecd"}, kMudWeight);
        put({"rpm600", "rpm300", "rpm200", "rpm100", "rpm6", "rpm3", "yldstr", "ris600", "ris300", "ris200", "ris100",
             "ris6", "ris3"},
            kReading);
        put({"bitdiam", "cdiam", "cdiam1", "cdiam2", "cdiam3", "cdiam4", "cdiam5", "hs1", "hs2", "hs3", "hs4", "hs5",
             "surid", "swivid", "spid", "kelid"},
            kSize);
        put({"sgcut"}, kCuttingsDensity);
        put({"mw1", "mw2", "mw3", "mw4", "mw5", "rheo1", "rheo2", "rheo3", "rheo4", "rheo5"}, kChangePercent);
        // byflowpc is a flow (gpm) for a sub of type 1 and a percentage for type 2.
        put({"flow", "flowmin", "flowinc", "hlflow", "srgflow", "swbflow", "byflowpc", "byflowmax", "vmflow"}, kFlow);
        put({"speed", "speedmin", "speedinc", "fcspeed"}, kSpeed);
        put({"rpm", "rpmmin", "rpminc", "minrpm", "maxrpm", "fcrpm"}, kRpm);
        put({"rop", "ropmin", "ropinc", "minrop", "maxrop", "fcrop", "rop1", "rop2", "rop3", "rop4", "rop5"}, kRop);
        put({"ffmin", "ffinc", "maxff", "fcff"}, kFriction);
        put({"wob",    "opull",  "wob1",   "wob2", "wob3", "wob4",  "wob5",  "opull1",   "opull2",  "opull3", "opull4",
             "opull5", "wobinc", "wobmax", "pubw", "sobw", "robbw", "fcwob", "hoistlim", "vmopull", "wxwmax", "wxomax"},
            kForce);
        put({"bittrq", "inittrq", "wxwtrq", "wxwtinc"}, kTorque);
        put({"chkfix", "chkmin"}, kPressure);
        put({"dapc1", "dapc2", "dapc3", "dapc4", "dapc5"}, kPressureChange);
        put({"byefa"}, kArea);
        put({"jndc"}, kDischarge);
        put({"clingfact"}, kFraction);
        return b;
    }();
    return bounds;
}

Status checkScenario(const ScenarioValues& scen) {
    Status result;
    const QHash<QString, Bound>& bounds = scenarioBounds();
    scen.forEach([&](const QString& name, const QVariant& v) {
        if (!result || v.isNull())
            return;
        const int type = v.metaType().id();
        if (type != QMetaType::Double && type != QMetaType::Float && type != QMetaType::Int &&
            type != QMetaType::LongLong)
            return;
        const double x = v.toDouble();
        const auto b = bounds.constFind(name);
        if (b == bounds.cend() ? !std::isfinite(x) : !inBound(x, *b))
            result = refusal(QStringLiteral("scenario"), 0, name, x, b == bounds.cend() ? kValue : *b);
    });
    return result;
}

} // namespace

Status checkinputs(const CalcInputs& in) {
    using P = SurveyStation;
    using C = CasingRow;
    const QString pathTable = QStringLiteral("path");
    const QString casingTable = QStringLiteral("casing");
    const Status checks[] = {
        checkScenario(in.scen),
        checkString(in.string),
        checkRows<HoleRow>(QStringLiteral("hole"), in.hole,
                           {{"depth", &HoleRow::depth, kDepth}, {"diam", &HoleRow::diam, kDiameter}}),
        checkRows<P>(pathTable, in.path,
                     {{"depth", &P::depth, kDepth},
                      {"inc", &P::inc, kInclination},
                      {"azi", &P::azi},
                      {"tvd", &P::tvd, kDepth},
                      {"north", &P::north, kDepth},
                      {"east", &P::east, kDepth}}),
        checkRows<FrictionRow>(QStringLiteral("ffprof"), in.ffprof,
                               {{"depth", &FrictionRow::depth, kDepth},
                                {"puff", &FrictionRow::puff, kFriction},
                                {"soff", &FrictionRow::soff, kFriction},
                                {"tqff", &FrictionRow::tqff, kFriction}}),
        checkRows<AnnulusWeightRow>(QStringLiteral("annwts"), in.annwts,
                                    {{"depth", &AnnulusWeightRow::depth, kDepth},
                                     {"fillwt", &AnnulusWeightRow::fillwt, kFluidWeight},
                                     {"mudwt", &AnnulusWeightRow::mudwt, kMudWeight}}),
        checkFann(QStringLiteral("annwts"), in.annwts, kReading),
        checkRows<FillWeightRow>(QStringLiteral("fillwts"), in.fillwts,
                                 {{"pos", &FillWeightRow::pos},
                                  {"length", &FillWeightRow::length, kLength},
                                  {"fillwt", &FillWeightRow::fillwt, kFillWeight}}),
        checkFann(QStringLiteral("fillwts"), in.fillwts, kReading),
        checkFluids(QStringLiteral("anncirc"), in.anncirc, true),
        checkFluids(QStringLiteral("fillcirc"), in.fillcirc, true),
        checkFluids(QStringLiteral("ssmde"), in.ssmde, true),
        checkFluids(QStringLiteral("srgcol"), in.srgcol, false),
        checkFluids(QStringLiteral("swbcol"), in.swbcol, false),
        checkRows<ReamRow>(
            QStringLiteral("reamint"), in.reamint,
            {{"depth", &ReamRow::depth, kDepth}, {"rpm", &ReamRow::rpm, kRpm}, {"rop", &ReamRow::rop, kRop}}),
        checkRows<C>(
            casingTable, in.casing,
            {{"top", &C::top, kDepth}, {"bot", &C::bot, kDepth}, {"pod", &C::pod, kSize}, {"pid", &C::pid, kSize}}),
        checkBores<C>(casingTable, in.casing, {{"pid", &C::pid, "pod", &C::pod}}),
        checkRows<MaterialRow>(QStringLiteral("matlib"), in.matlib,
                               {{"youngs", &MaterialRow::youngs, kModulus},
                                {"density", &MaterialRow::density, kDensity},
                                {"modrig", &MaterialRow::modrig, kLibraryValue}}),
        checkRows<GradeRow>(
            QStringLiteral("grades"), in.grades,
            {{"minyield", &GradeRow::minyield, kLibraryValue}, {"youngs", &GradeRow::youngs, kLibraryValue}}),
        checkProgrammes(in.prog),
    };
    for (const Status& st : checks)
        if (!st)
            return st;
    return Status::success();
}

Status checktables(const CalcInputs& in, QString (*tr)(const char*)) {
    if (in.hole.empty())
        return Status::error(tr("No hole data defined"));
    if (in.string.empty())
        return Status::error(tr("No string data defined"));
    if (in.path.empty())
        return Status::error(tr("No path data defined"));
    return Status::success();
}

Status checkmudinputs(const CalcInputs& in, bool herschel, const Fluid& mud, RheoModel model,
                      const std::vector<FluidProfile>& profiles) {
    const ScenarioValues& sc = in.scen;
    if (Status st = checktables(in, tr); !st)
        return st;
    if (Status st = checkinputs(in); !st)
        return st;
    // Every part above the bit carries the flow down its bore.
    for (std::size_t i = 0; i < in.string.size(); ++i) {
        const StringRow& r = in.string[i];
        if (r.type.trimmed().toUpper() != QLatin1String("BIT") && !(r.pid > 0.0))
            return refusal(QStringLiteral("string"), int(i) + 1, QStringLiteral("pid"), r.pid, kBore);
    }
    if (sc.num("mudwt") == 0.0)
        return Status::error(tr("No mud weight defined"));
    if (sc.num("rpm600") == 0.0 || sc.num("rpm300") == 0.0)
        return Status::error(tr("600 or 300 rpm values not defined"));
    if (herschel && sc.num("yldstr") == 0.0 && (sc.num("rpm6") == 0.0 || sc.num("rpm3") == 0.0))
        return Status::error(tr("6 or 3 rpm values not defined"));
    if (QString why = rheologyProblem(mud, model); !why.isEmpty())
        return Status::error(why);
    auto rowProblem = [](const char* table, std::size_t i, const QString& why) {
        return Status::error(
            QStringLiteral("%1: %2").arg(tr("Table %1, row %2").arg(QString::fromLatin1(table)).arg(int(i) + 1), why));
    };
    for (const FluidProfile& p : profiles)
        for (std::size_t i = 0; i < p.rows->size(); ++i) {
            const FluidRow& r = (*p.rows)[i];
            Fluid f = mud;
            f.r600 = p.factors ? r.fann[0] * mud.r600 : r.fann[0];
            f.r300 = p.factors ? r.fann[1] * mud.r300 : r.fann[1];
            f.r6 = p.factors ? r.fann[4] * mud.r6 : r.fann[4];
            f.r3 = p.factors ? r.fann[5] * mud.r3 : r.fann[5];
            if (QString why = rheologyProblem(f, model); !why.isEmpty())
                return rowProblem(p.table, i, why);
        }
    // The mud programme, row by row as the engines take it: a reading above 0
    // replaces the one in force, a reading of 0 keeps it.
    if (in.prog.mudprog) {
        Fluid f = mud;
        auto take = [](double& held, double v) {
            if (v > 0.0)
                held = v;
        };
        for (std::size_t i = 0; i < in.prog.mud.size(); ++i) {
            const tprogrec& r = in.prog.mud[i].values;
            take(f.r600, r.r600);
            take(f.r300, r.r300);
            take(f.r6, r.r6);
            take(f.r3, r.r3);
            if (QString why = rheologyProblem(f, model); !why.isEmpty())
                return rowProblem("mudprog", i, why);
        }
    }
    return Status::success();
}

QStringList depthrangeproblems(const data::Dataset& row, const std::function<QString(const QString&)>& caption) {
    constexpr int kDepthUnit = 1;
    QStringList problems;
    for (int f = 0; f < row.fieldCount(); ++f) {
        const data::FieldDef& def = row.fieldDefs()[size_t(f)];
        if (def.type != data::FieldType::Float || row.field(f).isNull() ||
            data::fieldunittype(row.name(), def.name) != kDepthUnit)
            continue;
        const double shown = row.field(f).asFloat();
        if (shown == -999.0 || inBound(data::fromDisplay(kDepthUnit, shown), kDepth))
            continue;
        const QString limit = data::showvalue(kMaxWellDepth, kDepthUnit);
        problems << tr("%1 must be from %2 to %3 %4")
                        .arg(caption(def.name), QStringLiteral("-") + limit, limit, data::unitlabel(kDepthUnit));
    }
    return problems;
}

Status checkbitdepth(double bitDepth) {
    if (std::isfinite(bitDepth) && bitDepth < 0.0)
        return Status::error(tr("The bit depth must not be negative"));
    if (!inBound(bitDepth, kDepth))
        return Status::error(tr("The bit depth %1 is not a depth in a well").arg(QString::number(bitDepth, 'g', 6)));
    return Status::success();
}

double growstep(double first, double depth, double fixedPoints, double maxPoints) {
    if (!(first > 0.0) || !std::isfinite(first))
        first = 10.0;
    if (!(depth > 0.0) || !std::isfinite(depth))
        return first;
    const double room = std::floor(maxPoints - fixedPoints);
    if (room < 0.0)
        return std::max(first, depth);
    auto fits = [&](double step) { return std::trunc(depth / step) <= room; };
    if (fits(first))
        return first;
    // trunc(depth / step) <= room once step > depth / (room + 1); the few
    // multiples after the estimate absorb its rounding.
    double m = std::max(1.0, std::floor(depth / ((room + 1.0) * first)));
    for (int i = 0; i < 4 && !fits(m * first); ++i)
        m += 1.0;
    while (!fits(m * first))
        m *= 2.0; // only past rounding of huge depths; doubling ends quickly
    return m * first;
}

} // namespace zelkor::calc
