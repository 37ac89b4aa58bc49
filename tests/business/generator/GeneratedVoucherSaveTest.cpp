// A generated voucher made and saved through the voucher window: the generator command fills the
// voucher from the documents chosen in the chooser, the generator behind the ledger's links writes
// the voucher into its source documents, and a business data file that cannot be opened refuses
// the save with the stored voucher left as it was. The year data file and the business data file
// stay in step: another program linking a document meanwhile, a change a killed program left
// pending, a link that cannot be written and a file that lacks a table.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <atomic>
#include <thread>

#include "business/choosers/GoodsDocListDlg.h"
#include "business/module/BusinessModule.h"
#include "forms/templates/InstalledDocuments.h"
#include "forms/templates/QvDocTemplate.h"
#include "ledger/LedgerCommands.h"
#include "ledger/generator/PendingVoucherLinks.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "ledger/vouchers/VoucherDelete.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/db/Transaction.h"
#include "shell/app/CurrentSession.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/business/support/BusinessDataFile.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Waiting.h"

namespace {

// Follows the link between a voucher in the year file and the purchase it was made from in the
// business data file. SetUp stores voucher 03/0001 and opens the main window. The tests then
// generate through the menu command, or set m_generatorSource by hand, and save, which writes the
// voucher's number into the GdDir and P3 rows of document 000001. A pending link record in the
// year file bridges the two files, and it must be gone once they agree.
class GeneratedVoucherSave : public BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        // Registers the voucher form and the generator behind the ledger's links; TearDown takes
        // both back.
        InstallVoucherEntry();
        InstallVoucherGenerator();
        // Leaves out 0125, the right to generate, so that a test can watch the command become
        // enabled once it is granted.
        GrantRights({"0001", "0114", "0116"});
        // Reduces the accounts to the two the tests use, 1201 for stock and 2202 for payables,
        // both without quantities.
        Db().Execute(QStringLiteral("Delete From SUBT"));
        for (const char* code : {"1201", "2202"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,FZ,FZN,OP) "
                                        "Values('%1','名',1,'0','','0')")
                             .arg(QLatin1String(code)));
        ASSERT_TRUE(app.CreateMainFrame());
        app.GetQvMainFrm()->resize(1000, 700);
        app.GetQvMainFrm()->show();

        VoucherHeaderRecord header;
        header.T = QStringLiteral("20070310");
        header.TT = QStringLiteral("03");
        header.CER = QStringLiteral("0001");
        header.OPP = QStringLiteral("101");
        CVoucherLineArray lines;
        // Direction 1 is the debit and -1 the credit, 700 on both sides, so the voucher balances.
        lines.Add({QStringLiteral("购进"), QStringLiteral("1201"), 1, 700, 0, {}});
        lines.Add({QStringLiteral("购进"), QStringLiteral("2202"), -1, 700, 0, {}});
        ASSERT_EQ(SaveVoucher(header, lines, SessionOf(Db())), 1);
    }
    // Both registrations are made through free functions and not held by the fixture, so they are
    // emptied here to keep them from reaching the next test.
    void TearDown() override {
        RegisterVoucherGeneratorLink({});
        BusinessFixture::TearDown();
        InstallDocument(CQvzwpzDoc::kTemplateNo, {}, {});
    }
    // Opens the stored voucher by its key, type and number joined by an underscore. The result is
    // null when no voucher document comes back, so callers assert on it first.
    CQvzwpzDoc* OpenVoucher() {
        return dynamic_cast<CQvzwpzDoc*>(
            Ledger().OpenForm(CQvzwpzDoc::kTemplateNo, 0, CTextArray{QStringLiteral("03_0001")}));
    }
    // The voucher's generator mark in CerDir: "0" for the voucher SetUp stores, "1" after a save
    // that linked documents.
    QString Letter(const char* number = "0001") {
        return Text(
            QStringLiteral("Select RTrim(LY) From CerDir Where TT='03' And CER='%1'").arg(number));
    }
    // Opens the voucher form without a key, unlike OpenVoucher, so the document starts empty.
    // FindForm fills entry, which OpenForm then needs.
    CQvzwpzDoc* NewVoucher() {
        FormEntryInfo entry;
        CQvDocTemplate* formTemplate = Ledger().FindForm(entry, CQvzwpzDoc::kTemplateNo, 0);
        if (!formTemplate) return nullptr;
        return dynamic_cast<CQvzwpzDoc*>(formTemplate->OpenForm(entry, 0, true, false));
    }
    // The open calls return the document alone, so its view is found by searching the child
    // windows for the one showing it. Null means that no window has it active.
    CQvzwpzView* View(CQvzwpzDoc* doc) {
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames())
            if (frame->GetActiveDocument() == doc)
                return dynamic_cast<CQvzwpzView*>(frame->GetActiveView());
        return nullptr;
    }
    // The purchase kind in use with its stock to 1201 and its payables to 2202, and the right to
    // generate.
    void UsePurchases() {
        auto generator = Generator();
        ASSERT_EQ(generator->InsertRelation(0, 0, {"1201", "", "", "", "", ""}), 1);
        ASSERT_EQ(generator->InsertRelation(0, 6, {"2202", "", "", "", "", ""}), 1);
        // Names the earlier rights again because a grant replaces the whole set.
        GrantRights({"0001", "0114", "0116", "0125"});
        ChooseKind(0);
    }
    // The generator command from the voucher's first row, January's first purchase (000001)
    // chosen in the chooser.
    static void GenerateFromTheFirstPurchase(CQvzwpzView* view) {
        // Generated rows go in from the current cell, so the cursor is put on the first row to
        // make the expected rows start at 0.
        view->SetCurrentCell(0, 0, 0, QStringLiteral("TEXT"));
        // The menu command does not return until the chooser closes, so the choice is made in the
        // second function while the command is still running.
        WithModalDialog(
            [&] { ASSERT_TRUE(ChooseContextCommand(view, ledger::ID_GENERATOR)); },
            [](QWidget* window) {
                auto* chooser = qobject_cast<CGoodsDocListDlg*>(window);
                ASSERT_NE(chooser, nullptr);
                ClickListItem(
                    qobject_cast<QComboBox*>(Control(chooser, CGoodsDocListDlg::kMonthId)), 1);
                // Waits until the list shows the chosen month. Clicking row 0 earlier could pick a
                // document of the month listed before.
                QTRY_COMPARE(chooser->GetList().GetItemText(0, 0), QStringLiteral("000001"));
                ClickRow(chooser->GetList(), 0);
                ClickButton(chooser, 1);
            });
    }
    // "memo|account|debit|credit" of the rows that hold an account.
    static QStringList Rows(CQvzwpzDoc* doc) {
        // Rows without an account are skipped, so an untouched voucher gives an empty list however
        // many blank rows the grid has. An amount that is not set leaves its place empty, as in
        // "购进|1201|700|".
        QStringList rows;
        for (int r = 0; r < doc->GetRowCount(); ++r)
            if (!doc->Cell(r, CQvzwpzDoc::kAccountField).isEmpty())
                rows << doc->Cell(r, CQvzwpzDoc::kMemoField) + u'|' +
                            doc->Cell(r, CQvzwpzDoc::kAccountField) + u'|' +
                            doc->Cell(r, CQvzwpzDoc::kDebitField) + u'|' +
                            doc->Cell(r, CQvzwpzDoc::kCreditField);
        return rows;
    }
};

TEST_F(GeneratedVoucherSave, TheGeneratorCommandFillsTheVoucherFromTheChosenDocuments) {
    // The accounts become tied to the generator: typing gives them no amounts, the generator does.
    auto generator = Generator();
    ASSERT_EQ(generator->InsertRelation(0, 0, {"1201", "", "", "", "", ""}), 1);
    ASSERT_EQ(generator->InsertRelation(0, 6, {"2202", "", "", "", "", ""}), 1);
    CQvzwpzDoc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    ASSERT_NE(view, nullptr);
    view->SetCurrentCell(0, 0, 0, QStringLiteral("TEXT"));
    // Reads the state from the context menu anew at each call, so it follows a change of rights or
    // of the voucher.
    const auto enabled = [view] { return ReadContextMenuItem(view, ledger::ID_GENERATOR).enabled; };
    EXPECT_FALSE(enabled());  // without right 0125
    GrantRights({"0001", "0114", "0116", "0125"});
    EXPECT_TRUE(enabled());
    // Log rows up to here; the checks below compare against this number because earlier steps may
    // have logged too.
    const std::size_t logged = app.LogRows().size();

    // No kind in use: the generator says so and the voucher stays empty.
    // The voucher's context menu: 凭证生成器...
    ASSERT_TRUE(ChooseContextCommand(view, ledger::ID_GENERATOR));
    // This message stays the only one of the test: the later count of 1 shows that the generation
    // itself reported nothing.
    EXPECT_EQ(messages.Texts(), QStringList{"未选择在使用凭证生成器"});
    ChooseKind(0);
    // A cancelled chooser changes nothing.
    WithModalDialog([&] { ASSERT_TRUE(ChooseContextCommand(view, ledger::ID_GENERATOR)); },
                    [](QWidget* chooser) { ClickButton(chooser, 2); });
    EXPECT_TRUE(Rows(doc).isEmpty());
    EXPECT_TRUE(doc->m_generatorSource.IsEmpty());
    EXPECT_EQ(app.LogRows().size(), logged);

    GenerateFromTheFirstPurchase(view);
    // The file keeps no input tax apart by default: payables of the amount alone.
    EXPECT_EQ(Rows(doc), QStringList({"购进|1201|700|", "应付购货款|2202||700"}));
    // Kind and document number stay with the unsaved voucher. They are what the save uses to find
    // the documents to link.
    EXPECT_EQ(doc->m_generatorSource.kind, 0);
    EXPECT_EQ(doc->m_generatorSource.linkText, QStringLiteral("000001"));
    ASSERT_EQ(app.LogRows().size(), logged + 1);
    EXPECT_EQ(app.LogRows().back().second, QStringLiteral("用凭证生成器生成凭证"));
    // One generation per voucher until it is saved.
    EXPECT_FALSE(enabled());
    EXPECT_EQ(messages.Texts().size(), 1);

    ASSERT_TRUE(doc->DoFileSave());
    // Number 0002, because SetUp has already stored 0001 under type 03.
    EXPECT_EQ(Letter("0002"), QStringLiteral("1"));
    // A link reads as voucher type, slash and number. The document's header and both of its lines
    // carry it.
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"03/0002"});
    EXPECT_EQ(Links("P3", "GNO='000001'"), (QStringList{"03/0002", "03/0002"}));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where TT='03' And CER='0002'")), 2);
    // A generated voucher takes no second generation.
    EXPECT_FALSE(enabled());
}

TEST_F(GeneratedVoucherSave, ADocumentLineWithoutANumberIsRefusedByNameAndNothingIsFilled) {
    UsePurchases();
    // The other program left a text where the first line's amount belongs.
    Data().Execute(QStringLiteral("Update P3 Set My='abc' Where Yw='0' And GNo='000001' And Rn=1"));
    CQvzwpzDoc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    ASSERT_NE(view, nullptr);
    // Taken before the attempt, to show that a refused generation is not logged.
    const std::size_t logged = app.LogRows().size();
    GenerateFromTheFirstPurchase(view);
    // The message has to name the document, the line and the column, so that the user can find the
    // bad value among many lines.
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("单据“000001”第1行的金额(My)不是数字，不能生成凭证！")});
    EXPECT_TRUE(Rows(doc).isEmpty());
    EXPECT_TRUE(doc->m_generatorSource.IsEmpty());
    EXPECT_EQ(app.LogRows().size(), logged);
    // Nothing to save, nothing marked booked.
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"/"});
    EXPECT_EQ(Links("P3", "GNO='000001'"), (QStringList{"/", "/"}));
}

TEST_F(GeneratedVoucherSave, AGeneratedLineOnAQuantityAccountKeepsTheDocumentsQuantity) {
    // Turns 1201 into a quantity account counted in 件. Account 2202 stays as it is and serves as
    // the counter-check.
    Db().Execute(QStringLiteral("Update SUBT Set FZ='1',FZN='件' Where KNO='1201'"));
    UsePurchases();
    CQvzwpzDoc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = View(doc);
    ASSERT_NE(view, nullptr);
    GenerateFromTheFirstPurchase(view);
    EXPECT_EQ(messages.Texts(), QStringList{});
    // 5 and 2 pieces bought.
    ASSERT_EQ(Rows(doc), QStringList({"购进|1201|700|", "应付购货款|2202||700"}));
    // 5 + 2 = 7: the quantities are added up along with the amounts when the two lines become one
    // row.
    EXPECT_EQ(doc->Cell(0, CQvzwpzDoc::kQuantityField), QStringLiteral("7"));
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Count(QStringLiteral("Select Sum(NU) From P0 Where TT='03' And CER='0002' And "
                                   "KNO='1201'")),
              7);
    // The payables row is saved with quantity 0, since its account keeps none.
    EXPECT_EQ(Count(QStringLiteral("Select Sum(NU) From P0 Where TT='03' And CER='0002' And "
                                   "KNO='2202'")),
              0);
}

TEST_F(GeneratedVoucherSave, SavingLinksTheSourceDocuments) {
    CQvzwpzDoc* doc = OpenVoucher();
    ASSERT_NE(doc, nullptr);
    // The same kind and number the menu command leaves behind, set by hand, so the save is tested
    // without the chooser.
    doc->m_generatorSource = {0, QStringLiteral("000001")};
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Letter(), QStringLiteral("1"));
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"03/0001"});
    EXPECT_EQ(Links("P3", "GNO='000001'"), (QStringList{"03/0001", "03/0001"}));
    // Emptied by the save, so a later save of this voucher does not try to link the documents
    // again.
    EXPECT_TRUE(doc->m_generatorSource.IsEmpty());
}

TEST_F(GeneratedVoucherSave, AnUnopenableDataFileRefusesTheSave) {
    // The test's own connection goes first, because not every platform lets an open file be
    // removed.
    data.reset();
    ASSERT_TRUE(QFile::remove(DataFilePath()));
    CQvzwpzDoc* doc = OpenVoucher();
    ASSERT_NE(doc, nullptr);
    doc->m_generatorSource = {0, QStringLiteral("000001")};
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_TRUE(messages.Texts().contains(QStringLiteral("打开关联数据文件失败！")));
    // The stored voucher is untouched: still not marked as generated, and with both of its lines.
    EXPECT_EQ(Letter(), QStringLiteral("0"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where TT='03' And CER='0001'")), 2);
}

TEST_F(GeneratedVoucherSave, ADocumentAnotherProgramLinksMeanwhileIsRefused) {
    // The other program holds the business data file's write lock while it links 000001; this
    // save waits for it and then finds the document taken.
    std::atomic<bool> locked{false};
    std::thread other([&] {
        // The thread opens a connection of its own, so its transaction competes with the save as
        // another program's would.
        const std::unique_ptr<platform::db::Database> file =
            platform::db::Database::Open(DataFilePath());
        // An immediate transaction takes the write lock at its start, before the first update.
        file->BeginImmediateTrans(5000);
        for (const char* table : {"GdDir", "P3"})
            file->Execute(QStringLiteral("Update %1 Set TT='03',CER='0009' Where Yw='0' And "
                                         "GNo='000001'")
                              .arg(QLatin1String(table)));
        // Set after the updates but before the commit, so the save starts while the lock is held
        // and the change is not yet visible to it. The pause that follows keeps it waiting.
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        file->CommitTrans();
    });
    while (!locked) std::this_thread::yield();
    CQvzwpzDoc* doc = OpenVoucher();
    ASSERT_NE(doc, nullptr);
    doc->m_generatorSource = {0, QStringLiteral("000001")};
    const bool saved = doc->DoFileSave();
    // Joined before the links are read, so the other side's commit is certainly complete by then.
    other.join();
    EXPECT_FALSE(saved);
    EXPECT_EQ(messages.Texts(), QStringList{"单据：“000001”已生成凭证！,"});
    EXPECT_EQ(Letter(), QStringLiteral("0"));
    // The link to 0009 has survived: the refused save did not write its own number over it.
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"03/0009"});
    EXPECT_EQ(Links("P3", "GNO='000001'"), (QStringList{"03/0009", "03/0009"}));
}

TEST_F(GeneratedVoucherSave, AGenerationAKillInterruptedIsCompletedBeforeTheNextCheck) {
    // Killed after the voucher's commit: the voucher and its recorded link, the document unlinked.
    VoucherHeaderRecord header;
    PrepareNewVoucher(header, QStringLiteral("20070310"), SessionOf(Db()));
    // Marks the voucher as generated, as a save through the window does. The steps below rebuild
    // by hand the state that such a save leaves when it stops halfway.
    header.LY = QStringLiteral("1");
    CVoucherLineArray lines;
    lines.Add({QStringLiteral("购进"), QStringLiteral("1201"), 1, 700, 0, {}});
    {
        // Voucher and pending record are committed together, so the year file never holds one
        // without the other. That is what allows the link to be completed later.
        platform::db::Transaction transaction(Db());
        ASSERT_EQ(SaveVoucher(header, lines, SessionOf(Db())), 1);
        // Recorded after SaveVoucher and with the header's own type and number, so the record
        // names the voucher that was stored.
        RecordPendingVoucherLink(
            Db(), PendingVoucherLink::Write(0, QStringLiteral("000001"), header.TT, header.CER));
        transaction.Commit();
    }
    ASSERT_EQ(header.CER, QStringLiteral("0002"));
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"/"});

    // A second voucher of the document is refused: the first one's link is written first.
    CQvzwpzDoc* doc = OpenVoucher();
    ASSERT_NE(doc, nullptr);
    doc->m_generatorSource = {0, QStringLiteral("000001")};
    // The save first completes the pending link to 03/0002, and its check then finds 000001 taken.
    // Checking first would let two vouchers claim one document.
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(messages.Texts(), QStringList{"单据：“000001”已生成凭证！,"});
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"03/0002"});
    EXPECT_EQ(Links("P3", "GNO='000001'"), (QStringList{"03/0002", "03/0002"}));
    // The record is removed once its link is written, so it is not applied again.
    EXPECT_TRUE(ReadPendingVoucherLinks(Db()).isEmpty());
}

TEST_F(GeneratedVoucherSave, ARecordedLinkKeepsALongDocumentListWhole) {
    // Many documents make a text longer than a text column holds; blanks inside survive too.
    QStringList documents;
    // Sixty numbers of six digits, each with a trailing blank. With 59 commas and the last number
    // the text has 420 + 59 + 6 = 485 characters.
    for (int i = 1; i <= 60; ++i) documents << QStringLiteral("%1 ").arg(i, 6, 10, QChar(u'0'));
    const QString text = documents.join(u',') + QStringLiteral("000061");
    RecordPendingVoucherLink(Db(), PendingVoucherLink::Write(0, text, "03", "0007"));
    // A second record of the other sort, to show that a write and a clear are told apart and come
    // back in the order they were made.
    RecordPendingVoucherLink(Db(), PendingVoucherLink::Clear("1", "03", "0002"));
    const QList<PendingVoucherLink> links = ReadPendingVoucherLinks(Db());
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0], PendingVoucherLink::Write(0, text, "03", "0007"));
    EXPECT_EQ(links[1], PendingVoucherLink::Clear("1", "03", "0002"));
    // Only column kinds a backup archive holds.
    for (const auto& column : Db().Columns(QStringLiteral("PzMakerLink")))
        EXPECT_NE(column.kind, platform::db::ColumnKind::Memo) << column.name.toStdString();
}

TEST_F(GeneratedVoucherSave, ADeletionIsCompletedWhenTheYearFileIsOpened) {
    CQvzwpzDoc* doc = OpenVoucher();
    ASSERT_NE(doc, nullptr);
    doc->m_generatorSource = {0, QStringLiteral("000001")};
    ASSERT_TRUE(doc->DoFileSave());
    // Closes the voucher's window, so the deletion below works on the stored voucher and not on an
    // open document.
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), platform::app::ID_FILE_CLOSE));
    // The business data file is away: the voucher goes, its documents wait for the file.
    data.reset();
    // Renamed and not removed, because the same file with its links must come back further down.
    const QString away = DataFilePath() + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(DataFilePath(), away));
    VoucherHeaderRecord header;
    ASSERT_EQ(ReadVoucherHeader(QStringLiteral("03"), QStringLiteral("0001"), header, Db()), 1);
    // False although the voucher is deleted, as the next count shows: the result says that its
    // documents could not be freed.
    EXPECT_FALSE(DeleteStoredVoucher({header.TT, header.CER, {}}, SessionOf(Db())));
    EXPECT_EQ(messages.Texts(), QStringList{"打开关联数据文件失败！"});
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir Where TT='03' And CER='0001'")), 0);
    // The work left over is kept as a single record until the file can be opened again.
    EXPECT_EQ(ReadPendingVoucherLinks(Db()).size(), 1);

    ASSERT_TRUE(QFile::rename(away, DataFilePath()));
    data = platform::db::Database::Open(DataFilePath());
    // The file still names the deleted voucher, since nothing has touched it while it was away.
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"03/0001"});
    // Preparing the year file's tables also carries out pending links. It stands here for the next
    // opening of the file.
    Ledger().CreateTables(Db());
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"/"});
    EXPECT_EQ(Links("P3", "GNO='000001'"), (QStringList{"/", "/"}));
    EXPECT_TRUE(ReadPendingVoucherLinks(Db()).isEmpty());
}

TEST_F(GeneratedVoucherSave, AVoucherWhoseLinksCannotBeWrittenIsNotSaved) {
    // Makes any update of P3 fail inside the database, so the file opens and passes the checks and
    // the failure comes at the writing itself.
    Data().Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON P3 BEGIN "
                       "SELECT RAISE(ABORT,'refused'); END"));
    CQvzwpzDoc* doc = OpenVoucher();
    ASSERT_NE(doc, nullptr);
    doc->m_generatorSource = {0, QStringLiteral("000001")};
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(messages.Texts().size(), 1);
    // The database's own error text reaches the user in the one message shown.
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("refused")));
    EXPECT_EQ(Letter(), QStringLiteral("0"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where TT='03' And CER='0001'")), 2);
    // GdDir has no trigger, yet its link is missing too: header and lines are linked together or
    // not at all. The pending record is gone as well, so nothing is tried again later.
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"/"});
    EXPECT_TRUE(ReadPendingVoucherLinks(Db()).isEmpty());
}

TEST_F(GeneratedVoucherSave, ADataFileWithoutATableIsNamedAndRefusesTheSave) {
    const struct { const char* table; } cases[] = {{"P3"}, {"GdDir"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        // Each pass starts from a newly made file, so exactly one table is missing and the message
        // can be tied to it.
        data.reset();
        ASSERT_TRUE(QFile::remove(DataFilePath()));
        ASSERT_TRUE(MakeBusinessDataFile(DataFilePath()));
        data = platform::db::Database::Open(DataFilePath());
        Data().Execute(QStringLiteral("DROP TABLE ") + table);
        // Drops the messages of the pass before, as the comparison below is with the full list.
        messages.Clear();
        CQvzwpzDoc* doc = OpenVoucher();
        ASSERT_NE(doc, nullptr);
        doc->m_generatorSource = {0, QStringLiteral("000001")};
        EXPECT_FALSE(doc->DoFileSave());
        // Two messages in this order: the file and the missing table by name, then the general
        // failure to open.
        EXPECT_EQ(
            messages.Texts(),
            QStringList(
                {QStringLiteral("关联数据文件“%1”中缺少数据表：%2").arg(DataFilePath(), table),
                 QStringLiteral("打开关联数据文件失败！")}));
        EXPECT_EQ(Letter(), QStringLiteral("0"));
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where TT='03' And CER='0001'")), 2);
        // Closes the voucher left open by the refused save, so the next pass opens it afresh.
        ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), platform::app::ID_FILE_CLOSE));
    }
}

TEST_F(GeneratedVoucherSave, EmptyingAGeneratedVoucherFreesItsDocuments) {
    CQvzwpzDoc* doc = OpenVoucher();
    ASSERT_NE(doc, nullptr);
    doc->m_generatorSource = {0, QStringLiteral("000001")};
    ASSERT_TRUE(doc->DoFileSave());
    ASSERT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"03/0001"});
    // Rows emptied on purpose delete the voucher, and with it the documents' links.
    for (int r = 0; r < doc->GetRowCount(); ++r)
        for (int field : {CQvzwpzDoc::kDebitField, CQvzwpzDoc::kCreditField})
            doc->SetCell(r, field, QString());
    // The save reports success although it removes the voucher, unlike the refusals above.
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir Where TT='03' And CER='0001'")), 0);
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"/"});
    EXPECT_EQ(Links("P3", "GNO='000001'"), (QStringList{"/", "/"}));
    EXPECT_TRUE(ReadPendingVoucherLinks(Db()).isEmpty());
}

}  // namespace
