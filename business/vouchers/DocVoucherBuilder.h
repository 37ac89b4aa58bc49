#pragma once
// CDocVoucherBuilder: the lines of one general-ledger voucher made from business documents of
// the business data file, for the voucher kind in use: the chosen purchases, sales or stock gain
// and loss documents, the chosen settlements, or the cost rows of one month. Every source line
// goes to a ledger account through the first relation row of each category its kind needs that
// accepts its codes; amounts add up per account and side.
//
// Saving the voucher marks its documents as booked, so the lines must cover every amount of
// them: when a line with an amount matches no relation row of a category, the uncovered codes
// are listed (as the completeness check of the relations lists them) and no lines come back.
//
//   CDocVoucherBuilder builder(&generator, dataSet.get());
//   if (builder.BuildFromDocuments(kind, {"000001", "000003"}) == 1)
//       use(builder.GetLines(), builder.GetSourceKey());

#include <QString>
#include <QStringList>

#include "business/documents/GoodsDocuments.h"
#include "business/documents/Settlements.h"
#include "business/settings/DataFileSettings.h"
#include "core/data/VoucherRecords.h"

class CVoucherGenerator;

namespace platform::db {
class Database;
}

class CDocVoucherBuilder {
public:
    CDocVoucherBuilder(CVoucherGenerator* generator, platform::db::Database* database);

    // The kinds whose source is chosen documents (0, 5 and 6 goods documents, 7 and 8
    // settlements), given by their numbers: 1 with the lines built (possibly none), 0 when a
    // number is not exactly 6 characters, the kind takes no documents or lines are uncovered
    // (each said in a message).
    int BuildFromDocuments(int kind, const QStringList& numbers);
    // The cost kinds 1 to 4 over the cost rows of the month (1 to 12): 1 with the lines built, 0
    // when the month has no row of the kind ("本月无此类存货单据!") or lines are uncovered.
    int BuildFromCostMonth(int kind, int month);
    // The cost kinds with the month chosen in the cost sheet chooser (dialog 932), which refuses
    // a month whose voucher of the kind is made: 0 when there is no month to choose from or the
    // user cancels.
    int BuildFromCostSheet(int kind);
    // The settlement kinds 7 and 8 with the settlements chosen in the settlement chooser (dialog
    // 935), whose filters are remembered in the business data file (Cs 9000, CsN 160) when the
    // user confirms: 0 when he cancels.
    int BuildFromSettlements(int kind);
    // The goods kinds 0, 5 and 6 with the documents chosen in the goods document chooser (dialog
    // 927), whose filters are remembered (Cs 9000, CsN 150) when the user confirms.
    int BuildFromGoodsDocuments(int kind);
    // The choosers of the three paths: 1 when the user confirmed a choice, which then is the
    // source key (the chosen document numbers, or the cost month as two digits); else 0.
    int ChooseGoodsDocuments(int kind);
    int ChooseSettlements(int kind);
    int ChooseCostMonth(int kind);
    // The lines of every document the source key names, in its order, read for the kind's mode.
    void LoadGoodsDocLines(int kind, CGoodsDocLineArray& lines);
    void LoadSettlementLines(int kind, CSettlementLineArray& lines);
    // The voucher view's entry point: the lines of the kind, its source chosen by the user. 1
    // with the lines and the source key, 0 when cancelled, refused or for no kind 0 to 8.
    int Build(int kind);
    // The default month of a chooser: today's business month in the business data file of the
    // open year, as two digits; "01" outside 2 to 12.
    QString DefaultMonth();

    const CVoucherLineArray& GetLines() const { return m_lines; }
    // What the voucher was made from: the document numbers one after another, or the month as
    // two digits.
    const QString& GetSourceKey() const { return m_sSourceKey; }

    // The document type (Yw) the kind reads; -1 for no kind.
    static int ModeOfKind(int kind);
    // The business month of the date (yyyymmdd) by the business data file's month starts: 1 to
    // 12, 0 before the first, 13 after the last.
    int MonthOfDate(const QString& date);
    // Drops lines of no amount and merges lines of one account and side into the first.
    void FinishLines();

    // One source line or cost row, with the codes the relation rows test.
    struct SourceItem {
        QString goods;      // KNo of a goods line or cost row; the cash account of a settlement
        QString warehouse;  // CNo
        QString party;      // FNO
        int F = 0;
        double my = 0, mys = 0, tax = 0;
    };

private:
    using Amount = double (*)(const SourceItem&, const DataFileSettingsInfo&);
    // Appends one working line per relation row of the category, holding what the items it
    // accepts add; items the side filter keeps out are skipped (sideFilter: only F == side).
    void AddLines(const QList<SourceItem>& items, int side, int category, const QString& memo,
                  Amount amount, bool sideFilter);
    int Build(int kind, const QList<SourceItem>& items);
    // The message of the uncovered items and false, or true when every amount found an account.
    bool CheckCovered();

    CVoucherGenerator* m_generator;
    platform::db::Database* m_database;
    QString m_sSourceKey;
    CVoucherLineArray m_lines;
    DataFileSettingsInfo m_settings;
    QStringList m_uncovered;
};
