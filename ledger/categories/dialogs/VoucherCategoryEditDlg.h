#pragma once
// CVoucherCategoryEditDlg: dialog 876, one voucher category added or modified. Its OK ("&S.确认",
// 1010) is enabled only while code and name hold text; it checks the code's length against the
// year's other codes and stores the category, logging what it did.
//
//   CVoucherCategoryEditDlg add(db, {"A", "收款凭证"}, CVoucherCategoryEditDlg::kAdd);
//   if (add.DoModal() == IDOK) add.GetCategory();   // the stored category

#include "core/data/VoucherRecords.h"
#include "ui/dialogs/CPosMemoryDlg.h"

class CMaskedEdit;

namespace platform::db {
class Database;
}

class CVoucherCategoryEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 876;
    enum ControlId { kCode = 1011, kName = 1012, kConfirm = 1010 };
    enum Mode { kModify = 0, kAdd = 1 };

    // When adding, the record only lends its name; when modifying it is the category changed.
    CVoucherCategoryEditDlg(platform::db::Database& database, const CodeNameRecord& category,
                            Mode mode, QWidget* parent = nullptr);

    // After OK, the stored category.
    const CodeNameRecord& GetCategory() const { return m_category; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    void UpdateConfirm();

    platform::db::Database& m_database;
    CodeNameRecord m_category;
    Mode m_mode;
    QString m_oldCode;
    QString m_code;
    QString m_name;
    int m_letterLength = 2;
    CMaskedEdit* m_codeEdit;
    CMaskedEdit* m_nameEdit;
};
