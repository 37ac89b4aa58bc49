/*
 * Keeps the icon list of one module's document forms and carries out the commands that open, add,
 * paste and delete them. Rows come from the entries of the module's templates: a refill drops the
 * stored forms added last time, reads the open ones from the data file again and lists them after
 * the registered ones. Commands on a row turn it back into a template and an entry through the
 * module's data type, which also opens the forms. Adding, pasting and deleting write to the data
 * file first, then refill the list and log the change, so the list follows what is stored.
 */
#include "forms/templatelist/QvTemplateList.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

#include "forms/FormsCommands.h"
#include "forms/structure/FormStructure.h"
#include "forms/templates/FormDataType.h"
#include "forms/templates/QvDocTemplate.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/app/SystemApp.h"
#include "shell/app/SystemCommands.h"
#include "shell/log/LogEntry.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"
#include "ui/print/CPrintStyle.h"

using namespace platform::app;
using platform::db::Database;

namespace {

// Operation 14 of the application's log list, "文档模板".
constexpr int kFormTemplateLogOperation = 14;

const QString& CopyPrefix() {
    static const QString prefix = QStringLiteral("复件_");
    return prefix;
}

// A title that already has the prefix comes back unchanged, so a copy of a copy does not pile
// prefixes up: "A" becomes "复件_A", and "复件_A" stays as it is. Several copies may therefore share a
// title; the form number tells them apart.
QString PrefixedCopyTitle(const QString& title) {
    return title.startsWith(CopyPrefix()) ? title : CopyPrefix() + title;
}

// The key is the bare form number, 3 giving "3". The template number goes separately to the
// style's Load and Save, and both must use this same key or a stored style is not found again.
QString FormStyleKey(int form) {
    return QString::number(form);
}

// The canonical path of a file, so that two spellings of one file compare equal; the plain path
// when the file does not exist.
QString CanonicalPath(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// Writes a form's layout and print style under its key in one transaction.
void StoreForm(const CFormStructure& layout, const CPrintStyle& style) {
    Database& database = *layout.m_pDatabase;
    platform::db::Transaction transaction(database);
    // SaveAll is not const, so a copy does the writing and the caller's layout stays as it was for
    // the IsStoredIn comparison that may follow.
    CFormStructure copy(layout);
    copy.SaveAll();
    style.Save(database, layout.m_nFlag, FormStyleKey(layout.m_nForm));
    transaction.Commit();
}

}  // namespace

CQvTemplateList::CQvTemplateList(QWidget* parent) : CQvListCtrl(parent) {
    setObjectName(QString::number(kControlId));
    ListCommands().On(forms::ID_ADD_FORM, [this] { OnAddForm(); });
    ListCommands().On(forms::ID_PROPERTIES, [this] { OnDocumentProperties(); });
    // Renaming concerns the main frame's module bar rather than this list, so nothing is captured.
    // Without an application, a CQvMainFrm or a module bar the command does nothing.
    ListCommands().On(shell::ID_RENAME_TAB, [] {
        CSystemApp* app = AfxGetApp();
        auto* frame = app ? dynamic_cast<CQvMainFrm*>(app->GetMainFrame()) : nullptr;
        if (frame && frame->GetModuleBar()) frame->GetModuleBar()->RenameSelectedTab();
    });
    ListCommands().On(shell::ID_TEMPLATE_BOX, [this] { OnToggleTemplateBox(); });
    ListCommands().On(forms::ID_EXPORT_STRUCTURE, [this] { OnExportForms(); });
    ListCommands().On(forms::ID_IMPORT_STRUCTURE, [this] { OnImportForms(); });
}

CQvTemplateList::~CQvTemplateList() = default;

bool CQvTemplateList::Create(QWidget* parent, int module) {
    // Set before anything else because DataType and ModuleTemplates find their objects by this
    // number.
    m_nModule = module;
    if (parent && parentWidget() != parent) setParent(parent);
    SetViewStyle(kIconView);
    InitList();
    AddExtendedStyle(kCheckBoxes);
    // RefreshList passes its row texts in this same order: name, template number, form number,
    // caption. A change here needs the same change there.
    InsertColumns({QStringLiteral("文档模板"), QStringLiteral("模板号"), QStringLiteral("序号"),
                   QStringLiteral("功能说明")},
                  {250, 60, 40, 600});
    return true;
}

// Null both when the module has no data type and when it has one of another class, so callers test
// the result before use.
CFormDataType* CQvTemplateList::DataType() const {
    return dynamic_cast<CFormDataType*>(FindDataType(m_nModule));
}

// Built anew on each call, in the order of the application's template list. That order decides the
// row order, so code that walks the forms by row has to go through this method.
std::vector<CQvDocTemplate*> CQvTemplateList::ModuleTemplates() const {
    std::vector<CQvDocTemplate*> templates;
    if (CSystemApp* app = AfxGetApp())
        for (DocTemplate* docTemplate : app->GetDocTemplates())
            if (auto* formTemplate = dynamic_cast<CQvDocTemplate*>(docTemplate))
                if (formTemplate->m_nModule == m_nModule) templates.push_back(formTemplate);
    return templates;
}

// The entry counts only when the result is not null; without a data type it is left untouched. The
// flag the data type reports is dropped, since the returned template carries it as m_nFlag.
CQvDocTemplate* CQvTemplateList::FormAt(int row, FormEntryInfo& entry) const {
    CFormDataType* dataType = DataType();
    int flag = 0;
    return dataType ? dataType->GetFormAt(row, flag, entry) : nullptr;
}

// --- Refill ------------------------------------------------------------------------------------

void CQvTemplateList::RefreshList() {
    // Makes OnListCheckChanging accept changes while the marks are set below; at other times it
    // refuses them.
    m_bRefilling = true;
    // The old stored entries must go before loading: LoadTemplateForms skips numbers already
    // listed, so a form deleted or retitled in the data file would otherwise keep its old entry.
    // Icons follow once the entries are complete.
    RemoveStoredVariants();
    LoadStoredVariants();
    LoadItemIcons();
    TakeSettingsFromHooks();
    DeleteAllItems();
    int row = 0;
    for (CQvDocTemplate* formTemplate : ModuleTemplates()) {
        // Taken by reference, so that bValid lands in the template's own entry and not in a copy.
        // The row number runs on across templates: after a first template with two entries, the
        // second one starts at row 2.
        for (FormEntryInfo& entry : formTemplate->m_entries) {
            AppendRow({entry.sName, QString::number(formTemplate->m_nFlag),
                       QString::number(entry.nForm), entry.sCaption},
                      row);
            entry.bValid = HasRight(entry.sRightCode) ? 1 : 0;
            SetItemCheck(row, entry.bValid == 1);
            ++row;
        }
    }
    m_bRefilling = false;
}

void CQvTemplateList::RemoveStoredVariants() {
    for (CQvDocTemplate* formTemplate : ModuleTemplates()) {
        if (!formTemplate->m_bListVariants) continue;
        // Runs backwards so that a removal does not shift the entries still to be checked.
        // Registered entries stay.
        for (qsizetype i = formTemplate->m_entries.size() - 1; i >= 0; --i)
            if (formTemplate->m_entries[i].bStoredVariant) formTemplate->m_entries.removeAt(i);
    }
}

void CQvTemplateList::LoadStoredVariants() {
    // Without an open data file the list shows the registered forms alone.
    if (!GetDataFileDatabase()) return;
    for (CQvDocTemplate* formTemplate : ModuleTemplates())
        if (formTemplate->m_bListVariants) LoadTemplateForms(*formTemplate);
}

void CQvTemplateList::LoadTemplateForms(CQvDocTemplate& formTemplate) {
    if (formTemplate.m_entries.isEmpty()) return;
    // Copied by value, because appending below may move the list's storage. It is the pattern for
    // each stored form, which takes over its fields, such as the right code checked in
    // RefreshList, except those set below.
    const FormEntryInfo last = formTemplate.m_entries.last();
    Database& database = *GetDataFileDatabase();
    // Only open forms are read, in rising number. With form 0 registered and open rows 0, 3 and 5,
    // row 0 is skipped and the entries end as 0, 3, 5; OnAddForm and PasteForm take the next
    // number from that last entry.
    platform::db::Recordset rows(
        database, QStringLiteral("SELECT Trim(sFna),nForm FROM QvFormList WHERE nFlag=%1 And "
                                 "nOpen<>0 ORDER BY nForm")
                      .arg(formTemplate.m_nFlag));
    for (; !rows.IsEOF(); rows.MoveNext()) {
        // A registered form's own stored layout is listed once, as the registered entry.
        const int form = rows.GetLong(1);
        if (std::any_of(formTemplate.m_entries.cbegin(), formTemplate.m_entries.cend(),
                        [form](const FormEntryInfo& e) { return e.nForm == form; }))
            continue;
        // The stored title carries the page-sum marker as a leading TAB, which Trim keeps.
        CFormStructure title;
        title.SetStoredTitle(rows.GetText(0));
        FormEntryInfo entry(last);
        entry.nForm = form;
        entry.sName = title.m_sTitle;
        entry.sCaption = title.m_sTitle;
        entry.bStoredVariant = 1;
        formTemplate.m_entries.append(entry);
        // Copies leave the page-sum flag behind: it is set on the listed entry itself.
        formTemplate.m_entries.last().bPageSums = title.m_bPageSums;
    }
}

bool CQvTemplateList::OnListKeyDown(QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // Enter is consumed even when opening is disabled, so the base class does not handle it.
    // Shift+Enter opens too; with Ctrl or Alt the key goes to the base class.
    if (enter && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (IsCommandEnabled(ui::ID_LIST_OPEN)) OnOpen();
        return true;
    }
    return CQvListCtrl::OnListKeyDown(event);
}

bool CQvTemplateList::OnListCheckChanging(int, bool) {
    // The marks show the operator's rights: only a refill sets them.
    return m_bRefilling;
}

// --- Hooks -------------------------------------------------------------------------------------

void CQvTemplateList::SelectRow(int row) {
    // A row beyond the end is ignored, which matters when a refill gives fewer rows than the
    // caller counted on.
    if (row < 0 || row >= GetItemCount()) return;
    SetItemSelected(row, true);
    SetItemFocused(row, true);
    EnsureVisible(row);
}

int CQvTemplateList::GetSelectedTexts(QStringList& texts) {
    texts.clear();
    for (int row : GetSelectedRows()) {
        FormEntryInfo entry;
        // Form 3 of template 102 becomes "102 3", the shape PasteForm splits at the blank. Rows
        // without a template are left out, so the count can be lower than the number of selected
        // rows.
        if (CQvDocTemplate* formTemplate = FormAt(row, entry))
            texts << QStringLiteral("%1 %2").arg(formTemplate->m_nFlag).arg(entry.nForm);
    }
    return int(texts.size());
}

void CQvTemplateList::CustomizeContextMenu(QMenu& menu) {
    ui::RemoveMenuCommand(menu, ui::ID_LIST_MODIFY);
    // The Cut command serves as the anchor for the insertions below, so it can be removed only
    // after the last of them.
    const int before = ui::ID_EDIT_CUT;
    ui::InsertMenuCommand(menu, before, forms::ID_ADD_FORM, QStringLiteral("增加文档模板(&A)"));
    ui::InsertMenuCommand(menu, before, forms::ID_PROPERTIES, QStringLiteral("文档属性 ..."));
    ui::InsertMenuCommand(menu, before, forms::ID_EXPORT_STRUCTURE,
                          QStringLiteral("卸出文档结构 ..."));
    ui::InsertMenuCommand(menu, before, forms::ID_IMPORT_STRUCTURE,
                          QStringLiteral("载入文档结构 ..."));
    ui::InsertMenuCommand(menu, before, 0);
    ui::InsertMenuCommand(menu, before, shell::ID_RENAME_TAB,
                          QStringLiteral("修改模块标签标题 ..."));
    ui::InsertMenuCommand(menu, before, shell::ID_TEMPLATE_BOX,
                          QStringLiteral("关闭文档模板框(&X)"));
    ui::InsertMenuCommand(menu, before, 0);
    ui::RemoveMenuCommand(menu, ui::ID_EDIT_CUT);
}

bool CQvTemplateList::IsCommandSupported(int id) {
    const int selected = GetSelectedCount();
    FormEntryInfo entry;
    CQvDocTemplate* formTemplate = selected > 0 ? FormAt(GetFirstSelected(), entry) : nullptr;
    // A form opens when its document is installed and the operator holds its right.
    const bool opens =
        selected == 1 && formTemplate && formTemplate->IsAvailable() && HasRight(entry.sRightCode);
    switch (id) {
        case ui::ID_LIST_NEW:
            return opens && entry.nKind == 0;
        case ui::ID_LIST_OPEN:
        case forms::ID_PROPERTIES:
            return opens;
        case ui::ID_LIST_DELETE:
            // A multiple selection is not examined here: DeleteForm checks each row and keeps the
            // registered forms.
            return selected > 1 || (selected == 1 && formTemplate && entry.bStoredVariant);
        case forms::ID_ADD_FORM:
            // Templates that do not list variants are excluded, since a refill would not read the
            // copy back into the list.
            return selected == 1 && formTemplate && formTemplate->m_bListVariants;
        case forms::ID_EXPORT_STRUCTURE:
            return selected > 0 && GetDataFileDatabase();
        case forms::ID_IMPORT_STRUCTURE:
            return GetDataFileDatabase() != nullptr;
        default:
            return true;
    }
}

QString CQvTemplateList::GetSettingsDatabase() {
    Database* database = GetDataFileDatabase();
    return database ? database->Name() : QString();
}

// Walks templates and entries in the same order as RefreshList, giving one icon per row.
void CQvTemplateList::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds.clear();
    for (CQvDocTemplate* formTemplate : ModuleTemplates())
        for (const FormEntryInfo& entry : formTemplate->m_entries)
            iconIds << unsigned(entry.nIconId);
}

void CQvTemplateList::OnNew() {
    if (CFormDataType* dataType = DataType()) dataType->NewSelectedForm();
}

void CQvTemplateList::OnOpen() {
    if (CFormDataType* dataType = DataType()) dataType->OpenSelectedForm();
}

void CQvTemplateList::OnDocumentProperties() {
    if (CFormDataType* dataType = DataType()) dataType->ShowSelectedFormProperties();
}

void CQvTemplateList::OnToggleTemplateBox() {
    if (CSystemApp* app = AfxGetApp()) app->ShowTemplateBox(!app->IsTemplateBoxVisible());
}

void CQvTemplateList::SelectForm(int flag, int form) {
    CFormDataType* dataType = DataType();
    const int row = dataType ? dataType->GetFormListIndex(flag, form) : -1;
    if (row >= 0) SelectRow(row);
}

// --- Add, delete, paste ------------------------------------------------------------------------

void CQvTemplateList::OnAddForm() {
    Database* database = GetDataFileDatabase();
    const int row = GetFirstSelected();
    if (!database || row < 0) return;
    FormEntryInfo selected;
    CQvDocTemplate* formTemplate = FormAt(row, selected);
    if (!formTemplate || formTemplate->m_entries.isEmpty()) return;
    // The copy is made of the template's last form, so that copies number on from the last.
    const int sourceForm = formTemplate->m_entries.last().nForm;
    CFormStructure layout;
    layout.SetKey(database, formTemplate->m_nFlag, sourceForm);
    // A last form that is registered but has no stored row offers nothing to copy, and the command
    // ends without a change.
    if (!layout.Load()) return;
    layout.LoadColumns();
    layout.LoadHeadCells();
    layout.LoadNotes();
    CPrintStyle style;
    style.Load(*database, formTemplate->m_nFlag, FormStyleKey(sourceForm));

    // Only the form number changes; database and template stay as SetKey set them. A copy of form
    // 3 is stored as form 4, and it must be open because LoadTemplateForms reads no closed forms.
    layout.m_nForm = sourceForm + 1;
    layout.m_sTitle = PrefixedCopyTitle(layout.m_sTitle);
    layout.m_nOpen = 1;
    if (!ui::IsStored(ui::ChangeOrTellWhatIsStored([&] { StoreForm(layout, style); },
                                                   [&] { return layout.IsStoredIn(*database); })))
        return;

    // A file that cannot be read (a disk still full) leaves the list empty and says so.
    if (ui::StopOnEngineError([&] { RefreshList(); }))
        SelectForm(formTemplate->m_nFlag, layout.m_nForm);
    // Logged even if the refill failed, since the form is already in the data file.
    WriteLogRow(0, kFormTemplateLogOperation, QStringLiteral("增加文档模板：") + layout.m_sTitle);
}

void CQvTemplateList::DeleteForm() {
    Database* database = GetDataFileDatabase();
    if (!database) return;
    if (Message(QStringLiteral("真的要删除文档模扳吗？"), QString(), MB_YESNO) != IDYES) return;
    QList<int> keep;
    int deleted = 0;
    // The templates' entries do not change until the refill after the loop, so the selected row
    // numbers stay valid while forms are deleted.
    for (int row : GetSelectedRows()) {
        FormEntryInfo entry;
        CQvDocTemplate* formTemplate = FormAt(row, entry);
        // Uses formTemplate unchecked; the condition below tests it first and stops there when it
        // is null.
        const auto gone = [&] {
            CFormStructure stored;
            stored.SetKey(database, formTemplate->m_nFlag, entry.nForm);
            return stored.Load() == 0;
        };
        if (formTemplate && entry.bStoredVariant &&
            ui::IsStored(ui::ChangeOrTellWhatIsStored(
                [&] { CFormStructure::DeleteForm(formTemplate->m_nFlag, entry.nForm, database); },
                gone))) {
            ++deleted;
            WriteLogRow(0, kFormTemplateLogOperation,
                        QStringLiteral("删除文档模板：") + entry.sName);
        } else {
            // Gives the row's place after the refill, which relies on the selected rows coming in
            // rising order. With rows 2, 4 and 5 selected and 4 not deletable, row 4 is kept as 3,
            // because row 2 above it is gone.
            keep << row - deleted;
        }
    }
    if (ui::StopOnEngineError([&] { RefreshList(); }))
        for (int row : keep) SelectRow(row);
}

void CQvTemplateList::PasteForm() {
    Database* database = GetDataFileDatabase();
    if (!database) return;
    QStringList rows;
    bool cut = false;
    if (ReadClipboardRows(rows, cut) != 1) return;
    const QStringList numbers = rows.front().simplified().split(u' ');
    if (numbers.size() < 2) return;
    const int flag = numbers[0].toInt();
    const int form = numbers[1].toInt();
    const QString sourcePath = GetSourceDatabase();
    // Within one file the paste makes a copy under a new number; from another file the form keeps
    // its number and may replace an existing one.
    const bool sameFile = CanonicalPath(sourcePath) == CanonicalPath(database->Name());

    CFormStructure layout;
    CPrintStyle style;
    bool found = false;
    try {
        // Owns the other file's database only inside this block, so the layout and style must be
        // read completely here. Afterwards the layout still points to the closed source until
        // SetKey below gives it this data file.
        std::unique_ptr<Database> opened;
        Database* source = database;
        if (!sameFile) {
            opened = Database::Open(sourcePath, true);
            source = opened.get();
        }
        layout.SetKey(source, flag, form);
        found = layout.Load() != 0;
        if (found) {
            layout.LoadColumns();
            layout.LoadHeadCells();
            layout.LoadNotes();
            style.Load(*source, flag, FormStyleKey(form));
        }
    } catch (const platform::db::DbException&) {
        // A source file that is gone or is no year data file holds no form to paste.
        found = false;
    }
    if (!found) {
        Message(QStringLiteral("源文档模板尚未存在盘，无法粘帖！"), QString(), MB_OK, MB_ICONSTOP);
        return;
    }

    CFormDataType* dataType = DataType();
    if (!dataType) return;
    int target = form;
    bool overwrite = false;
    FormEntryInfo existing;
    // Replacing a listed form adds no entry, so this branch does not ask whether the template
    // lists variants.
    if (!sameFile && dataType->FindForm(existing, flag, form)) {
        if (Message(QStringLiteral("该文档模扳已存在，覆盖吗？"), QString(), MB_YESNO,
                    MB_ICONQUESTION) != IDYES)
            return;
        overwrite = true;
    } else {
        CQvDocTemplate* formTemplate = dataType->FindTemplate(flag);
        if (!formTemplate) {
            Message(QStringLiteral("系统不能接受该种文档模扳！"), QString(), MB_OK, MB_ICONSTOP);
            return;
        }
        if (!formTemplate->m_bListVariants) {
            Message(QStringLiteral("系统不能产生该种文档模扳的复件！"), QString(), MB_OK,
                    MB_ICONSTOP);
            return;
        }
        if (sameFile) {
            if (formTemplate->m_entries.isEmpty()) {
                Message(QStringLiteral("文档模扳异常！"), QString(), MB_OK, MB_ICONSTOP);
                return;
            }
            // Pasting form 2 when the last entry is form 5 stores form 6, so the source form is
            // left alone.
            target = formTemplate->m_entries.last().nForm + 1;
        }
    }

    // Has to come before storing: StoreForm writes to the database and key the layout carries,
    // which until now are those of the source.
    layout.SetKey(database, flag, target);
    if (sameFile) layout.m_sTitle = PrefixedCopyTitle(layout.m_sTitle);
    // A pasted registered form stays the module's own entry, which is listed without its row.
    layout.m_nOpen = overwrite && !existing.bStoredVariant ? 0 : 1;
    // The old form goes only together with the new one's arrival.
    const auto paste = [&] {
        platform::db::Transaction transaction(*database);
        // Takes the old print style away along with the layout. When overwriting, target is still
        // the source's own number, the one FindForm matched.
        if (overwrite) CFormStructure::DeleteForm(flag, target, database);
        StoreForm(layout, style);
        transaction.Commit();
    };
    if (!ui::IsStored(
            ui::ChangeOrTellWhatIsStored(paste, [&] { return layout.IsStoredIn(*database); })))
        return;

    if (ui::StopOnEngineError([&] { RefreshList(); })) SelectForm(flag, target);
    WriteLogRow(
        0, kFormTemplateLogOperation,
        QStringLiteral("从") + sourcePath + QStringLiteral("粘贴文档模板：") + layout.m_sTitle);
}
