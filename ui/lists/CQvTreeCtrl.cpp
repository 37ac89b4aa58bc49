/*
 * Turns a single-selection tree into a command-driven browser with its own menu, shortcut keys and
 * clipboard format. The constructor fills the command map, and InitTree must run before items with
 * icons are inserted, because InsertItem draws from the lists it loads. Menu choices and most keys
 * end in OnTreeCommand, which runs the map; F12 and a double click call their hooks directly. Copy
 * and cut write the selected item's path, and reading it back also records the database it came
 * from.
 */
#include "ui/lists/CQvTreeCtrl.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/dialogs/ProgramIcon.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ClipboardRows.h"
#include "ui/lists/ListCommands.h"
#include "ui/lists/ListMenus.h"

using namespace ui;

CQvTreeCtrl::CQvTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    AddItemCommands(m_treeCommands, *this);
    AddClipboardCommands(m_treeCommands, *this);
    // The lambda calls OnCalculator when the command runs, after construction is over, so a
    // subclass's override is the one reached.
    AddToolCommands(m_treeCommands, [this] { OnCalculator(); });
}

CQvTreeCtrl::~CQvTreeCtrl() = default;

void CQvTreeCtrl::OnCalculator() {
    RunCalculator();
}

// The new menu is stored only after CustomizeContextMenu has changed it, so that hook must work on
// its argument: GetContextMenu still gives null during the first call.
void CQvTreeCtrl::InitTree() {
    m_nClipboardFormat = GetClipboardFormat();
    m_sSettingsDatabase = GetSettingsDatabase();
    std::unique_ptr<QMenu> menu = CreateTreeContextMenu(this);
    CustomizeContextMenu(*menu);
    m_contextMenu = std::move(menu);
    LoadItemIcons();
}

void CQvTreeCtrl::LoadItemIcons() {
    QList<unsigned> icons;
    QList<unsigned> selectedIcons;
    GetItemIcons(icons, selectedIcons);
    // An empty answer from the hook leaves the lists loaded earlier as they were.
    if (icons.isEmpty()) return;
    m_images.clear();
    m_selectedImages.clear();
    for (int i = 0; i < icons.size(); ++i) {
        m_images << IconOfResource(icons[i]);
        // A missing selected icon falls back to the normal one, so both lists keep the same
        // length: two icons with one selected icon give the second item icon 1 for both states.
        m_selectedImages << IconOfResource(selectedIcons.value(i, icons[i]));
    }
    m_nIconCount = int(icons.size());
}

unsigned CQvTreeCtrl::GetClipboardFormat() {
    return kBaseClipboardFormat;
}

QString CQvTreeCtrl::GetSettingsDatabase() {
    return {};
}

void CQvTreeCtrl::GetItemIcons(QList<unsigned>&, QList<unsigned>&) {}

void CQvTreeCtrl::CustomizeContextMenu(QMenu&) {}

// The cases can only refuse. A command that passes them still needs IsCommandSupported, so an
// override of that can withdraw a command but not allow a copy without a selection.
bool CQvTreeCtrl::IsCommandEnabled(int id) {
    switch (id) {
        case ID_LIST_OPEN:
        case ID_LIST_MODIFY:
        case ID_LIST_DELETE:
        case ID_EDIT_COPY:
        case ID_EDIT_CUT:
            if (!GetSelectedItem()) return false;
            break;
        case ID_EDIT_PASTE:
            if (!HasClipboardFormat(m_nClipboardFormat)) return false;
            break;
        default:
            break;
    }
    return IsCommandSupported(id);
}

bool CQvTreeCtrl::IsCommandSupported(int) {
    return true;
}

int CQvTreeCtrl::GetItemPath(QStringList& texts, QTreeWidgetItem* item) {
    texts.clear();
    if (!item) item = GetSelectedItem();
    // Climbing from the item and prepending puts the root first: "B" under "A" gives {"A", "B"}
    // and 2. Without an item the loop does not run.
    for (; item; item = item->parent()) texts.prepend(item->text(0));
    return int(texts.size());
}

bool CQvTreeCtrl::GetSelectedText(QString& text) {
    const QTreeWidgetItem* item = GetSelectedItem();
    text = item ? item->text(0) : QString();
    return item != nullptr;
}

void CQvTreeCtrl::CopyRowsToClipboard(bool cut) {
    QStringList path;
    GetItemPath(path);
    WriteClipboardRows(m_nClipboardFormat, cut, m_sSettingsDatabase, path);
}

bool CQvTreeCtrl::ReadClipboardRows(QStringList& rows, bool& cut) {
    rows.clear();
    // The ui:: is needed, since the member of the same name hides the free function here.
    const ClipboardRows found = ui::ReadClipboardRows(m_nClipboardFormat);
    // Without a marker, `cut` and the source database keep their old values. With a marker but
    // invalid data they are overwritten although the result is false, so callers must test the
    // result first.
    if (!found.marked) return false;
    cut = found.cut;
    m_sSourceDatabase = found.sourcePath;
    rows = found.rows;
    return found.valid;
}

void CQvTreeCtrl::OnDelete() {}

void CQvTreeCtrl::OnNew() {}

void CQvTreeCtrl::OnModify() {}

void CQvTreeCtrl::OnOpen() {}

void CQvTreeCtrl::OnCopy() {
    CopyRowsToClipboard(false);
}

// Only marks the clipboard rows as cut; the item stays in the tree.
void CQvTreeCtrl::OnCut() {
    CopyRowsToClipboard(true);
}

void CQvTreeCtrl::OnPaste() {}

bool CQvTreeCtrl::OnTreeCommand(int id) {
    return m_treeCommands.Run(id);
}

QTreeWidgetItem* CQvTreeCtrl::InsertItem(const QString& text, int image, int selectedImage,
                                         QTreeWidgetItem* parent) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    // An index outside the loaded icons, such as the default -1, leaves the item without an icon.
    if (image >= 0 && image < m_images.size()) {
        QIcon icon;
        const QSize size = iconSize();
        icon.addPixmap(m_images[image].pixmap(size), QIcon::Normal);
        // An invalid selected index uses `image` instead: image 1 with selectedImage -1 takes
        // entry 1 of the selected icons.
        const int selected =
            selectedImage >= 0 && selectedImage < m_selectedImages.size() ? selectedImage : image;
        icon.addPixmap(m_selectedImages.value(selected).pixmap(size), QIcon::Selected);
        item->setIcon(0, icon);
    }
    return item;
}

QTreeWidgetItem* CQvTreeCtrl::GetSelectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void CQvTreeCtrl::SelectItem(QTreeWidgetItem* item) {
    setCurrentItem(item);
    if (item) item->setSelected(true);
}

// The enable rules are asked again at each call, because selection and clipboard change between
// openings. Null until InitTree has run; the tree keeps ownership of the menu.
QMenu* CQvTreeCtrl::PrepareContextMenu() {
    if (!m_contextMenu) return nullptr;
    EnableMenuCommands(*m_contextMenu, [this](int id) { return IsCommandEnabled(id); });
    return m_contextMenu.get();
}

void CQvTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // The item under a right click becomes the selected one first, so the enable rules see it.
    if (event->reason() == QContextMenuEvent::Mouse) {
        if (QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPos()))) {
            SelectItem(item);
        }
    }
    QMenu* menu = PrepareContextMenu();
    if (!menu) return;
    // exec gives null when the menu is closed without a choice, and then no command runs.
    if (QAction* chosen = menu->exec(event->globalPos())) OnTreeCommand(MenuCommandOf(chosen));
}

bool CQvTreeCtrl::RunKeyCommand(const QKeyEvent& event) {
    if (event.key() == Qt::Key_F12) {
        OnCalculator();
        return true;
    }
    bool consumed = false;
    const int command = ItemCommandOfKey(event, consumed);
    // A disabled command is skipped, but `consumed` is still returned as ItemCommandOfKey set it,
    // so a key can stop here without doing anything.
    if (command != 0 && IsCommandEnabled(command)) OnTreeCommand(command);
    return consumed;
}

void CQvTreeCtrl::keyPressEvent(QKeyEvent* event) {
    if (RunKeyCommand(*event)) return;
    QTreeWidget::keyPressEvent(event);
}

void CQvTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    const QTreeWidgetItem* item = GetSelectedItem();
    if (item && item->childCount() == 0 && IsCommandEnabled(ID_LIST_OPEN)) OnOpen();
}
