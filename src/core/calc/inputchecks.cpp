#include "calc/inputchecks.h"
#include "calc/inputranges.h"

#include "data/dataset.h"
#include "data/displaycopy.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "shell/translate.h"

#include <QMetaType>

#include <cmath>
#include <initializer_list>

namespace zelkor::calc {

namespace {

QString tr(const char* text) {
    return shell::translatetext(QString::fromUtf8(text));
}

// How a number of the inputs is bounded.
enum class Range {
    Value,  // finite, |x| <= kMaxInputValue
    Depth,  // finite, |x| <= kMaxWellDepth (depths, positions along the well)
    Length, // finite, 0 <= x <= kMaxWellDepth
};

bool inRange(double v, Range r) {
    if (!std::isfinite(v))
        return false;
    switch (r) {
    case Range::Value:
        return std::abs(v) <= kMaxInputValue;
    case Range::Depth:
        return std::abs(v) <= kMaxWellDepth;
    case Range::Length:
        return v >= 0.0 && v <= kMaxWellDepth;
    }
    return false;
}

Status refusal(const QString& table, int row, const QString& field, double v, Range r) {
    QString why;
    if (!std::isfinite(v))
        why = tr("is not a number");
    else if (r == Range::Length && v < 0.0)
        why = tr("must not be negative");
    else
        why = tr("is out of range");
    const QString where = row > 0 ? tr("Table %1, row %2, field %3").arg(table).arg(row).arg(field.toUpper())
                                  : tr("Table %1, field %2").arg(table, field.toUpper());
    return Status::error(QStringLiteral("%1: %2 %3").arg(where, QString::number(v, 'g', 6), why));
}

// One number of a row type: its field name, where it is kept and its range.
template <class Row> struct Field {
    const char* name;
    double Row::*member;
    Range range = Range::Value;
};

template <class Row> Status checkRows(const QString& table, const std::vector<Row>& rows,
                                      std::initializer_list<Field<Row>> fields) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const Field<Row>& f : fields) {
            const double v = rows[i].*(f.member);
            if (!inRange(v, f.range))
                return refusal(table, int(i) + 1, QString::fromLatin1(f.name), v, f.range);
        }
    return Status::success();
}

// The six dial readings of a row, by the names of their fields.
template <class Row> Status checkFann(const QString& table, const std::vector<Row>& rows) {
    static const char* const names[6] = {"rpm600", "rpm300", "rpm200", "rpm100", "rpm6", "rpm3"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t k = 0; k < 6; ++k)
            if (!inRange(rows[i].fann[k], Range::Value))
                return refusal(table, int(i) + 1, QString::fromLatin1(names[k]), rows[i].fann[k], Range::Value);
    return Status::success();
}

Status checkFluids(const QString& table, const std::vector<FluidRow>& rows) {
    if (Status st = checkRows<FluidRow>(table, rows,
                                        {{"depth", &FluidRow::depth, Range::Depth}, {"mudwt", &FluidRow::mudwt}});
        !st)
        return st;
    return checkFann(table, rows);
}

Status checkString(const std::vector<StringRow>& rows) {
    using S = StringRow;
    constexpr Range D = Range::Depth;
    return checkRows<S>(QStringLiteral("string"), rows,
                        {{"seq", &S::seq},
                         {"length", &S::length, Range::Length},
                         {"cumlen", &S::cumlen, D},
                         {"lfb", &S::lfb, D},
                         {"pod", &S::pod},
                         {"tjod", &S::tjod},
                         {"pid", &S::pid},
                         {"tjid", &S::tjid},
                         {"tjodpc", &S::tjodpc},
                         {"tjidpc", &S::tjidpc},
                         {"wallthk", &S::wallthk},
                         {"airwt", &S::airwt},
                         {"rough", &S::rough},
                         {"itlen", &S::itlen, D},
                         {"bldlen", &S::bldlen, D},
                         {"blddiam", &S::blddiam},
                         {"jsa", &S::jsa},
                         {"press", &S::press},
                         {"efa", &S::efa},
                         {"press2", &S::press2},
                         {"efa2", &S::efa2},
                         {"press3", &S::press3},
                         {"efa3", &S::efa3},
                         {"cdiam", &S::cdiam},
                         {"cjsa", &S::cjsa},
                         {"clen", &S::clen, D},
                         {"cdrag", &S::cdrag},
                         {"crestore", &S::crestore},
                         {"drffmult", &S::drffmult},
                         {"drffadd", &S::drffadd},
                         {"tqffmult", &S::tqffmult},
                         {"tqffadd", &S::tqffadd},
                         {"hcalen", &S::hcalen, D},
                         {"hcaimp", &S::hcaimp},
                         {"hcapod", &S::hcapod},
                         {"hcatjod", &S::hcatjod},
                         {"hcapid", &S::hcapid},
                         {"hcatjid", &S::hcatjid},
                         {"hcatjodpc", &S::hcatjodpc},
                         {"hcatjidpc", &S::hcatjidpc},
                         {"hcaairwt", &S::hcaairwt},
                         {"hcarough", &S::hcarough},
                         {"hcabldlen", &S::hcabldlen, D},
                         {"hcablddiam", &S::hcablddiam},
                         {"hcajsa", &S::hcajsa},
                         {"hcapress", &S::hcapress},
                         {"hcaefa", &S::hcaefa}});
}

// The scenario fields that are depths or depth steps: a huge one would make
// a node walk that never ends or a list no memory holds.
bool isDepthField(const QString& name) {
    static const QStringList depths = {
        QStringLiteral("depth"),    QStringLiteral("casing"),   QStringLiteral("viewpt"),
        QStringLiteral("ssviewpt"), QStringLiteral("tcalcint"), QStringLiteral("hcalcint"),
        QStringLiteral("scalcint"), QStringLiteral("trpint"),   QStringLiteral("wobdepth"),
        QStringLiteral("jointlen"), QStringLiteral("fcdepth"),  QStringLiteral("fcint"),
        QStringLiteral("bylfb"),    QStringLiteral("swlfb"),    QStringLiteral("mudline"),
        QStringLiteral("surlen"),   QStringLiteral("swivlen"),  QStringLiteral("splen"),
        QStringLiteral("kellen")};
    return depths.contains(name);
}

Status checkScenario(const ScenarioValues& scen) {
    Status result;
    scen.forEach([&](const QString& name, const QVariant& v) {
        if (!result || v.isNull())
            return;
        const int type = v.metaType().id();
        if (type != QMetaType::Double && type != QMetaType::Float)
            return;
        const double x = v.toDouble();
        // Numbers that are not depths keep a wide bound: stored seeds and
        // "no value" marks are large but finite.
        const bool ok = isDepthField(name) ? inRange(x, Range::Depth) : std::isfinite(x);
        if (!ok)
            result = refusal(QStringLiteral("scenario"), 0, name, x, Range::Depth);
    });
    return result;
}

} // namespace

Status checkinputs(const CalcInputs& in) {
    using P = SurveyStation;
    constexpr Range D = Range::Depth;
    const QString pathTable = QStringLiteral("path");
    const Status checks[] = {
        checkScenario(in.scen),
        checkString(in.string),
        checkRows<HoleRow>(QStringLiteral("hole"), in.hole, {{"depth", &HoleRow::depth, D}, {"diam", &HoleRow::diam}}),
        checkRows<P>(pathTable, in.path,
                     {{"depth", &P::depth, D},
                      {"inc", &P::inc},
                      {"azi", &P::azi},
                      {"tvd", &P::tvd, D},
                      {"north", &P::north, D},
                      {"east", &P::east, D}}),
        checkRows<FrictionRow>(QStringLiteral("ffprof"), in.ffprof,
                               {{"depth", &FrictionRow::depth, D},
                                {"puff", &FrictionRow::puff},
                                {"soff", &FrictionRow::soff},
                                {"tqff", &FrictionRow::tqff}}),
        checkRows<AnnulusWeightRow>(QStringLiteral("annwts"), in.annwts,
                                    {{"depth", &AnnulusWeightRow::depth, D},
                                     {"fillwt", &AnnulusWeightRow::fillwt},
                                     {"mudwt", &AnnulusWeightRow::mudwt}}),
        checkFann(QStringLiteral("annwts"), in.annwts),
        checkRows<FillWeightRow>(QStringLiteral("fillwts"), in.fillwts,
                                 {{"pos", &FillWeightRow::pos},
                                  {"length", &FillWeightRow::length, Range::Length},
                                  {"fillwt", &FillWeightRow::fillwt}}),
        checkFann(QStringLiteral("fillwts"), in.fillwts),
        checkFluids(QStringLiteral("anncirc"), in.anncirc),
        checkFluids(QStringLiteral("fillcirc"), in.fillcirc),
        checkFluids(QStringLiteral("ssmde"), in.ssmde),
        checkFluids(QStringLiteral("srgcol"), in.srgcol),
        checkFluids(QStringLiteral("swbcol"), in.swbcol),
        checkRows<ReamRow>(QStringLiteral("reamint"), in.reamint,
                           {{"depth", &ReamRow::depth, D}, {"rpm", &ReamRow::rpm}, {"rop", &ReamRow::rop}}),
        checkRows<CasingRow>(QStringLiteral("casing"), in.casing,
                             {{"top", &CasingRow::top, D},
                              {"bot", &CasingRow::bot, D},
                              {"pod", &CasingRow::pod},
                              {"pid", &CasingRow::pid}}),
        checkRows<MaterialRow>(QStringLiteral("matlib"), in.matlib,
                               {{"youngs", &MaterialRow::youngs},
                                {"density", &MaterialRow::density},
                                {"modrig", &MaterialRow::modrig}}),
        checkRows<GradeRow>(QStringLiteral("grades"), in.grades,
                            {{"minyield", &GradeRow::minyield}, {"youngs", &GradeRow::youngs}}),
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

Status checkmudinputs(const CalcInputs& in, bool herschel, const Fluid& mud, RheoModel model) {
    const ScenarioValues& sc = in.scen;
    if (Status st = checktables(in, tr); !st)
        return st;
    if (Status st = checkinputs(in); !st)
        return st;
    if (sc.num("mudwt") == 0.0)
        return Status::error(tr("No mud weight defined"));
    if (sc.num("rpm600") == 0.0 || sc.num("rpm300") == 0.0)
        return Status::error(tr("600 or 300 rpm values not defined"));
    if (herschel && sc.num("yldstr") == 0.0 && (sc.num("rpm6") == 0.0 || sc.num("rpm3") == 0.0))
        return Status::error(tr("6 or 3 rpm values not defined"));
    if (QString why = rheologyProblem(mud, model); !why.isEmpty())
        return Status::error(why);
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
        if (shown == -999.0 || inRange(data::fromDisplay(kDepthUnit, shown), Range::Depth))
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
    if (!inRange(bitDepth, Range::Depth))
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
