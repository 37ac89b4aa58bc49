// The voucher window's own commands as a user reaches them through keys, menus and the context
// menu: numbering, review with F11 under the menu's rights, stepping through chosen vouchers,
// generated lines, the exchange gain and loss, and printing one voucher or every chosen one.

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest/QTest>

#include "forms/frame/FormChildFrm.h"
#include "ledger/voucherdoc/ExchangeGainLoss.h"
#include "platform/app/CommandAction.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrintTargets.h"
#include "shell/app/CurrentSession.h"
#include "tests/ledger/voucherdoc/VoucherDocFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/ui/print/PdfProbe.h"

using platform::print::ScriptedPrintTargets;
using VoucherView = CQvzwpzView;

namespace {

// Stands in for the account book: it takes the parameters it is opened with.
struct BookProbeDoc : CQvDoc {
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

class VoucherCommandsTest : public VoucherDocFixture {
protected:
    void SetUp() override {
        VoucherDocFixture::SetUp();
        Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('109','他人','')"));
        platform::print::SetDirectPrintFolder(printed.path());
    }
    void TearDown() override {
        platform::print::SetDirectPrintFolder(QString());
        CZwDataType::InstallDocument(102, {}, {});
        VoucherDocFixture::TearDown();
    }
    void OnNumberNote(Doc* doc) {
        int row = 0, position = 0;
        bool foot = false;
        ASSERT_TRUE(doc->FindNote(QStringLiteral("凭证号"), row, position, foot));
        View(doc)->SetCurrentCell(row, position, 0, foot ? "FOOT" : "HEAD");
    }
    void StoreBalanced(const QString& number, const QString& preparer) {
        Store(number, {{"付款", "1001", 1, 100, 0, ""}, {"付款", "5101", -1, 100, 0, ""}},
              preparer);
    }
    QString Reviewer() { return app.GetSession().GetOperatorName() + QStringLiteral("(101)"); }
    QString NoteAsDrawn(Doc* doc, const QString& name) {
        FormHeadNoteRecord note;
        note.sNote = name;
        View(doc)->FillNoteText(note);
        return note.sWords;
    }
    // Prints the voucher shown to a PDF and gives each page's text without blanks.
    QStringList Print(Doc* doc, const QString& name, bool onForms = false) {
        const QString pdf = printed.filePath(name);
        ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        if (onForms)
            View(doc)->OnFilePrintOnForm();
        else
            View(doc)->OnFilePrint(platform::print::ID_FILE_PRINT);
        QStringList pages = PdfPageTexts(pdf);
        for (QString& page : pages) page.remove(QRegularExpression(QStringLiteral("\\s")));
        return pages;
    }
    void Entry(const char* month, const char* account, int f, double amount, double foreign,
               const char* mark = "4") {
        Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT) Values("
                                    "'2007%110','0001',1,'x','%2',%3,%4,%5,'%6','%1')")
                         .arg(QLatin1String(month), QLatin1String(account))
                         .arg(f)
                         .arg(amount, 0, 'f', 6)
                         .arg(foreign, 0, 'f', 6)
                         .arg(QLatin1String(mark)));
    }
    QStringList GainLoss(const QString& month = QStringLiteral("03")) {
        CVoucherLineArray lines;
        ComputeExchangeGainLoss(month, lines, Db());
        QStringList texts;
        for (int i = 0; i < lines.GetSize(); ++i)
            texts << QStringLiteral("%1|%2|%3|%4")
                         .arg(lines[i].KNO)
                         .arg(lines[i].F)
                         .arg(lines[i].MY, 0, 'f', 2)
                         .arg(lines[i].MRY);
        return texts;
    }
    // Two more accounts in dollars and one in euros; both currencies book their differences on
    // 5501.
    void SetUpCurrencies() {
        for (const char* row : {"'1002-3','美元二','2','USD'", "'1002-4','欧元户','2','EUR'",
                                "'5501','汇兑损益','0',''"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,FZ,FZN,CLAS,OP) Values(%1,2,'0')")
                             .arg(QString::fromUtf8(row)));
        ASSERT_EQ(ModifyCurrency("USD", ThreeTextRecord("USD", "美元", "5501"), Db()), 1);
        ASSERT_EQ(InsertCurrency(ThreeTextRecord("EUR", "欧元", "5501"), Db()), 1);
        ASSERT_EQ(InsertExchangeRate("USD", {"20070331", 100, 685}, Db()), 1);
        ASSERT_EQ(InsertExchangeRate("EUR", {"20070101", 100, 900}, Db()), 1);
        Db().Execute(QStringLiteral("Delete From P0"));
    }

    QTemporaryDir printed;
};

TEST_F(VoucherCommandsTest, NumberingTakesTheFirstGapOrTheMaximumOfTheMonth) {
    StoreBalanced("0001", "101");
    StoreBalanced("0003", "101");
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    OnNumberNote(doc);
    QTest::keyClick(view, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(Note(doc, "凭证号"), "0004");
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(Note(doc, "凭证号"), "0002");
    EXPECT_TRUE(view->OnCommand(VoucherView::kMaxNumberCommand));
    EXPECT_EQ(Note(doc, "凭证号"), "0004");
    EXPECT_TRUE(view->OnCommand(VoucherView::kNextFreeNumberCommand));
    EXPECT_EQ(Note(doc, "凭证号"), "0002");
    EXPECT_TRUE(view->IsEdited());
    // Only on the number note of an editable voucher.
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kNextFreeNumberCommand), 1);
    view->SetCurrentCell(0, 0, 0, "TEXT");
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kNextFreeNumberCommand), 0);
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kMaxNumberCommand), 0);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(VoucherCommandsTest, NumberingWithCategoriesNeedsTheirPrefixAndAnOpenMonth) {
    Db().Execute(QStringLiteral("Insert Into CerCls(CNO,NA) Values('A','现收')"));
    for (const char* number : {"A001", "A002", "A004"})
        StoreBalanced(QString::fromLatin1(number), "101");
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    TypeNote(doc, "凭证号", "A");
    OnNumberNote(doc);
    view->OnCommand(VoucherView::kNextFreeNumberCommand);
    EXPECT_EQ(Note(doc, "凭证号"), "A003");
    view->OnCommand(VoucherView::kMaxNumberCommand);
    EXPECT_EQ(Note(doc, "凭证号"), "A005");

    TypeNote(doc, "凭证号", "5");
    OnNumberNote(doc);
    view->OnCommand(VoucherView::kNextFreeNumberCommand);
    EXPECT_EQ(Info().mid(Info().size() - 2),
              QStringList({"未录入有效分类号！", "无法产生凭证号！"}));
    EXPECT_EQ(messages.Texts().value(0), "未录入有效分类号！\n无法产生凭证号！");
    EXPECT_EQ(Note(doc, "凭证号"), "");

    TypeNote(doc, "凭证号", "A");
    Db().Execute(QStringLiteral("Update SysTab Set MM=3"));
    OnNumberNote(doc);
    view->OnCommand(VoucherView::kMaxNumberCommand);
    EXPECT_EQ(messages.Texts().value(1), "本月已作月结，不能再作凭证！\n无法产生凭证号！");
    EXPECT_EQ(Note(doc, "凭证号"), "A001");
    Db().Execute(QStringLiteral("Update SysTab Set MM=0"));
}

TEST_F(VoucherCommandsTest, F11ReviewsAndCancelsUnderTheRightsOfTheMenu) {
    StoreBalanced("0001", "109");
    StoreBalanced("0002", "101");
    GrantRights({"0001", "0114", "0116"});
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    ASSERT_TRUE(doc->m_bReadOnly);
    const auto reviewer = [this] {
        return Text(QStringLiteral("Select RTrim(OPN) From CerDir Where CER='0001'"));
    };

    // Without 0117 neither the menu entry nor the key reviews.
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kReviewCommand), 0);
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_EQ(reviewer(), "");

    GrantRights({"0001", "0114", "0116", "0117"});
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kReviewCommand), 1);
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_EQ(reviewer(), "101");
    EXPECT_EQ(doc->m_header.OPN, "101");
    EXPECT_EQ(NoteAsDrawn(doc, "复核员"), Reviewer());
    EXPECT_EQ(NoteAsDrawn(doc, "记账员"), Reviewer());
    EXPECT_EQ(NoteAsDrawn(doc, "制证员"), "他人(109)");
    EXPECT_TRUE(doc->m_bReadOnly);

    // Cancelling needs 0118 and an open month.
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kCancelReviewCommand), 0);
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_EQ(reviewer(), "101");
    GrantRights({"0001", "0114", "0116", "0117", "0118"});
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kCancelReviewCommand), 1);
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kReviewCommand), 0);
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_EQ(reviewer(), "");
    EXPECT_EQ(NoteAsDrawn(doc, "复核员"), "");
    view->OnCommand(VoucherView::kReviewCommand);
    EXPECT_EQ(reviewer(), "101");
    Db().Execute(QStringLiteral("Update SysTab Set MM=3"));
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kCancelReviewCommand), 0);
    QTest::keyClick(view, Qt::Key_F11);
    EXPECT_EQ(reviewer(), "101");
    Db().Execute(QStringLiteral("Update SysTab Set MM=0"));

    // The preparer's own voucher is editable: F11 leaves it alone.
    Doc* own = OpenVoucher(QStringLiteral("03_0002"));
    ASSERT_NE(own, nullptr);
    QTest::keyClick(View(own), Qt::Key_F11);
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(OPN) From CerDir Where CER='0002'")), "");
    EXPECT_TRUE(messages.Texts().isEmpty());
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
        ours = ours || action->data().toInt() == VoucherView::kNextFreeNumberCommand;
        if (ours) texts << (action->isSeparator() ? QString() : action->text());
        if (ours && action->data().toInt() == CQvFormView::kCutCommand) break;
    }
    EXPECT_EQ(texts, QStringList({"查找连续可用凭证号(&Y)\tF2", "查找最大凭证号(&M)\tCtrl+F2",
                                  "会计科目...(&S)\tF2", "分录模板...", "凭证生成器...", "查分类账",
                                  "", "上一张凭证\tCtrl+PaUp", "下一张凭证\tCtrl+PaDn", "",
                                  "复核登账\tF11", "取消复核\tF11", "", "结转汇兑损益", "",
                                  "打印多张凭证", "套打多张凭证", "", "剪切(&T)\tCtrl+X"}));
    GrantRights({"0001", "0114", "0116", "0117", "0121", "0124"});
    view->UpdateContextMenu();
    const auto enabled = [menu](int id) {
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->data().toInt() == id) return action->isEnabled();
        return false;
    };
    EXPECT_TRUE(enabled(VoucherView::kReviewCommand));
    EXPECT_FALSE(enabled(VoucherView::kCancelReviewCommand));
    EXPECT_TRUE(enabled(VoucherView::kEntryTemplatesCommand));
    EXPECT_FALSE(enabled(VoucherView::kGeneratorCommand));
    EXPECT_FALSE(enabled(VoucherView::kExchangeGainLossCommand));  // read-only
    EXPECT_FALSE(enabled(VoucherView::kNextVoucherCommand));

    // The frame's toolbar carries the stepping, numbering and chart commands.
    auto* frame = dynamic_cast<CFormChildFrm*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    std::vector<int> buttons;
    for (QAction* action : frame->GetToolBar()->actions())
        buttons.push_back(platform::app::CommandIdOf(action));
    EXPECT_EQ(buttons, std::vector<int>({43012, 43013, -1, 43505, 43202, 43704, 43502}));

    // The window with its context menu open, as one picture.
    app.GetQvMainFrm()->resize(1200, 720);
    QPixmap picture = app.GetQvMainFrm()->grab();
    menu->adjustSize();
    const QPixmap menuPicture = menu->grab();
    {
        QPainter painter(&picture);
        const QPoint at = view->mapTo(app.GetQvMainFrm(), QPoint(200, 120));
        painter.drawPixmap(at, menuPicture);
    }
    QLabel shown;
    shown.setPixmap(picture);
    shown.resize(picture.size() / picture.devicePixelRatio());
    ExpectScreenshot(&shown, QStringLiteral("voucher_context_menu"));
}

TEST_F(VoucherCommandsTest, LedgerBookOpensTheBookOfTheRowsAccountOnceBooksAreThere) {
    StoreBalanced("0001", "109");
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    view->SetCurrentCell(1, 0, 0, "TEXT");
    GrantRights({"0001", "0114", "0116", "0101"});
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kLedgerBookCommand), 0);  // no books yet
    CZwDataType::InstallDocument(
        102, [] { return new BookProbeDoc; }, [] { return new CForthView; });
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kLedgerBookCommand), 1);
    GrantRights({"0001", "0114", "0116"});
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kLedgerBookCommand), 0);
    GrantRights({"0001", "0114", "0116", "0101"});
    view->OnCommand(VoucherView::kLedgerBookCommand);
    const CTextArray& received = BookProbeDoc::received;
    ASSERT_EQ(received.GetSize(), 3);
    EXPECT_EQ(QStringList({received[0], received[1], received[2]}),
              QStringList({"01", "12", "5101"}));
}

TEST_F(VoucherCommandsTest, PreviousAndNextStepThroughTheChoiceAndWrapAround) {
    for (const char* number : {"0001", "0002", "0003"})
        StoreBalanced(QString::fromLatin1(number), "101");
    Doc* alone = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(alone, nullptr);
    for (int id : {VoucherView::kPreviousVoucherCommand, VoucherView::kNextVoucherCommand,
                   VoucherView::kPrintChosenCommand, VoucherView::kPrintChosenOnFormsCommand})
        EXPECT_EQ(View(alone)->IsContextCommandEnabled(id), 0) << id;
    alone->OnCommand(platform::app::ID_FILE_CLOSE);

    Doc* doc = OpenChosen(QStringLiteral("03_000103_000203_0003"), true);
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kNextVoucherCommand), 1);
    EXPECT_EQ(doc->m_header.CER, "0001");
    QTest::keyClick(view, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(doc->m_header.CER, "0002");
    EXPECT_EQ(view->m_current.region, "TEXT");
    EXPECT_EQ(view->m_current.row, 0);
    QTest::keyClick(view, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(doc->m_header.CER, "0001");
    // A voucher deleted meanwhile is skipped; both directions wrap around.
    Db().Execute(QStringLiteral("Delete From CerDir Where CER='0002'"));
    view->OnCommand(VoucherView::kNextVoucherCommand);
    EXPECT_EQ(doc->m_header.CER, "0003");
    view->OnCommand(VoucherView::kNextVoucherCommand);
    EXPECT_EQ(doc->m_header.CER, "0001");
    view->OnCommand(VoucherView::kPreviousVoucherCommand);
    EXPECT_EQ(doc->m_header.CER, "0003");
    EXPECT_EQ(Note(doc, "凭证号"), "0003");
}

TEST_F(VoucherCommandsTest, GeneratedLinesAreTypedIntoNewRowsAtTheCursor) {
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    for (int r = 0; r < 5; ++r)
        TypeRow(doc, r, QStringLiteral("r%1").arg(r + 1), "1001", QString::number(r + 1));
    CVoucherLineArray lines;
    lines.Add({"g1", "5101", -1, 10, 0, ""});
    lines.Add({"g2", "1002-1", 1, 20.5, 0, ""});
    lines.Add({"g3", "1001", 1, 30, 0, ""});
    view->SetCurrentCell(1, 2, 0, "TEXT");
    ASSERT_TRUE(view->InsertGeneratedLines(lines));
    QStringList memos;
    for (int r = 0; r < doc->GetRowCount(); ++r) memos << doc->Cell(r, Doc::kMemoField);
    EXPECT_EQ(memos, QStringList({"r1", "g1", "g2", "g3", "r2", "r3", "r4", "r5"}));
    EXPECT_EQ(doc->Cell(1, Doc::kCreditField), "10");
    EXPECT_EQ(doc->Cell(1, Doc::kDebitField), "");
    EXPECT_EQ(doc->Cell(1, Doc::kNameField), "收入");
    EXPECT_EQ(doc->Cell(2, Doc::kDebitField), "20.5");
    EXPECT_EQ(doc->Cell(4, Doc::kDebitField), "2");
    EXPECT_EQ(view->m_current.row, 4);
    EXPECT_EQ(view->m_current.column, 0);
    EXPECT_EQ(view->m_textRows, 8);
    EXPECT_TRUE(view->IsEdited());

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
    view->m_generatorInserting = true;
    ASSERT_TRUE(view->InsertGeneratedLines(lines));
    view->m_generatorInserting = false;
    QStringList rows;
    for (int r = 0; r < 3; ++r)
        rows << doc->Cell(r, Doc::kAccountField) + u'|' + doc->Cell(r, Doc::kNameField) + u'|' +
                    doc->Cell(r, Doc::kDebitField) + u'|' + doc->Cell(r, Doc::kCreditField);
    EXPECT_EQ(rows, QStringList({"1001|现金|70|", "6001|销售收入||70", "1201|库存商品|30|"}));
}

TEST_F(VoucherCommandsTest, ExchangeDifferencesMakeBalancingLines) {
    SetUpCurrencies();
    {
        SCOPED_TRACE("one account: a gain on the account, the counterpart on 5501");
        Entry("03", "1002-2", 1, 6800, 1000);
        EXPECT_EQ(GainLoss(), QStringList({"1002-2|1|50.00|转出3月份汇兑收益",
                                           "5501|-1|50.00|转入3月份汇兑收益"}));
    }
    {
        SCOPED_TRACE("unreviewed entries and later months do not count");
        Entry("03", "1002-2", 1, 100, 0, "0");
        Entry("04", "1002-2", 1, 500, 0);
        EXPECT_EQ(GainLoss().value(0), "1002-2|1|50.00|转出3月份汇兑收益");
        // A loss: the debit on 5501 comes before the credit on the account.
        EXPECT_EQ(
            GainLoss(QStringLiteral("04")),
            QStringList({"5501|1|450.00|转入4月份汇兑损失", "1002-2|-1|450.00|转出4月份汇兑损失"}));
    }
    Db().Execute(QStringLiteral("Delete From P0"));
    {
        SCOPED_TRACE("+30 and -30 in one currency: no counterpart");
        Entry("03", "1002-2", 1, 6820, 1000);
        Entry("03", "1002-3", 1, 6880, 1000);
        EXPECT_EQ(GainLoss(), QStringList({"1002-2|1|30.00|转出3月份汇兑收益",
                                           "1002-3|-1|30.00|转出3月份汇兑损失"}));
    }
    Db().Execute(QStringLiteral("Delete From P0"));
    {
        SCOPED_TRACE("two currencies share one counterpart");
        Entry("03", "1002-2", 1, 6800, 1000);
        Entry("03", "1002-4", 1, 8990, 1000);
        EXPECT_EQ(GainLoss(), QStringList({"1002-2|1|50.00|转出3月份汇兑收益",
                                           "1002-4|1|10.00|转出3月份汇兑收益",
                                           "5501|-1|60.00|转入3月份汇兑收益"}));
    }
    Db().Execute(QStringLiteral("Delete From P0"));
    {
        SCOPED_TRACE("a business month ending after the calendar month takes its last day's rate");
        Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='20070405' Where CS=4 And CSN=4"));
        ASSERT_EQ(InsertExchangeRate("USD", {"20070404", 100, 700}, Db()), 1);
        Entry("03", "1002-2", 1, 6800, 1000);
        EXPECT_EQ(GainLoss().value(0), "1002-2|1|200.00|转出3月份汇兑收益");
        Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='20070401' Where CS=4 And CSN=4"));
        DeleteExchangeRate("USD", "20070404", Db());
    }
    Db().Execute(QStringLiteral("Delete From P0"));
    {
        SCOPED_TRACE("a difference below 0.001 makes no line");
        Entry("03", "1002-2", 1, 6849.9991, 1000);
        EXPECT_EQ(GainLoss(), QStringList());
    }
}

TEST_F(VoucherCommandsTest, ExchangeCommandTypesItsLinesAndIsLoggedAlsoWithout) {
    SetUpCurrencies();
    Entry("03", "1002-2", 1, 6800, 1000);
    GrantRights({"0001", "0114", "0116", "0124"});
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    EXPECT_EQ(view->IsContextCommandEnabled(VoucherView::kExchangeGainLossCommand),
              0);  // on a note
    view->SetCurrentCell(0, 0, 0, "TEXT");
    ASSERT_EQ(view->IsContextCommandEnabled(VoucherView::kExchangeGainLossCommand), 1);
    view->OnCommand(VoucherView::kExchangeGainLossCommand);
    EXPECT_EQ(doc->m_nShownColumns, 7);
    EXPECT_EQ(doc->Cell(0, Doc::kAccountField), "1002-2");
    EXPECT_EQ(doc->Cell(0, Doc::kDebitField), "50");
    EXPECT_EQ(doc->Cell(0, Doc::kMemoField), "转出3月份汇兑收益");
    EXPECT_EQ(doc->Cell(1, Doc::kAccountField), "5501");
    EXPECT_EQ(doc->Cell(1, Doc::kCreditField), "50");
    EXPECT_EQ(app.LogRows().back(), std::make_pair(106, QStringLiteral("结转汇兑损益")));

    Db().Execute(QStringLiteral("Delete From P0"));
    const size_t logged = app.LogRows().size();
    view->OnCommand(VoucherView::kExchangeGainLossCommand);
    EXPECT_EQ(messages.Texts(), QStringList{"没有有效的凭证分录行！"});
    EXPECT_EQ(app.LogRows().size(), logged + 1);
    EXPECT_EQ(app.LogRows().back().first, 106);
}

TEST_F(VoucherCommandsTest, PrintedVoucherCarriesOperatorsNumberAndTotals) {
    Store("0001", {{"付款", "1001", 1, 100, 0, ""}, {"付款", "5101", -1, 90, 0, ""}}, "109");
    Db().Execute(QStringLiteral("Update CerDir Set OPN='101',MK='4' Where CER='0001'"));
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    const QStringList pages = Print(doc, QStringLiteral("one.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("制证：他人(109)"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("复核：") + Reviewer()));
    EXPECT_TRUE(page.contains(QStringLiteral("记账：") + Reviewer()));
    EXPECT_TRUE(page.contains(QStringLiteral("第0001号")));
    EXPECT_TRUE(page.contains(QStringLiteral("合计")));
    EXPECT_TRUE(page.contains(QStringLiteral("借-贷=10.00")));
    EXPECT_TRUE(page.contains(QStringLiteral("出纳：")));
    EXPECT_FALSE(RenderPdfPage(printed.filePath(QStringLiteral("one.pdf")), 1,
                               QStringLiteral("voucher_printed_page"))
                     .isEmpty());

    // On pre-printed forms only the notes marked for them.
    for (CFormStructure* layout : {&doc->m_structure, &View(doc)->m_structure})
        for (int i = 0; i < layout->m_notes.GetSize(); ++i)
            if (layout->m_notes[i].sNote == u"出纳员前导") layout->m_notes[i].bIsUse = false;
    const QStringList onForms = Print(doc, QStringLiteral("forms.pdf"), true);
    ASSERT_EQ(onForms.size(), 1);
    EXPECT_FALSE(onForms[0].contains(QStringLiteral("出纳：")));
    EXPECT_TRUE(onForms[0].contains(QStringLiteral("制证：他人(109)")));
}

TEST_F(VoucherCommandsTest, LongVoucherPrintsItsPageCountAndRunningOrPageTotals) {
    CVoucherLineArray lines;
    for (int i = 1; i <= 40; ++i)
        lines.Add({QStringLiteral("行%1").arg(i, 2, 10, QChar(u'0')), "1001", 1, double(i), 0, ""});
    VoucherHeaderRecord header;
    header.T = "20070310";
    header.TT = "03";
    header.CER = "0001";
    header.OPP = "101";
    ASSERT_EQ(SaveVoucher(header, lines, SessionOf(Db())), 1);
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    const QStringList pages = Print(doc, QStringLiteral("long.pdf"));
    ASSERT_GE(pages.size(), 2);
    const int perPage = int(pages[0].count(QRegularExpression(QStringLiteral("行\\d\\d"))));
    ASSERT_GT(perPage, 0);
    const int n = int(pages.size());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("第0001(1/%1)号").arg(n)));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("第0001(2/%1)号").arg(n)));
    const int last = std::min(2 * perPage, 40);
    const auto sum = [](int from, int to) { return (from + to) * (to - from + 1) / 2; };
    const auto amount = [](int value) { return QStringLiteral("%1.00").arg(value); };
    EXPECT_TRUE(pages[1].contains(amount(sum(1, last)))) << pages[1].toStdString();

    doc->m_entry.bPageSums = true;
    const QStringList perPageSums = Print(doc, QStringLiteral("pagesums.pdf"));
    ASSERT_EQ(perPageSums.size(), n);
    EXPECT_TRUE(perPageSums[1].contains(amount(sum(perPage + 1, last))));
    EXPECT_FALSE(perPageSums[1].contains(amount(sum(1, last))));
}

TEST_F(VoucherCommandsTest, PrintingChosenVouchersPrintsEachWithoutAskingAndReturns) {
    QString keys;
    for (int i = 1; i <= 5; ++i) {
        const QString number = QStringLiteral("000%1").arg(i);
        StoreBalanced(number, "101");
        keys += QStringLiteral("03_") + number;
    }
    Doc* doc = OpenChosen(keys, true);
    ASSERT_NE(doc, nullptr);
    const QString shown = doc->m_header.CER;
    ScriptedPrintTargets targets;
    View(doc)->OnCommand(VoucherView::kPrintChosenCommand);
    EXPECT_TRUE(targets.Asked().empty());
    EXPECT_EQ(doc->m_header.CER, shown);
    QStringList numbers;
    const QStringList files = QDir(printed.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(files.size(), 5);
    for (const QString& file : files) {
        const QString text = PdfPageTexts(printed.filePath(file)).value(0).remove(u' ');
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("第(\\d{4})号")).match(text);
        numbers << match.captured(1);
    }
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"0001", "0002", "0003", "0004", "0005"}));

    // On pre-printed forms: the data without the title, again five and back where it began.
    View(doc)->OnCommand(VoucherView::kPrintChosenOnFormsCommand);
    EXPECT_TRUE(targets.Asked().empty());
    EXPECT_EQ(doc->m_header.CER, shown);
    const QStringList all = QDir(printed.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(all.size(), 10);
    for (const QString& file : all.mid(5)) {
        const QString text = PdfPageTexts(printed.filePath(file)).value(0);
        EXPECT_FALSE(text.contains(QStringLiteral("记账凭证"))) << file.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("付款"))) << file.toStdString();
    }
}

}  // namespace
