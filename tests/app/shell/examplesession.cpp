#include "app/shell/examplesession.h"
#include "testpaths.h"

#include "common/forms.h"
#include "core/shell/shellfixture.h"
#include "app/shell/modal.h"
#include "data/units.h"
#include "shell/tdfunits.h"
#include "shell/context.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

namespace zelkor::test {

void copytree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(f, target);
    }
}

ExampleSession::ExampleSession(QMessageBox::StandardButton answer) : sysdir_(tmp_.path() + QStringLiteral("/")) {
    QApplication::setQuitOnLastWindowClosed(false);
    app::registerAllForms();
    copytree(QStringLiteral(ZELKOR_SYSDIR_BUILD "/"), sysdir_);
    ShellFixture::resetsession(); // clears the message hooks: record after it
    messages_ = std::make_unique<app::MessageRecorder>(answer);
}

ExampleSession::~ExampleSession() = default;

::testing::AssertionResult ExampleSession::open() {
    if (!tmp_.isValid())
        return ::testing::AssertionFailure() << "no temporary directory";
    main_ = std::make_unique<app::Tmfmain>(sysdir_);
    if (!main_->started())
        return ::testing::AssertionFailure() << "the main window did not start";
    main_->show();
    auto* wells = main_->findChild<QComboBox*>(QStringLiteral("cbowell"));
    const int at = wells ? wells->findText(QStringLiteral("EXAMPLE")) : -1;
    if (at < 0)
        return ::testing::AssertionFailure() << "the example well is not in the delivered well list";
    wells->setCurrentIndex(at);
    emit wells->activated(at);
    if (!QTest::qWaitFor([] { return shell::context().scenname == QLatin1String("PLAN1"); }, 5000))
        return ::testing::AssertionFailure() << "the example well did not open on PLAN1";
    return ::testing::AssertionSuccess();
}

app::Tfmscenario* runfromscenario(app::Tmfmain& w, std::initializer_list<const char*> boxes, const char* button) {
    QAction* calc = w.menuitem(QStringLiteral("midcalculations"));
    if (!calc || !calc->isEnabled()) {
        ADD_FAILURE() << "Scenario > Calculations is not enabled";
        return nullptr;
    }
    calc->trigger();
    auto* scen = w.findChild<app::Tfmscenario*>(QStringLiteral("fmscenario"));
    if (!scen) {
        ADD_FAILURE() << "the scenario window did not open";
        return nullptr;
    }
    scen->findChild<QPushButton*>(QStringLiteral("btnnone"))->click();
    for (const char* box : boxes) {
        auto* c = scen->findChild<QCheckBox*>(QString::fromLatin1(box));
        if (!c) {
            ADD_FAILURE() << "no box " << box;
            return nullptr;
        }
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
        EXPECT_TRUE(c->isChecked()) << box;
    }
    auto* run = scen->findChild<QPushButton*>(QString::fromLatin1(button));
    if (!run) {
        ADD_FAILURE() << "no button " << button;
        return nullptr;
    }
    run->click();
    return scen;
}

::testing::AssertionResult choosemetric(app::Tmfmain& w) {
    bool shown = false;
    whenModal<app::Tdfunits>([&shown](app::Tdfunits* d) {
        if (!d)
            return;
        shown = true;
        d->btnmetricClick();
        d->OKBtnClick();
    });
    w.menuitem("miunits")->trigger();
    if (!shown)
        return ::testing::AssertionFailure() << "File > Units showed no units dialog";
    if (data::units().lnlab() != QLatin1String("m"))
        return ::testing::AssertionFailure() << "lengths are in " << data::units().lnlab().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace zelkor::test
