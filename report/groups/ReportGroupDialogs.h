#pragma once
// The dialogs of the report groups (data side in ReportGroups.h), all on the year data file's
// database:
//
//   841 CReportGroupOpenDlg   choose an entry and values of its keys; m_paths after OK
//   842 CReportGroupListDlg   the entries (new, modify, delete through dialog 843)
//   843 CReportGroupEntryDlg  add or modify one entry
//   844 CGroupFormatDlg       formats, keys and values in three lists (through dialog 845)
//   845 CGroupFormatItemDlg   add or modify one format, key or value
//
//   CReportGroupOpenDlg open(database, parent);
//   if (open.DoModal() == IDOK) for (const QString& path : open.m_paths) ...open the file...

#include <QList>
#include <QStringList>
#include <array>
#include <functional>

#include "report/groups/ReportGroups.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

class QComboBox;
namespace platform::db {
class Database;
}

// A list of the group dialogs: rows with icon 622; new, modify and delete call the owner;
// open, cut, copy and paste are not offered, modify not with several rows selected.
class CGroupListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    explicit CGroupListCtrl(bool editable, QWidget* parent = nullptr);

    std::function<void()> onNew;
    std::function<void()> onModify;
    std::function<void()> onDelete;

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnNew() override;
    void OnModify() override;
    void OnDelete() override;
    // The row at the index alone selected, focused and in view (none for -1).
    void SelectOnly(int row);

private:
    bool m_editable;
};

class CReportGroupOpenDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 841;
    static constexpr int kEntries = 1081;
    static constexpr int kReportLabel = 1080;
    static constexpr int kFirstKeyList = 1010;

    CReportGroupOpenDlg(platform::db::Database& database, QWidget* parent = nullptr);

    // The entry's number, format, name and path format, per loaded entry.
    QList<ReportGroupEntry> m_entries;
    int m_current = -1;
    struct KeyList {
        int number = 0;
        QString name;
        int rawWidth = 0;
        QList<int> valueNumbers;
        QStringList values;
        ui::ListControl* list = nullptr;
    };
    QList<KeyList> m_keys;
    QStringList m_paths;

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;

private:
    void SelectEntry(int index);
    void BuildKeyLists();

    platform::db::Database& m_database;
    QComboBox* m_combo;
    QWidget* m_band;
};

class CReportGroupListDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 842;
    static constexpr int kList = 1087;

    CReportGroupListDlg(platform::db::Database& database, QWidget* parent = nullptr);

    CGroupListCtrl* m_list;
    QList<ReportGroupEntry> m_rows;

    // The entries again, the row of the number selected.
    void Reload(int selectNumber);

protected:
    bool OnInitDialog() override;
    // Runs dialog 843; tests replace it. The number of the entry after OK, -1 after cancel.
    virtual int RunEntryDialog(bool add, int row);

private:
    void OnNew();
    void OnModify();
    void OnDelete();

    platform::db::Database& m_database;
};

class CReportGroupEntryDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 843;
    static constexpr int kNumber = 1045;
    static constexpr int kName = 1046;
    static constexpr int kPath = 1047;
    static constexpr int kFormat = 1048;
    static constexpr int kBrowse = 1091;

    // Opened for an entry (row) or none; in add mode the number proposed is the row's plus 1.
    CReportGroupEntryDlg(platform::db::Database& database, bool add, const ReportGroupEntry* row,
                         QWidget* parent = nullptr);

    bool m_bAdd;
    int m_oldNumber = 0;
    QString m_number;
    QString m_name;
    QString m_path;
    QList<int> m_formats;
    int m_format = 0;
    // The entry's number after OK.
    int m_result = -1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;
    // The folder browser; empty when cancelled. Tests answer it.
    virtual QString BrowseFolder(const QString& start);

private:
    platform::db::Database& m_database;
    QComboBox* m_combo;
};

class CGroupFormatDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 844;
    static constexpr int kFormats = 1088;
    static constexpr int kKeys = 1089;
    static constexpr int kValues = 1090;

    CGroupFormatDlg(platform::db::Database& database, QWidget* parent = nullptr);

    std::array<CGroupListCtrl*, 3> m_lists{};
    std::array<QList<GroupFormatItem>, 3> m_items;

    // The numbers selected in the three lists, -1 for none.
    int Selected(int level) const;
    // Fills the list of the level and the ones below it, selecting the number (or the first).
    void Fill(int level, int selectNumber = -1);

protected:
    bool OnInitDialog() override;
    // Runs dialog 845; tests replace it. The item's number after OK, -1 after cancel.
    virtual int RunItemDialog(int level, bool add, int row);

private:
    void OnNew(int level);
    void OnModify(int level);
    void OnDelete(int level);

    platform::db::Database& m_database;
    bool m_filling = false;
};

class CGroupFormatItemDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 845;
    static constexpr int kNumber = 1045;
    static constexpr int kName = 1046;

    // f, k, v: the numbers selected in dialog 844 (-1 for none); row: the item opened for.
    CGroupFormatItemDlg(platform::db::Database& database, bool add, int level, int f, int k, int v,
                        const GroupFormatItem* row, QWidget* parent = nullptr);

    QString m_number;
    QString m_name;
    int m_result = -1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    platform::db::Database& m_database;
    bool m_bAdd;
    int m_level;
    int m_f;
    int m_k;
    int m_v;
};
