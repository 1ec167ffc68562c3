/*
 * Lets the user pick calculation types, move them between two lists and export their tables, with
 * a running status line. The constructor builds the widgets. Showing the dialog refills the left
 * list with the types that are not in the right one, and closing it empties the right one.
 * OKBtnClick turns the selected rows into two-letter codes, gathers the three options and hands
 * both to calc::expcalc_run, which reports progress through a callback. The base class
 * DualListDialog supplies the move buttons and their wiring.
 */
#include "calc/tdfexpcalc.h"

#include "common/busy.h"
#include "common/duallist.h"
#include "common/forms.h"
#include "common/messages.h"

#include "calc/expcalc.h"
#include "data/sink.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* makeLabel(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

Tdfexpcalc::Tdfexpcalc(QWidget* parent) : DualListDialog(parent) {
    setObjectName(QStringLiteral("dfexpcalc"));
    setWindowTitle(QStringLiteral("Export calculated data"));
    setFixedSize(984, 606);

    auto* layout = new QVBoxLayout(this);

    // Top panel: what the export does, the options and help.
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("Panel1"));
    top->setFrameShape(QFrame::StyledPanel);
    auto* topLayout = new QHBoxLayout(top);
    auto* texts = new QVBoxLayout;
    for (const char* t : {"Export selected calculated data tables to Tab delimited  text files",
                          "File names will have the  2 letter risk code as prefix, then PROF or SURF based on the type "
                          "and extension TXT, eg DFSURF.TXT",
                          "Note that Pick Up, Slack Of etc weights will be tensions and not hookloads.",
                          "Files will be created in the scenario directory and overwrite any file with the same name"})
        texts->addWidget(makeLabel(top, QString::fromLatin1(t)));
    topLayout->addLayout(texts, 1);
    auto* options = new QVBoxLayout;
    chksurf = new QCheckBox(QStringLiteral("Surface Data"), top);
    chksurf->setObjectName(QStringLiteral("chksurf"));
    chkprof = new QCheckBox(QStringLiteral("Profile Data"), top);
    chkprof->setObjectName(QStringLiteral("chkprof"));
    chkhookload = new QCheckBox(QStringLiteral("Convert calculated tensions to Hookloads"), top);
    chkhookload->setObjectName(QStringLiteral("chkhookload"));
    // The three options start ticked here and showEvent does not set them again, so the user's
    // choices last as long as the dialog object.
    for (QCheckBox* c : {chksurf, chkprof, chkhookload}) {
        c->setChecked(true);
        options->addWidget(c);
    }
    btnhelp = makeButton(top, "btnhelp", QStringLiteral("&Help"));
    options->addWidget(btnhelp, 0, Qt::AlignLeft);
    options->addStretch();
    topLayout->addLayout(options);
    layout->addWidget(top);

    layout->addWidget(new QLabel(QStringLiteral("Calculation types"), this));

    // The two lists and their buttons.
    auto* lists = new QHBoxLayout;
    // The style hint makes Qt look for another monospaced font when the named one is not
    // installed, so the text of the rows keeps its alignment.
    QFont fixed(QStringLiteral("Liberation Mono"));
    fixed.setStyleHint(QFont::Monospace);
    auto listColumn = [&](const char* caption, const char* name) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(QString::fromLatin1(caption), this));
        auto* list = new QListWidget(this);
        list->setObjectName(QString::fromLatin1(name));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setFont(fixed);
        col->addWidget(list);
        lists->addLayout(col, 1);
        return list;
    };
    SrcList = listColumn("Available", "SrcList");
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    // Must run before the two loops below, which place the buttons it creates.
    makeMoveButtons();
    for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExcAllBtn}) {
        b->setFixedWidth(40);
        buttons->addWidget(b);
    }
    buttons->addSpacing(24);
    for (QPushButton* b : {btnup, btndown}) {
        b->setFixedWidth(40);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    lists->addLayout(buttons);
    DstList = listColumn("Selected", "DstList");
    layout->addLayout(lists, 1);

    auto* bottom = new QHBoxLayout;
    OKBtn = makeButton(this, "OKBtn", QStringLiteral("&Process"));
    OKBtn->setDefault(true);
    labstatus = new QLabel(QStringLiteral("Status"), this);
    labstatus->setObjectName(QStringLiteral("labstatus"));
    CancelBtn = makeButton(this, "CancelBtn", QStringLiteral("Cancel"));
    bottom->addWidget(OKBtn);
    bottom->addSpacing(16);
    bottom->addWidget(labstatus, 1);
    bottom->addWidget(CancelBtn);
    layout->addLayout(bottom);

    // The wiring comes last because it needs both lists and the move buttons to exist.
    SrcList->installEventFilter(this);
    connectMoves();
    connect(OKBtn, &QPushButton::clicked, this, &Tdfexpcalc::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnhelp, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("expcalc")); });
}

void Tdfexpcalc::showEvent(QShowEvent* event) {
    translation_.translateIfChanged(this);
    // The types not already selected, in their order.
    QStringList chosen;
    // Whole row texts are collected, so the test below matches an entry only when its full text is
    // equal, not just its code.
    for (int i = 0; i < DstList->count(); ++i)
        chosen << DstList->item(i)->text();
    SrcList->clear();
    for (const QString& t : calc::expcalcTypes())
        if (!chosen.contains(t))
            SrcList->addItem(t);
    // "Selected" keeps the user's order, so it can be reordered.
    btnup->setVisible(true);
    btndown->setVisible(true);
    labstatus->setText(data::translatetext(QStringLiteral("Status")));
    SetButtons();
    QDialog::showEvent(event);
}

// Accept, reject and the window's close button all end in QDialog::done, so clearing here covers
// each way out. The next showEvent then finds nothing chosen and offers the full list again.
void Tdfexpcalc::done(int result) {
    DstList->clear();
    QDialog::done(result);
}

void Tdfexpcalc::OKBtnClick() {
    if (DstList->count() == 0)
        return;
    // Held until the method returns. The status callback lets events run during the export, and
    // the guard marks the program as busy for that whole time.
    BusyGuard busy;
    if (!busy) {
        refusebusy();
        return;
    }
    QStringList codes;
    // A row's text has to begin with its two-letter code: one starting with "DF" gives "df". The
    // codes keep the order of the list, which the user can change with the up and down buttons.
    for (int i = 0; i < DstList->count(); ++i)
        codes << DstList->item(i)->text().left(2).toLower();
    calc::ExpCalcOptions opt;
    opt.surface = chksurf->isChecked();
    opt.profile = chkprof->isChecked();
    opt.hookload = chkhookload->isChecked();
    QString message;
    const Status st = calc::expcalc_run(codes, opt, message, [this](const QString& status) {
        labstatus->setText(status);
        // Repaints the label while the export is running. Clicks and keys stay queued, so the user
        // cannot change the lists or close the dialog from inside this call.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The summary may already contain the error text; it is added only when missing, so the user
    // does not read it twice.
    if (!st && !message.contains(st.message()))
        message += st.message();
    labstatus->setText(data::translatetext(QStringLiteral("Status")));
    // Shown after success and failure alike. The dialog stays open with its selection, so the
    // export can be repeated with other options.
    showmessage(message.trimmed());
}

} // namespace zelkor::app
