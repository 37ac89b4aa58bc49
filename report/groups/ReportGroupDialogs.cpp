/*
 * Lets the user open a set of reports by choosing key values, and maintains the entries and
 * formats this rests on. An entry joins a path pattern to a format, and a format owns keys, which
 * own values; the opening dialog shows one list per key and expands the pattern with the selected
 * values. Constructors build the controls, and initialisation fills them from the database. The
 * maintenance dialogs run a modal editor that saves the record itself and leaves its number in its
 * result, by which the parent reloads and selects the row.
 */
#include "report/groups/ReportGroupDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/data/SingleQueries.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/Recordset.h"
#include "ui/dialogs/CFolderBrowseDlg.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/Messages.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"
#include "ui/lists/ListSelection.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::MB_ICONSTOP;
using platform::app::MB_OK;
using platform::app::Message;
using platform::db::Recordset;

namespace {

constexpr unsigned kRowIcon = 622;

using ui::Stop;

// Reads the first column of the first row, so the query has to put its number there; a query
// without rows gives 0.
int CountOf(platform::db::Database& database, const QString& sql) {
    Recordset set(database, sql);
    return set.IsEOF() ? 0 : set.GetLong(0);
}

// A number field's value read as "%d": empty gives 0.
int NumberOf(const QString& text) {
    // Text that is no integer also gives 0, as toInt does on failure, while " 12 " gives 12.
    return text.trimmed().isEmpty() ? 0 : text.trimmed().toInt();
}

// Closes a dialog as cancelled once it is shown (from its initialisation).
void CancelSoon(CQvDlg* dialog) {
    // Ending the dialog is queued because initialisation runs before the dialog is fully up; the
    // call is carried out when the event loop next runs. The dialog is also the call's context, so
    // Qt drops it if the dialog is destroyed first.
    QMetaObject::invokeMethod(
        dialog, [dialog] { dialog->EndDialog(IDCANCEL); }, Qt::QueuedConnection);
}

}  // namespace

// --- Lists ---------------------------------------------------------------------------------

CGroupListCtrl::CGroupListCtrl(bool editable, QWidget* parent)
    : CQvListCtrl(parent), m_editable(editable) {}

// Takes out of the menu what IsCommandSupported refuses outright. Both must change together, or
// the menu would offer a command the list rejects.
void CGroupListCtrl::CustomizeContextMenu(QMenu& menu) {
    for (int id : {ui::ID_LIST_OPEN, ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE})
        ui::RemoveMenuCommand(menu, id);
    if (!m_editable)
        for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_MODIFY, ui::ID_LIST_DELETE})
            ui::RemoveMenuCommand(menu, id);
}

bool CGroupListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_LIST_OPEN:
        case ui::ID_EDIT_CUT:
        case ui::ID_EDIT_COPY:
        case ui::ID_EDIT_PASTE:
            return false;
        case ui::ID_LIST_NEW:
        case ui::ID_LIST_DELETE:
            return m_editable;
        case ui::ID_LIST_MODIFY:
            // Modifying is refused for several rows. With none selected it is still allowed here,
            // and the dialogs' handlers return when they find no row.
            return m_editable && GetSelectedCount() < 2;
        default:
            return true;
    }
}

void CGroupListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {kRowIcon};
}

// The list does not know its records: the owning dialog assigns these callbacks, and a command
// whose callback is unset does nothing.
void CGroupListCtrl::OnNew() {
    if (onNew) onNew();
}
void CGroupListCtrl::OnModify() {
    if (onModify) onModify();
}
void CGroupListCtrl::OnDelete() {
    if (onDelete) onDelete();
}

void CGroupListCtrl::SelectOnly(int row) {
    ui::SelectOnlyRow(*this, row);
}

// --- 841 -----------------------------------------------------------------------------------

CReportGroupOpenDlg::CReportGroupOpenDlg(platform::db::Database& database, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database) {
    setWindowTitle(QStringLiteral("用报表(文件)组打开"));
    auto* top = new QHBoxLayout;
    top->addWidget(ui::WithId(new QLabel(QStringLiteral("报表："), this), kReportLabel));
    m_combo = ui::WithId(new QComboBox(this), kEntries);
    top->addWidget(m_combo, 1);
    // An empty container at this point; BuildKeyLists puts one list per key into its layout
    // whenever the entry changes.
    m_band = new QWidget(this);
    auto* band = new QHBoxLayout(m_band);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(12);
    m_band->setMinimumSize(420, 220);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_band, 1);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // initialisation has to select the first entry by its own call.
    connect(m_combo, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { SelectEntry(index); });
}

bool CReportGroupOpenDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_entries = LoadGroupEntries(m_database);
    if (m_entries.isEmpty()) {
        // Without entries there is nothing to choose, so the dialog reports this and cancels
        // itself; m_current is not set to an entry on this path.
        Stop(QStringLiteral("未定义格式化报表组！"));
        CancelSoon(this);
        return true;
    }
    for (const ReportGroupEntry& entry : m_entries) m_combo->addItem(entry.name);
    m_combo->setCurrentIndex(0);
    // Clearing the current entry makes sure the next call builds the lists instead of taking entry
    // 0 for one already shown.
    m_current = -1;
    SelectEntry(0);
    return true;
}

void CReportGroupOpenDlg::SelectEntry(int index) {
    if (index < 0 || index >= m_entries.size()) return;
    // Reselecting the entry shown keeps the values chosen.
    if (m_current >= 0 && m_entries[m_current].number == m_entries[index].number) return;
    m_current = index;
    BuildKeyLists();
}

// Replaces the key lists by those of the current entry's format. It relies on m_current being a
// valid index, which SelectEntry has checked.
void CReportGroupOpenDlg::BuildKeyLists() {
    // The widgets are deleted before the records are cleared, since the records hold the pointers
    // to them. Deleting a widget also removes it from its layout.
    for (const KeyList& key : m_keys) delete key.list;
    m_keys.clear();
    const int format = m_entries[m_current].format;
    {
        // The keys are read completely within this scope, so this recordset is gone before the
        // queries for each key start.
        Recordset keys(
            m_database,
            QStringLiteral("Select N2,Trim(Na) From FMT2 Where N1=%1 Order By N2").arg(format));
        for (; !keys.IsEOF(); keys.MoveNext()) {
            KeyList key;
            key.number = keys.GetLong(0);
            key.name = keys.GetText(1);
            m_keys.append(key);
        }
    }
    auto* band = static_cast<QHBoxLayout*>(m_band->layout());
    for (int i = 0; i < m_keys.size(); ++i) {
        KeyList& key = m_keys[i];
        // Width is 7 per character of the longest value plus 40: a longest value of 10 characters
        // gives 110. A key without values counts as 6 characters and gets 82.
        key.rawWidth =
            7 * CountOf(m_database,
                        QStringLiteral("Select iif(Count(*)>0,Max(Len(Trim(Na))),6) From FMT3 "
                                       "\t\t\tWhere N1=%1 And N2=%2")
                            .arg(format)
                            .arg(key.number)) +
            40;
        Recordset values(
            m_database,
            QStringLiteral("Select N3,Trim(Na) From FMT3 Where N1=%1 And N2=%2 Order By N3")
                .arg(format)
                .arg(key.number));
        for (; !values.IsEOF(); values.MoveNext()) {
            key.valueNumbers << values.GetLong(0);
            key.values << values.GetText(1);
        }
        // The control number follows the key's position, so the lists are numbered consecutively
        // from kFirstKeyList.
        key.list = ui::WithId(new ui::ListControl(m_band), kFirstKeyList + i);
        key.list->SetViewStyle(ui::ListControl::kReportView);
        key.list->SetExtendedStyle(ui::ListControl::kGridLines | ui::ListControl::kFullRowSelect);
        key.list->InsertColumn(0, key.name, ui::ListControl::kAlignLeft, key.rawWidth);
        // Rows go in by their index in the values, and ValidateData depends on this to turn a
        // selected row back into its value.
        for (int row = 0; row < key.values.size(); ++row)
            key.list->InsertItem(row, key.values[row]);
        // The lists share the band in proportion to their longest values.
        band->addWidget(key.list, key.rawWidth);
        // Needed when the entry changes while the dialog is open: Qt does not show a child added
        // to an already visible parent by itself.
        key.list->show();
    }
}

// Turns the selections into report paths, left in m_paths for the caller. It fails when there is
// no current entry or when the expansion gives no path.
bool CReportGroupOpenDlg::ValidateData() {
    if (m_current < 0) return false;
    QList<std::pair<int, QStringList>> chosen;
    for (const KeyList& key : m_keys) {
        QStringList values;
        for (int row : key.list->GetSelectedRows()) values << key.values.value(row);
        // A key without a selection is passed on too, with an empty value list, so each key of the
        // format reaches the expansion.
        chosen.append({key.number, values});
    }
    m_paths = ExpandGroupPaths(m_entries[m_current].path, chosen);
    if (m_paths.isEmpty()) {
        Stop(QStringLiteral("没有选择报表！"));
        return false;
    }
    return true;
}

// --- 842 -----------------------------------------------------------------------------------

CReportGroupListDlg::CReportGroupListDlg(platform::db::Database& database, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database) {
    setWindowTitle(QStringLiteral("报表(文件)组"));
    m_list = ui::WithId(new CGroupListCtrl(true, this), kList);
    m_list->setMinimumSize(640, 300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(ui::MakeButtonRow(this, {{IDOK, QStringLiteral("关闭")}}));
    // The list only forwards its commands; this dialog owns the records and does the work.
    m_list->onNew = [this] { OnNew(); };
    m_list->onModify = [this] { OnModify(); };
    m_list->onDelete = [this] { OnDelete(); };
}

bool CReportGroupListDlg::OnInitDialog() {
    m_list->InitList();
    m_list->InsertColumns({QStringLiteral("序号"), QStringLiteral("表名"), QStringLiteral("组格式"),
                           QStringLiteral("路径格式")},
                          {50, 200, 80, 300});
    m_list->AddExtendedStyle(0x21);
    CQvDlg::OnInitDialog();
    // No entry is to be selected at first; entry numbers accepted by the editor are zero or more,
    // so -1 matches none of them.
    Reload(-1);
    return true;
}

// Reads the entries again and rebuilds the list in the same order, so a row index is valid for
// both m_rows and the list. The selection is found by number because a change may have moved the
// entry to another row.
void CReportGroupListDlg::Reload(int selectNumber) {
    m_rows = LoadListedGroupEntries(m_database);
    m_list->DeleteAllItems();
    int select = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        const ReportGroupEntry& entry = m_rows[i];
        m_list->AppendRow({QString::number(entry.number), entry.name, entry.formatName, entry.path},
                          0);
        if (entry.number == selectNumber) select = i;
    }
    m_list->SelectOnly(select);
}

// Returns the saved number, or -1 on cancel, which is unambiguous because the editor refuses
// negative numbers. The editor copies from the row in its constructor and does not keep the
// pointer.
int CReportGroupListDlg::RunEntryDialog(bool add, int row) {
    CReportGroupEntryDlg dialog(m_database, add, row >= 0 ? &m_rows[row] : nullptr, this);
    return dialog.DoModal() == IDOK ? dialog.m_result : -1;
}

void CReportGroupListDlg::OnNew() {
    // The editor opens again after each saved entry until it is cancelled. The last row serves as
    // the template, so after numbers 1, 2 and 5 it proposes 6; an empty list gives index -1 and
    // thus no template.
    for (;;) {
        const int number = RunEntryDialog(true, int(m_rows.size()) - 1);
        if (number < 0) return;
        Reload(number);
    }
}

void CReportGroupListDlg::OnModify() {
    const int row = m_list->GetFirstSelected();
    if (row < 0) return;
    const int number = RunEntryDialog(false, row);
    // The number may have been edited, so the row is selected by the number returned, not by the
    // old one.
    if (number >= 0) Reload(number);
}

void CReportGroupListDlg::OnDelete() {
    const int row = m_list->GetFirstSelected();
    if (row < 0) return;
    try {
        DeleteGroupEntry(m_database, m_rows[row].number);
    } catch (const platform::db::DbException& error) {
        Stop(platform::db::EngineErrorText(error));
        return;
    }
    // The remaining entries are read first to find which number now stands at the deleted row's
    // place. Deleting row 3 of four leaves three, so row 2 is selected; with none left, -1 selects
    // nothing.
    m_rows = LoadListedGroupEntries(m_database);
    const int select = qMin(row, int(m_rows.size()) - 1);
    Reload(select >= 0 ? m_rows[select].number : -1);
}

// --- 843 -----------------------------------------------------------------------------------

CReportGroupEntryDlg::CReportGroupEntryDlg(platform::db::Database& database, bool add,
                                           const ReportGroupEntry* row, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_bAdd(add), m_database(database) {
    setWindowTitle(add ? QStringLiteral("增加格式组报表") : QStringLiteral("修改格式组报表"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("序号："), ui::WithId(new CMaskedEdit(this), kNumber));
    form->addRow(QStringLiteral("表名："), ui::WithId(new CMaskedEdit(this), kName));
    m_combo = ui::WithId(new QComboBox(this), kFormat);
    form->addRow(QStringLiteral("组格式："), m_combo);
    auto* path = new QHBoxLayout;
    path->addWidget(ui::WithId(new CMaskedEdit(this), kPath), 1);
    auto* browse = ui::WithId(new QPushButton(QStringLiteral("浏览路径..."), this), kBrowse);
    // Keeps the browse button from acting as the dialog's default button, so Enter stays with the
    // confirm button.
    browse->setAutoDefault(false);
    path->addWidget(browse);
    form->addRow(QStringLiteral("路径格式："), path);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
    GetDlgItem(kPath)->setMinimumWidth(360);
    if (row) {
        // The number from before any edit is kept apart, because saving passes it along with the
        // new number.
        m_oldNumber = row->number;
        // When adding, the given row is a template: its name, path and format are taken over and
        // its number raised by one, so 7 proposes 8. When modifying, the number stays.
        m_number = QString::number(add ? row->number + 1 : row->number);
        m_name = row->name;
        m_path = row->path;
        m_format = row->format;
    }
    connect(browse, &QPushButton::clicked, this, [this] {
        // The typed texts are stored first because the update afterwards writes all three fields
        // back from the members; without this, an unsaved number or name would be lost.
        UpdateData(true);
        const QString folder = BrowseFolder(m_path);
        // Empty text means the browser was cancelled, and the path stays as it was.
        if (folder.isEmpty()) return;
        m_path = folder;
        UpdateData(false);
    });
}

QString CReportGroupEntryDlg::BrowseFolder(const QString& start) {
    CFolderBrowseDlg browser(start, this);
    return browser.DoModal() == IDOK ? browser.GetFolder() : QString();
}

bool CReportGroupEntryDlg::OnInitDialog() {
    GetDlgItemAs<CMaskedEdit>(kNumber)->SetFilter(QStringLiteral("STRING DIGIT"), 3);
    GetDlgItemAs<CMaskedEdit>(kName)->SetFilter(QStringLiteral("MDBSTRING"), 250);
    // "/" separates the folders of a path here, so it stays allowed.
    GetDlgItemAs<CMaskedEdit>(kPath)->SetFilter(QStringLiteral("STRING NOT *?\"'|"), 250);
    {
        // Format numbers and combo items are filled side by side, so a combo index is also an
        // index into m_formats.
        Recordset formats(m_database, QStringLiteral("Select N1,trim(Na) From FMT1 Order By N1"));
        for (; !formats.IsEOF(); formats.MoveNext()) {
            m_formats << formats.GetLong(0);
            m_combo->addItem(formats.GetText(1));
        }
    }
    CQvDlg::OnInitDialog();
    if (m_formats.isEmpty()) {
        Stop(QStringLiteral("未定义报表格式组！"));
        CancelSoon(this);
        return true;
    }
    // A format that is not in the list, as for a new entry without a template, falls back to the
    // first one.
    const int index = m_formats.indexOf(m_format);
    m_combo->setCurrentIndex(index >= 0 ? index : 0);
    return true;
}

void CReportGroupEntryDlg::DoDataExchange(bool save) {
    ExchangeText(save, kNumber, m_number);
    ExchangeText(save, kName, m_name);
    ExchangeText(save, kPath, m_path);
    // Only the saving direction touches the combo; its starting choice is made in initialisation,
    // once the formats are loaded. With nothing selected, the format becomes -1.
    if (save) m_format = m_formats.value(m_combo->currentIndex(), -1);
}

// Checks the fields, then writes the record at once, so the dialog closes as confirmed only after
// a successful save. A refused field keeps it open for correction.
bool CReportGroupEntryDlg::ValidateData() {
    // Without any format the combo has no current item; initialisation has already told the user,
    // so no message appears here.
    if (m_combo->currentIndex() < 0) return false;
    const int number = NumberOf(m_number);
    if (number < 0) return RefuseAt(kNumber, QStringLiteral("报表序号应不小于零！"));
    const QString name = m_name.trimmed();
    const QString path = m_path.trimmed();
    if (name.isEmpty()) return RefuseAt(kName, QStringLiteral("未入报表名！"));
    if (path.isEmpty()) return RefuseAt(kPath, QStringLiteral("未入报表路径格式！"));
    int saved = 0;
    try {
        // A result of zero is treated below as a number already taken, while database errors
        // arrive as exceptions and are shown at the number field.
        saved = SaveGroupEntry(m_database, m_bAdd, m_oldNumber, {number, m_format, name, path, {}});
    } catch (const platform::db::DbException& error) {
        return RefuseAt(kNumber, platform::db::EngineErrorText(error));
    }
    if (!saved) return RefuseAt(kNumber, QStringLiteral("报表序号重复！"));
    // Read by the list dialog after confirmation to select the saved row.
    m_result = number;
    return true;
}

// --- 844 -----------------------------------------------------------------------------------

CGroupFormatDlg::CGroupFormatDlg(platform::db::Database& database, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database) {
    // Builds three alike lists, from left to right formats, keys and values. Their position is the
    // level, 0 to 2, by which the other methods address lists, items and records.
    setWindowTitle(QStringLiteral("报表(文件)组格式"));
    auto* lists = new QHBoxLayout;
    const int ids[] = {kFormats, kKeys, kValues};
    const char16_t* captions[] = {u"格式：", u"关键字：", u"值："};
    for (int level = 0; level < 3; ++level) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromUtf16(captions[level]), this));
        auto* list = ui::WithId(new CGroupListCtrl(true, this), ids[level]);
        // The next list shows the children of one parent, so more than one selected row would be
        // ambiguous.
        list->SetSingleSelection(true);
        list->setMinimumSize(level == 2 ? 330 : 190, 260);
        list->onNew = [this, level] { OnNew(level); };
        list->onModify = [this, level] { OnModify(level); };
        list->onDelete = [this, level] { OnDelete(level); };
        column->addWidget(list, 1);
        lists->addLayout(column, level == 2 ? 2 : 1);
        m_lists[level] = list;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(ui::MakeButtonRow(this, {{IDOK, QStringLiteral("关闭")}}));
}

bool CGroupFormatDlg::OnInitDialog() {
    for (int level = 0; level < 3; ++level) {
        CGroupListCtrl* list = m_lists[level];
        list->InitList();
        list->InsertColumns({QStringLiteral("序号"), QStringLiteral("名称")},
                            {50, level == 2 ? 280 : 140});
        list->AddExtendedStyle(0x21);
        // A change of selection refills the lists below.
        connect(list->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, level] {
                    // Fill changes the selection itself and then refills the lower lists, so its
                    // own signals are ignored; otherwise lists would be filled again halfway
                    // through. The last level has nothing below it.
                    if (!m_filling && level < 2) Fill(level + 1);
                });
    }
    CQvDlg::OnInitDialog();
    // Filling the first level runs on through the two below it.
    Fill(0);
    return true;
}

// Gives the number of the selected record, not its row, and -1 without one. The bound check covers
// a selected row that has no matching item.
int CGroupFormatDlg::Selected(int level) const {
    const int row = m_lists[level]->GetFirstSelected();
    return row >= 0 && row < m_items[level].size() ? m_items[level][row].number : -1;
}

// Refills one level and then those below it. The lists above keep their selection, which tells
// whose children to load.
void CGroupFormatDlg::Fill(int level, int selectNumber) {
    m_filling = true;
    const int f = level > 0 ? Selected(0) : -1;
    const int k = level > 1 ? Selected(1) : -1;
    m_items[level].clear();
    // A level is loaded only when its parents are selected; otherwise the list stays empty, so a
    // format without keys also clears the values.
    if (level == 0 || (level == 1 && f >= 0) || (level == 2 && f >= 0 && k >= 0))
        m_items[level] = LoadGroupFormatItems(m_database, level, f, k);
    CGroupListCtrl* list = m_lists[level];
    list->DeleteAllItems();
    // The first row is selected unless the wanted number is found, so that the lists below have a
    // parent to show.
    int select = m_items[level].isEmpty() ? -1 : 0;
    for (int i = 0; i < m_items[level].size(); ++i) {
        list->AppendRow({QString::number(m_items[level][i].number), m_items[level][i].name}, 0);
        if (m_items[level][i].number == selectNumber) select = i;
    }
    // Has to precede the call for the next level, which reads this selection to find its parent.
    list->SelectOnly(select);
    m_filling = false;
    if (level < 2) Fill(level + 1);
}

// Passes the selected numbers of all three levels; the editor uses the upper ones as parents and
// the row only to preset its fields.
int CGroupFormatDlg::RunItemDialog(int level, bool add, int row) {
    CGroupFormatItemDlg dialog(m_database, add, level, Selected(0), Selected(1), Selected(2),
                               row >= 0 ? &m_items[level][row] : nullptr, this);
    return dialog.DoModal() == IDOK ? dialog.m_result : -1;
}

void CGroupFormatDlg::OnNew(int level) {
    // Offers another new item after each save, with the last item as template, until the editor is
    // cancelled. Filling from this level down leaves the parent selection alone, so the new items
    // share one parent.
    for (;;) {
        const int number = RunItemDialog(level, true, int(m_items[level].size()) - 1);
        if (number < 0) return;
        Fill(level, number);
    }
}

void CGroupFormatDlg::OnModify(int level) {
    const int row = m_lists[level]->GetFirstSelected();
    if (row < 0) return;
    const int number = RunItemDialog(level, false, row);
    if (number >= 0) Fill(level, number);
}

void CGroupFormatDlg::OnDelete(int level) {
    const int row = m_lists[level]->GetFirstSelected();
    if (row < 0) return;
    const int f = Selected(0);
    const int k = Selected(1);
    // A key cannot be deleted without its format, nor a value without its format and key, because
    // those numbers are part of what identifies it.
    if ((level >= 1 && f < 0) || (level == 2 && k < 0)) return;
    const int number = m_items[level][row].number;
    bool deleted = false;
    try {
        // The number goes into the position of its own level, with the parents before it and -1
        // after it: for a key, the format, then the key's number, then -1.
        deleted = level == 0   ? DeleteGroupFormatItem(m_database, 0, number, -1, -1)
                  : level == 1 ? DeleteGroupFormatItem(m_database, 1, f, number, -1)
                               : DeleteGroupFormatItem(m_database, 2, f, k, number);
    } catch (const platform::db::DbException& error) {
        Stop(platform::db::EngineErrorText(error));
        return;
    }
    // A refusal comes back as false, not as an exception: the item is still in use, so the list is
    // left unchanged.
    if (!deleted) {
        Stop(QStringLiteral("该报表组格式已被引用！"));
        return;
    }
    // The selection moves to the item now at the deleted row, or to the last one. Deleting row 2
    // of three leaves two, so row 1 is taken; the number is looked up because Fill selects by
    // number.
    const QList<GroupFormatItem> left = LoadGroupFormatItems(m_database, level, f, k);
    const int select = qMin(row, int(left.size()) - 1);
    Fill(level, select >= 0 ? left[select].number : -1);
}

// --- 845 -----------------------------------------------------------------------------------

CGroupFormatItemDlg::CGroupFormatItemDlg(platform::db::Database& database, bool add, int level,
                                         int f, int k, int v, const GroupFormatItem* row,
                                         QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_database(database),
      m_bAdd(add),
      m_level(level),
      m_f(f),
      m_k(k),
      m_v(v) {
    setWindowTitle(add ? QStringLiteral("增加") : QStringLiteral("修改"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("序号："), ui::WithId(new CMaskedEdit(this), kNumber));
    form->addRow(QStringLiteral("名称："), ui::WithId(new CMaskedEdit(this), kName));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
    // Presets the fields from the row; when adding, its number is raised by one, so a template
    // numbered 4 proposes 5. Without a row both fields start empty.
    if (row) {
        m_name = row->name;
        m_number = QString::number(add ? row->number + 1 : row->number);
    }
}

bool CGroupFormatItemDlg::OnInitDialog() {
    GetDlgItemAs<CMaskedEdit>(kNumber)->SetFilter(QStringLiteral("STRING DIGIT"), 3);
    GetDlgItemAs<CMaskedEdit>(kName)->SetFilter(QStringLiteral("MDBSTRING"), 100);
    return CQvDlg::OnInitDialog();
}

void CGroupFormatItemDlg::DoDataExchange(bool save) {
    ExchangeText(save, kNumber, m_number);
    ExchangeText(save, kName, m_name);
}

// Checks and saves in one step, so confirming succeeds only once the item is stored. An empty
// number field passes as 0.
bool CGroupFormatItemDlg::ValidateData() {
    const int n = NumberOf(m_number);
    if (n < 0) return RefuseAt(kNumber, QStringLiteral("报表序号应不小于零！"));
    const QString name = m_name.trimmed();
    if (name.isEmpty()) return RefuseAt(kName, QStringLiteral("未入名称！"));
    // A key needs a format, and a value needs a key as well; this occurs when adding to a list
    // whose parent has no selection. No input here could mend that, so the dialog is cancelled
    // through the queue.
    if ((m_level >= 1 && m_f < 0) || (m_level == 2 && m_k < 0)) {
        CancelSoon(this);
        return false;
    }
    int saved = 0;
    try {
        // The parents and the number selected at opening go along with the new number and name;
        // zero returned is reported as a number already in use.
        saved = SaveGroupFormatItem(m_database, m_level, m_bAdd, m_f, m_k, m_v, n, name);
    } catch (const platform::db::DbException& error) {
        return RefuseAt(kNumber, platform::db::EngineErrorText(error));
    }
    if (!saved) return RefuseAt(kNumber, QStringLiteral("序号重复！"));
    // The format dialog reads this after confirmation and selects the item by it, even if the
    // number was changed.
    m_result = n;
    return true;
}
