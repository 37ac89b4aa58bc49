// The voucher window's own commands as a user reaches them through keys, menus and the context
// menu: numbering, review with F11 under the menu's rights, the context menu, the ledger book of a
// row's account, stepping through chosen vouchers and generated lines.

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QtTest/QTest>

#include "forms/frame/FormChildFrm.h"
#include "forms/templates/InstalledDocuments.h"
#include "ledger/LedgerCommands.h"
#include "platform/app/CommandAction.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrintTargets.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SystemCommands.h"
#include "tests/ledger/voucherdoc/VoucherCommandsFixture.h"
#include "tests/ledger/voucherdoc/VoucherDocFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

using VoucherView = CQvzwpzView;

namespace {

// Stands in for the account book: it takes the parameters it is opened with.
struct BookProbeDoc : CQvDoc {
    // Static because the document is made by the installed factory and the test holds no pointer
    // to it. The value outlives the document and can be read after the command.
    static inline CTextArray received;
    void BuildDefaultTitle(CFormStructure& layout) override {
        layout.m_sTitle = QStringLiteral("会计账簿");
        layout.m_nTopNum = 1;
    }
    bool ApplyParameters(CTextArray params) override {
        received = params;
        return true;
    }
};

TEST_F(VoucherCommandsTest, NumberingTakesTheFirstGapOrTheMaximumOfTheMonth) {
    StoreBalanced("0001", "101");
    StoreBalanced("0003", "101");
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    // The cursor has to stand on the number note, because F2 in the text rows opens the account
    // dialog instead.
    ClickNumberNote(doc);
    // With 0001 and 0003 stored, the maximum gives 0004 and the first gap is 0002. The commands
    // alternate, so each one has to change the note visibly, and a number only shown in the
    // unsaved voucher does not count as taken.
    QTest::keyClick(view, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(Note(doc, "凭证号"), "0004");
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(Note(doc, "凭证号"), "0002");
    // 设置 → 产生最大凭证号 and 产生连续凭证号.
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), ledger::ID_MAX_NUMBER));
    EXPECT_EQ(Note(doc, "凭证号"), "0004");
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), ledger::ID_NEXT_FREE_NUMBER));
    EXPECT_EQ(Note(doc, "凭证号"), "0002");
    EXPECT_TRUE(view->IsEdited());
    // Only on the number note of an editable voucher.
    EXPECT_TRUE(ReadContextMenuItem(view, ledger::ID_NEXT_FREE_NUMBER).enabled);
    // In the text rows both numbering commands are disabled, although the voucher is still
    // editable.
    view->SetCurrentCell(0, 0, 0, "TEXT");
    EXPECT_FALSE(ReadContextMenuItem(view, ledger::ID_NEXT_FREE_NUMBER).enabled);
    EXPECT_FALSE(ReadContextMenuItem(view, ledger::ID_MAX_NUMBER).enabled);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(VoucherCommandsTest, NumberingWithCategoriesNeedsTheirPrefixAndAnOpenMonth) {
    Db().Execute(QStringLiteral("Insert Into CerCls(CNO,NA) Values('A','现收')"));
    for (const char* number : {"A001", "A002", "A004"})
        StoreBalanced(QString::fromLatin1(number), "101");
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    // Once a category is stored, numbers are looked for among those with the typed prefix. With
    // A001, A002 and A004 the gap is A003 and the maximum leads to A005.
    TypeNote(doc, "凭证号", "A");
    ClickNumberNote(doc);
    // The context menu's 查找连续可用凭证号 and 查找最大凭证号.
    ASSERT_TRUE(ChooseContextCommand(view, ledger::ID_NEXT_FREE_NUMBER));
    EXPECT_EQ(Note(doc, "凭证号"), "A003");
    ASSERT_TRUE(ChooseContextCommand(view, ledger::ID_MAX_NUMBER));
    EXPECT_EQ(Note(doc, "凭证号"), "A005");

    // 5 is not a stored category. The refusal empties the note, adds two entries to the
    // information list and shows both sentences in one message.
    TypeNote(doc, "凭证号", "5");
    ClickNumberNote(doc);
    ASSERT_TRUE(ChooseContextCommand(view, ledger::ID_NEXT_FREE_NUMBER));
    // Only the last two entries are compared, since earlier steps may have left others.
    EXPECT_EQ(Info().mid(Info().size() - 2),
              QStringList({"未录入有效分类号！", "无法产生凭证号！"}));
    EXPECT_EQ(messages.Texts().value(0), "未录入有效分类号！\n无法产生凭证号！");
    EXPECT_EQ(Note(doc, "凭证号"), "");

    TypeNote(doc, "凭证号", "A");
    // Closes the months up to March, the month of this voucher. The prefix is valid again, so the
    // closed month is the only reason left for the refusal.
    Db().Execute(QStringLiteral("Update SysTab Set MM=3"));
    ClickNumberNote(doc);
    ASSERT_TRUE(ChooseContextCommand(view, ledger::ID_MAX_NUMBER));
    // The message from the missing category is still in the list at 0, so this one is at 1.
    EXPECT_EQ(messages.Texts().value(1), "本月已作月结，不能再作凭证！\n无法产生凭证号！");
    EXPECT_EQ(Note(doc, "凭证号"), "A001");
    Db().Execute(QStringLiteral("Update SysTab Set MM=0"));
}

TEST_F(VoucherCommandsTest, F11ReviewsAndCancelsUnderTheRightsOfTheMenu) {
    // The session belongs to operator 101: voucher 0001 is another person's and opens read-only,
    // 0002 is the operator's own.
    StoreBalanced("0001", "109");
    StoreBalanced("0002", "101");
    // Each call replaces the whole set of rights, so the full list is repeated every time; a right
    // left out is taken away.
    GrantRights({"0001", "0114", "0116"});
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    ASSERT_TRUE(doc->m_bReadOnly);
    // Reads the reviewer from the database, so that the stored state is checked apart from what
    // the window shows.
    const auto reviewer = [this] {
        return Text(QStringLiteral("Select RTrim(OPN) From CerDir Where CER='0001'"));
    };

    // Without 0117 neither the menu entry nor the key reviews.
    EXPECT_FALSE(ReadContextMenuItem(view, ledger::ID_REVIEW).enabled);
    // The key has to obey the same right as the menu entry, and the refusal shows no message.
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_EQ(reviewer(), "");

    GrantRights({"0001", "0114", "0116", "0117"});
    EXPECT_TRUE(ReadContextMenuItem(view, ledger::ID_REVIEW).enabled);
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_EQ(reviewer(), "101");
    // The open window follows the database at once. The reviewer is drawn as bookkeeper as well,
    // while the preparer remains 109.
    EXPECT_EQ(doc->m_header.OPN, "101");
    EXPECT_EQ(NoteAsDrawn(doc, "复核员"), Reviewer());
    EXPECT_EQ(NoteAsDrawn(doc, "记账员"), Reviewer());
    EXPECT_EQ(NoteAsDrawn(doc, "制证员"), "他人(109)");
    EXPECT_TRUE(doc->m_bReadOnly);

    // Cancelling needs 0118 and an open month.
    EXPECT_FALSE(ReadContextMenuItem(view, ledger::ID_CANCEL_REVIEW).enabled);
    // On a reviewed voucher F11 means cancelling. Without 0118 nothing happens, and the review is
    // not made a second time either.
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_EQ(reviewer(), "101");
    GrantRights({"0001", "0114", "0116", "0117", "0118"});
    EXPECT_TRUE(ReadContextMenuItem(view, ledger::ID_CANCEL_REVIEW).enabled);
    // Review and cancel exclude each other: with both rights granted, the voucher's state decides
    // which entry is enabled.
    EXPECT_FALSE(ReadContextMenuItem(view, ledger::ID_REVIEW).enabled);
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_EQ(reviewer(), "");
    EXPECT_EQ(NoteAsDrawn(doc, "复核员"), "");
    // 设置 → 凭证复核登账.
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), ledger::ID_REVIEW));
    EXPECT_EQ(reviewer(), "101");
    // With 0118 still granted, the closed month alone now blocks the cancelling, for the menu and
    // the key.
    Db().Execute(QStringLiteral("Update SysTab Set MM=3"));
    EXPECT_FALSE(ReadContextMenuItem(view, ledger::ID_CANCEL_REVIEW).enabled);
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_EQ(reviewer(), "101");
    // Opened again, so that the next F11 is held back by the ownership of the voucher and not by
    // the closed month.
    Db().Execute(QStringLiteral("Update SysTab Set MM=0"));

    // The preparer's own voucher is editable: F11 leaves it alone.
    Doc* own = OpenVoucher(QStringLiteral("03_0002"));
    ASSERT_NE(own, nullptr);
    QTest::keyClick(View(own), Qt::Key_F11);
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(OPN) From CerDir Where CER='0002'")), "");
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// F11 reviews and cancels with the disk failing at each write, sync and truncate, full or with an
// I/O error (the last sync comes after the journal is finished, the voucher changed): the message
// says what the file holds, and the window shows the reviewer the file holds.
TEST_F(VoucherCommandsTest, F11TheDiskFailsUnderSaysWhatTheFileHolds) {
    using namespace platform::db::test;
    StoreBalanced("0001", "109");
    // The disk has to exist before the file is opened again, so that the session's connection runs
    // through it, and has to outlive that connection.
    auto disk = std::make_unique<FailingDisk>();
    // The year file opened again, now through the failing disk.
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
    GrantRights({"0001", "0114", "0116", "0117", "0118"});
    // Opens a connection of its own for each reading, so the answer is what the file holds and not
    // what the session's connection or the window still remembers.
    const auto reviewerInFile = [&] {
        auto reader = platform::db::Database::Open(YearPath());
        return QuerySingleText(*reader,
                               QStringLiteral("Select RTrim(OPN) From CerDir Where CER='0001'"));
    };
    const struct {
        const char* name;
        const char* before;  // the reviewer before F11
        const char* after;
    } cases[] = {{"review", "", "101"}, {"cancelled review", "101", ""}};
    // Shared by both cases: it is enough that one fault in either of them comes after the change
    // was stored.
    bool sawStored = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = QString::fromLatin1(c.before);
        const QString after = QString::fromLatin1(c.after);
        // Declared outside the lambdas because each reset closes the old window and opens a new
        // one, and the later steps must use the new document.
        Doc* doc = nullptr;
        const auto reset = [&] {
            // The windows go first, without asking, so that the voucher is opened afresh and shows
            // the state written below.
            for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
            // The mark has to agree with the reviewer in both tables: "0" without one, "4" with
            // one. For the cancelling case 101 and 4 are written, so that F11 finds a reviewed
            // voucher.
            const QString mark = before.isEmpty() ? QStringLiteral("0") : QStringLiteral("4");
            Db().Execute(QStringLiteral("Update CerDir Set OPN='%1',MK='%2'").arg(before, mark));
            Db().Execute(QStringLiteral("Update P0 Set MK='%1'").arg(mark));
            // Cleared before each run, since the check expects exactly one message from it.
            messages.Clear();
            doc = OpenVoucher(QStringLiteral("03_0001"));
            ASSERT_NE(doc, nullptr);
            ASSERT_EQ(doc->m_header.OPN, before);
        };
        const auto change = [&] { QTest::keyClick(View(doc), Qt::Key_F11); };
        // The full outcome of a successful F11, in the file and in the window. It is used for a
        // fault that came too late to stop the change and is also handed to FailEachCall.
        const auto changed = [&] {
            EXPECT_EQ(reviewerInFile(), after);
            EXPECT_EQ(doc->m_header.OPN, after);
        };
        const auto check = [&](FailingDisk::Fault fault) {
            const QStringList texts = WithoutLogNote(messages.Texts());
            ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
            const QString shown = texts.front();
            // The general wording for an unfinished operation is not enough here; the message has
            // to tell what became of the voucher.
            EXPECT_FALSE(shown.startsWith(QStringLiteral("操作没有完成")));
            const QString inFile = reviewerInFile();
            // The message is taken at its word and compared with the file. For a review, "stored"
            // requires 101 in both places and "not stored" an empty reviewer in both.
            switch (ToldOfFailedRun(shown, fault)) {
                case Told::Stored:
                    changed();
                    sawStored = true;
                    break;
                case Told::NotStored:
                    EXPECT_EQ(inFile, before);
                    EXPECT_EQ(doc->m_header.OPN, before);
                    break;
                // Here the file may hold either state, so only the window is checked: it keeps the
                // reviewer it showed before F11.
                case Told::Unknown:
                    EXPECT_EQ(doc->m_header.OPN, before);
                    break;
                case Told::Nothing:
                    break;
            }
        };
        const int failedRuns = FailEachCall(*disk, reset, change, check, changed);
        // Guards against a loop that passes because no fault was ever reached.
        EXPECT_GT(failedRuns, 0);
    }
    EXPECT_TRUE(sawStored) << "no fault came after the change was stored";
    // The order matters: the windows use the database and the database uses the failing disk, so
    // they are released in that order. The file is then opened once more, so that the fixture
    // tears down with a working session.
    for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
    app.GetSession().CloseDatabase();
    disk.reset();
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
}

TEST_F(VoucherCommandsTest, ContextMenuHoldsTheVoucherEntriesBeforeCut) {
    StoreBalanced("0001", "109");
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    QMenu* menu = view->ContextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    bool ours = false;
    for (QAction* action : menu->actions()) {
        // Collecting starts at the first voucher entry and stops after Cut, which is included.
        // Separators are kept as empty texts, so the grouping is compared too.
        ours = ours || action->data().toInt() == ledger::ID_NEXT_FREE_NUMBER;
        if (ours) texts << (action->isSeparator() ? QString() : action->text());
        if (ours && action->data().toInt() == ui::ID_EDIT_CUT) break;
    }
    EXPECT_EQ(texts, QStringList({"查找连续可用凭证号(&Y)\tF2", "查找最大凭证号(&M)\tCtrl+F2",
                                  "会计科目...(&S)\tF2", "分录模板...", "凭证生成器...", "查分类账",
                                  "", "上一张凭证\tCtrl+PaUp", "下一张凭证\tCtrl+PaDn", "",
                                  "复核登账\tF11", "取消复核\tF11", "", "结转汇兑损益", "",
                                  "打印多张凭证", "套打多张凭证", "", "剪切(&T)\tCtrl+X"}));
    GrantRights({"0001", "0114", "0116", "0117", "0121", "0124"});
    // The menu object stays the same and only the state of its entries is worked out again, so the
    // pointer taken above can still be used.
    view->UpdateContextMenu();
    // An id that is not in the menu counts as disabled as well. The comparison of the texts above
    // shows that the entries exist.
    const auto enabled = [menu](int id) {
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->data().toInt() == id) return action->isEnabled();
        return false;
    };
    EXPECT_TRUE(enabled(ledger::ID_REVIEW));
    EXPECT_FALSE(enabled(ledger::ID_CANCEL_REVIEW));
    EXPECT_TRUE(enabled(shell::ID_ENTRY_TEMPLATES));
    EXPECT_FALSE(enabled(ledger::ID_GENERATOR));
    EXPECT_FALSE(enabled(ledger::ID_EXCHANGE_GAIN_LOSS));  // read-only
    // The voucher was opened alone and not as one of several chosen, so there is nothing to step
    // to.
    EXPECT_FALSE(enabled(ledger::ID_NEXT_VOUCHER));

    // The frame's toolbar carries the file and edit commands, then the stepping, numbering and
    // chart commands, each with its picture.
    auto* frame = dynamic_cast<CFormChildFrm*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    std::vector<int> buttons;
    for (QAction* action : frame->GetToolBar()->actions()) {
        // Separators give -1, so the groups of the toolbar are compared together with the
        // commands.
        buttons.push_back(platform::app::CommandIdOf(action));
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << buttons.back();
        }
    }
    EXPECT_EQ(buttons, std::vector<int>({ui::ID_FILE_NEW,
                                         ui::ID_FILE_OPEN,
                                         ui::ID_FILE_SAVE,
                                         -1,
                                         ui::ID_FILE_PRINT_PREVIEW,
                                         ui::ID_FILE_PRINT,
                                         -1,
                                         ui::ID_EDIT_CUT,
                                         ui::ID_EDIT_COPY,
                                         ui::ID_EDIT_PASTE,
                                         -1,
                                         ui::ID_EDIT_UNDO,
                                         ui::ID_EDIT_REDO,
                                         -1,
                                         ledger::ID_PREVIOUS_VOUCHER,
                                         ledger::ID_NEXT_VOUCHER,
                                         -1,
                                         shell::ID_ENTRY_TEMPLATES,
                                         ledger::ID_MAX_NUMBER,
                                         ledger::ID_NEXT_FREE_NUMBER,
                                         shell::ID_ACCOUNTS}));

    // The window with its context menu open, as one picture.
    app.GetQvMainFrm()->resize(1200, 720);
    // The menu is a window of its own and is missing from a grab of the main window, so it is
    // grabbed separately and painted in. The fixed size set before keeps the picture comparable.
    QPixmap picture = app.GetQvMainFrm()->grab();
    menu->adjustSize();
    const QPixmap menuPicture = menu->grab();
    {
        // The inner block ends the painter before the picture is handed to the label.
        QPainter painter(&picture);
        const QPoint at = view->mapTo(app.GetQvMainFrm(), QPoint(200, 120));
        painter.drawPixmap(at, menuPicture);
    }
    QLabel shown;
    shown.setPixmap(picture);
    // A pixmap is measured in device pixels: at a ratio of 2 the window of 1200 by 720 gives 2400
    // by 1440, and the division restores the window's size for the label.
    shown.resize(picture.size() / picture.devicePixelRatio());
    ExpectScreenshot(&shown, QStringLiteral("voucher_context_menu"));
}

TEST_F(VoucherCommandsTest, LedgerBookOpensTheBookOfTheRowsAccountOnceBooksAreThere) {
    StoreBalanced("0001", "109");
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    // The second row, which StoreBalanced fills with account 5101. The book has to open for this
    // account and not for 1001 in the first row.
    view->SetCurrentCell(1, 0, 0, "TEXT");
    GrantRights({"0001", "0114", "0116", "0101"});
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LOOK_UP).enabled);  // no books yet
    // The entry needs both an installed book document and right 0101; the steps around this one
    // take away one of them at a time. The fixture removes the document again in TearDown.
    InstallDocument(
        102, [] { return new BookProbeDoc; }, [] { return new CForthView; });
    EXPECT_TRUE(ReadContextMenuItem(view, ui::ID_LOOK_UP).enabled);
    GrantRights({"0001", "0114", "0116"});
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LOOK_UP).enabled);
    GrantRights({"0001", "0114", "0116", "0101"});
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LOOK_UP));
    const CTextArray& received = BookProbeDoc::received;
    // The row's account is the third parameter.
    ASSERT_EQ(received.GetSize(), 3);
    EXPECT_EQ(QStringList({received[0], received[1], received[2]}),
              QStringList({"01", "12", "5101"}));
}

TEST_F(VoucherCommandsTest, PreviousAndNextStepThroughTheChoiceAndWrapAround) {
    for (const char* number : {"0001", "0002", "0003"})
        StoreBalanced(QString::fromLatin1(number), "101");
    Doc* alone = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(alone, nullptr);
    for (int id : {ledger::ID_PREVIOUS_VOUCHER, ledger::ID_NEXT_VOUCHER, ledger::ID_PRINT_CHOSEN,
                   ledger::ID_PRINT_CHOSEN_ON_FORMS})
        EXPECT_FALSE(ReadContextMenuItem(View(alone), id).enabled) << id;
    // Closed so that the commands below reach the window with the chosen vouchers.
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), platform::app::ID_FILE_CLOSE));

    // The choice is one string of month and number written without a separator: 03_0001, 03_0002
    // and 03_0003. The first of them is shown.
    Doc* doc = OpenChosen(QStringLiteral("03_000103_000203_0003"), true);
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    EXPECT_TRUE(ReadContextMenuItem(view, ledger::ID_NEXT_VOUCHER).enabled);
    EXPECT_EQ(doc->m_header.CER, "0001");
    QTest::keyClick(view, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(doc->m_header.CER, "0002");
    // Stepping puts the cursor into the first text row of the voucher it arrives at.
    EXPECT_EQ(view->m_current.region, "TEXT");
    EXPECT_EQ(view->m_current.row, 0);
    QTest::keyClick(view, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(doc->m_header.CER, "0001");
    // A voucher deleted meanwhile is skipped; both directions wrap around.
    // The toolbar's 下一张凭证 and 上一张凭证.
    Db().Execute(QStringLiteral("Delete From CerDir Where CER='0002'"));
    // The deleted voucher is still in the choice, so from 0001 the step passes over 0002 to 0003.
    // The next step wraps to 0001, and going back from there wraps to 0003.
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), ledger::ID_NEXT_VOUCHER));
    EXPECT_EQ(doc->m_header.CER, "0003");
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), ledger::ID_NEXT_VOUCHER));
    EXPECT_EQ(doc->m_header.CER, "0001");
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), ledger::ID_PREVIOUS_VOUCHER));
    EXPECT_EQ(doc->m_header.CER, "0003");
    EXPECT_EQ(Note(doc, "凭证号"), "0003");
}

TEST_F(VoucherCommandsTest, GeneratedLinesAreTypedIntoNewRowsAtTheCursor) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    // Row n gets memo rn and amount n, so a shifted row can be recognised by its memo and by its
    // amount.
    for (int r = 0; r < 5; ++r)
        TypeRow(doc, r, QStringLiteral("r%1").arg(r + 1), "1001", QString::number(r + 1));
    CVoucherLineArray lines;
    lines.Add({"g1", "5101", -1, 10, 0, ""});
    lines.Add({"g2", "1002-1", 1, 20.5, 0, ""});
    lines.Add({"g3", "1001", 1, 30, 0, ""});
    // The cursor is in the second row and not in the first column: the lines go in before that
    // row, and the column makes no difference to where their fields land.
    view->SetCurrentCell(1, 2, 0, "TEXT");
    ASSERT_TRUE(view->InsertGeneratedLines(lines));
    QStringList memos;
    for (int r = 0; r < doc->GetRowCount(); ++r) memos << doc->Cell(r, Doc::kMemoField);
    EXPECT_EQ(memos, QStringList({"r1", "g1", "g2", "g3", "r2", "r3", "r4", "r5"}));
    // Side -1 fills the credit column and leaves the debit column empty. The account name is not
    // part of the line and is looked up from the code.
    EXPECT_EQ(doc->Cell(1, Doc::kCreditField), "10");
    EXPECT_EQ(doc->Cell(1, Doc::kDebitField), "");
    EXPECT_EQ(doc->Cell(1, Doc::kNameField), "收入");
    EXPECT_EQ(doc->Cell(2, Doc::kDebitField), "20.5");
    // r2 moved down from row 1 to row 4 and took its amount along.
    EXPECT_EQ(doc->Cell(4, Doc::kDebitField), "2");
    // The cursor stays with the row it was on, 1 + 3 lines = 4, and goes to the first column. The
    // row count grows from 5 to 8.
    EXPECT_EQ(view->m_current.row, 4);
    EXPECT_EQ(view->m_current.column, 0);
    EXPECT_EQ(view->m_textRows, 8);
    EXPECT_TRUE(view->IsEdited());

    // An empty array is refused with a message, and the rows stay as they were.
    EXPECT_FALSE(view->InsertGeneratedLines(CVoucherLineArray()));
    EXPECT_EQ(messages.Texts(), QStringList{"没有有效的凭证分录行！"});
    EXPECT_EQ(doc->GetRowCount(), 8);
}

// The generator's lines go into accounts tied to it, which the keyboard may not give amounts; the
// account names are still the chart's, on screen and in print.
TEST_F(VoucherCommandsTest, GeneratorLinesTakeTiedAccountsAndKeepTheirNames) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    CVoucherLineArray lines;
    lines.Add({"销售", "1001", 1, 70, 0, ""});
    lines.Add({"销售", "6001", -1, 70, 0, ""});
    lines.Add({"进货", "1201", 1, 30, 0, ""});  // a quantity account switches the layout
    view->SetCurrentCell(0, 0, 0, "TEXT");
    // The flag has to be set around the insertion, because it lets amounts into accounts tied to
    // the generator. It is taken back at once, so that typing falls under the keyboard's rule
    // again.
    view->m_generatorInserting = true;
    ASSERT_TRUE(view->InsertGeneratedLines(lines));
    view->m_generatorInserting = false;
    QStringList rows;
    for (int r = 0; r < 3; ++r)
        rows << doc->Cell(r, Doc::kAccountField) + u'|' + doc->Cell(r, Doc::kNameField) + u'|' +
                    doc->Cell(r, Doc::kDebitField) + u'|' + doc->Cell(r, Doc::kCreditField);
    // The names have to survive the change of layout caused by the third line, including those of
    // the two rows inserted before it.
    EXPECT_EQ(rows, QStringList({"1001|现金|70|", "6001|销售收入||70", "1201|库存商品|30|"}));
}

}  // namespace
