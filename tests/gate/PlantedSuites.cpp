// Suites for the check of the gate (PlantedGate.cmake, which runs them through ctest): one whole,
// which passes; one whose second case ends the program with status 0, as the application's way
// out of a cancelled login does, and whose third fails, unseen by the status alone; one with a
// case that skips; one whose cases pass and whose tear-down then fails, so that the program ends
// with status 1 though no case failed.

#include <gtest/gtest.h>

#include <cstdlib>

TEST(PlantedWhole, FirstPasses) {
    EXPECT_EQ(2 + 2, 4);
}

TEST(PlantedWhole, SecondPasses) {
    EXPECT_EQ(3 + 3, 6);
}

TEST(PlantedEarlyExit, FirstPasses) {
    EXPECT_EQ(2 + 2, 4);
}

TEST(PlantedEarlyExit, SecondEndsTheProgramWithStatusZero) {
    std::exit(0);
}

TEST(PlantedEarlyExit, ThirdFails) {
    ADD_FAILURE() << "the third case fails";
}

TEST(PlantedSkip, FirstPasses) {
    EXPECT_EQ(2 + 2, 4);
}

TEST(PlantedSkip, SecondSkips) {
    GTEST_SKIP() << "nothing to run here";
}

// Every case passes; the tear-down after the last one fails the run.
class PlantedTearDown : public ::testing::Test {
protected:
    static void TearDownTestSuite() { ADD_FAILURE() << "the suite's tear-down fails"; }
};

TEST_F(PlantedTearDown, FirstPasses) {
    EXPECT_EQ(2 + 2, 4);
}

TEST_F(PlantedTearDown, SecondPasses) {
    EXPECT_EQ(3 + 3, 6);
}
