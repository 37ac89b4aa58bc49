#pragma once
// CQvListBase: what the list control base (CQvListCtrl, the lists in dialogs) and the list-view
// base (CQvListView, the lists that are document views) share. A list describes itself to it
// through query hooks (which commands it supports and enables, its clipboard format, the
// database that holds its settings, column alignments, row icons, a print title) and implements
// the command hooks it needs (new, open, modify, delete, cut, copy, invert selection); the base
// gives it the context menu 300 with items greyed by IsCommandEnabled, find and find next,
// clipboard rows in a private format per kind of list, and the operations that fill and select
// rows. It works on a ListControl: the list itself, or the list inside a view.
//
// A subclass declares its commands like this:
//
//   bool IsCommandSupported(int id) override {       // asked after the base's enable rules
//       if (id == ui::ID_LIST_DELETE) return GetFirstSelected() != 0;
//       return id != ui::ID_EDIT_PASTE;              // refused: always greyed
//   }
//   void CustomizeContextMenu(QMenu& menu) override { // once, when the menu is loaded
//       ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, 43116, "收授操作权");
//   }
//   ListCommands().On(43116, [this] { ToggleRights(); });  // its own command ids (constructor)

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/app/CommandTarget.h"
#include "ui/lists/ListControl.h"

class QMenu;

class CQvListBase : public ui::ListEvents {
public:
    // The private clipboard format of the base; subclasses return others of the private range.
    static constexpr unsigned kBaseClipboardFormat = 0x200;

    CQvListBase(ui::ListControl& list, int searchColumn);
    ~CQvListBase() override;
    CQvListBase(const CQvListBase&) = delete;
    CQvListBase& operator=(const CQvListBase&) = delete;

    ui::ListControl& GetListCtrl() const { return m_list; }

    // --- Hooks -------------------------------------------------------------------------------

    // The first-column texts of the selected rows, top to bottom; returns their number.
    virtual int GetSelectedTexts(QStringList& texts);
    // Puts the selected rows on the clipboard (nothing without a selection).
    virtual void CopyRowsToClipboard(bool cut);
    // The rows of this list's format on the clipboard; 0 for data of another marker or without
    // a path. Remembers the path as the source database.
    virtual int ReadClipboardRows(QStringList& rows, bool& cut);
    // Receives the context menu once, when it is loaded.
    virtual void CustomizeContextMenu(QMenu& menu);
    // The subclass's say on a command, asked after the base's enable rules.
    virtual bool IsCommandSupported(int id);
    // The base's enable rules, then IsCommandSupported.
    virtual bool IsCommandEnabled(int id);
    virtual unsigned GetClipboardFormat();
    // The database holding the list's print settings, whose path travels with copied rows.
    virtual QString GetSettingsDatabase();
    // The alignment of a column: 0 left, 1 right, 2 centred.
    virtual int GetColumnFormat(int column);
    // Icon resource ids; a row's image index is the position of its icon.
    virtual void GetItemIcons(QList<unsigned>& iconIds);
    // The print id and title of the list; false declines.
    virtual bool GetPrintTitle(int& printId, QString& title);
    virtual void OnNew();
    virtual void OnOpen();
    virtual void OnModify();
    virtual void OnDelete();
    virtual void OnCut();
    virtual void OnCopy();
    virtual void OnInvertSelection();

    // Runs a command of the list (from the context menu, the keys or a caller) through its
    // command map; false for an id the list does not handle. An override may filter commands.
    virtual bool OnListCommand(int id);
    // The list's command map: the base's commands, those of the subclasses added in their
    // constructors.
    platform::app::CommandMap& ListCommands() { return m_listCommands; }

    // --- Operations ------------------------------------------------------------------------------

    // What a print of the list is called; false when it cannot print (no settings database, no
    // title).
    virtual bool GetPrintIdentity(int& printId, QString& title);

    // 57607: prints the rows as a ruled table (print dialog first); 57605: the page setup of
    // that printout. Both need a print identity and use the settings database.
    void PrintRows();
    void SetUpPrintPage();

    void LoadItemIcons();
    // One column per name with the width in pixels and the alignment of GetColumnFormat.
    void InsertColumns(const QStringList& names, const QList<int>& widths);
    // A row at the end: the first text in the first column, the others in the next ones, the
    // image when its index is 0 or more. Returns its index, -1 for no texts.
    int AppendRow(const QStringList& texts, int image = -1);
    // 0x21: grid lines and full-row selection; 0x4: check boxes.
    void AddExtendedStyle(unsigned bits);
    int GetFirstSelected() const;
    // The selected rows, top to bottom; returns their number.
    int GetSelectedIndices(QList<int>& indices) const;
    // Selects, focuses and shows the first row whose first-column text equals the text (sorted:
    // the first not less than it, else the last row); other rows keep their state. Returns its
    // index, -1 when nothing matched.
    int SelectItemByText(const QString& text, bool sorted = false);
    // Selects, focuses and shows the first row of each text; returns how many texts were found.
    int SelectItemsByTexts(const QStringList& texts);
    // Every row selected and focused in turn.
    void SelectAllRows();

    // 57636: asks for the text with the list find dialog and finds it.
    void Find();
    // 57640: the next row, after the last hit, whose text in the search column holds the find
    // text (its pinyin initials while typing); "没有查找到含 “…”的项！" when there is none.
    void FindNext();
    // The row FindNext goes to: the first after the last hit that holds the find text; -1 when
    // none does.
    int NextFoundRow() const;
    const QString& GetFindText() const { return m_sFindText; }
    // What the list says when a search finds no row for the text.
    static QString NotFoundText(const QString& text);
    int GetSearchColumn() const { return m_nSearchColumn; }
    int GetLastHitRow() const { return m_nLastHit; }

    unsigned GetClipboardFormatInUse() const { return m_nClipboardFormat; }
    const QString& GetSettingsDatabasePath() const { return m_sSettingsDatabase; }
    const QString& GetSourceDatabase() const { return m_sSourceDatabase; }

    // The context menu as loaded (null before).
    QMenu* GetContextMenu() const { return m_contextMenu.get(); }
    // Readies the menu for a showing at the point: remembers the point (find searches the column
    // under it) and greys every item that IsCommandEnabled refuses.
    QMenu* PrepareContextMenu(const QPoint& globalPos);

protected:
    // Takes the clipboard format and the settings database from their hooks.
    void TakeSettingsFromHooks();
    // Keeps the menu after CustomizeContextMenu has seen it.
    void SetContextMenu(std::unique_ptr<QMenu> menu);
    // A key press forgets where the context menu was opened.
    void ForgetMenuPoint() { m_bMenuPointValid = false; }
    void SetViewStyleCommand(int id);
    // Every row loses its selected and focused state.
    void ClearSelection();

    // ListEvents: the context menu runs the chosen command; a double click opens.
    void OnListContextMenu(const QPoint& globalPos) override;
    void OnListDoubleClick(int row) override;

    ui::ListControl& m_list;
    unsigned m_nClipboardFormat = kBaseClipboardFormat;
    QString m_sSettingsDatabase;
    QString m_sSourceDatabase;
    std::unique_ptr<QMenu> m_contextMenu;
    int m_nIconCount = 0;
    bool m_bTypedSearch = false;
    QString m_sFindText;
    int m_nSearchColumn;
    int m_nLastHit = 0;
    int m_nColumnCount = 0;
    QPoint m_menuPoint;
    bool m_bMenuPointValid = false;
    platform::app::CommandMap m_listCommands;
};
