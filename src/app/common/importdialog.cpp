/*
 * Supplies what text import dialogs share: the choice of layout, the preview list, the footer and
 * the guarded run of the import. The add methods create the widgets that the other methods use
 * unchecked, so they must be called first. Opening a file guesses its layout from the first line,
 * checks the matching radio button and refreshes the preview. While an import runs, Cancel only
 * sets cancelled_; the function made by lineReport passes that on to the import by returning
 * false.
 */
#include "common/importdialog.h"

#include "common/busy.h"
#include "common/eventpump.h"
#include "common/forms.h"
#include "common/messages.h"

#include "data/hbqutils.h"
#include "data/sink.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace zelkor::app {

using data::translatetext;
using wellbore::ImportLayout;

ImportLayout checkedlayout(const QAbstractButton* tab, const QAbstractButton* csv) {
    if (tab->isChecked())
        return ImportLayout::Tabbed;
    if (csv->isChecked())
        return ImportLayout::Csv;
    // Also the answer when no button is checked; hasLayout tells the two cases apart.
    return ImportLayout::Positional;
}

void checklayout(ImportLayout layout, QAbstractButton* tab, QAbstractButton* csv, QAbstractButton* pos) {
    switch (layout) {
    case ImportLayout::Tabbed:
        tab->setChecked(true);
        break;
    case ImportLayout::Csv:
        csv->setChecked(true);
        break;
    case ImportLayout::Positional:
        pos->setChecked(true);
        break;
    }
}

void uncheckall(QButtonGroup* group) {
    if (!group)
        return;
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

namespace {

template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton* button(const char* caption, const char* name, QWidget* parent) {
    return named(new QPushButton(translatetext(QLatin1String(caption)), parent), name);
}

} // namespace

// Cancel and Esc both arrive here. Closing during an import would end the dialog while the import
// still uses it, so the request is only noted and the import stops at its next line report.
void TextImportDialog::reject() {
    if (busy_)
        cancelled_ = true;
    else
        QDialog::reject();
}

void TextImportDialog::closeEvent(QCloseEvent* event) {
    // Closing the window during an import is ignored outright; unlike Cancel, it does not stop the
    // import.
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TextImportDialog::addLayoutButtons(QBoxLayout* row) {
    // A row not yet placed in a widget's layout has no parent widget, so the dialog takes the
    // buttons.
    QWidget* parent = row->parentWidget() ? row->parentWidget() : this;
    rbpos_ = named(new QRadioButton(translatetext(QStringLiteral("&Positional")), parent), "rbpos");
    rbtab_ = named(new QRadioButton(translatetext(QStringLiteral("&Tabbed")), parent), "rbtab");
    rbcsv_ = named(new QRadioButton(translatetext(QStringLiteral("&CSV")), parent), "rbcsv");
    layoutGroup_ = new QButtonGroup(this);
    int id = 0;
    for (QRadioButton* b : {rbpos_, rbtab_, rbcsv_}) {
        layoutGroup_->addButton(b, id++);
        row->addWidget(b);
    }
    // idClicked comes from the user's clicks, not from setChecked, so takeLayoutOf has to refresh
    // the captions and preview itself.
    connect(layoutGroup_, &QButtonGroup::idClicked, this, [this] {
        setLayoutCaptions();
        showPreview();
    });
}

bool TextImportDialog::hasLayout() const {
    return rbpos_->isChecked() || rbtab_->isChecked() || rbcsv_->isChecked();
}

void TextImportDialog::takeLayoutOf(const QString& firstLine) {
    checklayout(wellbore::guesslayout(firstLine), rbtab_, rbcsv_, rbpos_);
    setLayoutCaptions();
    showPreview();
    btnimport_->setEnabled(true);
}

bool TextImportDialog::openFirstLine(const QString& fileName) {
    QString first;
    if (Status st = wellbore::readfirstline(fileName, first); !st) {
        // The import is disabled and the old preview cleared before the message, so nothing of the
        // former file stays on offer. The checked layout is left as it was.
        btnimport_->setEnabled(false);
        lbfile_->clear();
        showmessage(st.message());
        return false;
    }
    takeLayoutOf(first);
    return true;
}

void TextImportDialog::addFileRow(QBoxLayout* into, QPushButton* button, QLineEdit* edit) {
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addWidget(edit, 1);
    into->addLayout(row);
}

bool TextImportDialog::readPreviewLines(const QString& fileName, QStringList& lines) {
    // A blank name is no error: it returns false without a message.
    if (data::alltrim(fileName).isEmpty())
        return false;
    if (Status st = wellbore::readlines(fileName, wellbore::kPreviewLines, lines); !st) {
        showmessage(st.message());
        return false;
    }
    return true;
}

void TextImportDialog::addPreviewList(QBoxLayout* into) {
    lbfile_ = named(new QListWidget(this), "lbfile");
    // With a fixed-width font the columns of a positional file line up in the preview.
    lbfile_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    into->addWidget(lbfile_, 1);
}

// The three callbacks are copied into the connections, so the caller's own may go away. The footer
// is already in the layout when it is returned, and the caller can still add to it.
QHBoxLayout* TextImportDialog::addFooter(QBoxLayout* into, const QString& helpCode, const char* cancelName,
                                         const std::function<void()>& load, const std::function<void()>& save,
                                         const std::function<void()>& import) {
    auto* footer = new QHBoxLayout;
    labstatus_ = named(new QLabel(this), "labstatus");
    btnload_ = button("&Load Imp format", "btnload", this);
    btnsave_ = button("&Save Imp format", "btnsave", this);
    btnimport_ = button("&Import", "btnimport", this);
    btncancel_ = button("Cancel", cancelName, this);
    btnhelp_ = button("&Help", "btnhelp", this);
    footer->addWidget(labstatus_, 1);
    for (QPushButton* b : {btnload_, btnsave_, btnimport_, btncancel_, btnhelp_})
        footer->addWidget(b);
    into->addLayout(footer);
    connect(btnload_, &QPushButton::clicked, this, load);
    connect(btnsave_, &QPushButton::clicked, this, save);
    connect(btnimport_, &QPushButton::clicked, this, import);
    // reject is virtual, so this reaches the override above and stops a running import instead of
    // closing.
    connect(btncancel_, &QPushButton::clicked, this, &TextImportDialog::reject);
    connect(btnhelp_, &QPushButton::clicked, this, [helpCode] { showhelp(helpCode); });
    return footer;
}

// False means only that the import was not started because another task was busy. A cancelled
// import still returns true, so its outcome must be learned from the callback.
bool TextImportDialog::runImport(const std::function<void()>& import, const QList<QWidget*>& disabled, QWidget* shown) {
    BusyGuard guard;
    if (!guard) {
        refusebusy();
        return false;
    }
    // Clears a cancel left over from an earlier run, which would stop this one at its first line.
    cancelled_ = false;
    {
        QList<QWidget*> off = disabled;
        off.prepend(btnimport_);
        // Lives in its own block so that it ends before the status is cleared, and also when the
        // import throws.
        const LoadingGuard running(&busy_, nullptr, off, shown);
        import();
    }
    labstatus_->clear();
    return true;
}

std::function<bool(int, const QString&)> TextImportDialog::lineReport() {
    // Shared, so copies of the returned function keep one timer between them. The function also
    // holds this and must not outlive the dialog.
    auto events = std::make_shared<EventPump>();
    return [this, events](int lineNo, const QString& line) {
        if (events->due()) {
            labstatus_->setText(data::padl(QString::number(lineNo), 6) + u' ' + line.left(200));
            events->pump();
        }
        return !cancelled_;
    };
}

} // namespace zelkor::app
