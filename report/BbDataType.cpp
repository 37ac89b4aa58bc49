/*
 * Joins the report module to the shell: it installs the module's services, builds its tree pane
 * and hands the work on year data files to the functions that do it. Register puts the variable
 * services and the calculator factory in place and the destructor takes them out again, while
 * Initialize creates the document template and makes it the opener. Report files chosen through
 * the two dialogs here pass through OpenReport to that opener and so reach the template. Some
 * methods work on the database they are given; the others ask GetDataFileDatabase and do nothing
 * when it gives none.
 */
#include "report/BbDataType.h"

#include <memory>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "platform/db/Database.h"
#include "platform/io/Clock.h"
#include "report/calculation/ReportViewCommands.h"
#include "report/calculator/CaculateChild.h"
#include "report/dialogs/VoduFileDialog.h"
#include "report/document/VoduDoc.h"
#include "report/document/VoduDocTemplate.h"
#include "report/groups/ReportGroupDialogs.h"
#include "report/services/ReportVariableServices.h"
#include "report/stdinterface/ReportStdInterface.h"
#include "report/storage/ReportTables.h"
#include "report/tree/ReportIcons.h"
#include "report/tree/VoduTree.h"
#include "report/variables/VariableSet.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/Messages.h"

namespace {

// Gives 0 when there is no application object, and export and import then receive 0 as their year.
int OpenYear() {
    CSystemApp* app = AfxGetApp();
    return app ? app->GetSession().GetYear() : 0;
}

}  // namespace

CBbDataType::CBbDataType() = default;

CBbDataType::~CBbDataType() {
    // The services are installed through free functions and not held by this object, so one that
    // never ran Register must not clear what another installed.
    if (!m_servicesInstalled) return;
    SetVariableServices(nullptr);
    SetRelationCalculatorFactory(nullptr);
}

void CBbDataType::Register() {
    CQvDataType::Register();
    SetVariableServices(std::make_unique<CReportVariableServices>());
    SetRelationCalculatorFactory([] { return std::make_unique<CCaculateChild>(); });
    m_servicesInstalled = true;
    report_icons::Register();
    InstallReportViewCommands();
}

bool CBbDataType::CreatePane(QWidget* moduleBar) {
    auto* tree = new CVoduTree(moduleBar);
    tree->Create(moduleBar);
    m_tree = tree;
    m_pane = tree;
    // The module bar owns the window; the data type outlives it.
    QObject::connect(tree, &QObject::destroyed, [this, tree] {
        // If CreatePane has run again, m_tree already points to the newer tree; the end of the old
        // one must not clear it.
        if (m_tree == tree) {
            m_tree = nullptr;
            m_pane = nullptr;
        }
    });
    return true;
}

void CBbDataType::RefreshPane() {
    if (!m_tree) return;
    m_tree->Create(m_tree->parentWidget());
    m_tree->Refill();
}

void CBbDataType::OnFileNew() {
    if (m_tree) m_tree->OnNew();
}

void CBbDataType::OnFileOpen() {
    if (m_tree) m_tree->OnOpen();
}

// Every path is opened as a report file: no database form, -1 for the report number, an empty
// sub-table path, and writable. The result of each opening is not looked at, so a path that yields
// no document does not stop the ones after it.
void CBbDataType::OpenThroughGroup(QWidget* parent) {
    platform::db::Database* database = GetDataFileDatabase();
    if (!database) return;
    CReportGroupOpenDlg dialog(*database, parent);
    if (dialog.DoModal() != platform::app::IDOK) return;
    for (const QString& path : dialog.m_paths) OpenReport(path, false, -1, QString(), false);
}

void CBbDataType::EditReportGroups(QWidget* parent) {
    if (platform::db::Database* database = GetDataFileDatabase()) {
        CReportGroupListDlg dialog(*database, parent);
        dialog.DoModal();
    }
}

void CBbDataType::EditGroupFormats(QWidget* parent) {
    if (platform::db::Database* database = GetDataFileDatabase()) {
        CGroupFormatDlg dialog(*database, parent);
        dialog.DoModal();
    }
}

void CBbDataType::SelectInTree(int nNo, const QString& sSubNo) {
    if (!m_tree) return;
    // The path is written into the tree before the refill, so that the rebuilt tree can select the
    // report it names.
    CVoduTree::SetPathFromNumbers(m_tree->m_path, nNo, sSubNo);
    m_tree->Refill();
}

void CBbDataType::Initialize() {
    m_moduleNo = 3;
    m_resourceId = 304;
    m_tabLabel = QStringLiteral("报表");
    // A second Initialize keeps the template and its opener, so documents already tied to the
    // template do not lose it.
    if (!m_template) {
        m_template = std::make_unique<CVoduDocTemplate>();
        SetReportOpener([this](const QString& path, bool databaseForm, int nNo,
                               const QString& sSubNo, bool readOnly) -> platform::app::Document* {
            return m_template->OpenReport(path, databaseForm, nNo, sSubNo, readOnly);
        });
    }
    // Only a plain pointer is handed over; m_template stays the owner.
    AddDocTemplate(m_template.get());
    CQvDataType::Initialize();
}

void CBbDataType::GetDefaultVariables(CVariableSet& set) {
    AppendReportDefaults(set);
}

// Tables that are already current are left as they are, so the call can be repeated on the same
// file. For an older file the user is told before the upgrade begins.
void CBbDataType::CreateTables(platform::db::Database& database) {
    switch (GetReportTablesState(database)) {
        case ReportTablesState::Missing:
            CreateReportTables(database);
            break;
        case ReportTablesState::NeedsUpgrade:
            ui::Inform(QStringLiteral("需要为“报表的多级化”而升级本年度数据"));
            UpgradeReportTables(database);
            break;
        case ReportTablesState::Current:
            break;
    }
}

void CBbDataType::InsertDefaultRows(platform::db::Database& database, int) {
    // The groups are labelled with the year of the clock, not of the file: a file made in
    // December for the next year still names the current one.
    InsertReportDefaultRows(database, platform::io::Today().year());
}

void CBbDataType::GetRightItems(CTextArray& items, CTextArray& names) {
    const char16_t* const rights[][2] = {{u"01", u"报表文件组格式设置"},
                                         {u"02", u"报表文件组的格式指定"},
                                         {u"03", u"导出报表"},
                                         {u"04", u"载入报表"}};
    // Both arrays grow together, so the same index gives a right's code and its name.
    for (const auto& right : rights) {
        items.Add(QString::fromUtf16(right[0]));
        names.Add(QString::fromUtf16(right[1]));
    }
}

// The three arrays grow in step: one index gives a group's number, its name and its tables. The
// tables of a group are one string with spaces between the names, and the numbers 0 and 1 are the
// groups CopyTableGroup knows as its item.
void CBbDataType::GetTableGroups(CLongArray& numbers, CTextArray& names, CTextArray& tableLists) {
    numbers.Add(0);
    names.Add(QStringLiteral("报表表样"));
    tableLists.Add(QStringLiteral("bbInfo bbInfo1"));
    numbers.Add(1);
    names.Add(QStringLiteral("报表文件组"));
    tableLists.Add(QStringLiteral("FMT1 FMT2 FMT3 SheetTab"));
}

void CBbDataType::CopyTableGroup(int, int item, platform::db::Database& source,
                                 platform::db::Database& destination, QWidget*) {
    CopyReportTableGroup(item, source, destination);
}

// The codes count from 0, although the same two texts stand for the rights "01" and "02" above.
void CBbDataType::GetLogOperationNames(CIntArray& codes, CTextArray& names) {
    codes.Add(0);
    names.Add(QStringLiteral("报表文件组格式设置"));
    codes.Add(1);
    names.Add(QStringLiteral("报表文件组的格式指定"));
}

QString CBbDataType::GetStdInterfaceIndex() {
    platform::db::Database* database = GetDataFileDatabase();
    return database ? BuildReportStdInterfaceIndex(*database) : QString();
}

QStringList CBbDataType::ExportStdInterface(const QString& folder) {
    platform::db::Database* database = GetDataFileDatabase();
    // Without a database nothing is written and the list is empty too, so an empty list alone does
    // not tell the caller that files were made.
    if (!database) return {};
    return ExportReportStdInterface(folder, OpenYear(), *database);
}

void CBbDataType::ImportStdInterface(const QString& indexText, const QString& folder,
                                     platform::db::Database& database) {
    // The rows go into the database handed in, not the one GetDataFileDatabase would give; only
    // the year comes from the running session.
    ImportReportStdInterface(indexText, folder, OpenYear(), database);
}

void CBbDataType::CheckStdInterface(const QString& indexText, const QString& folder) {
    CheckReportStdInterface(indexText, folder);
}

platform::app::Document* CBbDataType::OpenReport(const QString& path, bool databaseForm, int nNo,
                                                 const QString& sSubNo, bool readOnly) {
    // m_opener is empty until Initialize, or a caller of SetReportOpener, has supplied one;
    // calling an empty std::function would throw.
    if (!m_opener) {
        ui::Stop(QStringLiteral("没有安装报表处理模块！"));
        return nullptr;
    }
    return m_opener(path, databaseForm, nNo, sSubNo, readOnly);
}

void CBbDataType::OpenReportFiles(QWidget* parent) {
    CVoduFileDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return;
    // The dialog has one read-only choice, which holds for all the files selected in it.
    const bool readOnly = dialog.IsReadOnly();
    for (const QString& path : dialog.selectedFiles())
        OpenReport(path, false, -1, QString(), readOnly);
}
