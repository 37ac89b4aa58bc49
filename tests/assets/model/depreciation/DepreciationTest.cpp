// The depreciation of one card by each method: a table of cases over the card's figures.

#include <gtest/gtest.h>

#include <cmath>

#include "assets/depreciation/Depreciation.h"

namespace {

double Depreciation(double V, double S, double N, int m, int Ys, int Ms, int Yc, int Mc, double P) {
    double amount = -1;
    ComputeDepreciation(V, S, N, m, amount, Ys, Ms, Yc, Mc, P);
    return amount;
}

TEST(ComputeDepreciationTest, EachMethodChargesItsShare) {
    const struct {
        const char* what;
        double V, S, N;
        int m, Ys, Ms, Yc, Mc;
        double P, expected;
    } cases[] = {
        {"straight line month 1", 6100, 100, 5, 0, 2007, 1, 2007, 1, 1, 100},
        {"straight line month 60", 6100, 100, 5, 0, 2007, 1, 2011, 12, 1, 100},
        {"straight line month 61", 6100, 100, 5, 0, 2007, 1, 2012, 1, 1, 0},
        {"straight line period 3 in the last month", 6100, 100, 5, 0, 2007, 1, 2011, 12, 3, 100},
        {"not started", 6100, 100, 5, 0, 2007, 4, 2007, 3, 1, 0},
        {"no cost", 0, 0, 5, 0, 2007, 1, 2007, 3, 1, 0},
        {"units of work", 1100, 100, 1000, 1, 2007, 1, 2007, 3, 50, 50},
        {"units of work over the total", 1100, 100, 1000, 1, 2007, 1, 2007, 3, 1200, 0},
        {"units of work without total", 1100, 100, 0, 1, 2007, 1, 2007, 3, 0, 0},
        {"years' digits first year", 3700, 100, 5, 2, 2007, 1, 2007, 1, 1, 100},
        {"years' digits fifth year", 3700, 100, 5, 2, 2007, 1, 2011, 5, 1, 20},
        {"years' digits quarter at the anniversary", 3700, 100, 5, 2, 2007, 1, 2008, 1, 3, 240},
        // Two months at digit 5, one at digit 4.
        {"years' digits quarter over the anniversary", 3700, 100, 5, 2, 2007, 1, 2007, 11, 3, 280},
        // A period past the end of the life charges the months left at the last year's digit 1.
        {"years' digits period over the end of life", 3700, 100, 5, 2, 2007, 1, 2011, 12, 3, 20},
        {"double declining year 1", 120000, 0, 5, 3, 2007, 1, 2007, 6, 1, 4000},
        // A period reaching into the last two years: one month declining (1200), two straight
        // (900 each).
        {"double declining period into the last two years", 100000, 0, 5, 3, 2007, 1, 2009, 12, 3,
         3000},
        {"double declining year 2", 120000, 0, 5, 3, 2007, 1, 2008, 6, 1, 2400},
        {"double declining year 3", 120000, 0, 5, 3, 2007, 1, 2009, 6, 1, 1440},
        {"double declining year 4", 100000, 0, 5, 3, 2007, 1, 2010, 6, 1, 900},
        {"double declining year 5", 100000, 0, 5, 3, 2007, 1, 2011, 12, 1, 900},
        {"double declining after the life", 100000, 0, 5, 3, 2007, 1, 2012, 1, 1, 0},
        {"double declining life 2 is straight line", 2400, 0, 2, 3, 2007, 1, 2007, 5, 1, 100},
        {"double declining life 2 last month", 2400, 0, 2, 3, 2007, 1, 2008, 12, 1, 100},
        // Under two years there are no declining years: the whole life is straight line.
        {"double declining life 1 first month", 1200, 0, 1, 3, 2007, 1, 2007, 1, 1, 100},
        {"double declining life 1 last month", 1200, 0, 1, 3, 2007, 1, 2007, 12, 1, 100},
        {"double declining life 1 over", 1200, 0, 1, 3, 2007, 1, 2008, 1, 1, 0},
        {"double declining life 1.5 residual", 1900, 100, 1.5, 3, 2007, 1, 2008, 6, 1, 100},
        {"double declining life 1.5 over", 1900, 100, 1.5, 3, 2007, 1, 2008, 7, 1, 0},
        {"double declining life 1 quarter", 1200, 0, 1, 3, 2007, 1, 2007, 2, 3, 300},
        {"method 4 under 3 years", 2400, 0, 2, 4, 2007, 1, 2007, 5, 1, 100},
        {"method 4 from 3 years", 3600, 0, 3, 4, 2007, 1, 2007, 5, 1, 0},
        {"unknown method", 3600, 0, 3, 7, 2007, 1, 2007, 5, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Depreciation(c.V, c.S, c.N, c.m, c.Ys, c.Ms, c.Yc, c.Mc, c.P), c.expected, 1e-9)
            << c.what;
}

// Whatever the card's figures, a method gives a number: never undefined.
TEST(ComputeDepreciationTest, OddCardsGiveANumber) {
    for (const double life : {0.5, 1.0, 1.5, 2.0, 2.5})
        for (const int method : {0, 2, 3})
            for (int month = 1; month <= 40; ++month) {
                const double amount =
                    Depreciation(1000, 1500, life, method, 2007, 1, 2007, month, 1);
                EXPECT_TRUE(std::isfinite(amount)) << life << ' ' << method << ' ' << month;
            }
}

}  // namespace
