#include "wellbore/tdfimportpath.h"

#include "common/busy.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/dfimpload.h"
#include "shell/dfimpsave.h"
#include "shell/impformats.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelkor::app {

using wellbore::ImportLayout;

namespace {

constexpr int kMinWidth = 900;
constexpr int kMinHeight = 600;

QLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

QLineEdit* box(const char* name, const QString& text, QWidget* parent, int chars = 6) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(u'0') * (chars + 2));
    return e;
}

template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

QString pathfilefilter() {
    return QStringLiteral("All files (*);;Text files (*.txt);;Tab Separated (*.tsv);;Comma Separated (*.csv)");
}

namespace {
std::function<QString(QWidget*)>& fileChooser() {
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}
} // namespace

void setpathfilechooser(std::function<QString(QWidget*)> chooser) {
    fileChooser() = std::move(chooser);
}

QString choosepathfile(QWidget* parent) {
    if (fileChooser())
        return fileChooser()(parent);
    QString selected = QStringLiteral("All files (*)");
    return QFileDialog::getOpenFileName(parent, QString(), shell::context().scendir(), pathfilefilter(), &selected);
}

Tdfimportpath::Tdfimportpath(QWidget* parent) : TextImportDialog(parent) {
    setObjectName(QStringLiteral("dfimportpath"));
    setWindowTitle(QStringLiteral("Import Path Data"));
    setMinimumSize(kMinWidth, kMinHeight);
    buildForm();
    resize(std::max(kMinWidth, 1180), std::max(kMinHeight, 760));
}

void Tdfimportpath::buildForm() {
    auto* main = new QVBoxLayout(this);
    main->addWidget(note(QStringLiteral("This option will import path data from a text file into a path data table. "
                                        "The data may be in columns (Positional) or else as a Tab Separated or a Comma "
                                        "Separated Text file."),
                         this));

    auto* top = new QHBoxLayout;
    main->addLayout(top);

    // The file and its layout.
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);
    btnfile_ = named(new QPushButton(QStringLiteral("&File name"), this), "btnfile");
    editfile_ = named(new QLineEdit(this), "editfile");
    editfile_->setEnabled(false);
    addFileRow(left, btnfile_, editfile_);

    auto* layoutRow = new QHBoxLayout;
    addLayoutButtons(layoutRow);
    layoutRow->addStretch();
    left->addLayout(layoutRow);

    left->addWidget(note(QStringLiteral("Up to 50 lines of the file will be displayed.  Set column widths for "
                                        "Tabbed and CSV  to "),
                         this));
    auto* widthRow = new QHBoxLayout;
    editwidth_ = box("editwidth", QStringLiteral("8"), this, 3);
    widthRow->addWidget(editwidth_);
    btndisplay_ = named(new QPushButton(QStringLiteral("Display data"), this), "btndisplay");
    widthRow->addWidget(btndisplay_);
    widthRow->addStretch(1);
    left->addLayout(widthRow);
    left->addWidget(note(QStringLiteral("The expected position of the data values will be displayed using initial "
                                        "letters   ") +
                             QStringLiteral("MMM...   III...   AAA... "),
                         this));
    left->addWidget(
        note(QStringLiteral("For column data, enter the start and end column number in characters."), this));
    left->addWidget(note(QStringLiteral("For tabbed and CSV data, enter the tab position or CSV position"), this));
    left->addWidget(note(QStringLiteral("The line number is displayed at the left of each line and the data position "
                                        "and the column or position numbers every 5 lines"),
                         this));

    // Where the values are.
    auto* posBox = new QGroupBox(QStringLiteral("Define position of data"), this);
    auto* grid = new QGridLayout(posBox);
    labpos_ = named(new QLabel(QStringLiteral("Start"), posBox), "labpos");
    labend_ = named(new QLabel(QStringLiteral("End"), posBox), "labend");
    grid->addWidget(labpos_, 0, 1);
    grid->addWidget(labend_, 0, 2);
    editmpos_ = box("editmpos", QString(), posBox, 4);
    editmend_ = box("editmend", QString(), posBox, 4);
    editipos_ = box("EDITIPOS", QString(), posBox, 4);
    editiend_ = box("Editiend", QString(), posBox, 4);
    editapos_ = box("EDITAPOS", QString(), posBox, 4);
    editaend_ = box("Editaend", QString(), posBox, 4);
    const struct {
        const char* caption;
        QLineEdit* start;
        QLineEdit* end;
    } rows[] = {
        {"Meas depth", editmpos_, editmend_}, {"Inclination", editipos_, editiend_}, {"Azimuth", editapos_, editaend_}};
    int r = 1;
    for (const auto& row : rows) {
        grid->addWidget(new QLabel(QLatin1String(row.caption), posBox), r, 0);
        grid->addWidget(row.start, r, 1);
        grid->addWidget(row.end, r, 2);
        ++r;
    }
    grid->addWidget(new QLabel(QStringLiteral("First line"), posBox), r, 0);
    editfirst_ = box("editfirst", QStringLiteral("1"), posBox, 5);
    grid->addWidget(editfirst_, r, 1);
    grid->setRowStretch(r + 1, 1);
    top->addWidget(posBox);

    // Target table and units.
    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    auto* targetBox = new QGroupBox(QStringLiteral("Target path table"), this);
    auto* tl = new QVBoxLayout(targetBox);
    rbplanpath_ = named(new QRadioButton(QStringLiteral("Planned path - smooth path of curves and straight lines from "
                                                        "3rd party planning program - may need to add tortuosity for "
                                                        "realistic calculations"),
                                         targetBox),
                        "rbplanpath");
    rbactpath_ = named(new QRadioButton(QStringLiteral("Actual  Path - measured data from 3rd party logging/survey "
                                                       "company - may need to resample if increment between "
                                                       "measurements is too small."),
                                        targetBox),
                       "rbactpath");
    rbpath_ = named(new QRadioButton(QStringLiteral("Calculation path - use if data is ready for calculations with "
                                                    "tortuosity added and with acceptable depth intervals"),
                                     targetBox),
                    "rbpath");
    // The long captions wrap in a label beside each button, so none is cut.
    for (QRadioButton* rb : {rbplanpath_, rbactpath_, rbpath_}) {
        auto* row = new QHBoxLayout;
        auto* caption = note(rb->text(), targetBox);
        rb->setAccessibleName(rb->text());
        rb->setText(QString());
        caption->setBuddy(rb);
        row->addWidget(rb, 0, Qt::AlignTop);
        row->addWidget(caption, 1);
        tl->addLayout(row);
        rb->setEnabled(false);
    }
    right->addWidget(targetBox);

    auto* unitBox = new QGroupBox(QStringLiteral("Depth units in file "), this);
    auto* ul = new QHBoxLayout(unitBox);
    rbft_ = named(new QRadioButton(QStringLiteral("ft"), unitBox), "rbft");
    rbm_ = named(new QRadioButton(QStringLiteral("m"), unitBox), "rbm");
    unitGroup_ = new QButtonGroup(this);
    unitGroup_->addButton(rbft_, 0);
    unitGroup_->addButton(rbm_, 1);
    ul->addWidget(rbft_);
    ul->addWidget(rbm_);
    ul->addStretch();
    right->addWidget(unitBox);

    auto* minRow = new QHBoxLayout;
    minRow->addWidget(new QLabel(QStringLiteral("Minimum distance between imported points"), this));
    editmin_ = box("editmin", QStringLiteral("10"), this, 6);
    minRow->addWidget(editmin_);
    // The distance is in the depth unit of the file.
    labminunit_ = named(new QLabel(this), "labminunit");
    minRow->addWidget(labminunit_);
    minRow->addStretch();
    right->addLayout(minRow);
    right->addWidget(note(QStringLiteral("High density (eg 1ft) data can be slow to load, calculate and plot. Minimum "
                                         "10ft or 3m suggested"),
                          this));
    auto* warning = note(QStringLiteral("WARNING - Importing a file will overwrite any existing Path data"), this);
    warning->setStyleSheet(QStringLiteral("color: maroon"));
    right->addWidget(warning);
    right->addStretch();

    addPreviewList(main);
    addFooter(
        main, QStringLiteral("importpath"), "btncancel", [this] { btnloadClick(); }, [this] { btnsaveClick(); },
        [this] { btnimportClick(); });

    connect(btnfile_, &QPushButton::clicked, this, &Tdfimportpath::btnfileClick);
    connect(btndisplay_, &QPushButton::clicked, this, &Tdfimportpath::btndisplayClick);
    connect(unitGroup_, &QButtonGroup::idClicked, this, [this] { labminunit_->setText(minUnitText()); });
}

bool Tdfimportpath::begin() {
    const shell::Context& ctx = shell::context();
    target_ = ctx.xcode;
    if (!wellbore::ispathtable(target_)) {
        showmessage(data::translatetext(QStringLiteral("Invalid path type")));
        return false;
    }
    rbpath_->setChecked(target_ == u"path");
    rbplanpath_->setChecked(target_ == u"planpath");
    rbactpath_->setChecked(target_ == u"actpath");
    rbpath_->setEnabled(rbpath_->isChecked());
    rbplanpath_->setEnabled(rbplanpath_->isChecked());
    rbactpath_->setEnabled(rbactpath_->isChecked());

    btnimport_->setEnabled(false);
    // The unit must be chosen anew for every file.
    uncheckall(unitGroup_);
    clearLayout();
    labminunit_->setText(minUnitText());
    labstatus_->clear();
    lbfile_->clear();
    editfile_->setText(ctx.xstring);
    open_file();
    return true;
}

int Tdfimportpath::exec() {
    if (!begin())
        return QDialog::Rejected;
    return QDialog::exec();
}

int Tdfimportpath::showfor(const QString& table, const QString& fileName, QWidget* parent) {
    shell::context().xcode = table;
    shell::context().xstring = fileName;
    return dfimportpath(parent).exec();
}

void Tdfimportpath::btnfileClick() {
    const QString name = choosepathfile(this);
    if (name.isEmpty())
        return;
    editfile_->setText(name);
    open_file();
}

void Tdfimportpath::open_file() {
    const QString name = editfile_->text();
    if (data::alltrim(name).isEmpty())
        return;
    openFirstLine(name);
}

void Tdfimportpath::setLayoutCaptions() {
    const bool positional = layout() == ImportLayout::Positional;
    labpos_->setText(data::translatetext(positional ? QStringLiteral("Start") : QStringLiteral("Pos")));
    for (QWidget* w : std::initializer_list<QWidget*>{labend_, editmend_, editiend_, editaend_})
        w->setVisible(positional);
}

QString Tdfimportpath::minUnitText() const {
    return rbm_->isChecked()    ? QStringLiteral("m")
           : rbft_->isChecked() ? QStringLiteral("ft")
                                : QStringLiteral("ft / m");
}

bool Tdfimportpath::readPositions(wellbore::PathImportFormat& f) {
    f = {};
    f.layout = layout();
    const QString start = labpos_->text(), end = labend_->text();
    const struct {
        const char* caption;
        QLineEdit* start;
        QLineEdit* end;
        wellbore::ImportColumn& span;
    } rows[] = {{"Meas depth", editmpos_, editmend_, f.depth},
                {"Inclination", editipos_, editiend_, f.inc},
                {"Azimuth", editapos_, editaend_, f.azi}};
    for (const auto& r : rows) {
        const QString caption = QLatin1String(r.caption) + u' ';
        if (!boxinteger(r.start, caption + start, r.span.start) || !boxinteger(r.end, caption + end, r.span.end))
            return false;
    }
    return boxinteger(editfirst_, QStringLiteral("First line"), f.firstLine);
}

bool Tdfimportpath::readFormat(wellbore::PathImportFormat& f) {
    if (!readPositions(f))
        return false;
    f.unit = rbm_->isChecked()    ? wellbore::DepthUnit::Metres
             : rbft_->isChecked() ? wellbore::DepthUnit::Feet
                                  : wellbore::DepthUnit::None;
    return boxnumber(editmin_, QStringLiteral("Minimum distance between imported points"), f.minDistance);
}

void Tdfimportpath::btndisplayClick() {
    lbfile_->clear();
    wellbore::PathImportFormat f;
    int width = 0;
    if (!readPositions(f) || !boxinteger(editwidth_, QStringLiteral("Column width"), width))
        return;
    QStringList lines;
    if (!readPreviewLines(editfile_->text(), lines))
        return;
    lbfile_->addItems(wellbore::previewlines(lines, f.layout, f.depth, f.inc, f.azi, width));
}

void Tdfimportpath::focusField(const QString& field) {
    if (field == u"depthstart")
        editmpos_->setFocus();
    else if (field == u"depthend")
        editmend_->setFocus();
    else if (field == u"min")
        editmin_->setFocus();
    else if (field == u"unit")
        rbft_->setFocus();
}

void Tdfimportpath::btnimportClick() {
    if (busy_ || !btnimport_->isEnabled())
        return;
    wellbore::PathImportFormat f;
    if (!readFormat(f))
        return;
    if (wellbore::FormatProblem p = wellbore::checkformat(f); !p.status) {
        showmessage(p.status.message());
        focusField(p.field);
        return;
    }

    wellbore::PathImportResult r;
    if (!runImport([&] { r = wellbore::importpath(editfile_->text(), f, target_, lineReport()); }))
        return;
    if (showfailure(r.status))
        return;
    QStringList told;
    if (r.skippedMissing > 0)
        told << data::translatetext(QStringLiteral("Lines skipped for a missing value (-999):")) + u' ' +
                    QString::number(r.skippedMissing);
    // Stations left out by the minimum distance are said, never dropped silently.
    if (r.skippedSpacing > 0)
        told << data::translatetext(QStringLiteral("Stations left out, closer than the minimum distance to the station "
                                                   "kept before them (or not deeper):")) +
                    u' ' + QString::number(r.skippedSpacing) + QStringLiteral(" (") + editmin_->text().trimmed() +
                    u' ' + minUnitText() + u')';
    if (!told.isEmpty())
        showmessage(told.join(u'\n'));
    accept();
}

namespace {

const QString kFormatTable = QStringLiteral("path");

// The positions of the three values, in the order of the format's detail rows.
struct PositionBoxes {
    const char* field;
    QLineEdit* start;
    QLineEdit* end;
};

} // namespace

void Tdfimportpath::btnsaveClick() {
    shell::ImportFormat f;
    f.table = kFormatTable;
    f.format = wellbore::layoutletter(layout());
    // The positions are read as an import reads them: a box that does not read
    // saves nothing.
    wellbore::PathImportFormat read;
    if (!readPositions(read))
        return;
    f.fline = read.firstLine;
    const std::pair<const char*, const wellbore::ImportColumn&> spans[] = {
        {"depth", read.depth}, {"inc", read.inc}, {"azi", read.azi}};
    for (const auto& [field, span] : spans)
        f.fields.push_back({QLatin1String(field), span.start, span.end});
    saveimportformatas(this, data::translatetext(QStringLiteral("Well Path Data")), f);
}

void Tdfimportpath::btnloadClick() {
    const QString code = chooseimportformat(this, kFormatTable, data::translatetext(QStringLiteral("Well path")));
    shell::ImportFormat f;
    if (code.isEmpty() || !shell::loadimportformat(kFormatTable, code, f))
        return;
    editfirst_->setText(QString::number(f.fline));
    // A value the format does not name is cleared, so no position of an
    // earlier file is taken for this one. The layout comes from the file.
    const PositionBoxes boxes[] = {
        {"depth", editmpos_, editmend_}, {"inc", editipos_, editiend_}, {"azi", editapos_, editaend_}};
    for (const PositionBoxes& b : boxes) {
        const shell::ImportField pos = f.position(QLatin1String(b.field));
        b.start->setText(QString::number(pos.spos));
        b.end->setText(QString::number(pos.epos));
    }
}

Tdfimportpath& dfimportpath(QWidget* parent) {
    return sharedDialog<Tdfimportpath>(parent ? parent->window() : QApplication::activeWindow());
}

} // namespace zelkor::app
