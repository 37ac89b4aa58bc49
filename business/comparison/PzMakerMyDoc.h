#pragma once
// CPzMakerMyDoc: the form "会计账簿与相关账簿余额对照表" (template 110 of the general ledger): for
// one relation category of a data set and a cut-off month, each related account's posted balance
// beside the balance the business data file gives for the codes related to it, and the
// difference. Rows of one account are grouped: the first shows the account, its ledger balance
// and the difference against the sum of the group's related balances. The query dialog (946)
// asks for data set, category and month, the document's three parameters.
//
// CPzMakerMyView: its grid; the head note "时间" reads "<year>年 <month>月末".

#include <memory>

#include "business/generator/VoucherGenerator.h"
#include "forms/document/QvDoc.h"
#include "forms/view/CForthView.h"

namespace platform::db {
class Database;
}

class CPzMakerMyDoc : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 110;

    CPzMakerMyDoc();
    ~CPzMakerMyDoc() override;

    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    bool QueryConditions(int openMode) override;
    void LoadRows() override;

    int GetDataSetIndex() const { return m_dataSetIndex; }
    int GetCategory() const { return m_category; }
    int GetMonth() const { return m_month; }

    // The query dialog's run, replaceable by tests: data set, category and month in and out; the
    // dialog opens the chosen data set into `dataSet`. IDOK or IDCANCEL.
    using QueryDialog =
        std::function<int(CVoucherGenerator&, int& dataSetIndex, int& category, int& month,
                          std::unique_ptr<platform::db::Database>& dataSet)>;
    static void SetQueryDialog(QueryDialog dialog);

private:
    // The ledger's and the data set's balance of each relation row up to the month's end.
    void FillBalances(const CRelationRowArray& relations, const QString& month);
    // Rows of one account after the first show only the related codes and balance.
    void GroupRowsOfOneAccount();

    CVoucherGenerator m_generator;
    std::unique_ptr<platform::db::Database> m_dataSet;
    int m_dataSetIndex = 0;
    int m_category = 0;
    int m_month = 1;
};

class CPzMakerMyView : public CForthView {
    Q_OBJECT

public:
    void FillNoteText(FormHeadNoteRecord& note) override;
};

// Installs the document and its view as the general ledger's template 110 (once at start-up).
void InstallBalanceComparison();
