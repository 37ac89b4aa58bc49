#pragma once
// The goods browser of the business data file (dialog 917 "存货目录..."): one level of groups
// and goods items at a time, or with a name filter every goods item of the catalogue whose name
// holds the text; and the edit dialog of one group or goods item (dialog 918). The relation
// dialogs open the browser in choose mode 2.

#include <QStringList>

#include "business/goods/ChSubt.h"
#include "ui/dialogs/CPosMemoryDlg.h"
#include "ui/lists/CCatalogDlg.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Rights of the goods catalogue: 1 edits the catalogue, 2 the module right beside it.
int GoodsRights();

class CGoodsListDlg : public CCatalogDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 917;
    static constexpr int kFilterId = 1001;
    static constexpr int kListId = 1002;
    static constexpr int kParentTextId = 1003;
    static constexpr int kDownId = 1011;
    static constexpr int kAddGroupId = 1012;
    static constexpr int kAddGoodsId = 1013;
    static constexpr int kModifyId = 1014;
    static constexpr int kDeleteId = 1015;
    // The list's command that adds a group (its "新增" adds a goods item).
    static constexpr unsigned kClipboardFormat = 515;

    CGoodsListDlg(platform::db::Database* database, int chooseMode, const QString& startCode,
                  QWidget* parent = nullptr);

    void AddItems(bool group);

    bool IsCommandAllowed(int id) override;
    void InitColumns() override;
    void FillList() override;
    void CustomizeListMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    int GetColumnFormat(int column) override;
    unsigned GetClipboardFormat() override;
    bool CodeExists(const QString& code) override;
    bool IsReferenced(const QString& code) override;
    bool IsLowestLevel(const QString& code) override;
    bool HasLowerLevel(const QString& code) override;
    bool EditItem(QString& code, bool isNew) override;
    bool CanDelete(const QString& code) override;
    void DeleteItem(const QString& code) override;
    bool CopyItem(platform::db::Database& source, const QString& code, QString& newCode,
                  bool cut) override;
    void AfterInitList() override;

    void OnCancel() override;

private:
    bool Filtered() const { return !m_sFilter.isEmpty(); }
    void UpdateButtons();
    platform::db::Database& Db() const { return *GetDatabase(); }

    QString m_sFilter;
    bool m_bAddGoods = true;
    QStringList m_noteCaptions;
    QLineEdit* m_filterEdit;
    QLabel* m_parentText;
    QPushButton* m_closeButton;
};

class CGoodsEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 918;
    static constexpr int kPrefixId = 1000;
    static constexpr int kCodeId = 1001;
    static constexpr int kNameId = 1002;
    static constexpr int kCostId = 1003;
    static constexpr int kTaxRateId = 1004;
    static constexpr int kQuantityId = 1005;
    static constexpr int kPriceId = 1006;
    static constexpr int kAmountId = 1007;
    static constexpr int kCostLabelId = 1008;
    // Note i: caption 1010 + i, field 1020 + i.
    static constexpr int kFirstNoteLabelId = 1010;
    static constexpr int kFirstNoteId = 1020;

    CGoodsEditDlg(platform::db::Database* database, int rights, const QString& parentCode,
                  const QString& code, bool isNew, bool isGoods, const QStringList& noteCaptions,
                  QWidget* parent = nullptr);

    // After OK: the full code of the saved row.
    const QString& GetFullCode() const { return m_sParentCode; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Price from amount and quantity, or amount from price and quantity, as a field is left.
    void FollowQuantityOrAmount();
    void FollowPrice();
    double Number(int id) const;
    void SetText(int id, const QString& text);

    platform::db::Database* m_pDatabase;
    int m_nRights;
    QString m_sParentCode;
    QString m_sPrefix;
    QString m_sCodeText;
    QString m_sCost;
    QString m_sTaxRate;
    bool m_bNew;
    bool m_bGoods;
    int m_nMaxCodeLength = 14;
    CChSubt m_record;
    CChSubt m_old;
    double m_oldTaxRate = 0;
    QStringList m_captions;
};
