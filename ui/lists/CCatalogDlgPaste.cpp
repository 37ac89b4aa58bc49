// Deleting the selected items of a catalogue browser and pasting rows from the clipboard.

#include <QFileInfo>
#include <memory>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "ui/dialogs/CProgressPopupDlg.h"
#include "ui/dialogs/Messages.h"
#include "ui/lists/CCatalogDlg.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/Clipboard.h"

using platform::app::Message;

namespace {

// Differently spelled paths to one file count as the same. canonicalFilePath is empty for a file
// that does not exist, and the check for that keeps two missing files from being taken for one.
bool IsSameFile(const QString& first, const QString& second) {
    if (first == second) return true;
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
}

}  // namespace

void CCatalogDlg::DeleteItems() {
    QStringList codes = SelectedCodes();
    if (codes.isEmpty()) return;
    const int firstSelected = m_list->GetFirstSelected();
    if (Message(QStringLiteral("真的要删除吗？"), {}, platform::app::MB_YESNO,
                platform::app::MB_ICONQUESTION) != platform::app::IDYES) {
        return;
    }
    int deleted = 0;
    // Runs backwards so that removeAt does not shift the entries still to be visited. What remains
    // in codes afterwards are the items CanDelete refused.
    for (int i = int(codes.size()) - 1; i >= 0; --i) {
        if (!CanDelete(codes[i])) continue;
        DeleteItem(codes[i]);
        codes.removeAt(i);
        ++deleted;
    }
    if (deleted == 0) return;
    RefillList();
    if (!codes.isEmpty()) {
        m_list->SelectItemsByTexts(codes);  // exactly the refused ones
        return;
    }
    const int rows = m_list->GetItemCount();
    if (rows == 0) {
        // The level is empty now: back to the parent's level with the parent selected.
        if (!m_sCurrentCode.isEmpty()) GoUp();
        return;
    }
    // The selection stays at the place of the first deleted row: with row 4 selected and 3 rows
    // left, row 2 is taken.
    const int row = firstSelected >= rows ? rows - 1 : firstSelected;
    m_list->SetItemSelected(row, true);
    m_list->SetItemFocused(row, true);
    m_list->EnsureVisible(row);
}

// With the current code 2002, the row 1001-01-03 from level 1001-01 becomes 2002-03; at the top
// level it becomes 03. A code that does not lie under the source level keeps its full length.
QString CCatalogDlg::PastedCode(const QString& code, const QString& sourceLevel) const {
    QString rest = code;
    const QString prefix = sourceLevel + m_sSeparator;
    if (!sourceLevel.isEmpty() && code.startsWith(prefix)) rest = code.mid(prefix.size());
    return m_sCurrentCode.isEmpty() ? rest : m_sCurrentCode + m_sSeparator + rest;
}

// True when the item would land on its own code, or when the current level is the item itself or
// lies below it. The separator in the comparison keeps 1001 from matching 10012-01.
bool CCatalogDlg::IsCutIntoItself(const QString& code, const QString& newCode) const {
    return newCode == code || m_sCurrentCode == code ||
           m_sCurrentCode.startsWith(code + m_sSeparator);
}

void CCatalogDlg::PasteRows() {
    if (!m_pDatabase) return;
    QStringList rows;
    bool cut = false;
    if (ReadClipboardRows(rows, cut) == 0) return;
    const QString sourcePath = m_list->GetSourceDatabase();
    const bool otherFile = !IsSameFile(sourcePath, m_pDatabase->Name());
    if (otherFile) cut = false;  // the source file keeps its items
    // The level of the first row stands for all rows, since the list shows the children of one
    // code at a time.
    const QString sourceLevel = GetParentCode(rows.first());

    if (!m_sCurrentCode.isEmpty() && IsLowestLevel(m_sCurrentCode) &&
        IsReferenced(m_sCurrentCode)) {
        ui::Warn(QStringLiteral("该项为最低级且已被引用，不能在此粘贴！"));
        return;
    }
    std::unique_ptr<platform::db::Database> opened;
    if (otherFile) {
        try {
            opened = platform::db::Database::Open(sourcePath);
        } catch (const platform::db::DbException&) {
            ui::Warn(QStringLiteral("打开源数据库：") + sourcePath + QStringLiteral(" 失败！"));
            return;
        }
    }
    // The reference points into opened when another file is the source, so it must not be used
    // after opened.reset() below.
    platform::db::Database& source = opened ? *opened : *m_pDatabase;

    CProgressPopupDlg progress;
    if (progress.Create(int(rows.size()), this)) progress.Show();
    QStringList pasted;
    const bool checkCut = cut && CheckCutTarget();
    for (const QString& code : rows) {
        // Steps before the checks, so that skipped rows count as progress too.
        progress.StepIt();
        QString newCode = PastedCode(code, sourceLevel);
        if (checkCut && IsCutIntoItself(code, newCode)) {
            ui::Warn(QStringLiteral("不能剪切：") + code);
            continue;
        }
        // CopyItem may change newCode, so the code is collected after the call and the selection
        // below finds the row under its final code.
        if (CopyItem(source, code, newCode, cut)) pasted << newCode;
    }
    progress.Hide();
    opened.reset();
    if (cut) ui::EmptyClipboard();
    if (pasted.isEmpty()) return;
    RefillList();
    m_list->SelectItemsByTexts(pasted);
}
