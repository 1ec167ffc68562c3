/*
 * Condenses a log table into one row per key interval, applying to each field its chosen function:
 * average, minimum, maximum, median or last value. resamplelog is the full operation: it opens the
 * source, builds an empty table of the same structure, has samplelog fill it, then updates logtab
 * and logfld and saves the new table. samplelog works only on the datasets it is given, walking
 * the records once in key order while one accumulator per field gathers the interval's values. The
 * value -999 stands for missing throughout, in the data, in the noise limits and in the result of
 * an interval without usable values. selectrank is a separate rank selection, which the sampling's
 * own median does not use.
 */
#include "logs/logsample.h"

#include "data/datasetcolumn.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"
#include "logs/logdata.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelkor::logs {

using data::Dataset;
using data::FieldType;
using data::translatetext;

namespace {

constexpr double kMissing = -999.0;
// Upper bound on the rows of one run; the message in samplelog spells the same number out, so
// change both together.
constexpr double kMaxIntervals = 1e7;

// Reads a numeric column without going through QVariant.
struct ColumnReader {
    // Borrowed pointers into the dataset's column. A reader is valid only while that dataset lives
    // and its columns are not changed.
    const std::vector<double>* f = nullptr;
    const std::vector<qint64>* n = nullptr;
    const std::vector<uint8_t>* null = nullptr;

    // At most one of f and n is set; a column held as text sets neither, and numeric() then gives
    // false. value() must not be called in that case, as it would follow a null pointer.
    ColumnReader(const Dataset& ds, int field) {
        const Dataset::Column& c = ds.column(field);
        null = &c.null;
        if (c.usesF())
            f = &c.f;
        else if (!c.usesS())
            n = &c.n;
    }
    bool numeric() const { return f || n; }
    bool isNull(size_t r) const { return (*null)[r] != 0; }
    double value(size_t r) const { return f ? (*f)[r] : double((*n)[r]); }
};

// Gathers the values of one target field over one interval. reset() has to run before each
// interval; field, type, fn and the limits stay for the whole run. Values are kept only for MED,
// as the other functions need no more than the running figures.
struct Accumulator {
    int field = -1;
    FieldType type = FieldType::Float;
    int fn = 0;
    double lo = 0, hi = 0;
    long long count = 0;
    double sum = 0, min = 0, max = 0, last = 0;
    std::vector<double> values; // MED
    void reset() {
        count = 0;
        sum = 0;
        min = std::numeric_limits<double>::infinity();
        max = -std::numeric_limits<double>::infinity();
        values.clear();
    }
    void take(double v) {
        // Both limits are exclusive: with lo 0 and hi 200, the values 0 and 200 are dropped. A NaN
        // fails the comparison and is dropped too.
        if (!(lo < v && v < hi))
            return;
        ++count;
        sum += v;
        min = std::min(min, v);
        max = std::max(max, v);
        // Records arrive in key order, so this ends as the value with the highest key in the
        // interval, which is what ACT returns.
        last = v;
        if (fn == SampleMed)
            values.push_back(v);
    }
    double result() {
        if (count == 0)
            return kMissing;
        switch (fn) {
        case SampleAvg:
            return sum / double(count);
        case SampleMin:
            return min;
        case SampleMax:
            return max;
        case SampleAct:
            return last;
        default: {
            // MED: after nth_element the upper middle value is in place and the smaller ones lie
            // before it. For an even count the largest of those is averaged with it: 1, 2, 3, 4
            // gives mid 2, upper 3, lower 2 and the result 2.5. The count test above ensures that
            // values is not empty here.
            const size_t mid = values.size() / 2;
            std::nth_element(values.begin(), values.begin() + long(mid), values.end());
            const double upper = values[mid];
            if (values.size() % 2)
                return upper;
            return (*std::max_element(values.begin(), values.begin() + long(mid)) + upper) / 2.0;
        }
        }
    }
};

// Sorts a group in place by exchanging every out-of-order pair.
void exchangeSort(std::vector<double>& v, size_t from, size_t to) {
    // The bound to is inclusive, so the caller passes the index of the last element, not the size.
    for (size_t i = from; i < to; ++i)
        for (size_t j = i + 1; j <= to; ++j)
            if (v[j] < v[i])
                std::swap(v[i], v[j]);
}

} // namespace

int samplefunction(const QString& text) {
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return -1;
    // Each name takes four places with its comma, so MED at 12 gives 3. The order of the list has
    // to agree with the Sample constants that result() switches on.
    const qsizetype p = QStringLiteral("AVG,MIN,MAX,MED,ACT").indexOf(t);
    // Only a whole name counts: a part such as "VG" or "G,M" is no function.
    if (p < 0 || p % 4 != 0 || t.size() != 3)
        return -1;
    return int(p / 4);
}

// Looks back over at most four characters, skipping digits, signs and points; the first other
// character decides. "GR TR02" gives "GR TS02", while a name whose deciding character is not an
// upper-case R is returned as it is. If all the characters looked at are skipped, the result is
// empty and no name is proposed.
QString sampletargetname(const QString& source) {
    QString name = source;
    const qsizetype n = name.size();
    for (qsizetype i = n - 1; i >= std::max<qsizetype>(0, n - 4); --i) {
        const QChar c = name[i];
        if (!(c.isDigit() || c == u'+' || c == u'-' || c == u'.')) {
            if (c == u'R')
                name[i] = u'S';
            return name;
        }
    }
    return {};
}

Status samplelog(const Dataset& source, const SampleRun& run, Dataset& target, SampleCounts* counts) {
    if (counts)
        *counts = {};
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // intervals.
    if (!(run.interval > 0))
        return Status::error(QStringLiteral("Sampling Interval must be defined"));
    const int kf = source.fieldIndex(run.key), tkf = target.fieldIndex(run.key);
    if (kf < 0 || tkf < 0)
        return Status::error(translatetext(QStringLiteral("Log does not have the key field ")) + run.key);
    // The target is emptied once both key fields are found, so a failure after this point leaves
    // it without rows.
    target.emptyDataSet();

    const FieldType keyType = source.fieldDefs()[size_t(kf)].type;
    const bool timeKey = run.key.compare(QLatin1String("TIME"), Qt::CaseInsensitive) == 0;
    // Date-times are counted in milliseconds, a TIME held as a number in days.
    double interval = run.interval;
    // For time keys the interval is given in minutes: 15 becomes 900000 milliseconds for a
    // date-time, or 15/1440 of a day for a number. Other keys, such as a depth, use it in their
    // own unit.
    if (keyType == FieldType::DateTime)
        interval = run.interval * 60000.0;
    else if (timeKey)
        interval = run.interval / 1440.0;

    const ColumnReader key(source, kf);
    if (!key.numeric() || keyType == FieldType::Date || keyType == FieldType::Time)
        return Status::error(translatetext(QStringLiteral("The key field is not a number or a date and time: ")) +
                             run.key);
    // The records in key order; a record without a key is in no interval.
    const size_t n = size_t(source.physicalCount());
    std::vector<int> order;
    order.reserve(n);
    // The order is checked while reading, so a log already in key order skips the sort. When
    // sorting is needed it is stable, which keeps records with equal keys in file order and so
    // settles which one ACT sees last.
    bool sorted = true;
    double prev = -std::numeric_limits<double>::infinity();
    for (size_t r = 0; r < n; ++r) {
        if (key.isNull(r))
            continue;
        const double k = key.value(r);
        sorted = sorted && k >= prev;
        prev = k;
        order.push_back(int(r));
    }
    if (!sorted)
        std::stable_sort(order.begin(), order.end(),
                         [&key](int a, int b) { return key.value(size_t(a)) < key.value(size_t(b)); });
    if (order.empty())
        return Status::success();

    const double first = key.value(size_t(order.front())), last = key.value(size_t(order.back()));
    // Intervals lie on multiples of the interval, not on the first key: a first key of 103 with
    // interval 5 gives base 20 and a first start of 100.
    const double base = std::floor(first / interval);
    if ((last - base * interval) / interval > kMaxIntervals)
        return Status::error(translatetext(QStringLiteral("The sampling interval is too small for the range of the log: more than 10000000 rows")));

    std::vector<Accumulator> acc;
    // Runs parallel to acc: readers[j] supplies the values for acc[j], so an entry must be added
    // to both or to neither.
    std::vector<ColumnReader> readers;
    for (const SampleSetting& s : run.settings) {
        const int fn = samplefunction(s.function);
        // A setting is passed over without an error when its function is unknown, it names the
        // key, either table lacks the field, or the source field is neither float nor integer.
        // Such a field is never set in the target rows.
        if (fn < 0 || s.field.compare(run.key, Qt::CaseInsensitive) == 0)
            continue;
        const int f = source.fieldIndex(s.field), tf = target.fieldIndex(s.field);
        if (f < 0 || tf < 0)
            continue;
        const FieldType type = source.fieldDefs()[size_t(f)].type;
        if (type != FieldType::Float && type != FieldType::Integer)
            continue;
        Accumulator a;
        a.field = tf;
        a.type = target.fieldDefs()[size_t(tf)].type;
        a.fn = fn;
        // A limit of -999 means none, so it becomes an infinity that every finite value passes.
        a.lo = s.lonoise == kMissing ? -std::numeric_limits<double>::infinity() : s.lonoise;
        a.hi = s.hinoise == kMissing ? std::numeric_limits<double>::infinity() : s.hinoise;
        acc.push_back(std::move(a));
        readers.emplace_back(source, f);
    }

    const FieldType tkType = target.fieldDefs()[size_t(tkf)].type;
    size_t p = 0;
    long long used = 0, rows = 0;
    for (long long i = 0;; ++i) {
        // Computed from the index instead of by adding up, so rounding errors do not grow over
        // many intervals and each start equals the end before it.
        const double start = (base + double(i)) * interval;
        if (!(last > start))
            break;
        // The last interval is cut at the last key. With interval 5 and keys from 103 to 112, the
        // rows end at 105, 110 and 112.
        const double end = std::min((base + double(i + 1)) * interval, last);
        for (Accumulator& a : acc)
            a.reset();
        // An interval excludes its start and includes its end. This matters for the first one,
        // where a key exactly on the start is skipped and not counted as used.
        while (p < order.size() && key.value(size_t(order[p])) <= start)
            ++p;
        for (; p < order.size(); ++p) {
            const size_t r = size_t(order[p]);
            // p stays on this record, which opens the search for the next interval; each record is
            // therefore visited once.
            if (key.value(r) > end)
                break;
            // Counts the record even if all its values turn out null, missing or outside the
            // limits.
            ++used;
            for (size_t j = 0; j < acc.size(); ++j) {
                const ColumnReader& rd = readers[j];
                if (rd.isNull(r))
                    continue;
                const double v = rd.value(r);
                if (v != kMissing)
                    acc[j].take(v);
            }
        }
        // A row is written even when no record fell into the interval; its sampled fields then
        // hold -999, so gaps in the log stay visible as evenly spaced rows.
        const int row = target.appendRaw();
        if (tkType == FieldType::DateTime)
            target.setCell(row, tkf, QDateTime::fromMSecsSinceEpoch(qint64(std::llround(end)), Qt::UTC));
        else
            target.setCell(row, tkf, end);
        for (Accumulator& a : acc) {
            const double v = a.result();
            // An integer target gets the rounded result, so an average of 2.5 is stored as 3.
            target.setCell(row, a.field, a.type == FieldType::Integer ? QVariant(qint64(std::llround(v))) : QVariant(v));
        }
        ++rows;
    }
    target.invalidateOrder();
    if (counts)
        *counts = {used, rows};
    return Status::success();
}

// Finds the value of rank k, counted from 0, by splitting around a median of medians. It reorders
// the caller's vector, sorting each group of five in place. An empty vector gives 0, and a rank
// out of range is moved to the nearest end.
double selectrank(std::vector<double>& v, int k) {
    if (v.empty())
        return 0.0;
    k = std::clamp(k, 0, int(v.size()) - 1);
    const size_t h = v.size() - 1;
    std::vector<double> medians;
    for (size_t g = 0; g <= h; g += 5) {
        const size_t e = std::min(g + 4, h);
        exchangeSort(v, g, e);
        medians.push_back(v[g + (e - g) / 2]);
    }
    double pivot;
    const size_t m = medians.size();
    if (m <= 6) {
        std::vector<double> s = medians;
        exchangeSort(s, 0, m - 1);
        // The pivot need not be the true median: any value taken from v gives the right answer,
        // because the ranks are counted afterwards. Being in v, it is in neither list, so both are
        // shorter than v and the recursion ends.
        pivot = s[m >= 2 ? (m - 2) / 2 : 0];
    } else {
        pivot = selectrank(medians, int((m - 1) / 2));
    }
    std::vector<double> below, above;
    size_t equal = 0;
    for (double x : v) {
        if (x < pivot)
            below.push_back(x);
        else if (x > pivot)
            above.push_back(x);
        else
            ++equal;
    }
    // Values equal to the pivot sit between the two lists.
    if (size_t(k) < below.size())
        return selectrank(below, k);
    if (size_t(k) < below.size() + equal)
        return pivot;
    // The rank is made relative to the upper list. For the nine values of testmediantext the pivot
    // is 3, with two below and one equal, so rank 4 becomes rank 1 among 4, 5, 8, 9, 99 and 150,
    // which is 5.
    return selectrank(above, int(size_t(k) - below.size() - equal));
}

// Demonstrates selectrank on nine fixed values; rank 4 is the middle one, so the median shown is
// 5.
QString testmediantext() {
    std::vector<double> v = {150, 8, 5, 4, 1, 3, 9, 99, 2};
    QString text = QStringLiteral("Original :");
    for (double x : v)
        text += " " + data::floattrim(x, 8, 2).trimmed();
    const double med = selectrank(v, 4);
    text += QStringLiteral("\nSorted : ");
    for (double x : v)
        text += " " + data::floattrim(x, 8, 2).trimmed();
    text += QStringLiteral("\nMedian : ") + data::floattrim(med, 8, 2).trimmed();
    return text;
}

Status resamplelog(const QString& sourceIn, const QString& targetIn, const SampleRun& run, const QString& desc,
                   SampleCounts* counts) {
    // Both names are brought to upper case first, so the test for equal names also catches a
    // difference in case or outer blanks.
    const QString source = sourceIn.trimmed().toUpper(), target = targetIn.trimmed().toUpper();
    if (target.isEmpty())
        return Status::error(translatetext(QStringLiteral("No target log table selected")));
    if (target == source)
        return Status::error(translatetext(QStringLiteral("Target table name cannot be the same as source log table")));
    if (!(run.interval > 0))
        return Status::error(QStringLiteral("Sampling Interval must be defined"));
    Status st = data::checklogname(target);
    if (!st.ok())
        return st;
    Dataset* logtab = data::store().find(QStringLiteral("logtab"));
    Dataset* logfld = data::store().find(QStringLiteral("logfld"));
    if (!logtab || !logfld || !logtab->active() || !logfld->active())
        return Status::error(translatetext(QStringLiteral("Log table registry is not loaded")));

    // Sampled first, so a failure leaves the registry and the files alone.
    Dataset src;
    st = openlogtable(src, source);
    if (!st.ok())
        return st;
    Dataset out;
    // The output takes over all field definitions of the source, so each setting that finds its
    // field in the source finds it in the target as well.
    for (const auto& d : src.fieldDefs())
        out.addField(d);
    out.createDataSet();
    st = samplelog(src, run, out, counts);
    if (!st.ok())
        return st;

    // The target gets the source's structure: its registration rows replaced by
    // copies of the source's, a new target also a logtab row.
    const int tT = logtab->fieldIndex("TABLE");
    bool registered = false;
    for (int r = 0; r < logtab->physicalCount(); ++r)
        registered = registered || logtab->cellString(r, tT).trimmed().toUpper() == target;
    // Only a new target gets the description passed in; one already registered keeps its own.
    if (!registered) {
        logtab->append();
        logtab->setValue("TABLE", target);
        logtab->setValue("DESC", desc.trimmed().toUpper());
        logtab->post();
        st = data::savescen(*logtab, QStringLiteral("logtab"));
        if (!st.ok())
            return st;
    }
    const int fT = logfld->fieldIndex("TABLE");
    // The source rows are copied out before the old target rows are deleted and new ones appended,
    // so neither change can disturb the reading.
    std::vector<std::vector<QVariant>> copies;
    for (int r = 0; r < logfld->physicalCount(); ++r)
        if (logfld->cellString(r, fT).trimmed().toUpper() == source) {
            std::vector<QVariant> row;
            for (int f = 0; f < logfld->fieldCount(); ++f)
                row.push_back(f == fT ? QVariant(target) : logfld->cell(r, f));
            copies.push_back(std::move(row));
        }
    // Goes from the last record to the first, because a deletion moves up the records behind it
    // and a forward loop would skip one.
    for (int v = logfld->recordCount(); v >= 1; --v)
        if (logfld->valueAt(v, fT).toString().trimmed().toUpper() == target) {
            logfld->setRecNo(v);
            logfld->deleteRecord();
        }
    for (const auto& row : copies) {
        logfld->append();
        for (int f = 0; f < logfld->fieldCount(); ++f)
            logfld->field(f).setValue(row[size_t(f)]);
        logfld->post();
    }
    st = data::savescen(*logfld, QStringLiteral("logfld"));
    if (!st.ok())
        return st;
    out.setName(target);
    return data::savelogtable(out, target);
}

} // namespace zelkor::logs
