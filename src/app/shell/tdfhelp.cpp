#include "shell/tdfhelp.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "shell/context.h"
#include "shell/help.h"
#include "shell/translate.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;
using shell::context;

QVariant HelpBrowser::loadResource(int, const QUrl&) {
    return QVariant();
}

Tdfhelp::Tdfhelp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dfhelp"));
    setWindowTitle(QStringLiteral("Help"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel_);
    row->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, panel_);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    QPushButton* main = button("btnmain", QStringLiteral("Main Menu"));
    QPushButton* up = button("btnparent", QStringLiteral("Parent"));
    QPushButton* edit = button("btnedit", QStringLiteral("&Edit help record"));
    row->addStretch(1);
    lay->addWidget(panel_);
    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    lay->addWidget(browser_, 1);
    connect(browser_, &QTextBrowser::anchorClicked, this, &Tdfhelp::follow);
    connect(main, &QPushButton::clicked, this, [this] { show(QStringLiteral("main")); });
    connect(up, &QPushButton::clicked, this, [this] { show(parent_); });
    connect(edit, &QPushButton::clicked, this, [] { showform(QStringLiteral("tfhelp")); });
    resize(640, 720);
}

void Tdfhelp::show(const QString& code) {
    context().helpcode = code;
    buildpage();
}

void Tdfhelp::buildpage() {
    panel_->setVisible(shell::languagemode().flang || context().developer);
    if (!placed_) {
        placed_ = true;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
        move(std::max(0, screenWidth - frameGeometry().width() - 10), 80);
    }
    const shell::HelpPage page = shell::helppage(context().helpcode);
    browser_->clear();
    if (page.found) {
        setWindowTitle(translatetext(QStringLiteral("Help for")) + ' ' + translatetext(page.title));
        parent_ = page.parent;
        browser_->setHtml(page.html);
        return;
    }
    setWindowTitle(translatetext(QStringLiteral("Help missing")));
    browser_->setHtml(page.html);
    if (context().developer && ask(translatetext(QStringLiteral("Create missing help page for ")) + page.code + '?',
                                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        if (!showfailure(shell::addhelppage(page.code)))
            showform(QStringLiteral("tfhelp"));
    }
}

void Tdfhelp::follow(const QUrl& target) {
    const QString code = shell::helplinkcode(target.toString());
    if (code.isEmpty()) {
        // "about:blank" and empty links go ahead: an empty page.
        browser_->clear();
        return;
    }
    show(code);
}

void Tdfhelp::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace zelkor::app
