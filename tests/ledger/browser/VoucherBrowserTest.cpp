// Dialog 878 over vouchers saved through the store: the filters and their condition, the
// review-state boxes that exclude each other, the operator lists, deletion with its refusals and
// one log row, review with its progress popup, paste from the previous year's file, and the
// filters and selection kept in the calling document.

#include <QCheckBox>
#include <QComboBox>

#include "forms/document/QvDoc.h"
#include "ledger/LedgerCommands.h"
#include "ledger/browser/VoucherBrowserDlg.h"
#include "ledger/generator/VoucherGeneratorLink.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "shell/app/CurrentSession.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/CProgressPopupDlg.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ClipboardRows.h"

using namespace platform::app;

namespace {

// Records the links it is asked to clear.
struct ClearRecorder : VoucherGeneratorLink {
    // Points to a list owned by the test, because the recorder itself is created by the registered
    // factory and handed away. It must be set before the first clearing, since ClearVoucherLinks
    // writes through it without a null check.
    QStringList* cleared = nullptr;
    bool BeginLinkChanges(bool) override { return true; }
    void EndLinkChanges(bool) override {}
    bool CheckVoucherLinks(int, const QString&, QString&) override { return true; }
    void WriteVoucherLinks(int, const QString&, const QString&, const QString&) override {}
    void UpdateVoucherLinks(const QString&, const QString&, const QString&, const QString&,
                            const QString&) override {}
    // Writes the three parts as one text that a test can compare, so the letter "1", the month
    // "03" and the number "0004" become "1 03_0004".
    void ClearVoucherLinks(const QString& letter, const QString& month,
                           const QString& number) override {
        *cleared << letter + u' ' + month + u'_' + number;
    }
    bool BuildVoucherLines(int&, QString&, CVoucherLineArray&) override { return false; }
};

// Each test works on a fresh year file with operators 101, 102 and 103, logged in as 101. One
// document lives through the whole test while Open replaces the dialog, so whatever a dialog
// leaves in the document reaches the next one.
class VoucherBrowserTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // Known operators give the operator boxes known positions: 0 is the empty entry, 1 is 102
        // and 2 is 103. Tests that add an operator or choose by index rely on this.
        Db().Execute(QStringLiteral("Delete From OPR Where OPNO<>'101'"));
        Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('102','张三','')"));
        Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('103','李四','')"));
        Db().Execute(QStringLiteral("Delete From SUBT"));
        // These are the two accounts that the lines written by Save and by the paste tests refer
        // to.
        for (const char* code : {"1001", "2001"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','名',1)")
                             .arg(QLatin1String(code)));
        Db().Execute(QStringLiteral("Delete From Flxz"));
        LoginAs("101");
        document.m_entry.nIconId = 636;
    }
    // A factory registered by a test refers to that test's local variables, so it is taken out
    // first. The dialog goes next, while the session and its database, which the base class ends,
    // are still there.
    void TearDown() override {
        RegisterVoucherGeneratorLink({});
        dialog.reset();
        LedgerFixture::TearDown();
    }

    // Ends a run over the failing disk: the year file opened again without it.
    void ReopenOnTheRealDisk(std::unique_ptr<platform::db::test::FailingDisk>& disk) {
        // The order matters: the dialog uses the session's database, and the database runs over
        // the failing disk. So the dialog goes first, then the database is closed, and the disk is
        // destroyed only when nothing is open on it any more.
        dialog.reset();
        app.GetSession().CloseDatabase();
        disk.reset();
        ASSERT_TRUE(
            app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
    }

    void LoginAs(const QString& op) {
        // The file is opened again only when the operator changes. The failing-disk tests depend
        // on this: going from 101 to 102 reopens the file through the disk just created, while
        // LoginAs("101") straight after SetUp would keep the old connection.
        if (op != app.GetSession().GetOperatorNo()) {
            ASSERT_TRUE(app.GetSession().Open(YearPath(), op, true, QStringLiteral("kvd")));
        }
        // Old rows go first, so logging in twice as the same operator does not leave doubled
        // rights. The session loads the rights after the five rows are written, because it would
        // otherwise not see them.
        Db().Execute(QStringLiteral("Delete From pwr Where opno='%1'").arg(op));
        for (const char* right : {"0114", "0115", "0116", "0117", "0118"})
            Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('%1','%2')")
                             .arg(op, QLatin1String(right)));
        app.GetSession().LoadRights();
        // Opening the file again may give the session another database object, so the document's
        // pointer is taken afresh on each login.
        document.m_pDatabase = &Db();
    }
    // A balanced voucher; with a reviewer it is stored reviewed.
    void Save(const QString& month, const QString& number, const QString& preparer,
              const QString& reviewer = {}, double credit = 100, const QString& date = {}) {
        // Without a date the voucher is dated the tenth of its month in 2007, so month "03" gives
        // "20070310". The debit line is fixed at 100, and a credit other than 100, such as 90,
        // makes a voucher that is stored but does not balance.
        VoucherHeaderRecord header;
        header.T = date.isEmpty() ? "2007" + month + "10" : date;
        header.TT = month;
        header.CER = number;
        header.OPP = preparer;
        CVoucherLineArray lines;
        lines.Add({"付款", "1001", 1, 100, 0, ""});
        lines.Add({"付款", "2001", -1, credit, 0, ""});
        ASSERT_EQ(SaveVoucher(header, lines, SessionOf(Db())), 1) << number.toStdString();
        // The reviewer is written straight into the header row, not through the review command.
        // That lets a test name any operator as reviewer without logging in as that operator; the
        // voucher's lines in P0 are left as they were saved.
        if (!reviewer.isEmpty())
            Db().Execute(QStringLiteral("Update CerDir Set OPN='%1',MK='4' Where TT='%2' And "
                                        "CER='%3'")
                             .arg(reviewer, month, number));
    }
    // The new dialog is constructed before the assignment destroys the previous one. Both use the
    // same document, so a test that wants the filters carried over closes the old dialog with a
    // button first.
    CVoucherBrowserDlg& Open(int mode = CVoucherBrowserDlg::kVoucherMode) {
        dialog = std::make_unique<CVoucherBrowserDlg>(document, mode);
        ShowActive(dialog.get());
        return *dialog;
    }
    CVoucherListCtrl& List() { return dialog->GetList(); }
    // Returns column 0 from top to bottom, so comparing with a list of keys checks the order of
    // the rows as well as which vouchers are shown.
    QStringList Keys() {
        QStringList keys;
        for (int r = 0; r < List().GetItemCount(); ++r) keys << List().GetItemText(r, 0);
        return keys;
    }
    QStringList SelectedKeys() {
        QStringList keys;
        for (int r : List().GetSelectedRows()) keys << List().GetItemText(r, 0);
        return keys;
    }
    // The keys are written one after another without a separator, each seven characters long:
    // "03_000103_0002" selects 03_0001 and 03_0002. The earlier selection is dropped first, so
    // nothing is left over from an opening or a previous step.
    void Select(const QString& keys) {
        List().DeselectAllItems();
        List().SelectKeys(keys);
    }
    bool Checked(int id) {
        return qobject_cast<QCheckBox*>(Control(dialog.get(), id))->isChecked();
    }
    // Clicks the entry in the box's opened drop-down list.
    void Choose(int id, int index) {
        auto* combo = qobject_cast<QComboBox*>(Control(dialog.get(), id));
        ASSERT_TRUE(ChooseInDropDown(combo, combo->itemText(index)));
    }
    QStringList Items(int id) {
        auto* combo = qobject_cast<QComboBox*>(Control(dialog.get(), id));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }
    QStringList VoucherRows() {
        QStringList rows;
        // Reads the headers from the database instead of the list, so filters cannot hide a row. A
        // row reads month_number|preparer|reviewer|MK|LY: "03_0001|102|101|4|0" is a voucher of
        // 102 reviewed by 101, and an unreviewed one has nothing between the second and third
        // bars.
        for (platform::db::Recordset set(Db(), QStringLiteral("Select TT+'_'+CER+'|'+OPP+'|'+OPN+"
                                                              "'|'+MK+'|'+LY From CerDir "
                                                              "Order By TT,CER"));
             !set.IsEOF(); set.MoveNext())
            rows << set.GetText(0);
        return rows;
    }

    // Declared before the dialog, which holds on to it: members are destroyed in reverse order, so
    // the dialog is gone before the document.
    CQvDoc document;
    std::unique_ptr<CVoucherBrowserDlg> dialog;
};

// The condition is built from its arguments alone, the filter, the operator number and the closed
// month, so this test needs no database.
TEST(VoucherBrowserCondition, FiltersJoinInTheirOrderWithoutTheLeadingAnd) {
    VoucherBrowserFilter filter;
    // An empty filter must give an empty text and no stray "And", since the caller would otherwise
    // get a condition that cannot be parsed.
    EXPECT_EQ(BuildVoucherBrowserCondition(filter, "101", "02"), "");
    filter.record.TT = "03";
    filter.category = "A";
    EXPECT_EQ(BuildVoucherBrowserCondition(filter, "101", "02"), "TT='03' And CER Like 'A*'");
    VoucherBrowserFilter states;
    // The quote inside the value has to come out doubled, '1''2', or it would end the text in the
    // statement early.
    states.record.OPP = "1'2";
    states.reviewed = 1;
    // The cancellable box brings in the operator and the closed month, OPN='101' And TT>'02', and
    // the reviewed box the two tests for a filled OPN. Both boxes may be set together, and their
    // conditions are then joined.
    states.cancellable = 1;
    EXPECT_EQ(BuildVoucherBrowserCondition(states, "101", "02"),
              "OPP='1''2' And OPN='101' And TT>'02' And OPN<>'' And OPN Is Not Null");
}

TEST_F(VoucherBrowserTest, ReviewStateBoxesExcludeEachOtherAndFilter) {
    // The vouchers differ in just what the boxes test: 02_0001 lies in the month closed below,
    // 03_0001 was reviewed by 101, 03_0002 by 103, 03_0003 is unreviewed, and 04_0001 is
    // unreviewed but prepared by 101.
    Save("02", "0001", "102", "101");
    Save("03", "0001", "102", "101");
    Save("03", "0002", "102", "103");
    Save("03", "0003", "102");
    Save("04", "0001", "101");
    // Closes February. That alone keeps 02_0001 out of the cancellable vouchers, although 101
    // reviewed it; 03_0002 is kept out by its reviewer 103.
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    Open();
    EXPECT_EQ(Keys(), QStringList({"02_0001", "03_0001", "03_0002", "03_0003", "04_0001"}));
    ClickButton(dialog.get(), CVoucherBrowserDlg::kReviewed);
    EXPECT_EQ(Keys(), QStringList({"02_0001", "03_0001", "03_0002"}));
    // Reviewed by the logged-in operator after the closed month.
    ClickButton(dialog.get(), CVoucherBrowserDlg::kCancellable);
    EXPECT_EQ(Keys(), QStringList({"03_0001"}));
    ClickButton(dialog.get(), CVoucherBrowserDlg::kUnreviewed);
    EXPECT_FALSE(Checked(CVoucherBrowserDlg::kReviewed));
    EXPECT_FALSE(Checked(CVoucherBrowserDlg::kCancellable));
    // 04_0001 still belongs here, because being unreviewed does not depend on the preparer. It
    // drops out at the next click, since 101 prepared it.
    EXPECT_EQ(Keys(), QStringList({"03_0003", "04_0001"}));
    // Unreviewed and prepared by another operator.
    ClickButton(dialog.get(), CVoucherBrowserDlg::kReviewable);
    EXPECT_TRUE(Checked(CVoucherBrowserDlg::kUnreviewed));
    EXPECT_EQ(Keys(), QStringList({"03_0003"}));
}

TEST_F(VoucherBrowserTest, WithoutOperatorFiltersTheOperatorBoxesShowTheEmptyEntry) {
    Save("03", "0001", "102");
    Save("03", "0002", "103", "102");
    // The first round opens on a document without stored filters, the second on what closing the
    // first dialog wrote there. Both must end on the empty entry.
    for (int opening = 0; opening < 2; ++opening) {
        Open();
        for (int id : {CVoucherBrowserDlg::kPreparer, CVoucherBrowserDlg::kReviewer}) {
            auto* box = qobject_cast<QComboBox*>(Control(dialog.get(), id));
            EXPECT_EQ(box->currentIndex(), 0) << id;
            EXPECT_EQ(box->currentText(), QString()) << id;
        }
        EXPECT_EQ(Keys().size(), 2);
        ClickButton(dialog.get(), 2);  // closed: the filters are kept for the next opening
    }
}

// The filters go into the parameter store when the window that opened the browser closes and
// come back as empty texts, not as the null texts of the boxes' empty entries: still no filter.
TEST_F(VoucherBrowserTest, FiltersReadBackFromTheStoreShowNoOperatorWhenNoneIsSet) {
    // Gives the second round of the loop an operator who has neither prepared nor reviewed a
    // voucher, while 103 of the first round prepared both.
    Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('104','王五','')"));
    Save("03", "0001", "103");
    Save("03", "0002", "103", "102");
    for (const char* op : {"103", "104"}) {
        SCOPED_TRACE(op);
        LoginAs(QLatin1String(op));
        // Each operator starts without stored values, so the second round cannot pass on what the
        // first one left behind.
        document.m_params.RemoveAll();
        Open();
        ClickButton(dialog.get(), 2);  // closed without a filter
        // Writing the values out and reading them back stands for closing and reopening the
        // calling window. It is this trip that turns null texts into empty ones.
        WriteFormParams(100, 0, document.m_params);
        ReadFormParams(100, 0, document.m_params);
        // The size is asserted before the element at 6, the preparer's filter, is read. That
        // element must be empty but not null, or the test would repeat the case of the previous
        // test and prove nothing about values from the store.
        ASSERT_GE(document.m_params.GetSize(), 8);
        EXPECT_FALSE(document.m_params[6].isNull());
        Open();
        for (int id : {CVoucherBrowserDlg::kPreparer, CVoucherBrowserDlg::kReviewer,
                       CVoucherBrowserDlg::kCategory, CVoucherBrowserDlg::kMonth}) {
            auto* box = qobject_cast<QComboBox*>(Control(dialog.get(), id));
            EXPECT_EQ(box->currentIndex(), 0) << id;
            EXPECT_EQ(box->currentText(), QString()) << id;
        }
        // Were the empty text taken for an operator, the condition would ask for a preparer '' and
        // the list would be empty.
        EXPECT_EQ(Keys(), QStringList({"03_0001", "03_0002"}));
        ClickButton(dialog.get(), 2);
    }
}

TEST_F(VoucherBrowserTest, OperatorAndMonthBoxesFilterAndRefill) {
    Save("03", "0001", "102");
    Save("03", "0002", "101");
    Save("04", "0001", "102", "103");
    Open();
    // The empty entry comes first and stands for no filter; the others join number and name with
    // "_". Index 1 is therefore 102 and index 2 is 103 in the choices below.
    EXPECT_EQ(Items(CVoucherBrowserDlg::kPreparer), QStringList({"", "102_张三", "103_李四"}));
    EXPECT_EQ(Items(CVoucherBrowserDlg::kReviewer), QStringList({"", "102_张三", "103_李四"}));
    Choose(CVoucherBrowserDlg::kPreparer, 1);
    EXPECT_EQ(Keys(), QStringList({"03_0001", "04_0001"}));
    // With the empty entry at 0, the index equals the month, so 4 is April. Of the two vouchers of
    // 102 only 04_0001 is left, and the reviewer 103 chosen next keeps it.
    Choose(CVoucherBrowserDlg::kMonth, 4);
    EXPECT_EQ(Keys(), QStringList({"04_0001"}));
    Choose(CVoucherBrowserDlg::kReviewer, 2);
    EXPECT_EQ(Keys(), QStringList({"04_0001"}));
    // Putting the three boxes back to the empty entry must bring all three vouchers back, the one
    // of 101 included.
    Choose(CVoucherBrowserDlg::kMonth, 0);
    Choose(CVoucherBrowserDlg::kReviewer, 0);
    Choose(CVoucherBrowserDlg::kPreparer, 0);
    EXPECT_EQ(Keys().size(), 3);
    // Row 2 is 04_0001. Its date was stored as "20070410" by Save and is shown with dots.
    EXPECT_EQ(List().GetItemText(2, 1), "2007.04.10");
}

// The operators dialog takes a number such as "11" (it is not below "101" as a text): the boxes
// filter by the number before the "_", whatever its length.
TEST_F(VoucherBrowserTest, AnOperatorNumberOfTwoCharactersFilters) {
    Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('11','王五','')"));
    Save("03", "0001", "11");
    Save("03", "0002", "102", "11");
    Open();
    // Compared as texts, "11" comes after "103", since their second characters are 1 and 0. The
    // new operator therefore stands at index 3, behind the empty entry, 102 and 103.
    ASSERT_EQ(Items(CVoucherBrowserDlg::kPreparer).value(3), QStringLiteral("11_王五"));
    // A number cut at a fixed three characters would be "11_" and match no voucher; the preparer
    // and the reviewer box are both checked for this.
    Choose(CVoucherBrowserDlg::kPreparer, 3);
    EXPECT_EQ(Keys(), QStringList{"03_0001"});
    Choose(CVoucherBrowserDlg::kPreparer, 0);
    Choose(CVoucherBrowserDlg::kReviewer, 3);
    EXPECT_EQ(Keys(), QStringList{"03_0002"});
}

TEST_F(VoucherBrowserTest, DeleteRefusesPerVoucherAndLogsTheRestOnce) {
    QStringList cleared;
    // The factory may be called more than once, and each recorder it makes writes into the same
    // local list, so the test sees the clearings of the whole command together.
    RegisterVoucherGeneratorLink([&cleared](platform::db::Database&) {
        auto recorder = std::make_unique<ClearRecorder>();
        recorder->cleared = &cleared;
        return recorder;
    });
    // One voucher for each outcome when 102 deletes: 0002 is in the closed month, 0003 belongs to
    // 101, 0004 can go, 0005 is reviewed, and 0006 is never selected and has to stay.
    Save("02", "0002", "102");
    Save("03", "0003", "101");
    Save("03", "0004", "102");
    Save("03", "0005", "102", "103");
    Save("03", "0006", "102");
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    // Marks 0004 as a generated voucher. This value is also the letter with which its links are
    // cleared, hence "1 03_0004" further down.
    Db().Execute(QStringLiteral("Update CerDir Set LY='1' Where CER='0004'"));
    LoginAs("102");
    Open();
    // Counts how often the list is filled again: once for a command that deleted something,
    // however many vouchers were selected, and not at all for one that was refused entirely.
    int refills = 0;
    QObject::connect(&List(), &CVoucherListCtrl::refilled, [&refills] { ++refills; });

    Select("02_000203_000303_0004");
    // Answering No must leave the file as it was, with all five vouchers, and no refusals are
    // shown because no voucher has been looked at yet.
    messages.Answer(IDNO);
    PressListKey(List(), Qt::Key_Delete);
    EXPECT_EQ(messages.Texts(), QStringList{"真的要删除这 3 张凭证吗？"});
    EXPECT_EQ(VoucherRows().size(), 5);

    messages.Clear();
    messages.Answer(IDYES);
    PressListKey(List(), Qt::Key_Delete);
    EXPECT_EQ(messages.Texts(),
              QStringList({"真的要删除这 3 张凭证吗？", "02月份 0002号凭证已被月结，不能删除！",
                           "03月份 0003号凭证不能被102(张三)操作员删除！"}));
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(Keys(), QStringList({"02_0002", "03_0003", "03_0005", "03_0006"}));
    // The generated voucher's links are freed; an ordinary voucher asks nothing.
    EXPECT_EQ(cleared, QStringList{"1 03_0004"});

    messages.Clear();
    messages.Answer(IDYES);
    Select("03_0005");
    PressListKey(List(), Qt::Key_Delete);
    // Text 0 is the question, so the refusal is at 1. With nothing deleted, the refill count stays
    // at 1.
    EXPECT_EQ(messages.Texts().value(1),
              "03月份 0005号凭证已被复核登账，不能删除！\n\t若真的要删除，请先取消复核。");
    EXPECT_EQ(refills, 1);
    const auto logs = app.LogRows();
    int deletions = 0;
    // Three delete commands were given, but only one of them deleted a voucher. So there must be a
    // single deletion row, and it names 03_0004 without the refused ones.
    for (const auto& [code, note] : logs)
        if (note.startsWith(u"删除凭证：")) {
            ++deletions;
            EXPECT_EQ(code, 105);
            EXPECT_EQ(note, "删除凭证：03_0004");
        }
    EXPECT_EQ(deletions, 1);
}

TEST_F(VoucherBrowserTest, DeletionInAFileKeptBusyByAnotherProgramIsRefusedWithAMessage) {
    Save("03", "0006", "102");
    LoginAs("102");
    Open();
    auto other = platform::db::Database::Open(YearPath());
    // A second connection takes the write lock and holds it, so the dialog's deletion cannot begin
    // to write until the rollback below.
    other->BeginImmediateTrans(0);
    Select("03_0006");
    messages.Answer(IDYES);
    // Waits the busy timeout, then tells the user instead of throwing out of the command.
    PressListKey(List(), Qt::Key_Delete);
    // The question and then the refusal. The refusal is compared by its beginning only, as more
    // text may follow it.
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Texts()[1].startsWith(
        QStringLiteral("03月份 0006号凭证\n数据文件正被其他程序使用，请稍后再试。")))
        << messages.Texts()[1].toStdString();
    other->Rollback();
    EXPECT_EQ(Keys(), QStringList{"03_0006"});
}

// Deletion with the disk failing at each write, sync and truncate, full or with an I/O error (the
// last sync comes after the journal is finished, the voucher gone): the message says whether the
// file still holds the voucher, and the list shows it exactly when the file does.
TEST_F(VoucherBrowserTest, DeletionTheDiskFailsUnderSaysWhetherTheFileStillHoldsTheVoucher) {
    using namespace platform::db::test;
    // Has to exist before the login below, which changes the operator from 101 to 102 and so opens
    // the file again, this time through the disk.
    auto disk = std::make_unique<FailingDisk>();
    // The year file opened again, now through the failing disk.
    LoginAs("102");
    // Opens a connection of its own for every question, so the answer comes from the file and not
    // from what the session's connection or the list believes.
    const auto inFile = [&] {
        auto reader = platform::db::Database::Open(YearPath());
        return QuerySingleLong(*reader,
                               QStringLiteral("Select Count(*) From CerDir Where CER='0006'")) > 0;
    };
    bool sawGone = false;
    int logFaults = 0;
    const auto gone = [&] {
        EXPECT_FALSE(inFile());
        EXPECT_EQ(Keys(), QStringList());
    };
    // The functions passed are, in order: prepare a run, do the deletion, check a run the fault
    // spoiled, and check a run in which the fault hit only the log row. In the last case the
    // deletion itself must have succeeded.
    const int failedRuns = FailEachCall(
        *disk,
        [&] {
            // A run whose deletion failed leaves the voucher in the file and it is used again;
            // after a successful deletion it has to be saved anew.
            if (Count(QStringLiteral("Select Count(*) From CerDir Where CER='0006'")) == 0)
                Save("03", "0006", "102");
            messages.Clear();
            Open();
            Select("03_0006");
            messages.Answer(IDYES);
        },
        [&] { PressListKey(List(), Qt::Key_Delete); },
        [&](FailingDisk::Fault fault) {
            const QStringList texts = WithoutLogNote(messages.Texts());
            // Guards the access to texts[1]: text 0 is the question whether to delete, and the
            // outcome follows it.
            ASSERT_GE(texts.size(), 2) << messages.Texts().join(u'|').toStdString();
            const QString shown = texts[1];
            EXPECT_TRUE(shown.startsWith(QStringLiteral("03月份 0006号凭证\n")))
                << shown.toStdString();
            switch (ToldOfFailedRun(shown, fault)) {
                // What is stored here is the deletion, so this answer means that the voucher must
                // be gone from the file and from the list.
                case Told::Stored:
                    gone();
                    sawGone = true;
                    break;
                case Told::NotStored:
                    EXPECT_TRUE(inFile());
                    EXPECT_EQ(Keys(), QStringList{"03_0006"});
                    break;
                default:
                    break;
            }
        },
        [&] {
            gone();
            ++logFaults;
        });
    EXPECT_GT(failedRuns, 0);
    // Without these counts the test could pass with the interesting branches never reached, for
    // example if no fault came late enough to strike after the deletion was complete.
    EXPECT_TRUE(sawGone) << "no fault came after the voucher was deleted";
    EXPECT_GT(logFaults, 0) << "no fault fell on the log row of the deletion";
    ReopenOnTheRealDisk(disk);
}

TEST_F(VoucherBrowserTest, ReviewShowsProgressForMoreThanThreeAndGoesOnAfterARefusal) {
    for (const char* number : {"0001", "0002", "0004", "0005", "0006"}) Save("03", number, "102");
    Save("03", "0003", "102", {}, 90);  // does not balance
    Open();
    Select("03_000103_000203_000303_0004");
    ASSERT_TRUE(ChooseSelectionMenuCommand(List(), ledger::ID_REVIEW));
    EXPECT_EQ(messages.Texts(), QStringList{"凭证：03_0003\n\t借贷不平，不能复核！"});
    ASSERT_NE(List().m_progress, nullptr);
    // The maximum counts every selected voucher, the refused 03_0003 too. The bar therefore
    // reaches 100％ only if a refusal also moves it one step.
    EXPECT_EQ(List().m_progress->GetMaximum(), 4);
    EXPECT_EQ(List().m_progress->GetBarText(), "100％");  // stepped to the end
    EXPECT_FALSE(List().m_progress->isVisible());
    // The three balanced vouchers now carry the reviewer 101 and MK 4, while 03_0003 keeps an
    // empty reviewer and MK 0. Vouchers 0005 and 0006 were not selected and are cut off here.
    EXPECT_EQ(VoucherRows().mid(0, 4), QStringList({"03_0001|102|101|4|0", "03_0002|102|101|4|0",
                                                    "03_0003|102||0|0", "03_0004|102|101|4|0"}));
    // The changed vouchers are selected again.
    EXPECT_EQ(SelectedKeys(), QStringList({"03_0001", "03_0002", "03_0003", "03_0004"}));
    const auto logs = app.LogRows();
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back(), std::make_pair(105, QStringLiteral("复核：03_0001 03_0002 03_0004")));

    // A fresh dialog starts without a popup, so the null pointer below shows that two vouchers did
    // not create one; the old list would still hold the popup from the four.
    dialog.reset();
    Open();
    Select("03_000503_0006");
    ASSERT_TRUE(ChooseSelectionMenuCommand(List(), ledger::ID_REVIEW));
    EXPECT_EQ(List().m_progress, nullptr);

    // Vouchers already reviewed are named in one message, not a box each.
    messages.Clear();
    Select("03_000103_000203_000303_0004");
    ASSERT_TRUE(ChooseSelectionMenuCommand(List(), ledger::ID_REVIEW));
    EXPECT_EQ(messages.Texts(),
              QStringList{"凭证：03_0001\n\t已经被复核！\n凭证：03_0002\n\t已经被复核！\n"
                          "凭证：03_0003\n\t借贷不平，不能复核！\n凭证：03_0004\n\t已经被复核！"});
    // 03_0005 was reviewed in the two-voucher run above, so both can be cancelled. Cancelling
    // empties the reviewer and sets MK back to 0.
    Select("03_000103_0005");
    ASSERT_TRUE(ChooseSelectionMenuCommand(List(), ledger::ID_CANCEL_REVIEW));
    EXPECT_EQ(VoucherRows().value(0), "03_0001|102||0|0");
    EXPECT_EQ(app.LogRows().back().second, "取消复核：03_0001 03_0005");
}

// Review and its cancellation of a selection with the disk failing at each write, sync and
// truncate, full or with an I/O error (the last sync comes after the journal is finished, the
// voucher changed): the one message names each voucher the disk failed under with what the file
// holds, a voucher not named is changed, and the list shows what the file holds.
TEST_F(VoucherBrowserTest, ReviewTheDiskFailsUnderSaysPerVoucherWhatTheFileHolds) {
    using namespace platform::db::test;
    // Two vouchers are needed so that a fault can strike one and spare the other, which is when
    // the message must tell them apart.
    Save("03", "0001", "102");
    Save("03", "0002", "102");
    auto disk = std::make_unique<FailingDisk>();
    // The year file opened again, now through the failing disk.
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
    // The operator is already 101, so this does not open the file again, which is why it was
    // opened explicitly just before. The call still renews the rights and the document's database
    // pointer.
    LoginAs("101");
    const QStringList keys = {"03_0001", "03_0002"};
    // Trailing blanks are trimmed, so that a reviewer field holding only blanks compares equal to
    // the empty text in the table of cases.
    const auto reviewerInFile = [&](const QString& key) {
        auto reader = platform::db::Database::Open(YearPath());
        return QuerySingleText(
            *reader,
            QStringLiteral("Select RTrim(OPN) From CerDir Where TT+'_'+CER='%1'").arg(key));
    };
    // Cancelling is the review backwards: the state after the one is the state before the other,
    // and the same checks serve both.
    const struct {
        const char* name;
        int command;
        const char* before;  // the reviewer before the change
        const char* after;
    } cases[] = {
        {"review", ledger::ID_REVIEW, "", "101"},
        {"cancelled review", ledger::ID_CANCEL_REVIEW, "101", ""},
    };
    bool sawStored = false;
    // The list shows each voucher's reviewer as the file holds it.
    const auto listShowsTheFile = [&] {
        // Only whether a reviewer is present is compared, not the text. That is enough here,
        // because in the file the field is either empty or 101.
        for (int row = 0; row < List().GetItemCount(); ++row)
            EXPECT_EQ(List().GetItemText(row, 3).isEmpty(),
                      reviewerInFile(List().GetItemText(row, 0)).isEmpty())
                << List().GetItemText(row, 0).toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = QString::fromLatin1(c.before);
        const QString after = QString::fromLatin1(c.after);
        int logFaults = 0;
        // Puts headers and lines back to the state before the change, whatever the last run left:
        // MK 4 goes with a reviewer and 0 without one. The dialog is opened afterwards, so its
        // list starts from that state.
        const auto reset = [&] {
            const QString mark = before.isEmpty() ? QStringLiteral("0") : QStringLiteral("4");
            Db().Execute(QStringLiteral("Update CerDir Set OPN='%1',MK='%2'").arg(before, mark));
            Db().Execute(QStringLiteral("Update P0 Set MK='%1'").arg(mark));
            messages.Clear();
            Open();
            Select(keys.join(QString()));
        };
        const auto change = [&] { EXPECT_TRUE(ChooseSelectionMenuCommand(List(), c.command)); };
        const auto check = [&](FailingDisk::Fault fault) {
            const QStringList texts = WithoutLogNote(messages.Texts());
            ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
            const QString shown = texts.front();
            EXPECT_FALSE(shown.startsWith(QStringLiteral("操作没有完成")));
            bool unknown = false;
            for (const QString& key : keys) {
                // Cuts out what is said about one voucher: from its own "凭证：" and key to the next
                // "凭证：" or to the end. Searching from one place further on keeps it from finding
                // its own beginning. A voucher that is not mentioned gives an empty part.
                const int from = shown.indexOf(QStringLiteral("凭证：") + key);
                const int to = shown.indexOf(QStringLiteral("凭证："), from + 1);
                const QString part =
                    from < 0 ? QString() : shown.mid(from, to < 0 ? -1 : to - from).trimmed();
                const QString inFile = reviewerInFile(key);
                EXPECT_TRUE(inFile == before || inFile == after) << "half a change";
                switch (WhatIsTold(part)) {
                    // Silence about a voucher is a statement too: it must have been changed. A
                    // text that is present but says nothing about the outcome fails here.
                    case Told::Nothing:
                        EXPECT_TRUE(part.isEmpty()) << part.toStdString();
                        EXPECT_EQ(inFile, after) << key.toStdString() << " named by nothing";
                        break;
                    case Told::Stored:
                        EXPECT_EQ(inFile, after) << key.toStdString();
                        sawStored = true;
                        break;
                    case Told::NotStored:
                        EXPECT_EQ(inFile, before) << key.toStdString();
                        break;
                    case Told::Unknown:
                        // A full disk may refuse even the reading.
                        EXPECT_EQ(fault, FailingDisk::Fault::Full);
                        unknown = true;
                        break;
                }
            }
            // When even the reading was refused, the list could not be filled reliably either, so
            // it is compared with the file only if every outcome was known.
            if (!unknown) listShowsTheFile();
        };
        // The fault fell on the log row: every voucher is changed.
        const auto made = [&] {
            for (const QString& key : keys) EXPECT_EQ(reviewerInFile(key), after);
            listShowsTheFile();
            ++logFaults;
        };
        const int failedRuns = FailEachCall(*disk, reset, change, check, made);
        EXPECT_GT(failedRuns, 0);
        // The log faults are counted for each command separately, whereas one stored change found
        // after a fault in either command satisfies the check below the loop.
        EXPECT_GT(logFaults, 0) << "no fault fell on the log row of the " << c.name;
    }
    EXPECT_TRUE(sawStored) << "no fault came after a change was stored";
    ReopenOnTheRealDisk(disk);
}

TEST_F(VoucherBrowserTest, PasteFromThePreviousYearStoresEnteredVouchersOfThisFile) {
    const QString previous = app.Folder() + QStringLiteral("/2006.kvd");
    MakeYearFile(app, previous, 2006);
    {
        auto source = platform::db::Database::Open(previous);
        // Adds a voucher as the previous year left it: prepared by 103, reviewed by 102, with LY 1
        // and one line of 25. Paste has to replace or reset these marks, so they are set to values
        // the result must not show.
        const auto add = [&source](const char* date, const char* month, const char* number) {
            source->Execute(
                QStringLiteral("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
                               "Values('%1','%2','%3','103','102',2,'1','4','0')")
                    .arg(QLatin1String(date), QLatin1String(month), QLatin1String(number)));
            source->Execute(
                QStringLiteral("Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,OPNO,LY,bz,F,"
                               "MY,NU) Values('%1','%2','%3','4',1,'结转','1001','"
                               "103','1','0',1,25,0)")
                    .arg(QLatin1String(date), QLatin1String(month), QLatin1String(number)));
        };
        // All four are filed under month 12, but the date decides where they go: 20070315 belongs
        // to month 03 and becomes 03_0001. Each of the others breaks a different condition.
        add("20070315", "12", "0001");  // falls in this year's March
        add("20061215", "12", "0002");  // before this year
        add("20070110", "12", "0003");  // January is closed here
        add("20070320", "12", "0004");  // 03_0004 is taken here
    }
    Db().Execute(QStringLiteral("Update SysTab Set MM=1"));
    Save("03", "0004", "101");
    Open();
    ui::WriteClipboardRows(CVoucherListCtrl::kClipboardFormat, false, previous,
                           {"12_0001", "12_0002", "12_0003", "12_0004"});
    PressListKey(List(), Qt::Key_V, Qt::ControlModifier);
    // The three vouchers that cannot be taken over are passed by without a message.
    EXPECT_TRUE(messages.Texts().isEmpty());
    // The pasted voucher keeps its number but belongs to the logged-in 101, has no reviewer, and
    // has MK and LY back at 0. The voucher already stored as 03_0004 is unchanged.
    EXPECT_EQ(VoucherRows(), QStringList({"03_0001|101||0|0", "03_0004|101||0|0"}));
    // The line follows the header: date, text and amount are kept, while the operator, LY and MK
    // are set anew. The blank before 25 comes from Str.
    EXPECT_EQ(Text(QStringLiteral("Select T+'|'+MRY+'|'+OPNO+'|'+Str(MY)+'|'+LY+'|'+MK From P0 "
                                  "Where CER='0001'")),
              "20070315|结转|101| 25|0|0");
    EXPECT_EQ(Count(QStringLiteral("Select Max(PN) From CerDir Where CER='0001'")), 2);
    EXPECT_EQ(Keys(), QStringList({"03_0001", "03_0004"}));

    // The clipboard names the file it was copied from, and here that is the open file itself,
    // which is refused.
    ui::WriteClipboardRows(CVoucherListCtrl::kClipboardFormat, false, YearPath(), {"03_0001"});
    PressListKey(List(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.Texts(), QStringList{"不能在本账中粘贴凭证！"});
    ui::WriteClipboardRows(CVoucherListCtrl::kClipboardFormat, false,
                           app.Folder() + QStringLiteral("/1999.kvd"), {"03_0001"});
    PressListKey(List(), Qt::Key_V, Qt::ControlModifier);
    // The messages were not cleared, so the refusal from the step before is still at 0.
    EXPECT_EQ(messages.Texts().value(1),
              "打开源数据库：" + app.Folder() + QStringLiteral("/1999.kvd 失败！"));
}

// Paste with the disk failing at each write, sync and truncate, full or with an I/O error: the
// message names the voucher and says whether the file holds it, whole or not at all, and the list
// shows it exactly when the file does.
TEST_F(VoucherBrowserTest, PasteTheDiskFailsUnderSaysWhetherTheFileHoldsTheVoucher) {
    using namespace platform::db::test;
    const QString previous = app.Folder() + QStringLiteral("/2006.kvd");
    MakeYearFile(app, previous, 2006);
    {
        auto source = platform::db::Database::Open(previous);
        source->Execute(
            QStringLiteral("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
                           "Values('20070315','12','0001','103','102',2,'0','4','0')"));
        for (const char* line : {"1,'1001',1", "2,'2001',-1"})
            source->Execute(QStringLiteral("Insert Into P0(T,TT,CER,MK,RN,KNO,F,MRY,OPNO,LY,bz,MY,"
                                           "NU) Values('20070315','12','0001','4',%1,'结转',"
                                           "'103','0','0',25,0)")
                                .arg(QLatin1String(line)));
    }
    auto disk = std::make_unique<FailingDisk>();
    // The year file opened again, now through the failing disk.
    LoginAs("102");
    // The header and how many lines the file holds of the pasted voucher.
    const auto inFile = [&] {
        // Gives headers|lines: "1|2" is the whole voucher and "0|0" none of it. Any other pair,
        // such as "1|1", would be a voucher stored in part.
        auto reader = platform::db::Database::Open(YearPath());
        const auto count = [&](const char* table) {
            return QString::number(
                QuerySingleLong(*reader, QStringLiteral("Select Count(*) From %1 Where CER='0001'")
                                             .arg(QLatin1String(table))));
        };
        return count("CerDir") + u'|' + count("P0");
    };
    bool sawStored = false;
    // Serves twice: for a message that says the voucher was stored, and for runs in which the
    // fault hit only the log row.
    const auto pasted = [&] {
        EXPECT_EQ(inFile(), "1|2");
        EXPECT_EQ(Keys(), QStringList{"03_0001"});
    };
    const int failedRuns = FailEachCall(
        *disk,
        [&] {
            // A voucher left by an earlier run would occupy 03_0001, and paste passes over a
            // number that is taken, so header and lines are removed before each run.
            Db().Execute(QStringLiteral("Delete From CerDir Where CER='0001'"));
            Db().Execute(QStringLiteral("Delete From P0 Where CER='0001'"));
            messages.Clear();
            Open();
            ui::WriteClipboardRows(CVoucherListCtrl::kClipboardFormat, false, previous,
                                   {"12_0001"});
        },
        [&] { PressListKey(List(), Qt::Key_V, Qt::ControlModifier); },
        [&](FailingDisk::Fault fault) {
            // A disk still full may refuse the reading of the list after it, too.
            const QStringList texts = WithoutLogNote(messages.Texts());
            // Paste asks no question first, so unlike in the deletion the outcome is already text
            // 0.
            ASSERT_GE(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
            const QString shown = texts[0];
            EXPECT_TRUE(shown.startsWith(QStringLiteral("03月份 0001号凭证\n")))
                << shown.toStdString();
            switch (ToldOfFailedRun(shown, fault)) {
                case Told::Stored:
                    pasted();
                    sawStored = true;
                    break;
                case Told::NotStored:
                    EXPECT_EQ(inFile(), "0|0");
                    EXPECT_EQ(Keys(), QStringList());
                    break;
                default:
                    break;
            }
        },
        pasted);
    EXPECT_GT(failedRuns, 0);
    EXPECT_TRUE(sawStored) << "no fault came after the voucher was stored";
    ReopenOnTheRealDisk(disk);
}

TEST_F(VoucherBrowserTest, OpenKeepsFiltersAndSelectionForTheNextOpening) {
    Save("03", "0001", "102");
    Save("03", "0002", "102");
    Save("03", "0003", "101");
    Save("04", "0001", "102");
    Open();
    ClickButton(dialog.get(), CVoucherBrowserDlg::kUnreviewed);
    Choose(CVoucherBrowserDlg::kPreparer, 1);
    // Takes away any selection the opening or the filters made, so that the button really meets an
    // empty one.
    List().DeselectAllItems();
    messages.Clear();
    ClickButton(dialog.get(), 1);  // nothing selected: the dialog stays and says why
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(messages.Texts(), QStringList{"未选择凭证！"});
    Select("03_000104_0001");
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(dialog->result(), IDOK);
    // The keys are stored with the last voucher first, although they were selected the other way
    // round. Element 6 holds the preparer's number without the "_" and name that the box shows.
    EXPECT_EQ(document.m_params[8], "04_000103_0001");
    EXPECT_EQ(document.m_params[6], "102");
    EXPECT_EQ(document.m_params[9], "1");

    Open();
    EXPECT_TRUE(Checked(CVoucherBrowserDlg::kUnreviewed));
    EXPECT_EQ(qobject_cast<QComboBox*>(Control(dialog.get(), CVoucherBrowserDlg::kPreparer))
                  ->currentText(),
              "102_张三");
    // 03_0003 is missing because 101 prepared it, which shows that the filters were applied on
    // opening and not merely shown in the boxes.
    EXPECT_EQ(Keys(), QStringList({"03_0001", "03_0002", "04_0001"}));
    EXPECT_EQ(SelectedKeys(), QStringList({"03_0001", "04_0001"}));
    EXPECT_TRUE(List().IsCommandEnabled(ui::ID_LIST_DELETE));
    EXPECT_TRUE(List().IsCommandEnabled(ledger::ID_BROWSE_SINGLY));
    ExpectScreenshot(dialog.get(), QStringLiteral("voucher_browser_878"));
    ASSERT_TRUE(ChooseSelectionMenuCommand(List(), ledger::ID_BROWSE_SINGLY));
    EXPECT_EQ(dialog->BrowseSingly(), 1);

    // The summary's browser neither deletes nor steps through vouchers.
    Open(CVoucherBrowserDlg::kSummaryMode);
    EXPECT_FALSE(List().IsCommandEnabled(ui::ID_LIST_DELETE));
    EXPECT_FALSE(List().IsCommandEnabled(ledger::ID_BROWSE_SINGLY));
    EXPECT_TRUE(List().IsCommandEnabled(ledger::ID_REVIEW));
    // Closing also writes the selection back.
    Select("03_0002");
    ClickButton(dialog.get(), 2);
    // The selection reaches the document on this way out too, so a caller has to look at the
    // result, not at the stored keys, to learn whether the choice was confirmed.
    EXPECT_EQ(dialog->result(), IDCANCEL);
    EXPECT_EQ(document.m_params[8], "03_0002");
}

}  // namespace
