#pragma once
// CQvxmDoc3: the interest calculation table (template 108 of the general ledger, 128 of the
// single-entry ledger). It keeps the interest conditions, asks them with dialog 866 and lists one
// row per account below the chosen account: code, name, balance product and interest. The
// conditions are saved as fifteen parameters with the template; both years always become the
// year of the open data file. Each row carries three extra cells behind the columns: the name
// (indented in the all-levels listing), the product and the interest.

#include <functional>

#include "forms/document/QvDoc.h"

class CQvxmDoc3 : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 108;
    // The same document under the single-entry ledger's template.
    static constexpr int kSingleEntryTemplateNo = 128;
    static constexpr int kExtraCells = 3;
    static constexpr int kParamCount = 15;
    enum Field { kCodeField = 2, kNameField = 3, kProductField = 20, kInterestField = 21 };

    CQvxmDoc3() = default;

    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    bool QueryConditions(int openMode) override;
    void LoadRows() override;
    // Recomputes the rows from the conditions.
    virtual void FillRows();

    bool IsGeneralLedger() const { return m_nModule != 2; }
    QString EntryTable() const {
        return IsGeneralLedger() ? QStringLiteral("P0") : QStringLiteral("PX");
    }

    // The query the document runs; tests replace it. Gives false when cancelled.
    using QueryDialog = std::function<bool(CQvxmDoc3& document)>;
    static void SetQueryDialog(QueryDialog dialog);

    QString m_accountCode;
    QString m_accountName;
    QString m_startDate;
    QString m_endDate;
    double m_dailyRate = 0.3;
    int m_rateKind = 0;
    int m_debitDirection = 1;
    int m_thirtyDayMonths = 1;
    int m_allLevels = 0;
    int m_firstStatusFlag = 0;
    int m_secondStatusFlag = 1;
    int m_skipZero = 0;
};

// Installs the document and view as the general ledger's template 108 (once at start-up).
void InstallInterestTable();
