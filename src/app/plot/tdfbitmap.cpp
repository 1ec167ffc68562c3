/*
 * Asks where a picture of the plot should go and leaves the answer in the shell context for the
 * caller to act on. On showing, the name proposed in imgfile is taken as a base, and clicking a
 * file type puts that base with the matching extension into the name box. OK writes file, type and
 * resolution to the context after the resolution has been read, while leaving by any other way
 * empties imgfile. The caller must therefore set imgfile before showing the dialog and read it
 * afterwards.
 */
#include "plot/tdfbitmap.h"

#include "common/dialogparts.h"
#include "common/forms.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "plot/plotoutput.h"
#include "shell/context.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

QRadioButton* radio(QWidget* parent, const char* name, const char* caption) {
    auto* rb = new QRadioButton(translatetext(QString::fromLatin1(caption)), parent);
    rb->setObjectName(QString::fromLatin1(name));
    return rb;
}

// Any type other than jpg, png and pdf, an empty one included, gets the bitmap filter.
QString filterof(const QString& type) {
    if (type == QLatin1String("jpg"))
        return translatetext(QStringLiteral("JPEG files (*.jpg)"));
    if (type == QLatin1String("png"))
        return translatetext(QStringLiteral("PNG files (*.png)"));
    if (type == QLatin1String("pdf"))
        return translatetext(QStringLiteral("PDF files (*.pdf)"));
    return translatetext(QStringLiteral("Bitmap files (*.bmp)"));
}

} // namespace

Tdfbitmap::Tdfbitmap(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfbitmap"));
    setWindowTitle(translatetext(QStringLiteral("Save plot as bitmap")));
    auto* lay = new QVBoxLayout(this);
    rbclip = radio(this, "rbclip", "Save image to &Clipboard ");
    rbbmp = radio(this, "rbbmp", "Save image to &BMP file  (Much larger)");
    rbjpg = radio(this, "rbjpg", "Save image to &JPG file  (Small file size)");
    rbpng = radio(this, "rbpng", "Save image to &PNG file  (Smallest)");
    rbpdf = radio(this, "rbpdf", "Save image to P&DF file  (Printable, any size)");
    auto* group = new QButtonGroup(this);
    for (QRadioButton* rb : {rbclip, rbbmp, rbjpg, rbpng, rbpdf}) {
        group->addButton(rb);
        lay->addWidget(rb);
    }
    // Set by code, which emits no clicked signal, so the name box stays empty until a file type is
    // picked.
    rbclip->setChecked(true);
    // The signal is clicked and not toggled, so clicking a type that is already chosen proposes
    // the name afresh. This matters when the dialog is shown again with a new proposal, as the
    // name box still holds the old text.
    connect(rbbmp, &QRadioButton::clicked, this, [this] { choose(QStringLiteral("bmp")); });
    connect(rbjpg, &QRadioButton::clicked, this, [this] { choose(QStringLiteral("jpg")); });
    connect(rbpng, &QRadioButton::clicked, this, [this] { choose(QStringLiteral("png")); });
    connect(rbpdf, &QRadioButton::clicked, this, [this] { choose(QStringLiteral("pdf")); });

    auto* grid = new QGridLayout;
    auto* btnfile = new QPushButton(translatetext(QStringLiteral("&File name")), this);
    btnfile->setObjectName(QStringLiteral("btnfile"));
    connect(btnfile, &QPushButton::clicked, this, [this] { btnfileClick(); });
    editfile = new QLineEdit(this);
    editfile->setObjectName(QStringLiteral("editfile"));
    editfile->setMinimumWidth(360);
    grid->addWidget(btnfile, 0, 0);
    grid->addWidget(editfile, 0, 1);
    auto* labdpi = new QLabel(translatetext(QStringLiteral("Bitmap resolution in  dpi")), this);
    labdpi->setObjectName(QStringLiteral("Label1"));
    editdpi = new QLineEdit(QStringLiteral("200"), this);
    editdpi->setObjectName(QStringLiteral("editdpi"));
    editdpi->setMaximumWidth(80);
    labdpi->setBuddy(editdpi);
    grid->addWidget(labdpi, 1, 0);
    grid->addWidget(editdpi, 1, 1, Qt::AlignLeft);
    lay->addLayout(grid);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(translatetext(QStringLiteral("OK")), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(translatetext(QStringLiteral("Cancel")), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* help = new QPushButton(translatetext(QStringLiteral("Help")), this);
    help->setObjectName(QStringLiteral("btnhelp"));
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    lay->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(help, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("bitmap")); });
}

// The base is read here and not in the constructor because the dialog is reused and each caller
// proposes its own name. The name box and the chosen type are left alone.
void Tdfbitmap::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the file name's extension goes; a dot in a folder name stays.
    base_ = plot::picturebasename(shell::context().imgfile);
    editdpi->setFocus();
}

// Builds on base_ and not on the box's text, so changing from BMP to PNG swaps the extension
// instead of adding one. A name typed by hand is replaced.
void Tdfbitmap::choose(const QString& type) {
    editfile->setText(plot::picturefilename(base_, type));
}

// An empty result stands for the clipboard, the one choice without a file type.
QString Tdfbitmap::type() const {
    if (rbbmp->isChecked())
        return QStringLiteral("bmp");
    if (rbjpg->isChecked())
        return QStringLiteral("jpg");
    if (rbpng->isChecked())
        return QStringLiteral("png");
    if (rbpdf->isChecked())
        return QStringLiteral("pdf");
    return QString();
}

void Tdfbitmap::btnfileClick() {
    // With the clipboard chosen there is no type, so the file dialog works with bmp.
    const QString t = type().isEmpty() ? QStringLiteral("bmp") : type();
    // Just the file name of the box's text is kept and placed in the well directory: "/tmp/a.png"
    // starts the dialog at a.png there.
    const QString start = QDir(shell::context().welldir()).filePath(QFileInfo(editfile->text()).fileName());
    QFileDialog dialog(this, translatetext(QStringLiteral("Save plot as bitmap")), start, filterof(t));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Adds the extension when the user types a name without one.
    dialog.setDefaultSuffix(t);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        editfile->setText(dialog.selectedFiles().first());
}

void Tdfbitmap::OKBtnClick() {
    int dpi = 0;
    // Nothing is written to the context before this test, so a refused resolution leaves the
    // dialog open with the request untouched. The resolution is read for the clipboard and PDF as
    // well. The caption is looked up with its double blank and then simplified to "Bitmap
    // resolution in dpi" for the message.
    if (!boxinteger(editdpi, translatetext(QStringLiteral("Bitmap resolution in  dpi")).simplified(), dpi))
        return; // no picture is made while the resolution does not read
    shell::Context& c = shell::context();
    const QString t = type();
    if (t.isEmpty()) {
        // The word "clipboard" in place of a file name is what savepicturerequest tests for. The
        // image type is not touched here.
        c.imgfile = QStringLiteral("clipboard");
    } else {
        c.imgfile = editfile->text();
        c.imgtype = t;
    }
    c.imgdpi = dpi;
    accept();
}

void Tdfbitmap::CancelBtnClick() {
    reject();
}

// Cancel, Esc and the close box alike: no picture.
void Tdfbitmap::reject() {
    // Emptied before the dialog closes, so the caller finds a blank name as soon as exec returns.
    // OK goes through accept and does not pass here.
    shell::context().imgfile.clear();
    QDialog::reject();
}

Tdfbitmap& dfbitmap(QWidget* parent) {
    // The parent's top-level window is used, so that the dialog belongs to the whole window and
    // not to a button or panel inside it.
    return sharedDialog<Tdfbitmap>(parent ? parent->window() : QApplication::activeWindow());
}

} // namespace zelkor::app
