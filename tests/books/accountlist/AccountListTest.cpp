// The account list (template 109): indented names, levels, the multi-column marks and sides,
// the auxiliary kinds, stepping into sub-accounts and back with the code remembered, a damaged
// level, and the empty chart; the list's commands chosen in its context menu, its window closed
// from the File menu.
#include "books/accountlist/ZwSubtPrnDoc.h"
#include "books/accountlist/ZwSubtPrnView.h"
#include "platform/app/FrameworkCommands.h"
#include "tests/forms/support/FormCells.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

namespace {

// Replaces the chart of accounts with seven known rows written straight to SUBT. 1243 goes in
// before 1002, so a list in code order shows that the document sorts.
class AccountList : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // The clock is fixed so that the date note on the list has a known text.
        platform::io::SetNowForTests(QDateTime(QDate(2007, 5, 10), QTime(9, 0)));
        InstallAccountList();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        Account("1001", "现金");
        Account("1243", "库存商品", "0", "1");
        Account("1002", "银行存款", "0", "2");
        Account("5501", "管理费用", "1");
        Account("5501-01", "工资", "0", "0", 1);
        Account("5501-01-01", "基本", "0", "0", -1);
        Account("5501-02", "退回", "0", "0", -1);
    }
    // Level 0 means "work it out": the dashes in the code plus one, so 5501-01-01 becomes 3. A
    // stored level of 0 therefore cannot be made through this method.
    void Account(const char* code, const char* name, const char* dl = "0", const char* fz = "0",
                 int dlf = 0, int level = 0) {
        const QString kno = QString::fromLatin1(code);
        // Each arg call fills the lowest markers still open, so the order of the calls matters:
        // code and name, level, then fz before dl, and the side last.
        Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                    "Values('%1','%2',%3,'0','%4','','%5',%6,5,'','','')")
                         .arg(kno, QString::fromUtf8(name))
                         .arg(level ? level : int(kno.count(u'-')) + 1)
                         .arg(QLatin1String(fz), QLatin1String(dl))
                         .arg(dlf));
    }
    // Null when the form does not open or is of another type, so callers check it before use.
    CZwSubtPrnDoc* Open() {
        return dynamic_cast<CZwSubtPrnDoc*>(Ledger().OpenForm(109, 0, CTextArray()));
    }
    // Only the visible columns are joined, so values a row may keep beyond them do not show up in
    // the comparison.
    static QStringList Rows(const CZwSubtPrnDoc& doc) {
        QStringList rows;
        for (int r = 0; r < doc.GetRowCount(); ++r) {
            QStringList cells;
            for (int p = 0; p < doc.m_nShownColumns; ++p) cells << doc.m_rows[r].GetAt(p);
            rows << cells.join(u'|');
        }
        return rows;
    }
    static CZwSubtPrnView* View(CZwSubtPrnDoc& doc) {
        return dynamic_cast<CZwSubtPrnView*>(doc.GetViews().front());
    }
};

TEST_F(AccountList, TheWholeChartWithItsAuxiliarySettings) {
    CZwSubtPrnDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    // Names are indented by two spaces for each level below the first. A side is shown only
    // directly below a multi-column account: 5501-01-01 has side -1 stored, but its parent 5501-01
    // is not multi-column, so its cell stays empty.
    EXPECT_EQ(Rows(*doc), QStringList({
                              "1001|现金|1|||",
                              "1002|银行存款|1|||外币核算",
                              "1243|库存商品|1|||数量核算",
                              "5501|管理费用|1|多栏||",
                              "5501-01|  工资|2||借|",
                              "5501-01-01|    基本|3|||",
                              "5501-02|  退回|2||贷|",
                          }));
    CZwSubtPrnView* view = View(*doc);
    FormHeadNoteRecord note;
    note.sNote = QStringLiteral("日期");
    view->FillNoteText(note);
    EXPECT_EQ(note.sWords, "2007 年 5 月 10 日");
    QStringList heads;
    for (const FormHeadCellRecord& cell : doc->m_structure.m_headCells) heads << cell.sWords;
    EXPECT_TRUE(heads.contains("辅  助  核  算"));
    view->window()->resize(900, 400);
    ExpectScreenshot(view->window(), QStringLiteral("account-list"));
}

// Stepping down narrows the list to one account's descendants and keeps its code as the form's
// parameter; the close and reopening in the middle prove that it was stored.
TEST_F(AccountList, StepsIntoSubAccountsAndBackRememberingTheCode) {
    CQvMainFrm* main = ShowMainFrame(app);
    CZwSubtPrnDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CZwSubtPrnView* view = View(*doc);
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LIST_UP).enabled);
    // Row 0 is 1001, which has no sub-accounts; row 3, clicked next, is 5501, which has.
    ASSERT_TRUE(ClickFormCell(*view, 0, 0));
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LIST_DOWN).enabled);
    ASSERT_TRUE(ClickFormCell(*view, 3, 0));
    ASSERT_TRUE(ReadContextMenuItem(view, ui::ID_LIST_DOWN).enabled);
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LIST_DOWN));
    // Below a multi-column account its children show their sides though it is not listed.
    EXPECT_EQ(Rows(*doc), QStringList({"5501-01|  工资|2||借|", "5501-01-01|    基本|3|||",
                                       "5501-02|  退回|2||贷|"}));
    EXPECT_EQ(view->CurrentRow(), 0);
    ASSERT_TRUE(PressCommand(main, platform::app::ID_FILE_CLOSE));

    // The next opening starts where the user left.
    doc = Open();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_accountCode, "5501");
    EXPECT_EQ(doc->GetRowCount(), 3);
    view = View(*doc);
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LIST_UP));
    EXPECT_EQ(doc->m_accountCode, "");
    // The cursor lands on 5501 again, the fourth row of the whole list, rather than at the top.
    EXPECT_EQ(view->CurrentRow(), 3);
    EXPECT_EQ(doc->m_params.GetAt(0), "");
}

TEST_F(AccountList, AStoredCodeThatIsGoneListsNothingAndLeadsToItsParent) {
    // 5501-09 is not in the chart. Stepping up needs only the code itself: without its last part
    // it is 5501, whose three descendants are listed.
    WriteFormParams(109, 0, CTextArray({"5501-09"}));
    CZwSubtPrnDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Rows(*doc).join(QString()).remove(u'|'), "");  // the grid's one blank row at most
    ASSERT_TRUE(ChooseContextCommand(View(*doc), ui::ID_LIST_UP));
    EXPECT_EQ(doc->m_accountCode, "5501");
    EXPECT_EQ(doc->GetRowCount(), 3);
}

TEST_F(AccountList, ADamagedLevelIndexesNothing) {
    // Its level is worked out as 1 here, which is why the update below has to set the 0.
    Account("6601", "其他", "1", "0", 0, 0);
    Db().Execute(QStringLiteral("Update SUBT Set CLAS=0 Where KNO='6601'"));
    Account("6601-01", "甲", "0", "0", -1, 14);
    Account("6601-02", "乙", "0", "0", -1, -3);
    CZwSubtPrnDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    const QStringList rows = Rows(*doc);
    // 6601 is multi-column and both children have a side stored, yet none is shown, because the
    // levels 0, 14 and -3 do not link them. The indent is still two spaces, so it follows the code
    // and not the stored level.
    EXPECT_TRUE(rows.contains("6601|其他|0|多栏||"));
    EXPECT_TRUE(rows.contains("6601-01|  甲|14|||"));
    EXPECT_TRUE(rows.contains("6601-02|  乙|-3|||"));
}

TEST_F(AccountList, AnEmptyChartIsNotListed) {
    Db().Execute(QStringLiteral("Delete From SUBT"));
    // Opening gives up with a single message and leaves no document behind.
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(messages.Texts(), QStringList{"本年度尚未建立账户目录"});
}

}  // namespace
