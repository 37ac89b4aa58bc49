// The account dialog from the voucher: F2 or Enter in an account cell chooses the row's account
// among the accounts without sub-accounts, starting at the cell's code; elsewhere, or on a
// read-only voucher, the dialog only maintains the chart.

#include <QtTest/QTest>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "tests/ledger/voucherdoc/VoucherDocFixture.h"
#include "tests/support/DialogDriving.h"

namespace {

class VoucherAccountsTest : public VoucherDocFixture {
protected:
    // Runs the key in the view and gives what the account dialog was opened with: its choose mode
    // and current code, or -1 when no dialog opened. `choose` presses Open in the dialog, else
    // Close.
    int KeyOpensDialog(CQvzwpzView* view, Qt::Key key, QString& code, bool choose) {
        int mode = -1;
        WithModalDialogs([&] { QTest::keyClick(view, key); }, {[&](QWidget* window) {
                             auto* dialog = dynamic_cast<CAccountDlg*>(window);
                             ASSERT_NE(dialog, nullptr);
                             mode = dialog->GetChooseMode();
                             code = dialog->GetCurrentCode();
                             ClickButton(window, choose ? CAccountDlg::kOpen : CAccountDlg::kClose);
                         }});
        return mode;
    }
};

TEST_F(VoucherAccountsTest, F2AndEnterInTheAccountCellChooseTheRowsAccount) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    TypeRow(doc, 0, "付款", "1002", "100");
    const int account = doc->GetShownColumnIndex(Doc::kAccountField);
    view->SetCurrentCell(0, account, 0, "TEXT");
    QString code;
    EXPECT_EQ(KeyOpensDialog(view, Qt::Key_F2, code, true), 1);
    EXPECT_EQ(code, "1002");
    EXPECT_EQ(doc->Cell(0, Doc::kAccountField), "1002-1");
    EXPECT_EQ(doc->Cell(0, Doc::kNameField), "银行存款/工行");
    EXPECT_EQ(doc->m_rowFlags[0][account], u'0');
    EXPECT_TRUE(view->IsEdited());

    // Enter asks only for a code that is not a lowest-level account.
    view->SetCurrentCell(0, account, 0, "TEXT");
    WithModalDialogs([&] { QTest::keyClick(view, Qt::Key_Return); }, {});  // no dialog
    view->SetCurrentCell(1, account, 0, "TEXT");
    EXPECT_EQ(KeyOpensDialog(view, Qt::Key_Return, code, false), 1);
    EXPECT_EQ(doc->Cell(1, Doc::kAccountField), "");

    // In the memo column F2 opens the chart for maintenance.
    view->SetCurrentCell(0, doc->GetShownColumnIndex(Doc::kMemoField), 0, "TEXT");
    EXPECT_EQ(KeyOpensDialog(view, Qt::Key_F2, code, false), 0);
    EXPECT_EQ(doc->Cell(0, Doc::kAccountField), "1002-1");
}

TEST_F(VoucherAccountsTest, ReadOnlyVoucherOpensTheChartForMaintenance) {
    Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('109','他人','')"));
    Store("0001", {{"付款", "1002-1", 1, 100, 0, ""}}, "109");
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    view->SetCurrentCell(0, doc->GetShownColumnIndex(Doc::kAccountField), 0, "TEXT");
    QString code;
    EXPECT_EQ(KeyOpensDialog(view, Qt::Key_F2, code, false), 0);
    EXPECT_EQ(doc->Cell(0, Doc::kAccountField), "1002-1");
}

}  // namespace
