/*
 * Copies the global tables into plain row structures for the calculation engines, and gives them
 * trace files and a depth conversion. readCalcInputs gathers the snapshot: it finds a table by
 * name, and a reader walks its visible rows and fills one structure per row. Once filled, the
 * snapshot's look-ups search its own vectors and do not go back to the tables. Trace text is held
 * in memory until the file is closed, and an empty path is the mark of a trace that writes
 * nothing. The TVD function keeps its place between calls through the interval its caller passes
 * in.
 */
#include "calc/calcinputs.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "wellbore/pathtable.h"

#include <algorithm>
#include <QDir>
#include <QSaveFile>

#include <initializer_list>

namespace zelkor::calc {

using data::Dataset;

double ScenarioValues::num(const QString& name) const {
    return data::vartofloat(value(name));
}
int ScenarioValues::integer(const QString& name) const {
    return data::vartoint(value(name));
}
bool ScenarioValues::flag(const QString& name) const {
    return data::vartobool(value(name));
}
QString ScenarioValues::text(const QString& name) const {
    return data::vartotext(value(name));
}

namespace {

// Reads the rows of a dataset in its index order, fields by name; a field the
// definition lacks reads as null.
class RowReader {
public:
    // An inactive dataset counts as empty, so forEach returns before it asks for a row.
    explicit RowReader(const Dataset& ds) : ds_(ds) { count_ = ds.active() ? ds.recordCount() : 0; }
    // Visits the visible rows in index order.
    template <class F> void forEach(F f) {
        if (count_ == 0)
            return;
        const int visible = ds_.recordCount();
        for (int recNo = 1; recNo <= visible; ++recNo) {
            // Record numbers start at 1 and follow the index; physicalRow turns one into the
            // storage row that cell() needs. row_ must be set before f() runs, because the field
            // getters read from it.
            row_ = ds_.physicalRow(recNo);
            f();
        }
    }
    int index(const char* name) const { return ds_.fieldIndex(QLatin1String(name)); }
    // The name is looked up again for each cell, and a negative index gives an invalid QVariant,
    // which the typed getters turn into 0, false or empty text.
    QVariant value(const char* name) const {
        const int f = index(name);
        return f < 0 ? QVariant() : ds_.cell(row_, f);
    }
    double num(const char* name) const { return data::vartofloat(value(name)); }
    int integer(const char* name) const { return data::vartoint(value(name)); }
    bool flag(const char* name) const { return data::vartobool(value(name)); }
    QString text(const char* name) const { return data::vartotext(value(name)); }
    // The order, from 600 down to 3 rpm, is the order FannReadings promises; consumers find a
    // reading by position.
    FannReadings fann() const {
        return {num("rpm600"), num("rpm300"), num("rpm200"), num("rpm100"), num("rpm6"), num("rpm3")};
    }

private:
    const Dataset& ds_;
    int count_ = 0;
    int row_ = 0;
};

const Dataset* globalTable(const QString& name) {
    return data::store().find(name);
}

// The reader keeps a reference to ds, which is enough because it lives only for this call. fill
// gets the reader already placed on a row and returns the finished structure.
template <class Row, class F> std::vector<Row> readRows(const Dataset& ds, F fill) {
    std::vector<Row> rows;
    RowReader r(ds);
    r.forEach([&] { rows.push_back(fill(r)); });
    return rows;
}

// A table the store does not have gives an empty vector, so callers need no null test.
template <class Row, class F> std::vector<Row> readGlobal(const QString& name, F reader) {
    const Dataset* ds = globalTable(name);
    return ds ? reader(*ds) : std::vector<Row>();
}

// Brings a code to its comparison form: "g105 " and "G105" both become "G105". Leading blanks are
// kept and still make two codes differ.
QString key(const QString& s) {
    return data::rtrim(s).toUpper();
}

} // namespace

ScenarioValues readScenarioValues(const Dataset& ds) {
    ScenarioValues v;
    if (!ds.active() || ds.recordCount() == 0)
        return v;
    // Without a current record (recNo of 0 or less) the first visible record is read, so a table
    // with rows still gives its values.
    const int row = ds.physicalRow(ds.recNo() > 0 ? ds.recNo() : 1);
    for (int f = 0; f < ds.fieldCount(); ++f)
        v.set(ds.fieldDefs()[size_t(f)].name, ds.cell(row, f));
    return v;
}

ScenarioValues readScenarioValues() {
    const Dataset* ds = globalTable(QStringLiteral("scenario"));
    return ds ? readScenarioValues(*ds) : ScenarioValues();
}

// Fields are matched by name, so the column order of the table does not matter. A misspelt name
// compiles and reads as 0, false or empty text.
std::vector<StringRow> readStringRows(const Dataset& ds) {
    return readRows<StringRow>(ds, [](const RowReader& r) {
        StringRow s;
        s.seq = r.num("seq");
        s.type = r.text("type");
        s.desc = r.text("desc");
        s.length = r.num("length");
        s.cumlen = r.num("cumlen");
        s.lfb = r.num("lfb");
        s.pod = r.num("pod");
        s.tjod = r.num("tjod");
        s.pid = r.num("pid");
        s.tjid = r.num("tjid");
        s.tjodpc = r.num("tjodpc");
        s.tjidpc = r.num("tjidpc");
        s.wallthk = r.num("wallthk");
        s.airwt = r.num("airwt");
        s.rough = r.num("rough");
        s.itlen = r.num("itlen");
        s.material = r.text("material");
        s.tjmat = r.text("tjmat");
        s.grade = r.text("grade");
        // The field is called "class", which is a C++ keyword, hence the different member name.
        s.pipeClass = r.text("class");
        s.bladeflag = r.flag("bladeflag");
        s.bldlen = r.num("bldlen");
        s.blddiam = r.num("blddiam");
        s.jsa = r.num("jsa");
        s.press = r.num("press");
        s.efa = r.num("efa");
        s.press2 = r.num("press2");
        s.efa2 = r.num("efa2");
        s.press3 = r.num("press3");
        s.efa3 = r.num("efa3");
        s.agspos = r.integer("agspos");
        s.centflag = r.flag("centflag");
        s.cqty = r.integer("cqty");
        s.cdiam = r.num("cdiam");
        s.cjsa = r.num("cjsa");
        s.clen = r.num("clen");
        s.cdrag = r.num("cdrag");
        s.crestore = r.num("crestore");
        s.cmode = r.text("cmode");
        s.ccased = r.flag("ccased");
        s.copen = r.flag("copen");
        s.crigid = r.flag("crigid");
        s.crotating = r.flag("crotating");
        s.rollflag = r.flag("rollflag");
        s.drffmult = r.num("drffmult");
        s.drffadd = r.num("drffadd");
        s.tqffmult = r.num("tqffmult");
        s.tqffadd = r.num("tqffadd");
        s.drcased = r.flag("drcased");
        s.dropen = r.flag("dropen");
        s.tqcased = r.flag("tqcased");
        s.tqopen = r.flag("tqopen");
        s.hcaflag = r.flag("hcaflag");
        s.hcalen = r.num("hcalen");
        s.hcaimp = r.num("hcaimp");
        s.hcaspace = r.integer("hcaspace");
        s.hcapod = r.num("hcapod");
        s.hcatjod = r.num("hcatjod");
        s.hcapid = r.num("hcapid");
        s.hcatjid = r.num("hcatjid");
        s.hcatjodpc = r.num("hcatjodpc");
        s.hcatjidpc = r.num("hcatjidpc");
        s.hcaairwt = r.num("hcaairwt");
        s.hcarough = r.num("hcarough");
        s.hcabldlen = r.num("hcabldlen");
        s.hcablddiam = r.num("hcablddiam");
        s.hcajsa = r.num("hcajsa");
        s.hcapress = r.num("hcapress");
        s.hcaefa = r.num("hcaefa");
        // Read as a whole number, unlike wallthk above, which keeps its fraction.
        s.hcawallthk = r.integer("hcawallthk");
        return s;
    });
}

// The values fill HoleRow by position, as in the other short readers below. They must follow the
// member order of the structure: two swapped doubles would still compile.
std::vector<HoleRow> readHoleRows(const Dataset& ds) {
    return readRows<HoleRow>(ds, [](const RowReader& r) {
        return HoleRow{r.num("depth"), r.num("diam"), r.flag("calc")};
    });
}

std::vector<SurveyStation> readSurveyStations(const Dataset& ds) {
    return wellbore::readstations(ds);
}

std::vector<FrictionRow> readFrictionRows(const Dataset& ds) {
    return readRows<FrictionRow>(ds, [](const RowReader& r) {
        return FrictionRow{r.num("depth"), r.flag("calc"), r.num("puff"), r.num("soff"), r.num("tqff")};
    });
}

std::vector<AnnulusWeightRow> readAnnulusWeightRows(const Dataset& ds) {
    return readRows<AnnulusWeightRow>(ds, [](const RowReader& r) {
        return AnnulusWeightRow{r.num("depth"), r.num("fillwt"), r.num("mudwt"), r.fann(), r.flag("calc")};
    });
}

std::vector<FillWeightRow> readFillWeightRows(const Dataset& ds) {
    return readRows<FillWeightRow>(ds, [](const RowReader& r) {
        return FillWeightRow{r.num("pos"), r.num("length"), r.num("fillwt"), r.fann(), r.flag("sealed")};
    });
}

std::vector<FluidRow> readFluidRows(const Dataset& ds) {
    return readRows<FluidRow>(ds, [](const RowReader& r) {
        return FluidRow{r.num("depth"), r.num("mudwt"), r.fann()};
    });
}

std::vector<ReamRow> readReamRows(const Dataset& ds) {
    return readRows<ReamRow>(ds, [](const RowReader& r) {
        return ReamRow{r.num("depth"), r.flag("reaming"), r.num("rpm"), r.num("rop")};
    });
}

std::vector<CasingRow> readCasingRows(const Dataset& ds) {
    return readRows<CasingRow>(ds, [](const RowReader& r) {
        return CasingRow{r.num("top"), r.num("bot"), r.num("pod"), r.num("pid"), r.flag("visible"), r.text("desc")};
    });
}

std::vector<MaterialRow> readMaterialRows(const Dataset& ds) {
    return readRows<MaterialRow>(ds, [](const RowReader& r) {
        return MaterialRow{r.text("code"), r.num("youngs"), r.num("density"), r.num("modrig")};
    });
}

std::vector<GradeRow> readGradeRows(const Dataset& ds) {
    return readRows<GradeRow>(ds, [](const RowReader& r) {
        return GradeRow{r.text("material"), r.text("code"), r.num("minyield"), r.num("youngs")};
    });
}

// The tables are read one after another with no lock here, so they must not change during the call
// if the snapshot is to be consistent.
CalcInputs readCalcInputs(const QString& pathTable) {
    CalcInputs in;
    in.scen = readScenarioValues();
    in.string = readGlobal<StringRow>(QStringLiteral("string"), readStringRows);
    in.hole = readGlobal<HoleRow>(QStringLiteral("hole"), readHoleRows);
    in.path = readGlobal<SurveyStation>(pathTable, readSurveyStations);
    in.ffprof = readGlobal<FrictionRow>(QStringLiteral("ffprof"), readFrictionRows);
    in.annwts = readGlobal<AnnulusWeightRow>(QStringLiteral("annwts"), readAnnulusWeightRows);
    in.fillwts = readGlobal<FillWeightRow>(QStringLiteral("fillwts"), readFillWeightRows);
    in.anncirc = readGlobal<FluidRow>(QStringLiteral("anncirc"), readFluidRows);
    in.fillcirc = readGlobal<FluidRow>(QStringLiteral("fillcirc"), readFluidRows);
    in.ssmde = readGlobal<FluidRow>(QStringLiteral("ssmde"), readFluidRows);
    in.srgcol = readGlobal<FluidRow>(QStringLiteral("srgcol"), readFluidRows);
    in.swbcol = readGlobal<FluidRow>(QStringLiteral("swbcol"), readFluidRows);
    in.reamint = readGlobal<ReamRow>(QStringLiteral("reamint"), readReamRows);
    in.casing = readGlobal<CasingRow>(QStringLiteral("casing"), readCasingRows);
    in.matlib = readGlobal<MaterialRow>(QStringLiteral("matlib"), readMaterialRows);
    in.grades = readGlobal<GradeRow>(QStringLiteral("grades"), readGradeRows);
    in.prog = readproginputs();
    // With no scenario directory the default TraceDir stays, and the files it opens ignore what is
    // written to them.
    if (!data::store().dirs.scen.isEmpty())
        in.trace = TraceDir(data::store().dirs.scen);
    return in;
}

// A linear search in which the first match wins when a code occurs twice. The pointer refers into
// matlib and is valid only while that vector is unchanged.
const MaterialRow* CalcInputs::material(const QString& code) const {
    const QString k = key(code);
    for (const MaterialRow& m : matlib)
        if (key(m.code) == k)
            return &m;
    return nullptr;
}

// Material and code must both match, so the same grade code can stand under two materials with
// different yields.
const GradeRow* CalcInputs::gradeOf(const QString& materialCode, const QString& code) const {
    const QString m = key(materialCode), c = key(code);
    for (const GradeRow& g : grades)
        if (key(g.material) == m && key(g.code) == c)
            return &g;
    return nullptr;
}

// --- Trace files ---------------------------------------------------------------

TraceFile::TraceFile(QString path) : path_(std::move(path)) {
    buffer_.reserve(1 << 16);
}

TraceFile::TraceFile(TraceFile&& o) noexcept
    : path_(std::move(o.path_)), buffer_(std::move(o.buffer_)), limit_(o.limit_), limited_(o.limited_),
      limitNote_(std::move(o.limitNote_)) {
    // The source's destructor also calls close(). Clearing its path makes that call return at
    // once; otherwise it could replace the file with an emptied buffer.
    o.path_.clear();
}

TraceFile& TraceFile::operator=(TraceFile&& o) noexcept {
    if (this != &o) {
        // Text gathered so far is written under the old path before path and buffer are replaced.
        // The self-assignment test above keeps this from closing the file that is being kept.
        close();
        path_ = std::move(o.path_);
        buffer_ = std::move(o.buffer_);
        limit_ = o.limit_;
        limited_ = o.limited_;
        limitNote_ = std::move(o.limitNote_);
        o.path_.clear();
    }
    return *this;
}

TraceFile::~TraceFile() {
    close();
}

void TraceFile::write(const QString& text) {
    if (path_.isEmpty() || limited_)
        return;
    const QByteArray bytes = text.toUtf8();
    // The limit counts UTF-8 bytes, and a text that does not fit is dropped whole. With a limit of
    // 100 and 90 bytes gathered, 10 more fit and 11 do not. The note is added without a size test,
    // so the file may end slightly above the limit.
    if (limit_ > 0 && buffer_.size() + size_t(bytes.size()) > limit_) {
        limited_ = true;
        buffer_.append(limitNote_.toUtf8().constData());
        buffer_.append("\n");
        return;
    }
    buffer_.append(bytes.constData(), size_t(bytes.size()));
}

void TraceFile::close() {
    if (path_.isEmpty())
        return;
    // A trace is for inspection only: a directory that cannot be written
    // loses the trace, never the calculation.
    QSaveFile f(path_);
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failed write leaves
    // an earlier trace as it was.
    if (f.open(QIODevice::WriteOnly)) {
        f.write(buffer_.data(), qint64(buffer_.size()));
        f.commit();
    }
    // The empty path marks the file as closed: later writes are ignored, and the destructor's
    // close() after an explicit one does nothing.
    path_.clear();
    buffer_.clear();
}

TraceDir::TraceDir(QString dir) : dir_(std::move(dir)) {}

QString TraceDir::path(const QString& file) const {
    return QDir(dir_).filePath(file);
}

TraceFile TraceDir::open(const QString& file) const {
    return enabled() ? TraceFile(path(file)) : TraceFile();
}

double tvdalongpath(const std::vector<wellbore::SurveyPoint>& path, wellbore::PathCalcs& pc, int& interval, double md) {
    const int n = int(path.size());
    // Without stations the hole counts as vertical from the surface. With one it is vertical from
    // that station: at md 1000 and tvd 990, a depth of 1200 gives 1190.
    if (n == 0)
        return md;
    if (n == 1)
        return path[0].tvd + (md - path[0].md);
    // Interval i runs from station i to i + 1, so n - 2 is the last valid one. The clamp also
    // covers the starting -1 and an interval left from a longer path.
    int i = interval < 0 ? 0 : std::min(interval, n - 2);
    // With stations at 0, 100, 200 and 300, a depth of 250 moves i from 0 to 2; 350 also stops at
    // 2, which extends the last interval. A depth exactly on a station causes no move.
    while (i < n - 2 && md > path[i + 1].md)
        ++i;
    while (i > 0 && md < path[i].md)
        --i;
    // The curve is set up again only when the interval changes, so pc and interval belong together
    // between calls. A new path or a new pc needs interval back at -1, or the old curve would be
    // used.
    if (i != interval) {
        pc.setstation1(path[i]);
        pc.setstation2(path[i + 1]);
        pc.mincurve();
        interval = i;
    }
    return pc.interpstation(md).tvd;
}

} // namespace zelkor::calc
