/*
 * Turns friction factor rows into the labels of the five cases of a friction risk. The flags of
 * the rows choose between two forms: if at least one interval takes the case factor, each label is
 * a number built from the minimum and the increment; if none does, the five labels share one text
 * made from the profile. That text is put in depth order and merged on the printed values, so
 * display rounding decides what counts as equal.
 */
#include "calc/ffcases.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"

#include <algorithm>

namespace zelkor::calc {

namespace {

QString factor(double v) {
    return data::floattrim(v, 6, 3).trimmed();
}

// One factor per interval, top down, neighbours with the same value once.
QString column(const std::vector<FrictionRow>& rows, double FrictionRow::*f) {
    QStringList out;
    for (const FrictionRow& r : rows) {
        const QString t = factor(r.*f);
        if (out.isEmpty() || out.back() != t)
            out << t;
    }
    return out.join(QLatin1Char('/'));
}

} // namespace

QString ffprofiletext(const std::vector<FrictionRow>& ffprof) {
    // Sorted in a copy, so the caller's rows keep their order.
    std::vector<FrictionRow> rows = ffprof;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FrictionRow& a, const FrictionRow& b) { return a.depth < b.depth; });
    const QString pu = column(rows, &FrictionRow::puff);
    const QString so = column(rows, &FrictionRow::soff);
    const QString tq = column(rows, &FrictionRow::tqff);
    // Compared interval by interval, because merged columns can hide a difference: 0.2, 0.2, 0.3
    // and 0.2, 0.3, 0.3 both print as 0.2/0.3.
    const bool one = std::all_of(rows.begin(), rows.end(), [](const FrictionRow& r) {
        return factor(r.puff) == factor(r.soff) && factor(r.puff) == factor(r.tqff);
    });
    if (one)
        return pu;
    return data::translatetext(QStringLiteral("P/U")) + QLatin1Char(' ') + pu + QStringLiteral(", ") +
           data::translatetext(QStringLiteral("S/O")) + QLatin1Char(' ') + so + QStringLiteral(", ") +
           data::translatetext(QStringLiteral("Trq")) + QLatin1Char(' ') + tq;
}

FfCases ffcases(const std::vector<FrictionRow>& ffprof, double ffmin, double ffinc) {
    FfCases c;
    // An empty profile runs nothing (the load refuses it): the scenario's
    // series is all there is to say.
    c.profile =
        !ffprof.empty() && std::none_of(ffprof.begin(), ffprof.end(), [](const FrictionRow& r) { return r.calc; });
    const QString own = c.profile ? ffprofiletext(ffprof) : QString();
    // A minimum of 0.1 and an increment of 0.05 give 0.1, 0.15, 0.2, 0.25 and 0.3.
    for (int i = 0; i < 5; ++i) {
        // The engine holds its case factors in single precision.
        c.values << (c.profile ? own : factor(double(float(ffmin) + float(i) * float(ffinc))));
    }
    return c;
}

std::vector<FrictionRow> readffprof() {
    const data::Dataset* ff = data::store().find(QStringLiteral("ffprof"));
    return ff ? readFrictionRows(*ff) : std::vector<FrictionRow>();
}

FfCases ffcases() {
    const ScenarioValues sc = readScenarioValues();
    return ffcases(readffprof(), sc.num(QStringLiteral("ffmin")), sc.num(QStringLiteral("ffinc")));
}

QString FfCases::named(int caseNo) const {
    // Case numbers start at 1; one outside the list gives an empty value.
    const QString v = values.value(caseNo - 1);
    return profile ? data::translatetext(QStringLiteral("Profile FF")) + QLatin1Char(' ') + v : v;
}

} // namespace zelkor::calc
