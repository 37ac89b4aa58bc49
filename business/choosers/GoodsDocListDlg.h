#pragma once
// The goods documents of one type in the business data file (dialog 927 "存货单据目录"),
// filtered by month, biller, storekeeper, party, goods handling and voucher state, from which the
// voucher generator chooses the purchases, sales or stock gains and losses of one voucher. It
// changes nothing in the file.

#include <QStringList>

#include "business/documents/GoodsDocuments.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

class QLabel;
class QPushButton;

namespace platform::db {
class Database;
}

namespace ui {
class DropDownList;
}

class CGoodsDocListDlg;

class CGoodsDocListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    explicit CGoodsDocListCtrl(CGoodsDocListDlg* dialog);

    // The columns of the dialog's document type: the party column for purchases and sales only,
    // then one column per note of the type.
    void SetupColumns();
    // Lists the documents the dialog's filters (and a one-shot condition) select, in GNo order.
    void RefreshRows();
    // Lists once the documents of the first selected document's voucher.
    void ShowSameVoucher();

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override;

private:
    CGoodsDocListDlg* m_dialog;
};

class CGoodsDocListDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 927;
    static constexpr int kListId = 1004;
    static constexpr int kPartyTextId = 1008;
    static constexpr int kStorekeeperId = 1009;
    static constexpr int kBillerId = 1010;
    static constexpr int kMonthId = 1007;
    static constexpr int kPartyLabelId = 1011;
    static constexpr int kBrowsePartyId = 1050;
    enum Switch { kOff = 0, kOn = 1, kOther = 2 };

    // `filters`: the document to select, the month ("01" to "12", empty for all), biller,
    // storekeeper, party, goods handling ("1" confirmed, "2" unconfirmed) and voucher state
    // ("1" with voucher, "2" without).
    CGoodsDocListDlg(int type, const QStringList& filters, const QString& title, unsigned iconId,
                     platform::db::Database* database, QWidget* parent = nullptr);

    // After OK: the chosen documents without voucher, six characters each.
    const QString& GetResult() const { return m_sResult; }
    QStringList GetFilters() const;
    CGoodsDocListCtrl& GetList() const { return *m_list; }
    bool HasVoucherColumn() const { return m_nType == 0 || m_nType == 1 || m_nType == 5; }

    // Handling: 1 confirmed only, 2 unconfirmed only; voucher: 1 with, 2 without. Switching one
    // on switches the other off.
    void ToggleHandling(int state);
    void ToggleVoucher(int state);
    int GetHandling() const { return m_nHandling; }
    int GetVoucherState() const { return m_nVoucher; }

protected:
    bool OnInitDialog() override;
    // OK takes the chosen documents without voucher; with none the dialog stays open.
    bool ValidateData() override;

private:
    friend class CGoodsDocListCtrl;

    void SetParty(const QString& code);
    void OnBrowseParty();
    // The months list, the billers list or the storekeepers list closed on a choice.
    void OnMonthChosen();
    void OnOperatorChosen(bool biller);

    int m_nType;
    platform::db::Database* m_pDatabase;
    unsigned m_nIconId;
    int m_nMonth = 0;
    QString m_sMonth;
    QString m_sBiller;
    QString m_sStorekeeper;
    QString m_sParty;
    QString m_sCurrent;
    int m_nHandling = 0;
    int m_nVoucher = 0;
    QString m_sOnceCondition;
    QString m_sResult;
    CGoodsDocHeaderArray m_headers;

    CGoodsDocListCtrl* m_list;
    ui::DropDownList* m_monthBox;
    ui::DropDownList* m_billerBox;
    ui::DropDownList* m_storekeeperBox;
    QLabel* m_partyLabel;
    QLabel* m_partyText;
    QPushButton* m_browseButton;
};
