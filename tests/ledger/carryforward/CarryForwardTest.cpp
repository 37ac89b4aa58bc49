// The year-end carry-forward through the ledger module and the dialog: the ledger's table groups
// copied by number, and the dialog's report of a group that fails. The rules themselves are
// tested without an application (tests/ledger/model/carryforward).

#include <memory>

#include "platform/db/Database.h"
#include "shell/yearfiles/CarryForward.h"
#include "shell/yearfiles/CarryForwardDlg.h"
#include "shell/yearfiles/CarryForwardListCtrl.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/ledger/support/TableText.h"
#include "tests/support/DialogDriving.h"

using platform::db::Database;

namespace {

// Copying is done twice to pin down that a group can be carried forward again: the second run
// meets rows it already brought over and must neither duplicate them nor fail on them.
TEST_F(LedgerFixture, LedgerGroupsAreOfferedInOrderAndCopiedByNumber) {
    CLongArray numbers;
    CTextArray names;
    CTextArray tables;
    Ledger().GetTableGroups(numbers, names, tables);
    ASSERT_EQ(numbers.GetSize(), 9);
    // Groups 100 and 101 come ahead of 0 to 6, so a position is not a number: position 3 holds
    // group 1 and position 5 holds group 3, the two groups copied by number further down.
    const int expected[] = {100, 101, 0, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(numbers[i], expected[i]);
    EXPECT_EQ(names.GetAt(3), QStringLiteral("会计凭证类别"));
    EXPECT_EQ(tables.GetAt(5), QStringLiteral("AutDir AutCer"));

    MakeYearFile(app, app.Folder() + QStringLiteral("/2006.kvd"), 2006);
    auto source = Database::Open(app.Folder() + QStringLiteral("/2006.kvd"));
    source->Execute(QStringLiteral("Insert Into CerCls(CNO,NA) Values('A','现金')"));
    source->Execute(QStringLiteral("Insert Into AutDir(N,NA,bz) Values(1,'提现','0')"));
    source->Execute(
        QStringLiteral("Insert Into AutCer(N,RN,MRY,KNO,F,FML,FMLNU) "
                       "Values(1,1,'提现','1001',1,'100','')"));
    // The open year has a category of its own, B, which must still be there beside A after the
    // copy; a copy that emptied the table first would lose it.
    Db().Execute(QStringLiteral("Insert Into CerCls(CNO,NA) Values('B','银行')"));
    for (int run = 0; run < 2; ++run) {
        Ledger().CopyTableGroup(0, 1, *source, Db(), nullptr);
        Ledger().CopyTableGroup(0, 3, *source, Db(), nullptr);
    }
    EXPECT_EQ(TableText(Db(), "Select CNO,NA From CerCls Order By CNO"), "A|现金;B|银行");
    EXPECT_EQ(TableText(Db(), "Select N,RN,KNO From AutCer"), "1|1|1001");
    EXPECT_EQ(TableText(Db(), "Select N,NA From AutDir"), "1|提现");
}

}  // namespace

namespace {

// The dialog of the year end over the real ledger: a group that fails is said and not reported
// as done, and the open file keeps its rows.
TEST_F(LedgerFixture, CarryForwardDialogSaysWhenALedgerGroupFails) {
    MakeYearFile(app, app.Folder() + QStringLiteral("/2006.kvd"), 2006);
    {
        // The inner braces end this connection before the dialog gets to work on the same file.
        auto source = Database::Open(app.Folder() + QStringLiteral("/2006.kvd"));
        source->Execute(
            QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) "
                           "Values('1001','现金',1,'0','0','','0',0,0)"));
        source->Execute(
            QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT) "
                           "Values('20060301','0001',1,'摘','1001',1,10,0,'4','03')"));
    }
    Db().Execute(
        QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) "
                       "Values('1001','现金',1,'0','0','','0',0,0)"));
    // RAISE(ABORT) makes each insert into P0 fail with the text 'disk full', which stands for a
    // real failure and must reach the user inside the dialog's message.
    Db().Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON P0 BEGIN "
                       "SELECT RAISE(ABORT,'disk full'); END"));
    CCarryForwardDlg dialog(app.GetSession());
    ShowActive(&dialog);
    CCarryForwardListCtrl& list = *dialog.GetList();
    // Leaves just the balance group selected, so the single message counted below can come from no
    // other group.
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemSelected(i, list.GetItemText(i, 0) == QStringLiteral("会计账余额"));
    ClickButton(&dialog, platform::app::IDOK);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("结转失败！\n")));
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("disk full")));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0")), 0);
    // After a failure the dialog stays open with its confirm button enabled, so the user can try
    // again.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.GetDlgItem(platform::app::IDOK)->isEnabled());
}

}  // namespace
