#pragma once

// "Save plot as bitmap": where a picture of the plot goes and at what
// resolution. The plot window proposes a name in the mailbox's imgfile before
// showing it; choosing a file type proposes that name with the type's
// extension (only the file name's extension is replaced, never text after a
// dot in a folder name). OK answers in the mailbox:
//   clipboard      imgfile "clipboard" (imgtype unchanged)
//   BMP, JPG, PNG  imgfile the typed name, imgtype "bmp", "jpg" or "png"
//   PDF            imgfile the typed name, imgtype "pdf" (the page at the printer's resolution)
//   always         imgdpi the typed resolution (0 when it is not a number)
// Cancel empties imgfile, so nothing is saved. The choices and boxes keep
// their state between showings.

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace zelkor::app {

class Tdfbitmap : public QDialog {
    Q_OBJECT
public:
    explicit Tdfbitmap(QWidget* parent = nullptr);
    void OKBtnClick();
    void CancelBtnClick();
    void reject() override;
    void btnfileClick();
    // The proposed name without its file name's extension, taken on showing.
    const QString& basename() const { return base_; }

    QRadioButton *rbclip, *rbbmp, *rbjpg, *rbpng, *rbpdf;
    QLineEdit *editfile, *editdpi;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void choose(const QString& type);
    QString type() const;
    QString base_;
};

// The one picture dialog, created on first use.
Tdfbitmap& dfbitmap(QWidget* parent = nullptr);

} // namespace zelkor::app
