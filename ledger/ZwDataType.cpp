#include "ledger/ZwDataType.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>

#include "forms/frame/FormChildFrm.h"
#include "forms/templates/InstalledDocuments.h"
#include "forms/templates/QvDocTemplate.h"
#include "ledger/LedgerCommands.h"
#include "ledger/fetch/LedgerFetch.h"
#include "platform/app/CommandAction.h"
#include "report/fetch/FetchFunctions.h"
#include "shell/app/SystemCommands.h"

namespace {

constexpr int kLedgerResource = 309;

struct LedgerTemplate {
    int number;
    int listsVariants;
    const char16_t* name;
    const char16_t* caption;  // empty: the name
    int kind;
    const char* rightCode;
    int icon;
};

// In the order of the template list.
constexpr LedgerTemplate kTemplates[] = {
    {100, 0, u"记账凭证", u"记账凭证", 0, "0114", 636},
    {101, 1, u"记账凭证汇总表", u"记账凭证汇总表", 1, "0115", 637},
    {102, 0, u"会计账簿", u"", 1, "0101", 633},
    {107, 1, u"分类账记录搜索", u"搜索分类账记录", 1, "0107", 634},
    {106, 0, u"账簿余额及发生额表", u"账簿余额及发生额表", 1, "0106", 630},
    {108, 1, u"利息计算表", u"浏览或打印利息计算表", 1, "0108", 632},
    {110, 1, u"会计账簿与相关账簿余额对照表", u"会计账簿与相关账簿余额对照表", 1, "0106", 623},
    {109, 1, u"账户表", u"浏览或打印账户表", 1, "0109", 608},
    {111, 1, u"固定资产卡片", u"", 1, "0129", 674},
};

// The ledger forms' own toolbar buttons, after the file and edit ones: stepping through chosen
// vouchers, entry templates, numbering and the chart of accounts.
std::vector<CQvDocTemplate::ToolButton> LedgerToolButtons() {
    QStyle* style = QApplication::style();
    const auto button = [style](int id, const char16_t* tip, QStyle::StandardPixmap icon) {
        return CQvDocTemplate::ToolButton{id, QString::fromUtf16(tip),
                                          style ? style->standardIcon(icon) : QIcon()};
    };
    return {button(ledger::ID_PREVIOUS_VOUCHER, u"上一张凭证", QStyle::SP_MediaSkipBackward),
            button(ledger::ID_NEXT_VOUCHER, u"下一张凭证", QStyle::SP_MediaSkipForward),
            {},
            button(shell::ID_ENTRY_TEMPLATES, u"分录模板", QStyle::SP_FileDialogDetailedView),
            button(ledger::ID_MAX_NUMBER, u"产生最大凭证号", QStyle::SP_ArrowUp),
            button(ledger::ID_NEXT_FREE_NUMBER, u"产生连续凭证号", QStyle::SP_BrowserReload),
            button(shell::ID_ACCOUNTS, u"会计科目", QStyle::SP_DirIcon)};
}

}  // namespace

CZwDataType::CZwDataType() = default;
CZwDataType::~CZwDataType() {
    UnregisterFetchFunctions(this);
}

const std::vector<int>& CZwDataType::TemplateNumbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> made;
        for (const LedgerTemplate& row : kTemplates) made.push_back(row.number);
        return made;
    }();
    return numbers;
}

void CZwDataType::Initialize() {
    m_moduleNo = 1;
    m_resourceId = kLedgerResource;
    m_tabLabel = QStringLiteral("复式账");
    RegisterLedgerFetchFunctions(this);
    m_templates.clear();
    for (const LedgerTemplate& row : kTemplates) {
        const int number = row.number;
        // The factories are looked up when a document is made, so that a folder built after the
        // ledger can install them at start-up, after this registration.
        auto made = std::make_unique<CQvDocTemplate>(
            kLedgerResource, [number] { return MakeInstalledDocument(number); },
            [number]() -> platform::app::ChildFrame* {
                if (platform::app::ChildFrame* frame = MakeInstalledFrame(number)) return frame;
                return new CFormChildFrm;
            },
            [number] { return MakeInstalledView(number); }, number, row.listsVariants);
        made->m_nModule = m_moduleNo;
        made->SetToolButtons(CQvDocTemplate::FormToolButtons(LedgerToolButtons()));
        // Every ledger form window offers the module's Settings popup between 编辑 and 查看.
        made->SetMenus({GetSettingsMenu()});
        made->SetAvailability([number] { return IsDocumentInstalled(number); });
        made->AddFormEntry(0, QString::fromUtf16(row.name), QString::fromUtf16(row.caption),
                           row.kind, QString::fromLatin1(row.rightCode), row.icon, nullptr);
        // The first hand-over lists the data type with the application; the later ones only
        // add their templates.
        AddDocTemplate(made.get());
        m_templates.push_back(std::move(made));
    }
    CFormDataType::Initialize();
}

QMenu* CZwDataType::GetSettingsMenu() {
    if (m_settingsMenu) return m_settingsMenu.get();
    m_settingsMenu = std::make_unique<QMenu>(QStringLiteral("设置(&S)"));
    static const struct {
        int id;
        const char16_t* text;
    } items[] = {
        {shell::ID_ACCOUNTS, u"会计科目(&S)..."},
        {shell::ID_OPENING_BALANCES, u"年初科目余额..."},
        {shell::ID_CURRENCIES, u"外币科目设置..."},
        {shell::ID_VOUCHER_CATEGORIES, u"凭证分类设置..."},
        {shell::ID_ENTRY_TYPES, u"分录类型 ..."},
        {shell::ID_ENTRY_TEMPLATES, u"分录模板..."},
        {shell::ID_VARIABLES, u"分录模板变量表..."},
        {shell::ID_GENERATOR_SOURCE, u"凭证生成器的数据源文件"},
        {shell::ID_GENERATOR_RELATION, u"凭证生成器的数据关联"},
        {shell::ID_CHOOSE_GENERATOR, u"选择当前在使用凭证生成器"},
        {shell::ID_MONTH_CLOSE, u"结账..."},
        {ledger::ID_REVIEW, u"凭证复核登账\tF11"},
        {ledger::ID_CANCEL_REVIEW, u"取消凭证复核\tF11"},
        {ledger::ID_EXCHANGE_GAIN_LOSS, u"结转汇兑损益"},
        {shell::ID_DEPRECIATION, u"计提固定资产折旧..."},
        {ledger::ID_MAX_NUMBER, u"产生最大凭证号"},
        {ledger::ID_NEXT_FREE_NUMBER, u"产生连续凭证号"},
    };
    for (const auto& item : items) {
        QAction* action =
            platform::app::AddCommand(m_settingsMenu.get(), item.id, QString::fromUtf16(item.text));
        // F11 reviews or cancels the review of the voucher shown, whichever applies: the voucher
        // view takes the key itself, the two items only name it.
        if (item.id == ledger::ID_REVIEW || item.id == ledger::ID_CANCEL_REVIEW)
            action->setShortcut(QKeySequence());
    }
    return m_settingsMenu.get();
}
