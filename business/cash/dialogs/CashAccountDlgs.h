#pragma once
// The list of the business data file's cash and bank accounts (dialog 936), from which the
// relation dialogs choose an account and in which accounts are added, modified and deleted,
// and the edit dialog of one account (dialog 937). Every change is written at once.

#include <QPoint>

#include "business/cash/CashAccounts.h"
#include "ui/dialogs/CPosMemoryDlg.h"
#include "ui/lists/CQvListCtrl.h"

class CCashAccountListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    CCashAccountListCtrl(platform::db::Database* database, bool choosing, QWidget* parent);

    // Loads the accounts and shows them.
    void Reload();
    // Selects and shows the row of the code (the first row when it is not listed).
    void SelectCode(const QString& code);
    const ThreeTextRecordArray& Records() const { return m_records; }

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;

private:
    QPoint EditPoint() const;

    ThreeTextRecordArray m_records;
    platform::db::Database* m_pDatabase;
    bool m_bChoosing;
};

class CCashAccountListDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 936;
    static constexpr int kListId = 1024;

    CCashAccountListDlg(platform::db::Database* database, const QString& code, bool choosing,
                        QWidget* parent = nullptr);

    // After OK: the chosen account.
    const QString& GetCode() const { return m_sCode; }
    CCashAccountListCtrl& GetList() const { return *m_list; }

    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    CCashAccountListCtrl* m_list;
    QString m_sCode;
};

class CCashAccountEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 937;
    static constexpr int kCodeId = 1025;
    static constexpr int kNameId = 1026;

    CCashAccountEditDlg(const ThreeTextRecord& record, const QPoint& screenPoint,
                        platform::db::Database* database, bool isNew, QWidget* parent = nullptr);

    // After OK: the account as written.
    const QString& GetCode() const { return m_sCode; }
    const QString& GetName() const { return m_sName; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    QString m_sCode;
    QString m_sName;
    QString m_sPreviousCode;
    bool m_bNew;
    platform::db::Database* m_pDatabase;
    QPoint m_point;
};
