#include "shell/tdfdual.h"

#include "common/duallist.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "shell/context.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace zelkor::app {

namespace {

constexpr int kNoLimit = 99999;
constexpr int kButtonWidth = 25;
constexpr int kPanelHeight = 41;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

Tdfdual::Tdfdual(QWidget* parent) : DualListDialog(parent) {
    setObjectName(QStringLiteral("dfdual"));
    setWindowTitle(QStringLiteral("Dual list selection"));

    SrcLabel = new QLabel(QStringLiteral("Available"), this);
    SrcLabel->setObjectName(QStringLiteral("SrcLabel"));
    DstLabel = new QLabel(QStringLiteral("Selected"), this);
    DstLabel->setObjectName(QStringLiteral("DstLabel"));
    SrcList = new QListWidget(this);
    SrcList->setObjectName(QStringLiteral("SrcList"));
    DstList = new QListWidget(this);
    DstList->setObjectName(QStringLiteral("DstList"));
    for (QListWidget* l : {SrcList, DstList})
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SrcList->installEventFilter(this);

    makeMoveButtons();

    ButtonPanel = new QWidget(this);
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    OKBtn = makeButton(ButtonPanel, "OKBtn", QStringLiteral("&Process"));
    OKBtn->setDefault(true);
    CancelBtn = makeButton(ButtonPanel, "CancelBtn", QStringLiteral("Cancel"));
    btnhelp = makeButton(ButtonPanel, "btnhelp", QStringLiteral("Help"));
    int x = 0;
    for (QPushButton* b : {OKBtn, CancelBtn, btnhelp}) {
        b->setGeometry(x, 8, 75, 25);
        x += 83;
    }
    ButtonPanel->resize(x - 8, kPanelHeight);

    connectMoves();
    connect(OKBtn, &QPushButton::clicked, this, &Tdfdual::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &Tdfdual::CancelBtnClick);
    connect(btnhelp, &QPushButton::clicked, this, &Tdfdual::btnhelpClick);

    resize(420, 300);
}

void Tdfdual::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void Tdfdual::FormShow() {
    translation_.translateIfChanged(this);
    duallimit = showlimit();
    // Ordering a sorted list would be undone at once.
    const bool ordered = !DstList->isSortingEnabled();
    btnup->setVisible(ordered);
    btndown->setVisible(ordered);
    dualprocessed = false;
    SetButtons();
    FormResize();
}

int Tdfdual::showlimit() const {
    const int xint = shell::context().xint;
    return xint == 0 ? kNoLimit : xint;
}

int Tdfdual::GetFirstSelection(const QListWidget* list) {
    return duallist::firstSelected(list);
}

int Tdfdual::GetLastSelection(const QListWidget* list) {
    return duallist::lastSelected(list);
}

void Tdfdual::MoveSelected(QListWidget* list, QListWidget* target) {
    duallist::moveSelected(list, target);
}

void Tdfdual::OKBtnClick() {
    // Over the limit the dialog stays open with the message, so the user can
    // put items back instead of losing the whole choice.
    if (duallimit >= 1 && DstList->count() > duallimit) {
        showmessage(data::translatetext(QStringLiteral("Maximum of")) + u' ' + QString::number(duallimit) + u' ' +
                    data::translatetext(QStringLiteral("items may be selected")));
        return;
    }
    dualprocessed = true;
    accept();
}

void Tdfdual::CancelBtnClick() {
    reject();
}

void Tdfdual::btnhelpClick() {
    showhelp(QStringLiteral("dual"));
}

void Tdfdual::done(int result) {
    // A choice not processed leaves nothing selected for the caller.
    if (!dualprocessed)
        DstList->clear();
    QDialog::done(result);
}

void Tdfdual::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void Tdfdual::FormResize() {
    const int m = width() / 2;
    const int panelTop = height() - kPanelHeight;
    ButtonPanel->move(m - ButtonPanel->width() / 2, panelTop);
    const int listWidth = std::max(m - 28, 20);
    const int listTop = 24;
    const int listHeight = std::max(panelTop - listTop, 20);
    SrcLabel->move(8, 6);
    SrcList->setGeometry(8, listTop, listWidth, listHeight);
    DstLabel->move(m + 20, 6);
    DstList->setGeometry(m + 20, listTop, listWidth, listHeight);
    int y = listTop;
    for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExcAllBtn, btnup, btndown}) {
        b->setGeometry(m - 12, y, kButtonWidth, 25);
        y += 31;
    }
}

Tdfdual* dfdual() {
    return &sharedDialog<Tdfdual>();
}

} // namespace zelkor::app
