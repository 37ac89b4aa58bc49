#pragma once
// CMakeVoucherDlg: dialog 796 "生成会计记账凭证", the base of the dialogs that make one voucher
// from lines they compute (the depreciation run is one). The user gives date, number and
// attachments; on OK the subclass fills the lines, the dialog merges and orders them, checks
// their accounts and stores the voucher, entered and unreviewed, whole or not at all. Numbering,
// the chart and the store are the general ledger's rules, reached through VoucherMaking.h; while
// the ledger has not installed them nothing is stored.
//
//   class CDepreciationDlg : public CMakeVoucherDlg {
//       CDepreciationDlg(Database& db, const QString& month) : CMakeVoucherDlg(db, month, {}) {
//           SetExplanation("...");
//       }
//       bool FillLines() override { GetLines().Add({...}); return TRUE; }
//   };

#include "core/data/VoucherRecords.h"
#include "ui/dialogs/CPosMemoryDlg.h"

namespace platform::db {
class Database;
}

class CMakeVoucherDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 796;
    enum ControlId {
        kYear = 1001,
        kMonth = 1002,
        kDay = 1003,
        kNumber = 1004,
        kAttachments = 1005,
        kNextNumber = 1006,
        kExplanation = 1007
    };

    // The month passed in (two digits) becomes the voucher's month; a non-empty title the
    // window's title.
    CMakeVoucherDlg(platform::db::Database& database, const QString& month, const QString& title,
                    QWidget* parent = nullptr);

    // "&B.最大号": the next number of the typed number's category in the typed month.
    void ProposeNextNumber();

    const VoucherHeaderRecord& GetHeader() const { return m_header; }
    CVoucherLineArray& GetLines() { return m_lines; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

    // Merges the lines of one account and side (amounts and quantities added), puts the debit
    // lines first and checks that each account is a lowest-level account of the chart; FALSE
    // (with the message shown) stops the save.
    virtual bool CheckLines();
    // CheckLines adds the lines of one key into the first of them: by default the lines of one
    // account and side.
    virtual QString MergeKey(const VoucherLineRecord& line) const;
    // Fills the line array (emptied just before); FALSE abandons the save without a message.
    virtual bool FillLines();
    // Called once after the voucher was stored with at least one line.
    virtual void AfterVoucherSaved();
    // Why FillLines gave no line, shown under the refusal of an empty voucher; empty says nothing
    // more.
    virtual QString NoLinesReason() const { return QString(); }
    // What the subclass left out of a voucher it made, shown under "凭证生成完毕！"; empty says
    // nothing more.
    virtual QString SavedNote() const { return QString(); }

    // The text shown in 1007.
    void SetExplanation(const QString& text) { m_explanation = text; }

private:
    bool Save();

    platform::db::Database& m_database;
    QString m_month;
    QString m_title;
    QString m_year, m_monthText, m_day, m_number, m_attachments, m_explanation;
    VoucherHeaderRecord m_header;
    CVoucherLineArray m_lines;
};
