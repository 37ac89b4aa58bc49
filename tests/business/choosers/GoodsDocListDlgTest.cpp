// The goods document chooser: its filters by month, party subtree, goods handling and voucher
// state, the one-shot listing of a sales voucher's documents, OK refusing booked documents, and
// the builder remembering the filters only when the user confirms.

#include <QComboBox>
#include <QSignalSpy>

#include "business/BusinessCommands.h"
#include "business/choosers/GoodsDocListDlg.h"
#include "business/vouchers/dialogs/DocVoucherChooser.h"
#include "tests/business/support/CatalogDriving.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

using platform::app::IDOK;

namespace {

// The tests open the goods document chooser with preset filters, switch them through the context
// menu or the drop-down lists, and compare the document numbers left in the list. SetUp adds two
// purchases and three sales to the documents the base fixture already holds, picked so that a
// wrong match shows up as an extra or missing number. The filters go in and come out as a list of
// strings, seven in GetFilters. The last test reaches the chooser through CDocVoucherChooser,
// which writes them to SysCsTab once the user confirms.
class GoodsDocListDlgTest : public CatalogFixture {
protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        // Each entry holds the rest of the column list as well as the values, because the rows
        // fill different columns; the opening bracket and the last closing one come from the
        // Insert below. 000013 and 000014 carry 02 and 0007 in STT and SCer, while 000015 carries
        // the same pair in TT and Cer. That difference is what the test of the shared sales
        // voucher depends on.
        const char* documents[] = {
            "Yw,GNo,PTT,PT,FNo,Op0,Op1,TT,Cer) "
            "Values('0','000004','01','20070108','1-2','102','103','',''",
            "Yw,GNo,PTT,PT,FNo,Op0,Op1,TT,Cer) "
            "Values('0','000005','01','20070109','11','102','','',''",
            "Yw,GNo,PTT,PT,FNo,STT,SCer,Op3) "
            "Values('1','000013','02','20070212','1','02','0007','104'",
            "Yw,GNo,PTT,PT,FNo,STT,SCer,Op3) "
            "Values('1','000014','02','20070213','1','02','0007','104'",
            "Yw,GNo,PTT,PT,FNo,TT,Cer,Op3) "
            "Values('1','000015','02','20070214','1','02','0007','104'"};
        for (const char* row : documents)
            Data().Execute(QStringLiteral("Insert Into GdDir(%1)").arg(QString::fromUtf8(row)));
        // 1-2 lies below party 1, while 11 merely begins with the same digit. Document 000005
        // belongs to 11 and would slip in if the party filter compared bare prefixes. Both places
        // marked %1 are filled by the one arg call.
        for (const char* code : {"1-2", "11"})
            Data().Execute(QStringLiteral("Insert Into Frd(YW,KNO,NA,CLAS,ISGOODS) "
                                          "Values('0','%1','客户%1',1,'1')")
                               .arg(QLatin1String(code)));
    }
    // Column 0 holds the document number, which is enough to tell the rows apart.
    static QStringList Rows(const CGoodsDocListDlg& dialog) {
        QStringList rows;
        for (int i = 0; i < dialog.GetList().GetItemCount(); ++i)
            rows << dialog.GetList().GetItemText(i, 0);
        return rows;
    }
};

TEST_F(GoodsDocListDlgTest, PurchasesFilterByPartySubtreeHandlingAndVoucher) {
    // The second string is the month and the fifth the party. A month of x is no number and so
    // restricts nothing, and the party 1 takes in its subtree.
    CGoodsDocListDlg dialog(0, {{}, QStringLiteral("x"), {}, {}, QStringLiteral("1"), {}, {}},
                            QStringLiteral("购货单"), 653, &Data());
    ShowActive(&dialog);
    ExpectScreenshot(&dialog, QStringLiteral("business-choosers-927"));
    // 000004 of party 1-2 is listed, 000005 of party 11 is not.
    EXPECT_EQ(Rows(dialog), QStringList({"000001", "000002", "000003", "000004"}));
    EXPECT_EQ(dialog.GetList().GetItemText(0, 1), QStringLiteral("2007_01_05"));
    // The filters are switched in the list's context menu. Purchases are taken in on the way:
    // "unconfirmed only" adds nothing for them.
    CGoodsDocListCtrl& list = dialog.GetList();
    EXPECT_TRUE(ChooseListMenuCommand(list, 0, business::ID_SHOW_UNCONFIRMED));
    EXPECT_EQ(Rows(dialog).size(), 4);
    // Confirmed takes the place of unconfirmed instead of joining it: the handling becomes 1 and
    // 000002 drops out.
    EXPECT_TRUE(ChooseListMenuCommand(list, 0, business::ID_SHOW_CONFIRMED));
    EXPECT_EQ(dialog.GetHandling(), 1);
    EXPECT_EQ(Rows(dialog), QStringList({"000001", "000003", "000004"}));
    // The same command chosen again switches its filter off, so the voucher filter that follows
    // works on all handling states.
    EXPECT_TRUE(ChooseListMenuCommand(list, 0, business::ID_SHOW_CONFIRMED));
    EXPECT_TRUE(ChooseListMenuCommand(list, 0, business::ID_SHOW_BOOKED));
    EXPECT_EQ(Rows(dialog), QStringList{"000003"});
    // Booked documents alone keep the dialog open, and it says why.
    ClickRow(list, 0);
    // Leaves only the text of the coming OK for the comparison.
    messages.Clear();
    ClickButton(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("所选单据都已作会计凭证！")});
    // Unbooked replaces booked, so 000003 goes and the other three come back.
    EXPECT_TRUE(ChooseListMenuCommand(list, 0, business::ID_SHOW_UNBOOKED));
    EXPECT_EQ(dialog.GetVoucherState(), 2);
    EXPECT_EQ(Rows(dialog), QStringList({"000001", "000002", "000004"}));
    // The unusable month x comes back as an empty string. The last three strings are the party 1,
    // the handling 0 after it was switched off, and the voucher state 2.
    EXPECT_EQ(dialog.GetFilters(), QStringList({{}, {}, {}, {}, "1", "0", "2"}));
}

// 月份, 开单 and 仓管 each act on the choice made in their list, by the mouse or by the keys; a
// list left with Escape keeps its choice. The chooser opens on the month of today (December),
// where there are no purchases.
TEST_F(GoodsDocListDlgTest, EachDropDownActsOnTheChoiceMadeInIt) {
    CGoodsDocListDlg dialog(0, {{}, QStringLiteral("12")}, QStringLiteral("购货单"), 653, &Data());
    ShowActive(&dialog);
    const QStringList purchases = {"000001", "000002", "000003", "000004", "000005"};
    auto* month = qobject_cast<QComboBox*>(Control(&dialog, CGoodsDocListDlg::kMonthId));
    auto* biller = qobject_cast<QComboBox*>(Control(&dialog, CGoodsDocListDlg::kBillerId));
    auto* keeper = qobject_cast<QComboBox*>(Control(&dialog, CGoodsDocListDlg::kStorekeeperId));
    // Entry 0 stands for no month, so the index of an entry equals the number of its month.
    ASSERT_EQ(month->currentIndex(), 12);
    ASSERT_EQ(biller->count(), 3);  // empty, 102_张三, 104_李四
    EXPECT_EQ(Rows(dialog), QStringList());

    ClickListItem(month, 1);  // 一  月
    // QTRY_COMPARE repeats the comparison until it holds or times out, which leaves the dialog
    // time to act on the choice after the click.
    QTRY_COMPARE(Rows(dialog), purchases);
    // Created only after the first choice, so that it counts just the closing by Escape. The rows
    // are expected to stay the same and would match even with the list still open; waiting for
    // this signal makes the checks below mean something.
    QSignalSpy monthClosed(month, SIGNAL(closedUp()));
    ChooseListItemByKeys(month, 2, Qt::Key_Down, Qt::Key_Escape);
    QTRY_COMPARE(monthClosed.count(), 1);
    EXPECT_EQ(month->currentIndex(), 1);
    EXPECT_EQ(Rows(dialog), purchases);

    ChooseListItemByKeys(biller, 2, Qt::AltModifier | Qt::Key_Down, Qt::Key_Return);  // 104
    QTRY_COMPARE(Rows(dialog), QStringList());
    ClickListItem(biller, 1);  // 102
    QTRY_COMPARE(Rows(dialog), purchases);
    // The filters add up: biller 102 is still set and matches all five purchases, and storekeeper
    // 102 on top of it leaves none.
    ChooseListItemByKeys(keeper, 1, Qt::Key_F4, Qt::Key_Enter);  // 102 keeps none of them
    QTRY_COMPARE(Rows(dialog), QStringList());
    // The empty first entry lifts the storekeeper filter alone; month and biller stay in force.
    ClickListItem(keeper, 0);
    QTRY_COMPARE(Rows(dialog), purchases);
    // The month is kept with two digits, and of the biller's entry 102_张三 only the number is kept.
    EXPECT_EQ(dialog.GetFilters(), QStringList({{}, "01", "102", {}, {}, "0", "0"}));
}

TEST_F(GoodsDocListDlgTest, ASalesDocumentListsItsSalesVoucherOnce) {
    CGoodsDocListDlg dialog(1, {}, QStringLiteral("销货单"), 654, &Data());
    ShowActive(&dialog);
    ASSERT_EQ(Rows(dialog), QStringList({"000011", "000012", "000013", "000014", "000015"}));
    ClickRow(dialog.GetList(), 2);
    ASSERT_TRUE(ChooseListMenuCommand(dialog.GetList(), 2, business::ID_SHOW_SAME_VOUCHER));
    // 000014 shares 02 and 0007 in STT and SCer with the clicked 000013. 000015 has the same pair
    // in TT and Cer, which is another voucher, and stays out.
    EXPECT_EQ(Rows(dialog), QStringList({"000013", "000014"}));
    // The listing by voucher holds for one time only: the next refresh goes back to the standing
    // filters and shows all five sales.
    dialog.GetList().RefreshRows();
    EXPECT_EQ(Rows(dialog).size(), 5);
}

TEST_F(GoodsDocListDlgTest, TheBuilderKeepsTheFiltersOnCancelAndStoresThemOnOk) {
    // These settings go into Db(), not into the business data file behind Data(). The account 1122
    // of the third row comes back below as the account of the first voucher line.
    Db().Execute(
        QStringLiteral("Insert Into PzMakerKno(Fn,Rn,ZWNO,FNO1,FNO2,FNO3,FNO4,FNO5) "
                       "Values(0,5,'22210102','','','','','')"));
    Db().Execute(
        QStringLiteral("Insert Into PzMakerKno(Fn,Rn,ZWNO,FNO1,FNO2,FNO3,FNO4,FNO5) "
                       "Values(0,1,'6001','','','','','')"));
    Db().Execute(
        QStringLiteral("Insert Into PzMakerKno(Fn,Rn,ZWNO,FNO1,FNO2,FNO3,FNO4,FNO5) "
                       "Values(0,7,'1122','','','','','')"));
    // Declared before the builder and so destroyed after it, since the builder is handed a plain
    // pointer.
    auto generator = Generator();
    CDocVoucherChooser builder(generator.get(), &Data());
    // Build runs the chooser modally, so the second lambda acts while the call is still waiting.
    // Cancelling makes it return 0.
    WithModalDialog(
        [&] { EXPECT_EQ(builder.Build(6), 0); },
        [&](QWidget* chooser) {
            // The default month is today's business month: March.
            EXPECT_EQ(
                Control(chooser, CGoodsDocListDlg::kMonthId)->property("currentIndex").toInt(), 3);
            ClickButton(chooser, 2);
        });
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From SysCsTab Where Cs=9000")), 0);
    WithModalDialog([&] { EXPECT_EQ(builder.Build(6), 1); },
                    [&](QWidget* window) {
                        auto* chooser = qobject_cast<CGoodsDocListDlg*>(window);
                        ClickListItem(qobject_cast<QComboBox*>(Control(chooser, 1007)), 2);
                        // The click on row 0 must wait until 000011 stands there; earlier it would
                        // land on whatever the previous filter had listed.
                        QTRY_COMPARE(chooser->GetList().GetItemText(0, 0),
                                     QStringLiteral("000011"));
                        ClickRow(chooser->GetList(), 0);
                        ClickButton(chooser, 1);
                    });
    EXPECT_EQ(builder.GetSourceKey(), QStringLiteral("000011"));
    // Sales income of 150 (the file keeps no output tax apart by default).
    ASSERT_EQ(builder.GetLines().GetSize(), 2);
    EXPECT_EQ(builder.GetLines().GetAt(0).KNO, QStringLiteral("1122"));
    EXPECT_EQ(builder.GetLines().GetAt(1).MY, 150);
    // Seven rows, one for each string of the filter list, where the cancelled run before left
    // none.
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From SysCsTab Where Cs=9000 And "
                                       "CsN=150")),
              7);
}

}  // namespace
