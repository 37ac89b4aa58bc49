/*
 * Writes chart, ledger lines and cards straight into the year file by SQL, then drives the
 * depreciation run and the card window through their controls. The mark MK ties the steps
 * together: Post and Opening write posted lines (4), while Lines and Credited read only the
 * unposted ones (0) that a run leaves. PostTheVouchers turns the second kind into the first, so
 * read a run's lines before calling it.
 */
#include "tests/assets/support/DepreciationBooks.h"

#include "assets/AssetsModule.h"
#include "assets/cards/AstCardDoc.h"
#include "assets/list/AstCardListView.h"
#include "ledger/module/LedgerDialogs.h"
#include "platform/app/ChildFrame.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "shell/makevoucher/MakeVoucherDlg.h"
#include "tests/assets/support/CardsOpening.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"

using namespace platform::app;

void DepreciationBooks::SetUp() {
    LedgerFixture::SetUp();
    // The ledger's numbering, chart check and store behind the voucher dialog.
    InstallLedgerDialogs();
    Db().Execute(QStringLiteral("Delete From SUBT"));
    // Each account gets the same name and class 1, sub-accounts such as 161-1 included, so only
    // the code tells them apart.
    for (const char* code :
         {"161", "161-1", "161-2", "161-3", "161-4", "161-11", "161-12", "161-13", "161-14", "165",
          "166", "1651", "1652", "1653", "1654", "521"})
        Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','名',1)")
                         .arg(QLatin1String(code)));
}

void DepreciationBooks::Post(const QString& code, int side, double amount, const QString& month,
                             const QString& memo) {
    // Code and memo are bound rather than pasted into the SQL, so a quote in a memo stays text.
    platform::db::PreparedStatement insert(
        Db(), QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                             "Values(?,'0009',1,?,?,?,?,0,'4',?,'101','0','0')"));
    insert.BindText(1, QStringLiteral("2007%101").arg(month));
    insert.BindText(2, memo);
    insert.BindText(3, code);
    insert.BindLong(4, side);
    insert.BindDouble(5, amount);
    insert.BindText(6, month);
    insert.Execute();
}

// The amount is written with two fixed decimals because the default number format keeps six
// significant digits and would turn 1234567 into 1.23457e+06.
void DepreciationBooks::Opening(const QString& code, int side, double amount) {
    Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                "Values('20070101','    ',0,'期 初 余 额','%1',%2,%3,0,'4',"
                                "'01','101','0','0')")
                     .arg(code)
                     .arg(side)
                     .arg(amount, 0, 'f', 2));
}

// Bought in 200612, the card starts in January 2007 and runs 60 months. With a cost of 6100 and
// the default residual of 100, a month's charge is (6100 - 100) / 60 = 100.
void DepreciationBooks::Card(const QString& code, const QString& mo, double residual) {
    Db().Execute(QStringLiteral("Insert Into AST(KNO,MO,ZO,K,BT,uy,zt,zy,nu) "
                                "Values('%1','%2','521','0','200612',5,1,%3,1)")
                     .arg(code, mo)
                     .arg(residual));
}

// The dialog is kept in the member after the click, so a test can still look at it; the next Run
// replaces it.
void DepreciationBooks::Run() {
    dialog = std::make_unique<CDepreciationDlg>(Db(), QStringLiteral("03"));
    ShowActive(dialog.get());
    Retype(dialog.get(), 1003, QStringLiteral("31"));
    Retype(dialog.get(), 1005, QStringLiteral("0"));
    ClickButton(dialog.get(), IDOK);
}

namespace {

// Does its work once per application and returns at once when the frame exists, so running the
// menu and opening the cards can come in either order. It returns void because ASSERT_TRUE needs
// that.
void ShowTheMainWindow(ShellTestApp& app) {
    if (app.GetQvMainFrm()) return;
    InstallFixedAssets();
    ASSERT_TRUE(app.CreateMainFrame());
    app.GetQvMainFrm()->resize(1000, 700);
    app.GetQvMainFrm()->show();
}

}  // namespace

QStringList DepreciationBooks::RunFromTheMenu(const QString& month, int again) {
    // Rights are granted only before the main window is first made; later calls keep what was
    // granted then.
    if (!app.GetQvMainFrm()) GrantRights({"0001", "0129", "0130", "0131"});
    ShowTheMainWindow(app);
    // Cleared first so that the texts returned belong to this run alone.
    messages.Clear();
    if (again) messages.Answer(again);
    WithModalDialog(
        [&] {
            EXPECT_TRUE(ChooseMenuItem(
                app.GetQvMainFrm(),
                {QStringLiteral("设置(&S)"), QStringLiteral("计提固定资产折旧...")}));
        },
        [&](QWidget* window) {
            Retype(window, CMakeVoucherDlg::kMonth, month);
            Retype(window, CMakeVoucherDlg::kDay, QStringLiteral("28"));
            Retype(window, CMakeVoucherDlg::kAttachments, QStringLiteral("0"));
            ClickButton(window, IDOK);
            // A dialog still open after the confirm click must be cancelled, or its modal loop
            // would not end and the test would hang.
            if (window->isVisible()) ClickButton(window, IDCANCEL);
        });
    // An answer left in the queue means that the question it was meant for did not come.
    EXPECT_EQ(messages.Pending(), 0) << "no question before a second voucher of the month";
    return messages.Texts();
}

QString DepreciationBooks::Lines() {
    QStringList rows;
    for (platform::db::Recordset set(Db(), QStringLiteral("Select MRY,KNO,F,MY From P0 Where "
                                                          "MK='0' Order By RN"));
         !set.IsEOF(); set.MoveNext())
        rows << QStringLiteral("%1:%2:%3:%4")
                    .arg(set.GetText(0), set.GetText(1))
                    .arg(set.GetLong(2))
                    .arg(set.GetDouble(3));
    return rows.join(u' ');
}

// Sum over no rows is NULL, hence the iif that gives 0. The memo must match whole: 计提03月折旧 does
// not find the line 计提03月折旧(161-1).
double DepreciationBooks::Credited(const QString& account, const QString& memo) {
    platform::db::PreparedStatement sum(
        Db(), QStringLiteral("Select iif(Count(*)>0,Sum(MY),0) From P0 Where MK='0' And F=-1 And "
                             "KNO=? And MRY=?"));
    sum.BindText(1, account);
    sum.BindText(2, memo);
    return sum.Step() ? sum.GetDouble(0) : 0;
}

// Only lines marked 0 change in P0, but every voucher in CerDir is marked. Afterwards Lines is
// empty and Credited gives 0 until another run.
void DepreciationBooks::PostTheVouchers() {
    Db().Execute(QStringLiteral("Update P0 Set MK='4' Where MK='0'"));
    Db().Execute(QStringLiteral("Update CerDir Set MK='4'"));
}

CAstCardDoc* DepreciationBooks::OpenTheCards() {
    if (!app.GetQvMainFrm()) GrantRights({"0001", "0129", "0130", "0131"});
    ShowTheMainWindow(app);
    CAstCardDoc* cards = OpenCardsOfGroup(Ledger(), QStringLiteral("161"));
    EXPECT_NE(cards, nullptr);
    return cards;
}

QString DepreciationBooks::ShownDepreciation(CAstCardDoc* cards, const QString& code) {
    ui::ListControl& list = cards->ListView()->GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == code) {
            // The click is what brings the card into the document. The code is compared
            // afterwards, so a click that did not load this card gives an empty text and not
            // another card's figure.
            ClickRow(list, row);
            // The value item 已提折旧 of the card shown.
            return cards->m_card.KNO == code ? cards->m_layout.m_items[37].sText : QString();
        }
    return QString();
}

// Accepts null, so it can follow an OpenTheCards that failed. The list view lies somewhere inside
// its child frame, so the parents are climbed until that frame is found.
void DepreciationBooks::CloseTheCards(CAstCardDoc* cards) {
    if (!cards) return;
    QWidget* frame = cards->ListView();
    while (frame && !qobject_cast<ChildFrame*>(frame)) frame = frame->parentWidget();
    if (frame) qobject_cast<ChildFrame*>(frame)->CloseWithoutAsking();
}
