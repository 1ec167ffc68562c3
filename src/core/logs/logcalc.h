#pragma once

// Log calculations: a curve of a log table computed record by record from
// other curves of the same table through a numbered list of steps. Each step
// applies one of five functions (ADD, SUB, MUL, DIV, PWR) to two parameters,
// each a field of the table, a numeric constant or "#k", the result of an
// earlier step k. A formula typed as text is checked and reduced to steps;
// stored step lists are the calculation templates (lcthdr, lctstp).
//
// The engine shape: the steps are compiled against the table's fields
// (compilelogcalc, pure), evaluated over a dataset (runlogcalc, touching only
// that dataset), and the dialog's run (calculatelog) does the registry and
// file work around them on the UI thread.
//
// Rules: ^ before * and /, before + and -, left to right among equals; a
// missing value (-999) in any operand gives a missing result; DIV by 0 gives
// 0 and PWR of a base of 0 or below gives 0; everything in double precision.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zelkor::logs {

struct CalcStep {
    int no = 0;
    QString function; // "ADD", "SUB", "MUL", "DIV", "PWR"
    QString par1;
    QString par2;
    bool operator==(const CalcStep&) const = default;
};
using CalcSteps = std::vector<CalcStep>;

// Whether a name is a field of the target table.
using FieldTest = std::function<bool(const QString&)>;

// The function code of a function text (its first three letters, any case):
// ADD 1, SUB 2, MUL 3, DIV 4, PWR 5; 0 for anything else.
int calcfunctioncode(const QString& function);
// A constant parameter: an optional sign, digits and at most one ".", with at
// least one digit.
bool iscalcconstant(const QString& par);
// The step number of a "#k" parameter, all its digits read (a number past
// the largest int reads as the largest, which no step has); -1 when the
// parameter is not a step reference.
int calcstepref(const QString& par);

// --- Formula text ---------------------------------------------------------------
// The checks of a formula in their order; the first problem's text, or an
// empty text when the formula may be scanned. Brackets nest at most
// kMaxFormulaNesting deep. refsAllowed: "#" references may
// be used (steps exist and the scan adds to them).
inline constexpr int kMaxFormulaNesting = 200;
QString checkformula(const QString& formula, bool refsAllowed);
// Checks the formula and reduces it to steps: with replace the list is emptied
// and numbering starts at 1, else it goes on after the highest number. A step
// with the same function and operands as one in the list is reused. The
// failure carries the check's message and leaves steps unchanged.
Status scanformula(const QString& formula, CalcSteps& steps, bool replace);

// --- Editing the list -------------------------------------------------------------
// Parameters trimmed and in upper case; "#007" becomes "#7".
void normalizestep(CalcStep& s);
// The problem lines of a step about to be posted as number ownNo (empty: may be posted).
QStringList steppostproblems(const CalcStep& s, int ownNo, const FieldTest& isField);
// Inserts s as step number at: the steps numbered at or above it, and the
// references to them, move up by one. The list stays ordered by number.
void insertstep(CalcSteps& steps, int at, CalcStep s);
// Deletes step no: refused with the two-line message when a later step uses
// it; otherwise the later steps and the references to them move down by one.
Status deletestep(CalcSteps& steps, int no);
// The "&Validate" message; empty when every step passes.
QString validatesteps(const CalcSteps& steps, const FieldTest& isField);

// --- Compiling and running ---------------------------------------------------------
struct CompiledCalc {
    struct Op {
        int fn = 0; // 1..5
        int a = 0;  // slot indices
        int b = 0;
    };
    std::vector<Op> ops;         // in list order; op i writes slot i
    std::vector<QString> fields; // distinct field names; field j is slot ops.size() + j
    std::vector<double> constants; // constant k is slot ops.size() + fields.size() + k
    int slotCount() const { return int(ops.size() + fields.size() + constants.size()); }
};
// Compiles the steps in list order (steps with an unknown function are left
// out). Every step reference must name a step that precedes it in the list;
// every other non-constant parameter must be a field. The first problem is
// returned and out is left empty.
Status compilelogcalc(const CalcSteps& steps, const FieldTest& isField, CompiledCalc& out);
// One step's arithmetic on two values (missing -999 in, missing out).
double calcop(int fn, double a, double b);

// Evaluates the compiled steps for the rows of ds that pass the filter text
// (compared in display units; blank: every row) and writes the last step's
// result into outField (0 when there are no steps). Fields are read in display
// units (unit types by field index) and the result is stored through the
// output unit type; a null field reads as 0. A result the output field cannot
// hold (beyond a double, or beyond 32 bits for an integer field) is stored as
// missing (-999). ds keeps its own filter. Returns
// the number of rows written in rows.
Status runlogcalc(data::Dataset& ds, const std::vector<int>& unitTypes, const CompiledCalc& calc, int outField,
                  int outUnitType, const QString& filter, int* rows = nullptr);

// The output curve of a run or a template.
struct CalcOutput {
    QString name;
    QString desc;
    int unittype = 0; // -4..30
    QString unitdesc;
};

// The whole run of "&Calculate" after the user confirmed: the steps compiled
// against table's fields (a problem stops here with nothing changed), a new
// field registered in logfld when output.name is none of them (structureChanged
// set), the table's file loaded, computed and written. The caller frees its
// pool entry of the table first.
Status calculatelog(const QString& table, const CalcSteps& steps, const CalcOutput& output, const QString& filter,
                    bool& structureChanged, int* rows = nullptr);

// The unit type list of the output curve: item k is unit type k - 4.
QStringList calcunititems();
// The unit type an item text gives (the integer of its first two characters).
int calcunittype(const QString& item);

// --- Templates (lcthdr, lctstp) -----------------------------------------------------
// The stored steps of a template, in step order; false when lcthdr lacks the code.
bool loadcalctemplate(const data::Dataset& lcthdr, const data::Dataset& lctstp, const QString& code,
                      CalcOutput& output, CalcSteps& steps, QString* unitsString = nullptr);
// Writes a template: the header row (a new one, or the existing code's, whose
// description stays when desc is blank) and the code's steps replaced by steps.
// The caller saves both tables.
void storecalctemplate(data::Dataset& lcthdr, data::Dataset& lctstp, const QString& code, const QString& desc,
                       const CalcOutput& output, const CalcSteps& steps, const QString& unitsString);
// Replaces the steps of template code in lctstp by steps, in the order given.
// The caller saves the table.
void replacecalcsteps(data::Dataset& lctstp, const QString& code, const CalcSteps& steps);
// The units string of the options in force (one digit per category), as a
// template records it.
QString calcunitsstring();
// The warning "&Load Template" shows (empty: none): fields the table lacks,
// then the unit categories whose options in force differ from the template's
// units string. An empty template string is not compared.
QString calctemplatewarning(const CalcSteps& steps, const FieldTest& isField, const QString& table,
                            const QString& templateUnits);

} // namespace zelkor::logs
