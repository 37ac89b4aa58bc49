#pragma once
// CGeneratorSourceDlg: dialog 942 "设置凭证生成器的数据源文件", where each data set of the voucher
// generator finds its business data file: one row per data set (its name and an edit holding
// the stored path or mask), made at run time. OK opens each data set under its text; one that
// opens is stored at once (SysCsTab 9130 of the year data file) and gets the ledger's folder
// written back into its data file, one that does not is refused and keeps the dialog open.
//
//   CGeneratorSourceDlg(yearDatabase).DoModal();

#include <QList>

#include "business/generator/VoucherGenerator.h"
#include "ui/dialogs/CQvDlg.h"

class CMaskedEdit;
class QLabel;
class QVBoxLayout;

namespace platform::db {
class Database;
}

class CGeneratorSourceDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 942;
    // The rows' labels are 1000 + 2i, their edits 1001 + 2i.
    static constexpr int kFirstLabel = 1000;
    static constexpr int kRowPitch = 52;

    explicit CGeneratorSourceDlg(platform::db::Database& yearDatabase, QWidget* parent = nullptr);

    CMaskedEdit* GetEdit(int index) const { return m_edits.value(index); }

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;

private:
    platform::db::Database& m_database;
    CVoucherGenerator m_generator;
    QVBoxLayout* m_rows;
    QList<QLabel*> m_labels;
    QList<CMaskedEdit*> m_edits;
};
