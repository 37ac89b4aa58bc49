/*
 * Exports reports to a data file (mode 0) or loads them from one (mode 1), with a report tree
 * beside a list of rows. Both views work on the dialog's m_rows: in export the tree adds rows, in
 * load the opened file supplies them and the tree shows the targets planned from them. Editing an
 * upload number or removing a row goes through the dialog, which redraws the list and, in load
 * mode, the tree. Choosing a file must come before loading, since that step opens it in
 * m_exchange. Temporary data is dropped on cancel and on destruction.
 */
#include "report/exchange/BbExChangeDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/data/ParamRow.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "report/catalog/ReportIdInfo.h"
#include "report/tree/ReportIcons.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/Messages.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::MB_ICONSTOP;
using platform::app::MB_OK;
using platform::app::Message;

namespace {

// Within this parameter group the mode itself, 0 or 1, is the key of the last file path, so the
// unit name needs a key other than those two.
constexpr int kExchangeParamGroup = 9010;
constexpr int kUnitNameParam = 2;
const QString kExtension = QStringLiteral("bbdata");

using ui::Stop;

// Strips only space, tab, newline and carriage return from both ends; other Unicode spaces stay.
// Text made of blanks alone gives an empty string.
QString TrimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

// Without an application object the answer is false, so nothing is restricted.
bool IsOperator101() {
    CSystemApp* app = AfxGetApp();
    return app && app->GetSession().GetOperatorNo() == u"101";
}

}  // namespace

// --- Tree ----------------------------------------------------------------------------------

CBbExChangeTree::CBbExChangeTree(CBbExChangeDlg& dialog, int mode, QWidget* parent)
    : CVoduTree(parent), m_dialog(dialog), m_mode(mode) {
    setObjectName(QString::number(CBbExChangeDlg::kTree));
}

// Lets the base class fill the menu, then rebuilds it with the few commands that apply here. The
// base texts are collected by command id first, because clear() removes the actions that hold
// them.
void CBbExChangeTree::CustomizeContextMenu(QMenu& menu) {
    CVoduTree::CustomizeContextMenu(menu);
    const auto add = [&](int id, const QString& text) {
        ui::InsertMenuCommand(menu, -1, id, text);
    };
    QMap<int, QString> texts;
    for (QAction* action : menu.actions())
        if (const int id = ui::MenuCommandOf(action)) texts.insert(id, action->text());
    menu.clear();
    // Export by tree item makes sense in mode 0 alone; in load mode the rows come from the file.
    if (m_mode == 0) {
        add(ui::ID_LIST_OPEN, QStringLiteral("此表导出(&o)\tCtrl+O"));
        add(0, QString());
    }
    add(ui::ID_REFRESH, texts.value(ui::ID_REFRESH));
    add(0, QString());
    add(ui::ID_HELP_TOPICS, texts.value(ui::ID_HELP_TOPICS));
    add(ui::ID_CALCULATOR, texts.value(ui::ID_CALCULATOR));
}

// The order matters: calculator, refresh and help are granted before the operator test, so
// operator 101 keeps them but cannot open or modify. For others, those two need export mode and a
// selected item with a path.
bool CBbExChangeTree::IsCommandSupported(int id) {
    if (id == ui::ID_CALCULATOR || id == ui::ID_REFRESH || id == ui::ID_HELP_TOPICS) return true;
    if (IsOperator101()) return false;
    if (id == ui::ID_LIST_OPEN || id == ui::ID_LIST_MODIFY) {
        QStringList path;
        return m_mode == 0 && GetItemPath(path) > 0;
    }
    return false;
}

// Adds the selected report to the export rows. The mode and the command state are tested here as
// well, so a call that does not come from the menu obeys the same rules.
void CBbExChangeTree::OnOpen() {
    int no = -1;
    QString subNo;
    if (m_mode != 0 || !IsCommandEnabled(ui::ID_LIST_OPEN) || SelectedNumbers(no, subNo) < 1)
        return;
    m_dialog.AddExportRow(no, subNo);
}

void CBbExChangeTree::OnModify() {
    OnOpen();
}

// Export mode shows the ordinary report tree. Load mode builds a tree from the current plan, so it
// has to run again whenever the rows or the unit name change.
void CBbExChangeTree::Refill() {
    if (m_mode == 0) {
        CVoduTree::Refill();
        return;
    }
    // Load mode: the targets with the levels above them that the year data file has.
    setEnabled(false);
    clear();
    QTreeWidgetItem* root = InsertItem(QStringLiteral("我的报表"), 0, 0);
    // Items are keyed by their full number, such as "3" or "3\1\2", so targets under the same
    // report share its branch.
    QMap<QString, QTreeWidgetItem*> items;
    platform::db::Database& database = m_dialog.YearFile();
    const auto ensure = [&](int no, const QString& subNo, const QString& name) {
        QTreeWidgetItem* parent = root;
        const QString reportKey = QString::number(no);
        if (!items.contains(reportKey)) {
            // The name in the year data file wins. The plan's name is used only if the target is
            // the report itself; for a sub-report it would label the wrong level, so the parent's
            // name stays empty.
            ReportIdInfo report;
            const QString reportName = report.Load(no, QString(), database) ? report.sNa
                                       : subNo.isEmpty()                    ? name
                                                                            : QString();
            items.insert(reportKey,
                         InsertItem(QStringLiteral("(%1)%2").arg(no).arg(reportName), 1, 1, root));
        }
        parent = items.value(reportKey);
        // Creates the missing levels from the top down. For report 3 and sub-number "1\2" the keys
        // are "3\1" and then "3\1\2", each hung under the one before.
        QStringList levels = subNo.split(u'\\', Qt::SkipEmptyParts);
        for (int i = 0; i < levels.size(); ++i) {
            const QString key = reportKey + u'\\' + levels.mid(0, i + 1).join(u'\\');
            if (!items.contains(key)) {
                ReportIdInfo sub;
                const QString levelNo = levels.mid(0, i + 1).join(u'\\');
                // The last level is the target and takes the plan's name; levels above it are
                // looked up in the year data file and show "?" when not found there.
                const QString text = i == levels.size() - 1            ? name
                                     : sub.Load(no, levelNo, database) ? sub.sNa
                                                                       : QStringLiteral("?");
                // Both texts go into one arg call, so a percent sign followed by a digit in the
                // number is not taken for the second placeholder.
                items.insert(
                    key, InsertItem(QStringLiteral("(%1)%2").arg(levels[i], text), 3, 3, parent));
            }
            parent = items.value(key);
        }
    };
    for (const CReportExchange::PlanItem& item : m_dialog.Plan())
        ensure(item.targetNo, item.targetSubNo, item.name);
    expandAll();
    // Rebuilding lost the selection, so the remembered path is selected again.
    SelectPath(m_path);
    setEnabled(true);
}

// --- List ----------------------------------------------------------------------------------

CBbExChangeList::CBbExChangeList(CBbExChangeDlg& dialog, int mode, QWidget* parent)
    : CQvListCtrl(parent), m_dialog(dialog), m_mode(mode) {}

// Drops the commands that IsCommandSupported refuses, and open as well, since OnOpen does the same
// as modify. Modify gets a text saying that it edits the upload number.
void CBbExChangeList::CustomizeContextMenu(QMenu& menu) {
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_OPEN, ui::ID_EDIT_CUT, ui::ID_EDIT_COPY,
                   ui::ID_EDIT_PASTE, ui::ID_EDIT_SELECT_ALL})
        ui::RemoveMenuCommand(menu, id);
    if (QAction* modify = ui::FindMenuCommand(menu, ui::ID_LIST_MODIFY))
        modify->setText(QStringLiteral("编辑上报表号(&M)\tCtrl+M"));
}

bool CBbExChangeList::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_LIST_NEW:
        case ui::ID_EDIT_COPY:
        case ui::ID_EDIT_CUT:
        case ui::ID_EDIT_PASTE:
        case ui::ID_EDIT_SELECT_ALL:
            return false;
        default:
            return true;
    }
}

// The order is fixed by ShowRows, which passes 0 for a usable row and 1 for a row whose target is
// not valid.
void CBbExChangeList::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {report_icons::kSubTable, report_icons::kInvalid};
}

void CBbExChangeList::OnOpen() {
    OnModify();
}

void CBbExChangeList::OnModify() {
    const int row = GetFirstSelected();
    if (row < 0 || row >= m_dialog.m_rows.size()) return;
    const QString typed = m_dialog.AskUploadNumber(m_dialog.m_rows[row].upload);
    // A null string means the prompt was cancelled; anything else goes to SetUploadNumber, which
    // checks it.
    if (!typed.isNull()) m_dialog.SetUploadNumber(row, typed);
}

void CBbExChangeList::OnDelete() {
    const int row = GetFirstSelected();
    if (row >= 0) m_dialog.RemoveRow(row);
}

// --- Dialog --------------------------------------------------------------------------------

CBbExChangeDlg::CBbExChangeDlg(int mode, platform::db::Database& database, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_mode(mode), m_database(database), m_exchange(database) {
    setWindowTitle(mode == 1 ? QStringLiteral("载入报表") : QStringLiteral("导出报表"));
    m_tree = new CBbExChangeTree(*this, mode, this);
    m_tree->setMinimumSize(220, 280);
    m_list = ui::WithId(new CBbExChangeList(*this, mode, this), kList);
    m_list->setMinimumSize(380, 280);
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_tree, 2);
    lists->addWidget(m_list, 3);
    auto* file = new QHBoxLayout;
    file->addWidget(ui::WithId(new QLineEdit(this), kPath), 1);
    auto* choose = ui::WithId(new QPushButton(QStringLiteral("&B"), this), kChoose);
    // Keeps Enter in an input field from pressing the file button.
    choose->setAutoDefault(false);
    file->addWidget(choose);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("报表数据文件："), file);
    form->addRow(QStringLiteral("上报表单位名称："), ui::WithId(new CMaskedEdit(this), kUnit));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(form);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, mode == 1 ? QStringLiteral("&S.载入") : QStringLiteral("&S.导出")},
               {IDCANCEL, QStringLiteral("&X.关闭")}}));
    connect(choose, &QPushButton::clicked, this, [this] { OnChoose(); });
    // textEdited fires for the user's typing but not for text set by the program, so filling the
    // field does not rebuild the tree. The handler stores the unit first because Refill reads it
    // through Plan.
    if (mode == 1)
        connect(GetDlgItemAs<QLineEdit>(kUnit), &QLineEdit::textEdited, this,
                [this](const QString& text) {
                    m_unit = text;
                    m_tree->Refill();
                });
    // Selecting a tree item selects its row, and selecting a row its report in the tree.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        QStringList path;
        if (m_tree->GetItemPath(path, item) < 1) return;
        const QString number = path.join(u'\\');
        // In export mode a tree path is matched against the source number, in load mode against
        // the upload number, which names the target there. A path of "3" and "1" is compared as
        // "3\1".
        for (int row = 0; row < m_rows.size(); ++row)
            if ((m_mode == 0 ? m_rows[row].source : m_rows[row].upload) == number) {
                m_list->DeselectAllItems();
                m_list->SetItemSelected(row, true);
                m_list->SetItemFocused(row, true);
                m_list->EnsureVisible(row);
                return;
            }
    });
    connect(m_list->ReportView(), &QAbstractItemView::clicked, this, [this](const QModelIndex&) {
        const int row = m_list->GetFirstSelected();
        if (row < 0 || row >= m_rows.size()) return;
        const QString number = m_mode == 0 ? m_rows[row].source : m_rows[row].upload;
        // Remembered as well as selected, so that a later Refill can find the same item.
        m_tree->m_path = number.split(u'\\');
        m_tree->SelectPath(m_tree->m_path);
    });
}

CBbExChangeDlg::~CBbExChangeDlg() {
    // Covers closings that bypass OnCancel. After a cancel this is the second call, so
    // DropTemporary has to tolerate being repeated.
    m_exchange.DropTemporary();
}

bool CBbExChangeDlg::OnInitDialog() {
    GetDlgItemAs<CMaskedEdit>(kUnit)->SetFilter(QStringLiteral("MDBSTRING"), 40);
    // Export proposes the unit name saved by the last successful export, or the session's unit
    // when none is stored or the parameter data cannot be reached. In load mode the name comes
    // from the opened file.
    if (m_mode == 0) {
        CParamRow row;
        if (platform::db::Database* params = GetParamDatabase();
            params && row.ReadParam(kExchangeParamGroup, kUnitNameParam, row, params) == 1)
            m_unit = row.CsVal;
        else if (CSystemApp* app = AfxGetApp())
            m_unit = app->GetSession().GetUnitName();
    }
    m_tree->Create(this, &m_database);
    m_tree->Refill();
    m_list->InitList();
    // The columns follow the order in which ShowRows appends its texts: upload number, source
    // number, name.
    m_list->InsertColumns(
        {QStringLiteral("上报表号"), QStringLiteral("原表号"), QStringLiteral("原表名")},
        {100, 100, 160});
    m_list->AddExtendedStyle(0x21);
    return CQvDlg::OnInitDialog();
}

void CBbExChangeDlg::DoDataExchange(bool save) {
    ExchangeText(save, kPath, m_path);
    ExchangeText(save, kUnit, m_unit);
}

// Loading accepts an existing file only, while saving accepts a new name and adds the extension if
// it was left out. Cancelling returns an empty string.
QString CBbExChangeDlg::ChooseFile(const QString& proposed) {
    const QString filter = QStringLiteral("报表数据文件(*.%1)").arg(kExtension);
    QFileDialog dialog(this, QString(), proposed, filter);
    dialog.setDefaultSuffix(kExtension);
    dialog.setAcceptMode(m_mode == 1 ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_mode == 1 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString CBbExChangeDlg::AskUploadNumber(const QString& current) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, QStringLiteral("编辑上报表号"), QStringLiteral("上报表号："),
                              QLineEdit::Normal, current, &ok);
    return ok ? text : QString();
}

void CBbExChangeDlg::OnChoose() {
    // Fetches what was typed, so a path entered by hand becomes the proposal.
    UpdateData(true);
    // With no path entered, the last one used in this mode is proposed, then a file in the
    // documents folder named after the unit: for unit A, "A报表数据.bbdata".
    if (m_path.isEmpty()) {
        CParamRow row;
        platform::db::Database* params = GetParamDatabase();
        if (params && row.ReadParam(kExchangeParamGroup, m_mode, row, params) == 1)
            m_path = row.CsVal;
        if (m_path.isEmpty())
            m_path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                     QStringLiteral("/%1报表数据.%2").arg(m_unit, kExtension);
    }
    const QString chosen = ChooseFile(m_path);
    if (chosen.isEmpty()) return;
    m_path = chosen;
    UpdateData(false);
    if (m_mode == 1) OpenFile(m_path);
    // The path is remembered per mode by deleting the old row before inserting the new one. In
    // load mode this happens even if the file could not be opened.
    if (platform::db::Database* params = GetParamDatabase()) {
        CParamRow param(params);
        param.DeleteParam(kExchangeParamGroup, m_mode);
        CParamRow row;
        row.Set(kExchangeParamGroup, m_mode, QStringLiteral("报表数据文件"), m_path);
        param.InsertParam(row);
    }
}

void CBbExChangeDlg::OpenFile(const QString& path) {
    m_path = path;
    // The file's rows and unit are read into locals and taken over on success. After a failure the
    // unit keeps its old value, while the list stays empty because m_rows is cleared first.
    QString unit = m_unit;
    QList<ExchangeRow> rows;
    m_rows.clear();
    try {
        if (m_exchange.OpenFile(path, rows, unit)) {
            m_rows = rows;
            m_unit = unit;
        }
    } catch (const platform::db::DbException& error) {
        // A file that restores into something other than the report tables.
        m_exchange.DropTemporary();
        Stop(platform::db::EngineErrorText(error));
    }
    UpdateData(false);
    ShowRows(-1);
    m_tree->Refill();
}

// Rebuilds the whole list from m_rows, so list positions and m_rows indexes agree; the click and
// edit handlers depend on that. A select value of -1 or past the end selects nothing.
void CBbExChangeDlg::ShowRows(int select) {
    m_list->DeleteAllItems();
    for (const ExchangeRow& row : m_rows) {
        const bool valid = m_mode == 0 || m_exchange.IsTargetValid(row);
        m_list->AppendRow({row.upload, row.source, row.name}, valid ? 0 : 1);
    }
    if (select >= 0 && select < m_list->GetItemCount()) {
        m_list->SetItemSelected(select, true);
        m_list->SetItemFocused(select, true);
        m_list->EnsureVisible(select);
    }
}

void CBbExChangeDlg::AddExportRow(int no, const QString& subNo) {
    // The full number identifies a source: report 3 with sub-number 1 is "3\1". A report already
    // in the list is not added twice.
    const QString source =
        subNo.isEmpty() ? QString::number(no) : QString::number(no) + u'\\' + subNo;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].source == source) return;
    ReportIdInfo entry;
    if (!entry.Load(no, subNo, m_database)) return;
    // A sub-report is listed under the name of its top report, while the proposed upload number
    // comes from its own entry.
    ReportIdInfo report = entry;
    if (!subNo.isEmpty()) report.Load(no, QString(), m_database);
    m_rows.append({entry.srptNo, source, report.sNa});
    ShowRows(int(m_rows.size()) - 1);
}

// Returns false for a bad row index or a number with characters that are not allowed, and leaves
// the row as it was. An unchanged number counts as success and skips the redraw.
bool CBbExChangeDlg::SetUploadNumber(int row, const QString& text) {
    if (row < 0 || row >= m_rows.size()) return false;
    const QString typed = TrimBlanks(text);
    if (!IsValidUploadNumber(typed)) {
        Stop(QStringLiteral("上报表号中有非法字符！"));
        return false;
    }
    if (typed == TrimBlanks(m_rows[row].upload)) return true;
    m_rows[row].upload = typed;
    ShowRows(row);
    // The upload number decides the target in load mode, so the tree is rebuilt first and the new
    // target is selected only when it is valid.
    if (m_mode == 1) {
        m_tree->Refill();
        if (m_exchange.IsTargetValid(m_rows[row])) {
            m_tree->m_path = typed.split(u'\\');
            m_tree->SelectPath(m_tree->m_path);
        }
    }
    return true;
}

void CBbExChangeDlg::RemoveRow(int row) {
    if (row < 0 || row >= m_rows.size()) return;
    m_rows.removeAt(row);
    // Selects the row that moved up, or the new last one. Removing row 2 of three selects row 1;
    // removing the sole row gives -1 and selects nothing.
    ShowRows(qMin(row, int(m_rows.size()) - 1));
    if (m_mode == 1) m_tree->Refill();
}

// Worked out afresh from the current rows and unit on each call, so there is no stored plan to
// keep up to date.
QList<CReportExchange::PlanItem> CBbExChangeDlg::Plan() const {
    return m_exchange.BuildPlan(m_rows, m_unit);
}

// Carries out the exchange and returns false even when it succeeds, so success cannot be read from
// the result. Database errors end here as a message.
bool CBbExChangeDlg::ValidateData() {
    try {
        RunExchange();
    } catch (const platform::db::DbException& error) {
        Stop(platform::db::EngineErrorText(error));
    }
    return false;
}

void CBbExChangeDlg::RunExchange() {
    if (m_path.isEmpty()) {
        Stop(QStringLiteral("未指定备份件！"));
        return;
    }
    if (m_mode == 0) {
        if (m_rows.isEmpty()) {
            Stop(QStringLiteral("未选择源报表！"));
            return;
        }
        // The unit name is stored for next time only after Export reports success.
        if (m_exchange.Export(m_rows, m_unit, m_path)) {
            if (platform::db::Database* params = GetParamDatabase()) {
                CParamRow param(params);
                param.DeleteParam(kExchangeParamGroup, kUnitNameParam);
                CParamRow row;
                row.Set(kExchangeParamGroup, kUnitNameParam, QStringLiteral("上报表单位名称"),
                        m_unit);
                param.InsertParam(row);
            }
        }
        return;
    }
    // A path typed into the field is not enough: the file must have been opened through OpenFile,
    // because Load works on what m_exchange holds.
    if (!m_exchange.IsOpen()) {
        Stop(QStringLiteral("未未打开指定备份件！"));
        return;
    }
    m_exchange.Load(m_rows, m_unit);
    // Loading may have added reports to the year data file, and the tree takes its names from
    // there.
    m_tree->Refill();
}

void CBbExChangeDlg::OnCancel() {
    m_exchange.DropTemporary();
    CQvDlg::OnCancel();
}
