/*
 * Shows the warehouses in a list, from which they are added, changed, deleted, pasted or chosen,
 * and edits one of them in a second dialog. The list keeps its records in m_records and takes the
 * note captions, the choose mode and the chosen code from its dialog, which therefore reads the
 * captions before the list is filled. Adding and modifying go through Edit, whose dialog writes to
 * the file itself while validating; the list then only reloads and selects the saved code. Changes
 * made are written to the log.
 */
#include "business/warehouses/dialogs/WarehouseDlgs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/data/ParamRow.h"
#include "core/text/TextArray.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/dialogs/Messages.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"

using namespace ui;
using platform::app::IDOK;

namespace {

constexpr int kWarehouseLogModule = 7;
constexpr int kWarehouseLogOperation = 0;
constexpr unsigned kClipboardFormat = 516;
// Appended to the code of the refused warehouse, hence the colon in front.
const QString kInUse = QStringLiteral("：该代码对应的仓库本年度内已发生业务或有余额，不能删除！");
const QString kRange = QStringLiteral("代码的范围应在01至99之间，请重新给定代码！");

bool HasEditRight() {
    return HasModuleRight(7, QStringLiteral("01"));
}

// Whether the file holds the warehouse as the record has it; the old code gone when it changed.
bool HoldsWarehouse(const WarehouseRecord& record, const QString& oldCode,
                    platform::db::Database& database) {
    // Reads back as many notes as the record carries, so columns that the dialog does not show
    // cannot make the comparison fail.
    WarehouseRecord stored;
    stored.m_sCode = record.m_sCode;
    if (!LoadWarehouse(stored, int(record.m_notes.size()), database)) return false;
    // Both sides are trimmed because loading cuts trailing blanks: a name typed with a blank at
    // its end would otherwise count as not stored.
    if (stored.m_sName.trimmed() != record.m_sName.trimmed()) return false;
    for (int i = 0; i < record.m_notes.size(); ++i)
        if (stored.m_notes.value(i).trimmed() != record.m_notes[i].trimmed()) return false;
    // For a changed code the new row alone is no proof: the old code must be gone as well. A new
    // warehouse passes an empty old code and ends here.
    if (oldCode.isEmpty() || oldCode == record.m_sCode) return true;
    WarehouseRecord old;
    old.m_sCode = oldCode;
    return !LoadWarehouse(old, 0, database);
}

bool HoldsNoWarehouse(const QString& code, platform::db::Database& database) {
    WarehouseRecord stored;
    stored.m_sCode = code;
    return !LoadWarehouse(stored, 0, database);
}

}  // namespace

// --- The list ----------------------------------------------------------------------------------

CWarehouseListCtrl::CWarehouseListCtrl(CWarehouseListDlg* dialog, platform::db::Database* database)
    : CQvListCtrl(dialog), m_dialog(dialog), m_pDatabase(database) {}

// Records and rows are built in the same order, because OnOpen and OnModify use the selected row's
// number as the index into m_records. Both are emptied first, so a failed load leaves no stale
// rows behind.
void CWarehouseListCtrl::Fill() {
    m_records.clear();
    DeleteAllItems();
    if (!m_pDatabase) return;
    LoadWarehouses(m_records, int(m_dialog->m_noteCaptions.size()), *m_pDatabase);
    for (const WarehouseRecord& record : m_records)
        AppendRow(QStringList{record.m_sCode, record.m_sName} + record.m_notes, 0);
}

bool CWarehouseListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ID_LIST_OPEN:
        case ID_LIST_MODIFY:
            // Opening and modifying work on exactly one warehouse, whereas deleting and cutting
            // take several.
            return HasEditRight() && GetSelectedCount() == 1;
        case ID_LIST_NEW:
        case ID_LIST_DELETE:
        case ID_EDIT_CUT:
        case ID_EDIT_PASTE:
            return HasEditRight();
        default:
            return true;
    }
}

bool CWarehouseListCtrl::OnListCommand(int id) {
    // The menu and keys run only what is enabled; a double click and OK open directly.
    if (id != ID_LIST_OPEN && !IsCommandEnabled(id)) {
        const bool known = id == ID_LIST_NEW || id == ID_LIST_MODIFY || id == ID_LIST_DELETE ||
                           id == ID_EDIT_CUT || id == ID_EDIT_PASTE;
        // Answering true marks the command as dealt with, so a disabled one ends here without
        // reaching the base class.
        if (known) return true;
    }
    return CQvListCtrl::OnListCommand(id);
}

unsigned CWarehouseListCtrl::GetClipboardFormat() {
    return kClipboardFormat;
}

QString CWarehouseListCtrl::GetSettingsDatabase() {
    return m_pDatabase ? m_pDatabase->Name() : QString();
}

void CWarehouseListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {606};
}

// Refilling the list loses the selection, so the rows are found again by their code, not by their
// former position.
void CWarehouseListCtrl::Reselect(const QStringList& codes) {
    ClearSelection();
    SelectItemsByTexts(codes);
}

// The record is replaced only after OK, by what the dialog wrote. Its code can differ from the one
// passed in, so callers must select by the record's code afterwards.
bool CWarehouseListCtrl::Edit(WarehouseRecord& record, bool isNew) {
    CWarehouseEditDlg edit(m_pDatabase, record, isNew, m_dialog->m_noteCaptions, window());
    if (edit.DoModal() != IDOK) return false;
    record = edit.GetRecord();
    return true;
}

void CWarehouseListCtrl::OnNew() {
    if (!m_pDatabase) return;
    WarehouseRecordArray all;
    // The codes are read anew instead of taken from m_records, so that a warehouse added elsewhere
    // since the last fill counts too. The notes are not needed, hence 0.
    LoadWarehouses(all, 0, *m_pDatabase);
    WarehouseRecord record;
    // With 99 in use this is "00", which ValidateData refuses until the user types a free code.
    record.m_sCode = NextWarehouseCode(all);
    for (int i = 0; i < m_dialog->m_noteCaptions.size(); ++i) record.m_notes << QString();
    if (!Edit(record, true)) return;
    // A file that cannot be read (a disk still full) leaves the list empty and says so.
    if (StopOnEngineError([&] { Fill(); })) Reselect({record.m_sCode});
}

void CWarehouseListCtrl::OnOpen() {
    // In choose mode opening means picking: the code goes to the dialog, where GetCode finds it
    // after the dialog has closed with IDOK. In the other modes it opens the edit dialog.
    if (m_dialog->m_nChooseMode == 1) {
        if (GetSelectedCount() != 1) return;
        m_dialog->m_sCode = m_records.value(GetFirstSelected()).m_sCode;
        m_dialog->EndDialog(IDOK);
        return;
    }
    OnModify();
}

void CWarehouseListCtrl::OnModify() {
    if (!m_pDatabase || GetSelectedCount() != 1) return;
    // This is a copy, so a cancelled edit leaves the record in the list as it was.
    WarehouseRecord record = m_records.value(GetFirstSelected());
    if (!Edit(record, false)) return;
    if (StopOnEngineError([&] { Fill(); })) Reselect({record.m_sCode});
}

void CWarehouseListCtrl::OnDelete() {
    QStringList codes;
    if (!m_pDatabase || GetSelectedTexts(codes) == 0) return;
    if (platform::app::Message(QStringLiteral("真的要删除吗？"), {}, platform::app::MB_YESNO,
                               platform::app::MB_ICONQUESTION) != platform::app::IDYES)
        return;
    QString deleted;
    for (const QString& code : codes) {
        // Stays 1 when the deletion throws before giving its answer; if the file then proves to
        // hold the warehouse no more, the code is still logged as deleted.
        int done = 1;
        const ChangeOutcome outcome =
            ChangeOrTellWhatIsStored([&] { done = DeleteWarehouse(code, *m_pDatabase); },
                                     [&] { return HoldsNoWarehouse(code, *m_pDatabase); });
        // Each code is judged on its own: one that fails or is refused does not stop those after
        // it.
        if (!IsStored(outcome)) continue;
        if (done == 0) {
            platform::app::Message(code + kInUse);
            continue;
        }
        deleted += code + QLatin1Char(' ');
    }
    // The list is reloaded even when nothing was deleted, so it shows the state of the file. The
    // log row is written only for codes that are really gone.
    StopOnEngineError([&] { Fill(); });
    if (deleted.isEmpty()) return;
    WriteLogRow(kWarehouseLogModule, kWarehouseLogOperation, QStringLiteral("删除：") + deleted);
}

// Copies the warehouses named on the clipboard from their source file into this one under new
// codes. With 07 the highest here, the pasted "02" and "05" become "08" and "09", so existing
// warehouses are never overwritten.
void CWarehouseListCtrl::OnPaste() {
    if (!m_pDatabase) return;
    QStringList codes;
    bool cut = false;
    if (ReadClipboardRows(codes, cut) == 0) return;
    std::unique_ptr<platform::db::Database> source =
        platform::db::Database::Open(GetSourceDatabase());
    const int noteCount = int(m_dialog->m_noteCaptions.size());
    int next = NextWarehouseCode(m_records).toInt();
    // NextWarehouseCode wraps to "00" once 99 is in use. Turning the 0 into 100 makes the range
    // test below refuse the paste instead of writing a warehouse "00".
    if (next == 0) next = 100;  // after 99
    QStringList pasted;
    QString note;
    for (const QString& code : codes) {
        WarehouseRecord record;
        record.m_sCode = code;
        // The clipboard holds only codes, so the row is read now; one that has left the source
        // since is passed over.
        if (!LoadWarehouse(record, noteCount, *source)) continue;
        if (next > 99) {
            ui::Warn(kRange);
            // No later code can fit either, so the loop ends; what was pasted so far stays and is
            // logged.
            break;
        }
        record.m_sCode = QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'));
        if (InsertWarehouse(record, *m_pDatabase) == 0) continue;
        ++next;
        pasted << record.m_sCode;
        note += record.m_sCode + QLatin1Char(' ');
        // The source row is deleted only after its copy is written, so a failed insert loses
        // nothing. When goods lines in the source name it, it stays there and the user is told,
        // while the copy remains.
        if (cut && DeleteWarehouse(code, *source) == 0) platform::app::Message(code + kInUse);
    }
    source.reset();
    // The cut rows have been moved, so the clipboard must not offer them for a second paste.
    if (cut) ui::EmptyClipboard();
    Fill();
    Reselect(pasted);
    if (!pasted.isEmpty())
        WriteLogRow(kWarehouseLogModule, kWarehouseLogOperation,
                    (cut ? QStringLiteral("移动：") : QStringLiteral("复制：")) + note);
}

// --- The list dialog ---------------------------------------------------------------------------

CWarehouseListDlg::CWarehouseListDlg(platform::db::Database* database, const QString& code,
                                     int chooseMode, QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_pDatabase(database),
      m_list(WithId(new CWarehouseListCtrl(this, database), kListId)),
      m_sCode(code),
      m_nChooseMode(chooseMode) {
    setWindowTitle(QStringLiteral("存货存放仓库目录"));
    auto* layout = new QVBoxLayout(this);
    m_list->setMinimumSize(460, 260);
    layout->addWidget(m_list);
    m_bEnterMovesFocus = false;
}

bool CWarehouseListDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // The captions come first: their number decides both the columns inserted below and how many
    // notes Fill loads for each warehouse.
    if (m_pDatabase) {
        CTextArray captions;
        CParamRow(m_pDatabase).GetValueList(10, captions);
        for (int i = 0; i < captions.GetSize(); ++i) m_noteCaptions << captions[i];
    }
    m_list->InitList();
    m_list->AddExtendedStyle(ListControl::kGridLines | ListControl::kFullRowSelect);
    QStringList names{QStringLiteral("代码"), QStringLiteral("仓库名称")};
    QList<int> widths{50, 200};
    // Names and widths must stay the same length, so each caption adds one entry to both lists.
    for (const QString& caption : m_noteCaptions) names << caption, widths << 100;
    m_list->InsertColumns(names, widths);
    m_list->Fill();
    // Starts on the code the caller passed in; when it is empty or not in the list, the first row
    // is selected, if there is one.
    if (m_list->SelectItemByText(m_sCode) < 0 && m_list->GetItemCount() > 0) {
        m_list->SetItemSelected(0, true);
        m_list->SetItemFocused(0, true);
    }
    m_list->setFocus();
    return true;
}

void CWarehouseListDlg::OnOK() {
    // Choosing takes one warehouse, and so does the edit that OK opens otherwise.
    if (!m_list->CheckChosenRows(QStringLiteral("仓库"), true)) return;
    // The base class's OnOK is not called: in choose mode OnOpen ends the dialog, otherwise the
    // list stays open after the edit.
    m_list->OnOpen();
}

// --- The edit dialog ---------------------------------------------------------------------------

CWarehouseEditDlg::CWarehouseEditDlg(platform::db::Database* database,
                                     const WarehouseRecord& record, bool isNew,
                                     const QStringList& noteCaptions, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent),
      m_pDatabase(database),
      m_bNew(isNew),
      m_record(record),
      m_old(record),
      m_captions(noteCaptions) {
    m_nPlaceMode = 10;  // bottom right inside the parent unless remembered
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Gives the label the id passed in and the field the next one, so callers pass the field's id
    // less 1. Note 2 has label 1008 and field 1009, the numbers DoDataExchange counts on.
    auto addRow = [&](int row, int labelId, const QString& caption) {
        grid->addWidget(WithId(new QLabel(caption, this), labelId), row, 0);
        auto* edit = WithId(new CMaskedEdit(this), labelId + 1);
        edit->setMinimumWidth(240);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    addRow(0, kCodeId - 1, QStringLiteral("仓库代码"))
        ->SetFilter(QStringLiteral("STRING DIGIT"), 2);
    addRow(1, kNameId - 1, QStringLiteral("仓库名称"))
        ->SetFilter(QStringLiteral("STRING NOT |[]'"), 50);
    // Only the file's notes are shown: the fields beyond them would edit nothing.
    for (int i = 0; i < m_captions.size() && i < 10; ++i)
        addRow(2 + i, kFirstNoteId + 2 * i, m_captions[i])
            ->SetFilter(QStringLiteral("STRING NOT |[]'"), 50);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(WithId(new QPushButton(QStringLiteral("&S.确认"), this), 1));
    buttons->addWidget(WithId(new QPushButton(QStringLiteral("&X.取消"), this), 2));
    layout->addLayout(buttons);
    setWindowTitle(isNew ? QStringLiteral("新增仓库") : QStringLiteral("修改仓库属性"));
}

bool CWarehouseEditDlg::OnInitDialog() {
    // The rows depend on the number of captions, so the size is settled before the base class goes
    // on with the window.
    adjustSize();
    return CPosMemoryDlg::OnInitDialog();
}

// Moves the texts between the fields and m_record, in the direction given by save. The notes are
// first padded to one per caption, so that the indexes in the loop exist.
void CWarehouseEditDlg::DoDataExchange(bool save) {
    CPosMemoryDlg::DoDataExchange(save);
    ExchangeText(save, kCodeId, m_record.m_sCode);
    ExchangeText(save, kNameId, m_record.m_sName);
    while (m_record.m_notes.size() < m_captions.size()) m_record.m_notes << QString();
    for (int i = 0; i < m_captions.size() && i < 10; ++i)
        ExchangeText(save, kFirstNoteId + 2 * i + 1, m_record.m_notes[i]);
}

// Checks the input and also writes the warehouse, so true means that the file holds it. Each false
// comes before the log row, so failed attempts leave no entry there.
bool CWarehouseEditDlg::ValidateData() {
    const int value = m_record.m_sCode.trimmed().toInt();
    if (value <= 0) return RefuseAt(kCodeId, kRange);
    // Brings the code to its stored form: "5" becomes "05". A number such as 123 would turn into
    // "23", which is why the test below looks at the value too.
    m_record.m_sCode = QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
    if (value > 99 || m_record.m_sCode == QLatin1String("00")) return RefuseAt(kCodeId, kRange);
    if (m_record.m_sName.trimmed().isEmpty())
        return RefuseAt(kNameId, QStringLiteral("名称不能为空，请重新录入名称！"));
    // Puts the normalised code back into its field, so the user sees the code that is being
    // written.
    UpdateData(false);
    // A warehouse the file holds despite an engine error counts as written.
    int written = 1;
    const ChangeOutcome outcome = ChangeOrTellWhatIsStored(
        [&] {
            // m_old is the warehouse as it was opened. It stays unchanged through repeated
            // attempts, so a second try after a refusal still finds the stored row by its old
            // code.
            written = m_bNew ? InsertWarehouse(m_record, *m_pDatabase)
                             : ModifyWarehouse(m_old, m_record, *m_pDatabase);
        },
        [&] { return HoldsWarehouse(m_record, m_bNew ? QString() : m_old.m_sCode, *m_pDatabase); });
    if (!IsStored(outcome)) return false;
    // A taken code comes back as 0 without an engine error, so it needs its own test after the
    // outcome. The user can then give another code.
    if (written == 0)
        return RefuseAt(kCodeId, QStringLiteral("该代码对应的仓库已存在，请重新给定代码！"));
    WriteLogRow(kWarehouseLogModule, kWarehouseLogOperation,
                m_bNew ? QStringLiteral("增加：%1").arg(m_record.m_sCode)
                       : QStringLiteral("修改：%1->%2").arg(m_old.m_sCode, m_record.m_sCode));
    return true;
}
