// The settlement chooser: its filters by month, operator, customer subtree and voucher state, the
// one-shot listing of a voucher's settlements, and OK returning only settlements without voucher.

#include <QComboBox>
#include <QSignalSpy>

#include "business/BusinessCommands.h"
#include "business/choosers/SettlementListDlg.h"
#include "tests/business/support/CatalogDriving.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

using platform::app::IDOK;

namespace {

// The tests drive the settlement chooser through its drop-down lists, its context menu and OK, and
// compare the settlement numbers that remain in the list. SetUp adds four settlements to the two
// of the base fixture, spread over months, operators and customers so that each filter has
// something to leave out. Filters are passed to the constructor as strings and read back in the
// same order with GetFilters: month, operator, customer and voucher state follow an empty first
// string. The one-shot listing by voucher lasts until the next Refresh.
class SettlementListDlgTest : public CatalogFixture {
protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        // The Insert below names no columns, so each row has to give all nine values in table
        // order. 000206 is the only one of the four with voucher data; 000205 is a March
        // settlement like 000204, but of customer 11.
        const char* headers[] = {"'1','04','20070401','000203','1-2','104','','',''",
                                 "'1','03','20070302','000204','1-2-5','102','','',''",
                                 "'1','03','20070303','000205','11','102','','',''",
                                 "'1','02','20070210','000206','1','102','03','0009','104'"};
        for (const char* row : headers)
            Data().Execute(
                QStringLiteral("Insert Into MoneySheetDir VALUES(%1)").arg(QString::fromUtf8(row)));
        // 1-2 and 1-2-5 lie one and two levels below customer 1. 11 is a customer beside it that
        // shares only the first digit.
        for (const char* code : {"1-2", "1-2-5", "11"})
            Data().Execute(QStringLiteral("Insert Into Frd(YW,KNO,NA,CLAS,ISGOODS) "
                                          "Values('1','%1','客户%1',1,'1')")
                               .arg(QLatin1String(code)));
    }
    static QStringList Rows(const CSettlementListDlg& dialog) {
        QStringList rows;
        for (int i = 0; i < dialog.GetList().GetItemCount(); ++i)
            rows << dialog.GetList().GetItemText(i, 0);
        return rows;
    }
};

TEST_F(SettlementListDlgTest, FiltersByMonthOperatorAndCustomerSubtree) {
    // A month that is no number lists every month.
    CSettlementListDlg dialog(1, {{}, QStringLiteral("ab"), {}, QStringLiteral("1"), {}},
                              QStringLiteral("应收账款结算单"), 643, &Data());
    ShowActive(&dialog);
    ExpectScreenshot(&dialog, QStringLiteral("business-choosers-935"));
    EXPECT_EQ(Control(&dialog, CSettlementListDlg::kMonthId)->property("currentIndex").toInt(), 0);
    // Customer 1 brings in its subtree at both depths, with 000203 of 1-2 and 000204 of 1-2-5, but
    // not 000205 of customer 11.
    EXPECT_EQ(Rows(dialog), QStringList({"000201", "000202", "000203", "000204", "000206"}));
    EXPECT_EQ(Control(&dialog, CSettlementListDlg::kCustomerTextId)->property("text").toString(),
              QStringLiteral("1 百货商店"));
    // The month chosen with the mouse, the operator with the keys.
    auto* month = qobject_cast<QComboBox*>(Control(&dialog, CSettlementListDlg::kMonthId));
    ClickListItem(month, 3);
    // Month and customer apply together: 000205 is of March too but stays out because of its
    // customer, while 000203 is of April and 000206 of February.
    QTRY_COMPARE(Rows(dialog), QStringList({"000201", "000202", "000204"}));
    auto* operators = qobject_cast<QComboBox*>(Control(&dialog, CSettlementListDlg::kOperatorId));
    ASSERT_EQ(operators->count(), 3);  // empty, 102, 104: the administrator is left out
    EXPECT_EQ(operators->itemText(1), QStringLiteral("102_张三"));
    ChooseListItemByKeys(operators, 2, Qt::Key_F4, Qt::Key_Return);
    // Entry 2 is operator 104, whose 000203 is of April, so nothing is left while March is chosen.
    QTRY_COMPARE(Rows(dialog), QStringList());
    ChooseListItemByKeys(operators, 1, Qt::Key_Down, Qt::Key_Return);
    QTRY_COMPARE(Rows(dialog), QStringList({"000201", "000202", "000204"}));
    // The month is kept with two digits and the operator as the bare number, without the name
    // shown in the list.
    EXPECT_EQ(dialog.GetFilters(), QStringList({{}, "03", "102", "1", "0"}));
    // Escape leaves the month as it was.
    QSignalSpy monthClosed(month, SIGNAL(closedUp()));
    ChooseListItemByKeys(month, 4, Qt::AltModifier | Qt::Key_Down, Qt::Key_Escape);
    // The rows should not change, so comparing them at once would prove nothing; the test first
    // waits until the list has closed.
    QTRY_COMPARE(monthClosed.count(), 1);
    EXPECT_EQ(Rows(dialog), QStringList({"000201", "000202", "000204"}));
    EXPECT_EQ(dialog.GetFilters(), QStringList({{}, "03", "102", "1", "0"}));
}

// An operator number of two characters, as another program's file may hold it, filters by itself,
// chosen in the opened list or remembered with the name behind it.
TEST_F(SettlementListDlgTest, AnOperatorNumberOfTwoCharactersFilters) {
    Data().Execute(QStringLiteral("Insert Into OPR VALUES('05','王五','')"));
    // The only settlement of operator 05, so a working filter must list 000207 and nothing else.
    Data().Execute(QStringLiteral(
        "Insert Into MoneySheetDir VALUES('1','03','20070304','000207','1','05','','','')"));
    CSettlementListDlg dialog(1, {}, QStringLiteral("应收账款结算单"), 643, &Data());
    ShowActive(&dialog);
    ASSERT_TRUE(ChooseInDropDown(
        qobject_cast<QComboBox*>(Control(&dialog, CSettlementListDlg::kOperatorId)),
        QStringLiteral("05_王五")));
    EXPECT_EQ(Rows(dialog), QStringList{"000207"});
    // The number ends at the underscore, not after a fixed three characters: a cut at three would
    // give 05_, which is no operator in the table.
    EXPECT_EQ(dialog.GetFilters().value(2), QStringLiteral("05"));

    // Here the filter arrives with the name behind the number. It still finds 000207, and the
    // drop-down list shows the full entry.
    CSettlementListDlg remembered(1, {{}, {}, QStringLiteral("05_王五"), {}, {}},
                                  QStringLiteral("应收账款结算单"), 643, &Data());
    ShowActive(&remembered);
    EXPECT_EQ(Rows(remembered), QStringList{"000207"});
    EXPECT_EQ(qobject_cast<QComboBox*>(Control(&remembered, CSettlementListDlg::kOperatorId))
                  ->currentText(),
              QStringLiteral("05_王五"));
}

TEST_F(SettlementListDlgTest, VoucherStateFiltersExcludeEachOtherAndSameVoucherListsOnce) {
    CSettlementListDlg dialog(7, {}, QStringLiteral("应收账款结算单"), 643, &Data());
    ShowActive(&dialog);
    // The filters are switched in the list's context menu.
    auto& list = dialog.GetList();
    EXPECT_TRUE(ChooseListMenuCommand(list, 0, business::ID_SHOW_BOOKED));
    EXPECT_EQ(Rows(dialog), QStringList({"000202", "000206"}));
    // Booked and unbooked exclude each other: choosing the second drops the first, and the rows
    // change from the two with a voucher to the four without.
    EXPECT_TRUE(ChooseListMenuCommand(list, 0, business::ID_SHOW_UNBOOKED));
    EXPECT_EQ(dialog.GetVoucherFilter(), CSettlementListDlg::kUnbooked);
    EXPECT_EQ(Rows(dialog), QStringList({"000201", "000203", "000204", "000205"}));
    // Choosing the active filter again switches it off, which brings back all six rows.
    EXPECT_TRUE(ChooseListMenuCommand(list, 0, business::ID_SHOW_UNBOOKED));
    ASSERT_EQ(Rows(dialog).size(), 6);
    // Puts 000206 into 02 while its 0009 stays. The listing for 000202 below must still hold that
    // settlement alone.
    Data().Execute(QStringLiteral("Update MoneySheetDir Set TT='02' Where JNo='000206'"));
    // The table was changed behind the dialog's back, so the list has to be read again before a
    // row is clicked.
    dialog.Refresh();
    ClickRow(list, 1);
    ASSERT_TRUE(ChooseListMenuCommand(list, 1, business::ID_SHOW_SAME_VOUCHER));
    EXPECT_EQ(Rows(dialog), QStringList{"000202"});
    // Refresh ends the listing by voucher and returns to the standing filters, here none.
    dialog.Refresh();
    EXPECT_EQ(Rows(dialog).size(), 6);
}

TEST_F(SettlementListDlgTest, OkReturnsTheChosenSettlementsWithoutVoucher) {
    CSettlementListDlg dialog(1, {}, QStringLiteral("应收账款结算单"), 643, &Data());
    ShowActive(&dialog);
    ClickRow(dialog.GetList(), 1);  // 000202 has its voucher: nothing to choose
    ClickButton(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("所选结算单都已作会计凭证！")});
    // The plain click replaces the earlier selection of row 1; the Ctrl clicks then add rows 1 and
    // 2 to it.
    ClickRow(dialog.GetList(), 0);
    ClickRow(dialog.GetList(), 1, Qt::ControlModifier);
    ClickRow(dialog.GetList(), 2, Qt::ControlModifier);
    ClickButton(&dialog, 1);
    EXPECT_EQ(dialog.result(), IDOK);
    // A mixed selection is accepted and the booked 000202 is left out of it. The numbers follow
    // each other without a separator, six characters each: 000201 and 000203.
    EXPECT_EQ(dialog.GetResult(), QStringLiteral("000201000203"));
}

}  // namespace
