#include "assets/depreciation/Depreciation.h"

#include <algorithm>
#include <cmath>

#include "core/text/IntegerText.h"

namespace {

// Every value this is applied to is non-negative.
double Round(double value) {
    return std::trunc(value + 0.5);
}

// How a period of P months from the voucher month splits at the next anniversary of the start
// month: c months at the current depreciation year's rate, n at the next year's. The
// sum-of-the-years'-digits method compares P itself with s when Ms >= Mc.
void SplitAtAnniversary(double P, int Ms, int Mc, bool exactWhenAhead, double& c, double& n) {
    const int s = Ms >= Mc ? Ms - Mc : 12 + Ms - Mc;
    const double compared = exactWhenAhead && Ms >= Mc ? P : Round(P);
    if (s == 0 || compared <= s) {
        c = P;
        n = 0;
        return;
    }
    // The months up to the anniversary lie in the current depreciation year, those from it on
    // in the next, counting the period forward from the voucher month.
    c = Round(P) - Round(P - s);
    n = P - s;
}

}  // namespace

void ComputeDepreciation(double V, double S, double N, int m, double& amount, int Ys, int Ms,
                         int Yc, int Mc, double P) {
    amount = 0;
    if (V < 0.000001) return;
    const int r = DepreciationMonth(Ys, Ms, Yc, Mc);
    if (r + 1 <= 0) return;
    if (m == 4) {
        if (N >= 3) return;
        m = 0;
    }
    switch (m) {
        case 0: {
            const double T = 12 * N;
            if (r + 1 > T) return;
            if (r + P > T) P = T - r;
            amount = (V - S) * P / T;
            return;
        }
        case 1:
            if (P > N || N == 0) return;
            amount = (V - S) * P / N;
            return;
        case 2: {
            const double T = 12 * N;
            if (r + 1 > T) return;
            const double Q = 12 * N * (N + 1);
            if (r + P > T) {
                amount = 2 * (V - S) * (T - r) / Q;
                return;
            }
            const double K = Round(N - r / 12);
            double c = 0, n = 0;
            SplitAtAnniversary(P, Ms, Mc, true, c, n);
            amount = (V - S) * (2 * K * c + 2 * (K - 1) * n) / Q;
            return;
        }
        case 3: {
            const double T = 12 * N;
            if (r + 1 > T) return;
            const double L = 12 * (N - 2);
            const double factor = 1 - 2 / N;
            if (r + P > L) {
                // The last two years charge the value left then by straight line. A life of
                // under two years has no declining years: its whole life is that tail.
                const double tail = std::min(24.0, T);
                const double left = N >= 2 ? V * std::pow(factor, N - 2) : V;
                const double M = Round(r + P - std::max(double(r), L));
                amount = M * (left - S) / tail;
                P -= M;
            }
            if (N < 2) return;
            const int Y = r / 12;
            double c = 0, n = 0;
            SplitAtAnniversary(P, Ms, Mc, false, c, n);
            amount += V * (2 / N) / 12 * (c * std::pow(factor, Y) + n * std::pow(factor, Y + 1));
            return;
        }
        default:
            return;
    }
}

void DepreciationStart(const QString& bt, int& year, int& month) {
    const int y = TextToInt(bt.left(4));
    const int mm = TextToInt(bt.mid(4));
    year = y + mm / 12;
    month = mm % 12 + 1;
}

int DepreciationMonth(int Ys, int Ms, int Yc, int Mc) {
    return 12 * (Yc - Ys) + Mc - Ms;
}
