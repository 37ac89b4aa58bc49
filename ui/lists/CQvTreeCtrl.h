#pragma once
// CQvTreeCtrl: the base of the tree controls. Like the lists it has one context menu (302) whose
// items IsCommandEnabled greys and whose commands call overridable hooks, the shared command ids
// and their keys (Ctrl+N new, Ctrl+O open, Ctrl+M modify, Delete, Shift+Delete and Ctrl+X cut,
// Ctrl+C and Ctrl+Home copy, Ctrl+V and Shift+Home paste, F12 the calculator), and clipboard
// rows in a private format, here the path of the selected item from the root down. The keys call
// the hooks directly, each only while its command is enabled. A double click opens an item that
// has no children; on a parent it only expands or collapses it.
//
// The owner calls InitTree once and fills the tree with InsertItem, whose image indices refer to
// the icons of GetItemIcons (the second array gives the icons of selected items).

#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTreeWidget>
#include <memory>

#include "platform/app/CommandTarget.h"

class QMenu;

class CQvTreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr unsigned kBaseClipboardFormat = 0x200;

    explicit CQvTreeCtrl(QWidget* parent = nullptr);
    ~CQvTreeCtrl() override;

    // --- Hooks, in the order of the base ------------------------------------------------------
    // 43002 and F12: the calculator with an empty expression, sending disabled.
    virtual void OnCalculator();
    // Takes the clipboard format and the settings database from their hooks, loads menu 302,
    // lets CustomizeContextMenu change it, then loads the icons.
    virtual void InitTree();
    virtual void LoadItemIcons();
    virtual unsigned GetClipboardFormat();
    virtual QString GetSettingsDatabase();
    // Icon resource ids of items and of selected items, pairwise.
    virtual void GetItemIcons(QList<unsigned>& icons, QList<unsigned>& selectedIcons);
    virtual void CustomizeContextMenu(QMenu& menu);
    // Open, modify, delete, copy and cut need a selected item, paste data of the tree's format
    // on the clipboard; then IsCommandSupported decides.
    virtual bool IsCommandEnabled(int id);
    virtual bool IsCommandSupported(int id);
    // The texts of the item (the selected one for none) and its ancestors, root first; returns
    // their number, 0 without an item.
    virtual int GetItemPath(QStringList& texts, QTreeWidgetItem* item = nullptr);
    // The selected item's text; false and an empty text when nothing is selected.
    virtual bool GetSelectedText(QString& text);
    // The marker, the settings database, a line feed and the selected item's path, one text a
    // line (only the first line when nothing is selected).
    virtual void CopyRowsToClipboard(bool cut);
    // True when a marker and a path were found; the path becomes the source database.
    virtual bool ReadClipboardRows(QStringList& rows, bool& cut);
    virtual void OnDelete();
    virtual void OnNew();
    virtual void OnModify();
    virtual void OnOpen();
    virtual void OnCopy();
    virtual void OnCut();
    virtual void OnPaste();

    // Runs a command of the tree's menu through its command map; false for an id it does not
    // handle.
    virtual bool OnTreeCommand(int id);
    // The tree's command map, to which a subclass adds its own command ids.
    platform::app::CommandMap& TreeCommands() { return m_treeCommands; }
    bool SendCommand(int id) { return OnTreeCommand(id); }

    // --- Operations ----------------------------------------------------------------------------
    // An item at the end of the parent's children (of the top level for none), drawn with the
    // icons at the two image indices.
    QTreeWidgetItem* InsertItem(const QString& text, int image = -1, int selectedImage = -1,
                                QTreeWidgetItem* parent = nullptr);
    QTreeWidgetItem* GetSelectedItem() const;
    // Makes the item the selected (and current) one.
    void SelectItem(QTreeWidgetItem* item);

    QMenu* GetContextMenu() const { return m_contextMenu.get(); }
    // Greys the items IsCommandEnabled refuses.
    QMenu* PrepareContextMenu();

    unsigned GetClipboardFormatInUse() const { return m_nClipboardFormat; }
    const QString& GetSettingsDatabasePath() const { return m_sSettingsDatabase; }
    const QString& GetSourceDatabase() const { return m_sSourceDatabase; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Runs the hook of a shortcut key while its command is enabled; true when the key stops here.
    bool RunKeyCommand(const QKeyEvent& event);

    unsigned m_nClipboardFormat = kBaseClipboardFormat;
    QString m_sSettingsDatabase;
    QString m_sSourceDatabase;
    std::unique_ptr<QMenu> m_contextMenu;
    QList<QIcon> m_images;
    QList<QIcon> m_selectedImages;
    int m_nIconCount = 0;
    platform::app::CommandMap m_treeCommands;
};
