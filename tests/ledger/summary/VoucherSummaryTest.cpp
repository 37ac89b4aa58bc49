// The voucher summary opened through its template with vouchers chosen in the browser: one row per
// account of a level with both sums, down to the sub-accounts and back, the notes, the balance
// text of the total row, the account information, the name column hidden, and no key row left in
// SysCsTab.

#include <QListWidget>
#include <QPrintPreviewWidget>

#include "forms/FormsCommands.h"
#include "forms/structure/FormStructure.h"
#include "forms/templates/InstalledDocuments.h"
#include "ledger/browser/VoucherBrowserDlg.h"
#include "ledger/summary/QvzwpzAllDoc.h"
#include "ledger/summary/QvzwpzAllView.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/ChildFrame.h"
#include "shell/app/CurrentSession.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/ledger/model/support/MarchVoucher.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

namespace {

// Stands in for the account book: remembers the parameters it was opened with.
class BookStandIn : public CQvDoc {
public:
    // The list lives in a function-local static, so it outlasts the document that filled it and a
    // test can read it after the open command returns. It holds the parameters of the latest
    // opening only.
    static CTextArray& Opened() {
        static CTextArray opened;
        return opened;
    }
    // Returning true accepts the parameters; the assignment replaces those of an earlier opening
    // instead of adding to them.
    bool ApplyParameters(CTextArray params) override {
        Opened() = params;
        return true;
    }
};

// Builds on the 2007 year file of LedgerFixture: a chart of six accounts and six March vouchers,
// of which each test picks some in the browser. OpenSummary drives that browser, View finds the
// window of the document it returns, and Rows, InfoBox and Note turn what is shown into text to
// compare.
class VoucherSummaryTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        InstallVoucherSummary();
        // Clears the chart first, so the expected rows depend only on the six accounts inserted
        // below.
        Db().Execute(QStringLiteral("Delete From SUBT"));
        const std::pair<const char*, const char*> chart[] = {
            {"1001", "现金"},   {"1002", "银行存款"}, {"1002-1", "工行"},
            {"1002-2", "建行"}, {"2001", "短期借款"}, {"5101", "收入"},
        };
        // The level in CLAS is the number of dashes in the code plus one: 1002 gets 1 and 1002-1
        // gets 2.
        for (const auto& [code, name] : chart)
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','%2',%3)")
                             .arg(QLatin1String(code), QString::fromUtf8(name))
                             .arg(QString::fromLatin1(code).count(u'-') + 1));
        // Each line is account, side and amount, with 1 for debit and -1 for credit. Here 1002-1
        // is debited and 5101 credited with 100.
        Save("0001", {{"1002-1", 1, 100}, {"5101", -1, 100}});
        Save("0002", {{"1002-2", 1, 50}, {"1001", -1, 50}});
        Save("0003", {{"1001", 1, 30}, {"2001", -1, 30}});
        // No test selects this voucher; its 999 would show up in the sums if the choice made in
        // the browser were ignored.
        Save("0004", {{"1001", 1, 999}, {"2001", -1, 999}});
        Save("0005", {{"2001", 1, 40}, {"2001", 1, -40}});  // a debit sum of 0
        // A single credit line, so the voucher does not balance; the test of the balance text
        // relies on that.
        Save("0006", {{"1001", -1, 1234.5}});
        if (!app.GetQvMainFrm()) {
            ASSERT_TRUE(app.CreateMainFrame());
            app.GetQvMainFrm()->resize(1000, 700);
            app.GetQvMainFrm()->show();
        }
    }
    void TearDown() override {
        LedgerFixture::TearDown();
        InstallDocument(CQvzwpzAllDoc::kTemplateNo, {}, {});
        InstallDocument(CQvzwpzAllView::kLedgerBookTemplate, {}, {});
    }

    struct Line {
        const char* account;
        // 1 for a debit line, -1 for a credit line. The sign of the amount is separate: a debit of
        // -40 lowers the debit sum.
        int f;
        double amount;
    };
    // Stores one March voucher for operator 101, the one LedgerFixture logs in, and expects the
    // store to answer 1.
    void Save(const QString& number, std::initializer_list<Line> lines) {
        CVoucherLineArray array;
        for (const Line& line : lines)
            array.Add({"摘要", line.account, line.f, line.amount, 0, ""});
        ASSERT_EQ(StoreMarchVoucher(SessionOf(Db()), number, array, QStringLiteral("101")), 1);
    }
    // Opens the summary, choosing the keys in the browser.
    CQvzwpzAllDoc* OpenSummary(const QString& keys) {
        CQvDoc* opened = nullptr;
        // OpenForm does not return until the browser is closed, so the second function works the
        // dialog while the first is still waiting for its result.
        WithModalDialog([&] { opened = Ledger().OpenForm(CQvzwpzAllDoc::kTemplateNo, 0, {}); },
                        [&keys](QWidget* window) {
                            auto* browser = dynamic_cast<CVoucherBrowserDlg*>(window);
                            ASSERT_NE(browser, nullptr);
                            // Drops whatever the browser selected by itself, so that only the
                            // given keys count. Keys are written one after another without a
                            // separator, seven characters each: 03_000103_0002 is 03_0001 and
                            // 03_0002.
                            browser->GetList().DeselectAllItems();
                            browser->GetList().SelectKeys(keys);
                            ClickButton(window, 1);
                        });
        // Null when nothing was opened or the document is of another class; callers assert on it
        // before use.
        return dynamic_cast<CQvzwpzAllDoc*>(opened);
    }
    // Searches the child frames for the one showing this document; null if there is none or its
    // view is of another class.
    CQvzwpzAllView* View(CQvzwpzAllDoc* doc) {
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames())
            if (frame->GetActiveDocument() == doc)
                return dynamic_cast<CQvzwpzAllView*>(frame->GetActiveView());
        return nullptr;
    }
    // Joins the shown cells of each row with a bar. An empty sum leaves nothing between or after
    // the bars, as in 1002|银行存款|150| for an account without credit, and a hidden column drops out
    // altogether.
    static QStringList Rows(const CQvzwpzAllDoc& doc) {
        QStringList rows;
        for (int r = 0; r < doc.GetRowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < doc.m_nShownColumns; ++c) cells << doc.m_rows[r].GetAt(c);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // A missing list box and an empty one both give an empty list.
    QStringList InfoBox() {
        QStringList lines;
        if (QListWidget* box = CForthView::GetInfoListBox())
            for (int i = 0; i < box->count(); ++i) lines << box->item(i)->text();
        return lines;
    }
    QString Note(CQvzwpzAllView& view, const QString& name) {
        FormHeadNoteRecord note;
        note.sNote = name;
        view.FillNoteText(note);
        return note.sWords;
    }
    int KeyRows() { return Count(QStringLiteral("Select Count(*) From SysCsTab Where Cs=2000")); }
};

TEST_F(VoucherSummaryTest, SumsByAccountAndMovesBetweenLevels) {
    // Worked sums: 1001 has debit 30 from 0003 and credit 50 from 0002; 1002 collects 100 and 50
    // from its two sub-accounts; 2001 has credit 30, while the 40 and -40 of 0005 cancel out.
    CQvzwpzAllDoc* doc = OpenSummary(QStringLiteral("03_000103_000203_000303_0005"));
    ASSERT_NE(doc, nullptr);
    CQvzwpzAllView* view = View(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(KeyRows(), 0);
    // One row per account with both sums; a sum of zero stays empty.
    EXPECT_EQ(Rows(*doc), QStringList({"1001|现金|30|50", "1002|银行存款|150|", "2001|短期借款||30",
                                       "5101|收入||100"}));
    // The browser gives the last selected row first.
    EXPECT_EQ(doc->m_keys, "03_000503_000303_000203_0001");
    // The first and last numbers follow the voucher order, not the order of m_keys, which starts
    // with 0005.
    EXPECT_EQ(Note(*view, QStringLiteral("起始凭证号")), "03_0001");
    EXPECT_EQ(Note(*view, QStringLiteral("终止凭证号")), "03_0005");
    EXPECT_EQ(Note(*view, QStringLiteral("汇总凭证数")), "4");
    FormDC screen;
    // Debit 30 + 150 equals credit 50 + 30 + 100, and a difference of zero gives no text.
    EXPECT_EQ(view->BalanceText(screen), "");

    view->SetCurrentCell(0, 1, 0, QStringLiteral("TEXT"));
    // 1001 has no sub-accounts to go down to, and the first level has nothing above it.
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LIST_DOWN).enabled);
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LIST_UP).enabled);
    EXPECT_EQ(InfoBox(), QStringList({"代码：1001", "名称：现金", "1  级：现金"}));
    view->SetCurrentCell(1, 1, 0, QStringLiteral("TEXT"));
    EXPECT_EQ(InfoBox().value(0), "科目：1002 非最低级！");
    ASSERT_TRUE(ReadContextMenuItem(view, ui::ID_LIST_DOWN).enabled);
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LIST_DOWN));
    EXPECT_EQ(Rows(*doc), QStringList({"1002-1|工行|100|", "1002-2|建行|50|"}));
    // Going down puts the current row back to the first; the information box stays empty until a
    // cell is chosen.
    EXPECT_EQ(view->m_current.row, 0);
    EXPECT_TRUE(InfoBox().isEmpty());
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LIST_DOWN).enabled);
    EXPECT_TRUE(ReadContextMenuItem(view, ui::ID_LIST_UP).enabled);
    view->SetCurrentCell(1, 1, 0, QStringLiteral("TEXT"));
    // For a sub-account the name is the path of names from the first level, followed by one line
    // per level.
    EXPECT_EQ(InfoBox(), QStringList({"代码：1002-2", "名称：银行存款/建行", "1  级：银行存款",
                                      "2  级：建行"}));
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LIST_UP));
    EXPECT_EQ(Rows(*doc).size(), 4);
    EXPECT_EQ(view->m_current.row, 1);  // the row of 1002 again
    EXPECT_EQ(view->m_current.region, "TEXT");
    EXPECT_EQ(KeyRows(), 0);
    ExpectScreenshot(app.GetQvMainFrm(), QStringLiteral("voucher_summary"));
}

TEST_F(VoucherSummaryTest, BalanceTextShowsTheSignedDifference) {
    // Debit is 100 and credit 100 + 1234.5, so the difference is -1234.5, shown with a thousands
    // separator and two decimals.
    CQvzwpzAllDoc* doc = OpenSummary(QStringLiteral("03_000103_0006"));
    ASSERT_NE(doc, nullptr);
    CQvzwpzAllView* view = View(doc);
    ASSERT_NE(view, nullptr);
    FormDC screen;
    EXPECT_EQ(Rows(*doc),
              QStringList({"1001|现金||1234.5", "1002|银行存款|100|", "5101|收入||100"}));
    EXPECT_EQ(view->BalanceText(screen), "借-贷=-1,234.50");
    doc->m_keys = QStringLiteral("03_0002");
    doc->m_rows.RemoveAll();
    doc->FillRows();
    // A voucher of one debit line.
    Db().Execute(QStringLiteral("Delete From P0 Where CER='0002' And F=-1"));
    // The credit line is deleted after FillRows, so the refresh has to read the voucher lines
    // again: debit 50 against nothing gives 50.00, where the stale balanced rows would give an
    // empty text.
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_REFRESH));
    EXPECT_EQ(view->BalanceText(screen), "借-贷=50.00");
    EXPECT_EQ(KeyRows(), 0);
}

TEST_F(VoucherSummaryTest, HiddenNameColumnShowsNamesInTheCodeColumnAndTheBookOpensByCode) {
    CFormStructure layout;
    {
        CQvzwpzAllDoc* doc = OpenSummary(QStringLiteral("03_0001"));
        ASSERT_NE(doc, nullptr);
        // Copied because the document goes away when its window is closed below, before the
        // summary is opened again.
        layout = doc->m_structure;
    }
    for (int i = 0; i < layout.m_columns.GetSize(); ++i)
        if (layout.m_columns[i].nType == 103) layout.m_columns[i].nType = 3;
    // The changed layout must be saved before the summary is reopened, since the new document
    // takes its columns from what was stored.
    layout.SaveAll();
    for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();

    InstallDocument(
        CQvzwpzAllView::kLedgerBookTemplate, [] { return new BookStandIn; },
        [] { return new CForthView; });
    CQvzwpzAllDoc* doc = OpenSummary(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    CQvzwpzAllView* view = View(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(doc->GetShownColumnIndex(CQvzwpzAllDoc::kNameField), -1);
    EXPECT_EQ(Rows(*doc), QStringList({"1002|100|", "5101||100"}));
    // Only the displayed text changes to the name; the cell and RowCode keep the code, which the
    // look-up below passes on.
    EXPECT_EQ(view->ShownCodeText(0), "银行存款");
    EXPECT_EQ(doc->RowCode(0), "1002");
    view->SetCurrentCell(0, 0, 0, QStringLiteral("TEXT"));
    ASSERT_TRUE(ReadContextMenuItem(view, ui::ID_LOOK_UP).enabled);
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LOOK_UP));
    const CTextArray& opened = BookStandIn::Opened();
    ASSERT_EQ(opened.GetSize(), 3);
    EXPECT_EQ(opened[0] + u'|' + opened[1] + u'|' + opened[2], "01|12|1002");
}

// The summary's print preview, opened from the 文件 menu on a machine whose printer is the PDF
// file, shows the summary's page; with 打印偶数页 on that one page there is nothing to show, and
// the preview says so instead of opening empty.
TEST_F(VoucherSummaryTest, ThePreviewShowsThePageOrSaysThereIsNone) {
    CQvzwpzAllDoc* doc = OpenSummary(QStringLiteral("03_000103_0002"));
    ASSERT_NE(doc, nullptr);
    CQvzwpzAllView* view = View(doc);
    ASSERT_NE(view, nullptr);
    const QStringList preview{QStringLiteral("文件(&F)"), QStringLiteral("打印预览(&V)")};
    // Starts at 0 so that the check for one page fails if the preview never appears.
    int pages = 0;
    WithModalDialog([&] { ChooseMenuItem(app.GetQvMainFrm(), preview); },
                    [&](QWidget* dialog) {
                        auto* shown = dialog->findChild<QPrintPreviewWidget*>();
                        ASSERT_NE(shown, nullptr);
                        pages = shown->pageCount();
                        // Ends the modal loop; without it the menu command would not return.
                        dialog->close();
                    });
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(messages.Texts(), QStringList());

    // The summary has a single page, number 1, so printing even pages leaves nothing to preview.
    ASSERT_TRUE(ChooseContextCommand(view, forms::ID_PRINT_EVEN));
    // No dialog is expected, hence the empty list of handlers and the count of 0; the notice
    // arrives through the scripted messages instead.
    EXPECT_EQ(WithModalDialogs([&] { ChooseMenuItem(app.GetQvMainFrm(), preview); }, {}), 0);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("没有可以预览的页。")});
}

TEST_F(VoucherSummaryTest, CancelledBrowserOpensNothing) {
    // Starts as a non-null marker that is never dereferenced, so the null below must come from
    // OpenForm itself.
    CQvDoc* opened = reinterpret_cast<CQvDoc*>(1);
    WithModalDialog([&] { opened = Ledger().OpenForm(CQvzwpzAllDoc::kTemplateNo, 0, {}); },
                    [](QWidget* window) { ClickButton(window, 2); });
    EXPECT_EQ(opened, nullptr);
    EXPECT_FALSE(IsDocumentInstalled(CQvzwpzAllView::kLedgerBookTemplate));
}

}  // namespace
