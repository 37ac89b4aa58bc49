#pragma once
// CVoduTree: the report module's pane in the module bar. Its root "我的报表" holds the reports of
// the open year data file as "(number)name", each with its sub-tables nested below as
// "(last level)name". From it the user opens, creates, renames and deletes reports and
// sub-tables, generates month, quarter and unit sub-tables, copies a report by the clipboard
// (also from another year data file, format 531 carrying the source file's path), pastes a
// sub-table structure, opens report files directly or through a report group, edits the report
// groups, and exports and loads reports.
//
//   auto* tree = new CVoduTree(parent);
//   tree->Create(parent);                     // takes the open year data file
//   tree->SetPathFromNumbers(tree->m_path, 12, "3");  tree->Refill();   // select 12\3
//
// The dialogs it runs are behind virtual hooks, so that tests answer them.

#include <QStringList>

#include "report/catalog/ReportIdInfo.h"
#include "ui/lists/CQvTreeCtrl.h"

namespace platform::db {
class Database;
}
class CBbDataType;

class CVoduTree : public CQvTreeCtrl {
    Q_OBJECT

public:
    static constexpr int kControlId = 2003;
    static constexpr unsigned kClipboardFormat = 531;

    explicit CVoduTree(QWidget* parent = nullptr);

    // Takes the year data file's database (the session's when none is given) and initialises.
    void Create(QWidget* parent, platform::db::Database* database = nullptr);
    platform::db::Database* GetDatabase() const { return m_database; }

    // --- Hooks of the tree base ---
    unsigned GetClipboardFormat() override;
    // The year data file's path, empty without one.
    QString GetSettingsDatabase() override;
    void GetItemIcons(QList<unsigned>& icons, QList<unsigned>& selectedIcons) override;
    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    // The numbers from the report down (root dropped); the depth: -1 without an item or for a
    // text not of the form "(number)name", 0 for the root, 1 a report, 2 or more a sub-table.
    int GetItemPath(QStringList& texts, QTreeWidgetItem* item = nullptr) override;
    void OnDelete() override;
    void OnNew() override;
    void OnModify() override;
    void OnOpen() override;
    void OnPaste() override;

    // A command that the database engine refuses ends with the engine's message.
    bool OnTreeCommand(int id) override;

    // --- Its own ---
    // Rebuilds the tree from the catalogue and selects the remembered path.
    virtual void Refill();
    virtual void OpenThroughGroup();
    virtual void EditReportGroups();
    virtual void EditGroupFormats();

    static void SetPathFromNumbers(QStringList& path, int no, const QString& subNo);
    static void GetNumbersFromPath(const QStringList& path, int& no, QString& subNo);
    // Selects the item of the path, or where it would stand (see Refill).
    void SelectPath(const QStringList& path);
    // The selected item's report number and sub-table number; its depth.
    int SelectedNumbers(int& no, QString& subNo);

    // Report path selected again after every refill.
    QStringList m_path;

protected:
    // Dialog 835 for the report's modify-right password; true when it was given.
    virtual bool AskPassword(const QString& reportName, const QString& password);
    // Dialog 832 in the mode for the numbers; 0 when cancelled, else the dialog's numbers.
    virtual int RunSaveDialog(int mode, int no, const QString& subNo, ReportIdInfo& mother,
                              ReportIdInfo& sub);
    // The report exchange dialog (794) in export (0) or load (1) mode.
    virtual void RunExchange(int mode);
    // The report module's data type; null when it is not registered.
    virtual CBbDataType* DataType() const;

private:
    void OnMakeSubTables(SubTableKind kind);
    void OnPasteStructure();
    void OnRefresh();
    void OnRenameModule();
    void OnToggleTemplateBox();
    void AddSubTables(QTreeWidgetItem* parent, int no, const QString& subNo);
    // The report's modify-right password, asked for when it has one; false when the report is
    // gone or the user cancelled.
    bool PassReportPassword(int no);
    void SetItemImage(QTreeWidgetItem* item, unsigned iconId);

    platform::db::Database* m_database = nullptr;
};
