/*
 * Gives a list control its commands, searching, printing and clipboard rows. Menu choices arrive
 * through OnListContextMenu and other commands through OnListCommand; both go to the command map,
 * whose entries call the virtual hooks. Copying and printing use the clipboard format and settings
 * database cached by TakeSettingsFromHooks, so that has to run first. Find and FindNext share the
 * find text, search column and last hit, which a subclass that searches while typing also uses.
 */
#include "ui/lists/CQvListBase.h"

#include <QHash>
#include <QMenu>

#include "core/text/Pinyin.h"
#include "platform/app/Message.h"
#include "platform/io/Gbk.h"
#include "ui/dialogs/ProgramIcon.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CListFindDlg.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ClipboardRows.h"
#include "ui/lists/ListCommands.h"
#include "ui/lists/ListMenus.h"
#include "ui/print/ListPrintSource.h"
#include "ui/print/ListPrinting.h"

using namespace ui;

CQvListBase::CQvListBase(ListControl& list, int searchColumn)
    : m_list(list), m_nSearchColumn(searchColumn) {
    m_list.SetEvents(this);
    AddItemCommands(m_listCommands, *this);
    m_listCommands.On(ID_LIST_INVERT_SELECTION, [this] { OnInvertSelection(); });
    m_listCommands.On(ID_EDIT_FIND, [this] { Find(); });
    m_listCommands.On(ID_EDIT_REPEAT, [this] { FindNext(); });
    // The id is captured by value, because the command runs long after this loop has ended.
    for (int id : {ID_VIEW_LARGE_ICONS, ID_VIEW_SMALL_ICONS, ID_VIEW_LIST, ID_VIEW_DETAILS})
        m_listCommands.On(id, [this, id] { SetViewStyleCommand(id); });
}

CQvListBase::~CQvListBase() {
    // Detaches the list so that it sends no more events to a destroyed object; the list control
    // must therefore still be alive here.
    m_list.SetEvents(nullptr);
}

int CQvListBase::GetSelectedTexts(QStringList& texts) {
    texts.clear();
    for (int row : m_list.GetSelectedRows()) texts << m_list.GetItemText(row, 0);
    return int(texts.size());
}

void CQvListBase::CopyRowsToClipboard(bool cut) {
    QStringList texts;
    if (GetSelectedTexts(texts) < 1) return;
    WriteClipboardRows(m_nClipboardFormat, cut, m_sSettingsDatabase, texts);
}

// The outputs are filled in stages. Without the marker, cut and the source database keep their old
// values; with the marker but invalid data both are set, yet no rows are returned. Callers should
// go by the returned count before using cut.
int CQvListBase::ReadClipboardRows(QStringList& rows, bool& cut) {
    rows.clear();
    const ClipboardRows found = ui::ReadClipboardRows(m_nClipboardFormat);
    if (!found.marked) return 0;
    cut = found.cut;
    m_sSourceDatabase = found.sourcePath;
    if (!found.valid) return 0;
    rows = found.rows;
    return int(rows.size());
}

void CQvListBase::CustomizeContextMenu(QMenu&) {}

bool CQvListBase::IsCommandSupported(int) {
    return true;
}

// A failed rule returns false at once, and a passed one goes on to IsCommandSupported, so that
// hook can narrow these rules but not loosen them.
bool CQvListBase::IsCommandEnabled(int id) {
    const int rows = m_list.GetItemCount();
    switch (id) {
        case ID_LIST_OPEN:
        case ID_LIST_MODIFY:
        case ID_LIST_DELETE:
        case ID_EDIT_COPY:
        case ID_EDIT_CUT:
            if (m_list.GetSelectedCount() < 1) return false;
            break;
        case ID_LIST_DOWN:
            if (m_list.GetSelectedCount() != 1) return false;
            break;
        case ID_EDIT_SELECT_ALL:
        case ID_LIST_INVERT_SELECTION:
            if (rows < 1 || m_list.IsSingleSelection()) return false;
            break;
        case ID_FILE_PRINT:
        case ID_FILE_PAGE_SETUP: {
            int printId = 0;
            QString title;
            if (!GetPrintIdentity(printId, title)) return false;
            break;
        }
        case ID_EDIT_PASTE:
            if (!HasClipboardFormat(m_nClipboardFormat)) return false;
            break;
        case ID_EDIT_FIND:
            if (rows < 1) return false;
            break;
        case ID_EDIT_REPEAT:
            if (m_sFindText.isEmpty() || rows < 1) return false;
            break;
        default:
            break;
    }
    return IsCommandSupported(id);
}

unsigned CQvListBase::GetClipboardFormat() {
    return kBaseClipboardFormat;
}

QString CQvListBase::GetSettingsDatabase() {
    return {};
}

int CQvListBase::GetColumnFormat(int) {
    return ListControl::kAlignLeft;
}

void CQvListBase::GetItemIcons(QList<unsigned>&) {}

bool CQvListBase::GetPrintTitle(int& printId, QString& title) {
    printId = 0;
    title.clear();
    return false;
}

void CQvListBase::OnNew() {}

void CQvListBase::OnOpen() {}

void CQvListBase::OnModify() {}

void CQvListBase::OnDelete() {}

void CQvListBase::OnCut() {
    CopyRowsToClipboard(true);
}

void CQvListBase::OnCopy() {
    CopyRowsToClipboard(false);
}

void CQvListBase::OnInvertSelection() {
    m_list.InvertItemSelection();
}

bool CQvListBase::OnListCommand(int id) {
    return m_listCommands.Run(id);
}

bool CQvListBase::GetPrintIdentity(int& printId, QString& title) {
    // Cleared first, so a refusal for want of a settings database leaves 0 and an empty title.
    printId = 0;
    title.clear();
    if (m_sSettingsDatabase.isEmpty()) return false;
    return GetPrintTitle(printId, title);
}

void CQvListBase::PrintRows() {
    int printId = 0;
    QString title;
    if (!GetPrintIdentity(printId, title)) return;
    const ListControlPrintSource source(m_list);
    PrintList(source, printId, title, m_sSettingsDatabase);
}

void CQvListBase::SetUpPrintPage() {
    int printId = 0;
    QString title;
    if (GetPrintIdentity(printId, title)) {
        ShowListPageSetup(printId, title, m_sSettingsDatabase, m_list.window());
    }
}

// Kept apart from the constructor because a virtual call made there would reach the base's hooks
// and not the subclass's. The values are copies: a hook that later answers differently is not
// noticed until this runs again.
void CQvListBase::TakeSettingsFromHooks() {
    m_nClipboardFormat = GetClipboardFormat();
    m_sSettingsDatabase = GetSettingsDatabase();
}

void CQvListBase::SetContextMenu(std::unique_ptr<QMenu> menu) {
    // Has to come before the move, which leaves the pointer empty.
    CustomizeContextMenu(*menu);
    m_contextMenu = std::move(menu);
}

void CQvListBase::LoadItemIcons() {
    QList<unsigned> ids;
    GetItemIcons(ids);
    if (ids.isEmpty()) return;
    QList<QIcon> images;
    for (unsigned id : ids) images << IconOfResource(id);
    m_list.SetImages(images);
    m_nIconCount = int(images.size());
}

void CQvListBase::InsertColumns(const QStringList& names, const QList<int>& widths) {
    for (int i = 0; i < names.size(); ++i) {
        // A missing width reads as 0 instead of running past the list: with three names and two
        // widths the third column gets 0.
        m_list.InsertColumn(i, names[i], GetColumnFormat(i), widths.value(i));
    }
    m_nColumnCount = int(names.size());
}

int CQvListBase::AppendRow(const QStringList& texts, int image) {
    if (texts.isEmpty()) return -1;
    return m_list.InsertItem(m_list.GetItemCount(), texts, image >= 0 ? image : -1);
}

void CQvListBase::AddExtendedStyle(unsigned bits) {
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | bits);
}

int CQvListBase::GetFirstSelected() const {
    const QList<int> rows = m_list.GetSelectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

int CQvListBase::GetSelectedIndices(QList<int>& indices) const {
    indices = m_list.GetSelectedRows();
    return int(indices.size());
}

// With sorted set, the rows must already ascend by their GBK bytes, an order that differs from
// that of Unicode for Chinese text. Among rows A, C and E, "D" selects E, and "F", which is beyond
// them all, also selects E as the last row. Without sorted, "D" selects nothing and gives -1.
int CQvListBase::SelectItemByText(const QString& text, bool sorted) {
    const int rows = m_list.GetItemCount();
    if (rows == 0) return -1;
    const QByteArray wanted = platform::io::ToGbk(text);
    int match = -1;
    for (int row = 0; row < rows && match < 0; ++row) {
        const QString itemText = m_list.GetItemText(row, 0);
        if (sorted ? !(platform::io::ToGbk(itemText) < wanted) : itemText == text) match = row;
    }
    if (match < 0 && sorted) match = rows - 1;
    if (match < 0) return -1;
    m_list.EnsureVisible(match);
    m_list.SetItemSelected(match, true);
    m_list.SetItemFocused(match, true);
    return match;
}

int CQvListBase::SelectItemsByTexts(const QStringList& texts) {
    if (texts.isEmpty()) return 0;
    // Pasting thousands of rows into a long list must not compare every text with every row.
    QHash<QString, int> firstRows;
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        firstRows.insert(m_list.GetItemText(row, 0), row);  // an upper row replaces a lower one
    }
    QList<int> rows;
    // A text given twice adds its row twice and counts twice in the result; texts without a row
    // are skipped.
    for (const QString& text : texts) {
        const auto found = firstRows.constFind(text);
        if (found != firstRows.cend()) rows << *found;
    }
    m_list.SelectItems(rows);
    return int(rows.size());
}

void CQvListBase::SelectAllRows() {
    m_list.SelectAllItems();
}

void CQvListBase::ClearSelection() {
    m_list.DeselectAllItems();
}

void CQvListBase::Find() {
    m_bTypedSearch = false;
    // Cleared before the dialog opens, so cancelling it leaves no text and ID_EDIT_REPEAT
    // disabled.
    m_sFindText.clear();
    // The column under the last context menu is searched while its point is valid; otherwise the
    // previous search column stays.
    if (m_bMenuPointValid) {
        const int column = m_list.ColumnAtScreenPoint(m_menuPoint);
        m_nSearchColumn = column < 0 ? 0 : column;
    }
    const int first = GetFirstSelected();
    // The search begins below this row, so with nothing selected row 1 is looked at first and row
    // 0 last.
    m_nLastHit = first < 0 ? 0 : first;
    CListFindDlg dialog(m_nSearchColumn, m_list.window());
    if (dialog.DoModal() != platform::app::IDOK) return;
    m_sFindText = dialog.GetFindText();
    FindNext();
}

// Goes once round the list: with 5 rows and the last hit at 3 it visits 4, 0, 1, 2 and 3, so a
// sole match is found again. An empty list skips the loop and with it the division by zero. The
// remainder also brings a last hit beyond the end of a shortened list back into range. The
// comparison is case-sensitive.
int CQvListBase::NextFoundRow() const {
    const int rows = m_list.GetItemCount();
    for (int step = 1; step <= rows; ++step) {
        const int row = (m_nLastHit + step) % rows;
        QString text = m_list.GetItemText(row, m_nSearchColumn);
        if (m_bTypedSearch) text = PinyinInitials(text);
        if (text.contains(m_sFindText)) return row;
    }
    return -1;
}

// When nothing matches, the selection and the last hit stay as they are. Otherwise the old
// selection is cleared first, which leaves the hit as the one selected row.
void CQvListBase::FindNext() {
    if (m_list.GetItemCount() == 0) return;
    const int row = NextFoundRow();
    if (row < 0) {
        platform::app::Message(NotFoundText(m_sFindText));
        return;
    }
    m_nLastHit = row;
    ClearSelection();
    m_list.EnsureVisible(row);
    m_list.SetItemSelected(row, true);
    m_list.SetItemFocused(row, true);
}

QString CQvListBase::NotFoundText(const QString& text) {
    return QStringLiteral("没有查找到含 “") + text + QStringLiteral("”的项！");
}

QMenu* CQvListBase::PrepareContextMenu(const QPoint& globalPos) {
    // Stored even when there is no menu to show, since Find takes its column from this point.
    m_menuPoint = globalPos;
    m_bMenuPointValid = true;
    if (!m_contextMenu) return nullptr;
    EnableMenuCommands(*m_contextMenu, [this](int id) { return IsCommandEnabled(id); });
    return m_contextMenu.get();
}

void CQvListBase::OnListContextMenu(const QPoint& globalPos) {
    QMenu* menu = PrepareContextMenu(globalPos);
    if (!menu) return;
    // Dismissing the menu gives null and runs nothing. OnListCommand does not ask IsCommandEnabled
    // itself; here the greying done by PrepareContextMenu keeps refused commands from being
    // chosen.
    if (QAction* chosen = menu->exec(globalPos)) OnListCommand(MenuCommandOf(chosen));
}

void CQvListBase::OnListDoubleClick(int) {
    OnOpen();
}

void CQvListBase::SetViewStyleCommand(int id) {
    switch (id) {
        case ID_VIEW_LARGE_ICONS:
            m_list.SetViewStyle(ListControl::kIconView);
            break;
        case ID_VIEW_SMALL_ICONS:
            m_list.SetViewStyle(ListControl::kSmallIconView);
            break;
        case ID_VIEW_LIST:
            m_list.SetViewStyle(ListControl::kListView);
            break;
        // ID_VIEW_DETAILS has no case of its own and arrives here.
        default:
            m_list.SetViewStyle(ListControl::kReportView);
            break;
    }
}
