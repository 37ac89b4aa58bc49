#pragma once
// CZwSubt: the chart of accounts as a coded catalogue. One class serves both charts: a non-zero
// module flag works on SUBT with its entries in P0 (general ledger), a zero flag on XM with its
// entries in PX (single-entry ledger). The catalogue base does every load, insert, renumbering,
// paste and delete; this class names the table and columns, the column rules, where an account
// is referred to and how those references move when codes change:
//
//   CZwSubt account(1);
//   account.SetCode("1001-1");
//   account.SetName("人民币");
//   account.Insert(db, true);   // the first sub-account takes over 1001's entries and references
//
// Every reference move runs inside the base's transaction, so a change of the chart and the moves
// of its references succeed or fail together. Codes reach SQL with their quotes doubled and, in
// Like patterns, with their wildcards bracketed.

#include <QString>

#include "core/catalog/QvData.h"
#include "ledger/accounts/AccountChart.h"

class CQvDataArray;

class CZwSubt : public CQvData {
public:
    // Positions of the values: longs, then texts.
    enum LongColumn { kClas = 0, kDlf = 1, kDlw = 2 };
    enum TextColumn { kKno = 0, kNa = 1, kOp = 2, kFz = 3, kFzn = 4, kDl = 5, kK0, kK1, kDw };

    // The single-entry chart.
    CZwSubt() : CZwSubt(0) {}
    // The general-ledger chart for a non-zero flag, the single-entry chart for 0.
    explicit CZwSubt(int ledgerFlag);
    explicit CZwSubt(AccountChart chart) : CZwSubt(LedgerFlagOfChart(chart)) {}

    int LedgerFlag() const { return m_options.GetAt(0); }
    void SetLedgerFlag(int flag) { m_options[0] = flag; }
    bool IsGeneralLedger() const { return LedgerFlag() != 0; }
    // "Subt" or "XM".
    QString ChartTable() const;
    // "P0" or "PX".
    QString EntryTable() const;

    QString Code() const { return m_textValues.GetAt(kKno); }
    void SetCode(const QString& code) { m_textValues[kKno] = code; }
    QString Name() const { return m_textValues.GetAt(kNa); }
    void SetName(const QString& name) { m_textValues[kNa] = name; }
    QString Text(TextColumn column) const { return m_textValues.GetAt(column); }
    void SetText(TextColumn column, const QString& value) { m_textValues[column] = value; }
    int Level() const { return m_longValues.GetAt(kClas); }

    void GetTableDefinition(QString& table, CTextArray& definitions) const override;
    void AllocateFields() override;
    void GetReferenceQueries(CTextArray& queries) const override;
    void TransferReferences(platform::db::Database& database, const CQvData& source) override;
    void GetFieldRules(CFieldRuleArray& rules) const override;
    // A batch change that gives accounts quantity or currency accounting leaves the kind of an
    // account with sub-accounts as it is: those kinds belong to lowest-level accounts.
    void PrepareModify(platform::db::Database& database, CQvData& flags,
                       CQvData& newValues) override;
    std::unique_ptr<CQvData> CreateObject() const override;

    // Resizes the array to the number of codes; element i is a copy of this record with code i.
    void MakeRecordsForCodes(const CTextArray& codes, CQvDataArray& records) const;

private:
    // The tables and columns the registered modules name under the chart's key: "SUBT" for the
    // general ledger's accounts, "XM" for the single-entry ledger's.
    void ModuleReferences(CTextArray& tables, CTextArray& columns) const;
};

// The name of a currency, empty when the code has none.
QString GetCurrencyName(const QString& code, platform::db::Database& database);
