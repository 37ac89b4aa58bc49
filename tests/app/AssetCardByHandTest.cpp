// A fixed-asset card kept by hand as a bookkeeper keeps it: opened from the module bar with
// Ctrl+O, typed into, saved with Ctrl+S, closed, opened again, one field changed and saved again.
// Every number of the card must come back from the window as it was typed, below and above
// 1,000 and 10,000, with and without decimals: what the card shows is what its next save stores.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <initializer_list>

#include "assets/cards/AstCardDoc.h"
#include "assets/form/AstCardFrmView.h"
#include "assets/list/AstCardListView.h"
#include "forms/templatelist/QvTemplateList.h"
#include "forms/templates/FormDataType.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "platform/app/ChildFrame.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CCatalogListCtrl.h"

using platform::app::ChildFrame;

namespace {

using Card = CAstCardFrmView;

const QString kGroup = QStringLiteral("1601");
const QString kCardAccount = QStringLiteral("1601-1");

// The card's number fields, the column each is stored in, and the texts typed into them.
struct Numbers {
    const char* quantity;      // 数量, nu
    const char* price;         // 买价, mmy
    const char* installation;  // 安装费, Amy
    const char* residual;      // 残值, zy
    const char* life;          // 使用年限, uy
    const char* period;        // 折旧计提期, zt
};
const Numbers kCases[] = {
    {"1", "999.99", "0.5", "10", "5", "1.25"},
    {"1000", "50000", "1234.5", "1000", "1000", "1000.5"},
    {"12345.678901", "12345678.91", "10000", "99999.99", "10000", "20000"},
};

// The frame opened: the 复式账 tab, the row 固定资产卡片, Ctrl+O, the group account in the
// account browser and 打开.
ChildFrame* OpenTheCards(Scenario& scenario) {
    CQvMainFrm* main = scenario.Frame();
    ShowActive(main);
    auto* module = dynamic_cast<CFormDataType*>(scenario.App().FindDataType(1));
    auto* list = module ? dynamic_cast<CQvTemplateList*>(module->GetTemplateList()) : nullptr;
    if (!list) return nullptr;
    const std::vector<CQvDataType*>& modules = scenario.App().GetDataTypes();
    const int tab = int(std::find(modules.begin(), modules.end(), module) - modules.begin());
    QTabBar* tabs = main->GetModuleBar()->GetTabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
    int row = 0;
    while (row < list->GetItemCount() &&
           list->GetItemText(row, 0) != QStringLiteral("固定资产卡片"))
        ++row;
    if (row == list->GetItemCount()) return nullptr;
    ClickRow(*list, row);
    const auto before = main->GetChildFrames();
    // The group's code is typed into the chooser's list, a key each half second, which selects
    // the row it begins.
    WithModalDialog([&] { QTest::keyClick(list->ActiveView(), Qt::Key_O, Qt::ControlModifier); },
                    [](QWidget* window) {
                        auto* browser = dynamic_cast<CAccountDlg*>(window);
                        ASSERT_NE(browser, nullptr);
                        ASSERT_TRUE(WaitUntilActive(browser));
                        QAbstractItemView* rows = browser->GetList().ActiveView();
                        QTRY_VERIFY(rows->hasFocus());
                        PressKeysAtPace(rows, kGroup, 500);
                        ClickButton(browser, CAccountDlg::kOpen);
                    });
    for (ChildFrame* frame : main->GetChildFrames())
        if (std::find(before.begin(), before.end(), frame) == before.end()) return frame;
    return nullptr;
}

Card* FormOf(ChildFrame* frame) {
    return frame ? frame->findChild<Card*>() : nullptr;
}

QString Shown(Card* form, int id) {
    QWidget* control = Control(form, id);
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    return qobject_cast<QLineEdit*>(control)->text();
}

// Types the text into the field as a person does: the field emptied and typed into.
void Type(Card* form, int id, const QString& text) {
    Retype(form, id, text);
}

void Save(Scenario& scenario, Card* form) {
    ShowActive(scenario.Frame());
    QTest::keyClick(Control(form, Card::kRemarks), Qt::Key_S, Qt::ControlModifier);
}

void Close(Scenario& scenario) {
    ASSERT_TRUE(
        ChooseMenuItem(scenario.Frame(), {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
    QTRY_VERIFY(scenario.Frame()->GetChildFrames().empty());
}

// The books set up and the accountant logged in, with the asset accounts ("code,name,level")
// below the group in the chart.
void StartWithAssetAccounts(Scenario& scenario, std::initializer_list<const char*> accounts) {
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_TRUE(scenario.LogInAs(scenario::Of(scenario::kAccountant.number)));
    ASSERT_FALSE(::testing::Test::HasFailure());
    scenario.Messages().Clear();
    for (const char* row : accounts) {
        const QStringList parts = QString::fromUtf8(row).split(u',');
        scenario.Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','%2',%3)")
                                  .arg(parts[0], parts[1], parts[2]));
    }
}

}  // namespace

TEST(AnAssetCardByHand, KeepsEveryFieldThroughSaveCloseReopenAndAnotherSave) {
    Scenario scenario;
    StartWithAssetAccounts(scenario, {"1601-1,办公设备,2"});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    for (const Numbers& numbers : kCases) {
        SCOPED_TRACE(numbers.price);
        scenario.Db().Execute(QStringLiteral("Delete From AST"));
        const struct {
            int id;
            const char* column;
            QString typed;
        } fields[] = {
            {Card::kQuantity, "nu", QString::fromUtf8(numbers.quantity)},
            {Card::kPrice, "mmy", QString::fromUtf8(numbers.price)},
            {Card::kInstallation, "Amy", QString::fromUtf8(numbers.installation)},
            {Card::kResidual, "zy", QString::fromUtf8(numbers.residual)},
            {Card::kLife, "uy", QString::fromUtf8(numbers.life)},
            {Card::kPeriod, "zt", QString::fromUtf8(numbers.period)},
        };
        const struct {
            int id;
            const char* column;
            QString typed;
        } texts[] = {
            {Card::kCode, "KNO", kCardAccount},
            {Card::kUnit, "dw", QStringLiteral("台")},
            {Card::kAccumulated, "MO", QStringLiteral("1602")},
            {Card::kExpense, "ZO", QStringLiteral("6602")},
            {Card::kPurchase, "BT", QStringLiteral("200601")},
        };

        ChildFrame* cards = OpenTheCards(scenario);
        Card* form = FormOf(cards);
        ASSERT_NE(form, nullptr);
        auto* doc = dynamic_cast<CAstCardDoc*>(cards->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->m_group.Code(), kGroup);
        for (const auto& field : texts) Type(form, field.id, field.typed);
        for (const auto& field : fields) Type(form, field.id, field.typed);
        Save(scenario, form);
        ASSERT_EQ(scenario.Count(QStringLiteral("Select Count(*) From AST")), 1);
        Close(scenario);

        form = FormOf(OpenTheCards(scenario));
        ASSERT_NE(form, nullptr);
        for (const auto& field : texts) EXPECT_EQ(Shown(form, field.id), field.typed);
        for (const auto& field : fields)
            EXPECT_DOUBLE_EQ(Shown(form, field.id).toDouble(), field.typed.toDouble())
                << field.column << " shows " << Shown(form, field.id).toStdString();

        // Another field changed and saved: every number is stored as it was typed.
        Type(form, Card::kPlace, QStringLiteral("二楼"));
        Save(scenario, form);
        EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(cfdd) From AST")),
                  QStringLiteral("二楼"));
        for (const auto& field : fields)
            EXPECT_DOUBLE_EQ(
                scenario.Number(QStringLiteral("Select Sum(%1) From AST").arg(field.column)),
                field.typed.toDouble())
                << field.column;
        for (const auto& field : texts)
            EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(%1) From AST").arg(field.column)),
                      field.typed)
                << field.column;
        Close(scenario);
    }
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
}

// The second card of a group is made by typing its account over the code of the card shown and
// saving: both cards stay, each with its own figures, and the list shows them both.
TEST(AnAssetCardByHand, ASecondCardIsTypedOverTheCodeOfTheFirstAndBothStay) {
    Scenario scenario;
    StartWithAssetAccounts(scenario, {"1601-1,办公设备,2", "1601-2,货车,2"});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    ChildFrame* cards = OpenTheCards(scenario);
    Card* form = FormOf(cards);
    ASSERT_NE(form, nullptr);
    const struct {
        int id;
        QString first;
        QString second;
    } fields[] = {
        {Card::kCode, kCardAccount, QStringLiteral("1601-2")},
        {Card::kQuantity, QStringLiteral("1"), QStringLiteral("2")},
        {Card::kPrice, QStringLiteral("5000"), QStringLiteral("80000")},
        {Card::kAccumulated, QStringLiteral("1602"), QStringLiteral("1602")},
        {Card::kExpense, QStringLiteral("6602"), QStringLiteral("6602")},
        {Card::kPurchase, QStringLiteral("200601"), QStringLiteral("200603")},
        {Card::kUnit, QStringLiteral("台"), QStringLiteral("辆")},
        {Card::kInstallation, QStringLiteral("0"), QStringLiteral("500")},
        {Card::kResidual, QStringLiteral("200"), QStringLiteral("4000")},
        {Card::kLife, QStringLiteral("5"), QStringLiteral("8")},
        {Card::kPeriod, QStringLiteral("1"), QStringLiteral("1")},
    };
    for (const auto& field : fields) Type(form, field.id, field.first);
    Save(scenario, form);
    ASSERT_EQ(scenario.Messages().Texts(), QStringList{});
    for (const auto& field : fields) Type(form, field.id, field.second);
    Save(scenario, form);

    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From AST")), 2);
    EXPECT_DOUBLE_EQ(scenario.Number(QStringLiteral("Select Sum(mmy) From AST Where KNO='1601-1'")),
                     5000);
    EXPECT_DOUBLE_EQ(scenario.Number(QStringLiteral("Select Sum(mmy) From AST Where KNO='1601-2'")),
                     80000);
    auto* list = cards->findChild<CAstCardListView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetListCtrl().GetItemCount(), 2);
    ClickRow(list->GetListCtrl(), 0);
    QTRY_COMPARE(Shown(form, Card::kCode), kCardAccount);
    EXPECT_DOUBLE_EQ(Shown(form, Card::kPrice).toDouble(), 5000);
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
    Close(scenario);
}
