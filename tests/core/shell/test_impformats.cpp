#include "shell/impformats.h"

#include "core/data/sysdirfixture.h"
#include "data/store.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::shell;

namespace {

class ImpFormats : public test::SysdirFixture {
protected:
    static ImportFormat pathFormat(const QString& desc, int incStart) {
        return {"path", "SURV", desc, "P", 3, {{"depth", 1, 10}, {"inc", incStart, 20}, {"azi", 21, 30}}};
    }
};

TEST_F(ImpFormats, SaveOverwriteAndLoad) {
    ASSERT_TRUE(saveimportformat(pathFormat("Survey file", 11)).ok());
    EXPECT_TRUE(importformatexists("path", "SURV"));
    EXPECT_FALSE(importformatexists("mdtad", "SURV"));

    // The same code for another table is another format.
    ASSERT_TRUE(saveimportformat({"mdtad", "SURV", "Torque", "T", 2, {{"depth", 1, 0}}}).ok());

    // Overwriting with a blank description keeps it; a field at 0 has no row.
    ASSERT_TRUE(saveimportformat(pathFormat("", 0)).ok());
    ImportFormat f;
    ASSERT_TRUE(loadimportformat("path", "SURV", f));
    EXPECT_EQ(f.desc, "Survey file");
    EXPECT_EQ(f.fline, 3);
    ASSERT_EQ(f.fields.size(), 2);
    EXPECT_EQ(f.fields[1].field, "azi");
    EXPECT_EQ(f.position("azi").spos, 21);
    // Loading clears what the format does not name.
    EXPECT_EQ(f.position("inc").spos, 0);
    EXPECT_EQ(f.position("inc").epos, 0);

    // Both tables reach their files; the other table's format is untouched.
    data::Dataset det;
    ASSERT_TRUE(det.loadFromFile(sys + "impdet.zkv").ok());
    EXPECT_EQ(det.recordCount(), 3);
    ImportFormat other;
    ASSERT_TRUE(loadimportformat("mdtad", "SURV", other));
    EXPECT_EQ(other.desc, "Torque");
    EXPECT_FALSE(loadimportformat("path", "NONE", other));
}

} // namespace
