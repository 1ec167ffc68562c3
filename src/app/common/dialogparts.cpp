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

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelkor::app {

using data::translatetext;

QLineEdit* upperEdit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t != t.toUpper()) {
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
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

namespace {

bool refused(QLineEdit* box, const Status& st) {
    if (st)
        return false;
    box->setFocus();
    box->selectAll();
    showmessage(st.message());
    return true;
}

bool refused(QTableWidget* grid, int row, int column, const Status& st) {
    if (st)
        return false;
    grid->setCurrentCell(row, column);
    grid->setFocus();
    showmessage(st.message());
    return true;
}

QString celltext(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

namespace {

// A typed text read whole into value (blank text gives blank); otherwise the
// message naming label, value left alone.
Status wholenumber(const QString& text, const QString& label, int unitType, double blank, double& value) {
    const QString t = text.trimmed();
    double shown = blank;
    if (!t.isEmpty())
        if (Status st = data::typedvalue(t, unitType, label, shown); !st)
            return st;
    value = shown;
    return Status::success();
}

Status wholeinteger(const QString& text, const QString& label, int blank, int& value) {
    const QString t = text.trimmed();
    int v = blank;
    if (!t.isEmpty())
        if (Status st = data::typedinteger(t, label, v); !st)
            return st;
    value = v;
    return Status::success();
}

} // namespace

bool boxnumber(QLineEdit* box, const QString& label, double& value, int unitType, double blank) {
    return !refused(box, wholenumber(box->text(), label, unitType, blank, value));
}

bool boxinteger(QLineEdit* box, const QString& label, int& value, int blank) {
    return !refused(box, wholeinteger(box->text(), label, blank, value));
}

bool cellnumber(QTableWidget* grid, int row, int column, const QString& label, double& value, double blank) {
    return !refused(grid, row, column, wholenumber(celltext(grid, row, column), label, 0, blank, value));
}

bool cellinteger(QTableWidget* grid, int row, int column, const QString& label, int& value, int blank) {
    return !refused(grid, row, column, wholeinteger(celltext(grid, row, column), label, blank, value));
}

std::optional<int> boxtyped(const QLineEdit* box, int blank) {
    const QString t = box->text().trimmed();
    if (t.isEmpty())
        return blank;
    const data::TypedNumber n = data::readtypednumber(t);
    if (!n.read)
        return std::nullopt;
    return int(std::clamp(std::round(n.value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

void requirenumber(const QString& text) {
    const QString t = text.trimmed();
    if (!t.isEmpty() && !data::readtypednumber(t).read)
        throw DatasetError(QStringLiteral("'%1' is not a valid floating point value").arg(t));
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
    auto accept = [d, pick = std::move(pick)] {
        pick();
        d->done(int(ModalResult::Ok));
    };
    QObject::connect(ok, &QPushButton::clicked, d, accept);
    QObject::connect(cancelButton, &QPushButton::clicked, d, std::move(cancel));
    QObject::connect(grid, &QAbstractItemView::doubleClicked, d, accept);
}

void helpOnF1(QWidget* w, const QString& helpCode) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), w);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, w, [helpCode] { showhelp(helpCode); });
}

} // namespace zelkor::app
