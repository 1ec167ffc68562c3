#pragma once

// The help window ("dfhelp"): shows the help page of context().helpcode as
// HTML. It lives for the whole run, stays on top and does not block. Links
// name pages as "about:" addresses; the window follows them itself, nothing
// is opened or loaded from outside the help table.

#include <QTextBrowser>
#include <QWidget>

class QPushButton;

namespace zelkor::app {

// A text browser that loads no resource (pictures, style sheets) from
// anywhere: help pages are text.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

class Tdfhelp : public QWidget {
    Q_OBJECT
public:
    explicit Tdfhelp(QWidget* parent = nullptr);
    HelpBrowser* browser() const { return browser_; }
    const QString& parentcode() const { return parent_; }

public slots:
    // Builds the page of context().helpcode (the main window's showhelp).
    void buildpage();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void follow(const QUrl& target);
    void show(const QString& code);
    HelpBrowser* browser_;
    QWidget* panel_;
    QString parent_;
    bool placed_ = false;
};

} // namespace zelkor::app
