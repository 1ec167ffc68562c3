#include "shell/tdfimphelp.h"

#include "common/dialogparts.h"
#include "common/messages.h"
#include "common/modalresult.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "shell/context.h"
#include "shell/help.h"
#include "shell/translate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace zelkor::app {

using data::translatetext;

namespace {
const QChar kPageCodes[] = {'A', 'M', 'C'};

std::function<QString(QWidget*)>& chooser() {
    static std::function<QString(QWidget*)> c = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, translatetext(QStringLiteral("Import Help pages")),
                                            shell::context().sysdir(),
                                            QStringLiteral("Help files (update_help_*.zkv);;Table files (*.zkv)"));
    };
    return c;
}
} // namespace

void Tdfimphelp::setfilechooser(std::function<QString(QWidget*)> c) {
    chooser() = std::move(c);
}

Tdfimphelp::Tdfimphelp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfimphelp"));
    setWindowTitle(QStringLiteral("Import Help pages"));
    auto* lay = new QVBoxLayout(this);
    auto* file = new QGridLayout;
    file->addWidget(new QLabel(QStringLiteral("File"), this), 0, 0);
    editfile_ = new QLineEdit(this);
    editfile_->setObjectName(QStringLiteral("editfile"));
    editfile_->setMinimumWidth(360);
    file->addWidget(editfile_, 0, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnfile"));
    browse->setAutoDefault(false);
    file->addWidget(browse, 0, 2);
    lay->addLayout(file);
    auto* langs = new QGroupBox(QStringLiteral("Import texts"), this);
    auto* ll = new QVBoxLayout(langs);
    chkenglish_ = new QCheckBox(QStringLiteral("English"), langs);
    chkenglish_->setObjectName(QStringLiteral("chkenglish"));
    chkalternate_ = new QCheckBox(QStringLiteral("Alternate language"), langs);
    chkalternate_->setObjectName(QStringLiteral("chkalternate"));
    ll->addWidget(chkenglish_);
    ll->addWidget(chkalternate_);
    lay->addWidget(langs);
    auto* which = new QGroupBox(QStringLiteral("Pages"), this);
    auto* wl = new QGridLayout(which);
    pages_ = new QButtonGroup(this);
    const char* const names[] = {"rball", "rbmissing", "rbchanged"};
    const char* const captions[] = {"&All pages", "&Missing Pages only", "&Changed since "};
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(QString::fromLatin1(captions[i]), which);
        rb->setObjectName(QString::fromLatin1(names[i]));
        pages_->addButton(rb, i);
        wl->addWidget(rb, i, 0);
    }
    editdate_ = new QLineEdit(which);
    editdate_->setObjectName(QStringLiteral("editdate"));
    editdate_->setMaximumWidth(100);
    wl->addWidget(editdate_, 2, 1);
    wl->addWidget(new QLabel(QStringLiteral("Date in D/M/YY format"), which), 2, 2);
    lay->addWidget(which);
    lay->addLayout(okCancelHelp(this, QStringLiteral("imphelp"), [this] { OKBtnClick(); }));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString f = chooser() ? chooser()(this) : QString();
        if (!f.isEmpty())
            editfile_->setText(f);
    });
}

void Tdfimphelp::showEvent(QShowEvent* e) {
    const shell::LanguageMode& lm = shell::languagemode();
    chkalternate_->setText(lm.flang ? lm.alang + QStringLiteral(" (") + lm.lang + ')'
                                    : translatetext(QStringLiteral("Alternate language")));
    const shell::HelpImport c = shell::helpimportchoices();
    chkenglish_->setChecked(c.english);
    chkalternate_->setChecked(c.alternate);
    pages_->button(c.pages == u'M' ? 1 : c.pages == u'C' ? 2 : 0)->setChecked(true);
    QDialog::showEvent(e);
    // The file choice opens at once.
    if (chooser())
        if (const QString f = chooser()(this); !f.isEmpty())
            editfile_->setText(f);
}

void Tdfimphelp::OKBtnClick() {
    const QString file = editfile_->text().trimmed();
    if (!file.contains(QLatin1String(".zkv"), Qt::CaseInsensitive))
        return;
    shell::HelpImport c;
    c.file = file;
    c.english = chkenglish_->isChecked();
    c.alternate = chkalternate_->isChecked();
    c.pages = kPageCodes[std::max(0, pages_->checkedId())];
    if (!c.english && !c.alternate) {
        showmessage(translatetext(QStringLiteral("No language selected")));
        return;
    }
    if (c.pages == u'C') {
        QString date = editdate_->text();
        if (!data::checkdate(date)) {
            showmessage(translatetext(QStringLiteral("Enter a valid date for changed pages")));
            return;
        }
        c.since = data::readshortdate(date);
    }
    if (showfailure(shell::storehelpimportchoices(c)))
        return;
    QString report;
    if (showfailure(shell::importhelp(c, &report)))
        return;
    showmessage(translatetext(QStringLiteral("Import report saved to ")) + report);
    done(int(ModalResult::Ok));
}

} // namespace zelkor::app
