/*
 * Runs a dialog of two linked lists: the entry templates on top and the lines of the one selected
 * template below. The link is the dialog's shown template number: selecting in the upper list sets
 * it, and the lower list loads, adds, deletes and pastes its lines under that number. The dialog
 * buttons are sent as commands to whichever list last had the focus. After a change both lists
 * reload from the database, because the handlers use a list row as the index into the loaded
 * records. The edit right is read once when the dialog opens and tested again in the handlers that
 * change data.
 */
#include "ledger/templates/EntryTemplateDlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ledger/templates/EntryTemplateEditDlgs.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ClipboardRows.h"
#include "ui/lists/ListMenus.h"
#include "ui/lists/ListSelection.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;

namespace {

// Serves both as the module of the right check and as the module of the log rows.
constexpr int kLedger = 1;
constexpr int kTemplateOperation = 3;

// Both paths are made absolute first, so a relative and a full spelling of one file match, and
// case is ignored: "Data/a.dat" equals "data/A.DAT".
bool SameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(),
                                                   Qt::CaseInsensitive) == 0;
}

// The walk starts at the widget itself, so a list counts as its own descendant. A null widget, as
// when the focus leaves the application, gives false.
bool IsDescendant(const QWidget* widget, const QWidget* ancestor) {
    for (; widget; widget = widget->parentWidget())
        if (widget == ancestor) return true;
    return false;
}

// The source year data file of a paste: this file's own connection when it names it, else a
// connection of its own for the paste. Null after the engine's error was shown.
std::unique_ptr<platform::db::Database> OpenSource(const QString& path, platform::db::Database& own,
                                                   platform::db::Database*& source) {
    // The return value only owns a connection opened here, and is null for the own file too.
    // Callers therefore test source, not the returned pointer, to see whether they can go on.
    source = &own;
    if (SameFile(path, own.Name())) return nullptr;
    try {
        auto opened = platform::db::Database::Open(path);
        // The plain pointer stays valid after the return because only the ownership moves, not the
        // database object.
        source = opened.get();
        return opened;
    } catch (const platform::db::DbException& error) {
        // Source was preset to the own file; without this reset a failed open would look like a
        // paste from that file.
        source = nullptr;
        platform::app::Message(platform::db::EngineErrorText(error), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return nullptr;
    }
}

}  // namespace

// --- Template list ---------------------------------------------------------------------------

CEntryTemplateListCtrl::CEntryTemplateListCtrl(CEntryTemplateDlg& dialog)
    : CQvListCtrl(&dialog), m_dialog(dialog) {}

QString CEntryTemplateListCtrl::GetSettingsDatabase() {
    return m_dialog.Db().Name();
}

// Keeps list row i and m_rows[i] the same template, which the handlers rely on. The values follow
// the column order set in OnInitDialog.
void CEntryTemplateListCtrl::Fill() {
    m_rows.RemoveAll();
    ListEntryTemplates(m_rows, m_dialog.Db());
    DeleteAllItems();
    for (int i = 0; i < m_rows.GetSize(); ++i)
        AppendRow({m_rows[i].N, m_rows[i].NA, QString::number(m_rows[i].bz)}, 0);
}

// Clamps only at the top: row 7 in a list of 5 becomes 4, and an empty list passes -1 on.
void CEntryTemplateListCtrl::SelectOnly(int row) {
    ui::SelectOnlyRow(*this, std::min(row, GetItemCount() - 1));
}

// In pick mode opening a template chooses it for a voucher instead of editing it, so the menu text
// changes with it.
void CEntryTemplateListCtrl::CustomizeContextMenu(QMenu& menu) {
    ui::RemoveMenuCommand(menu, ui::ID_EDIT_CUT);
    if (m_dialog.IsPickMode())
        if (QAction* open = ui::FindMenuCommand(menu, ui::ID_LIST_OPEN))
            open->setText(QStringLiteral("利用模板生成凭证(&O)"));
}

// Opening stays possible without the edit right in pick mode, since choosing changes no data.
// Commands not listed here, such as copying, need no right.
bool CEntryTemplateListCtrl::IsCommandSupported(int id) {
    const bool edit = m_dialog.HasEditRight();
    switch (id) {
        case ui::ID_LIST_NEW:
        case ui::ID_LIST_DELETE:
        case ui::ID_EDIT_PASTE:
            return edit;
        case ui::ID_LIST_OPEN:
            return GetSelectedCount() == 1 && (edit || m_dialog.IsPickMode());
        case ui::ID_LIST_MODIFY:
            return edit && GetSelectedCount() == 1;
        case ui::ID_EDIT_CUT:
            return false;
        default:
            return true;
    }
}

void CEntryTemplateListCtrl::OnNew() {
    if (!m_dialog.HasEditRight()) return;
    // The new template starts from a copy of the first selected row, else of the last row, else
    // from an empty record.
    const int first = GetFirstSelected();
    if (first >= 0 && first < m_rows.GetSize())
        m_current = m_rows[first];
    else if (m_rows.GetSize() > 0)
        m_current = m_rows[m_rows.GetSize() - 1];
    else
        m_current.Clear();
    // One template after another until the user cancels.
    for (;;) {
        CEntryTemplateEditDlg edit(m_dialog.Db(), m_current, true, &m_dialog);
        if (edit.DoModal() != IDOK) break;
        // Nothing is stored in this handler; after IDOK it only reads the list again and moves to
        // the number that was entered.
        Fill();
        SelectOnly(FindEntryTemplateIndex(edit.m_record.N, m_rows));
        m_dialog.ShowTemplate(edit.m_record.N);
        // The record just added becomes the starting values of the next round.
        m_current = edit.m_record;
    }
    m_dialog.UpdateButtons();
}

void CEntryTemplateListCtrl::OnOpen() {
    if (GetSelectedCount() != 1) return;
    if (m_dialog.IsPickMode()) {
        const int row = GetFirstSelected();
        if (row >= 0 && row < m_rows.GetSize()) m_dialog.Choose(m_rows[row].N);
        return;
    }
    OnModify();
}

void CEntryTemplateListCtrl::OnModify() {
    if (!m_dialog.HasEditRight()) return;
    const int row = GetFirstSelected();
    if (row < 0 || row >= m_rows.GetSize()) return;
    // A copy, not a reference: it is compared after the dialog closes.
    const EntryTemplateRecord before = m_rows[row];
    CEntryTemplateEditDlg edit(m_dialog.Db(), before, false, &m_dialog);
    // IDOK without a changed field skips the reload, so both lists stay as they are.
    if (edit.DoModal() == IDOK && !(edit.m_record == before)) {
        Fill();
        SelectOnly(FindEntryTemplateIndex(edit.m_record.N, m_rows));
        // Needed even when the number stayed the same: TemplateSelectionChanged skips a number
        // already shown, so a changed name would not reach the caption.
        m_dialog.ShowTemplate(edit.m_record.N);
    }
    m_dialog.UpdateButtons();
}

void CEntryTemplateListCtrl::OnDelete() {
    if (!m_dialog.HasEditRight()) return;
    QList<int> rows;
    if (GetSelectedIndices(rows) == 0) return;
    QString note = QStringLiteral("删除分录模板：");
    int deleted = 0;
    // m_rows is left alone until Fill, so the selected indices and the names for the note stay
    // right while the templates are being deleted.
    for (int row : rows) {
        if (row >= m_rows.GetSize()) continue;
        DeleteEntryTemplate(m_rows[row].N, m_dialog.Db());
        note += m_rows[row].NA + u' ';
        ++deleted;
    }
    Fill();
    WriteLogRow(kLedger, kTemplateOperation, note);
    // With no template left the dialog closes as cancelled, and the selection and button updates
    // below are skipped.
    if (GetItemCount() == 0) {
        m_dialog.EndDialog(IDCANCEL);
        return;
    }
    SelectOnly(deleted);
    // The template shown so far may be among the deleted ones, so the caption and the lines are
    // matched to the new selection.
    m_dialog.TemplateSelectionChanged();
    m_dialog.UpdateButtons();
}

void CEntryTemplateListCtrl::OnPaste() {
    if (!m_dialog.HasEditRight()) return;
    QStringList numbers;
    bool cut = false;
    if (ReadClipboardRows(numbers, cut) == 0) return;
    const QString path = GetSourceDatabase();
    // Whole templates can only come from another data file. Lines have no such limit, see the
    // paste of the line list.
    if (SameFile(path, m_dialog.Db().Name())) {
        platform::app::Message(QStringLiteral("不能就地粘贴！"));
        return;
    }
    platform::db::Database* source = nullptr;
    // Must live until the copying is done, because source may point into the connection it owns.
    const auto opened = OpenSource(path, m_dialog.Db(), source);
    if (!source) return;
    for (const QString& number : numbers) CopyEntryTemplate(number, m_dialog.Db(), *source);
    Fill();
    if (GetItemCount() > 0) {
        const QString last = numbers.isEmpty() ? QString() : numbers.back();
        SelectOnly(FindEntryTemplateIndex(last, m_rows));
        m_dialog.ShowTemplate(m_rows[FindEntryTemplateIndex(last, m_rows)].N);
        WriteLogRow(kLedger, kTemplateOperation,
                    QStringLiteral("从") + path + QStringLiteral("粘贴凭证分录模板"));
    }
    m_dialog.UpdateButtons();
}

// --- Line list -------------------------------------------------------------------------------

CEntryTemplateLineListCtrl::CEntryTemplateLineListCtrl(CEntryTemplateDlg& dialog)
    : CQvListCtrl(&dialog), m_dialog(dialog) {}

QString CEntryTemplateLineListCtrl::GetSettingsDatabase() {
    return m_dialog.Db().Name();
}

// Clears before testing the shown template, so the list is left empty when none or several
// templates are selected.
void CEntryTemplateLineListCtrl::Fill() {
    m_rows.RemoveAll();
    DeleteAllItems();
    if (m_dialog.ShownTemplate().isEmpty()) return;
    LoadEntryTemplateLines(m_dialog.ShownTemplate(), m_rows, m_dialog.Db());
    for (int i = 0; i < m_rows.GetSize(); ++i) {
        const EntryTemplateLineRecord& line = m_rows[i];
        // Only a direction of -1 shows as credit; every other value, 0 included, shows as debit.
        AppendRow({line.RN, line.MRY, line.KNO,
                   line.direction == -1 ? QStringLiteral("贷") : QStringLiteral("借"), line.FML,
                   line.FMLNU},
                  0);
    }
}

void CEntryTemplateLineListCtrl::SelectOnly(int row) {
    ui::SelectOnlyRow(*this, std::min(row, GetItemCount() - 1));
}

void CEntryTemplateLineListCtrl::CustomizeContextMenu(QMenu& menu) {
    ui::RemoveMenuCommand(menu, ui::ID_EDIT_CUT);
}

bool CEntryTemplateLineListCtrl::IsCommandSupported(int id) {
    const bool edit = m_dialog.HasEditRight();
    // A line belongs to one template, so adding, pasting and editing depend on the selection in
    // the other list as well as on this one.
    const bool oneTemplate = m_dialog.Templates().GetSelectedCount() == 1;
    switch (id) {
        case ui::ID_LIST_NEW:
        case ui::ID_EDIT_PASTE:
            return edit && oneTemplate;
        case ui::ID_LIST_OPEN:
        case ui::ID_LIST_MODIFY:
            return edit && oneTemplate && GetSelectedCount() == 1;
        case ui::ID_LIST_DELETE:
            return edit;
        case ui::ID_EDIT_CUT:
            return false;
        default:
            return true;
    }
}

void CEntryTemplateLineListCtrl::OnNew() {
    // An empty shown template means there is no single template the new line could go to.
    if (!m_dialog.HasEditRight() || m_dialog.ShownTemplate().isEmpty()) return;
    const int first = GetFirstSelected();
    if (first >= 0 && first < m_rows.GetSize())
        m_current = m_rows[first];
    else if (m_rows.GetSize() > 0)
        m_current = m_rows[m_rows.GetSize() - 1];
    else
        m_current.Clear();
    for (;;) {
        CEntryTemplateLineEditDlg edit(m_dialog.Db(), m_dialog.ShownTemplate(), m_current, true,
                                       &m_dialog);
        if (edit.DoModal() != IDOK) break;
        Fill();
        SelectOnly(FindEntryTemplateLineIndex(edit.m_line.RN, m_rows));
        // The line just added becomes the starting values of the next one, until the user cancels.
        m_current = edit.m_line;
    }
    m_dialog.UpdateButtons();
}

void CEntryTemplateLineListCtrl::OnModify() {
    if (!m_dialog.HasEditRight() || m_dialog.ShownTemplate().isEmpty()) return;
    const int row = GetFirstSelected();
    if (row < 0 || row >= m_rows.GetSize()) return;
    const EntryTemplateLineRecord before = m_rows[row];
    CEntryTemplateLineEditDlg edit(m_dialog.Db(), m_dialog.ShownTemplate(), before, false,
                                   &m_dialog);
    // As with templates, only a really changed line causes a reload. The caption holds no line
    // data and needs no refresh.
    if (edit.DoModal() == IDOK && !(edit.m_line == before)) {
        Fill();
        SelectOnly(FindEntryTemplateLineIndex(edit.m_line.RN, m_rows));
    }
    m_dialog.UpdateButtons();
}

void CEntryTemplateLineListCtrl::OnDelete() {
    if (!m_dialog.HasEditRight()) return;
    QList<int> rows;
    if (GetSelectedIndices(rows) == 0) return;
    // A line is identified by template number and RN together. The indices stay valid because
    // m_rows is not reloaded before the loop ends.
    for (int row : rows)
        if (row < m_rows.GetSize())
            DeleteEntryTemplateLine(m_dialog.ShownTemplate(), m_rows[row].RN, m_dialog.Db());
    Fill();
    SelectOnly(GetItemCount() - 1);
    WriteLogRow(kLedger, kTemplateOperation, QStringLiteral("删除凭证分录模板记录"));
    m_dialog.UpdateButtons();
}

void CEntryTemplateLineListCtrl::OnCopy() {
    QList<int> rows;
    if (GetSelectedIndices(rows) == 0 || m_dialog.ShownTemplate().isEmpty()) return;
    QStringList texts{m_dialog.ShownTemplate()};
    for (int row : rows)
        if (row < m_rows.GetSize()) texts << m_rows[row].RN;
    ui::WriteClipboardRows(kClipboardFormat, false, m_dialog.Db().Name(), texts);
}

void CEntryTemplateLineListCtrl::OnPaste() {
    if (!m_dialog.HasEditRight() || m_dialog.ShownTemplate().isEmpty()) return;
    QStringList rows;
    bool cut = false;
    // Fewer than two entries cannot hold a template number and at least one line.
    if (ReadClipboardRows(rows, cut) < 2) return;
    const QString path = GetSourceDatabase();
    platform::db::Database* source = nullptr;
    // The own file is accepted here, so lines can be copied between templates of one data file;
    // then opened is null and source is the dialog's database.
    const auto opened = OpenSource(path, m_dialog.Db(), source);
    if (!source) return;
    // Removes the template number, so that only line numbers remain for the loop and for the
    // selection of the last pasted line.
    const QString sourceTemplate = rows.takeFirst();
    for (const QString& line : rows)
        CopyEntryTemplateLine(m_dialog.ShownTemplate(), m_dialog.Db(), sourceTemplate, line,
                              *source);
    Fill();
    if (GetItemCount() > 0) {
        SelectOnly(FindEntryTemplateLineIndex(rows.back(), m_rows));
        WriteLogRow(kLedger, kTemplateOperation,
                    QStringLiteral("从") + path + QStringLiteral("粘贴凭证分录模板记录"));
    }
    m_dialog.UpdateButtons();
}

// --- Dialog ----------------------------------------------------------------------------------

CEntryTemplateDlg::CEntryTemplateDlg(platform::db::Database& db, bool pickMode, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_db(db), m_pickMode(pickMode) {
    setWindowTitle(QStringLiteral("模板及分录取数公式定义..."));
    m_templates = ui::WithId(new CEntryTemplateListCtrl(*this), kTemplates);
    m_lines = ui::WithId(new CEntryTemplateLineListCtrl(*this), kLines);
    m_caption = ui::WithId(new QLabel(this), kCaption);
    m_indicator = ui::WithId(new QLabel(this), kIndicator);
    m_indicator->setFixedSize(29, 29);
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(m_indicator);
    captionRow->addWidget(m_caption, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_templates, 2);
    layout->addLayout(captionRow);
    layout->addWidget(m_lines, 3);
    layout->addLayout(ui::MakeButtonRow(this, {{kNew, QStringLiteral("&A.新增")},
                                               {kModify, QStringLiteral("&M.修改")},
                                               {kDelete, QStringLiteral("&D.删除")},
                                               {IDOK, QStringLiteral("&O.打开")},
                                               {IDCANCEL, QStringLiteral("&X.关闭")}}));
    resize(760, 480);
    // The target list is looked up at the click, not when connecting. The buttons must already
    // exist here, as they are found by their id.
    const auto command = [this](int button, int id) {
        connect(GetDlgItemAs<QPushButton>(button), &QPushButton::clicked, this, [this, id] {
            CQvListCtrl& list = m_lineListActive ? static_cast<CQvListCtrl&>(*m_lines)
                                                 : static_cast<CQvListCtrl&>(*m_templates);
            // The click may have moved the focus to the button; this gives it back to the list
            // before the command runs.
            list.setFocus();
            list.SendCommand(id);
        });
    };
    command(kNew, ui::ID_LIST_NEW);
    command(kModify, ui::ID_LIST_MODIFY);
    command(kDelete, ui::ID_LIST_DELETE);
    // Only focus inside one of the lists switches the active one. Focus on a button belongs to
    // neither, so the list used before the click stays the target.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (IsDescendant(now, m_templates)) SetActiveList(false);
        if (IsDescendant(now, m_lines)) SetActiveList(true);
    });
    for (CQvListCtrl* list :
         {static_cast<CQvListCtrl*>(m_templates), static_cast<CQvListCtrl*>(m_lines)})
        if (QTreeView* view = list->ReportView())
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this, list] {
                        // The lines are reloaded before the buttons are updated, so the button
                        // state counts the selection as it is after the reload.
                        if (list == m_templates) TemplateSelectionChanged();
                        UpdateButtons();
                    });
}

// Qt would drop this connection only in the QObject destructor, after the members of this class
// are gone, so it is cut here first.
CEntryTemplateDlg::~CEntryTemplateDlg() {
    // Hiding and tearing down the window moves the focus: nothing of this class may answer then.
    disconnect(qApp, nullptr, this, nullptr);
}

bool CEntryTemplateDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // Until this point the right is false and UpdateButtons returns at once, so it has to be read
    // before the lists are filled.
    m_editRight = HasModuleRight(kLedger, QStringLiteral("22"));
    m_templates->InitList();
    m_templates->InsertColumns(
        {QStringLiteral("模板序号"), QStringLiteral("模板名称"), QStringLiteral("取数标志")},
        {80, 280, 140});
    m_templates->AddExtendedStyle(0x21);
    m_lines->InitList();
    // The six columns must keep the order in which the line list appends its values.
    m_lines->InsertColumns({QStringLiteral("序号"), QStringLiteral("摘   要"),
                            QStringLiteral("会计科目"), QStringLiteral("借/贷"),
                            QStringLiteral("金额取数公式"), QStringLiteral("取数量外币数公式")},
                           {50, 150, 150, 50, 110, 120});
    m_lines->AddExtendedStyle(0x21);
    m_templates->Fill();
    if (m_templates->GetItemCount() > 0) m_templates->SelectOnly(0);
    // Also covers an empty template list, where no selection signal comes. If the signal has
    // already shown the first template, the equal number prevents a second load.
    TemplateSelectionChanged();
    // Without the right these three stay disabled for good, because UpdateButtons never touches
    // them then. The open button is left usable for pick mode.
    for (int id : {kNew, kModify, kDelete}) GetDlgItem(id)->setEnabled(m_editRight);
    m_templates->setFocus();
    // Set directly, since setFocus in a window that is not yet active need not report a focus
    // change.
    SetActiveList(false);
    return true;
}

void CEntryTemplateDlg::TemplateSelectionChanged() {
    // No selection and several selected are treated alike. The shown number is cleared before
    // Fill, which tests it to leave the list empty.
    if (m_templates->GetSelectedCount() != 1) {
        m_shown.clear();
        m_caption->clear();
        m_lines->Fill();
        return;
    }
    const int row = m_templates->GetFirstSelected();
    if (row < 0 || row >= m_templates->m_rows.GetSize()) return;
    // Selection signals can repeat for the same template; skipping an equal number keeps the line
    // list and its selection from being reloaded.
    if (m_templates->m_rows[row].N != m_shown) ShowTemplate(m_templates->m_rows[row].N);
}

// Takes the name from the loaded rows, so after a change the template list must be filled before
// this is called. A number outside the rows gets an empty name.
void CEntryTemplateDlg::ShowTemplate(const QString& number) {
    m_shown = number;
    const CEntryTemplateArray& rows = m_templates->m_rows;
    const int index = FindEntryTemplateIndex(number, rows);
    const QString name = index < rows.GetSize() ? rows[index].NA : QString();
    // Both values are inserted in one pass, so a name that itself contains "%1" stays as typed.
    m_caption->setText(QStringLiteral("(%1)%2的分录：").arg(number, name));
    m_lines->Fill();
}

void CEntryTemplateDlg::SetActiveList(bool lines) {
    m_lineListActive = lines;
    DrawIndicator();
    UpdateButtons();
}

void CEntryTemplateDlg::DrawIndicator() {
    // An arrow pointing at the list the buttons act on.
    QPixmap picture(29, 29);
    // A new pixmap has undefined content, so it is cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_lineListActive ? QColor(0, 128, 0) : QColor(0, 64, 160));
    // The tip at y 4 points up to the template list. For the line list each y becomes 29 - y,
    // which puts the tip at 25 and points it down.
    const QPolygonF up{{14.5, 4}, {25, 17}, {18, 17}, {18, 25}, {11, 25}, {11, 17}, {4, 17}};
    QPolygonF arrow = up;
    if (m_lineListActive)
        for (QPointF& point : arrow) point.setY(29 - point.y());
    painter.drawPolygon(arrow);
    // The painter has to be finished before the pixmap is handed to the label.
    painter.end();
    m_indicator->setPixmap(picture);
}

void CEntryTemplateDlg::UpdateButtons() {
    if (!m_editRight) return;
    const CQvListCtrl& active = m_lineListActive ? static_cast<CQvListCtrl&>(*m_lines)
                                                 : static_cast<CQvListCtrl&>(*m_templates);
    const int selected = active.GetSelectedCount();
    GetDlgItem(kModify)->setEnabled(selected == 1);
    GetDlgItem(kDelete)->setEnabled(selected >= 1);
    // A new template needs no selection, but a new line needs exactly one selected template to
    // belong to.
    GetDlgItem(kNew)->setEnabled(!m_lineListActive || m_templates->GetSelectedCount() == 1);
}

// The number is stored before the dialog ends, so the caller can read it once DoModal returns
// IDOK.
void CEntryTemplateDlg::Choose(const QString& number) {
    m_chosen = number;
    EndDialog(IDOK);
}

void CEntryTemplateDlg::OnOK() {
    CQvListCtrl& active = m_lineListActive ? static_cast<CQvListCtrl&>(*m_lines)
                                           : static_cast<CQvListCtrl&>(*m_templates);
    if (!active.CheckChosenRows(m_lineListActive ? QStringLiteral("分录") : QStringLiteral("模板"),
                                true))
        return;
    // Only this case closes the dialog, through OnOpen and Choose. In pick mode with the line list
    // active, the button edits the selected line instead.
    if (m_pickMode && !m_lineListActive) {
        m_templates->OnOpen();
        return;
    }
    // The dialog stays open after this; without the edit right the modify handlers return without
    // doing anything.
    active.SendCommand(ui::ID_LIST_MODIFY);
}
