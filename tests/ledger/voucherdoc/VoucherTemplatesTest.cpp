// Lines from an entry template in the voucher: picked in dialog 872, computed in dialog 877 for
// the voucher's date, typed into new rows at the cursor, the template's fetch flag kept with the
// voucher; nowhere but in the grid of an editable voucher.

#include <QtTest/QTest>

#include "ledger/templates/EntryTemplateDlg.h"
#include "ledger/templates/model/EntryTemplates.h"
#include "shell/app/SystemCommands.h"
#include "tests/ledger/voucherdoc/VoucherDocFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"

namespace {

// Checks the template command from the menu through to the saved voucher. SetUp stores one
// template with a debit and a credit line, and PickAndConfirm supplies the handlers that work the
// two dialogs when the command opens them. One test types two rows, enters the template between
// them and saves; the other runs the command on a read-only voucher and expects neither a dialog
// nor a new row.
class VoucherTemplatesTest : public VoucherDocFixture {
protected:
    void SetUp() override {
        VoucherDocFixture::SetUp();
        ASSERT_TRUE(InsertEntryTemplate({"3", "付款", 3}, Db()));
        // The memo is stored with its quotes, as an expression, and enters the grid as 付款 without
        // them. Direction 1 puts the 120 in the debit column, and the next line's -1 puts it in
        // the credit column.
        ASSERT_TRUE(InsertEntryTemplateLine("3", {"1", "\"付款\"", "1001", 1, 0, "120", ""}, Db()));
        ASSERT_TRUE(
            InsertEntryTemplateLine("3", {"2", "\"付款\"", "5101", -1, 0, "120", ""}, Db()));
    }
    // Picks the template in 872, then confirms 877 (starting it runs every line, then OK).
    static std::vector<std::function<void(QWidget*)>> PickAndConfirm() {
        return {[](QWidget* window) {
                    auto* dialog = dynamic_cast<CEntryTemplateDlg*>(window);
                    ASSERT_NE(dialog, nullptr);
                    ASSERT_TRUE(dialog->IsPickMode());
                    // Clearing the selection first leaves row 0 as the one template picked,
                    // whatever the dialog had selected on opening.
                    dialog->Templates().DeselectAllItems();
                    dialog->Templates().SetItemSelected(0, true);
                    dialog->Templates().setFocus();
                    ClickButton(window, platform::app::IDOK);
                },
                [](QWidget* window) {
                    ClickButton(window, platform::app::IDOK);
                    ClickButton(window, platform::app::IDOK);
                }};
    }
};

TEST_F(VoucherTemplatesTest, TemplateLinesEnterAtTheCursorWithTheFetchFlag) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    TypeRow(doc, 0, "r1", "1001", "5");
    TypeRow(doc, 1, "r2", "1001", "6");
    EXPECT_FALSE(ReadContextMenuItem(view, shell::ID_ENTRY_TEMPLATES).enabled);
    GrantRights({"0001", "0114", "0116", "0121"});
    EXPECT_TRUE(ReadContextMenuItem(view, shell::ID_ENTRY_TEMPLATES).enabled);
    // This grant differs from the one before only in its last code, 0122 for 0121, and the item is
    // enabled after each.
    GrantRights({"0001", "0114", "0116", "0122"});
    EXPECT_TRUE(ReadContextMenuItem(view, shell::ID_ENTRY_TEMPLATES).enabled);

    // On a note the command opens nothing.
    int row = 0, position = 0;
    bool foot = false;
    ASSERT_TRUE(doc->FindNote(QStringLiteral("凭证号"), row, position, foot));
    view->SetCurrentCell(row, position, 0, "HEAD");
    // The empty handler list means that no dialog is expected, although PressCommand still reports
    // the command as taken.
    WithModalDialogs(
        [&] { EXPECT_TRUE(PressCommand(app.GetQvMainFrm(), shell::ID_ENTRY_TEMPLATES)); }, {});

    // The cursor stands on r2, so the template's two lines go in before it and r2 moves from row 1
    // to row 3, the cursor with it.
    view->SetCurrentCell(1, 0, 0, "TEXT");
    WithModalDialogs(
        [&] { EXPECT_TRUE(PressCommand(app.GetQvMainFrm(), shell::ID_ENTRY_TEMPLATES)); },
        PickAndConfirm());
    QStringList rows;
    for (int r = 0; r < 4; ++r)
        rows << doc->Cell(r, Doc::kMemoField) + u'|' + doc->Cell(r, Doc::kAccountField) + u'|' +
                    doc->Cell(r, Doc::kDebitField) + u'|' + doc->Cell(r, Doc::kCreditField);
    EXPECT_EQ(rows, QStringList({"r1|1001|5|", "付款|1001|120|", "付款|5101||120", "r2|1001|6|"}));
    EXPECT_EQ(view->m_current.row, 3);
    EXPECT_EQ(doc->m_header.bz, "3");
    messages.Clear();
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Text(QStringLiteral("Select Max(bz) From CerDir")), "3");
}

TEST_F(VoucherTemplatesTest, ReadOnlyVoucherTakesNoTemplate) {
    Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('109','他人','')"));
    Store("0001", {{"付款", "1001", 1, 100, 0, ""}}, "109");
    GrantRights({"0001", "0114", "0116", "0121"});
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    view->SetCurrentCell(0, 0, 0, "TEXT");
    // The menu item is enabled here too; it is the command itself that leaves the voucher alone.
    EXPECT_TRUE(ReadContextMenuItem(view, shell::ID_ENTRY_TEMPLATES).enabled);
    WithModalDialogs(
        [&] { EXPECT_TRUE(PressCommand(app.GetQvMainFrm(), shell::ID_ENTRY_TEMPLATES)); }, {});
    EXPECT_EQ(doc->GetRowCount(), 1);
}

}  // namespace
