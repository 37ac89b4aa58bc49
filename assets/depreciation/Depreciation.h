#pragma once
// The depreciation of a fixed asset for one voucher month by its method (0 straight line, 1 units
// of work, 2 the sum of the years' digits, 3 double declining balance), as the monthly
// depreciation run charges it: arithmetic over the card's figures, no table is read.
//
//   double amount = 0;
//   ComputeDepreciation(6100, 100, 5, 0, amount, 2007, 1, 2007, 1, 1);   // 100: 6000 over 60

#include <QString>

// The depreciation of one card for the voucher month (Yc, Mc) when depreciation starts in
// (Ys, Ms): V cost, S residual value, N life in years or total work, m method code, P period in
// months or the period's work. amount is 0 when nothing is due. A period that crosses an
// anniversary of the start month charges its months up to the anniversary at the current
// depreciation year's rate and the rest at the next year's.
void ComputeDepreciation(double V, double S, double N, int m, double& amount, int Ys, int Ms,
                         int Yc, int Mc, double P);

// The first month of depreciation: the month after the purchase month "yyyymm" (a purchase in
// month 12 starts in January of the next year).
void DepreciationStart(const QString& bt, int& year, int& month);

// Which month of the asset's depreciation (Yc, Mc) is when it starts in (Ys, Ms): 0 the start
// month, negative before it.
int DepreciationMonth(int Ys, int Ms, int Yc, int Mc);
