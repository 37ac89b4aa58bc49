#pragma once
// The customer browser of the business data file (dialog 941 "往来客户目录..."): one level of
// one customer type at a time, where customers and groups are chosen, added, modified, deleted,
// cut, copied and pasted; and the edit dialog of one customer or group (dialog 920). The relation
// dialogs open the browser in choose mode 2, the document browsers in choose mode 3.

#include <QPoint>
#include <QStringList>

#include "business/customers/Frd.h"
#include "ui/dialogs/CPosMemoryDlg.h"
#include "ui/lists/CCatalogDlg.h"

class QComboBox;
class QLabel;
class QPushButton;

class CCustomerListDlg : public CCatalogDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 941;
    static constexpr int kTypeId = 1001;
    static constexpr int kListId = 1002;
    static constexpr int kParentTextId = 1003;
    static constexpr int kOpenAllId = 1010;
    static constexpr int kDownId = 1011;
    static constexpr int kAddGroupId = 1012;
    static constexpr int kAddCustomerId = 1013;
    static constexpr int kModifyId = 1014;
    static constexpr int kDeleteId = 1015;
    // The list's command that adds a group (its "新增" adds a customer).
    static constexpr unsigned kClipboardFormat = 517;

    CCustomerListDlg(platform::db::Database* database, int chooseMode, int type,
                     const QString& startCode, QWidget* parent = nullptr);

    int GetType() const { return m_nType; }
    // Shows the catalogue of another type, back at the level last shown for it.
    void ChangeType(int type);
    // Adds a group (or, with false, a customer) under the current level, as the buttons do.
    void AddItems(bool group);

    bool IsCommandAllowed(int id) override;
    void InitColumns() override;
    void FillList() override;
    void CustomizeListMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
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
    bool CheckCutTarget() override;
    void CopyRowsToClipboard(bool cut) override;
    int ReadClipboardRows(QStringList& rows, bool& cut) override;
    void AfterInitList() override;

    // At the top the close button closes; inside a group it goes up a level.
    void OnCancel() override;

private:
    QString TypeText() const { return QString::number(m_nType); }
    bool HasEditRight() const;
    void LoadNoteCaptions();
    void UpdateButtons();
    platform::db::Database& Db() const { return *GetDatabase(); }

    int m_nType;
    bool m_bAddGroup = false;
    QStringList m_noteCaptions;
    QString m_rememberedCodes[4];
    int m_nClipboardType = -1;
    // Where the edit dialog was last left: for groups, then per type.
    QPoint m_editPositions[5];

    QComboBox* m_typeBox;
    QLabel* m_parentText;
    QPushButton* m_closeButton;
};

class CCustomerEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 920;
    static constexpr int kPrefixId = 1000;
    static constexpr int kCodeId = 1001;
    static constexpr int kNameId = 1002;
    // Note i: caption 1010 + i, field 1020 + i.
    static constexpr int kFirstNoteLabelId = 1010;
    static constexpr int kFirstNoteId = 1020;

    CCustomerEditDlg(platform::db::Database* database, int type, const QString& parentCode,
                     const QString& code, bool isNew, bool isCustomer,
                     const QStringList& noteCaptions, QWidget* parent = nullptr);

    // Where to show the dialog; a point at -1000 leaves it at the bottom right of the main window.
    void SetPosition(const QPoint& point) { m_position = point; }
    const QPoint& GetPosition() const { return m_position; }
    // After OK: the full code of the saved row.
    const QString& GetFullCode() const { return m_sParentCode; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    platform::db::Database* m_pDatabase;
    int m_nType;
    QString m_sParentCode;
    QString m_sPrefix;
    QString m_sCodeText;
    bool m_bNew;
    bool m_bCustomer;
    int m_nMaxCodeLength = 14;
    CFrd m_record;
    CFrd m_old;
    QStringList m_captions;
    QPoint m_position{-1000, -1000};
};
