/*
 * Turns a typed formula into numbered steps, lets those steps be edited and checked, and runs them
 * over the rows of a log table. checkformula tests the text, scanformula reduces it to steps of
 * one function and two parameters, compilelogcalc turns the steps into operations on one array of
 * slots, and runlogcalc evaluates these row by row. calculatelog joins compiling, creating the
 * output field, running and saving. A parameter is a field name, a number or a reference such as
 * "#3", which must name a lower step; the last compiled step gives the result. Templates keep the
 * output field and the steps in two datasets tied by a code.
 */
#include "logs/logcalc.h"

#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logdata.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace zelkor::logs {

using data::Dataset;
using data::translatetext;

namespace {

// Marks a cell without a value. It is compared exactly, passes through every operation it meets,
// and is also written for a result that the output field cannot hold.
constexpr double kMissing = -999.0;
// Parameters are kept in fields of 12 characters.
constexpr int kParamSize = 12;
const QString kOperators = QStringLiteral("^*/+-");
// These characters end an operand. '#' is not among them, so a reference such as "#12" is picked
// up whole as an operand.
const QString kDelimiters = QStringLiteral("()^/*+-");

bool isOperator(QChar c) {
    return kOperators.contains(c);
}

// The text form of a reference, which calcstepref reads back: 7 becomes "#7".
QString stepText(int no) {
    return QStringLiteral("#") + QString::number(no);
}

QString paramLabel(int which) {
    return which == 1 ? QStringLiteral(" Parameter 1 - ") : QStringLiteral(" Parameter 2 - ");
}

// Renumbers the references of every step through f (k -> new k).
template <typename F> void renumberRefs(CalcSteps& steps, F f) {
    // Only parameters that calcstepref takes as references are rewritten; field names and
    // constants stay as they are. The step numbers themselves are not touched, so the caller
    // shifts those separately and by the same rule.
    for (CalcStep& s : steps)
        for (QString* p : {&s.par1, &s.par2}) {
            const int k = calcstepref(*p);
            if (k >= 0)
                *p = stepText(f(k));
        }
}

// The sort is stable: steps that share a number keep their given order, and compilelogcalc then
// lets a reference find the last of them.
void sortSteps(CalcSteps& steps) {
    std::stable_sort(steps.begin(), steps.end(), [](const CalcStep& a, const CalcStep& b) { return a.no < b.no; });
}

// The reduction of a formula to steps.
class Reducer {
public:
    // `next` is the highest step number already in use, so the first new step gets next + 1. The
    // steps are held by reference and grow while the text is reduced.
    Reducer(CalcSteps& steps, int next) : steps_(steps), no_(next) {}

    // Works from the innermost bracket outwards: the first ')' and the nearest '(' before it
    // enclose a text without brackets. "((A+B)*C)^2" becomes "(#1*C)^2", then "#2^2", and ends as
    // "#3". The useful result is the steps added on the way; the returned text is only the last
    // operand left.
    QString reduce(QString t) {
        for (qsizetype close = t.indexOf(u')'); close >= 0; close = t.indexOf(u')')) {
            const qsizetype open = t.lastIndexOf(u'(', close);
            const qsizetype from = open < 0 ? 0 : open + 1;
            const QString inner = reduceFlat(t.mid(from, close - from));
            // An error leaves no operand to put in place of the bracket, so the reduction stops
            // here and the caller must look at error().
            if (!error_.isEmpty())
                return {};
            // The brackets go together with their content, so each round removes one ')' and the
            // loop ends. A bracket around a single operand adds no step: "(A)*B" just becomes
            // "A*B".
            t.replace(open < 0 ? 0 : open, close - (open < 0 ? 0 : open) + 1, inner);
        }
        return reduceFlat(t);
    }
    const QString& error() const { return error_; }

private:
    // A text without brackets: ^ first, then * and /, then + and -, each level
    // left to right.
    QString reduceFlat(QString t) {
        // Operators of one level share a pass, so the leftmost goes first: 8/4*2 is 4, and 2^3^2
        // is (2^3)^2 = 64. With "A+B*C" the second level makes step 1, MUL B C, and the third
        // makes step 2, ADD A #1.
        for (const QString& level : {QStringLiteral("^"), QStringLiteral("*/"), QStringLiteral("+-")}) {
            for (;;) {
                qsizetype pos = -1;
                for (qsizetype i = 0; i < t.size(); ++i)
                    if (level.contains(t[i])) {
                        pos = i;
                        break;
                    }
                if (pos < 0)
                    break;
                // The operand on each side reaches to the next delimiter or the end of the text.
                qsizetype from = pos;
                while (from > 0 && !kDelimiters.contains(t[from - 1]))
                    --from;
                qsizetype to = pos + 1;
                while (to < t.size() && !kDelimiters.contains(t[to]))
                    ++to;
                const QString a = t.mid(from, pos - from), b = t.mid(pos + 1, to - pos - 1);
                // Checked before a step is made, since a longer name or number would not fit the
                // parameter field of a step.
                for (const QString& op : {a, b})
                    if (op.size() > kParamSize) {
                        error_ = translatetext(QStringLiteral("A field name or number has more than 12 characters: ")) + op;
                        return {};
                    }
                // The operator and both operands give way to one reference, which contains no
                // operator. Each turn therefore removes one operator, and the inner loop ends when
                // the level has none left.
                t.replace(from, to - from, stepText(stepFor(functionOf(t[pos]), a, b)));
            }
        }
        return t;
    }

    // The names returned here are the ones calcfunctioncode knows; a new operator needs an entry
    // in both, a case in calcop and a place in the levels of reduceFlat.
    static QString functionOf(QChar op) {
        switch (op.unicode()) {
        case '^':
            return QStringLiteral("PWR");
        case '/':
            return QStringLiteral("DIV");
        case '*':
            return QStringLiteral("MUL");
        case '+':
            return QStringLiteral("ADD");
        default:
            return QStringLiteral("SUB");
        }
    }

    // An equal step is reused instead of repeated: "(A+B)*(A+B)" gives ADD A B as step 1 and MUL
    // #1 #1 as step 2. The parameters are compared as text, so A+B and B+A are two different
    // steps.
    int stepFor(const QString& fn, const QString& a, const QString& b) {
        for (const CalcStep& s : steps_)
            if (s.function == fn && s.par1 == a && s.par2 == b)
                return s.no;
        steps_.push_back({++no_, fn, a, b});
        return no_;
    }

    CalcSteps& steps_;
    int no_;
    // Empty while all goes well.
    QString error_;
};

} // namespace

// Gives 1 to 5 in the order of the list, the numbers that calcop switches on, so the two must
// change together. Only the first three letters count, in either case; an unknown or empty name
// gives 0, because indexOf returns -1.
int calcfunctioncode(const QString& function) {
    static const QStringList names = {"ADD", "SUB", "MUL", "DIV", "PWR"};
    return int(names.indexOf(function.left(3).toUpper())) + 1;
}

// A text must pass isnumber and also hold at least one digit, so a lone sign or point can never
// pass as a constant.
bool iscalcconstant(const QString& par) {
    if (!data::isnumber(par))
        return false;
    return std::any_of(par.begin(), par.end(), [](QChar c) { return c.isDigit(); });
}

// Returns -1 for a text that is no reference, and 0 for a '#' without a number, which callers
// report as a step below 1. Reading stops at the first character that is no digit, so "#12AB" is
// step 12.
int calcstepref(const QString& par) {
    const QString t = par.trimmed();
    if (!t.startsWith(u'#'))
        return -1;
    // Every digit counts: "#1100" is step 1100, never step 110.
    qint64 k = 0;
    // The value is cut to INT_MAX after each digit, so a long row of digits can overflow neither
    // the 64-bit sum nor the int returned.
    for (qsizetype i = 1; i < t.size() && t[i].isDigit() && t[i].digitValue() >= 0; ++i)
        k = std::min<qint64>(k * 10 + t[i].digitValue(), INT_MAX);
    return int(k);
}

// Returns an empty text when the formula is accepted, otherwise the message for the first problem
// found. Only the form is checked here; whether a name is a field or a referenced step exists is
// found out when the steps are checked or compiled.
QString checkformula(const QString& formulaIn, bool refsAllowed) {
    const QString f = formulaIn.trimmed().toUpper();
    if (f.isEmpty())
        return translatetext(QStringLiteral("No formula entered"));
    // The difference of the two counts is the current depth. It may never fall below zero, which
    // refuses ")A+B(" although its brackets are equal in number.
    int opens = 0, closes = 0;
    for (QChar c : f) {
        if (c == u'(') {
            // Each level is one more pass over the text: bounded, as filters are.
            if (++opens - closes > kMaxFormulaNesting)
                return translatetext(QStringLiteral("Formula nested too deeply: more than %1 levels of brackets"))
                    .arg(kMaxFormulaNesting);
        } else if (c == u')' && ++closes > opens) {
            return translatetext(QStringLiteral("Closing bracket found before corresponding opening bracket"));
        }
    }
    if (opens > closes)
        return translatetext(QStringLiteral("Missing closing brackets"));
    if (closes > opens)
        return translatetext(QStringLiteral("Too many closing brackets"));
    static const QString valid = QStringLiteral("()0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        const bool last = i + 1 == f.size();
        if (isOperator(c)) {
            if (i == 0)
                return translatetext(QStringLiteral("First character can not be an operator: ")) + kOperators;
            if (isOperator(f[i - 1]))
                return translatetext(QStringLiteral("2 adjacent characters can not both be operators: ")) + kOperators;
        } else if (c == u'#') {
            if (last)
                return translatetext(QStringLiteral("Last character can not be # character"));
            // The first digit must be 1 to 9, which refuses "#0" and "#01" as well as a '#'
            // followed by a letter.
            if (f[i + 1] < u'1' || f[i + 1] > u'9')
                return translatetext(QStringLiteral("A number must follow a # character to indicate a step"));
            if (!refsAllowed)
                return translatetext(
                    QStringLiteral("Step reference using # can only be included if adding to existing steps"));
        } else if (c == u'.') {
            if (!last && f[i + 1] == u'.')
                return translatetext(QStringLiteral("Can not have 2 decimal point characters in a row"));
        } else if (!valid.contains(c)) {
            return translatetext(QStringLiteral("An invalid character is used: ")) + c;
        }
    }
    return {};
}

// Adds the steps of a formula to `steps`, or replaces them. References are allowed only when steps
// are kept, since otherwise there is nothing to refer to. A formula without an operator, such as
// "A", adds no step.
Status scanformula(const QString& formulaIn, CalcSteps& steps, bool replace) {
    const QString f = formulaIn.trimmed().toUpper();
    const QString problem = checkformula(f, !replace && !steps.empty());
    if (!problem.isEmpty())
        return Status::error(problem);
    // All work is done on a copy that is moved into `steps` only at the end, so a refused formula
    // leaves the caller's steps as they were.
    CalcSteps work = replace ? CalcSteps{} : steps;
    sortSteps(work);
    // Numbering goes on from the highest number, not from the count: after steps 1, 2 and 5 the
    // next new one is 6.
    int next = 0;
    for (const CalcStep& s : work)
        next = std::max(next, s.no);
    Reducer r(work, next);
    r.reduce(f);
    if (!r.error().isEmpty())
        return Status::error(r.error());
    steps = std::move(work);
    return Status::success();
}

// Brings a step to the one form that comparisons rely on: " multiply" becomes "MUL", and "#007"
// becomes "#7". Field names are trimmed and put in upper case.
void normalizestep(CalcStep& s) {
    s.function = s.function.trimmed().toUpper().left(3);
    for (QString* p : {&s.par1, &s.par2}) {
        *p = p->trimmed().toUpper();
        const int k = calcstepref(*p);
        if (k >= 0)
            *p = stepText(k);
    }
}

// Tests one step before it is posted, on a normalized copy, and returns one line per problem; an
// empty list means it may be posted. `ownNo` is the number the step will have, so with ownNo 3 the
// references #1 and #2 pass and #3 does not. Whether the referenced step exists is not looked at.
QStringList steppostproblems(const CalcStep& in, int ownNo, const FieldTest& isField) {
    CalcStep s = in;
    normalizestep(s);
    QStringList lines;
    int which = 0;
    for (const QString& p : {s.par1, s.par2}) {
        ++which;
        const QString head = translatetext(QStringLiteral("Parameter")) + (which == 1 ? " 1 " : " 2 ");
        const int k = calcstepref(p);
        if (k < 0) {
            if (p.isEmpty() || !(iscalcconstant(p) || isField(p)))
                lines << head + translatetext(QStringLiteral("is not a field name, a step number nor a numeric value"));
        } else if (k < 1) {
            lines << head + translatetext(QStringLiteral("is a step <= 0"));
        } else if (k >= ownNo) {
            lines << head + translatetext(QStringLiteral("is a step >= current step"));
        }
    }
    if (s.function.isEmpty())
        lines << translatetext(QStringLiteral("Function not defined"));
    return lines;
}

// Makes room at `at` by moving the steps from there up by one, with the references to them.
// Inserting at 2 into 1, 2 (using #1) and 3 (using #2) turns the old ones into 3 (still #1) and 4
// (now #3).
void insertstep(CalcSteps& steps, int at, CalcStep s) {
    at = std::max(at, 1);
    // A number at the top of the range names no step and stays as it is.
    for (CalcStep& x : steps)
        if (x.no >= at && x.no < INT_MAX)
            ++x.no;
    renumberRefs(steps, [at](int k) { return k >= at && k < INT_MAX ? k + 1 : k; });
    // The new step joins after the renumbering, so its own references are taken as already meant
    // in the new numbering.
    s.no = at;
    steps.push_back(std::move(s));
    sortSteps(steps);
}

// Refused, with nothing changed, while the step itself or a later one uses its result. Otherwise
// the gap is closed: deleting 2 from 1, 2, 3 (using #1) and 4 (using #3) leaves 1, 2 (using #1)
// and 3 (using #2).
Status deletestep(CalcSteps& steps, int no) {
    for (const CalcStep& s : steps)
        if (s.no >= no && (calcstepref(s.par1) == no || calcstepref(s.par2) == no))
            return Status::error(translatetext(QStringLiteral("Current step is parameter in subsequent step")) + "\n" +
                                 translatetext(QStringLiteral("Deletion cancelled")));
    steps.erase(std::remove_if(steps.begin(), steps.end(), [no](const CalcStep& s) { return s.no == no; }),
                steps.end());
    for (CalcStep& x : steps)
        if (x.no > no)
            --x.no;
    // This uses the same rule as the step numbers above; if only one of the two moved, the later
    // steps would read the wrong results.
    renumberRefs(steps, [no](int k) { return k > no ? k - 1 : k; });
    return Status::success();
}

// Checks a whole list and returns one message with every problem, or an empty text when there is
// none. Bad numbers and references are collected apart from unknown names, so that each group
// stands under its own heading.
QString validatesteps(const CalcSteps& steps, const FieldTest& isField) {
    QString refs, others;
    for (const CalcStep& s : steps) {
        if (s.no < 1)
            refs += "\n" + translatetext(QStringLiteral("Step number should not be less than 1"));
        int which = 0;
        for (const QString& p : {s.par1, s.par2}) {
            ++which;
            const int k = calcstepref(p);
            if (k >= 0) {
                const QString head = translatetext(QStringLiteral("Step: ")) + QString::number(s.no) +
                                     paramLabel(which) + p;
                if (k < 1)
                    refs += "\n" + head + "  " + translatetext(QStringLiteral("Reference step number should not be less than 1"));
                else if (k >= s.no)
                    refs += "\n" + head + "  " + translatetext(QStringLiteral("Reference step number should be less than current step"));
            } else if (!iscalcconstant(p) && !isField(p.trimmed())) {
                others += "\n" + translatetext(QStringLiteral("Step: ")) + data::inttext(s.no, 3) + paramLabel(which) + p;
            }
        }
    }
    if (refs.isEmpty() && others.isEmpty())
        return {};
    return translatetext(QStringLiteral("The following errors have been found in usage of steps as parameters:")) + refs +
           "\n" + translatetext(QStringLiteral("The following parameters are neither fields or constants:")) + others;
}

// Compiles the steps into operations on slots, laid out as operation results, then fields, then
// constants. For "A*2+B", with steps MUL A 2 and ADD #1 B, the results take slots 0 and 1, A and B
// take 2 and 3, and the constant takes 4; the operations then read slots (2, 4) and (0, 3). `out`
// is emptied first and stays empty on failure.
Status compilelogcalc(const CalcSteps& stepsIn, const FieldTest& isField, CompiledCalc& out) {
    out = CompiledCalc{};
    CalcSteps steps = stepsIn;
    // Sorting, together with the rule that a reference names a lower step, puts each operation
    // after the ones it reads, so a single forward pass can evaluate them.
    sortSteps(steps);
    CompiledCalc c;
    std::map<int, int> opOfStep; // step number -> op index
    // A parameter before its slot is known: fields and constants come behind all the operations,
    // whose number is settled only after the last step. Until then just the kind and the index
    // within that kind are kept.
    struct Pending {
        enum Kind { Op, Field, Constant } kind;
        int index;
    };
    // Runs parallel to c.ops: entry i holds the two parameters of operation i.
    std::vector<std::pair<Pending, Pending>> params;
    QStringList fieldsUpper;
    int position = 0;
    for (const CalcStep& s : steps) {
        // Messages give the place of the step in the sorted list. Skipped steps are counted too,
        // so this can differ from both the step number and the operation index.
        ++position;
        const int fn = calcfunctioncode(s.function);
        // A step without a known function makes no operation and its parameters are not checked,
        // but a later reference to it is an error.
        if (fn == 0)
            continue;
        Pending pp[2];
        int which = 0;
        for (const QString& raw : {s.par1, s.par2}) {
            const QString p = raw.trimmed().toUpper();
            const QString head = translatetext(QStringLiteral("Step ")) + data::inttext(position, 3) + paramLabel(which + 1);
            const int k = calcstepref(p);
            if (k >= 0) {
                if (k < 1 || k >= s.no)
                    return Status::error(head + p + "  " +
                                         translatetext(k < 1 ? QStringLiteral("Reference step number should not be less than 1")
                                                             : QStringLiteral("Reference step number should be less than current step")));
                auto it = opOfStep.find(k);
                if (it == opOfStep.end())
                    return Status::error(head + p + "  " + translatetext(QStringLiteral("Reference step is not a calculated step")));
                pp[which] = {Pending::Op, it->second};
            } else if (iscalcconstant(p)) {
                // Each use of a constant gets a slot of its own, whereas a field used several
                // times shares one slot and is read once per row.
                c.constants.push_back(data::texttofloat(p));
                pp[which] = {Pending::Constant, int(c.constants.size()) - 1};
            } else {
                if (p.isEmpty() || !isField(p))
                    return Status::error(head + translatetext(QStringLiteral("Missing field: ")) + p);
                qsizetype j = fieldsUpper.indexOf(p);
                if (j < 0) {
                    fieldsUpper << p;
                    c.fields.push_back(p);
                    j = fieldsUpper.size() - 1;
                }
                pp[which] = {Pending::Field, int(j)};
            }
            ++which;
        }
        opOfStep[s.no] = int(c.ops.size());
        c.ops.push_back({fn, 0, 0});
        params.emplace_back(pp[0], pp[1]);
    }
    const int nOps = int(c.ops.size()), nFields = int(c.fields.size());
    // Turns kind and index into the final slot; valid only now that the numbers of operations and
    // fields are fixed.
    auto slot = [&](const Pending& p) {
        switch (p.kind) {
        case Pending::Op:
            return p.index;
        case Pending::Field:
            return nOps + p.index;
        default:
            return nOps + nFields + p.index;
        }
    };
    for (size_t i = 0; i < c.ops.size(); ++i) {
        c.ops[i].a = slot(params[i].first);
        c.ops[i].b = slot(params[i].second);
    }
    out = std::move(c);
    return Status::success();
}

// One operation on two display values. A missing operand makes the result missing, whatever the
// function. Division by zero gives 0, and so does a power whose base is zero or negative, so
// neither of them makes the row missing.
double calcop(int fn, double a, double b) {
    if (a == kMissing || b == kMissing)
        return kMissing;
    double r = 0.0;
    switch (fn) {
    case 1:
        r = a + b;
        break;
    case 2:
        r = a - b;
        break;
    case 3:
        r = a * b;
        break;
    case 4:
        r = b == 0.0 ? 0.0 : a / b;
        break;
    case 5:
        r = a <= 0.0 ? 0.0 : std::pow(a, b);
        break;
    default:
        break;
    }
    // An overflow is no value a curve can hold.
    return std::isfinite(r) ? r : kMissing;
}

// Runs the compiled steps over the chosen rows and writes the output field in memory; saving is
// left to the caller. Fields are converted to display units before the calculation and the result
// is converted back, so constants in the steps count in display units. `rows`, if given, is 0 on
// failure and otherwise the number of rows processed.
Status runlogcalc(Dataset& ds, const std::vector<int>& unitTypes, const CompiledCalc& calc, int outField,
                  int outUnitType, const QString& filter, int* rows) {
    if (rows)
        *rows = 0;
    if (outField < 0 || outField >= ds.fieldCount())
        return Status::error(translatetext(QStringLiteral("Output field not defined")));
    // Unit conversions taken once: display = (stored - offset) x factor.
    struct Conv {
        int field;
        double offset;
        double factor;
    };
    auto convOf = [&](int field) {
        // A field beyond the end of the list is treated as unit type 0.
        const int unit = size_t(field) < unitTypes.size() ? unitTypes[size_t(field)] : 0;
        return Conv{field, data::units().offset(unit), data::displayFactor(unit)};
    };
    std::vector<Conv> fields;
    for (const QString& name : calc.fields) {
        const int f = ds.fieldIndex(name);
        if (f < 0)
            return Status::error(translatetext(QStringLiteral("Missing field: ")) + name);
        fields.push_back(convOf(f));
    }
    // The output uses the inverse conversion. With an offset of 32 and a factor of 0.5, a stored
    // 52 is calculated with as 10, and a result of 10 is stored as 10 / 0.5 + 32 = 52.
    const Conv outConv{outField, data::units().offset(outUnitType), data::displayFactor(outUnitType)};

    // The rows to process, in order, with the dataset's own filter kept aside.
    const QString savedFilter = ds.filter();
    const bool savedFiltered = ds.filtered();
    // The physical rows are listed before the first cell is written, so writing the output field
    // cannot change which rows are processed, even when the filter tests that same field.
    std::vector<int> phys;
    if (!data::isblank(QVariant(filter))) {
        Status st = applylogfilter(ds, unitTypes, filter);
        if (!st.ok()) {
            (void)ds.setFilter(savedFilter);
            // A filter that fails must not cost the dataset its own one, so that is put back
            // before the error is returned.
            ds.setFiltered(savedFiltered);
            return st;
        }
        const int n = ds.recordCount();
        phys.reserve(size_t(n));
        // Record numbers count from 1 and cover only the rows that pass the filter; setCell below
        // needs the physical row instead.
        for (int r = 1; r <= n; ++r)
            phys.push_back(ds.physicalRow(r));
        cancellogfilter(ds);
        (void)ds.setFilter(savedFilter);
        ds.setFiltered(savedFiltered);
    } else {
        // A blank filter means all physical rows, including those the dataset's own filter hides.
        phys.resize(size_t(ds.physicalCount()));
        for (int r = 0; r < ds.physicalCount(); ++r)
            phys[size_t(r)] = r;
    }

    const int nOps = int(calc.ops.size());
    std::vector<double> vals(size_t(calc.slotCount()), 0.0);
    // Constants are placed once for all rows: the loop below writes only to the result and field
    // slots in front of them.
    std::copy(calc.constants.begin(), calc.constants.end(), vals.begin() + nOps + int(calc.fields.size()));
    const bool floatOut = ds.fieldDefs()[size_t(outField)].type == data::FieldType::Float;
    for (int r : phys) {
        for (size_t j = 0; j < fields.size(); ++j) {
            const Conv& c = fields[j];
            const double v = ds.cellFloat(r, c.field);
            // A missing value must skip the conversion, or it would turn into an ordinary number
            // that calcop no longer recognizes.
            vals[size_t(nOps) + j] = v == kMissing ? kMissing : (v - c.offset) * c.factor;
        }
        // The operations run in compiled order, so a result slot read here was already filled for
        // this row and never holds the value of the row before.
        for (int i = 0; i < nOps; ++i) {
            const CompiledCalc::Op& op = calc.ops[size_t(i)];
            vals[size_t(i)] = calcop(op.fn, vals[size_t(op.a)], vals[size_t(op.b)]);
        }
        // The last operation is the result of the whole calculation. Without any operation, 0 is
        // stored in each chosen row.
        const double res = nOps ? vals[size_t(nOps - 1)] : 0.0;
        double stored =
            res == kMissing ? kMissing : (outConv.factor != 0 ? res / outConv.factor : res) + outConv.offset;
        // A value the field cannot hold is missing, never a wrapped or undefined one.
        if (!std::isfinite(stored) || (!floatOut && !(stored > INT_MIN - 0.5 && stored < INT_MAX + 0.5)))
            stored = kMissing;
        // An integer field gets the nearest whole number. The limits above let through just what
        // rounds into the int range: 2147483647.4 is stored as 2147483647, while 2147483648
        // becomes missing.
        ds.setCell(r, outField, floatOut ? QVariant(stored) : QVariant(qRound64(stored)));
    }
    ds.invalidateOrder();
    if (rows)
        *rows = int(phys.size());
    return Status::success();
}

// Runs a calculation on a table from checking to saving. Names, field types and steps are checked
// first, then a missing output field is defined, and only then is the table opened, calculated and
// saved. If the run fails, the table is not saved.
Status calculatelog(const QString& table, const CalcSteps& steps, const CalcOutput& output, const QString& filter,
                    bool& structureChanged, int* rows) {
    const QString name = output.name.trimmed().toUpper();
    if (name.isEmpty())
        return Status::error(translatetext(QStringLiteral("Output field not defined")));
    std::vector<LogField> fields = logfields(table);
    // Looks in the list read at the start. A new output field is not in it, so the steps cannot
    // use that field as an operand; an existing one can be used and gives its old value in each
    // row.
    auto isField = [&fields](const QString& n) {
        return std::any_of(fields.begin(), fields.end(),
                           [&n](const LogField& f) { return f.field.compare(n, Qt::CaseInsensitive) == 0; });
    };
    // Checked before anything is written.
    for (const LogField& f : fields)
        if (f.field.compare(name, Qt::CaseInsensitive) == 0) {
            const data::FieldType t = data::fieldTypeFromLetter(f.type, true);
            if (t != data::FieldType::Float && t != data::FieldType::Integer)
                return Status::error(translatetext(QStringLiteral("The output field does not hold numbers: ")) + name);
        }
    CompiledCalc calc;
    Status st = compilelogcalc(steps, isField, calc);
    if (!st.ok())
        return st;
    // A date or a text is no operand.
    for (const QString& used : calc.fields)
        for (const LogField& f : fields)
            if (f.field.compare(used, Qt::CaseInsensitive) == 0) {
                const data::FieldType t = data::fieldTypeFromLetter(f.type, true);
                if (t != data::FieldType::Float && t != data::FieldType::Integer)
                    return Status::error(translatetext(QStringLiteral("The field does not hold numbers: ")) + used);
            }
    // A new output field is defined and saved before the table is opened, because the table must
    // already have the field when runlogcalc looks for it.
    if (!isField(name)) {
        Dataset* logfld = newlogfield(table, name, output.unittype);
        if (!logfld)
            return Status::error(translatetext(QStringLiteral("Log field definitions are not loaded")));
        // The free unit text is kept only for types below 1, the ones listed as having no units.
        if (output.unittype < 1)
            logfld->setValue("UNITDESC", output.unitdesc);
        logfld->setValue("FUNCTION", "AVG");
        logfld->setValue("LONOISE", kMissing);
        logfld->setValue("HINOISE", kMissing);
        logfld->setValue("CHANGE", kMissing);
        logfld->post();
        // Set as soon as the definition is posted, so the caller learns of the new field even when
        // a later step fails.
        structureChanged = true;
        st = data::savescen(*logfld, QStringLiteral("logfld"));
        if (!st.ok())
            return st;
    }
    Dataset ds;
    st = openlogtable(ds, table);
    if (!st.ok())
        return st;
    const int outField = ds.fieldIndex(name);
    // The definition decides the unit type if there is one: an existing field keeps its own,
    // whatever the caller asked for. The list is read again here so that a field just created is
    // found too.
    int outUnit = output.unittype;
    for (const LogField& f : logfields(table))
        if (f.field.compare(name, Qt::CaseInsensitive) == 0)
            outUnit = f.unittype;
    st = runlogcalc(ds, logunittypes(ds, table), calc, outField, outUnit, filter, rows);
    if (!st.ok())
        return st;
    return data::savelogtable(ds, table);
}

// The choices for the unit type, from -4 to 30 without a gap, so an entry stands at position type
// + 4. calcunittype reads the number back from the first two characters, which is why single
// digits have a blank in front.
QStringList calcunititems() {
    return {"-4 - No units, 4 dec pl", "-3 - No units, 3 dec pl", "-2 - No units, 2 dec pl",
            "-1 - No units, 1 dec pl", " 0  - No units as integer", " 1  - length/depth", " 2  - Force/Weight",
            " 3  - Mud Weight ", " 4  - Air Weight (string)", " 5  - Torque", " 6  - Diameter",
            " 7  - Friction Factor", " 8  - Dogleg", " 9  - Angle", "10 - Viscosity", "11 - Flow rate",
            "12 - Pressure", "13 - Nozzle Diameter", "14 - Nozzle Area", "15 - Days", "16 - HSI", "17 - ROP",
            "18 - Volume", "19 - Force normal (side forces)", "20 - Trip speed", "21 - Displacement Rate",
            "22 - Temperature Gradient", "23 - Temperature", "24 - Gas gradient", "25 - Flow velocity",
            "26 - Pitch (tube move)", "27 - Electrical Power", "28 - MSE or DSE (pressure)", "29 - Yield Point",
            "30 - Pipe Acceleration"};
}

// Reads the first two characters only: "-4 - No units, 4 dec pl" gives -4, " 1  - length/depth"
// gives 1 and "12 - Pressure" gives 12. A text that does not start with a number gives 0.
int calcunittype(const QString& item) {
    return item.left(2).trimmed().toInt();
}

// Loads the template with this code, ignoring case and outer blanks; if several headers match, the
// first one counts. Returns false when there is none, with the output, steps and units string left
// untouched. Both datasets are read by physical row, so neither a filter nor the current record
// matters.
bool loadcalctemplate(const Dataset& lcthdr, const Dataset& lctstp, const QString& codeIn, CalcOutput& output,
                      CalcSteps& steps, QString* unitsString) {
    const QString code = codeIn.trimmed().toUpper();
    const int hC = lcthdr.fieldIndex("CODE");
    int row = -1;
    for (int r = 0; r < lcthdr.physicalCount() && row < 0; ++r)
        if (lcthdr.cellString(r, hC).trimmed().toUpper() == code)
            row = r;
    if (row < 0)
        return false;
    output.name = lcthdr.cellString(row, lcthdr.fieldIndex("CURVE")).trimmed();
    output.desc = lcthdr.cellString(row, lcthdr.fieldIndex("CDESC")).trimmed();
    output.unittype = int(lcthdr.cellFloat(row, lcthdr.fieldIndex("UNITTYPE")));
    output.unitdesc = lcthdr.cellString(row, lcthdr.fieldIndex("UNITDESC")).trimmed();
    if (unitsString)
        *unitsString = lcthdr.cellString(row, lcthdr.fieldIndex("UNITSTR"));
    // The old steps go only once the template is found. The rows may lie in any order; the sort
    // below puts them in step order.
    steps.clear();
    const int sC = lctstp.fieldIndex("CODE"), sN = lctstp.fieldIndex("NO"), sF = lctstp.fieldIndex("FUNCTION"),
              s1 = lctstp.fieldIndex("PAR1"), s2 = lctstp.fieldIndex("PAR2");
    for (int r = 0; r < lctstp.physicalCount(); ++r)
        if (lctstp.cellString(r, sC).trimmed().toUpper() == code)
            steps.push_back({int(lctstp.cellFloat(r, sN)), lctstp.cellString(r, sF).trimmed(),
                             lctstp.cellString(r, s1).trimmed(), lctstp.cellString(r, s2).trimmed()});
    sortSteps(steps);
    return true;
}

// Adds the template or overwrites the one with the same code: the header first, then all of its
// steps. Steps are replaced as a whole, so none is left over from a longer earlier version.
void storecalctemplate(Dataset& lcthdr, Dataset& lctstp, const QString& codeIn, const QString& desc,
                       const CalcOutput& output, const CalcSteps& steps, const QString& unitsString) {
    const QString code = codeIn.trimmed().toUpper();
    // Pending edits are posted before locate and append move to another record.
    lcthdr.postIfNeeded();
    lctstp.postIfNeeded();
    if (!lcthdr.locate(QStringLiteral("CODE"), code)) {
        lcthdr.append();
        lcthdr.setValue("CODE", code);
    } else {
        lcthdr.edit();
    }
    // A blank description keeps the one already stored; the other header fields are always
    // overwritten.
    if (!desc.trimmed().isEmpty())
        lcthdr.setValue("DESC", desc.trimmed());
    lcthdr.setValue("CDESC", output.desc);
    lcthdr.setValue("CURVE", output.name.trimmed().toUpper());
    lcthdr.setValue("UNITTYPE", output.unittype);
    lcthdr.setValue("UNITDESC", output.unitdesc);
    lcthdr.setValue("UNITSTR", unitsString);
    lcthdr.post();

    CalcSteps sorted = steps;
    sortSteps(sorted);
    replacecalcsteps(lctstp, code, sorted);
}

// The stored codes are trimmed and put in upper case before the comparison but `code` is not, so
// the caller must pass it in that form. The steps are appended in the order given.
void replacecalcsteps(Dataset& lctstp, const QString& code, const CalcSteps& steps) {
    const int sC = lctstp.fieldIndex("CODE");
    // Goes from the last record to the first: a deletion moves the later records down by one, and
    // counting upwards would skip the record after each deleted one.
    for (int v = lctstp.recordCount(); v >= 1; --v)
        if (lctstp.valueAt(v, sC).toString().trimmed().toUpper() == code) {
            lctstp.setRecNo(v);
            lctstp.deleteRecord();
        }
    for (const CalcStep& s : steps) {
        lctstp.append();
        lctstp.setValue("CODE", code);
        lctstp.setValue("NO", s.no);
        lctstp.setValue("FUNCTION", s.function);
        lctstp.setValue("PAR1", s.par1);
        lctstp.setValue("PAR2", s.par2);
        lctstp.post();
    }
}

// One digit for each unit category from 1 to 30, with category c at index c - 1. Options are held
// within 1 to 9 so that each takes exactly one character and the positions stay aligned.
QString calcunitsstring() {
    QString s;
    for (int cat = 1; cat <= 30; ++cat)
        s += QChar(u'0' + std::clamp(data::unitoption(cat), 1, 9));
    return s;
}

// Collects what may make a template unsuitable for the table: names that are not among its fields,
// and unit options that differ from the current ones. An empty text means there is nothing to warn
// about; nothing is changed or refused here.
QString calctemplatewarning(const CalcSteps& steps, const FieldTest& isField, const QString& table,
                            const QString& templateUnits) {
    const QString currentUnits = calcunitsstring();
    QStringList missing;
    for (const CalcStep& s : steps)
        for (const QString& raw : {s.par1, s.par2}) {
            const QString p = raw.trimmed();
            // References, constants and anything that starts with a digit are no field names and
            // so cannot be missing fields.
            if (p.isEmpty() || p.startsWith(u'#') || iscalcconstant(p) || (p[0].isDigit()) || isField(p))
                continue;
            if (!missing.contains(p, Qt::CaseInsensitive))
                missing << p;
        }
    QString text;
    if (!missing.isEmpty()) {
        text = translatetext(QStringLiteral("WARNING: ")) +
               translatetext(QStringLiteral("The following fields are missing in log table ")) + table + "\n";
        for (const QString& m : missing)
            text += "\n" + m;
    }
    // A template without a units string (made in the editor) is not compared.
    if (!templateUnits.trimmed().isEmpty()) {
        // A character is the option of its category; a blank, non-digit, zero,
        // missing or unknown one means option 1 (as applying a string reads it).
        auto optionOf = [](const QString& units, int cat) {
            // For the string "13", category 2 has option 3, while category 3 lies beyond the end
            // and has option 1.
            const QChar c = cat - 1 < units.size() ? units[cat - 1] : QChar(u'1');
            const int o = c.isDigit() ? c.digitValue() : 1;
            return o < 1 || (o > 1 && data::optionlabel(cat, o).isEmpty() && data::optionfactor(cat, o) == 1.0) ? 1 : o;
        };
        QString lines;
        for (int cat = 1; cat <= 30; ++cat) {
            // Both strings are read by the same rule, so a blank or "0" on one side and "1" on the
            // other count as equal. A line shows the current option first, then the template's.
            const int cur = optionOf(currentUnits, cat), tpl = optionOf(templateUnits, cat);
            if (tpl != cur)
                lines += "\n" + data::unitcatname(cat) + ":  " + data::optionlabel(cat, cur) + " v " +
                         data::optionlabel(cat, tpl);
        }
        if (!lines.isEmpty()) {
            if (!text.isEmpty())
                text += "\n\n";
            text += translatetext(QStringLiteral("WARNING: Current units do not match template units")) + "\n" +
                    translatetext(QStringLiteral("This may require constants in the calculation to be changed")) + "\n" +
                    translatetext(QStringLiteral("Current and template unit that do not match are")) + lines;
        }
    }
    return text;
}

} // namespace zelkor::logs
