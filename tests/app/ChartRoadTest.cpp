// The README's road through the chart and the opening balances, walked by menus and keys in the
// order it gives: a new year file's chart is empty, and a currency is refused while the account
// of its exchange gains and losses is not in it; so 会计科目 comes first (the accounts, 6061
// 汇兑损益 among them, a sub-account by 进子目 and a quantity account's unit by 属性, where
// 外币核算 is still grey), then 外币科目设置 (the currency on 6061 and a rate), 会计科目 again (the
// dollar account's currency) and 年初科目余额 (the openings of both auxiliary accounts). The lists
// of the menus' other settings say a typed code that begins no row, as the chart does, and what
// their Enter lacks when no row or several are selected; the chart's own buttons, in the books'
// account query too, say what they lack as its 打开 does.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ledger/accounts/dialogs/AccountAttrDlg.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "ledger/categories/dialogs/VoucherCategoryDlg.h"
#include "ledger/currencies/dialogs/CurrencyDlg.h"
#include "ledger/currencies/dialogs/CurrencyEditDlg.h"
#include "ledger/entrytypes/dialogs/EntryTypeDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/operators/OperatorRightsDlg.h"
#include "tests/app/scenario/ChartDriving.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/VoucherWindow.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CCatalogListCtrl.h"

using namespace scenario;

namespace chart_road {

const QString kSettings = QStringLiteral("设置(&S)");
const QString kCurrencies = QStringLiteral("外币科目设置...");
const QString kOpenings = QStringLiteral("年初科目余额...");

// The 设置 menu's item, its dialog handed to `drive`, which closes it.
void InSettingsDialog(CQvMainFrm* main, const QString& item,
                      const std::function<void(QWidget*)>& drive) {
    WithModalDialog([&] { ASSERT_TRUE(ChooseMenuItem(main, {kSettings, item})); }, drive);
}

CAccountDlg* AccountDialog(QWidget* window) {
    auto* dialog = dynamic_cast<CAccountDlg*>(window);
    EXPECT_NE(dialog, nullptr) << "not the account dialog";
    return dialog;
}

// The clicked account's opening: Alt+M, the side, the units (quantity or foreign amount) and the
// amount, Alt+S.
void EnterOpening(CAccountDlg* dialog, const QString& units, const QString& amount) {
    WithModalDialog([&] { PressAlt(dialog, Qt::Key_M); },
                    [&](QWidget* edit) {
                        ClickRadio(edit, CAccountEditDlg::kDebit);
                        Retype(edit, CAccountEditDlg::kQuantity, units);
                        Retype(edit, CAccountEditDlg::kAmount, amount);
                        PressAlt(edit, Qt::Key_S);
                        QTRY_VERIFY(!edit->isVisible());
                    });
}

TEST(TheChartRoad, TakesTheCurrencyOnceItsExchangeAccountIsInTheChart) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpThePeople(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    Scenario::SetToday(QDate(2007, 1, 1));
    ASSERT_TRUE(LogInByMenu(scenario, Of(kBookkeeper.number)));
    ASSERT_NE(ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证")), nullptr);
    CQvMainFrm* main = scenario.Frame();
    ASSERT_EQ(scenario.Count(QStringLiteral("Select Count(*) From SUBT")), 0);

    // The other way round: 外币科目设置, Alt+A, the currency on 6061, Alt+S is refused and the
    // edit dialog stays; Alt+X, Alt+X.
    scenario.Messages().Clear();
    InSettingsDialog(main, kCurrencies, [](QWidget* dialog) {
        ASSERT_NE(qobject_cast<CCurrencyDlg*>(dialog), nullptr);
        const int used =
            WithModalDialogs([&] { PressAlt(dialog, Qt::Key_A); }, {[](QWidget* edit) {
                                 Retype(edit, CCurrencyEditDlg::kCode, QStringLiteral("1"));
                                 Retype(edit, CCurrencyEditDlg::kName, QStringLiteral("美元"));
                                 Retype(edit, CCurrencyEditDlg::kAccount, QStringLiteral("6061"));
                                 PressAlt(edit, Qt::Key_S);
                                 EXPECT_TRUE(edit->isVisible());
                                 PressAlt(edit, Qt::Key_X);
                             }});
        EXPECT_EQ(used, 1);
        PressAlt(dialog, Qt::Key_X);
        QTRY_VERIFY(!dialog->isVisible());
    });
    EXPECT_EQ(scenario.Messages().Texts(),
              QStringList{QStringLiteral("汇兑损益科目不存在或非最低明细科目，请重输！")});
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From WBT")), 0);

    // 1. 会计科目: Alt+A for the top-level accounts; 1403 clicked, Alt+P: 数量金额 and its unit
    // (外币核算 grey, no currency yet), Alt+S; 1002 clicked, Alt+I, Alt+A for 1002-1.
    InTheChart(main, [](CAccountDlg* chart) {
        AddAccounts(chart, {{QStringLiteral("1002"), QStringLiteral("银行存款")},
                            {QStringLiteral("1403"), QStringLiteral("原材料")},
                            {QStringLiteral("6061"), QStringLiteral("汇兑损益")}});
        ClickAccount(chart, QStringLiteral("1403"));
        WithModalDialog(
            [&] { PressAlt(chart, Qt::Key_P); },
            [](QWidget* attributes) {
                EXPECT_FALSE(Control(attributes, CAccountAttrDlg::kCurrency)->isEnabled());
                ClickRadio(attributes, CAccountAttrDlg::kQuantity);
                Retype(attributes, CAccountAttrDlg::kUnit, QStringLiteral("吨"));
                PressAlt(attributes, Qt::Key_S);
                QTRY_VERIFY(!attributes->isVisible());
            });
        GoInto(chart, QStringLiteral("1002"));
        AddAccounts(chart, {{QStringLiteral("1"), QStringLiteral("美元户")}});
        CloseAccountDialog(chart);
    });
    const QString stored = QStringLiteral(
        "Select RTrim(KNO)+' '+RTrim(NA)+' '+RTrim(FZ)+' '+RTrim(FZN) From SUBT Where KNO='%1'");
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From SUBT")), 4);
    EXPECT_EQ(scenario.Text(stored.arg(QStringLiteral("1403"))),
              QStringLiteral("1403 原材料 1 吨"));

    // 2. 外币科目设置: Alt+A, code, name and 6061, Alt+S; Alt+X leaves the next one. A click in the
    // rate list, Alt+A: 2007-01-01, 100 dollars for 780 yuan, Alt+S; Alt+X; Alt+X closes.
    scenario.Messages().Clear();
    InSettingsDialog(main, kCurrencies, [](QWidget* window) {
        auto* dialog = qobject_cast<CCurrencyDlg*>(window);
        ASSERT_NE(dialog, nullptr);
        WithModalDialogs([&] { PressAlt(dialog, Qt::Key_A); },
                         {[](QWidget* edit) {
                              Retype(edit, CCurrencyEditDlg::kCode, QStringLiteral("1"));
                              Retype(edit, CCurrencyEditDlg::kName, QStringLiteral("美元"));
                              Retype(edit, CCurrencyEditDlg::kAccount, QStringLiteral("6061"));
                              PressAlt(edit, Qt::Key_S);
                          },
                          [](QWidget* edit) { PressAlt(edit, Qt::Key_X); }});
        QAbstractItemView* rates = dialog->GetRateList()->ReportView();
        QTest::mouseClick(rates->viewport(), Qt::LeftButton, Qt::NoModifier,
                          rates->viewport()->rect().center());
        QTRY_VERIFY(!dialog->IsCurrencyListActive());
        WithModalDialogs([&] { PressAlt(dialog, Qt::Key_A); },
                         {[](QWidget* edit) {
                              Retype(edit, CRateEditDlg::kYear, QStringLiteral("2007"));
                              Retype(edit, CRateEditDlg::kMonth, QStringLiteral("1"));
                              Retype(edit, CRateEditDlg::kDay, QStringLiteral("1"));
                              Retype(edit, CRateEditDlg::kForeign, QStringLiteral("100"));
                              Retype(edit, CRateEditDlg::kHome, QStringLiteral("780"));
                              PressAlt(edit, Qt::Key_S);
                          },
                          [](QWidget* edit) { PressAlt(edit, Qt::Key_X); }});
        PressAlt(dialog, Qt::Key_X);
        QTRY_VERIFY(!dialog->isVisible());
    });
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
    EXPECT_EQ(
        scenario.Text(QStringLiteral("Select RTrim(WNO)+' '+RTrim(NA)+' '+RTrim(HO) From WBT")),
        QStringLiteral("0001 美元 6061"));
    EXPECT_DOUBLE_EQ(scenario.Number(QStringLiteral(
                         "Select MY2/MY1 From WBR Where WNO='0001' And T='20070101'")),
                     7.8);

    // 3. 会计科目 again: 1002, Alt+I, 1002-1 clicked, Alt+P: 外币核算 with the one currency, Alt+S.
    InTheChart(main, [](CAccountDlg* chart) {
        GoInto(chart, QStringLiteral("1002"));
        ClickAccount(chart, QStringLiteral("1002-1"));
        WithModalDialog([&] { PressAlt(chart, Qt::Key_P); },
                        [](QWidget* attributes) {
                            ClickRadio(attributes, CAccountAttrDlg::kCurrency);
                            auto* currencies = qobject_cast<QComboBox*>(
                                Control(attributes, CAccountAttrDlg::kCurrencyList));
                            EXPECT_EQ(currencies->currentText(), QStringLiteral("0001 美元"));
                            PressAlt(attributes, Qt::Key_S);
                            QTRY_VERIFY(!attributes->isVisible());
                        });
        CloseAccountDialog(chart);
    });
    EXPECT_EQ(scenario.Text(stored.arg(QStringLiteral("1002-1"))),
              QStringLiteral("1002-1 美元户 2 0001"));

    // 4. 年初科目余额: 1403 clicked, Alt+M: 借方, 10 tonnes for 20000; 1002, Alt+I, 1002-1, Alt+M:
    // 借方, 10000 dollars for 78000 yuan.
    InSettingsDialog(main, kOpenings, [](QWidget* window) {
        CAccountDlg* balances = AccountDialog(window);
        ASSERT_NE(balances, nullptr);
        ClickAccount(balances, QStringLiteral("1403"));
        EnterOpening(balances, QStringLiteral("10"), QStringLiteral("20000"));
        GoInto(balances, QStringLiteral("1002"));
        ClickAccount(balances, QStringLiteral("1002-1"));
        EnterOpening(balances, QStringLiteral("10000"), QStringLiteral("78000"));
        CloseAccountDialog(balances);
    });
    const QString opening = QStringLiteral(" From P0 Where KNO='%1' And Trim(CER)=''");
    for (const auto& [code, amount, units] :
         {std::tuple{"1403", 20000.0, 10.0}, std::tuple{"1002-1", 78000.0, 10000.0}}) {
        const QString where = opening.arg(QLatin1String(code));
        EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*)") + where), 1) << code;
        EXPECT_DOUBLE_EQ(scenario.Number(QStringLiteral("Select F*MY") + where), amount) << code;
        EXPECT_DOUBLE_EQ(scenario.Number(QStringLiteral("Select Sum(NU)") + where), units) << code;
    }
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
}

// The lists of 外币科目设置, 凭证分类设置 and 操作员及操作权限, whose Enter modifies the selected
// row: a code typed into the list that begins no row, then Enter, opens nothing and says so, as the
// chart in the same menu does, with the keyboard back in the list; the code of a row typed next at
// once and Enter open that row for 修改 as before.
TEST(TheChartRoad, TheSettingsListsSayACodeThatBeginsNoRow) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    for (const char* right : {"0002", "0120"})
        scenario.Db().Execute(
            QStringLiteral("Insert Into pwr(opno,pwr) Values('101','%1')").arg(right));
    ASSERT_TRUE(scenario.LogIn(2007));
    scenario.Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('1','美元','6061')"));
    scenario.Db().Execute(QStringLiteral("Insert Into Flxz(KNO,NA) Values('收','收款凭证')"));
    const struct {
        QStringList menu;
        int list;
        const char* matched;  // a row's code, null where codes are not typed with digits
    } cases[] = {
        {{kSettings, kCurrencies}, CCurrencyDlg::kCurrencies, "1"},
        {{kSettings, QStringLiteral("凭证分类设置...")}, CVoucherCategoryDlg::kList, nullptr},
        {{QStringLiteral("系统(&X)"), QStringLiteral("操作员及操作权限 ...")},
         COperatorRightsDlg::kOperators,
         "101"},
    };
    CQvMainFrm* main = scenario.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu.last().toStdString());
        scenario.Messages().Clear();
        WithModalDialog(
            [&] { ASSERT_TRUE(ChooseMenuItem(main, c.menu)); },
            [&](QWidget* dialog) {
                ASSERT_TRUE(WaitUntilActive(dialog));
                auto* list = dynamic_cast<ui::ListControl*>(Control(dialog, c.list));
                ASSERT_NE(list, nullptr);
                ClickRow(*list, 0);
                QWidget* view = list->ActiveView();
                ASSERT_EQ(QApplication::focusWidget(), view);
                PressKeysAtFocus(QStringLiteral("99"));
                EXPECT_EQ(WithModalDialogs([] { PressKeyAtFocus(Qt::Key_Return); }, {}), 0);
                QTRY_COMPARE(scenario.Messages().Texts(),
                             QStringList{QStringLiteral("没有查找到含 “99”的项！")});
                QTRY_COMPARE(QApplication::focusWidget(), view);
                if (c.matched) {
                    PressKeysAtFocus(QString::fromLatin1(c.matched));
                    WithModalDialog(
                        [] { PressKeyAtFocus(Qt::Key_Return); },
                        [](QWidget* edit) {
                            EXPECT_TRUE(edit->windowTitle().contains(QStringLiteral("修改")));
                            static_cast<QDialog*>(edit)->reject();
                        });
                }
                static_cast<QDialog*>(dialog)->reject();
            });
        EXPECT_EQ(scenario.Messages().Texts(),
                  QStringList{QStringLiteral("没有查找到含 “99”的项！")});
    }
}

// How a person leaves a settings list before Enter: with no row selected (the rows clicked away
// with Ctrl, or a list without rows) or with two.
struct Leaving {
    const char* name;
    std::function<void(ui::ListControl&)> leave;
};

// The lists of the menus' settings whose Enter modifies the one selected row, left without it:
// Enter opens nothing and says what is missing, named as the dialog names its rows, with the
// keyboard back in the list. 外币科目设置's 删除, lit while the active list has rows, says the same
// and deletes nothing; 凭证分类设置's is grey.
TEST(TheChartRoad, TheSettingsListsSayWhatTheirEnterLacks) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    for (const char* right : {"0002", "0120", "0132"})
        scenario.Db().Execute(
            QStringLiteral("Insert Into pwr(opno,pwr) Values('101','%1')").arg(right));
    ASSERT_TRUE(scenario.LogIn(2007));
    scenario.Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('1','美元','6061')"));
    scenario.Db().Execute(
        QStringLiteral("Insert Into Wbr(WNO,T,MY1,MY2) Values('1','20070101',100,800)"));
    const Leaving none{"no row", [](ui::ListControl& list) {
                           ClickRow(list, 0);
                           ClickRow(list, 0, Qt::ControlModifier);
                       }};
    const Leaving two{"two rows", [](ui::ListControl& list) {
                          ClickRow(list, 0);
                          ClickRow(list, 1, Qt::ControlModifier);
                      }};
    const Leaving empty{"an empty list", [](ui::ListControl& list) {
                            ASSERT_EQ(list.GetItemCount(), 0);
                            list.ActiveView()->setFocus();
                        }};
    const QStringList operators{QStringLiteral("系统(&X)"), QStringLiteral("操作员及操作权限 ...")};
    enum class Delete { kNoButton, kSays, kGrey };
    const struct {
        QStringList menu;
        int list;
        Leaving leaving;
        const char* said;
        int deleteButton;
        Delete pressed;
    } cases[] = {
        {{kSettings, kCurrencies},
         CCurrencyDlg::kCurrencies,
         none,
         "未选择币种！",
         CCurrencyDlg::kDelete,
         Delete::kSays},
        {{kSettings, kCurrencies},
         CCurrencyDlg::kRates,
         none,
         "未选择汇率！",
         CCurrencyDlg::kDelete,
         Delete::kSays},
        {{kSettings, QStringLiteral("凭证分类设置...")},
         CVoucherCategoryDlg::kList,
         none,
         "未选择凭证类别！",
         CVoucherCategoryDlg::kDelete,
         Delete::kGrey},
        {operators, COperatorRightsDlg::kOperators, none, "未选择操作员！", 0, Delete::kNoButton},
        {operators, COperatorRightsDlg::kOperators, two, "只能选择一个操作员！", 0,
         Delete::kNoButton},
        {{kSettings, QStringLiteral("分录类型 ...")},
         CEntryTypeDlg::kList,
         empty,
         "未选择分录类型！",
         0,
         Delete::kNoButton},
    };
    CQvMainFrm* main = scenario.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu.last().toStdString() + " " + c.said + " after " + c.leaving.name);
        scenario.Messages().Clear();
        const QString said = QString::fromUtf8(c.said);
        WithModalDialog(
            [&] { ASSERT_TRUE(ChooseMenuItem(main, c.menu)); },
            [&](QWidget* dialog) {
                ASSERT_TRUE(WaitUntilActive(dialog));
                auto* list = dynamic_cast<ui::ListControl*>(Control(dialog, c.list));
                ASSERT_NE(list, nullptr);
                c.leaving.leave(*list);
                QWidget* view = list->ActiveView();
                QTRY_COMPARE(QApplication::focusWidget(), view);
                const int rows = list->GetItemCount();
                EXPECT_EQ(WithModalDialogs([] { PressKeyAtFocus(Qt::Key_Return); }, {}), 0);
                QTRY_COMPARE(scenario.Messages().Texts(), QStringList{said});
                QTRY_COMPARE(QApplication::focusWidget(), view);
                if (c.pressed == Delete::kSays) {
                    QWidget* button = Control(dialog, c.deleteButton);
                    EXPECT_TRUE(button->isEnabled());
                    EXPECT_EQ(WithModalDialogs([&] { ClickButton(dialog, c.deleteButton); }, {}),
                              0);
                    QTRY_COMPARE(scenario.Messages().Texts(), (QStringList{said, said}));
                    QTRY_COMPARE(QApplication::focusWidget(), view);
                    EXPECT_EQ(list->GetItemCount(), rows);
                } else if (c.pressed == Delete::kGrey) {
                    EXPECT_FALSE(Control(dialog, c.deleteButton)->isEnabled());
                }
                static_cast<QDialog*>(dialog)->reject();
            });
    }
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From Wbr")), 1);
}

// The three roads to the account dialog with its editing buttons: 设置 → 会计科目, 设置 →
// 年初科目余额, and the account of 会计账簿 asked when the book is opened from the module bar
// (查询选取账户). `drive` closes the dialog.
struct ChartRoad {
    const char* name;
    std::function<void(Scenario&, const std::function<void(CAccountDlg*)>&)> open;
};

void InChartOfTheMenu(Scenario& scenario, const QString& item,
                      const std::function<void(CAccountDlg*)>& drive) {
    InSettingsDialog(scenario.Frame(), item, [&](QWidget* window) {
        CAccountDlg* dialog = AccountDialog(window);
        ASSERT_NE(dialog, nullptr);
        drive(dialog);
    });
}

// 会计账簿 double-clicked in the module bar: the account query of the book (查询选取账户), handed
// to `drive`, which closes it.
void InTheBooksQuery(Scenario& scenario, const std::function<void(CAccountDlg*)>& drive) {
    ui::ListControl* forms = ClickFormRow(scenario, kLedgerModule, QStringLiteral("会计账簿"));
    ASSERT_NE(forms, nullptr);
    WithModalDialog([&] { DoubleClickRow(*forms, forms->GetSelectedRows().value(0)); },
                    [&](QWidget* window) {
                        CAccountDlg* dialog = AccountDialog(window);
                        ASSERT_NE(dialog, nullptr);
                        ASSERT_TRUE(dialog->IsQueryMode());
                        drive(dialog);
                    });
}

// 会计科目, 年初科目余额 and the books' 查询选取账户 left without the row their buttons work on
// (none selected, two where one is needed, a level without accounts): 修改, 删除, 进子目 and 属性
// stay lit and, clicked or pressed by their letter, open nothing, change nothing and say what is
// missing as 打开 does, the keyboard back in the list. A row then chosen with the keyboard is
// the one they work on.
TEST(TheChartRoad, TheChartsButtonsSayWhatTheyLack) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    for (const char* right : {"0101", "0111", "0112"})
        scenario.Db().Execute(
            QStringLiteral("Insert Into pwr(opno,pwr) Values('101','%1')").arg(right));
    ASSERT_TRUE(scenario.LogIn(2007));
    for (const auto& [code, name] : {std::pair{"1001", "现金"}, std::pair{"1002", "银行存款"},
                                     std::pair{"1002-1", "工行"}, std::pair{"1403", "原材料"}})
        scenario.Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,FZ,FZN,OP) "
                                             "Values('%1','%2',%3,'0','','0')")
                                  .arg(QLatin1String(code), QString::fromUtf8(name))
                                  .arg(QString::fromLatin1(code).count(u'-') + 1));
    const QString chartRows = QStringLiteral("Select Count(*) From SUBT");

    const ChartRoad roads[] = {
        {"会计科目",
         [](Scenario& s, const std::function<void(CAccountDlg*)>& drive) {
             InChartOfTheMenu(s, QStringLiteral("会计科目(&S)..."), drive);
         }},
        {"年初科目余额",
         [](Scenario& s, const std::function<void(CAccountDlg*)>& drive) {
             InChartOfTheMenu(s, kOpenings, drive);
         }},
        {"查询选取账户", InTheBooksQuery},
    };
    const struct {
        const char* name;
        std::function<void(CAccountDlg*)> leave;
        const char* said;
        bool onlyTheSingleRowButtons;  // two rows are what 删除 and 属性 work on
    } leavings[] = {
        {"no row",
         [](CAccountDlg* chart) {
             ClickAccount(chart, QStringLiteral("1001"));
             ClickRow(chart->GetList(), 0, Qt::ControlModifier);
         },
         "未选择科目！", false},
        {"two rows",
         [](CAccountDlg* chart) {
             ClickAccount(chart, QStringLiteral("1001"));
             ClickRow(chart->GetList(), RowOf(chart->GetList(), QStringLiteral("1403")),
                      Qt::ControlModifier);
         },
         "只能选择一个科目！", true},
        {"a level without accounts",
         [](CAccountDlg* chart) {
             GoInto(chart, QStringLiteral("1002"));
             GoInto(chart, QStringLiteral("1002-1"));
             ASSERT_EQ(chart->GetList().GetItemCount(), 0);
             chart->GetList().ActiveView()->setFocus();
         },
         "未选择科目！", false},
    };
    const struct {
        int id;
        Qt::Key letter;
        bool oneRow;
    } buttons[] = {
        {CAccountDlg::kModify, Qt::Key_M, true},
        {CAccountDlg::kDelete, Qt::Key_D, false},
        {CAccountDlg::kDown, Qt::Key_I, true},
        {CAccountDlg::kAttributes, Qt::Key_P, false},
    };

    for (const ChartRoad& road : roads) {
        for (const auto& leaving : leavings) {
            SCOPED_TRACE(std::string(road.name) + " left with " + leaving.name);
            road.open(scenario, [&](CAccountDlg* chart) {
                ASSERT_TRUE(WaitUntilActive(chart));
                leaving.leave(chart);
                QWidget* view = chart->GetList().ActiveView();
                QTRY_COMPARE(QApplication::focusWidget(), view);
                const QString level = chart->GetCurrentCode();
                const QStringList said{QString::fromUtf8(leaving.said)};
                for (const auto& button : buttons) {
                    if (leaving.onlyTheSingleRowButtons && !button.oneRow) continue;
                    EXPECT_TRUE(Control(chart, button.id)->isEnabled());
                    const std::pair<const char*, std::function<void()>> presses[] = {
                        {"click", [&] { ClickButton(chart, button.id); }},
                        {"Alt", [&] { PressAlt(chart, button.letter); }}};
                    for (const auto& [how, press] : presses) {
                        SCOPED_TRACE(std::string(how) + " " + std::to_string(button.id));
                        scenario.Messages().Clear();
                        EXPECT_EQ(WithModalDialogs(press, {}), 0);
                        QTRY_COMPARE(scenario.Messages().Texts(), said);
                        QTRY_COMPARE(QApplication::focusWidget(), view);
                        EXPECT_EQ(chart->GetCurrentCode(), level);
                    }
                }
                if (leaving.onlyTheSingleRowButtons || chart->GetList().GetItemCount() == 0) {
                    static_cast<QDialog*>(chart)->reject();
                    return;
                }
                // Down in the list chooses 1002: 修改 edits it, 进子目 shows its sub-accounts.
                PressKeyAtFocus(Qt::Key_Down);
                QTRY_COMPARE(chart->GetList().GetSelectedCount(), 1);
                WithModalDialog([&] { PressAlt(chart, Qt::Key_M); },
                                [](QWidget* edit) {
                                    EXPECT_EQ(LineEdit(edit, CAccountEditDlg::kName)->text(),
                                              QStringLiteral("银行存款"));
                                    static_cast<QDialog*>(edit)->reject();
                                });
                PressAlt(chart, Qt::Key_I);
                QTRY_COMPARE(chart->GetCurrentCode(), QStringLiteral("1002"));
                static_cast<QDialog*>(chart)->reject();
            });
            EXPECT_EQ(scenario.Count(chartRows), 4);
        }
    }
}

// The books' 查询选取账户 gives each of its controls a letter of its own: Alt+P opens 属性 on the
// clicked account, as in the chart, and Alt+W ticks and clears 包含未复核凭证; neither letter
// touches the other's control.
TEST(TheChartRoad, TheBooksQueryPressesAttributesByAltPAndTicksUnreviewedByAltW) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    for (const char* right : {"0101", "0111", "0112"})
        scenario.Db().Execute(
            QStringLiteral("Insert Into pwr(opno,pwr) Values('101','%1')").arg(right));
    ASSERT_TRUE(scenario.LogIn(2007));
    scenario.Db().Execute(QStringLiteral(
        "Insert Into SUBT(KNO,NA,CLAS,FZ,FZN,OP) Values('1403','原材料',1,'0','','0')"));

    scenario.Messages().Clear();
    InTheBooksQuery(scenario, [&](CAccountDlg* query) {
        ASSERT_TRUE(WaitUntilActive(query));
        auto* unreviewed = qobject_cast<QCheckBox*>(Control(query, CAccountDlg::kUnreviewed));
        ASSERT_NE(unreviewed, nullptr);
        ASSERT_TRUE(unreviewed->isVisible());
        const bool ticked = unreviewed->isChecked();
        ClickAccount(query, QStringLiteral("1403"));
        WithModalDialog([&] { PressAlt(query, Qt::Key_P); },
                        [](QWidget* attributes) {
                            EXPECT_NE(qobject_cast<CAccountAttrDlg*>(attributes), nullptr);
                            static_cast<QDialog*>(attributes)->reject();
                        });
        EXPECT_EQ(unreviewed->isChecked(), ticked);
        for (const bool expected : {!ticked, ticked}) {
            PressAlt(query, Qt::Key_W);
            QTRY_COMPARE(unreviewed->isChecked(), expected);
        }
        EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
        static_cast<QDialog*>(query)->reject();
    });
}

}  // namespace chart_road
