#pragma once
// CDocVoucherChooser: the voucher builder (CDocVoucherBuilder) with its sources chosen by the
// user: the goods document chooser (dialog 927) for the goods kinds 0, 5 and 6, the settlement
// chooser (dialog 935) for 7 and 8 and the cost sheet chooser (dialog 932) for the cost kinds 1
// to 4. The choosers' filters are remembered in the business data file (Cs 9000, CsN 150 and
// 160) when the user confirms. What the builder refuses is said here with the stop icon; the ledger
// file of the data file's settings is checked as the login checks a year data file.
//
//   CDocVoucherChooser chooser(&generator, dataSet.get());
//   if (chooser.Build(kind) == 1) use(chooser.GetLines(), chooser.GetSourceKey());

#include <QString>
#include <QStringList>

#include "business/vouchers/DocVoucherBuilder.h"

class CDocVoucherChooser : public CDocVoucherBuilder {
public:
    // The year is the logged-in session's.
    CDocVoucherChooser(CVoucherGenerator* generator, platform::db::Database* database);

    // The voucher view's entry point: the lines of the kind, its source chosen by the user. 1
    // with the lines and the source key, 0 when cancelled, refused or for no kind 0 to 8.
    int Build(int kind);
    // The cost kinds with the month chosen in the cost sheet chooser, which refuses a month whose
    // voucher of the kind is made: 0 when there is no month to choose from or the user cancels.
    int BuildFromCostSheet(int kind);
    // The settlement kinds 7 and 8 with the settlements chosen: 0 when the user cancels.
    int BuildFromSettlements(int kind);
    // The goods kinds 0, 5 and 6 with the documents chosen: 0 when the user cancels.
    int BuildFromGoodsDocuments(int kind);
    // The choosers of the three paths: 1 when the user confirmed a choice, which then is the
    // source key (the chosen document numbers, or the cost month as two digits); else 0.
    int ChooseGoodsDocuments(int kind);
    int ChooseSettlements(int kind);
    int ChooseCostMonth(int kind);
    // The builder's builds, a refusal said in a message.
    int BuildFromDocuments(int kind, const QStringList& numbers);
    int BuildFromCostMonth(int kind, int month);

private:
    // Shows the refusal of a build that gave 0, if it refused; passes the answer on.
    int Said(int answer) const;
};
