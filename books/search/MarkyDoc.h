#pragma once
// CMarkyDoc: the ledger record search (template 107 of the general ledger, 127 of the
// single-entry ledger): the posted lines that match the conditions of dialog 871, one row each,
// with a total row when more than one is found. The document keeps the select the dialog built,
// so that a refresh finds lines posted meanwhile. Each row carries two extra cells: the account
// name (when its column is hidden) and the date "yyyymmdd", from which the voucher is opened.

#include <functional>

#include "books/queries/RecordArray.h"
#include "forms/document/QvDoc.h"

namespace platform::db {
class Database;
}

// One found line, or the total row (memo "  合      计", direction the sign of the sum, amount
// its absolute value).
struct SearchResultRow {
    QString year, month, day;
    QString voucherNumber;
    QString memo;
    QString accountCode;
    QString accountName;
    qint32 direction = 0;
    double amount = 0;

    void Clear() { *this = SearchResultRow(); }
};

class SearchResultRowArray : public CBookRowArray<SearchResultRow> {};

// The name of the account in the chart table ("Subt" or "XM"); empty when there is none.
QString LookupAccountName(const QString& code, platform::db::Database& database,
                          const QString& chartTable);
// Appends a row per line the select finds and, for two or more, the total row.
void QuerySearchRows(const QString& select, SearchResultRowArray& rows,
                     platform::db::Database& database, const QString& chartTable);

class CMarkyDoc : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 107;
    // The same document under the single-entry ledger's template.
    static constexpr int kSingleEntryTemplateNo = 127;

    CMarkyDoc() = default;

    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    void BuildDefaultHeadCells(CFormStructure& layout) override;
    bool QueryConditions(int openMode) override;
    void LoadRows() override;

    bool IsGeneralLedger() const { return m_nModule != 2; }

    // The query the document runs; tests replace it. Gives false when cancelled, else the
    // condition text and the select (the parameters updated by the dialog).
    using QueryDialog =
        std::function<bool(CMarkyDoc& document, QString& condition, QString& select)>;
    static void SetQueryDialog(QueryDialog dialog);

    QString m_searchSql;
    QString m_yearText;
    QString m_conditionText;
};

// Installs the document and view as the general ledger's template 107 (once at start-up).
void InstallRecordSearch();
