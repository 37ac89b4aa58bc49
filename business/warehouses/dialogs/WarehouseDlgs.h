#pragma once
// The warehouse list of the business data file (dialog 916 "存货存放仓库目录"), whose every
// operation goes through the list's menu, keys and double click, and the edit dialog of one
// warehouse (dialog 915 "存货存放仓库设置"). The relation dialogs open the list in choose mode 1
// to pick a warehouse.

#include <QStringList>

#include "business/warehouses/Warehouses.h"
#include "ui/dialogs/CPosMemoryDlg.h"
#include "ui/lists/CQvListCtrl.h"

class CWarehouseListDlg;

class CWarehouseListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    CWarehouseListCtrl(CWarehouseListDlg* dialog, platform::db::Database* database);

    // Loads every warehouse and shows it.
    void Fill();
    const WarehouseRecordArray& Records() const { return m_records; }

    bool IsCommandSupported(int id) override;
    unsigned GetClipboardFormat() override;
    QString GetSettingsDatabase() override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;
    bool OnListCommand(int id) override;

private:
    // Shows the edit dialog; true when it wrote the record, which then holds the saved code.
    bool Edit(WarehouseRecord& record, bool isNew);
    void Reselect(const QStringList& codes);

    CWarehouseListDlg* m_dialog;
    platform::db::Database* m_pDatabase;
    WarehouseRecordArray m_records;
};

class CWarehouseListDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 916;
    static constexpr int kListId = 1001;

    CWarehouseListDlg(platform::db::Database* database, const QString& code, int chooseMode,
                      QWidget* parent = nullptr);

    // After OK in choose mode 1: the chosen warehouse.
    const QString& GetCode() const { return m_sCode; }
    int GetChooseMode() const { return m_nChooseMode; }
    CWarehouseListCtrl& GetList() const { return *m_list; }
    const QStringList& GetNoteCaptions() const { return m_noteCaptions; }

    // Chooses the selected row (choose mode 1) or modifies it.
    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    friend class CWarehouseListCtrl;

    platform::db::Database* m_pDatabase;
    CWarehouseListCtrl* m_list;
    QString m_sCode;
    int m_nChooseMode;
    QStringList m_noteCaptions;
};

class CWarehouseEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 915;
    static constexpr int kCodeId = 1001;
    static constexpr int kNameId = 1003;
    // Note i: caption 1004 + 2i, field 1005 + 2i.
    static constexpr int kFirstNoteId = 1004;

    CWarehouseEditDlg(platform::db::Database* database, const WarehouseRecord& record, bool isNew,
                      const QStringList& noteCaptions, QWidget* parent = nullptr);

    // After OK: the warehouse as written.
    const WarehouseRecord& GetRecord() const { return m_record; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    platform::db::Database* m_pDatabase;
    bool m_bNew;
    WarehouseRecord m_record;
    WarehouseRecord m_old;
    QStringList m_captions;
};
