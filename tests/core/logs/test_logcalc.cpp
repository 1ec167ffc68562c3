/*
 * Exercises the log calculator from formula text to stored curve. Formulas are scanned into
 * numbered steps, steps are edited and validated, compiled against a test of which field names
 * exist, and run over the rows of a dataset. The early cases work on lists and datasets in memory;
 * the fixture cases at the end go through a registered, saved log table and so also cover row
 * filters, display units and templates. A compile has to succeed before its result is run, and
 * -999 stands for a missing value throughout.
 */
#include "logs/logcalc.h"

#include "data/logpool.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logdata.h"

#include "core/logs/logfixture.h"
#include "core/testutil.h"

#include <climits>

using namespace zelkor;
using namespace zelkor::data;
using namespace zelkor::logs;

namespace {

// Renders each step as number, function and both parameters, so that a whole list is compared at
// once. An empty parameter still keeps its place, which leaves two blanks in a row.
QStringList stepTexts(const CalcSteps& steps) {
    QStringList l;
    for (const CalcStep& s : steps)
        l << QStringLiteral("%1 %2 %3 %4").arg(s.no).arg(s.function, s.par1, s.par2);
    return l;
}

// Accepts every name but the empty one, so the tests using it can fail only on step references or
// arithmetic, not on field names.
const FieldTest anyField = [](const QString& n) { return !n.isEmpty(); };

// The formula has ten operators but gives nine steps, because the second DIAM^2 finds step 3 and
// uses #3. The contents of both brackets around a division come first, so the divisions wait until
// steps 7 and 8.
TEST(LogCalcScan, DefaultFormulaGivesNineStepsReusingDiamSquared) {
    CalcSteps steps;
    ASSERT_TRUE(scanformula("(480*TRQ*RPM)/(DIAM^2*ROP)+(4*WOB)/(PI*DIAM^2)", steps, true).ok());
    EXPECT_EQ(stepTexts(steps), (QStringList{"1 MUL 480 TRQ", "2 MUL #1 RPM", "3 PWR DIAM 2", "4 MUL #3 ROP",
                                             "5 MUL 4 WOB", "6 MUL PI #3", "7 DIV #2 #4", "8 DIV #5 #6",
                                             "9 ADD #7 #8"}));
}

// Covers equal precedence from left to right, a lone operand that needs no step yet is accepted,
// and a repeated group that reuses #1. A minus directly after an opening bracket gives a SUB with
// an empty first parameter, and lower case names come out in upper case.
TEST(LogCalcScan, PrecedenceLeftToRightAndReuse) {
    struct Case {
        const char* formula;
        QStringList steps;
    } cases[] = {
        {"A-B+C", {"1 SUB A B", "2 ADD #1 C"}},
        {"A/B*C", {"1 DIV A B", "2 MUL #1 C"}},
        {"A-B*C^D", {"1 PWR C D", "2 MUL B #1", "3 SUB A #2"}},
        {"(A)", {}},
        {"(A+B)*(C+D)-(A+B)", {"1 ADD A B", "2 ADD C D", "3 MUL #1 #2", "4 SUB #3 #1"}},
        {"(-1)", {"1 SUB  1"}},
        {"1.5*a", {"1 MUL 1.5 A"}},
    };
    for (const Case& c : cases) {
        CalcSteps steps;
        ASSERT_TRUE(scanformula(c.formula, steps, true).ok()) << c.formula;
        EXPECT_EQ(stepTexts(steps), c.steps) << c.formula;
    }
    // Adding to the end numbers on and may use the existing steps.
    CalcSteps steps = {{1, "ADD", "A", "B"}};
    // With false the list is kept. The group A+B matches the existing step 1, so only two steps
    // are added: #1*2 becomes step 2, and step 3 adds #2 and #1.
    ASSERT_TRUE(scanformula("#1*2+(A+B)", steps, false).ok());
    EXPECT_EQ(stepTexts(steps), (QStringList{"1 ADD A B", "2 MUL #1 2", "3 ADD #2 #1"}));
}

// The flag refs says whether # references are allowed at all. A+#10 passes although no step list
// is given, so this check covers the form of a reference, not whether the step exists. A)+(B has
// equal numbers of brackets and is still refused, because their order counts.
TEST(LogCalcScan, ChecksStopAtTheFirstProblem) {
    struct Case {
        const char* formula;
        bool refs;
        const char* message; // empty: accepted
    } cases[] = {
        {"  ", false, "No formula entered"},
        {"A)+(B", false, "Closing bracket found before corresponding opening bracket"},
        {"((A)", false, "Missing closing brackets"},
        {"-A", false, "First character can not be an operator: ^*/+-"},
        {"A*-B", false, "2 adjacent characters can not both be operators: ^*/+-"},
        {"A+#", true, "Last character can not be # character"},
        {"A+#0", true, "A number must follow a # character to indicate a step"},
        {"A+#1", false, "Step reference using # can only be included if adding to existing steps"},
        {"A+#10", true, ""},
        {"1..2*A", false, "Can not have 2 decimal point characters in a row"},
        {"A B", false, "An invalid character is used:  "},
        {"A_B", false, "An invalid character is used: _"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkformula(c.formula, c.refs), c.message) << c.formula;
    // A refused formula leaves the list alone.
    CalcSteps steps = {{1, "ADD", "A", "B"}};
    EXPECT_FALSE(scanformula("-A", steps, true).ok());
    EXPECT_EQ(steps.size(), 1u);
    // Parameters are kept in 12 characters: a longer operand is refused, not cut.
    EXPECT_FALSE(scanformula("A*3.14159265358979", steps, true).ok());
}

// Both edits must keep each reference pointing at the same step after renumbering: references past
// the edited position shift by one, earlier ones stay. A step that a later one reads cannot be
// deleted.
TEST(LogCalcSteps, InsertAndDeleteRenumberStepsAndReferences) {
    CalcSteps steps = {{1, "ADD", "A", "B"}, {2, "MUL", "#1", "C"}, {3, "SUB", "#2", "#1"}, {4, "DIV", "#3", "#2"}};
    CalcSteps del = steps;
    ASSERT_TRUE(deletestep(del, 2).ok() == false); // step 2 is used by 3 and 4
    CalcSteps plain = {{1, "ADD", "A", "B"}, {2, "MUL", "A", "C"}, {3, "SUB", "#1", "#1"}, {4, "DIV", "#3", "#1"}};
    // Nothing reads #2 here, so the step can go. Steps 3 and 4 become 2 and 3, the reference #3
    // becomes #2, and #1 stays as it is.
    ASSERT_TRUE(deletestep(plain, 2).ok());
    EXPECT_EQ(stepTexts(plain), (QStringList{"1 ADD A B", "2 SUB #1 #1", "3 DIV #2 #1"}));
    EXPECT_EQ(deletestep(del, 2).message(), "Current step is parameter in subsequent step\nDeletion cancelled");
    // The refused deletions must not have renumbered anything, so the copy still equals the
    // untouched list.
    EXPECT_EQ(del, steps);

    // The number 0 given with the new step is replaced by its position, 2. The old steps 2 to 4
    // move up, and their references #2 and #3 become #3 and #4, while #1 stays.
    insertstep(steps, 2, {0, "PWR", "D", "2"});
    EXPECT_EQ(stepTexts(steps),
              (QStringList{"1 ADD A B", "2 PWR D 2", "3 MUL #1 C", "4 SUB #3 #1", "5 DIV #4 #3"}));
}

TEST(LogCalcSteps, PostingAndValidationReportBadParameters) {
    const FieldTest isField = [](const QString& n) { return n == "GR" || n == "ROP"; };
    // Normalizing trims blanks, raises the case and drops leading zeros from a reference, so #003
    // and #3 end up as the same text.
    CalcStep s{0, " mul", " gr ", "#003"};
    normalizestep(s);
    EXPECT_EQ(s, (CalcStep{0, "MUL", "GR", "#3"}));
    // The second argument is the number the step will have: #3 is valid in step 4 because it lies
    // before it.
    EXPECT_TRUE(steppostproblems(s, 4, isField).isEmpty());
    // All problems of a step are returned together, parameters first and then the function, unlike
    // the formula check, which stops at the first.
    EXPECT_EQ(steppostproblems({0, "", "XX", "#0"}, 2, isField),
              (QStringList{"Parameter 1 is not a field name, a step number nor a numeric value",
                           "Parameter 2 is a step <= 0", "Function not defined"}));
    // A step may not read itself, so #2 is refused in step 2 just as a later step would be.
    EXPECT_EQ(steppostproblems({0, "ADD", "#2", ""}, 2, isField),
              (QStringList{"Parameter 1 is a step >= current step",
                           "Parameter 2 is not a field name, a step number nor a numeric value"}));

    EXPECT_TRUE(validatesteps({{1, "ADD", "GR", "1.5"}, {2, "MUL", "#1", "ROP"}}, isField).isEmpty());
    // Bad references are listed before bad names, even though the bad name is in the earlier step.
    // An empty text means that the list is valid.
    EXPECT_EQ(validatesteps({{1, "ADD", "GR", "XX"}, {2, "MUL", "#2", "ROP"}}, isField),
              "The following errors have been found in usage of steps as parameters:\n"
              "Step: 2 Parameter 1 - #2  Reference step number should be less than current step\n"
              "The following parameters are neither fields or constants:\n"
              "Step:   1 Parameter 2 - XX");
}

// The first argument selects the operation. Undefined arithmetic such as a division by 0 gives 0,
// while a missing operand or an overflow gives -999; callers see these as two different outcomes.
TEST(LogCalcRun, ArithmeticGuardsAndMissingValues) {
    EXPECT_EQ(calcop(4, 5, 0), 0.0);         // DIV by 0
    EXPECT_EQ(calcop(5, -2, 2), 0.0);        // PWR of a negative base
    EXPECT_EQ(calcop(5, 0, -1), 0.0);        // and of 0
    EXPECT_DOUBLE_EQ(calcop(5, 9, 0.5), 3.0);
    EXPECT_EQ(calcop(1, -999, 5), -999.0);   // missing in, missing out
    EXPECT_EQ(calcop(4, 5, -999), -999.0);
    EXPECT_EQ(calcop(5, 1e300, 10), -999.0); // overflow
}

TEST(LogCalcRun, CompileChecksReferencesAndFieldsBeforeAnything) {
    const FieldTest isField = [](const QString& n) { return n == "A"; };
    CompiledCalc c;
    EXPECT_EQ(compilelogcalc({{1, "ADD", "A", "B"}}, isField, c).message(), "Step   1 Parameter 2 - Missing field: B");
    EXPECT_EQ(compilelogcalc({{1, "SUB", "", "1"}}, isField, c).message(), "Step   1 Parameter 1 - Missing field: ");
    // In step 1 there is no earlier step to read, so both #1, the step itself, and #0 are refused.
    EXPECT_FALSE(compilelogcalc({{1, "ADD", "A", "#1"}}, isField, c).ok());
    EXPECT_FALSE(compilelogcalc({{1, "ADD", "A", "#0"}}, isField, c).ok());
    // A reference to a step that is left out (unknown function) is no value.
    EXPECT_FALSE(compilelogcalc({{1, "XXX", "A", "1"}, {2, "ADD", "#1", "A"}}, isField, c).ok());
    // The same object is reused after the failed compiles, and the counts show that nothing of
    // them is left in it. A is read by both steps but listed once among the fields.
    ASSERT_TRUE(compilelogcalc({{1, "ADD", "A", "2"}, {2, "MUL", "#1", "A"}}, isField, c).ok());
    EXPECT_EQ(c.ops.size(), 2u);
    EXPECT_EQ(c.fields, std::vector<QString>{"A"});
}

// Step references are read whole: a formula of more than 999 steps refers to
// the steps it made, and a reference past any step is refused, never wrapped.
TEST(LogCalcScan, LongFormulasReferToTheirOwnSteps) {
    EXPECT_EQ(calcstepref("#1100"), 1100);
    EXPECT_EQ(calcstepref(" #07 "), 7);
    // A number too large for an int is held at the maximum. It then lies past any real step, so
    // the compile refuses it.
    EXPECT_EQ(calcstepref("#99999999999"), INT_MAX);
    EXPECT_EQ(calcstepref("A"), -1);

    QString formula = QStringLiteral("A");
    // This makes 1100 operands joined by 1099 additions. The last step therefore adds A to #1098,
    // and with A = 1 the result is 1100.
    for (int i = 1; i < 1100; ++i)
        formula += QStringLiteral("+A");
    CalcSteps steps;
    ASSERT_TRUE(scanformula(formula, steps, true).ok());
    ASSERT_EQ(steps.size(), 1099u);
    EXPECT_EQ(steps.back().par1, "#1098");
    CompiledCalc c;
    ASSERT_TRUE(compilelogcalc(steps, anyField, c).ok());
    Dataset ds;
    ds.addField("A", FieldType::Float);
    ds.addField("OUT", FieldType::Float);
    ds.createDataSet();
    // Raw cells are addressed by row and column from 0: A is column 0 and OUT column 1, the output
    // column passed to the run.
    ds.setCell(ds.appendRaw(), 0, 1.0);
    ASSERT_TRUE(runlogcalc(ds, {}, c, 1, 0, "").ok());
    EXPECT_EQ(ds.cellFloat(0, 1), 1100.0);

    EXPECT_FALSE(compilelogcalc({{1, "ADD", "A", "2"}, {2, "MUL", "#99999999999", "A"}}, anyField, c).ok());
    // Inserting a step before such a reference keeps it past every step (a fuzz find).
    CalcSteps huge = {{1, "ADD", "A", "#99999999999"}};
    // The reference already stands at the int maximum, so shifting it up by one would overflow; it
    // has to stay at 2147483647.
    insertstep(huge, 1, {0, "MUL", "A", "2"});
    EXPECT_EQ(stepTexts(huge), (QStringList{"1 MUL A 2", "2 ADD A #2147483647"}));
}

TEST(LogCalcScan, NestingIsBoundedAsInFilters) {
    // Builds a single operand inside the given number of brackets, for example ((A)) for 2.
    auto nested = [](int depth) { return QString(depth, u'(') + u'A' + QString(depth, u')'); };
    // The limit itself is still accepted; one level more is refused.
    EXPECT_EQ(checkformula(nested(kMaxFormulaNesting), false), "");
    EXPECT_TRUE(checkformula(nested(kMaxFormulaNesting + 1), false).startsWith("Formula nested too deeply"));
    // A hundred thousand groups are refused at once, not scanned for minutes.
    CalcSteps steps;
    EXPECT_FALSE(scanformula(nested(100000), steps, true).ok());
    EXPECT_TRUE(steps.empty());
}

// A result an integer field cannot hold is missing, never a wrapped number
// (nor undefined behaviour in the rounding).
TEST(LogCalcRun, ResultsBeyondAnIntegerFieldAreMissing) {
    // Values are rounded to the nearest integer and must fit 32 signed bits after that:
    // 2147483647.6 would round to 2147483648, one too many, and becomes -999.
    struct Case {
        double a;
        qint64 stored;
    } cases[] = {
        {2.4, 2},
        {-2.6, -3},
        {2147483647.0, 2147483647},
        {-2147483648.0, -2147483648LL},
        {2147483647.6, -999},
        {-2147483649.0, -999},
        {1e300, -999},
        {-999, -999},
    };
    Dataset ds;
    ds.addField("A", FieldType::Float);
    ds.addField("OUT", FieldType::Integer);
    ds.createDataSet();
    for (const Case& c : cases)
        ds.setCell(ds.appendRaw(), 0, c.a);
    CompiledCalc c;
    // Multiplying by 1 leaves the value as it is, so only the conversion into the integer field is
    // tested.
    ASSERT_TRUE(compilelogcalc({{1, "MUL", "A", "1"}}, anyField, c).ok());
    ASSERT_TRUE(runlogcalc(ds, {}, c, 1, 0, "").ok());
    for (int r = 0; r < int(std::size(cases)); ++r)
        EXPECT_EQ(ds.cell(r, 1).toLongLong(), cases[r].stored) << cases[r].a;

    CalcSteps steps;
    // The result is about 1.9e48, finite as a double but far beyond the integer field. Row 0 held
    // 2 from the run before, so reading -999 shows that the old value was overwritten.
    ASSERT_TRUE(scanformula("(4^81.2)/(4)", steps, true).ok());
    ASSERT_TRUE(compilelogcalc(steps, anyField, c).ok());
    ASSERT_TRUE(runlogcalc(ds, {}, c, 1, 0, "").ok());
    EXPECT_EQ(ds.cell(0, 1).toLongLong(), -999);
}

// Gives each test a saved table CALC with a depth and two plain curves. The base setup runs first,
// and the fields are registered before the table is defined, since the dataset takes its fields
// from that registration.
class LogCalcTable : public test::LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        addTable("CALC", "Calc test");
        addField("CALC", 1, "DEPTH", "F", 1);
        addField("CALC", 2, "A", "F", -2);
        addField("CALC", 3, "B", "F", -2);
        Dataset ds;
        ASSERT_TRUE(definelogtable(ds, "CALC"));
        // One row for each situation: ordinary values, a zero divisor, a negative base and a
        // missing A.
        const double rows[][3] = {{1000, 6, 3}, {2000, 5, 0}, {3000, -2, 2}, {4000, -999, 1}};
        for (const auto& r : rows) {
            ds.append();
            ds.setValue("DEPTH", r[0]);
            ds.setValue("A", r[1]);
            ds.setValue("B", r[2]);
            ds.post();
        }
        ASSERT_TRUE(savelogtable(ds, "CALC").ok());
    }
    // Reads the table back from storage, so it shows what a calculation saved, in stored rather
    // than display units. Rows count from 1 here, unlike raw cells.
    std::vector<double> column(const QString& f) {
        Dataset ds;
        EXPECT_TRUE(definelogtable(ds, "CALC"));
        EXPECT_TRUE(loadlogtable(ds, "CALC").ok());
        std::vector<double> out;
        for (int r = 1; r <= ds.recordCount(); ++r)
            out.push_back(ds.valueAt(r, ds.fieldIndex(f)).toDouble());
        return out;
    }
};

TEST_F(LogCalcTable, RunWritesANewCurveWithGuardsAndMissingValues) {
    bool changed = false;
    int rows = 0;
    // The output field does not exist yet, so the run creates it and sets changed. Per row: 6/3 =
    // 2, 5/0 gives 0, -2/2 = -1, and the missing A gives -999. That last row still counts among
    // the four.
    ASSERT_TRUE(calculatelog("CALC", {{1, "DIV", "A", "B"}}, {"RATIO", "", -2, ""}, "", changed, &rows).ok());
    EXPECT_TRUE(changed);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(column("RATIO"), (std::vector<double>{2, 0, -1, -999}));
    ASSERT_EQ(logfields("CALC").size(), 4u);
    EXPECT_EQ(logfields("CALC")[3].unittype, -2);

    changed = false;
    // RATIO exists now, so changed stays false. The filter drops only the row with B = 0, which
    // keeps its earlier value; the others give 6^3 = 216, 0 for the negative base and -999 for the
    // missing A.
    ASSERT_TRUE(calculatelog("CALC", {{1, "PWR", "A", "B"}}, {"RATIO", "", -2, ""}, "B > 0", changed, &rows).ok());
    EXPECT_FALSE(changed);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(column("RATIO"), (std::vector<double>{216, 0, 0, -999})); // row 2 kept its 0, negative base 0
}

TEST_F(LogCalcTable, ABadStepStopsWithNothingChanged) {
    // Both files are kept as bytes before any call, so that even a partial write by a refused
    // calculation would show.
    const QByteArray file = test::readAll(scen + "calc.zkv");
    const QByteArray fld = test::readAll(scen + "logfld.zkv");
    bool changed = false;
    addField("CALC", 4, "NOTE", "W", 0);
    EXPECT_EQ(calculatelog("CALC", {{1, "ADD", "A", "1"}}, {"NOTE", "", 0, ""}, "", changed).message(),
              "The output field does not hold numbers: NOTE");
    // The three lists fail for different reasons: an unknown field, a reference past the only
    // step, and a field that is registered but does not hold numbers.
    for (const CalcSteps& steps : {CalcSteps{{1, "ADD", "A", "MISSING"}}, CalcSteps{{1, "ADD", "A", "#3"}},
                                  CalcSteps{{1, "ADD", "A", "NOTE"}}}) {
        EXPECT_FALSE(calculatelog("CALC", steps, {"NEWCURVE", "", 0, ""}, "", changed).ok());
        EXPECT_FALSE(changed);
        EXPECT_EQ(test::readAll(scen + "calc.zkv"), file);
        EXPECT_EQ(test::readAll(scen + "logfld.zkv"), fld);
        // The four fields are DEPTH, A, B and NOTE; the refused output NEWCURVE must not have been
        // registered.
        EXPECT_EQ(logfields("CALC").size(), 4u);
    }
}

TEST_F(LogCalcTable, ValuesAreTakenInDisplayUnits) {
    setunits("2"); // depth in metres
    bool changed = false;
    // DEPTH x 0.3048 in metres, stored as a depth: the result in feet is DEPTH x 0.3048.
    ASSERT_TRUE(calculatelog("CALC", {{1, "MUL", "DEPTH", "0.3048"}}, {"D2", "", 1, ""}, "DEPTH > 600", changed).ok());
    // The filter and the formula both see metres. 2000 ft is 609.6 m, which passes the filter;
    // times 0.3048 it is about 185.8 m, and stored as feet that is 609.6 again.
    const std::vector<double> d2 = column("D2");
    // A row left out by the filter holds 0 in a newly created curve, not the missing value.
    EXPECT_EQ(d2[0], 0.0); // 304.8 m: filtered out in metres
    EXPECT_NEAR(d2[1], 2000 * 0.3048, 1e-9);
    EXPECT_NEAR(d2[3], 4000 * 0.3048, 1e-9);
}

TEST_F(LogCalcTable, TemplatesStoreStepsAndWarnOnFieldsAndUnits) {
    Dataset& hdr = table("lcthdr");
    Dataset& stp = table("lctstp");
    const CalcOutput out{"ROPX", "Rate", 17, ""};
    setunits("2"); // metres
    // The units text is taken while metres are set and stored with the template, to be compared
    // later with the units then in use.
    const QString metres = calcunitsstring();
    storecalctemplate(hdr, stp, "t1", "First", out, {{1, "MUL", "A", "2"}, {2, "ADD", "#1", "XX"}, {3, "SUB", "#2", "1"}},
                      metres);
    // The code is matched without regard to case, so this replaces the template stored as t1. Its
    // former steps 2 and 3 must not survive behind the new single step.
    storecalctemplate(hdr, stp, "T1", "", out, {{1, "MUL", "A", "3"}}, metres); // shorter list replaces all
    CalcOutput got;
    CalcSteps steps;
    QString unitsString;
    ASSERT_TRUE(loadcalctemplate(hdr, stp, "T1", got, steps, &unitsString));
    EXPECT_EQ(stepTexts(steps), QStringList{"1 MUL A 3"});
    EXPECT_EQ(got.name, "ROPX");
    EXPECT_EQ(got.unittype, 17);
    ASSERT_TRUE(hdr.locate("CODE", "T1"));
    EXPECT_EQ(hdr.asString("DESC"), "First"); // a blank description keeps the old one
    EXPECT_FALSE(loadcalctemplate(hdr, stp, "NONE", got, steps));

    setunits("1"); // feet
    const FieldTest isField = [](const QString& n) { return n == "A"; };
    // Only XX is reported as missing, since #1 is a step and 2 a number. The units differ as well,
    // so one text carries both warnings, with the current unit before the template's.
    const QString w = calctemplatewarning({{1, "ADD", "A", "XX"}, {2, "MUL", "#1", "2"}}, isField, "CALC", unitsString);
    EXPECT_TRUE(w.startsWith("WARNING: The following fields are missing in log table CALC\n\nXX")) << w.toStdString();
    EXPECT_TRUE(w.contains("WARNING: Current units do not match template units")) << w.toStdString();
    EXPECT_TRUE(w.contains("\n" + unitcatname(1) + ":  ft v m")) << w.toStdString();
    EXPECT_EQ(calctemplatewarning({{1, "ADD", "A", "1"}}, isField, "CALC", calcunitsstring()), "");
    // A template without a units text is not compared, so it gives no units warning.
    EXPECT_EQ(calctemplatewarning({{1, "ADD", "A", "1"}}, isField, "CALC", ""), "");
}

} // namespace
