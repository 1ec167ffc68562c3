/*
 * Builds the small widgets and button rows that dialogs have in common, and reads numbers out of
 * text boxes and table cells. The builders keep no pointers of their own: each widget belongs to
 * its Qt parent and the caller gets the pointer or layout to place. The readers trim the text,
 * settle blank input themselves and leave the parsing to the data layer. They write the caller's
 * variable only on success, so a dialog can check its fields one after another and stop at the
 * first false.
 */
#include "common/dialogparts.h"

#include "common/forms.h"
#include "common/messages.h"
#include "common/modalresult.h"
#include "data/sink.h"
#include "data/typedinput.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

namespace zelkor::app {

using data::translatetext;

QLineEdit* upperEdit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Zero or a negative length leaves QLineEdit's own default of 32767 characters.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    // textEdited fires for the user's edits only, so the setText below does not call this handler
    // again. Text set by the program is therefore not upper-cased.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t != t.toUpper()) {
            // setText moves the cursor to the end, so its place is kept. Typing "b" between A and
            // C gives "AbC" with the cursor at 2; after setText it would stand at 3.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
    return e;
}

QPushButton* dialogButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(translatetext(QString::fromLatin1(caption)), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QPushButton* rowButton(QBoxLayout* row, QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}

QLineEdit* numberBox(QWidget* parent, const QString& name, int maxWidth, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(maxWidth);
    e->setAlignment(Qt::AlignRight);
    if (readOnly) {
        e->setReadOnly(true);
        // Being read-only does not keep a box out of the tab order; the focus policy does.
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

namespace {

// Returns true when st is a failure. The text is left selected, so the next typing replaces the
// refused entry.
bool refused(QLineEdit* box, const Status& st) {
    if (st)
        return false;
    box->setFocus();
    box->selectAll();
    showmessage(st.message());
    return true;
}

} // namespace

bool boxnumber(QLineEdit* box, const QString& label, double& value, int unitType, double blank) {
    const QString t = box->text().trimmed();
    if (t.isEmpty()) {
        value = blank;
        return true;
    }
    // Parsed into a local, so value stays untouched whatever a failed parse leaves behind.
    double shown = 0;
    if (refused(box, data::typedvalue(t, unitType, label, shown)))
        return false;
    value = shown;
    return true;
}

bool boxinteger(QLineEdit* box, const QString& label, int& value, int blank) {
    const QString t = box->text().trimmed();
    if (t.isEmpty()) {
        value = blank;
        return true;
    }
    int v = 0;
    if (refused(box, data::typedinteger(t, label, v)))
        return false;
    value = v;
    return true;
}

bool cellinteger(QTableWidget* grid, int row, int column, const QString& label, int& value, int blank) {
    const QTableWidgetItem* item = grid->item(row, column);
    // A cell that was never filled has no item and counts as blank.
    const QString t = item ? item->text().trimmed() : QString();
    if (t.isEmpty()) {
        value = blank;
        return true;
    }
    int v = 0;
    if (const Status st = data::typedinteger(t, label, v); !st) {
        grid->setCurrentCell(row, column);
        grid->setFocus();
        showmessage(st.message());
        return false;
    }
    value = v;
    return true;
}

QLabel* wrappedNote(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

QLabel* statusRow(QBoxLayout* layout, QWidget* parent, std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    auto* status = new QLabel(parent);
    status->setObjectName(QStringLiteral("lblstatus"));
    row->addWidget(status, 1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
    return status;
}

// The row is not yet in a layout: the caller must add it to one.
QHBoxLayout* okCancelHelp(QDialog* d, const QString& helpCode, std::function<void()> ok) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* okb = new QPushButton(translatetext(QStringLiteral("OK")), d);
    okb->setObjectName(QStringLiteral("OKBtn"));
    okb->setDefault(true);
    auto* cancel = new QPushButton(translatetext(QStringLiteral("Cancel")), d);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* help = new QPushButton(translatetext(QStringLiteral("Help")), d);
    help->setObjectName(QStringLiteral("btnhelp"));
    row->addWidget(okb);
    row->addWidget(cancel);
    row->addWidget(help);
    // Only ok runs here; nothing closes the dialog, so ok has to do that itself.
    QObject::connect(okb, &QPushButton::clicked, d, std::move(ok));
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, d, [helpCode] { showhelp(helpCode); });
    return row;
}

void lookupButtons(QDialog* d, QBoxLayout* layout, QAbstractItemView* grid, std::function<void()> pick,
                   std::function<void()> cancel) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), d);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), d);
    cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancelButton);
    layout->addLayout(row);
    // Copied into both connections below, so the button and the double click each hold their own
    // pick.
    auto accept = [d, pick = std::move(pick)] {
        // Runs while the dialog is still open. It returns nothing, so it cannot keep the dialog
        // from closing.
        pick();
        d->done(int(ModalResult::Ok));
    };
    QObject::connect(ok, &QPushButton::clicked, d, accept);
    QObject::connect(cancelButton, &QPushButton::clicked, d, std::move(cancel));
    // Qt emits this only for a valid index, so a double click on the empty part of the grid picks
    // nothing.
    QObject::connect(grid, &QAbstractItemView::doubleClicked, d, accept);
}

void helpOnF1(QWidget* w, const QString& helpCode) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), w);
    // Fires only while w or one of its children has the focus, so parts of one window can each
    // have their own help page.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, w, [helpCode] { showhelp(helpCode); });
}

} // namespace zelkor::app
