#pragma once
// CDocVoucherBuilder: the lines of one general-ledger voucher made from business documents of
// the business data file, for the voucher kind in use: given purchases, sales or stock gain and
// loss documents, given settlements, or the cost rows of one month (the choosers that let the
// user pick them are CDocVoucherChooser's, vouchers/dialogs/DocVoucherChooser.h). Every source line
// goes to a ledger account through the first relation row of each category its kind needs that
// accepts its codes; amounts add up per account and side, and so do the quantities on an account
// that keeps quantities.
//
// Saving the voucher marks its documents as booked, so the lines must cover every amount of
// them: when a line with an amount matches no relation row of a category, the uncovered codes
// are listed (as the completeness check of the relations lists them) and no lines come back; a
// document whose line holds no number where an amount, a tax or a quantity belongs is refused
// before anything is added up (SourceNumbers.h), and what is added up is read as that check
// reads it (DataFileNumber.h).
// The builder shows no messages: a refusal is a 0 with its text in Refusal().
//
//   CDocVoucherBuilder builder(&generator, dataSet.get(), session.year);
//   if (builder.BuildFromDocuments(kind, {"000001", "000003"}) == 1)
//       use(builder.GetLines(), builder.GetSourceKey());
//   else
//       say(builder.Refusal());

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
    // `year` is the session's: the year of the open year data file, which the chooser's default
    // month and the ledger file of the data file's settings are taken for.
    CDocVoucherBuilder(CVoucherGenerator* generator, platform::db::Database* database, int year);

    // The kinds whose source is chosen documents (0, 5 and 6 goods documents, 7 and 8
    // settlements), given by their numbers: 1 with the lines built (possibly none), 0 when a
    // number is not exactly 6 characters, the kind takes no documents, a document's line holds no
    // number where one belongs or lines are uncovered (each with its refusal).
    int BuildFromDocuments(int kind, const QStringList& numbers);
    // The cost kinds 1 to 4 over the cost rows of the month (1 to 12): 1 with the lines built, 0
    // when the month has no row of the kind ("本月无此类存货单据!"), a row holds no number where
    // one belongs or lines are uncovered.
    int BuildFromCostMonth(int kind, int month);
    // The lines of every document the source key names, in its order, read for the kind's mode.
    void LoadGoodsDocLines(int kind, CGoodsDocLineArray& lines);
    void LoadSettlementLines(int kind, CSettlementLineArray& lines);
    // The default month of a chooser: today's business month of the year in the business data
    // file, as two digits; "01" outside 2 to 12.
    QString DefaultMonth();
    // How the ledger file the data file's settings name is checked (DataFileSettingsInfo); without
    // a check it need only open and hold the ledger's tables.
    void SetYearFileCheck(DataFileSettingsInfo::YearFileCheck check) {
        m_yearFileCheck = std::move(check);
    }

    // Why the last build gave 0 with lines refused; empty after a build that did not refuse.
    const QString& Refusal() const { return m_refusal; }
    const CVoucherLineArray& GetLines() const { return m_lines; }
    // What the voucher was made from: the document numbers one after another, or the month as
    // two digits.
    const QString& GetSourceKey() const { return m_sSourceKey; }

    // The document type (Yw) the kind reads; -1 for no kind.
    static int ModeOfKind(int kind);
    // The business month of the date (yyyymmdd) by the business data file's month starts: 1 to
    // 12, 0 before the first, 13 after the last.
    int MonthOfDate(const QString& date);
    // Drops lines of no amount and merges lines of one account and side into the first, their
    // amounts and quantities added.
    void FinishLines();

    // One source line or cost row, with the codes the relation rows test.
    struct SourceItem {
        QString goods;      // KNo of a goods line or cost row; the cash account of a settlement
        QString warehouse;  // CNo
        QString party;      // FNO
        int F = 0;
        double my = 0, mys = 0, tax = 0;
        double nu = 0;  // the quantity; none for a settlement
    };

protected:
    platform::db::Database* DataSet() const { return m_database; }
    // Sets the source key, as a chooser gives it.
    void SetSourceKey(const QString& key) { m_sSourceKey = key; }
    // The document numbers of the source key: its pieces of six characters.
    QStringList SourceNumbers() const;

private:
    using Amount = double (*)(const SourceItem&, const DataFileSettingsInfo&);
    // Appends one working line per relation row of the category, holding what the items it
    // accepts add; items the side filter keeps out are skipped (sideFilter: only F == side).
    void AddLines(const QList<SourceItem>& items, int side, int category, const QString& memo,
                  Amount amount, bool sideFilter);
    // Empties the refusal and the lines.
    void StartBuild();
    int BuildLines(int kind, const QList<SourceItem>& items);
    // A line on an account that keeps quantities (SUBT.FZ "1" in the year data file) carries the
    // quantities of the source lines it holds, as the quantity book, the balances and the next
    // year's openings read them; on any other account its quantity column stays 0.
    void KeepQuantitiesOfQuantityAccounts();
    // The refusal naming the uncovered items and false, or true when every amount found an
    // account.
    bool CheckCovered();
    // Keeps the refusal; 0.
    int Refuse(const QString& text);

    CVoucherGenerator* m_generator;
    platform::db::Database* m_database;
    int m_year;
    DataFileSettingsInfo::YearFileCheck m_yearFileCheck;
    QString m_refusal;
    QString m_sSourceKey;
    CVoucherLineArray m_lines;
    DataFileSettingsInfo m_settings;
    QStringList m_uncovered;
};
