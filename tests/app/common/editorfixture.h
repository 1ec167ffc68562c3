#pragma once

// A start-up directory copied from the delivered data with a current well and
// scenario, set both in the data store and in the shell's context, and a
// recorder so that no message box blocks a window test.

#include "common/messages.h"
#include "core/data/sysdirfixture.h"
#include "core/testutil.h"
#include "data/dataset.h"
#include "shell/context.h"

namespace zelkor::test {

class EditorFixture : public SysdirFixture {
protected:
    void SetUp() override {
        SysdirFixture::SetUp();
        shell::Context& c = shell::context();
        shell::resetcontext();
        c.sysdir() = sys;
        c.welldir() = well;
        c.wellname = "WELL1";
        c.scenname = "SC1";
        c.scentype() = "P";
        c.scendir() = scen;
        c.bakdir() = scen + "backup/";
        recorder = std::make_unique<app::MessageRecorder>();
    }
    void TearDown() override {
        recorder.reset();
        shell::resetcontext();
        SysdirFixture::TearDown();
    }

    // The rows of a table file, read back as the program would.
    static std::unique_ptr<data::Dataset> readFile(const QString& path) {
        auto ds = std::make_unique<data::Dataset>();
        EXPECT_TRUE(ds->loadFromFile(path).ok()) << path.toStdString();
        return ds;
    }

    QStringList& shown() { return recorder->messages; }

    std::unique_ptr<app::MessageRecorder> recorder;
};

} // namespace zelkor::test
