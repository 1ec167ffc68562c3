#pragma once
// The program started as a user starts it: a fresh copy of the delivered data
// as the start-up directory and the main window on it. open() then chooses the
// example well, which comes up on its scenario PLAN1.
//
//   test::ExampleSession s;   // data copied, session reset, messages recorded
//   ASSERT_TRUE(s.open());
//   s.main().menuitem("midcalculations")->trigger();
//   EXPECT_TRUE(s.messages().messages.isEmpty());
//
// The messages are recorded (and answered) until the main window is gone.

#include "common/messages.h"
#include "scenario/tfmscenario.h"
#include "shell/mainform.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

namespace zelkor::test {

// Copies every file under from (ending in "/") to the same place under to.
void copytree(const QString& from, const QString& to);

class ExampleSession {
public:
    explicit ExampleSession(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~ExampleSession();
    // Starts the main window and chooses the example well; a failure says
    // which step did not happen.
    ::testing::AssertionResult open();
    // The start-up directory, ending in "/", and the example scenario's directory.
    QString sysdir() const { return sysdir_; }
    QString scendir() const { return sysdir_ + QStringLiteral("EXAMPLE/PLAN1/"); }
    app::Tmfmain& main() { return *main_; }
    app::MessageRecorder& messages() { return *messages_; }
    std::unique_ptr<app::Tmfmain>& window() { return main_; }

private:
    QTemporaryDir tmp_;
    QString sysdir_;
    std::unique_ptr<app::MessageRecorder> messages_;
    std::unique_ptr<app::Tmfmain> main_;
};

// Scenario > Calculations with only the given boxes ticked (clicked as a user
// clicks them), then the given run button pressed. The scenario window, or
// nullptr (with a failure) when a box or the button is missing.
app::Tfmscenario* runfromscenario(app::Tmfmain& w, std::initializer_list<const char*> boxes, const char* button);

// File > Units, "Default Metric units" and OK, as a user chooses them (close
// the windows over the main window first, as the menu asks); fails unless
// lengths are in metres afterwards.
::testing::AssertionResult choosemetric(app::Tmfmain& w);

} // namespace zelkor::test
