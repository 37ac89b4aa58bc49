#pragma once
// CXmDataType: the single-entry ledger's data type, module 2, registered after the general
// ledger. It keeps the single-entry tables (XM, PX, PXWD) current in every year data file, names
// the column of PX that holds operator numbers and the table that keeps single-entry account codes
// besides PX, carries its chart, its balances with the items the bank reconciliation leaves open
// (and, when the general ledger does not, the currencies and rates) into a new year, guards the
// business-month dates against its entry rows and registers the "xm" fetch functions.

#include <memory>
#include <vector>

#include "forms/templates/FormDataType.h"

class QMenu;

class CXmDataType : public CFormDataType {
public:
    CXmDataType();
    ~CXmDataType() override;

    // Module number 2, resource id 310 (Settings menu), default tab label "单式账"; registers
    // the templates 120 to 130 in list order (single/module) and the "xm" fetch functions, which
    // it takes out of the table again when it goes.
    void Initialize() override;
    void InsertDefaultRows(platform::db::Database& database, int year) override;
    void GetRightItems(CTextArray& items, CTextArray& names) override;
    void GetExtraRights(CTextArray& codes, CTextArray& names) override;
    void GetDefaultPrintStyle(int templateNo, const QString& fieldMode,
                              CPrintStyle& style) override;
    void GetAppLogOperationNames(CIntArray& codes, CTextArray& names) override;
    void GetLogOperationNames(CIntArray& codes, CTextArray& names) override;
    QMenu* GetSettingsMenu() override;

    void CreateTables(platform::db::Database& database) override;
    void GetKeyReferences(const QString& keyKind, CTextArray& tables, CTextArray& columns) override;
    void GetTableGroups(CLongArray& numbers, CTextArray& names, CTextArray& tableLists) override;
    void CopyTableGroup(int hundreds, int rest, platform::db::Database& source,
                        platform::db::Database& target, QWidget* status) override;
    bool CanChangePeriodDates(int month, const QString& newDate, const QString& oldDate) override;
    void ChangePeriodDates(int month, const QString& newDate, const QString& oldDate) override;

    // The template numbers in registration order.
    static const std::vector<int>& TemplateNumbers();

private:
    void RegisterTemplates();

    std::vector<std::unique_ptr<CQvDocTemplate>> m_templates;
    std::unique_ptr<QMenu> m_settingsMenu;
};
