// Every command a form window handles can be reached by a person while that window is active: the
// form menu bar with the module's Settings popup, the window's toolbar, the keys and the context
// menus of its panes; and every key a menu shows runs its command once pressed. The forms are
// opened as a person opens them: a click on the module's tab and on the form's row, then Enter or
// File New, a query dialog answered with what it proposes.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>
#include <functional>

#include "books/interest/InterestCondDlg.h"
#include "books/search/RecordSearchDlg.h"
#include "business/comparison/GeneratorCompareDlg.h"
#include "forms/FormsCommands.h"
#include "forms/templatelist/QvTemplateList.h"
#include "forms/templates/FormDataType.h"
#include "forms/view/CThirdView.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/browser/VoucherBrowserDlg.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/Document.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/MessageCodes.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/app/View.h"
#include "platform/db/Database.h"
#include "platform/print/PrintTargets.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "single/bydate/QvxmDoc2.h"
#include "single/entries/XmEntryDialogs.h"
#include "single/reconciliation/XmReconcileDlg.h"
#include "tests/app/scenario/BusinessDataFile.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/forms/support/FormCells.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Reachability.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CCatalogListCtrl.h"

using namespace platform::app;

namespace {

// Handled by a form window, reached another way.
const CommandSet kAllowedInFormWindow = {
    // The framework's help commands besides F1 (帮助主题, the help item the menus show), as in
    // the main window: answered so that they do nothing.
    ID_HELP_CONTENTS,
    ID_DEFAULT_HELP,
    ID_CONTEXT_HELP,
    // Printing straight to the default printer, without the print dialog: the program's own
    // print runs ask for it, no item does.
    57608,
    // Keys the voucher view takes in its own key handler: F2 and F11 (review or cancel it).
    43201,
    43705,
    // "含本账户账簿记录": the context menu of the single-entry ledger's books has it; the same view
    // in the general ledger answers it without offering it.
    43513,
};

// The form menu bar around the module's Settings popup, and the popups of the two ledgers.
const QStringList kFormMenus = {"文件(&F)", "编辑(&E)", "设置(&S)",
                                "查看(&V)", "窗口(&W)", "帮助(&H)"};
const QStringList kLedgerSettings = {"会计科目(&S)...",
                                     "年初科目余额...",
                                     "外币科目设置...",
                                     "凭证分类设置...",
                                     "分录类型 ...",
                                     "分录模板...",
                                     "分录模板变量表...",
                                     "凭证生成器的数据源文件",
                                     "凭证生成器的数据关联",
                                     "选择当前在使用凭证生成器",
                                     "结账...",
                                     "凭证复核登账",
                                     "取消凭证复核",
                                     "结转汇兑损益",
                                     "计提固定资产折旧...",
                                     "产生最大凭证号",
                                     "产生连续凭证号"};
const QStringList kSingleSettings = {"设置账户...", "年初账户余额...", "外币账户设置..."};

// Keys a menu shows that leave the window: another document, another login.
bool LeavesTheWindow(const QKeySequence& keys) {
    return keys == QKeySequence(QStringLiteral("Ctrl+N")) ||
           keys == QKeySequence(QStringLiteral("Ctrl+O")) ||
           keys == QKeySequence(QStringLiteral("Alt+1"));
}

// The grid of the form window, which holds the focus while the window is active.
CThirdView* GridOf(ChildFrame* frame) {
    for (View* view : frame->GetActiveDocument()->GetViews())
        if (auto* grid = dynamic_cast<CThirdView*>(view)) return grid;
    return nullptr;
}

// Presses every key the window's menus and its grid's context menu show, with the grid focused,
// and checks that the command behind it ran where the window enables it: the dialog it opens, the
// row it adds, the question where to print. No key may be bound twice.
void PressEveryShownKey(Scenario& scenario, ChildFrame* frame, const char* name) {
    CQvMainFrm* main = scenario.Frame();
    // The window's view: the grid of a form, the list of the asset cards.
    QWidget* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr) << name;
    CThirdView* grid = GridOf(frame);
    std::vector<ShownKey> keys = MenuBarKeys(main);
    if (grid)
        for (const ShownKey& key : ShownKeys(grid->ContextMenu())) keys.push_back(key);
    platform::print::ScriptedPrintTargets printTargets;
    AmbiguousShortcuts ambiguous;
    for (const ShownKey& key : keys) {
        if (LeavesTheWindow(key.keys) || main->GetActiveChildFrame() != frame) continue;
        const std::string label = std::string(name) + ": " + key.item.toStdString() + " " +
                                  key.keys.toString().toStdString();
        const bool enabled = main->QueryCommandState(key.id).IsEnabled();
        const int rows = grid ? grid->m_textRows : 0;
        const int row = grid ? grid->m_current.row : 0;
        const size_t asked = printTargets.Asked().size();
        const size_t told = scenario.Messages().Shown().size();
        const QStringList dialogs = PressKeys(view, key.keys);
        if (!enabled) continue;
        switch (key.id) {
            case ui::ID_CALCULATOR:
                EXPECT_TRUE(dialogs.contains(QStringLiteral("CCalculatorDlg"))) << label;
                break;
            case ui::ID_EDIT_FIND:
            case ui::ID_EDIT_REPLACE:
                EXPECT_TRUE(dialogs.contains(QStringLiteral("CFindTextDlg"))) << label;
                break;
            case forms::ID_INSERT_ROW:
            case forms::ID_INSERT_ROW_AFTER:
                if (!grid) break;
                // At the current row the blank row takes its place; after it the current cell
                // moves onto the blank row.
                EXPECT_EQ(grid->m_textRows, rows + 1) << label;
                EXPECT_EQ(grid->m_current.row, row + (key.id == forms::ID_INSERT_ROW_AFTER ? 1 : 0))
                    << label;
                break;
            case forms::ID_PRINT_ON_FORM:
            case ui::ID_FILE_PRINT:
                // Asked where to print, or told that there is nothing to print. (The asset
                // cards' list holds no card here, and an empty list prints no page.)
                if (!grid) break;
                EXPECT_TRUE(printTargets.Asked().size() == asked + 1 ||
                            scenario.Messages().Shown().size() > told)
                    << label;
                break;
            case shell::ID_SINGLE_ENTRY_ACCOUNTS:
                EXPECT_TRUE(dialogs.contains(QStringLiteral("CAccountDlg"))) << label;
                break;
            default:
                break;
        }
    }
    EXPECT_EQ(ambiguous.Keys().join(u',').toStdString(), "") << name;

    // Ctrl+A then Ctrl+C copies the form's cells, as 全选 and 复制 of the context menu do.
    if (!grid || main->GetActiveChildFrame() != frame) return;
    QGuiApplication::clipboard()->clear();
    PressKeys(view, QKeySequence(QStringLiteral("Ctrl+A")));
    PressKeys(view, QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_FALSE(QGuiApplication::clipboard()->text().isEmpty()) << name << ": nothing copied";
}

// A query dialog answered with its default button, as Enter presses it; a dialog that stays open
// is cancelled.
void AnswerWithDefault(QWidget* dialog) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (!button->isDefault() || !button->isEnabled()) continue;
        button->click();
        break;
    }
    if (auto* modal = qobject_cast<QDialog*>(dialog); modal && modal->isVisible()) modal->reject();
}

// A query dialog answered by typing into its fields and pressing the button that opens the form.
std::function<void(QWidget*)> Answer(std::vector<std::pair<int, const char*>> fields, int button) {
    return [fields, button](QWidget* dialog) {
        for (const auto& [field, text] : fields) TypeInto(dialog, field, QString::fromUtf8(text));
        ClickButton(dialog, button);
    };
}

// The account chooser answered as a person picks an account: its code typed into the list, then
// 打开. A group account the chart lacks selects no row, so that 打开 alone would take none.
std::function<void(QWidget*)> ChooseTypedAccount(const char* code) {
    return [code](QWidget* dialog) {
        auto* chooser = qobject_cast<CAccountDlg*>(dialog);
        ASSERT_NE(chooser, nullptr);
        PressKeys(chooser->GetList().ActiveView(), QString::fromLatin1(code));
        ClickButton(dialog, CAccountDlg::kOpen);
        if (chooser->isVisible()) {
            ADD_FAILURE() << "the account chooser took no account";
            chooser->reject();
        }
    };
}

// The voucher browser answered with every voucher it lists: Ctrl+A in its list, then 打开. A
// browser that stays open (nothing chosen) is cancelled.
void ChooseEveryVoucher(QWidget* dialog) {
    auto* browser = qobject_cast<CVoucherBrowserDlg*>(dialog);
    ASSERT_NE(browser, nullptr);
    QTest::keyClick(browser->GetList().ActiveView(), Qt::Key_A, Qt::ControlModifier);
    ClickButton(dialog, IDOK);
    if (browser->isVisible()) {
        ADD_FAILURE() << "the voucher browser chose no voucher";
        browser->reject();
    }
}

// The balance comparison's query answered with the first generator's data file, as the year
// walk answers it.
void ChooseTheFirstGenerator(QWidget* dialog) {
    auto* query = qobject_cast<CGeneratorCompareDlg*>(dialog);
    ASSERT_NE(query, nullptr);
    ClickRow(*query->GetList(), 0);
    ClickButton(query, IDOK);
}

// F2 on a code cell of entry by date opens the single-entry chart in choose mode; its choice goes
// into the cell.
void F2ChoosesIntoTheCodeCell(ChildFrame* frame) {
    auto* doc = dynamic_cast<CQvxmDoc2*>(frame->GetActiveDocument());
    CThirdView* grid = GridOf(frame);
    ASSERT_TRUE(doc && grid);
    const int column = doc->GetShownColumnIndex(CQvxmDoc2::kCodeField);
    ASSERT_GE(column, 0);
    ASSERT_TRUE(ClickFormCell(*grid, 0, column));
    ShowActive(grid->window());
    grid->setFocus();
    int mode = -1;
    QString chosen;
    WithModalDialogs([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); },
                     {[&](QWidget* window) {
                         auto* dialog = dynamic_cast<CAccountDlg*>(window);
                         ASSERT_NE(dialog, nullptr);
                         mode = dialog->GetChooseMode();
                         ClickButton(window, CAccountDlg::kOpen);
                         chosen = dialog->GetChosenCode();
                     }});
    EXPECT_EQ(mode, 1);
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(doc->Cell(0, CQvxmDoc2::kCodeField).trimmed(), chosen);
}

// Forms of the two ledgers' lists and how a person opens them: the voucher window, the books, the
// entry forms of the single-entry ledger, the record search, the interest table and the asset card.
struct Form {
    int module;  // the module's number (1 general ledger, 2 single-entry ledger)
    const char* name;
    bool create;                          // File New on the row instead of Enter (File Open)
    std::function<void(QWidget*)> query;  // answers the form's query dialog; none without one
    CommandSet allowed = {};              // handled by this form's window, reached another way
    std::function<void(ChildFrame*)> check = {};  // what else the window's keys do
};
const Form kForms[] = {
    {1, "记账凭证", true, {}},
    // The saved vouchers, chosen in the voucher browser.
    {1, "记账凭证", false, ChooseEveryVoucher},
    {1, "会计账簿", false, Answer({{CAccountDlg::kAccountText, "1001"}}, CAccountDlg::kOpen)},
    {1, "账簿余额及发生额表", false, AnswerWithDefault},
    {1, "账户表", false, {}},
    {1, "记账凭证汇总表", false, ChooseEveryVoucher},
    {1, "会计账簿与相关账簿余额对照表", false, ChooseTheFirstGenerator},
    {2, "余额调节表", false, Answer({{CXmReconcileDlg::kAccount, "1002"}}, CXmReconcileDlg::kOk)},
    {2, "账户表", false, {}},
    {2, "按户录入数据", false,
     Answer({{CXmByAccountDlg::kAccount, "1002"}}, CXmByAccountDlg::kOpen)},
    {2, "按日期录入数据", false, AnswerWithDefault, {}, F2ChoosesIntoTheCodeCell},
    // "查凭证": the single-entry book has no vouchers; it answers the command, disabled, without
    // offering it.
    {2,
     "会计账簿",
     false,
     Answer({{CAccountDlg::kAccountText, "1002"}}, CAccountDlg::kOpen),
     {43111}},
    {2, "账簿记录搜索", false,
     Answer({{CRecordSearchDlg::kCode, "1002"}}, CRecordSearchDlg::kOpen)},
    {2, "账簿余额及发生额表", false, AnswerWithDefault},
    {2, "利息计算表", false,
     Answer({{CInterestCondDlg::kCode, "1002"}, {CInterestCondDlg::kRate, "2"}},
            CInterestCondDlg::kConfirm)},
    {1, "分类账记录搜索", false,
     Answer({{CRecordSearchDlg::kCode, "1001"}}, CRecordSearchDlg::kOpen)},
    {1,
     "利息计算表",
     false,
     Answer({{CInterestCondDlg::kCode, "1001"}, {CInterestCondDlg::kRate, "2"}},
            CInterestCondDlg::kConfirm),
     // "记账": only the single-entry ledger's interest table offers it; the general ledger's
     // answers it, disabled.
     {43519}},
    // New, open and modify of the card list: its menu leaves them out, the list's own keys
    // (Ctrl+N, Ctrl+O, Ctrl+M) reach them.
    {1, "固定资产卡片", false, ChooseTypedAccount("1601"), {43004, 43005, 43006}},
};

// The single-entry chart the single-entry forms need (without an account they only say that
// none is set up): the bank account with its opening balance and one item of January.
void SetUpTheSingleEntryChart(Scenario& scenario) {
    platform::db::Database& db = scenario.Db();
    db.Execute(
        QStringLiteral("Insert Into XM(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                       "Values('1002','银行存款',1,'0','0','','0',0,0,'','','')"));
    db.Execute(
        QStringLiteral("Insert Into PX(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                       "Values('20070101','',0,'期初','1002',1,50000,0,'4','01','101','0','0')"));
    db.Execute(QStringLiteral(
        "Insert Into PX(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
        "Values('20070105','0',1,'收到货款','1002',1,3000,0,'4','01','101','0','0')"));
}

// One voucher of January in the general ledger, for the voucher summary to choose.
void EnterAVoucher(Scenario& scenario) {
    platform::db::Database& db = scenario.Db();
    db.Execute(
        QStringLiteral("Insert Into CerDir(T,CER,OPP,OPN,PN,LY,MK,TT,bz) "
                       "Values('20070104','0001','102','',0,'0','0','01','0')"));
    for (const char* line : {"1,'提现','1001',1", "2,'提现','1002',-1"})
        db.Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                  "Values('20070104','0001',%1,500,0,'0','01','102','0','0')")
                       .arg(QString::fromUtf8(line)));
}

// Opens the form; the frame it opened, null when none did.
ChildFrame* Open(Scenario& scenario, const Form& form) {
    CQvMainFrm* main = scenario.Frame();
    // The offscreen platform gives the activation back to no window when one closes.
    ShowActive(main);
    auto* module = dynamic_cast<CFormDataType*>(scenario.App().FindDataType(form.module));
    auto* list = module ? dynamic_cast<CQvTemplateList*>(module->GetTemplateList()) : nullptr;
    if (!list) return nullptr;
    const std::vector<CQvDataType*>& modules = scenario.App().GetDataTypes();
    const int tab = int(std::find(modules.begin(), modules.end(), module) - modules.begin());
    QTabBar* tabs = main->GetModuleBar()->GetTabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
    QTRY_VERIFY(list->isVisible());
    int row = 0;
    while (row < list->GetItemCount() && list->GetItemText(row, 0) != QString::fromUtf8(form.name))
        ++row;
    if (row == list->GetItemCount()) return nullptr;
    ClickRow(*list, row);
    const auto before = main->GetChildFrames();
    WithModalDialogs(
        [&] {
            if (form.create)
                ChooseMenuItem(main, {QStringLiteral("文件(&F)"), QStringLiteral("新建(&N)")});
            else
                QTest::keyClick(list->ActiveView(), Qt::Key_Return);
        },
        form.query ? std::vector<std::function<void(QWidget*)>>{form.query}
                   : std::vector<std::function<void(QWidget*)>>{});
    for (ChildFrame* frame : main->GetChildFrames())
        if (std::find(before.begin(), before.end(), frame) == before.end()) return frame;
    return nullptr;
}

}  // namespace

TEST(FormWindowReachability, EveryCommandOfAFormWindowHasAnItemAButtonOrAKey) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    SetUpTheSingleEntryChart(scenario);
    EnterAVoucher(scenario);
    WriteBusinessDataFile();
    // The administrator holds only the system right, the bookkeeper those of his work; the
    // accountant holds the right to every form.
    ASSERT_TRUE(scenario.LogInAs(scenario::Of(scenario::kAccountant.number)));
    ASSERT_FALSE(::testing::Test::HasFailure());
    CQvMainFrm* main = scenario.Frame();

    for (const Form& form : kForms) {
        ChildFrame* frame = Open(scenario, form);
        if (!frame) {
            ADD_FAILURE() << "no window for " << form.name;
            continue;
        }
        QTRY_COMPARE(main->GetActiveChildFrame(), frame);
        std::vector<CommandTarget*> targets{frame->GetActiveDocument(), frame};
        QList<QWidget*> panes;
        for (View* view : frame->GetActiveDocument()->GetViews()) {
            targets.push_back(view);
            panes << view;
        }
        CommandSet allowed = kAllowedInFormWindow;
        allowed.insert(form.allowed.begin(), form.allowed.end());
        // The first right click in a window just opened is answered: nothing of its opening
        // (the please-wait picture among it) closes the menu again.
        for (QWidget* pane : panes)
            EXPECT_FALSE(ContextMenuCommands(pane).empty()) << "no context menu in " << form.name;
        const CommandSet missing =
            Unreachable(HandledCommands(targets), ReachableCommands(main, panes), allowed);
        EXPECT_EQ(ListCommands(missing), "") << form.name << " of module " << form.module;

        // The module's Settings popup between 编辑 and 查看, its commands enabled beside the
        // window but for the voucher generator's set-ups.
        EXPECT_EQ(MenuTitles(main), kFormMenus) << form.name;
        QMenu* settings = main->menuBar()->actions().value(2)->menu();
        ASSERT_NE(settings, nullptr) << form.name;
        EXPECT_EQ(MenuItemTexts(settings), form.module == 1 ? kLedgerSettings : kSingleSettings)
            << form.name;
        const auto enabled = [&](const char* item) {
            return IsMenuItemEnabled(main, {QStringLiteral("设置(&S)"), QString::fromUtf8(item)});
        };
        if (form.module == 1) {
            EXPECT_TRUE(enabled("会计科目(&S)...")) << form.name;
            EXPECT_TRUE(enabled("结账...")) << form.name;
            EXPECT_FALSE(enabled("凭证生成器的数据源文件")) << form.name;
            EXPECT_FALSE(enabled("凭证生成器的数据关联")) << form.name;
            EXPECT_FALSE(enabled("选择当前在使用凭证生成器")) << form.name;
        } else {
            EXPECT_TRUE(enabled("设置账户...")) << form.name;
        }

        if (form.module == 2) {
            EXPECT_TRUE(ToolBarCommands(main).count(ui::ID_CALCULATOR)) << form.name;
        }
        if (form.check) form.check(frame);
        PressEveryShownKey(scenario, frame, form.name);

        // Closed without keeping what the keys changed.
        platform::app::ScriptedMessages closing;
        closing.Answer(IDNO);
        ShowActive(main);
        if (main->GetActiveChildFrame() != frame) frame->setFocus();
        ASSERT_TRUE(ChooseMenuItem(main, {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
        QTRY_VERIFY(main->GetChildFrames().empty());
    }
}
