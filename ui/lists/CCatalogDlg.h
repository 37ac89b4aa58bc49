#pragma once
// CCatalogDlg: the base of the dialogs that browse and edit a coded hierarchical catalogue one
// level at a time (codes of segments joined by "-", such as 1001-01-03). Its list shows the
// children of the current code ("" for the top level); Left and Right, or the menu items 后退
// and 前进, walk up and down the levels; open (double click, the OK button, Enter) chooses an
// item for the caller or goes down a level (a code typed into the list selects its row; an OK
// that finds not one row selected opens nothing and says why: the code that began no row, or
// that none or several are selected); new, modify, delete, cut, copy and paste edit the
// catalogue, pasting also from the same catalogue in another data file.
//
// The base knows nothing of tables: every question about the catalogue is a hook the subclass
// answers. A subclass passes its template, list control id, database and choose mode, places
// GetList() in its layout, sets the current code before the dialog opens to start at an item,
// implements InitColumns and FillList (AppendRow with the code first), the level questions and
// whichever of edit, delete and copy it supports, refusing the rest in IsCommandSupported. After
// DoModal gives IDOK in a choose mode, GetCurrentCode is the chosen item.
//
// A start code of no item shows the top level with no row selected, the code kept as one typed
// into the list that began no row (CQvListCtrl::TakeUnmatchedCode): OK says so until a row is
// chosen. A start code the caller proposes itself (SetStartCodeProposed) is not the person's:
// when it is no item, nothing is selected and nothing said.
//
// Choose modes: 0 open never chooses, it only goes down a level; 1 open chooses only an item of
// the lowest level; 2 or more open chooses any item. Enter confirms at once (OK opens).

#include <QList>
#include <QPair>
#include <QSize>
#include <QStringList>

#include "ui/dialogs/CQvDlg.h"

class CCatalogListCtrl;
class QLayout;
class QMenu;
class QPushButton;

namespace platform::db {
class Database;
}

class CCatalogDlg : public CQvDlg {
    Q_OBJECT

public:
    CCatalogDlg(unsigned templateId, int listId, platform::db::Database* database, int chooseMode,
                QWidget* parent = nullptr);
    ~CCatalogDlg() override;

    CCatalogListCtrl& GetList() const { return *m_list; }
    int GetListId() const { return m_nListId; }
    platform::db::Database* GetDatabase() const { return m_pDatabase; }
    int GetChooseMode() const { return m_nChooseMode; }
    const QString& GetCurrentCode() const { return m_sCurrentCode; }
    void SetCurrentCode(const QString& code) { m_sCurrentCode = code; }
    // Set before showing: the start code is the caller's default, not one the person typed.
    void SetStartCodeProposed(bool proposed) { m_bStartCodeProposed = proposed; }
    const QString& GetSeparator() const { return m_sSeparator; }

    // --- Hooks, in the order of the base -------------------------------------------------------
    // Every command that reaches the list from its menu or keys asks here first, and so do a
    // double click and OK before they open (43005), cut (57635), copy (57634) and paste (57637).
    virtual bool IsCommandAllowed(int id);
    // Inserts the list's columns, once.
    virtual void InitColumns();
    // Appends the children of the current code to the emptied list.
    virtual void FillList();
    // Receives the list's menu after 后退 and 前进 were inserted.
    virtual void CustomizeListMenu(QMenu& menu);
    virtual bool IsCommandSupported(int id);
    virtual void GetItemIcons(QList<unsigned>& iconIds);
    virtual int GetColumnFormat(int column);
    virtual unsigned GetClipboardFormat();
    // The base closes the dialog with OK.
    virtual void OnChooseItem();
    virtual bool CodeExists(const QString& code);
    virtual bool IsReferenced(const QString& code);
    virtual bool IsLowestLevel(const QString& code);
    virtual bool HasLowerLevel(const QString& code);
    // The text left of the last separator; "" for a top-level code.
    virtual QString GetParentCode(const QString& code);
    // Edits a new item (placed by the given code) or the item of the code; the code becomes the
    // edited item's. False when nothing was edited.
    virtual bool EditItem(QString& code, bool isNew);
    virtual bool CanDelete(const QString& code);
    virtual void DeleteItem(const QString& code);
    // Replaces each code by the codes of its whole subtree in the database; returns their
    // number. Nothing in the base calls it.
    virtual int ExpandToSubtrees(platform::db::Database& database, QStringList& codes);
    // Copies (or, for a cut, moves) the item of the code from the source database to the new
    // code, which the hook may change. False when it did not.
    virtual bool CopyItem(platform::db::Database& source, const QString& code, QString& newCode,
                          bool cut);
    // Whether cut rows are checked against their target.
    virtual bool CheckCutTarget();
    virtual void CopyRowsToClipboard(bool cut);
    virtual int ReadClipboardRows(QStringList& rows, bool& cut);
    virtual void BeforeInitList();
    virtual void AfterInitList();

    // --- The list's commands ---------------------------------------------------------------------
    // With exactly one selected row: chooses it (by the choose mode) or goes down a level.
    void OpenItem();
    void GoUp();
    void GoDown();
    void NewItems();
    void ModifyItem();
    void DeleteItems();
    void PasteRows();
    // Empties the list and fills it again.
    void RefillList();

    // The OK button and Enter open the selected item; they close the dialog only by a choice.
    // Without one selected item they are refused with the reason (CQvListCtrl::CheckChosenRows).
    void OnOK() override;

protected:
    bool OnInitDialog() override;

    // Lays the browser out: `top` above the list (at least `listSize`) on the left; on the right
    // a column of new buttons (id and text), a stretch and `closeButton`.
    void LayOutBrowser(QLayout* top, const QSize& listSize,
                       const QList<QPair<int, QString>>& buttons, QPushButton* closeButton);
    // A click on each button (id and list command) sends the command to the list, once the list
    // holds the rows the command works on (HasRowsFor).
    void ForwardClicksToList(const QList<QPair<int, int>>& buttons);
    // Whether the selection holds the rows the list command works on: exactly one for modify and
    // down (修改, 进子目), one or more for delete. When it does not, says why as OK does
    // ("未选择存货！", "只能选择一个存货！") and gives the list the keyboard back: a button that
    // stays lit whatever is selected must not do nothing in silence. Other commands need no row.
    bool HasRowsFor(int listCommand);

    QString m_sSeparator = QStringLiteral("-");
    // What an item is called when an OK is refused for want of one ("未选择存货！").
    QString m_sItemName = QStringLiteral("项目");

private:
    void SelectFirstRow();
    QStringList SelectedCodes() const;
    // The code a pasted row gets under the current code, its source level cut off.
    QString PastedCode(const QString& code, const QString& sourceLevel) const;
    bool IsCutIntoItself(const QString& code, const QString& newCode) const;

    int m_nListId;
    CCatalogListCtrl* m_list;
    platform::db::Database* m_pDatabase;
    int m_nChooseMode;
    QString m_sCurrentCode;
    bool m_bStartCodeProposed = false;
};
