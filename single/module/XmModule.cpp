// What the single-entry ledger answers the application about itself: its templates (the entry
// forms, the account books and reports of books/ in single-entry mode, the reconciliation
// statement), its rights, logged operations, default print styles and Settings menu.

#include <QApplication>
#include <QMenu>
#include <QStyle>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "forms/frame/FormChildFrm.h"
#include "forms/templates/InstalledDocuments.h"
#include "forms/templates/QvDocTemplate.h"
#include "platform/app/CommandAction.h"
#include "platform/db/Database.h"
#include "report/fetch/FetchFunctions.h"
#include "report/variables/VariableSet.h"
#include "shell/app/PrintStyleTables.h"
#include "shell/app/SystemCommands.h"
#include "single/SingleCommands.h"
#include "single/XmDataType.h"
#include "single/byaccount/QvxmDoc1.h"
#include "single/byaccount/QvxmView1.h"
#include "single/bydate/QvxmDoc2.h"
#include "single/bydate/QvxmView2.h"
#include "single/reconciliation/QvxmDoc4.h"
#include "single/reconciliation/QvxmView4.h"
#include "ui/frames/CommandIds.h"
#include "ui/print/CPrintStyle.h"

using platform::app::DocTemplate;

namespace {

constexpr int kSingleResource = 310;

// One row of the module's template list. RegisterTemplates makes a CQvDocTemplate of each, and the
// factories it passes keep a reference to the row, so the rows have to outlive the templates.
struct SingleTemplate {
    int number;
    int listsVariants;
    const char16_t* name;
    const char16_t* caption;  // empty: the name
    // The last two digits are a code from GetRightItems: "0213" belongs to "13", data entry, and
    // "0214" to "14", the reconciliation. A new row needs its code listed there too.
    const char* rightCode;
    int icon;
    // Empty for the books, which books/ installs under the template's number at start-up.
    DocTemplate::DocumentFactory makeDocument;
    DocTemplate::ViewFactory makeView;
};

// In the order of the template list.
const std::vector<SingleTemplate>& Templates() {
    // Static and const because the template factories hold references into it: the rows must keep
    // their addresses after RegisterTemplates has returned.
    static const std::vector<SingleTemplate> templates = {
        {120, 0, u"按户录入数据", u"按户录入数据", "0213", 635, [] { return new CQvxmDoc1; },
         [] { return new CQvxmView1; }},
        {121, 0, u"按日期录入数据", u"按日期录入数据", "0213", 609, [] { return new CQvxmDoc2; },
         [] { return new CQvxmView2; }},
        {122, 0, u"会计账簿", u"", "0201", 633, {}, {}},
        {127, 1, u"账簿记录搜索", u"", "0207", 634, {}, {}},
        {126, 0, u"账簿余额及发生额表", u"账簿余额及发生额表", "0206", 630, {}, {}},
        {128, 1, u"利息计算表", u"浏览或打印利息计算表", "0208", 632, {}, {}},
        {129, 1, u"余额调节表", u"浏览或打印余额调节表", "0214", 623, [] { return new CQvxmDoc4; },
         [] { return new CQvxmView4; }},
        {130, 1, u"账户表", u"浏览或打印账户表", "0209", 608, {}, {}},
    };
    return templates;
}

// Appends pairs so that an entry and its text stand at the same index of the two arrays. Entries
// already there are kept, so both arrays should come in with equal lengths.
void AppendTexts(CTextArray& first, CTextArray& second,
                 std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows) {
    for (const auto& [a, b] : rows) {
        first.Add(QString::fromUtf16(a));
        second.Add(QString::fromUtf16(b));
    }
}

// The counterpart of AppendTexts for numeric codes, with the same pairing by index.
void AppendOperations(CIntArray& codes, CTextArray& names,
                      std::initializer_list<std::pair<int, const char16_t*>> rows) {
    for (const auto& [code, name] : rows) {
        codes.Add(code);
        names.Add(QString::fromUtf16(name));
    }
}

// The module's form toolbar beside the shared commands: stepping back and forward (Ctrl+PgUp,
// Ctrl+PgDn), the chart (F2) and the calculator (its F12 belongs to the grid and the menu).
std::vector<CQvDocTemplate::ToolButton> SingleToolButtons() {
    QStyle* style = QApplication::style();
    const auto button = [style](int id, const char16_t* tip, QStyle::StandardPixmap icon,
                                QKeySequence key) {
        // Without an application style the button gets an empty icon but keeps its command, tip
        // and key.
        return CQvDocTemplate::ToolButton{id, QString::fromUtf16(tip),
                                          style ? style->standardIcon(icon) : QIcon(), key};
    };
    // F2 sends ID_SINGLE_ENTRY_ACCOUNTS, the same command as the first entry of the Settings menu,
    // so both lead to the account settings.
    return {button(single::ID_PREVIOUS_DAY, u"上一个", QStyle::SP_MediaSkipBackward,
                   QKeySequence(Qt::CTRL | Qt::Key_PageUp)),
            button(single::ID_NEXT_DAY, u"下一个", QStyle::SP_MediaSkipForward,
                   QKeySequence(Qt::CTRL | Qt::Key_PageDown)),
            {},
            button(shell::ID_SINGLE_ENTRY_ACCOUNTS, u"设置账户", QStyle::SP_DirIcon,
                   QKeySequence(Qt::Key_F2)),
            button(ui::ID_CALCULATOR, u"计算器", QStyle::SP_ComputerIcon, QKeySequence())};
}

}  // namespace

CXmDataType::CXmDataType() = default;
CXmDataType::~CXmDataType() {
    // Fetch functions registered with this object as owner must not stay in the table once it is
    // gone.
    UnregisterFetchFunctions(this);
}

const std::vector<int>& CXmDataType::TemplateNumbers() {
    // Filled on the first call from Templates(), so the numbers keep the order of the list and a
    // row added there appears here without further work.
    static const std::vector<int> numbers = [] {
        std::vector<int> made;
        for (const SingleTemplate& row : Templates()) made.push_back(row.number);
        return made;
    }();
    return numbers;
}

// Builds one template per row of Templates(). The unique_ptrs in m_templates own them while the
// application gets bare pointers, so this object has to live as long as the templates are in use.
void CXmDataType::RegisterTemplates() {
    m_templates.clear();
    for (const SingleTemplate& row : Templates()) {
        auto made = std::make_unique<CQvDocTemplate>(
            kSingleResource,
            [&row]() -> platform::app::Document* {
                // The factory runs only when a document is wanted. Rows without one of their own
                // take what is installed under the number: 120 makes a CQvxmDoc1, while 122 goes
                // to MakeInstalledDocument(122). The view factory below chooses the same way, so a
                // row should fill both factories or neither.
                return row.makeDocument ? row.makeDocument() : MakeInstalledDocument(row.number);
            },
            []() -> platform::app::ChildFrame* { return new CFormChildFrm; },
            [&row]() -> platform::app::View* {
                return row.makeView ? row.makeView() : MakeInstalledView(row.number);
            },
            row.number, row.listsVariants);
        made->m_nModule = m_moduleNo;
        made->SetToolButtons(CQvDocTemplate::FormToolButtons(SingleToolButtons()));
        // Every single-entry form window offers the module's Settings popup between 编辑 and 查看.
        made->SetMenus({GetSettingsMenu()});
        // A book not installed yet is listed with new and open disabled.
        made->SetAvailability(
            [&row] { return row.makeDocument || IsDocumentInstalled(row.number); });
        made->AddFormEntry(0, QString::fromUtf16(row.name), QString::fromUtf16(row.caption), 1,
                           QString::fromLatin1(row.rightCode), row.icon, nullptr);
        // The pointer is handed over before the move below. Moving the unique_ptr does not move
        // the template itself, so the pointer stays valid.
        AddDocTemplate(made.get());
        m_templates.push_back(std::move(made));
    }
}

void CXmDataType::InsertDefaultRows(platform::db::Database& database, int /*year*/) {
    // The module keeps no formula variables: saving the empty set clears stale rows.
    CVariableSet variables;
    // Module and number are set before Save, since they tell it whose set of variables is being
    // written.
    variables.nSoft = m_moduleNo;
    variables.nNo = 0;
    variables.Save(database);
    // The numbers run from 120 to 130 without a gap, so they include 123 to 125, which have no row
    // in Templates().
    CreateDefaultPrintStyles(database, {120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130});
}

// The two-digit codes are used elsewhere as literals: in the right codes of Templates() and, for
// "01", in CXmEntryView::IsAccountBookEnabled. A code changed here has to change there as well.
// "11" and "12", account setup and opening balances, belong to no template; they are the tasks of
// two Settings commands.
void CXmDataType::GetRightItems(CTextArray& items, CTextArray& names) {
    AppendTexts(items, names,
                {{u"01", u"会计账簿"},
                 {u"06", u"账簿余额及发生额表"},
                 {u"07", u"账簿记录搜索"},
                 {u"08", u"计算利息"},
                 {u"09", u"账户查询、打印"},
                 {u"11", u"账户设置"},
                 {u"12", u"年初账户余额"},
                 {u"13", u"数据录入"},
                 {u"14", u"余额调节"}});
}

// Unlike the codes of GetRightItems, this one is given with all four digits.
void CXmDataType::GetExtraRights(CTextArray& codes, CTextArray& names) {
    AppendTexts(codes, names, {{u"0002", u"外币账户设置"}});
}

void CXmDataType::GetAppLogOperationNames(CIntArray& codes, CTextArray& names) {
    AppendOperations(codes, names, {{20, u"外币账户设置"}});
}

void CXmDataType::GetLogOperationNames(CIntArray& codes, CTextArray& names) {
    AppendOperations(codes, names, {{0, u"账户设置"}, {1, u"账户年初余额"}, {2, u"数据操纵"}});
}

// Sets the default column widths by template number. `fieldMode` is read as a number, and blank or
// other text counts as mode 0.
void CXmDataType::GetDefaultPrintStyle(int templateNo, const QString& fieldMode,
                                       CPrintStyle& style) {
    bool isNumber = false;
    int mode = fieldMode.trimmed().toInt(&isNumber);
    if (!isNumber) mode = 0;
    switch (templateNo) {
        case 120:
            style.SetColumnWidths({3, 50, 12, 12, 4});
            break;
        case 121:
            style.SetColumnWidths({30, 40, 12, 12, 4});
            break;
        case 122:
        case 126:
            // The two books ask for the flag under different modes: 122 for 0 and 9 to 12, 126 for
            // -3 to 3. Mode 10 therefore sets it for 122 only, mode 2 for 126 only, and a blank
            // mode, read as 0, for both.
            SetAccountBookPrintStyle(style, templateNo == 122
                                                ? mode == 0 || (mode >= 9 && mode <= 12)
                                                : mode >= -3 && mode <= 3);
            break;
        case 127:
            style.SetColumnWidths({3, 3, 4, 30, 35, 2, 12});
            break;
        case 130:
            style.SetColumnWidths({14, 42, 4, 4, 8, 10});
            break;
        // Other templates, among them 128 and 129, keep the style as the caller passed it.
        default:
            break;
    }
}

// Made on the first call and then reused: RegisterTemplates gives the same menu to each template,
// so a change to it shows in all their windows. This object owns the menu, and callers must not
// delete it.
QMenu* CXmDataType::GetSettingsMenu() {
    if (m_settingsMenu) return m_settingsMenu.get();
    m_settingsMenu = std::make_unique<QMenu>(QStringLiteral("设置(&S)"));
    platform::app::AddCommand(m_settingsMenu.get(), shell::ID_SINGLE_ENTRY_ACCOUNTS,
                              QStringLiteral("设置账户..."));
    platform::app::AddCommand(m_settingsMenu.get(), shell::ID_SINGLE_ENTRY_OPENING_BALANCES,
                              QStringLiteral("年初账户余额..."));
    platform::app::AddCommand(m_settingsMenu.get(), shell::ID_CURRENCIES,
                              QStringLiteral("外币账户设置..."));
    return m_settingsMenu.get();
}
