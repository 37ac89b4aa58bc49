/*
 * Keeps the visible topic list in step with the topic rows of the year data file. New, modify,
 * delete and paste change the file first, then FillTopics reads the topics back and rebuilds the
 * list, so rows are not patched in place. The dialog holds the numbers and check states, and
 * FillTopics joins them to the freshly read rows by number. Row indexes may shift in a rebuild, so
 * selections are restored by text. Copy and paste use a text form that leaves the numbers out.
 */
#include "shell/relations/RelationTopicListCtrl.h"

#include <QMenu>
#include <algorithm>

#include "core/data/ParamRow.h"
#include "core/text/IntegerText.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "shell/app/Rights.h"
#include "shell/app/SystemApp.h"
#include "shell/relations/RelationCheckDlg.h"
#include "shell/relations/RelationTopicDlg.h"
#include "shell/relations/RelationTopics.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ListMenus.h"

using platform::app::IDOK;
using platform::app::IDYES;

namespace {

enum Column { kNumberColumn = 0, kTopicColumn = 1, kFormulaColumn = 2 };

// Callers need an open year data file, as the pointer is dereferenced here. GetSettingsDatabase
// makes its own test instead and answers with an empty name.
platform::db::Database& Db() {
    return *GetDataFileDatabase();
}

}  // namespace

CRelationTopicListCtrl::CRelationTopicListCtrl(CRelationCheckDlg& dialog, QWidget* parent)
    : CQvListCtrl(parent), m_dialog(dialog) {}

void CRelationTopicListCtrl::FillTopics(bool reselect) {
    // The selected texts must be taken before DeleteAllItems, which removes the rows they come
    // from.
    QStringList selected;
    GetSelectedTexts(selected);
    DeleteAllItems();
    CParamRowArray rows;
    ReadRelationTopics(Db(), rows);
    const QList<int> oldNumbers = m_dialog.GetTopicNumbers();
    const QList<int> oldStates = m_dialog.GetCheckStates();
    QList<int> numbers;
    QList<int> states;
    for (int i = 0; i < rows.GetSize(); ++i) {
        const CParamRow& row = rows[i];
        // The two old lists run in parallel, so the index of a number is also the index of its
        // state. With old numbers 1, 2, 5 and states 2, 3, 0, topic 2 keeps state 3, while a topic
        // 6 is not found (-1) and starts as kNotChecked.
        const qsizetype before = oldNumbers.indexOf(row.CsN);
        const int state = before >= 0 ? oldStates.value(before) : kNotChecked;
        AppendRow({QString::number(row.CsN), row.CsNa, row.CsVal}, state);
        numbers.append(row.CsN);
        states.append(state);
    }
    // Both lists were built in row order, so entry i describes row i; handing them over together
    // keeps the dialog in line with the list and drops deleted topics.
    m_dialog.SetCheckStates(states, numbers);
    if (reselect) SelectItemsByTexts(selected);
}

void CRelationTopicListCtrl::CustomizeContextMenu(QMenu& menu) {
    ui::RemoveMenuCommand(menu, ui::ID_EDIT_CUT);
    if (QAction* open = ui::FindMenuCommand(menu, ui::ID_LIST_OPEN))
        open->setText(QStringLiteral("检测"));
}

bool CRelationTopicListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_LIST_NEW:
        case ui::ID_EDIT_PASTE:  // pasting adds topics as 新增 does
            return HasRight(kRightRelationTopics);
        case ui::ID_LIST_OPEN:
            return HasRight(kRightRelationCheck);
        case ui::ID_LIST_MODIFY:
        case ui::ID_LIST_DELETE:
            // OnModify and OnDelete work on the first selected row alone, hence the demand for
            // exactly one.
            return GetSelectedCount() == 1 && HasRight(kRightRelationTopics);
        case ui::ID_EDIT_CUT:
            return false;
        default:
            return true;
    }
}

QString CRelationTopicListCtrl::GetSettingsDatabase() {
    const platform::db::Database* database = GetDataFileDatabase();
    return database ? database->Name() : QString();
}

void CRelationTopicListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    // The state is the index: kNotChecked (0) shows 703 and kRelationBroken (3) shows 701.
    iconIds = {703, 702, 700, 701};  // in the order of the check states
}

void CRelationTopicListCtrl::OnOpen() {
    OnOpenParentOK();
}

void CRelationTopicListCtrl::OnNew() {
    for (;;) {
        CRelationTopicDlg topic(true, 0);
        if (topic.DoModal() != IDOK) break;
        FillTopics(false);
        // The number is read from the closed dialog, since the new topic's row exists only after
        // the refill.
        SelectItemByText(QString::number(topic.GetTopicNumber()));
    }
    setFocus();
}

void CRelationTopicListCtrl::OnModify() {
    const int row = GetFirstSelected();
    if (row < 0) return;
    CRelationTopicDlg topic(false, TextToInt(GetItemText(row, kNumberColumn)));
    if (topic.DoModal() == IDOK) {
        FillTopics(false);
        SelectItemByText(QString::number(topic.GetTopicNumber()));
    }
    setFocus();
}

void CRelationTopicListCtrl::OnDelete() {
    const int row = GetFirstSelected();
    if (row < 0) return;
    if (platform::app::Message(QStringLiteral("真的以删除此主题吗？"), QString(),
                               platform::app::MB_YESNO, platform::app::MB_ICONQUESTION) != IDYES)
        return;
    DeleteRelationTopic(Db(), TextToInt(GetItemText(row, kNumberColumn)));
    FillTopics(false);
    // The row after the deleted one moves into its place. Deleting row 4 of 5 (counted from 0)
    // leaves 4 rows, so min(4, 3) selects the new last row; an emptied list gives -1 and selects
    // nothing.
    const int next = std::min(row, GetItemCount() - 1);
    if (next >= 0) {
        SetItemSelected(next, true);
        SetItemFocused(next, true);
        EnsureVisible(next);
    }
    setFocus();
}

void CRelationTopicListCtrl::OnCopy() {
    QList<int> rows;
    if (GetSelectedIndices(rows) == 0) return;
    QList<std::pair<QString, QString>> topics;
    for (int row : rows)
        topics.append({GetItemText(row, kTopicColumn), GetItemText(row, kFormulaColumn)});
    CopyTextToClipboard(RelationTopicsText(topics), kClipboardFormat, this);
}

void CRelationTopicListCtrl::OnPaste() {
    // The right is tested here too, so the paste does not depend on IsCommandSupported having been
    // asked.
    if (!HasRight(kRightRelationTopics)) return;
    QString text;
    if (!GetTextFromClipboard(text, this, kClipboardFormat)) return;
    const QList<std::pair<QString, QString>> topics = ParseRelationTopicsText(text);
    if (topics.isEmpty()) return;
    platform::db::Database& database = Db();
    // The highest number is queried once and then counted on locally: if it is 7, three pasted
    // topics become 8, 9 and 10.
    int number = NextRelationTopicNumber(database);
    QStringList pasted;
    // Commit is reached only after the last insert, so the pasted topics are stored as one unit.
    platform::db::Transaction transaction(database);
    for (const auto& [topic, formula] : topics) {
        InsertRelationTopic(database, number, topic, formula);
        pasted.append(QString::number(number++));
    }
    transaction.Commit();
    FillTopics(false);
    SelectItemsByTexts(pasted);
}
