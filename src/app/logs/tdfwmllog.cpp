/*
 * Builds the window that reads one WITSML log file into three datasets held in log_ and shows each
 * of them in its own grid. A load fills the datasets in one call, after which showLoaded rebuilds
 * the data columns and resets the orders, so hiding, filtering, sorting and exporting work on what
 * the last load left and return at once while their datasets are inactive. A sort first sets the
 * index fields of the dataset, then colours the titles through KeyTitleModel and moves the grid to
 * the dataset's record. The load processes messages while it runs, so loading_ keeps the window
 * from closing or loading twice until it ends.
 */
#include "logs/tdfwmllog.h"

#include "common/busy.h"
#include "common/datasetnavigator.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "logs/tdfexpwits.h"
#include "shell/context.h"
#include "shell/dialogparts.h"

#include <QBrush>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

// The titles of the columns a grid is sorted on.
const QColor kKeyTitle(0xA6, 0xCA, 0xF0);

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the filter box
    // would then press one of them as well as apply the filter.
    b->setAutoDefault(false);
    return b;
}

// The ampersand goes in front of the translated text, so the shortcut is the first letter of the
// caption in whatever language is in use.
QString hideCaption() {
    return u'&' + translatetext(QStringLiteral("Hide empty columns"));
}

// Builds one panel and hands the grid, model and navigator back through the reference parameters,
// so the members passed in are unset until this returns. The navigator and the model are given the
// same dataset by address, so ds must stay in place while the panel is in use; here it is a part
// of log_.
QWidget* gridWithNavigator(QWidget* parent, DatasetGrid*& grid, KeyTitleModel*& model, DatasetNavigator*& nav,
                           const char* name, data::Dataset& ds) {
    auto* box = new QWidget(parent);
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    nav = new DatasetNavigator(box);
    nav->setDataset(&ds);
    // Moving and refreshing are the actions offered, and the model below is read-only, so the
    // loaded values are not edited from these panels.
    nav->setVisibleButtons({DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
                            DatasetNavigator::Last, DatasetNavigator::Refresh});
    grid = new DatasetGrid(box);
    grid->setObjectName(QString::fromLatin1(name));
    model = new KeyTitleModel(grid);
    model->setReadOnly(true);
    model->setDataset(&ds);
    grid->setDatasetModel(model);
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(nav);
    navRow->addStretch();
    lay->addLayout(navRow);
    lay->addWidget(grid, 1);
    return box;
}

} // namespace

// Empty parts are dropped and the rest trimmed and lower-cased: "DEPT; GR;" becomes dept and gr.
// An empty key leaves no title coloured. This changes the colours alone; the caller sets the order
// of the dataset.
void KeyTitleModel::setKey(const QString& key) {
    key_ = key.split(u';', Qt::SkipEmptyParts);
    for (QString& k : key_)
        k = k.trimmed().toLower();
    // Without columns the last section would be -1, which is no valid range for the signal.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// The key is stored in lower case, so the field name is lowered before the comparison. Any other
// role, and any title outside the key, gets the answer of DatasetModel.
QVariant KeyTitleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::BackgroundRole && orientation == Qt::Horizontal && key_.contains(fieldAt(section).toLower()))
        return QBrush(kKeyTitle);
    return DatasetModel::headerData(section, orientation, role);
}

// The reference is to a function-local static, so a chooser assigned through it stays in use for
// later calls by any window.
std::function<QString(QWidget*, const QString&)>& Tdfwmllog::openChooser() {
    static std::function<QString(QWidget*, const QString&)> chooser = [](QWidget* parent, const QString& dir) {
        QFileDialog dlg(parent, QString(), dir, QStringLiteral("Witsxml files (*.xml);;All files (*)"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setDefaultSuffix(QStringLiteral("xml"));
        // Cancelling and accepting without a file give the same empty string, and btnfileClick
        // tests for nothing else.
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front()
                                                                                 : QString();
    };
    return chooser;
}

std::function<QString(QWidget*, const QString&, const QString&)>& Tdfwmllog::saveChooser() {
    static std::function<QString(QWidget*, const QString&, const QString&)> chooser =
        [](QWidget* parent, const QString& dir, const QString& name) {
            // Folder and proposed name are joined into one path, so the dialog opens in the folder
            // with the name filled in.
            QFileDialog dlg(parent, QString(), QDir(dir).filePath(name),
                            QStringLiteral("Text files (*.txt);;All files (*)"));
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            // A name typed without an extension comes back with .txt added, so the test for an
            // existing file in btnexportClick looks at the final name.
            dlg.setDefaultSuffix(QStringLiteral("txt"));
            dlg.setOption(QFileDialog::DontConfirmOverwrite); // the window asks in its own words
            return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front()
                                                                                     : QString();
        };
    return chooser;
}

Tdfwmllog::Tdfwmllog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfwmllog"));
    setWindowTitle(QStringLiteral("WITSML Log files"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    buildForm();
    // The window is maximised when first shown; this is the size it takes when the user restores
    // it.
    resize(1200, 800);
}

// The order matters: gridWithNavigator sets the grid and model members, and the column lists and
// header connections further down use them.
void Tdfwmllog::buildForm() {
    auto* main = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    btnfile = makeButton(this, "btnfile", QStringLiteral("&File name"));
    edtfile = new QLineEdit(this);
    edtfile->setObjectName(QStringLiteral("edtfile"));
    btnload = makeButton(this, "btnload", QStringLiteral("&Load"));
    btnhide = makeButton(this, "btnhide", QStringLiteral("&Hide empty curves"));
    fileRow->addWidget(btnfile);
    fileRow->addWidget(edtfile, 1);
    fileRow->addWidget(btnload);
    fileRow->addWidget(btnhide);
    main->addLayout(fileRow);

    auto* statusRow = new QHBoxLayout;
    labstatus = new QLabel(QStringLiteral("Status"), this);
    labstatus->setObjectName(QStringLiteral("labstatus"));
    labstatus->setMinimumWidth(260);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setMaximumWidth(300);
    progress->setVisible(false);
    auto* sortNote = new QLabel(QStringLiteral("To sort on a single column, click on the column Title"), this);
    sortNote->setObjectName(QStringLiteral("labsort"));
    statusRow->addWidget(labstatus);
    statusRow->addWidget(progress);
    statusRow->addStretch();
    statusRow->addWidget(sortNote);
    main->addLayout(statusRow);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QSplitter(Qt::Vertical, split);
    left->addWidget(gridWithNavigator(left, grdhdr, hdrModel_, navhdr_, "grdhdr", log_.hdr));
    left->addWidget(gridWithNavigator(left, grdcurves, curveModel_, navcurves_, "grdcurves", log_.curves));
    split->addWidget(left);
    split->addWidget(gridWithNavigator(split, grddata, dataModel_, navdata_, "grddata", log_.data));
    // Spare width is shared 2 to 3 between the left grids and the data grid: of 500 extra pixels,
    // 200 go left and 300 right.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    main->addWidget(split, 1);

    // The header and curve grids have fixed columns. Those of the data grid depend on the file, so
    // showLoaded sets them after each load.
    hdrModel_->setColumns({{"parameter", "Parameter", 18}, {"value", "Value", 30}});
    curveModel_->setColumns({{"column", "Column", 6},
                             {"curve", "Curve code", 12},
                             {"unit", "Unit", 8},
                             {"desc", "Description", 20},
                             {"type", "Data Type", 10},
                             {"count", "Count", 7}});

    auto* bottom = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("Filter"), this);
    filterLabel->setObjectName(QStringLiteral("labfilter"));
    edtfilter = new QLineEdit(this);
    edtfilter->setObjectName(QStringLiteral("edtfilter"));
    btnfilter = makeButton(this, "btnfilter", QStringLiteral("Apply &Filter"));
    btnsort = makeButton(this, "btnsort", QStringLiteral("&Mutli column sort"));
    btnexport = makeButton(this, "btnexport", QStringLiteral("&Export to text"));
    btnhelp = makeButton(this, "btnhelp", QStringLiteral("Help"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit"));
    bottom->addWidget(filterLabel);
    bottom->addWidget(edtfilter, 1);
    for (QPushButton* b : {btnfilter, btnsort, btnexport, btnhelp, btnexit})
        bottom->addWidget(b);
    main->addLayout(bottom);

    connect(btnfile, &QPushButton::clicked, this, &Tdfwmllog::btnfileClick);
    connect(btnload, &QPushButton::clicked, this, [this] { btnloadClick(); });
    connect(btnhide, &QPushButton::clicked, this, &Tdfwmllog::btnhideClick);
    connect(btnfilter, &QPushButton::clicked, this, &Tdfwmllog::btnfilterClick);
    connect(edtfilter, &QLineEdit::returnPressed, this, &Tdfwmllog::btnfilterClick);
    connect(btnsort, &QPushButton::clicked, this, &Tdfwmllog::btnsortClick);
    connect(btnexport, &QPushButton::clicked, this, &Tdfwmllog::btnexportClick);
    connect(btnhelp, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("witsml")); });
    // Exit goes through reject, so it is refused during a load just as Esc is.
    connect(btnexit, &QPushButton::clicked, this, &Tdfwmllog::reject);
    // Clicks on the data grid go to sortData, which also serves the multi-column sort and the
    // load; the two small grids share orderByTitle.
    connect(grddata->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tdfwmllog::dataTitleClick);
    connect(grdhdr->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { orderByTitle(grdhdr, c); });
    connect(grdcurves->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { orderByTitle(grdcurves, c); });
    // A header reports sectionClicked for clickable sections, so sorting by title depends on this.
    for (DatasetGrid* g : {grdhdr, grdcurves, grddata})
        g->horizontalHeader()->setSectionsClickable(true);
    helpOnF1(this, QStringLiteral("witsml"));
}

void Tdfwmllog::showEvent(QShowEvent* event) {
    // Asked at every showing, because the window is reused and may be shown again after the
    // language has changed.
    translation_.translateIfChanged(this);
    // Maximised at the first showing only, so a size the user chose later is kept when the window
    // is shown again.
    if (!shown_) {
        shown_ = true;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QDialog::showEvent(event);
}

void Tdfwmllog::closeEvent(QCloseEvent* event) {
    if (loading_) { // the load runs inside this window's event loop
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Esc and the Exit button arrive here and not at closeEvent, so the loading_ test is needed in
// both places.
void Tdfwmllog::reject() {
    if (!loading_)
        QDialog::reject();
}

void Tdfwmllog::btnfileClick() {
    const QString box = edtfile->text().trimmed();
    // The dialog starts in the folder of the file named in the box, or in the scenario folder
    // while the box is blank. Choosing a file only fills the box; it is read when Load is pressed.
    const QString dir = box.isEmpty() ? shell::context().scendir() : data::dirpart(box);
    const QString chosen = openChooser()(this, dir);
    if (!chosen.isEmpty())
        edtfile->setText(QDir::toNativeSeparators(chosen));
}

bool Tdfwmllog::btnloadClick() {
    // loading_ is tested because the report below processes messages, so a second call could
    // arrive while the first is still reading.
    if (loading_ || refusebusy())
        return false;
    BusyGuard busy;
    // A range of 0 to 0 makes the bar show activity without a percentage until the reader reports
    // a total.
    progress->setRange(0, 0);
    Status st;
    {
        // The guard's block holds the reading alone, so it has ended before a failure is shown or
        // the grids are refilled.
        const LoadingGuard loading(
            &loading_, nullptr, {btnfile, btnload, btnhide, btnfilter, btnsort, btnexport, btnexit, edtfile, edtfilter},
            progress);
        const auto report = [this](const QString& status, int done, int total) {
            labstatus->setText(status);
            // Without a total the bar keeps its activity display. With a total of 500 and 125 done
            // it stands at a quarter.
            if (total > 0) {
                progress->setRange(0, total);
                progress->setValue(done);
            }
            // The read runs in this thread, so the label and the bar repaint only when messages
            // are processed here.
            processmessages();
        };
        st = logs::readWitsmlFile(edtfile->text().trimmed(), log_, report);
    }
    // A failed read puts the plain status text back in place of the last progress message and
    // leaves before showLoaded, so columns and titles are not rebuilt.
    if (!st.ok()) {
        labstatus->setText(translatetext(QStringLiteral("Status")));
        showfailure(st);
        return false;
    }
    showLoaded();
    // In developer mode the header and curve tables are also saved under the scenario. A failure
    // there is shown, but the load still counts as done.
    if (shell::context().developer && !shell::context().scendir().isEmpty()) {
        showfailure(data::savescen(log_.hdr, QStringLiteral("witshdr")));
        showfailure(data::savescen(log_.curves, QStringLiteral("witscrv")));
    }
    labstatus->setText(logs::witsmlCompletedText(log_.data.recordCount()));
    return true;
}

// The grids after a load: every data column shown again, orders reset.
void Tdfwmllog::showLoaded() {
    btnhide->setText(hideCaption());
    QList<DatasetColumn> columns;
    // Each field of the data becomes a column titled with its own name. Float columns are 10 wide,
    // others as wide as the field but 25 at most: size 8 gives 8, size 60 gives 25.
    for (const data::FieldDef& f : log_.data.fieldDefs())
        columns.append({f.name, f.name, f.type == data::FieldType::Float ? 10 : std::min(f.size, 25)});
    dataModel_->setColumns(columns);
    // btnhideClick hides by position, so without this a column hidden for the last file would stay
    // hidden for whatever curve the new file has there.
    for (int c = 0; c < dataModel_->columnCount(); ++c)
        grddata->setColumnHidden(c, false);
    hdrModel_->setKey(QString());
    curveModel_->setKey(QString());
    // Passing the order the load left sets it again and colours its titles. sortData also goes to
    // the first data row, so only the other two datasets are moved below.
    sortData(log_.data.indexFieldNames());
    log_.hdr.first();
    log_.curves.first();
    for (DatasetGrid* g : {grdhdr, grdcurves, grddata})
        g->syncToDataset();
}

// Sorts the data rows on a ";"-separated list of fields and goes to the first row. The key is read
// back from the dataset rather than taken from the argument, so the coloured titles follow the
// order the dataset reports even if setting the new one failed.
void Tdfwmllog::sortData(const QString& key) {
    if (!log_.data.active())
        return;
    runGuarded([&] { log_.data.setIndexFieldNames(key); });
    dataModel_->setKey(log_.data.indexFieldNames());
    log_.data.first();
    grddata->syncToDataset();
}

// One title gives a key of one field, which replaces any order on several columns. A column
// without a field is ignored.
void Tdfwmllog::dataTitleClick(int column) {
    const QString field = dataModel_->fieldAt(column);
    if (!field.isEmpty())
        sortData(field);
}

void Tdfwmllog::orderByTitle(DatasetGrid* grid, int column) {
    // The cast holds because gridWithNavigator gives each of these grids a KeyTitleModel; a grid
    // with another model must not be passed in.
    auto* model = static_cast<KeyTitleModel*>(grid->datasetModel());
    data::Dataset* ds = model->dataset();
    const QString field = model->fieldAt(column).toLower();
    if (!ds || !ds->active() || field.isEmpty())
        return;
    // The titles are recoloured only when the order was accepted; otherwise the former colouring
    // stays.
    if (runGuarded([&] { ds->setIndexFieldNames(field); }))
        model->setKey(field);
    grid->syncToDataset();
}

void Tdfwmllog::btnhideClick() {
    data::Dataset& curves = log_.curves;
    if (!curves.active())
        return;
    // The filter of an earlier press is taken off first, so the loop below goes through the empty
    // curves too.
    curves.setFiltered(false);
    curves.setIndexFieldNames(QStringLiteral("column"));
    curveModel_->setKey(QString());
    for (curves.first(); !curves.eof(); curves.next()) {
        const int column = curves.asInteger(QStringLiteral("column"));
        // Curve columns count from 1 and grid columns from 0: a curve with column 3 and count 0
        // hides grid column 2. Numbers outside the grid are passed over.
        if (column > 0 && curves.asInteger(QStringLiteral("count")) == 0 && column <= dataModel_->columnCount())
            grddata->setColumnHidden(column - 1, true);
    }
    // The curve grid drops the same curves by a filter, which is switched on only if the dataset
    // accepted it.
    if (curves.setFilter(QStringLiteral("count>0")).ok())
        curves.setFiltered(true);
    curves.first();
    grdcurves->syncToDataset();
}

// Shows the data rows that meet the condition in the box; a blank box switches the filter off. A
// condition that is refused is reported, and the method returns before the filter is switched on
// or the position moved.
void Tdfwmllog::btnfilterClick() {
    data::Dataset& rows = log_.data;
    if (!rows.active())
        return;
    const QString text = edtfilter->text();
    if (text.trimmed().isEmpty()) {
        rows.setFiltered(false);
    } else {
        const Status st = rows.setFilter(text);
        if (showfailure(st))
            return;
        rows.setFiltered(true);
    }
    rows.first();
    grddata->syncToDataset();
}

void Tdfwmllog::btnsortClick() {
    if (!log_.curves.active() || !log_.data.active())
        return;
    Tdfexpwits* dlg = dfexpwits();
    // btnexportClick uses the same dialog, so both empty its two lists before filling them.
    dlg->SrcList->clear();
    dlg->DstList->clear();
    // Records are numbered from 1 in valueAt, hence the loop up to and including recordCount.
    for (int rec = 1; rec <= log_.curves.recordCount(); ++rec) {
        const QString curve = log_.curves.valueAt(rec, log_.curves.fieldIndex(QStringLiteral("curve"))).toString();
        dlg->SrcList->addItem(Tdfexpwits::curveItem(curve, curve));
    }
    dlg->setWindowTitle(translatetext(QStringLiteral("Sort columns")));
    const bool processed = dlg->exec() == QDialog::Accepted;
    // The title goes back to the export one right after the dialog closes, before any return,
    // whether it was accepted or not.
    dlg->setWindowTitle(QStringLiteral("Select curves to export"));
    if (!processed || dlg->DstList->count() == 0)
        return;
    // The order of the chosen curves is the order of the sort: DEPT then GR gives "DEPT;GR", rows
    // by DEPT and by GR within equal DEPT. If no chosen curve has a data column, the present order
    // stays.
    QStringList key;
    for (const QString& curve : dlg->selectedCurves())
        if (log_.data.fieldIndex(curve) >= 0) // a curve without a data column sorts nothing
            key << curve;
    if (!key.isEmpty())
        sortData(key.join(u';'));
}

// Exports the chosen curves of the data as text. Nothing is written until curves are chosen, a
// path is given and any overwriting is confirmed; each earlier return leaves the disk untouched.
void Tdfwmllog::btnexportClick() {
    data::Dataset& curves = log_.curves;
    if (!curves.active() || !log_.data.active() || curves.recordCount() == 0 || log_.data.recordCount() == 0)
        return;
    Tdfexpwits* dlg = dfexpwits();
    dlg->SrcList->clear();
    dlg->DstList->clear();
    const int column = curves.fieldIndex(QStringLiteral("column"));
    const int curve = curves.fieldIndex(QStringLiteral("curve"));
    const int desc = curves.fieldIndex(QStringLiteral("desc"));
    for (int rec = 1; rec <= curves.recordCount(); ++rec) {
        const QString name = curves.valueAt(rec, curve).toString();
        // The item shows column number, name and description, and carries the bare curve name as
        // its second value.
        dlg->SrcList->addItem(Tdfexpwits::curveItem(
            logs::witsmlCurveLine(curves.valueAt(rec, column).toInt(), name, curves.valueAt(rec, desc).toString()),
            name));
    }
    dlg->setWindowTitle(QStringLiteral("Select curves to export"));
    if (dlg->exec() != QDialog::Accepted || dlg->DstList->count() == 0)
        return;
    const QStringList names = dlg->selectedCurves();
    const QString proposed = logs::witsmlExportName(dlg->xcode, edtfile->text().trimmed());
    const QString path = saveChooser()(this, shell::context().scendir(), proposed);
    if (path.isEmpty())
        return;
    // Anything but OK returns before the file is opened for writing. The save dialog does not ask,
    // so this is the one question about overwriting.
    if (QFileInfo::exists(path) && ask(translatetext(QStringLiteral("File")) + u' ' + path + u' ' +
                                           translatetext(QStringLiteral("exists. Overwrite it")) + u'?',
                                       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning) != QMessageBox::Ok)
        return;
    // Made after the last question, so no dialog that waits for an answer before the export runs
    // under the wait cursor.
    HourglassCursor wait;
    showfailure(logs::writeWitsmlExport(path, curves, log_.data, names));
}

} // namespace zelkor::app
