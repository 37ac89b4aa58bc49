// The voucher window as a user drives it: a new voucher and its notes, vouchers opened in their
// form, typing into the grid (amount, quantity and price kept consistent, accounts looked up, the
// layout switched by a quantity or currency account, the rate filled), saving with the
// information list, and every refusal leaving the stored voucher as it was.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include "shell/backup/QvMDBBak.h"
#include "shell/mainframe/OutBox.h"
#include "tests/ledger/voucherdoc/VoucherDocFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/GbkRefusal.h"
#include "tests/support/NumberEntry.h"
#include "tests/support/Screenshots.h"
#include "tests/support/StatementHook.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// A generator that refuses every voucher it is asked about.
struct RefusingGenerator : VoucherGeneratorLink {
    bool BeginLinkChanges(bool) override { return true; }
    void EndLinkChanges(bool) override {}
    bool CheckVoucherLinks(int, const QString&, QString& letter) override {
        letter = QStringLiteral("1");
        return false;
    }
    void WriteVoucherLinks(int, const QString&, const QString&, const QString&) override {}
    void UpdateVoucherLinks(const QString&, const QString&, const QString&, const QString&,
                            const QString&) override {}
    void ClearVoucherLinks(const QString&, const QString&, const QString&) override {}
    bool BuildVoucherLines(int&, QString&, CVoucherLineArray&) override { return false; }
};

class VoucherEntryTest : public VoucherDocFixture {};

TEST_F(VoucherEntryTest, NewVoucherNeedsTheRightAndStartsAtItsNumber) {
    GrantRights({"0001", "0114"});
    EXPECT_EQ(NewVoucher(), nullptr);
    EXPECT_EQ(messages.Texts(), QStringList{"您无记账凭证制作权！"});
    GrantRights({"0001", "0114", "0116"});
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    ASSERT_NE(view, nullptr);
    int row = 0, position = 0;
    bool foot = false;
    ASSERT_TRUE(doc->FindNote(QStringLiteral("凭证号"), row, position, foot));
    EXPECT_EQ(view->m_current.region, "HEAD");
    EXPECT_EQ(view->m_current.column, position);
    EXPECT_EQ(Note(doc, QStringLiteral("凭证号")), "0001");
    EXPECT_EQ(Note(doc, QStringLiteral("附件数")), "");
    EXPECT_EQ(Note(doc, QStringLiteral("制证月")), "03");
    EXPECT_EQ(doc->m_nShownColumns, 5);
    EXPECT_FALSE(doc->m_bReadOnly);

    Store("0002", {{"付款", "1001", 1, 100, 0, ""}});
    Doc* opened = OpenVoucher(QStringLiteral("03_0002"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Note(opened, QStringLiteral("附件数")), "0");
    EXPECT_EQ(Note(opened, QStringLiteral("凭证号")), "0002");
}

TEST_F(VoucherEntryTest, OpenedVoucherTakesTheFormOfItsAccounts) {
    Store("0001", {{"付款", "1001", 1, 100, 0, ""}, {"付款", "5101", -1, 100, 0, ""}});
    Store("0002", {{"进货", "1201", 1, 100, 4, ""}, {"进货", "1001", -1, 100, 0, ""}});
    Doc* plain = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_entry.nForm, 0);
    EXPECT_EQ(plain->m_nShownColumns, 5);
    EXPECT_EQ(plain->Cell(1, Doc::kCreditField), "100");
    EXPECT_EQ(plain->Cell(0, Doc::kNameField), "现金");
    app.GetQvMainFrm()->resize(1400, 720);
    ExpectScreenshot(app.GetQvMainFrm(), QStringLiteral("voucher_five_columns"));

    Doc* goods = OpenVoucher(QStringLiteral("03_0002"));
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->m_entry.nForm, 1);
    EXPECT_EQ(goods->m_structure.m_nForm, 1);
    EXPECT_EQ(goods->m_nShownColumns, 7);
    EXPECT_EQ(goods->Cell(0, Doc::kQuantityField), "4");
    EXPECT_EQ(goods->Cell(0, Doc::kPriceField), "25");
    EXPECT_EQ(goods->Cell(0, Doc::kDebitField), "100");
    ExpectScreenshot(app.GetQvMainFrm(), QStringLiteral("voucher_seven_columns"));
}

TEST_F(VoucherEntryTest, SavingReportsRowsAndLeavesBadOnesOut) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    TypeNote(doc, QStringLiteral("附件数"), QStringLiteral("2"));
    TypeRow(doc, 0, "付款", "1001", "100");
    TypeRow(doc, 1, "付款", "1002", "30");  // has sub-accounts
    TypeRow(doc, 2, "付款", "1002-1", "20");
    TypeRow(doc, 3, "无科目", "", "5");  // an amount without an account
    TypeRow(doc, 4, "收入", "5101", "", "90");
    messages.Clear();
    messages.Answer(IDYES);  // the rows left out, as the question names them
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Info(),
              QStringList({"文档存盘信息：", "第2行：会计科目非最低级", "第4行：会计科目不存在",
                           "一共有 1 行记录有问题", "有效记录：3行", "存盘成功！"}));
    // Debits need not equal credits.
    EXPECT_EQ(Stored(),
              QStringList({"03_0001|付款|1001| 1| 100| 0", "03_0001|付款|1002-1| 1| 20| 0",
                           "03_0001|收入|5101|-1| 90| 0"}));
    EXPECT_EQ(Count(QStringLiteral("Select Max(PN) From CerDir")), 2);
    EXPECT_EQ(doc->m_bOpenMode, 1);
    EXPECT_EQ(doc->m_params[8], "03_0001");
    EXPECT_EQ(doc->m_params[11], "20070315");
    EXPECT_EQ(app.LogRows().back(), std::make_pair(105, QStringLiteral("新增凭证：03_0001")));
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("以下记录行有问题，存盘时将被去掉：\n第2行：会计科目非最低"
                                         "级\n第4行：会计科目不存在\n\n去掉这些记录行存盘吗？")});
}

TEST_F(VoucherEntryTest, ANewVoucherWithoutALineIsNotReportedSaved) {
    // Only a memo: nothing could be stored, and the save says so instead of "存盘成功！".
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    Type(doc, 0, Doc::kMemoField, "付款");
    messages.Clear();
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(Info(), QStringList({"文档存盘信息：", "全部记录行正确！",
                                   "无有效记录！\n\n不能存盘！", "存盘失败！"}));
    EXPECT_EQ(messages.Texts(), QStringList{"无有效记录！\n\n不能存盘！"});
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 0);
    EXPECT_EQ(doc->m_bOpenMode, 0);
}

// A memo or an amount reaches the grid typed, committed by an input method or pasted: a
// character the backup cannot hold is refused there by name, so the saved voucher can be backed
// up; an amount takes the input method's full-width forms as ASCII ("12。5" is 12.5, not 125).
TEST_F(VoucherEntryTest, EveryWayIntoTheGridRefusesWhatTheBackupCannotHold) {
    enum Path { Typed, Committed, Pasted };
    const struct {
        Path path;
        int field;
        const char* given;
        const char* kept;
        const char* refused;
    } cases[] = {
        {Typed, Doc::kMemoField, "收入€", "收入", "€"},
        {Committed, Doc::kMemoField, "付款😀", "", "😀"},
        {Pasted, Doc::kMemoField, "付款😀", "", "😀"},
        {Typed, Doc::kDebitField, "12。5", "12.5", nullptr},
        {Committed, Doc::kDebitField, "１２．５", "12.5", nullptr},
        {Pasted, Doc::kCreditField, "１２。５", "12.5", nullptr},
    };
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    AddRows(doc, int(std::size(cases)) + 1);
    CQvzwpzView* view = View(doc);
    ASSERT_NE(view, nullptr);
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.path) + " " + c.given);
        Type(doc, row, Doc::kMemoField, QStringLiteral("摘要"));
        if (c.field != Doc::kMemoField) Type(doc, row, Doc::kAccountField, QStringLiteral("1001"));
        view->SetCurrentCell(row, doc->GetShownColumnIndex(c.field), 0, QStringLiteral("TEXT"));
        if (c.field == Doc::kMemoField) doc->SetCell(row, c.field, QString());
        messages.Clear();
        const QString given = QString::fromUtf8(c.given);
        if (c.path == Typed) {
            PressKeys(view, given);
        } else if (c.path == Committed) {
            QInputMethodEvent event;
            event.setCommitString(given);
            QApplication::sendEvent(view, &event);
        } else {
            QApplication::clipboard()->setText(given);
            ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), ui::ID_EDIT_PASTE));  // 编辑 → 粘贴
        }
        Leave(doc, row, c.field);
        EXPECT_EQ(doc->Cell(row, c.field), QString::fromUtf8(c.kept));
        EXPECT_EQ(messages.Texts(), c.refused ? QStringList{GbkRefusal(c.refused)} : QStringList());
        ++row;
    }
    messages.Clear();
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where MY=12.5")), 3);
    ASSERT_TRUE(CQvMDBBak(&Db()).SaveToFile(app.Folder() + QStringLiteral("/2007.kvd.bak"),
                                            CQvMDBBak::kWithChecksum));
}

// Every number cell of the voucher window, its head's 附件数 and date and the grid's amounts,
// quantity and price, fed the numbers as an input method gives them and a plain "12.5": each
// cell shows the number meant, or refuses it with the beep and keeps what it had, never another
// number ("125" for "12.5" in 附件数).
TEST_F(VoucherEntryTest, EveryNumberCellShowsTheNumberMeantOrRefusesItWithTheBeep) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    TypeRow(doc, 0, "进货", "1201", "");  // keeps quantities: the price and quantity are shown
    ASSERT_EQ(doc->m_nShownColumns, 7);
    CQvzwpzView* view = View(doc);
    ASSERT_NE(view, nullptr);
    const auto note = [&](const char* name) {
        int row = 0, position = 0;
        bool foot = false;
        EXPECT_TRUE(doc->FindNote(QString::fromUtf8(name), row, position, foot));
        const QString region = foot ? QStringLiteral("FOOT") : QStringLiteral("HEAD");
        return NumberEntryTarget{
            view,
            [=] {
                view->SetCurrentCell(row, position, 0, region);
                (foot ? doc->m_footNoteTexts : doc->m_headNoteTexts)[row].SetAtGrow(position, {});
                view->SetCurrentCell(row, position, 0, region);
            },
            [=, this] { return Note(doc, QString::fromUtf8(name)); }};
    };
    const auto cell = [&](int field) { return FirstRowCell(doc, view, field); };
    const struct {
        const char* name;
        NumberEntryTarget target;
        const char* shows;
    } rows[] = {
        {"附件数", note("附件数"), kDigits},
        {"制证年", note("制证年"), kDigits},
        {"制证月", note("制证月"), kNone},
        {"制证日", note("制证日"), kNone},
        {"数量", cell(Doc::kQuantityField), kAnyNumber},
        {"单价", cell(Doc::kPriceField), kAnyNumber},
        {"借方金额", cell(Doc::kDebitField), kAnyNumber},
        {"贷方金额", cell(Doc::kCreditField), kAnyNumber},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CheckNumberEntry(row.target, row.shows);
    }
}

// The account cell takes a code typed, committed by an input method or pasted, and refuses whole
// what is no code: an input method's "12.5" is refused as a typed "." is, never taken as 125,
// another account.
TEST_F(VoucherEntryTest, TheAccountCellTakesACodeOrRefusesTheEntryWhole) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    ASSERT_NE(view, nullptr);
    CheckCodeEntry(FirstRowCell(doc, view, Doc::kAccountField), QStringLiteral("1001"));
}

// A save with Ctrl+S the disk fails under, full or with an I/O error at each of its writes, syncs
// and truncates (the last one of the year file comes after its journal is finished, the voucher
// stored; the operation log's row comes after that): the message says whether the voucher is
// stored as the file shows it, a fault of the log row leaves the voucher saved as if nothing
// failed, and saving again once there is room never makes a second voucher.
TEST_F(VoucherEntryTest, ASaveTheDiskFailsUnderSaysWhetherTheFileHoldsTheVoucher) {
    using namespace platform::db::test;
    auto disk = std::make_unique<FailingDisk>();
    const auto inFile = [&](const char* sql) {
        auto reader = platform::db::Database::Open(YearPath());
        return QuerySingleLong(*reader, QString::fromLatin1(sql));
    };
    Doc* doc = nullptr;
    const auto reset = [&] {
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
        Db().Execute(QStringLiteral("Delete From CerDir"));
        Db().Execute(QStringLiteral("Delete From P0"));
        doc = NewVoucher();
        ASSERT_NE(doc, nullptr);
        TypeRow(doc, 0, "付款", "1001", "100");
        TypeRow(doc, 1, "付款", "5101", "", "100");
        messages.Clear();
    };
    const auto pressSave = [&] {
        ShowActive(app.GetQvMainFrm());
        View(doc)->setFocus();
        QTest::keyClick(View(doc), Qt::Key_S, Qt::ControlModifier);
    };
    // Saved again: one voucher of two lines, whatever the first save left.
    const auto savedAgainOnce = [&] {
        messages.Clear();
        EXPECT_TRUE(doc->DoFileSave()) << messages.Texts().join(u'|').toStdString();
        EXPECT_EQ(inFile("Select Count(*) From CerDir"), 1);
        EXPECT_EQ(inFile("Select Count(*) From P0"), 2);
    };
    bool sawStored = false;
    int logFaults = 0;
    const int failedRuns = FailEachCall(
        *disk, reset, pressSave,
        [&](FailingDisk::Fault fault) {
            const bool holds = inFile("Select Count(*) From CerDir") == 1;
            const QString shown = WithoutLogNote(messages.Texts()).join(u'|');
            // A full disk may refuse even the reading; otherwise the message says what the file
            // holds.
            if (!(fault == FailingDisk::Fault::Full && shown.contains(kToldUnknown))) {
                EXPECT_TRUE(shown.contains(holds ? kToldStored : kToldNotStored))
                    << shown.toStdString();
                sawStored = sawStored || holds;
                EXPECT_FALSE(shown.contains(holds ? kToldNotStored : kToldStored))
                    << shown.toStdString();
            }
            savedAgainOnce();
        },
        [&] {
            EXPECT_EQ(inFile("Select Count(*) From CerDir"), 1);
            EXPECT_FALSE(doc->HasUnsavedEdits());
            EXPECT_EQ(Info().value(Info().size() - 1), QStringLiteral("存盘成功！"));
            savedAgainOnce();
            ++logFaults;
        });
    EXPECT_GT(failedRuns, 0);
    EXPECT_TRUE(sawStored) << "no fault left the voucher stored";
    EXPECT_GT(logFaults, 0) << "no fault fell on the log row of the save";
    for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
    app.GetSession().CloseDatabase();
    disk.reset();
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
}

TEST_F(VoucherEntryTest, QuantitySignsDatesAndEntryTypes) {
    // Business month 4 starts on 26 March.
    Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='20070326' Where CS=4 And CSN=4"));
    Db().Execute(
        QStringLiteral("Insert Into Flxz(KNO,NA,KNOj,KNOd,Use0,Use1) "
                       "Values('0001','收款','1001','5101',0,2)"));
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    TypeNote(doc, QStringLiteral("制证日"), QStringLiteral("27"));
    TypeRow(doc, 0, "进货", "1201", "-100");
    Type(doc, 0, Doc::kQuantityField, "5");
    EXPECT_EQ(doc->m_nShownColumns, 7);
    TypeRow(doc, 1, "付款", "1001", "-100");
    Type(doc, 1, Doc::kQuantityField, "5");
    TypeRow(doc, 2, "收款", "1001", "50");
    TypeRow(doc, 3, "收款", "5101", "", "50");
    messages.Clear();
    messages.Answer(IDYES);  // the row of opposite signs left out
    ASSERT_TRUE(doc->DoFileSave());
    for (const QString& line : Info()) std::cerr << line.toStdString() << "\n";
    for (const QString& line : messages.Texts()) std::cerr << "msg " << line.toStdString() << "\n";
    EXPECT_TRUE(Info().contains("第1行：数量、金额的符号不匹配！"));
    EXPECT_TRUE(Info().contains("一共有 1 行记录有问题"));
    EXPECT_EQ(
        messages.Texts(),
        (QStringList{"以下记录行有问题，存盘时将被去掉：\n第1行：数量、金额的符号不匹配！\n\n去"
                     "掉这些记录行存盘吗？",
                     "该凭证不符合：\n(0001)收款\n对分录的限制！"}));
    EXPECT_EQ(Text(QStringLiteral("Select Max(TT) From CerDir")), "04");
    EXPECT_EQ(Stored(), QStringList({"04_0001|付款|1001| 1|-100| 5", "04_0001|收款|1001| 1| 50| 0",
                                     "04_0001|收款|5101|-1| 50| 0"}));
}

TEST_F(VoucherEntryTest, AmountQuantityAndPriceFollowEachOther) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    TypeRow(doc, 0, "付款", "1001", "100");
    Type(doc, 0, Doc::kCreditField, "50");
    EXPECT_EQ(doc->Cell(0, Doc::kDebitField), "");
    EXPECT_EQ(doc->Cell(0, Doc::kCreditField), "50");

    TypeRow(doc, 1, "进货", "1201", "");
    ASSERT_EQ(doc->m_nShownColumns, 7);
    Type(doc, 1, Doc::kQuantityField, "4");
    Type(doc, 1, Doc::kDebitField, "100");
    EXPECT_EQ(doc->Cell(1, Doc::kPriceField), "25");
    Type(doc, 1, Doc::kPriceField, "30");
    EXPECT_EQ(doc->Cell(1, Doc::kDebitField), "120");
    Type(doc, 1, Doc::kPriceField, "-35");
    EXPECT_EQ(doc->Cell(1, Doc::kPriceField), "35");
    EXPECT_EQ(doc->Cell(1, Doc::kDebitField), "140");
    Type(doc, 1, Doc::kDebitField, "-100");
    EXPECT_EQ(doc->Cell(1, Doc::kPriceField), "");  // a negative price becomes 0
}

TEST_F(VoucherEntryTest, AccountsSwitchTheLayoutFillTheRateAndLockGeneratorAmounts) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    TypeRow(doc, 0, "付款", "1001", "100");
    Type(doc, 1, Doc::kAccountField, "1002");
    const int account = doc->GetShownColumnIndex(Doc::kAccountField);
    EXPECT_EQ(doc->m_rowFlags[1][account], u'1');
    EXPECT_EQ(view->GetCellTextColor(account, 1, "TEXT"), 0xFF0000);
    Type(doc, 1, Doc::kAccountField, "1002-1");
    EXPECT_EQ(doc->m_rowFlags[1][account], u'0');

    EXPECT_EQ(doc->m_nShownColumns, 5);
    Type(doc, 1, Doc::kAccountField, "1002-2");
    EXPECT_EQ(doc->m_nShownColumns, 7);
    EXPECT_EQ(doc->Cell(0, Doc::kDebitField), "100");  // rows survive the switch
    EXPECT_EQ(doc->Cell(1, Doc::kNameField), "银行存款/美元户");
    Type(doc, 1, Doc::kQuantityField, "100");
    // Entering the empty rate cell fills the rate of the voucher date and the amount.
    view->SetCurrentCell(1, doc->GetShownColumnIndex(Doc::kPriceField), 0, "TEXT");
    EXPECT_EQ(doc->Cell(1, Doc::kPriceField), "6.8275");
    EXPECT_EQ(doc->Cell(1, Doc::kDebitField), "682.75");
    Leave(doc, 1, Doc::kPriceField);
    // Back to five columns and again to seven: the rate keeps its decimals.
    Type(doc, 1, Doc::kAccountField, "1001");
    EXPECT_EQ(doc->m_nShownColumns, 5);
    Type(doc, 1, Doc::kAccountField, "1002-2");
    EXPECT_EQ(doc->Cell(1, Doc::kPriceField), "6.8275");
    EXPECT_EQ(doc->Cell(1, Doc::kQuantityField), "100");

    // An account tied to the generator takes no amounts; its account cell then stays.
    Type(doc, 2, Doc::kAccountField, "6001");
    EXPECT_EQ(doc->Cell(2, Doc::kAccountField), "6001");
    Type(doc, 2, Doc::kDebitField, "10");
    EXPECT_EQ(doc->Cell(2, Doc::kDebitField), "");
    Type(doc, 3, Doc::kDebitField, "10");
    Type(doc, 3, Doc::kAccountField, "6001");
    EXPECT_EQ(doc->Cell(3, Doc::kAccountField), "");
    EXPECT_FALSE(view->CanEditCell(3, doc->GetShownColumnIndex(Doc::kNameField), "TEXT"));
}

TEST_F(VoucherEntryTest, ReadOnlyVouchersNeverAskAndChangedOnesDo) {
    Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('109','他人','')"));
    Store("0001", {{"付款", "1001", 1, 100, 0, ""}}, "109");
    Store("0002", {{"付款", "1001", 1, 100, 0, ""}});
    Store("0003", {{"付款", "1001", 1, 100, 0, ""}});
    Db().Execute(QStringLiteral("Update CerDir Set OPN='109' Where CER='0003'"));
    for (const char* key : {"03_0001", "03_0003"}) {
        Doc* doc = OpenVoucher(QString::fromLatin1(key));
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->m_bReadOnly) << key;
        View(doc)->SetEdited(true);
        EXPECT_TRUE(doc->SaveModified());
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
    // A save refused as read-only keeps the edit marks.
    Doc* readOnly = OpenVoucher(QStringLiteral("03_0001"));
    View(readOnly)->SetEdited(true);
    EXPECT_FALSE(readOnly->DoFileSave());
    EXPECT_TRUE(View(readOnly)->IsEdited());
    EXPECT_EQ(messages.Texts().value(0), "该文档是只读的，不能存盘！");

    Doc* own = OpenVoucher(QStringLiteral("03_0002"));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->m_bReadOnly);
    QString question;
    View(own)->SetEdited(true);
    EXPECT_FALSE(own->GetSavePrompt(question));
    Type(own, 0, Doc::kDebitField, "120");
    EXPECT_TRUE(own->GetSavePrompt(question));

    // A new voucher whose rows are all empty closes without asking.
    Doc* fresh = NewVoucher();
    ASSERT_NE(fresh, nullptr);
    View(fresh)->SetEdited(true);
    EXPECT_FALSE(fresh->GetSavePrompt(question));
    TypeRow(fresh, 0, "备注", "", "5");  // no account: not a line, not a bad row
    EXPECT_FALSE(fresh->GetSavePrompt(question));
    Type(fresh, 0, Doc::kAccountField, "1001");
    EXPECT_TRUE(fresh->GetSavePrompt(question));
}

TEST_F(VoucherEntryTest, RefusedSavesKeepTheStoredVoucher) {
    Store("0001", {{"付款", "1001", 1, 100, 0, ""}, {"付款", "5101", -1, 100, 0, ""}});
    Store("0002", {{"付款", "1001", 1, 10, 0, ""}});
    const QStringList before = Stored();
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    AddRows(doc, 3);
    Type(doc, 0, Doc::kDebitField, "150");

    // A number in use.
    TypeNote(doc, QStringLiteral("凭证号"), QStringLiteral("2"));
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(messages.Texts().back(), "该凭证号已存在，不能存盘！");
    EXPECT_EQ(Stored(), before);
    TypeNote(doc, QStringLiteral("凭证号"), QStringLiteral("1"));

    // The header refused by the engine.
    Db().Execute(
        QStringLiteral("Create Trigger NoHeader Before Insert On CerDir Begin Select "
                       "Raise(Abort,'refused'); End"));
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(Stored(), before);
    Db().Execute(QStringLiteral("Drop Trigger NoHeader"));

    // An engine error on a line.
    Db().Execute(
        QStringLiteral("Create Trigger NoLine Before Insert On P0 When NEW.MRY='坏' "
                       "Begin Select Raise(Abort,'bad line'); End"));
    Type(doc, 1, Doc::kMemoField, "坏");
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(Stored(), before);
    Db().Execute(QStringLiteral("Drop Trigger NoLine"));
    Type(doc, 1, Doc::kMemoField, "付款");

    // The generator refuses the links.
    RegisterVoucherGeneratorLink(
        [](platform::db::Database&) { return std::make_unique<RefusingGenerator>(); });
    doc->m_generatorSource = {0, QStringLiteral("000001")};
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(doc->m_header.LY, "0");
    EXPECT_EQ(Stored(), before);
    doc->m_generatorSource.Clear();

    // Rows that are all bad do not replace it.
    Type(doc, 0, Doc::kAccountField, "9999");
    Type(doc, 1, Doc::kAccountField, "9998");
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_TRUE(Info().contains("无有效记录！\n\n不能存盘！"));
    EXPECT_EQ(Stored(), before);

    // Rows emptied on purpose delete it.
    for (int r = 0; r < doc->GetRowCount(); ++r)
        for (int field : {Doc::kDebitField, Doc::kCreditField}) Type(doc, r, field, "");
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(Info().contains("无有效记录！"));
    EXPECT_EQ(Info().back(), "存盘成功！");
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir Where CER='0001'")), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where CER='0001'")), 0);
}

// Typing stops at the column's digits; an amount a template or an exchange difference computed
// beyond 13 integer digits is refused before anything is stored.
TEST_F(VoucherEntryTest, AmountsBeyondThirteenDigitsAreRefused) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    TypeRow(doc, 0, "付款", "1001", "1234567890123456");
    EXPECT_EQ(doc->Cell(0, Doc::kDebitField), "12345678901");
    TypeRow(doc, 1, "付款", "5101", "", "1");
    doc->SetCell(0, Doc::kDebitField, QStringLiteral("100000000000000"));
    doc->SetCell(1, Doc::kCreditField, QStringLiteral("100000000000000"));
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(messages.Texts().value(0), "金额超过13位整数，不能接受！\n\n不能存盘！");
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0")), 0);
    doc->SetCell(0, Doc::kDebitField, QStringLiteral("9999999999999.99"));
    doc->SetCell(1, Doc::kCreditField, QStringLiteral("9999999999999.99"));
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where MY=9999999999999.99")), 2);
}

TEST_F(VoucherEntryTest, ReplacedVoucherIsStoredWholeUnderItsNewNumber) {
    Store("0001", {{"付款", "1001", 1, 100, 0, ""}, {"付款", "5101", -1, 100, 0, ""}});
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    Type(doc, 0, Doc::kDebitField, "150");
    TypeNote(doc, QStringLiteral("凭证号"), QStringLiteral("7"));
    EXPECT_EQ(Note(doc, QStringLiteral("凭证号")), "0007");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Stored(),
              QStringList({"03_0007|付款|1001| 1| 150| 0", "03_0007|付款|5101|-1| 100| 0"}));
    EXPECT_EQ(app.LogRows().back().second, "修改凭证：03_0007");
}

TEST_F(VoucherEntryTest, HeaderRefusalsComeBeforeAnythingIsStored) {
    Db().Execute(QStringLiteral("Insert Into CerCls(CNO,NA) Values('A','现收')"));
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Note(doc, QStringLiteral("凭证号")), "A001");
    TypeRow(doc, 0, "付款", "1001", "100");
    TypeNote(doc, QStringLiteral("凭证号"), QStringLiteral("B5"));
    EXPECT_EQ(Note(doc, QStringLiteral("凭证号")), "");
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(messages.Texts().back(), "未录入有效凭证号\n\n不能存盘！");
    TypeNote(doc, QStringLiteral("凭证号"), QStringLiteral("A5"));
    EXPECT_EQ(Note(doc, QStringLiteral("凭证号")), "A005");
    // An emptied month note drops out of the date.
    TypeNote(doc, QStringLiteral("制证月"), QString());
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(messages.Texts().back(), "时间位数不足\n\n不能存盘！");
    EXPECT_EQ(Info().mid(Info().size() - 2),
              QStringList({"时间位数不足\n\n不能存盘！", "存盘失败！"}));
    TypeNote(doc, QStringLiteral("制证月"), QStringLiteral("3"));
    Db().Execute(QStringLiteral("Update SysTab Set MM=3"));
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(messages.Texts().back(), "本月已作月结，不能再作凭证！\n\n不能存盘！");
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 0);
    Db().Execute(QStringLiteral("Update SysTab Set MM=0"));
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Text(QStringLiteral("Select Max(CER) From CerDir")), "A005");
    // Save As needs a number not yet in use.
    EXPECT_FALSE(doc->SaveRows(1));
    EXPECT_EQ(messages.Texts().back(), "该凭证号已存在，不能存盘！");
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 1);
}

// Another program closes March after the window has checked the month, while it checks the rows:
// the save itself refuses, with the window's own words, and the stored voucher stays as it was.
TEST_F(VoucherEntryTest, MonthClosedByAnotherProgramDuringTheSaveIsRefused) {
    CQvMainFrm* main = app.GetQvMainFrm();
    ShowActive(main);
    Store("0001", {{"付款", "1001", 1, 100, 0, ""}, {"付款", "5101", -1, 100, 0, ""}});
    const QStringList stored = Stored();
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    Type(doc, 0, Doc::kDebitField, QStringLiteral("250"));
    Type(doc, 1, Doc::kCreditField, QStringLiteral("250"));
    auto other = platform::db::Database::Open(Db().Name());
    StatementHook hook(Db(), QStringLiteral("From SUBT"),
                       [&] { other->Execute(QStringLiteral("Update SysTab Set MM=3")); });
    QTest::keyClick(View(doc), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(hook.Ran());
    EXPECT_FALSE(hook.ActionRefused());
    EXPECT_EQ(messages.Texts().value(messages.Texts().size() - 1),
              "本月已作月结，不能再作凭证！\n\n不能存盘！");
    EXPECT_EQ(Info().mid(Info().size() - 2),
              QStringList({"本月已作月结，不能再作凭证！\n\n不能存盘！", "存盘失败！"}));
    EXPECT_EQ(Stored(), stored);
    EXPECT_TRUE(doc->HasUnsavedEdits());
}

TEST_F(VoucherEntryTest, TheInformationBarGivesARefusalOfSeveralLinesItsLines) {
    CQvMainFrm* main = app.GetQvMainFrm();
    ASSERT_NE(main, nullptr);
    ShowActive(main);
    main->GetOutBox()->show();
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    TypeRow(doc, 0, "付款", "1001", "100");
    Db().Execute(QStringLiteral("Update SysTab Set MM=3"));
    EXPECT_FALSE(doc->DoFileSave());
    // Closing asks to save, and the save is refused once more.
    messages.Answer(IDYES);
    for (auto* frame : main->GetChildFrames()) frame->close();
    EXPECT_EQ(Info(), QStringList({"本月已作月结，不能再作凭证！\n\n不能存盘！", "存盘失败！"}));

    QListWidget* box = CForthView::GetInfoListBox();
    ASSERT_NE(box, nullptr);
    QTRY_VERIFY(box->isVisible());
    box->doItemsLayout();
    const int line = box->fontMetrics().height();
    for (int i = 0; i < box->count(); ++i) {
        const QRect rect = box->visualItemRect(box->item(i));
        const int lines = int(box->item(i)->text().count(u'\n')) + 1;
        EXPECT_GE(rect.height(), lines * line) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(rect.intersects(box->visualItemRect(box->item(j)))) << j << " and " << i;
    }
    SaveScreenshot(main->GetOutBox(), QStringLiteral("information_bar_refusal"));
}

TEST_F(VoucherEntryTest, TheInformationBarDescribesTheAccountOfTheCellEntered) {
    CQvMainFrm* main = app.GetQvMainFrm();
    ASSERT_NE(main, nullptr);
    main->GetOutBox()->show();
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    ASSERT_NE(view, nullptr);
    const struct {
        const char* code;
        QStringList lines;
    } cases[] = {
        {"1001", {"代码：1001", "名称：现金", "1  级：现金"}},
        {"1002", {"科目：1002 非最低级！", "代码：1002", "名称：银行存款", "1  级：银行存款"}},
        {"1002-2", {"代码：1002-2", "名称：银行存款/美元户", "1  级：银行存款", "2  级：美元户"}},
        {"9999", {"科目：9999 不存在！"}},
        {"", {}},
    };
    const int account = doc->GetShownColumnIndex(Doc::kAccountField);
    const int memo = doc->GetShownColumnIndex(Doc::kMemoField);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        doc->SetCell(0, Doc::kAccountField, QString::fromLatin1(c.code));
        view->SetCurrentCell(0, memo, 0, QStringLiteral("TEXT"));
        view->SetCurrentCell(0, account, 0, QStringLiteral("TEXT"));
        EXPECT_EQ(Info(), c.lines);
    }
}

TEST_F(VoucherEntryTest, ChosenVouchersOpenInWindowsOrOneByOne) {
    for (const char* number : {"0001", "0002", "0003"})
        Store(QString::fromLatin1(number), {{"付款", "1001", 1, 100, 0, ""}});
    // The browser gives the last selected row first: the other two get windows of their own.
    Doc* doc = OpenChosen(QStringLiteral("03_000103_000203_0003"), false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_header.CER, "0001");
    EXPECT_EQ(app.GetQvMainFrm()->GetChildFrames().size(), 3u);
    for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();

    Doc* singly = OpenChosen(QStringLiteral("03_000103_000203_0003"), true);
    ASSERT_NE(singly, nullptr);
    EXPECT_EQ(app.GetQvMainFrm()->GetChildFrames().size(), 1u);
    EXPECT_EQ(singly->m_header.CER, "0001");
    EXPECT_TRUE(singly->m_bReadOnly);
    ASSERT_TRUE(singly->ShowChosenVoucher(false));  // from the last item round to the first
    EXPECT_EQ(singly->m_header.CER, "0003");
    ASSERT_TRUE(singly->ShowChosenVoucher(true));
    EXPECT_EQ(singly->m_header.CER, "0001");
    singly->m_chosen = QStringLiteral("03_0001");
    EXPECT_FALSE(singly->ShowChosenVoucher(false));
}

}  // namespace
