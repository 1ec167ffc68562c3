#include "shell/tdfbackup.h"

#include "common/duallist.h"

#include "common/busy.h"
#include "common/forms.h"
#include "common/messages.h"
#include "common/modalresult.h"
#include "data/sink.h"
#include "shell/backup.h"
#include "shell/context.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;
using shell::context;

namespace {
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

// ---------------------------------------------------------------------------
// Backup

Tdfbackup::Tdfbackup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfbackup"));
    setWindowTitle(QStringLiteral("Back up scenario"));
    auto* lay = new QVBoxLayout(this);
    auto addLine = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        lay->addWidget(l);
        return l;
    };
    addLine(QStringLiteral("This option will create a copy of the datafiles (ZKV files) in the system or scenario to a "
                           "subdirectory of the system or scenario directory called backup"));
    addLine(QStringLiteral("The backup files can then be recovered using the Restore option, if required"));
    QLabel* warn =
        addLine(QStringLiteral("If data has been accidentally deleted or corrupted do not use this option but "
                               "restore the corrupted files from a previous backup"));
    warn->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
    auto check = [&](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(true);
        lay->addWidget(c);
        return c;
    };
    chksys_ = check("chksys", QStringLiteral("Backup System and Library tables"));
    chkstd_ = check("chkstd", QStringLiteral("Backup standard tables"));
    chklog_ = check("chklog", QStringLiteral("Backup log tables"));
    auto* row = new QHBoxLayout;
    auto* ok = namedButton(this, "OKBtn", QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    btnskip_ = namedButton(this, "btnskip", QStringLiteral("&Skip  Backup (Zelkor stays open)"));
    auto* exit = namedButton(this, "btnexit", QStringLiteral("Exit"));
    auto* help = namedButton(this, "btnhelp", QStringLiteral("&Help"));
    row->addStretch(1);
    for (QPushButton* b : {ok, btnskip_, exit, help})
        row->addWidget(b);
    row->addStretch(1);
    lay->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(btnskip_, &QPushButton::clicked, this, [this] { done(int(ModalResult::Ignore)); });
    connect(exit, &QPushButton::clicked, this, [this] { done(int(ModalResult::Cancel)); });
    connect(help, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("backup")); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { showhelp(QStringLiteral("backup")); });
    resize(620, sizeHint().height());
}

void Tdfbackup::showEvent(QShowEvent* e) {
    btnskip_->setVisible(context().xflag);
    setWindowTitle(translatetext(QStringLiteral("Back up Scenario ")) + context().scenname);
    QDialog::showEvent(e);
}

void Tdfbackup::reject() {
    done(int(ModalResult::Cancel));
}

void Tdfbackup::closeEvent(QCloseEvent* e) {
    // The close box keeps the program open: the shutdown reads None.
    e->accept();
    done(int(ModalResult::None));
}

void Tdfbackup::okClick() {
    HourglassCursor hourglass;
    const Status st = shell::backupscenario({chksys_->isChecked(), chkstd_->isChecked(), chklog_->isChecked()});
    if (!st) {
        // The dialog stays open: the user decides, knowing the backup failed,
        // whether to end the program without it.
        showfailure(st);
        return;
    }
    done(int(ModalResult::Ok));
}

// ---------------------------------------------------------------------------
// Restore

Tdfrestore::Tdfrestore(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfrestore"));
    setWindowTitle(QStringLiteral("Restore files from backup"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Select files to restore from a previous backup"), this));
    auto* warn = new QLabel(QStringLiteral("WARNING: This process will overwrite existing tables with backup version. "
                                           "You will not be able to undo this action."),
                            this);
    warn->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
    warn->setWordWrap(true);
    lay->addWidget(warn);
    auto* lists = new QHBoxLayout;
    auto listColumn = [&](const char* name, const QString& caption) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(caption, this));
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setFont(QFont(QStringLiteral("Monospace")));
        col->addWidget(l, 1);
        lists->addLayout(col, 1);
        return l;
    };
    avail_ = listColumn("lstavail", QStringLiteral("Available"));
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    btnadd_ = namedButton(this, "btnadd", QStringLiteral(">"));
    btnaddall_ = namedButton(this, "btnaddall", QStringLiteral(">>"));
    btnrem_ = namedButton(this, "btnrem", QStringLiteral("<"));
    btnremall_ = namedButton(this, "btnremall", QStringLiteral("<<"));
    btnup_ = namedButton(this, "btnup", QStringLiteral("Up"));
    btndown_ = namedButton(this, "btndown", QStringLiteral("Down"));
    for (QPushButton* b : {btnadd_, btnaddall_, btnrem_, btnremall_, btnup_, btndown_})
        moves->addWidget(b);
    moves->addStretch(1);
    lists->addLayout(moves);
    sel_ = listColumn("lstsel", QStringLiteral("Selected"));
    lay->addLayout(lists, 1);
    status_ = new QLabel(QStringLiteral("Status"), this);
    status_->setObjectName(QStringLiteral("labstatus"));
    lay->addWidget(status_);
    auto* row = new QHBoxLayout;
    auto* process = namedButton(this, "btnprocess", QStringLiteral("&Process"));
    auto* cancel = namedButton(this, "btncancel", QStringLiteral("Cancel"));
    auto* help = namedButton(this, "btnhelp", QStringLiteral("&Help"));
    row->addStretch(1);
    for (QPushButton* b : {process, cancel, help})
        row->addWidget(b);
    row->addStretch(1);
    lay->addLayout(row);

    connect(btnadd_, &QPushButton::clicked, this, [this] { move(avail_, sel_, false); });
    connect(btnaddall_, &QPushButton::clicked, this, [this] { move(avail_, sel_, true); });
    connect(btnrem_, &QPushButton::clicked, this, [this] { move(sel_, avail_, false); });
    connect(btnremall_, &QPushButton::clicked, this, [this] { move(sel_, avail_, true); });
    connect(avail_, &QListWidget::itemDoubleClicked, this, [this] { move(avail_, sel_, false); });
    connect(sel_, &QListWidget::itemDoubleClicked, this, [this] { move(sel_, avail_, false); });
    connect(btnup_, &QPushButton::clicked, this, [this] { shift(-1); });
    connect(btndown_, &QPushButton::clicked, this, [this] { shift(1); });
    auto* altA = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_A), avail_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(altA, &QShortcut::activated, this, [this] { move(avail_, sel_, true); });
    connect(process, &QPushButton::clicked, this, [this] { processClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("restore")); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { showhelp(QStringLiteral("restore")); });
    resize(1000, 600);
}

void Tdfrestore::fill() {
    status_->clear();
    avail_->clear();
    sel_->clear();
    for (const shell::BackupEntry& e : shell::backupentries())
        avail_->addItem(e.text());
    setbuttons();
}

void Tdfrestore::showEvent(QShowEvent* e) {
    // Maximised, and as large as the screen where no window manager maximises it.
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    QDialog::showEvent(e);
    fill();
    if (avail_->count() == 0)
        QTimer::singleShot(0, this, [] { showmessage(translatetext(QStringLiteral("No backup files exist"))); });
}

void Tdfrestore::hideEvent(QHideEvent* e) {
    sel_->clear();
    QDialog::hideEvent(e);
}

void Tdfrestore::setbuttons() {
    btnadd_->setEnabled(avail_->count() > 0);
    btnaddall_->setEnabled(avail_->count() > 0);
    btnrem_->setEnabled(sel_->count() > 0);
    btnremall_->setEnabled(sel_->count() > 0);
    btnup_->setEnabled(sel_->count() > 1);
    btndown_->setEnabled(sel_->count() > 1);
}

// The moves of the dual-list dialog: the selection arrives at the end of the
// other list last-first, and the row where it was stays selected.
void Tdfrestore::move(QListWidget* from, QListWidget* to, bool all) {
    const int index = all ? 0 : duallist::firstSelected(from);
    if (all)
        duallist::moveAll(from, to);
    else
        duallist::moveSelected(from, to);
    duallist::selectAt(from, index);
    setbuttons();
}

void Tdfrestore::shift(int by) {
    const int index = by < 0 ? duallist::moveRunUp(sel_) : duallist::moveRunDown(sel_);
    if (index >= 0)
        duallist::selectAt(sel_, index);
    setbuttons();
}

void Tdfrestore::processClick() {
    if (sel_->count() > kItemLimit) {
        showmessage(translatetext(QStringLiteral("Maximum of")) + ' ' + QString::number(kItemLimit) + ' ' +
                    translatetext(QStringLiteral("items may be selected")));
        accept();
        return;
    }
    std::vector<shell::BackupEntry> entries;
    for (int i = 0; i < sel_->count(); ++i) {
        shell::BackupEntry e;
        if (shell::BackupEntry::fromText(sel_->item(i)->text(), e))
            entries.push_back(e);
    }
    HourglassCursor hourglass;
    const Status st = shell::restorebackups(entries, [this](const QString& table) {
        status_->setText(translatetext(QStringLiteral("Copied: ")) + table);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!st)
        showfailure(st);
    accept();
}

} // namespace zelkor::app
