#include "shell/translateform.h"

#include <QEvent>
#include <QMdiSubWindow>

#include "data/hbqutils.h"
#include "shell/context.h"
#include "shell/translate.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabWidget>
#include <QTableView>

namespace zelkor::app {

namespace {

// Windows whose caption is set by code (it names the current plot or table).
const QStringList kKeepCaption = QStringLiteral("mfmain;tfdplcrv;tfdplnot;tfdpllin;tfdplshd;tfpplcrv;tfdrprof;"
                                                "tfdrsurf;tfhyprof;tfhysurf;tfssprof;tfsssurf")
                                     .split(u';');
// Labels showing the current well, scenario and language.
const QStringList kKeepLabels = {QStringLiteral("labwell"), QStringLiteral("labscen"), QStringLiteral("lablang")};

QString nameOf(const QObject* o) {
    return data::rtrim(o->objectName());
}

// Only the controls a window's code names are translated: Qt's own inner
// widgets (unnamed, or named "qt_...") carry texts of their own that are not
// the window's.
bool isOwnControl(const QObject* o) {
    const QString n = o->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

QButtonGroup* buttonGroupOf(const QGroupBox* group) {
    return group->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
}

// A menu's title is its menu action's text; the action is named after its menu.
QString actionName(const QAction* a) {
    if (auto* menu = qobject_cast<QMenu*>(a->parent()); menu && menu->menuAction() == a)
        return nameOf(menu);
    return nameOf(a);
}

bool inMenu(const QAction* a) {
    for (QObject* o : a->associatedObjects())
        if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o))
            return true;
    return false;
}

void translateCaptionOf(QObject* comp, const QString& text, const std::function<void(const QString&)>& set) {
    shell::setcurrentcomp(nameOf(comp));
    const QString result = shell::translatecaption(text);
    if (!data::isblank(result) && result != text)
        set(result);
}

} // namespace

void translategrid(QAbstractItemView* grid) {
    if (!grid || !grid->model())
        return;
    QAbstractItemModel* model = grid->model();
    for (int col = 0; col < model->columnCount(); ++col) {
        const QString text = model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
        const QString result = shell::translateitem(text);
        if (result != text)
            model->setHeaderData(col, Qt::Horizontal, result, Qt::DisplayRole);
    }
}

void translatepages(QTabWidget* pages) {
    if (!pages)
        return;
    for (int i = 0; i < pages->count(); ++i) {
        const QString text = pages->tabText(i);
        const QString result = shell::translateitem(text);
        if (result != text)
            pages->setTabText(i, result);
    }
}

void translateradiogroup(QGroupBox* group) {
    if (!group)
        return;
    translateCaptionOf(group, group->title(), [group](const QString& t) { group->setTitle(t); });
    if (QButtonGroup* buttons = buttonGroupOf(group))
        for (QAbstractButton* b : buttons->buttons()) {
            const QString text = b->text();
            const QString result = shell::translateitem(text);
            if (result != text)
                b->setText(result);
        }
}

void translatecomp(QObject* comp) {
    if (!comp || !isOwnControl(comp))
        return;
    const QString name = nameOf(comp);
    if (name.startsWith(QLatin1String("line"))) // the title lines: translatemenus sets them
        return;
    if (auto* label = qobject_cast<QLabel*>(comp)) {
        if (kKeepLabels.contains(name))
            return;
        translateCaptionOf(label, data::rtrim(label->text()), [label](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(comp)) {
        translateCaptionOf(button, button->text(), [button](const QString& t) { button->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(comp)) {
        // A radio group; plain group boxes keep their titles.
        if (buttonGroupOf(group))
            translateradiogroup(group);
    } else if (auto* pages = qobject_cast<QTabWidget*>(comp)) {
        translatepages(pages);
    } else if (auto* grid = qobject_cast<QTableView*>(comp)) {
        translategrid(grid);
    }
    // Edit and combo boxes, panels and menus are left alone: the main menu is
    // translated by its item names (translatemenus).
}

void translateform(QWidget* form) {
    if (!form || !shell::languagemode().flang)
        return;
    const QString formName = nameOf(form);
    shell::begintranslation(formName);
    if (!kKeepCaption.contains(formName)) {
        const QString caption = shell::translateformcaption(form->windowTitle());
        if (caption != form->windowTitle())
            form->setWindowTitle(caption);
    }
    // Buttons of a radio group are its items, translated with the group.
    QSet<QObject*> groupItems;
    const bool mainWindow = formName == QLatin1String("mfmain");
    for (QObject* comp : form->findChildren<QObject*>()) {
        if (groupItems.contains(comp))
            continue;
        if (auto* group = qobject_cast<QGroupBox*>(comp))
            if (QButtonGroup* buttons = buttonGroupOf(group))
                for (QAbstractButton* b : buttons->buttons())
                    groupItems.insert(b);
        // The main menu is translated by its item names (translatemenus).
        if (mainWindow && (qobject_cast<QAction*>(comp) || qobject_cast<QMenu*>(comp)))
            continue;
        translatecomp(comp);
    }
    shell::endtranslation();
}

void translatemenus(QWidget* mainWindow) {
    if (!mainWindow || !shell::languagemode().flang)
        return;
    static const char kShades[] = {'s', 'g', 'b'};
    for (int n = 1; n <= 6; ++n) {
        for (char shade : kShades) {
            auto* label =
                mainWindow->findChild<QLabel*>(QStringLiteral("line%1%2").arg(n).arg(QChar::fromLatin1(shade)));
            if (!label)
                continue;
            QString text = label->text();
            shell::titleline(n, text);
            label->setText(text);
        }
    }
    for (QAction* action : mainWindow->findChildren<QAction*>()) {
        if (action->isSeparator() || !action->isVisible() || !inMenu(action))
            continue;
        const QString caption = data::rtrim(action->text());
        if (caption == QLatin1String("-"))
            continue;
        const QString result = shell::translatemenuitem(actionName(action), caption);
        if (result != caption)
            action->setText(result);
    }
    shell::endtranslatemenus();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void TranslationMemo::translateIfChanged(QWidget* form) {
    const bool now = shell::context().ftrans;
    if (now == last_)
        return;
    translateform(form);
    last_ = now;
}

bool FormTranslator::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // A form: a window of its own, or the content of an MDI child window.
        const bool form = w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr;
        if (form && !w->objectName().isEmpty() && !qobject_cast<QMdiSubWindow*>(w))
            translateform(w);
    }
    return QObject::eventFilter(watched, e);
}

} // namespace zelkor::app
