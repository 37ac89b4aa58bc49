#pragma once
// CZwDataType: the general ledger's data type, module 1, the first registered. It registers the
// ledger's form templates (vouchers, the voucher summary, the books and searches, the account
// list, the fixed-asset cards), keeps the ledger's tables current in every year data file, lists
// its rights and logged operations, names the columns that hold operator numbers, adjusts the
// default print styles of its forms, gives its formula variables and fetch functions and guards
// the business-month dates against its vouchers.
//
// Several of its templates show documents that later folders build (books/, assets/, business/,
// the voucher entry of ledger/): each is registered now with its number, right and flags, and the
// folder installs its document at start-up (InstalledDocuments.h of forms/templates). Until then
// the template's row is listed, but new and open stay disabled.

#include "forms/templates/FormDataType.h"

class CZwDataType : public CFormDataType {
public:
    CZwDataType();
    ~CZwDataType() override;

    // Module number 1, resource id 309 (the form menu and the Settings menu), default tab label
    // "复式账"; registers the templates in list order and the ledger's fetch functions
    // (ledger/fetch), which it takes out of the table again when it goes.
    void Initialize() override;

    void CreateTables(platform::db::Database& database) override;
    void InsertDefaultRows(platform::db::Database& database, int year) override;
    QString CheckDataFile(platform::db::Database& database) override;
    QString DescribeText(const QString& table, const QString& column,
                         const std::function<QString(const QString&)>& value) override;
    void GetRightItems(CTextArray& items, CTextArray& names) override;
    void GetExtraRights(CTextArray& codes, CTextArray& names) override;
    void GetKeyReferences(const QString& keyKind, CTextArray& tables, CTextArray& columns) override;
    void GetDefaultPrintStyle(int templateNo, const QString& fieldMode,
                              CPrintStyle& style) override;
    bool CanChangePeriodDates(int month, const QString& newDate, const QString& oldDate) override;
    void ChangePeriodDates(int month, const QString& newDate, const QString& oldDate) override;
    void GetDefaultVariables(CVariableSet& set) override;
    QMenu* GetSettingsMenu() override;
    // The year-end carry-forward (ledger/carryforward).
    void GetTableGroups(CLongArray& numbers, CTextArray& names, CTextArray& tableLists) override;
    void CopyTableGroup(int hundreds, int rest, platform::db::Database& source,
                        platform::db::Database& target, QWidget* status) override;
    // The standard interface (ledger/stdinterface).
    QString GetStdInterfaceIndex() override;
    QStringList ExportStdInterface(const QString& folder) override;
    void ImportStdInterface(const QString& indexText, const QString& folder,
                            platform::db::Database& database) override;
    void CheckStdInterface(const QString& indexText, const QString& folder) override;
    void GetAppLogOperationNames(CIntArray& codes, CTextArray& names) override;
    void GetLogOperationNames(CIntArray& codes, CTextArray& names) override;

    // The template numbers in registration order.
    static const std::vector<int>& TemplateNumbers();

private:
    std::vector<std::unique_ptr<CQvDocTemplate>> m_templates;
    std::unique_ptr<QMenu> m_settingsMenu;
};
