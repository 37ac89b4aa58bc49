#pragma once
// The list of the business data file's monthly cost sheets (dialog 932), from which the voucher
// generator takes the month of a cost voucher; the last month's sheet can be deleted while no
// cost voucher was made from it and its own operator is logged in.

#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

// 1 when the month's sheet may be deleted (or there is none); else 0 with the reason.
int CanDeleteCostSheet(int month, QString& message, bool checkLast,
                       platform::db::Database& database);

class CCostSheetListDlg;

class CCostSheetListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    explicit CCostSheetListCtrl(CCostSheetListDlg* dialog);

    void FillRows();
    // The month of the row, read from its first column.
    int MonthOfRow(int row) const;

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override;
    void OnDelete() override;

private:
    CCostSheetListDlg* m_dialog;
};

class CCostSheetListDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 932;
    static constexpr int kListId = 1012;

    CCostSheetListDlg(int month, const QString& title, unsigned iconId,
                      platform::db::Database* database, QWidget* parent = nullptr);

    // The cost voucher kind (1 to 4) whose slot must still be free; 0 checks none.
    void SetKindToCheck(int kind) { m_nKind = kind; }
    // In: the month to select; after OK the chosen month.
    int GetMonth() const { return m_nMonth; }
    CCostSheetListCtrl& GetList() const { return *m_list; }

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;

private:
    friend class CCostSheetListCtrl;

    CCostSheetListCtrl* m_list;
    int m_nMonth;
    QString m_sTitle;
    unsigned m_nRowIcon;
    platform::db::Database* m_pDatabase;
    int m_nKind = 0;
};
