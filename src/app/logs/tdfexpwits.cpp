/*
 * Builds the curve selection dialog and turns its right-hand list into a list of curve names.
 * Curves travel between the available and the selected list through the move buttons, or all at
 * once when a stored format is picked in the combo box. Each combo line carries its code in a
 * fixed-width first column, and the code is cut back out of that text when it is needed. Saving
 * writes the selected curves under a code to the tables wexhdr and wexdet, then brings the combo
 * in line. The flag filling_ keeps the combo's own signal from moving curves while code is
 * changing it.
 */
#include "logs/tdfexpwits.h"

#include "common/datasetmodel.h"
#include "common/dialogparts.h"
#include "common/duallist.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "logs/witsmllog.h"
#include "shell/dfimpsave.h"
#include "shell/wellregister.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

// Width of the code column in a combo line. Building a line, cutting the code out again and
// shortening a typed code all use it, so they must change together.
constexpr int kCodeSize = 10;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Eleven blanks stand where a code and its gap would be, so the cut in cbformatChange gives an
// empty code and no format is applied.
QString noFormatLine() {
    return QString(kCodeSize + 1, u' ') + translatetext(QStringLiteral("No format used"));
}

// The description starts at character 11 for a code of up to 10 characters: "ABC" is followed by
// eight blanks.
QString formatLine(const QString& code, const QString& desc) {
    return data::padr(code, kCodeSize + 1) + desc;
}

} // namespace

Tdfexpwits::Tdfexpwits(QWidget* parent) : DualListDialog(parent) {
    setObjectName(QStringLiteral("dfexpwits"));
    setWindowTitle(QStringLiteral("Select curves to export"));
    const QFont fixed(QStringLiteral("Liberation Mono"), 9);

    auto* layout = new QVBoxLayout(this);
    for (const char* t : {"WITSML files may hold a number of different sets of data, eg Path data and measured data "
                          "for Torque and Dra or for Hydraulics.",
                          "This dialog is used to select which curves in the WITSML file are to be exported."}) {
        auto* l = new QLabel(QString::fromLatin1(t), this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }

    auto* formats = new QHBoxLayout;
    auto* cblabel = new QLabel(QStringLiteral("Use export format"), this);
    cblabel->setObjectName(QStringLiteral("labformat"));
    formats->addWidget(cblabel);
    cbformat = new QComboBox(this);
    cbformat->setObjectName(QStringLiteral("cbformat"));
    cbformat->setFont(fixed);
    cbformat->setMinimumContentsLength(40);
    formats->addWidget(cbformat, 1);
    btnsave = makeButton(this, "btnsave", QStringLiteral("&Save Export format"));
    formats->addWidget(btnsave);
    layout->addLayout(formats);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* srcLabel = new QLabel(QStringLiteral("Available curves"), this);
    srcLabel->setObjectName(QStringLiteral("SrcLabel"));
    left->addWidget(srcLabel);
    SrcList = new QListWidget(this);
    SrcList->setObjectName(QStringLiteral("SrcList"));
    left->addWidget(SrcList, 1);
    auto* right = new QVBoxLayout;
    auto* dstLabel = new QLabel(QStringLiteral("Selected curves"), this);
    dstLabel->setObjectName(QStringLiteral("DstLabel"));
    right->addWidget(dstLabel);
    DstList = new QListWidget(this);
    DstList->setObjectName(QStringLiteral("DstList"));
    right->addWidget(DstList, 1);
    for (QListWidget* l : {SrcList, DstList}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A fixed-pitch font, as in the combo box, keeps texts that are padded into columns lined
        // up.
        l->setFont(fixed);
    }

    // The move buttons stand centred between the two lists, which share the width.
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    // Must run before the loop below, which reads the six button pointers.
    makeMoveButtons();
    for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExcAllBtn, btnup, btndown}) {
        b->setFixedWidth(32);
        middle->addWidget(b);
    }
    middle->addStretch();
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addLayout(right, 1);
    layout->addLayout(lists, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    OKBtn = makeButton(this, "OKBtn", QStringLiteral("&Process"));
    OKBtn->setDefault(true);
    CancelBtn = makeButton(this, "CancelBtn", QStringLiteral("Cancel"));
    btnhelp = makeButton(this, "btnhelp", QStringLiteral("Help"));
    for (QPushButton* b : {OKBtn, CancelBtn, btnhelp})
        bottom->addWidget(b);
    bottom->addStretch();
    layout->addLayout(bottom);

    connectMoves();
    connect(btnsave, &QPushButton::clicked, this, &Tdfexpwits::btnsaveClick);
    connect(btnhelp, &QPushButton::clicked, this, &Tdfexpwits::btnhelpClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Clearing the combo, adding its first line and setting its index all emit this signal.
    // Without the test, a refill would send the selected curves back to the available list.
    connect(cbformat, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            cbformatChange();
    });

    helpOnF1(this, QStringLiteral("expwits"));
    resize(760, 520);
}

// The new item has no list yet: the caller owns it until it is added to one.
QListWidgetItem* Tdfexpwits::curveItem(const QString& text, const QString& curve) {
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, curve);
    return item;
}

// An item without a stored name falls back to the name read out of its text, so items added as
// plain text work too.
QString Tdfexpwits::curveOf(const QListWidgetItem* item) {
    const QVariant v = item->data(Qt::UserRole);
    return v.isValid() ? v.toString() : logs::witsmlCurveOfLine(item->text());
}

QStringList Tdfexpwits::selectedCurves() const {
    QStringList out;
    for (int i = 0; i < DstList->count(); ++i)
        out << curveOf(DstList->item(i));
    return out;
}

// Runs at every showing, as the dialog is kept between uses. The formats are read again and the
// combo returns to its first line, while the lists stay as the caller filled them.
void Tdfexpwits::showEvent(QShowEvent* event) {
    translation_.translateIfChanged(this);
    fillformats();
    SetButtons();
    QDialog::showEvent(event);
}

void Tdfexpwits::fillformats() {
    filling_ = true;
    cbformat->clear();
    cbformat->addItem(noFormatLine());
    data::Dataset& hdr = data::table(QStringLiteral("wexhdr"));
    // With the table closed, the combo holds just the line for no format.
    if (hdr.active()) {
        data::IndexGuard order(hdr, QStringLiteral("code"));
        const int code = hdr.fieldIndex(QStringLiteral("code"));
        const int desc = hdr.fieldIndex(QStringLiteral("desc"));
        // Records count from 1. A field that is not found has a negative index, which ends the
        // loop before the first record.
        for (int rec = 1; code >= 0 && desc >= 0 && rec <= hdr.recordCount(); ++rec)
            cbformat->addItem(formatLine(hdr.valueAt(rec, code).toString(), hdr.valueAt(rec, desc).toString()));
    }
    cbformat->setCurrentIndex(0);
    filling_ = false;
    xcode.clear();
}

// Starts from an empty selection: everything goes back to the available list first, so curves of
// the format picked before do not stay selected.
void Tdfexpwits::cbformatChange() {
    duallist::moveAll(DstList, SrcList);
    // Takes the fixed code column and drops its padding: "ABC" plus eight blanks and a description
    // gives "ABC". Upper case matches the way btnsaveClick forms codes.
    xcode = data::rtrim(cbformat->currentText().left(kCodeSize).toUpper());
    if (!xcode.trimmed().isEmpty()) {
        // Curves are moved one name at a time, so the selected list follows the order of the
        // stored format. Each pass also deselects every other item; a name that is not available
        // selects nothing and is passed over.
        for (const QString& curve : logs::wexcurves(data::table(QStringLiteral("wexdet")), xcode)) {
            for (int i = 0; i < SrcList->count(); ++i)
                SrcList->item(i)->setSelected(curveOf(SrcList->item(i)) == curve);
            duallist::moveSelected(SrcList, DstList);
        }
    } else {
        xcode.clear();
    }
    SetButtons();
    cbformat->setFocus();
}

// An empty selection is not saved. The later steps run in a fixed order: name, check, question
// about overwriting, store, write, and last the combo.
void Tdfexpwits::btnsaveClick() {
    if (DstList->count() == 0)
        return;
    auto* save = qobject_cast<Tdfimpsave*>(createForm(QStringLiteral("dfimpsave"), this));
    if (!save)
        return;
    save->itable = QStringLiteral("wex");
    save->ititle = translatetext(QStringLiteral("WITSML Export format"));
    // The result of exec is not looked at; an empty code is what ends the save.
    save->exec();
    // Code and description are copied out before the dialog is deleted. The code is held to the
    // column width, or its combo line could not be cut apart again.
    const QString code = save->icode.trimmed().toUpper().left(kCodeSize);
    const QString desc = save->idesc.left(40);
    delete save;
    if (code.isEmpty())
        return;
    // The code names the proposed export file: nothing that is no file name.
    if (showfailure(shell::checkfilecode(code, kCodeSize)))
        return;
    data::Dataset& hdr = data::table(QStringLiteral("wexhdr"));
    data::Dataset& det = data::table(QStringLiteral("wexdet"));
    const bool exists = hdr.locate(QStringLiteral("code"), code);
    if (exists && ask(translatetext(QStringLiteral("Format with same code exists.  Overwrite it")) + u'?',
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning) != QMessageBox::Yes)
        return;
    xcode = code;
    xdesc = desc;
    bool stored = runGuarded([&] { logs::wexstore(hdr, det, code, desc, selectedCurves()); });
    if (!stored)
        return;
    // The detail table is written only after the header table went through; a failure in either
    // leaves the combo as it was.
    if (showfailure(data::savesys(hdr, QStringLiteral("wexhdr"))) ||
        showfailure(data::savesys(det, QStringLiteral("wexdet"))))
        return;
    // Goes back to the stored record, so the line shows the description as the table holds it.
    hdr.locate(QStringLiteral("code"), code);
    const QString line = formatLine(code, hdr.asString(QStringLiteral("desc")));
    // Selecting the saved line must not apply it: the curves are already in the selected list.
    filling_ = true;
    int at = -1;
    // Starts at 1 to pass over the line for no format. A known code has its line replaced in
    // place, a new one is added at the end.
    for (int i = 1; i < cbformat->count(); ++i)
        if (data::rtrim(cbformat->itemText(i).left(kCodeSize)) == code)
            at = i;
    if (at < 0) {
        cbformat->addItem(line);
        at = cbformat->count() - 1;
    } else {
        cbformat->setItemText(at, line);
    }
    cbformat->setCurrentIndex(at);
    filling_ = false;
}

void Tdfexpwits::btnhelpClick() {
    showhelp(QStringLiteral("expwits"));
}

Tdfexpwits* dfexpwits() {
    return &sharedDialog<Tdfexpwits>();
}

} // namespace zelkor::app
