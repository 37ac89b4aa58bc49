#pragma once
// The settlements of one business type in the business data file (dialog 935 "货款结算单目录"),
// filtered by month, operator, customer and voucher state, from which the voucher generator
// chooses the settlements of a payment or collection voucher. It changes nothing in the file.

#include <QStringList>

#include "business/documents/Settlements.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

class QLabel;

namespace platform::db {
class Database;
}

namespace ui {
class DropDownList;
}

class CSettlementListDlg;

class CSettlementListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    explicit CSettlementListCtrl(CSettlementListDlg* dialog);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override;

private:
    CSettlementListDlg* m_dialog;
};

class CSettlementListDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 935;
    static constexpr int kListId = 1004;
    static constexpr int kMonthId = 1007;
    static constexpr int kCustomerTextId = 1008;
    static constexpr int kOperatorId = 1010;
    static constexpr int kBrowseCustomerId = 1051;
    // The voucher-state filter of filter text 4.
    enum VoucherFilter { kAll = 0, kBooked = 1, kUnbooked = 2 };

    // `filters`: the settlement selected last, the month ("01" to "12", empty for all), the
    // operator, the customer code and the voucher-state filter ("1" with voucher, "2" without).
    CSettlementListDlg(int type, const QStringList& filters, const QString& title, unsigned iconId,
                       platform::db::Database* database, QWidget* parent = nullptr);

    // After OK: the chosen settlements without voucher, six characters each.
    const QString& GetResult() const { return m_sResult; }
    // The filters as they stand, in the order the constructor takes them.
    QStringList GetFilters() const;
    CSettlementListCtrl& GetList() const { return *m_list; }

    // Lists the settlements of the filters.
    void Refresh();
    // Switches the voucher-state filter (the two states exclude each other).
    void ToggleVoucherFilter(VoucherFilter filter);
    VoucherFilter GetVoucherFilter() const { return m_nVoucherFilter; }
    // Lists once the settlements of the first selected settlement's voucher.
    void ShowSameVoucher();

    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    friend class CSettlementListCtrl;

    void SetCustomer(const QString& code);
    void BrowseCustomers();
    // The months list and the operators list closed on a choice.
    void OnMonthChosen();
    void OnOperatorChosen();

    int m_nYw;
    platform::db::Database* m_pDatabase;
    unsigned m_nIconId;
    int m_nMonth = 0;
    QString m_sMonth;
    QString m_sOperator;
    QString m_sCustomer;
    QString m_sLastSettlement;
    VoucherFilter m_nVoucherFilter = kAll;
    QString m_sOnceCondition;
    QString m_sResult;
    SettlementHeaderArray m_headers;

    CSettlementListCtrl* m_list;
    ui::DropDownList* m_monthBox;
    ui::DropDownList* m_operatorBox;
    QLabel* m_customerText;
};
