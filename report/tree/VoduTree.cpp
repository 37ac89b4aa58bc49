/*
 * Shows the report catalogue of a year data file as a tree and runs the commands on it. An item is
 * tied to its catalogue entry only by the number in brackets at the start of its text: GetItemPath
 * collects these numbers down to the item, and GetNumbersFromPath turns them into a report number
 * and a sub-table number. After a change to the file, the handlers set m_path to the entry to be
 * shown and call Refill, which reads everything again and selects that path. Opening, new
 * documents and report groups are passed on to the data type.
 */
#include "report/tree/VoduTree.h"

#include <QMap>
#include <QMenu>
#include <algorithm>
#include <memory>

#include "core/catalog/CodeCondition.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "report/BbDataType.h"
#include "report/ReportCommands.h"
#include "report/dialogs/ReportSaveDlg.h"
#include "report/document/VoduDoc.h"
#include "report/exchange/BbExChangeDlg.h"
#include "report/passwords/PasswordDialogs.h"
#include "report/tree/ReportIcons.h"
#include "shell/app/SystemApp.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ListMenus.h"

using platform::app::IDYES;
using platform::app::MB_ICONQUESTION;
using platform::app::MB_ICONSTOP;
using platform::app::MB_OK;
using platform::app::MB_YESNO;
using platform::app::Message;

namespace {

// Positions in the list GetItemIcons fills, so both must keep the same order.
enum Image { kRootImage, kReportImage, kReportOpenImage, kSubTableImage };

const QString kRootText = QStringLiteral("我的报表");

// The number between the leading "(" and the first ")"; false for another form of text.
bool NumberOfText(const QString& text, QString& number) {
    // Only the first ")" counts, so a name may hold brackets: "(12)Sales (North)" gives "12". The
    // root text has no number and fails here.
    if (!text.startsWith(u'(')) return false;
    const qsizetype close = text.indexOf(u')');
    if (close < 0) return false;
    number = text.mid(1, close - 1);
    return true;
}

// The numeric value of an item's text, for walking siblings in number order.
qint64 ItemNumber(const QTreeWidgetItem* item) {
    // Items without a number give -1, which lies below the report numbers SelectPath looks for.
    QString number;
    return NumberOfText(item->text(0), number) ? number.toLongLong() : -1;
}

int OperatorIsAdministrator() {
    CSystemApp* app = AfxGetApp();
    return app && app->GetSession().GetOperatorNo() == u"101";
}

// The catalogue entries the clause selects, as the file holds them now: a change compared with
// them before and after is read back from the file.
ReportIdInfoArray Entries(const QString& clause, platform::db::Database& database) {
    ReportIdInfoArray entries;
    ReportIdInfo().List(clause, entries, database);
    return entries;
}

// The entries below a report or sub-table level: its sub-tables, in the order of their numbers.
QString BelowLevel(int no, const QString& subNo) {
    // The fixed order matters beyond display: OnPasteStructure compares two such lists with !=,
    // which would take a mere difference in order for a change.
    if (subNo.isEmpty())
        return QStringLiteral("Where nNo=%1 And sSubNo<>'' Order by sSubNo").arg(no);
    return QStringLiteral("Where nNo=%1 And %2 Order by sSubNo")
        .arg(no)
        .arg(DescendantsOf(QStringLiteral("sSubNo"), subNo, QStringLiteral("\\")).Inline());
}

bool HasTable(platform::db::Database& database, const QString& table) {
    for (const QString& name : database.TableNames())
        if (name.compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

CVoduTree::CVoduTree(QWidget* parent) : CQvTreeCtrl(parent) {
    setObjectName(QString::number(kControlId));
    report_icons::Register();
    TreeCommands().On(report::ID_MONTH_SUB_TABLES,
                      [this] { OnMakeSubTables(SubTableKind::Month); });
    TreeCommands().On(report::ID_QUARTER_SUB_TABLES,
                      [this] { OnMakeSubTables(SubTableKind::Quarter); });
    TreeCommands().On(report::ID_UNIT_SUB_TABLES, [this] { OnMakeSubTables(SubTableKind::Unit); });
    TreeCommands().On(shell::ID_RENAME_TAB, [this] { OnRenameModule(); });
    TreeCommands().On(report::ID_OPEN_FILES, [this] {
        if (CBbDataType* type = DataType()) type->OpenReportFiles(this);
    });
    TreeCommands().On(report::ID_OPEN_THROUGH_GROUP, [this] { OpenThroughGroup(); });
    TreeCommands().On(report::ID_REPORT_GROUPS, [this] { EditReportGroups(); });
    TreeCommands().On(report::ID_GROUP_FORMATS, [this] { EditGroupFormats(); });
    TreeCommands().On(shell::ID_TEMPLATE_BOX, [this] { OnToggleTemplateBox(); });
    TreeCommands().On(report::ID_PASTE_STRUCTURE, [this] { OnPasteStructure(); });
    TreeCommands().On(ui::ID_REFRESH, [this] { OnRefresh(); });
    TreeCommands().On(report::ID_EXPORT, [this] { RunExchange(0); });
    // Only loading is followed by a refresh, as it can change the catalogue the tree shows; the
    // dialog's result is not looked at, so the refresh comes in any case.
    TreeCommands().On(report::ID_LOAD, [this] {
        RunExchange(1);
        OnRefresh();
    });
    TreeCommands().On(ui::ID_HELP_TOPICS, [] {});
    // The two tests on parents pick the second level, the reports: the root and the sub-tables
    // keep their picture when opened.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (item->parent() && !item->parent()->parent() && item->text(0).startsWith(u'('))
            SetItemImage(item, report_icons::kReportOpen);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item->parent() && !item->parent()->parent() && item->text(0).startsWith(u'('))
            SetItemImage(item, report_icons::kReport);
    });
}

void CVoduTree::Create(QWidget* parent, platform::db::Database* database) {
    if (parent && parent != parentWidget()) setParent(parent);
    // Keeps the pointer alone, so the database must live as long as the tree uses it; null falls
    // back to GetDataFileDatabase.
    m_database = database ? database : GetDataFileDatabase();
    InitTree();
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool CVoduTree::OnTreeCommand(int id) {
    try {
        // One net for the commands run through here: a handler may let an engine error escape, and
        // it ends as a message. The result is true all the same, although the command failed.
        return CQvTreeCtrl::OnTreeCommand(id);
    } catch (const platform::db::DbException& error) {
        Message(platform::db::EngineErrorText(error), QString(), MB_OK, MB_ICONSTOP);
        return true;
    }
}

unsigned CVoduTree::GetClipboardFormat() {
    return kClipboardFormat;
}

QString CVoduTree::GetSettingsDatabase() {
    // OnPaste and OnPasteStructure compare this name with the clipboard's source to tell whether a
    // second file has to be opened.
    return m_database && m_database->IsOpen() ? m_database->Name() : QString();
}

void CVoduTree::GetItemIcons(QList<unsigned>& icons, QList<unsigned>& selectedIcons) {
    icons = {report_icons::kRoot, report_icons::kReport, report_icons::kReportOpen,
             report_icons::kSubTable};
    selectedIcons = icons;
}

void CVoduTree::CustomizeContextMenu(QMenu& menu) {
    QMap<int, QString> base;
    // The texts are copied out before clear(), which deletes the menu's own actions; entries
    // without a command id are left out. Commands added below without a text of their own take the
    // saved one.
    for (QAction* action : menu.actions())
        if (const int id = ui::MenuCommandOf(action)) base.insert(id, action->text());
    menu.clear();
    const auto add = [&menu, &base](int id, const QString& text = {}) {
        ui::InsertMenuCommand(menu, -1, id, text.isEmpty() ? base.value(id) : text);
    };
    add(ui::ID_LIST_NEW);
    add(ui::ID_LIST_OPEN);
    add(ui::ID_LIST_MODIFY);
    add(ui::ID_LIST_DELETE);
    add(report::ID_MONTH_SUB_TABLES, QStringLiteral("产生当前报表的月子表"));
    add(report::ID_QUARTER_SUB_TABLES, QStringLiteral("产生当前报表的季子表"));
    add(report::ID_UNIT_SUB_TABLES, QStringLiteral("产生当前报表的单位子表"));
    add(0);
    add(shell::ID_RENAME_TAB, QStringLiteral("修改模块标签标题 ..."));
    add(0);
    add(report::ID_OPEN_FILES, QStringLiteral("用文件对话框打开 ..."));
    add(0);
    add(report::ID_OPEN_THROUGH_GROUP, QStringLiteral("用报表(文件)组打开 ..."));
    add(report::ID_REPORT_GROUPS, QStringLiteral("报表(文件)组 ..."));
    add(report::ID_GROUP_FORMATS, QStringLiteral("报表(文件)组格式 ..."));
    add(0);
    add(shell::ID_TEMPLATE_BOX, QStringLiteral("关闭文档模板框(&X)"));
    add(0);
    add(ui::ID_EDIT_COPY);
    add(report::ID_PASTE_STRUCTURE, QStringLiteral("粘贴子表结构 ..."));
    add(ui::ID_EDIT_PASTE);
    add(ui::ID_REFRESH, QStringLiteral("刷新"));
    add(0);
    add(report::ID_EXPORT, QStringLiteral("导出报表 ..."));
    add(report::ID_LOAD, QStringLiteral("载入报表 ..."));
    add(0);
    add(ui::ID_HELP_TOPICS, base.value(ui::ID_HELP_TOPICS, QStringLiteral("帮助(&H)\tF1")));
    add(ui::ID_CALCULATOR, base.value(ui::ID_CALCULATOR, QStringLiteral("计算器(&B)\tF12")));
}

bool CVoduTree::IsCommandSupported(int id) {
    // These three work for everyone; the next line refuses all the rest to operator 101.
    if (id == ui::ID_CALCULATOR || id == ui::ID_REFRESH || id == ui::ID_HELP_TOPICS) return true;
    if (OperatorIsAdministrator()) return false;
    QStringList path;
    // -1 is no usable selection, 0 the root, 1 a report and more a sub-table; the cases below rest
    // on this.
    const int depth = GetItemPath(path);
    switch (id) {
        case report::ID_MONTH_SUB_TABLES:
        case report::ID_QUARTER_SUB_TABLES:
        case ui::ID_LIST_OPEN:
        case ui::ID_LIST_MODIFY:
        case ui::ID_LIST_DELETE:
        case ui::ID_EDIT_COPY:
            return depth > 0;
        case report::ID_UNIT_SUB_TABLES:
            return depth > 0 && m_database && HasTable(*m_database, QStringLiteral("PM"));
        // The root counts too: OnNew opens a blank report there and makes a sub-table elsewhere.
        case ui::ID_LIST_NEW:
            return depth >= 0;
        case report::ID_PASTE_STRUCTURE:
            return depth >= 1 && ui::HasClipboardFormat(kClipboardFormat);
        case report::ID_REPORT_GROUPS:
            return HasModuleRight(3, QStringLiteral("01"));
        case report::ID_GROUP_FORMATS:
            return HasModuleRight(3, QStringLiteral("02"));
        case report::ID_EXPORT:
            return HasModuleRight(3, QStringLiteral("03"));
        case report::ID_LOAD:
            return HasModuleRight(3, QStringLiteral("04"));
        case ui::ID_EDIT_CUT:
            return false;
        default:
            return true;
    }
}

// Collects the bracketed numbers from the report down to the item: "(3)Sales" above "(12)North"
// gives "3", "12" and the result 2. The root is taken off first, having no number. A single text
// without one empties the list and gives -1, so no half path gets out. A null item stands for the
// selected one.
int CVoduTree::GetItemPath(QStringList& texts, QTreeWidgetItem* item) {
    texts.clear();
    if (!item) item = GetSelectedItem();
    if (!item) return -1;
    QStringList all;
    CQvTreeCtrl::GetItemPath(all, item);
    if (!all.isEmpty()) all.removeFirst();
    for (const QString& text : all) {
        QString number;
        if (!NumberOfText(text, number)) {
            texts.clear();
            return -1;
        }
        texts << number;
    }
    return int(texts.size());
}

// 3 and "1\12" become "3", "1", "12"; GetNumbersFromPath is the inverse. A negative number leaves
// the path empty, which SelectPath takes as the first report.
void CVoduTree::SetPathFromNumbers(QStringList& path, int no, const QString& subNo) {
    path.clear();
    if (no < 0) return;
    path << QString::number(no);
    if (!subNo.isEmpty()) path << subNo.split(u'\\');
}

void CVoduTree::GetNumbersFromPath(const QStringList& path, int& no, QString& subNo) {
    no = path.isEmpty() ? -1 : path.front().toInt();
    subNo = path.mid(1).join(u'\\');
}

int CVoduTree::SelectedNumbers(int& no, QString& subNo) {
    QStringList path;
    const int depth = GetItemPath(path);
    // An empty path gives -1 and an empty sub-table number, the same for the root and for no
    // selection; callers tell these apart by the depth.
    GetNumbersFromPath(path, no, subNo);
    return depth;
}

void CVoduTree::SetItemImage(QTreeWidgetItem* item, unsigned iconId) {
    item->setIcon(0, ui::IconOfResource(iconId));
}

// Rebuilds the whole tree from the file and then selects m_path, so a caller that wants another
// selection sets m_path first. With no open database only the root appears.
void CVoduTree::Refill() {
    setEnabled(false);
    clear();
    QTreeWidgetItem* root = InsertItem(kRootText, kRootImage, kRootImage);
    // A file that cannot be read (a disk still full) leaves the root alone and says so.
    if (m_database && m_database->IsOpen() && !ui::StopOnEngineError([&] {
            const ReportIdInfoArray reports =
                Entries(QStringLiteral("Where sSubNo='' Order by nNo"), *m_database);
            for (const ReportIdInfo& report : reports) {
                QTreeWidgetItem* item =
                    InsertItem(QStringLiteral("(%1)%2").arg(report.nNo).arg(report.sNa),
                               kReportImage, kReportImage, root);
                AddSubTables(item, report.nNo, QString());
            }
        }))
        qDeleteAll(root->takeChildren());
    SelectPath(m_path);
    // Enabling comes before the focus, since a disabled widget cannot take it and loses it when it
    // is disabled.
    setEnabled(true);
    setFocus();
}

void CVoduTree::AddSubTables(QTreeWidgetItem* parent, int no, const QString&) {
    // All sub-tables of the report at once, nested by their levels, each level in the order of
    // its last number's value.
    ReportIdInfoArray subTables;
    ReportIdInfo().List(QStringLiteral("Where nNo=%1 And sSubNo<>''").arg(no), subTables,
                        *m_database);
    // Puts a level ahead of its own sub-levels and compares by value, not as text: "10", "2\1",
    // "2" become "2", "2\1", "10". The loop below needs this, since it looks each parent up among
    // the items already inserted.
    std::stable_sort(subTables.begin(), subTables.end(),
                     [](const ReportIdInfo& a, const ReportIdInfo& b) {
                         const QStringList x = a.sSubNo.split(u'\\');
                         const QStringList y = b.sSubNo.split(u'\\');
                         for (int i = 0; i < qMin(x.size(), y.size()); ++i)
                             if (x[i] != y[i]) return x[i].toLongLong() < y[i].toLongLong();
                         return x.size() < y.size();
                     });
    QMap<QString, QTreeWidgetItem*> items;
    for (const ReportIdInfo& sub : subTables) {
        // For "1\12" the parent is "1" and the shown number "12". Without a backslash cut is -1,
        // so the parent is the report and mid(0) takes the whole number.
        const qsizetype cut = sub.sSubNo.lastIndexOf(u'\\');
        const QString parentNo = cut < 0 ? QString() : sub.sSubNo.left(cut);
        QTreeWidgetItem* above = parentNo.isEmpty() ? parent : items.value(parentNo);
        // A skipped entry is not put in items, so what lies below it is skipped as well.
        if (!above) continue;  // an entry whose parent level is missing
        items.insert(sub.sSubNo,
                     InsertItem(QStringLiteral("(%1)%2").arg(sub.sSubNo.mid(cut + 1), sub.sNa),
                                kSubTableImage, kSubTableImage, above));
    }
}

// Goes along the siblings in ascending number order and steps down a level on a match. When the
// wanted number is gone, the next greater one is selected, or else the last: among 3 and 9, both 5
// and 12 end on 9. When a matching item has no children, the search ends on it even if the path
// goes deeper.
void CVoduTree::SelectPath(const QStringList& path) {
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root) return;
    root->setExpanded(true);
    QTreeWidgetItem* item = root->child(0);
    if (!item) {
        SelectItem(root);
        return;
    }
    if (path.isEmpty()) {
        SelectItem(item);
        return;
    }
    for (int level = 0; level < path.size();) {
        const qint64 wanted = path[level].toLongLong();
        // item starts below the root and moves only to siblings and children, so it has a parent
        // here.
        QTreeWidgetItem* parent = item->parent();
        const int index = parent->indexOfChild(item);
        QTreeWidgetItem* next =
            index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
        const qint64 number = ItemNumber(item);
        if (number == wanted) {
            if (level == path.size() - 1 || item->childCount() == 0) {
                SelectItem(item);
                return;
            }
            item->setExpanded(true);
            item = item->child(0);
            ++level;
            continue;
        }
        if (!next || number > wanted) {
            SelectItem(item);
            return;
        }
        item = next;
    }
}

bool CVoduTree::AskPassword(const QString& reportName, const QString& password) {
    CReportPasswordDlg dialog(reportName, password, this);
    return dialog.DoModal() == platform::app::IDOK;
}

// Uses *m_database unchecked, so callers make sure of it first: OnNew by its own test, OnModify
// through PassReportPassword. mother and sub are written only on OK; a result of 0 leaves them as
// they were.
int CVoduTree::RunSaveDialog(int mode, int no, const QString& subNo, ReportIdInfo& mother,
                             ReportIdInfo& sub) {
    CReportSaveDlg dialog(mode, no, subNo, *m_database, this);
    if (dialog.DoModal() != platform::app::IDOK) return 0;
    mother = dialog.motherInfo;
    sub = dialog.subInfo;
    return 1;
}

void CVoduTree::RunExchange(int mode) {
    if (!m_database) return;
    CBbExChangeDlg dialog(mode, *m_database, this);
    dialog.DoModal();
}

CBbDataType* CVoduTree::DataType() const {
    // Null when type 3 is missing or of another class; callers test for it.
    return dynamic_cast<CBbDataType*>(FindDataType(3));
}

// The password belongs to the report, so it is asked for its sub-tables too. False also covers a
// missing database and a report whose data cannot be loaded, and OnModify and OnDelete rely on
// that before they use *m_database. A report without a password passes unasked.
bool CVoduTree::PassReportPassword(int no) {
    CVoduData report;
    if (!m_database || !report.LoadInfo(no, *m_database)) return false;
    if (report.sWritePsd.isEmpty()) return true;
    if (AskPassword(report.sNa, report.sWritePsd)) return true;
    setFocus();
    return false;
}

void CVoduTree::OnOpen() {
    int no = -1;
    QString subNo;
    if (!IsCommandEnabled(ui::ID_LIST_OPEN) || SelectedNumbers(no, subNo) < 1) return;
    if (CBbDataType* type = DataType()) type->OpenReport(QString(), true, no, subNo, false);
}

// On the root a blank report is opened with number -1. Elsewhere the save dialog settles the
// numbers first, and then a document is opened under them.
void CVoduTree::OnNew() {
    int no = -1;
    QString subNo;
    const int depth = SelectedNumbers(no, subNo);
    CBbDataType* type = DataType();
    if (depth == 0) {
        if (type) type->OpenReport(QString(), true, -1, QString(), false);
        return;
    }
    if (depth < 1 || !m_database) return;
    ReportIdInfo mother;
    ReportIdInfo sub;
    if (!RunSaveDialog(CReportSaveDlg::kNewSub, no, subNo, mother, sub)) {
        setFocus();
        return;
    }
    if (!type) return;
    platform::app::Document* document =
        type->OpenReport(QString(), true, mother.nNo, sub.sSubNo, false);
    // The name and srptNo come from the dialog and are put into the document here. The cast gives
    // null when no report document was opened, and then nothing is set.
    if (auto* doc = dynamic_cast<CVoduDoc*>(document)) {
        doc->GetData().sTableNa = sub.sNa;
        doc->GetData().srptNo = sub.srptNo;
    }
}

void CVoduTree::OnModify() {
    int no = -1;
    QString subNo;
    const int depth = SelectedNumbers(no, subNo);
    if (depth < 1 || !PassReportPassword(no)) return;
    ReportIdInfo mother;
    ReportIdInfo sub;
    if (!RunSaveDialog(depth == 1 ? CReportSaveDlg::kEditMother : CReportSaveDlg::kEditSub, no,
                       subNo, mother, sub)) {
        setFocus();
        return;
    }
    // Takes the numbers from the dialog's result rather than the old selection, so that an entry
    // given a new number is found again.
    SetPathFromNumbers(m_path, mother.nNo, depth == 1 ? QString() : sub.sSubNo);
    Refill();
}

void CVoduTree::OnDelete() {
    int no = -1;
    QString subNo;
    const int depth = SelectedNumbers(no, subNo);
    if (depth < 1 || !PassReportPassword(no)) return;
    if (Message(QStringLiteral("真的要删除此表吗？"), QString(), MB_YESNO, MB_ICONQUESTION) !=
        IDYES) {
        setFocus();
        return;
    }
    // An entry the file no longer holds is deleted, whatever the engine said.
    ui::ChangeOrTellWhatIsStored([&] { ReportIdInfo::DeleteReport(no, subNo, *m_database); },
                                 [&] { return ReportIdInfo().Load(no, subNo, *m_database) == 0; });
    // The path still names the deleted entry: SelectPath then lands on the next sibling, on the
    // last one, or on the parent when no sibling is left.
    SetPathFromNumbers(m_path, no, subNo);
    Refill();
}

void CVoduTree::OnMakeSubTables(SubTableKind kind) {
    const int id = kind == SubTableKind::Month     ? report::ID_MONTH_SUB_TABLES
                   : kind == SubTableKind::Quarter ? report::ID_QUARTER_SUB_TABLES
                                                   : report::ID_UNIT_SUB_TABLES;
    int no = -1;
    QString subNo;
    if (!IsCommandSupported(id) || SelectedNumbers(no, subNo) < 1) return;
    bool made = false;
    // Refused when the level has sub-tables: any found afterwards are the ones just made.
    const QString nested = BelowLevel(no, subNo);
    const auto outcome =
        ui::ChangeOrTellWhatIsStored([&] { made = MakeSubTables(kind, no, subNo, *m_database); },
                                     [&] { return !Entries(nested, *m_database).isEmpty(); });
    // After Made the flag decides, as MakeSubTables can end without an error and make nothing;
    // after another outcome the look into the file decides. In both cases nothing new means no
    // refill.
    if (outcome == ui::ChangeOutcome::Made ? !made : !ui::IsStored(outcome)) return;
    SetPathFromNumbers(m_path, no, subNo);
    Refill();
}

void CVoduTree::OnPaste() {
    QStringList rows;
    bool cut = false;
    // Whole reports are pasted one at a time: a clipboard with several rows is left alone, and the
    // single row is read as the report number below.
    if (!ReadClipboardRows(rows, cut) || rows.size() != 1 || !m_database) return;
    const QString source = GetSourceDatabase();
    // Keeps a second file open until the method ends; from points into it when set, so it must not
    // be closed before CopyReport is done.
    std::unique_ptr<platform::db::Database> opened;
    platform::db::Database* from = m_database;
    if (source != GetSettingsDatabase()) {
        try {
            opened = platform::db::Database::Open(source);
            from = opened.get();
        } catch (const platform::db::DbException&) {
            Message(QStringLiteral("打开源数据库：") + source + QStringLiteral(" 失败！"),
                    QString(), MB_OK, MB_ICONSTOP);
            return;
        }
    }
    const int sourceNo = rows[0].toInt();
    if (opened) {
        try {
            // Reads only to find out whether the file can be read; the result is dropped, as a
            // report missing there shows later in copied being 0.
            ReportIdInfo().Load(sourceNo, QString(), *from);
        } catch (const platform::db::DbException&) {
            // A file that is no year data file (or not a database) holds no reports to copy.
            Message(QStringLiteral("打开源数据库：") + source + QStringLiteral(" 失败！"),
                    QString(), MB_OK, MB_ICONSTOP);
            return;
        }
    }
    const QString reportsClause = QStringLiteral("Where sSubNo='' Order by nNo");
    const ReportIdInfoArray before = Entries(reportsClause, *m_database);
    int target = sourceNo;
    int copied = 0;
    // The copy is the report the file holds now and did not before.
    const auto arrived = [&] {
        for (const ReportIdInfo& report : Entries(reportsClause, *m_database)) {
            if (std::none_of(before.begin(), before.end(),
                             [&](const ReportIdInfo& old) { return old.nNo == report.nNo; })) {
                // Besides answering, this hands the number found to the selection at the end: with
                // 3 and 5 before and 3, 5 and 8 now, target becomes 8.
                target = report.nNo;
                return true;
            }
        }
        return false;
    };
    const auto outcome = ui::ChangeOrTellWhatIsStored(
        [&] { copied = ReportIdInfo::CopyReport(sourceNo, target, *m_database, *from); }, arrived);
    if (!ui::IsStored(outcome)) return;
    if (outcome == ui::ChangeOutcome::Made && !copied) {
        Message(QStringLiteral("源报表已不存在！"), QString(), MB_OK, MB_ICONSTOP);
        return;
    }
    SetPathFromNumbers(m_path, target, QString());
    Refill();
}

void CVoduTree::OnPasteStructure() {
    QStringList rows;
    bool cut = false;
    int no = -1;
    QString subNo;
    if (!ReadClipboardRows(rows, cut) || rows.isEmpty() || SelectedNumbers(no, subNo) < 1 ||
        !m_database)
        return;
    const QString source = GetSourceDatabase();
    std::unique_ptr<platform::db::Database> opened;
    platform::db::Database* from = m_database;
    if (source != GetSettingsDatabase()) {
        try {
            opened = platform::db::Database::Open(source);
            from = opened.get();
        } catch (const platform::db::DbException&) {
            Message(QStringLiteral("打开源数据库：") + source + QStringLiteral(" 失败！"),
                    QString(), MB_OK, MB_ICONSTOP);
            return;
        }
    }
    int sourceNo = -1;
    QString sourceSubNo;
    // Unlike in OnPaste, the rows are the levels of one path: "3", "1", "12" mean sub-table "1\12"
    // of report 3, and "3" alone means the whole report.
    GetNumbersFromPath(rows, sourceNo, sourceSubNo);
    // The copy runs whole or not at all: entries below the target that differ afterwards are
    // the whole structure pasted.
    const QString below = BelowLevel(no, subNo);
    const ReportIdInfoArray before = Entries(below, *m_database);
    ui::ChangeOrTellWhatIsStored(
        [&] { ReportIdInfo::CopySubTables(sourceNo, sourceSubNo, no, subNo, *m_database, *from); },
        [&] { return Entries(below, *m_database) != before; });
    // The outcome above is not used: the tree is read again either way, so it shows what the file
    // holds.
    SetPathFromNumbers(m_path, no, subNo);
    Refill();
}

void CVoduTree::OnRefresh() {
    int no = -1;
    QString subNo;
    // With the root or nothing selected, no is -1, the path becomes empty and Refill selects the
    // first report.
    SelectedNumbers(no, subNo);
    SetPathFromNumbers(m_path, no, subNo);
    Refill();
}

void CVoduTree::OnRenameModule() {
    // Takes the nearest template box above the tree; outside one the command does nothing.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<CQvTemplateBox*>(w)) {
            box->RenameSelectedTab();
            return;
        }
}

void CVoduTree::OnToggleTemplateBox() {
    if (CSystemApp* app = AfxGetApp()) app->ShowTemplateBox(!app->IsTemplateBoxVisible());
}

// The group commands are carried out by the data type, with the tree passed along; without that
// type they do nothing.
void CVoduTree::OpenThroughGroup() {
    if (CBbDataType* type = DataType()) type->OpenThroughGroup(this);
}

void CVoduTree::EditReportGroups() {
    if (CBbDataType* type = DataType()) type->EditReportGroups(this);
}

void CVoduTree::EditGroupFormats() {
    if (CBbDataType* type = DataType()) type->EditGroupFormats(this);
}
