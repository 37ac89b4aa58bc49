#pragma once
// The business program's data file of the year, "2007.CHD" beside the year file, as that program
// left it: months, catalogues, the opening stock, the materials of January and February booked in
// the ledger's vouchers on 1403, and March's purchase and sale not yet booked. The voucher
// generator and the balance comparison read it.
//
//   WriteBusinessDataFile();   // replaces a file left by an earlier run

#include <QString>

QString BusinessFilePath();
void WriteBusinessDataFile();
