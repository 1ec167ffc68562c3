#include "calc/tadcalcs.h"

#include "core/testutil.h"
#include "tadfixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace zelkor;
using namespace zelkor::calc;
using namespace zelkor::calc::test;

namespace {

TadInputs collarWell(double depth) {
    TadInputs in = baseInputs(depth);
    in.hole = {{0.0, 12.25, false}};
    in.string = {pipe(99999, 9.0, 3.0, 9.0, 195.0, "DC")};
    in.path = straightPath(depth, 0, 0);
    return in;
}

TEST(TadBha, ElementsAreShortNearTheBitAndLongerAbove) {
    TadState s;
    ASSERT_TRUE(tad_bhaload(s, collarWell(10000)).ok());
    tad_setbhanodes(s, 4);
    ASSERT_TRUE(tad_bhacalc(s, 10000).ok());
    const auto& m = s.bhaNodeList;
    ASSERT_EQ(m.size(), 40u);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(m[size_t(i)].len, 3.0);
    EXPECT_DOUBLE_EQ(m[3].lfb, 12.0);
    EXPECT_DOUBLE_EQ(m[4].len, 488.0 / 32); // 20 x 9 / 12 = 15 ft wanted
    EXPECT_NEAR(m[35].lfb, 500.0, 1e-9);
    EXPECT_DOUBLE_EQ(m[36].len, 2500.0 / 33); // 75 ft wanted
    EXPECT_DOUBLE_EQ(m[0].pmi, 2 * m[0].moi);
    EXPECT_NEAR(m[0].area, 3.14159 / 4 * (81 - 9), 1e-12);
    EXPECT_EQ(s.bhaDisplacement.size(), 24u);
    for (double d : s.bhaDisplacement)
        EXPECT_TRUE(std::isfinite(d));

    // A ten-foot section wanting 3 ft elements gets three of 3.333 ft.
    TadInputs in = collarWell(10000);
    in.string = {pipe(10, 9.0, 3.0, 9.0, 195.0, "BIT"), pipe(99999, 9.0, 3.0, 9.0, 195.0, "DC")};
    ASSERT_TRUE(tad_bhaload(s, in).ok());
    ASSERT_TRUE(tad_bhacalc(s, 10000).ok());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(s.bhaNodeList[size_t(i)].len, 10.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(s.bhaNodeList[3].len, 2.0); // 10 to 12 ft
}

TEST(TadBha, VerticalAssemblyShortensLikeABarUnderItsOwnWeight) {
    TadState s;
    ASSERT_TRUE(tad_bhaload(s, collarWell(10000)).ok());
    tad_setbhanodes(s, 6);
    ASSERT_TRUE(tad_bhacalc(s, 10000).ok());
    const auto& m = s.bhaNodeList;
    const auto& D = s.bhaDisplacement;
    ASSERT_EQ(D.size(), 36u);
    // Nodal axial loads: half of each element's weight at either end.
    std::vector<double> F(6, 0.0);
    for (int e = 1; e < 6; ++e) {
        const double half = m[size_t(e)].bw * m[size_t(e)].len / 2;
        F[size_t(e - 1)] -= half;
        F[size_t(e)] -= half;
    }
    double u = 0;
    for (int e = 1; e < 6; ++e) {
        double force = 0;
        for (int i = e; i < 6; ++i)
            force += F[size_t(i)];
        const TadBhaNode& n = m[size_t(e)];
        u += force / (n.area * n.ymd / (n.len * 12) / 1e6);
        EXPECT_NEAR(D[size_t(6 * e + 2)], u, 1e-9 * std::abs(u)) << e;
        EXPECT_NEAR(D[size_t(6 * e)], 0.0, 1e-12);
        EXPECT_NEAR(D[size_t(6 * e + 4)], 0.0, 1e-12);
    }
    EXPECT_LT(u, 0.0);                 // the assembly shortens towards the pinned node
    for (int d : {0, 1, 2, 5, 30, 31}) // bit pinned and kept from spinning, top held in the hole
        EXPECT_DOUBLE_EQ(D[size_t(d)], 0.0);
}

TEST(TadBha, InclinedAssemblySagsBetweenTheBitAndTheStringAbove) {
    TadInputs in = collarWell(10000);
    in.path = straightPath(10000, 60, 0);
    TadState s;
    ASSERT_TRUE(tad_bhaload(s, in).ok());
    tad_setbhanodes(s, 8);
    ASSERT_TRUE(tad_bhacalc(s, 10000).ok());
    const auto& D = s.bhaDisplacement;
    // The weight pulls the free nodes one way and none of them more than the middle ones.
    double most = 0;
    for (int j = 1; j < 7; ++j) {
        EXPECT_LT(D[size_t(6 * j)], 0.0) << j;
        most = std::min(most, D[size_t(6 * j)]);
    }
    EXPECT_LT(most, D[6]);
    EXPECT_LT(most, D[36]);
    EXPECT_NEAR(D[size_t(6 * 3 + 1)], 0.0, 1e-12); // no load across the plane of the well
}

TEST(TadBha, NodesBeyondTheModelCannotBeInvertedAndTheTraceKeepsWhatWasWritten) {
    QTemporaryDir tmp;
    TadInputs in = collarWell(9);
    in.trace = TraceDir(tmp.path());
    TadState s;
    ASSERT_TRUE(tad_bhaload(s, in).ok());
    tad_setbhanodes(s, 5); // 9 ft of string build three nodes
    const Status st = tad_bhacalc(s, 9);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(st.message(), "Unable to invert column  16");
    const QByteArray trace = zelkor::test::readAll(in.trace.path("bhaprofile.txt"));
    EXPECT_TRUE(trace.startsWith("Merged profile\nNo\tdepth\tlfb\tlen\ttvd\tinc\tazi\thole\tstring\tPipe OD\n"));
    EXPECT_TRUE(trace.contains("Unable to invert column  16"));

    tad_setbhanodes(s, 0); // an empty model inverts at once
    EXPECT_TRUE(tad_bhacalc(s, 9).ok());
}

TEST(TadBha, MatrixDumpsStopAtTenMegabytesAndTheResultsFollow) {
    QTemporaryDir tmp;
    TadInputs in = collarWell(10000);
    in.trace = TraceDir(tmp.path());
    TadState s;
    ASSERT_TRUE(tad_bhaload(s, in).ok());
    tad_setbhanodes(s, 99); // limited to 40
    ASSERT_TRUE(tad_bhacalc(s, 10000).ok());
    EXPECT_EQ(s.bhaDisplacement.size(), 240u);
    const QByteArray trace = zelkor::test::readAll(in.trace.path("bhaprofile.txt"));
    EXPECT_LT(trace.size(), 11 * 1024 * 1024);
    EXPECT_TRUE(trace.contains("Matrix dumps stopped at 10 MB\n"));
    EXPECT_TRUE(trace.contains("\nOutput\nX\t"));
}

// Loads of each element: half its lateral and axial weight at either end and
// the fixed-end moment w L^2 / 12 of the lateral part, negative at the lower
// node and positive at the upper one. Where a 3 ft element meets a 15.25 ft
// one (node 3, 12 ft from the bit) the moments no longer cancel.
TEST(TadBha, ElementLoadsPutHalfTheWeightAndOppositeMomentsAtTheEnds) {
    QTemporaryDir tmp;
    TadInputs in = collarWell(10000);
    in.path = straightPath(10000, 60, 0);
    in.trace = TraceDir(tmp.path());
    TadState s;
    ASSERT_TRUE(tad_bhaload(s, in).ok());
    tad_setbhanodes(s, 8);
    ASSERT_TRUE(tad_bhacalc(s, 10000).ok());
    const QList<QByteArray> lines = zelkor::test::readAll(in.trace.path("bhaprofile.txt")).split('\n');
    auto loads = [&](const char* name) {
        std::vector<double> v;
        for (const QByteArray& l : lines)
            if (l.startsWith(QByteArray(name) + '\t')) {
                for (const QByteArray& f : l.split('\t').mid(1))
                    v.push_back(f.trimmed().toDouble());
                break;
            }
        return v;
    };
    const std::vector<double> fx = loads("Fx"), ty = loads("Ty");
    ASSERT_EQ(fx.size(), 8u);
    ASSERT_EQ(ty.size(), 8u);
    const auto& m = s.bhaNodeList;
    const double sin60 = std::sin(60 * M_PI / 180);
    auto lateral = [&](size_t e) { return e >= 1 && e <= 7 ? m[e].bw * m[e].len * sin60 / 2 : 0.0; };
    auto moment = [&](size_t e) { return lateral(e) * (e >= 1 && e <= 7 ? m[e].len : 0.0) / 6; };
    for (size_t j = 0; j < 8; ++j) {
        EXPECT_NEAR(fx[j], -lateral(j) - lateral(j + 1), 1e-5) << j;
        EXPECT_NEAR(ty[j], moment(j) - moment(j + 1), 1e-5) << j;
    }
    EXPECT_LT(ty[0], 0.0);
    EXPECT_LT(ty[3], -1000.0);
    EXPECT_GT(ty[7], 0.0);
}

} // namespace
