// The document-bound view layer over a form document: the total row (label, sums, computed
// totals, per page or running), the named page notes in print, pre-printed and odd/even
// printing, print preview and reopening the form from File New and File Open; the commands
// chosen in the form window's menus, keys and context menu.
#include <sqlite3.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "core/formula/Caculate.h"
#include "forms/FormsCommands.h"
#include "forms/view/CForthView.h"
#include "platform/db/DbException.h"
#include "platform/print/PrintTargets.h"
#include "report/fetch/FetchFunctions.h"
#include "tests/forms/support/FormCells.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/LastResort.h"
#include "tests/support/RunFailureTexts.h"
#include "tests/support/Screenshots.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/frames/CommandIds.h"

using platform::print::ScriptedPrintTargets;

namespace {

// Runs a form view bound to a document through totals, notes, printing, preview, reopening and
// editing commands. FormScript holds the columns, rows and notes of the form and is shared by the
// whole program, so a test fills it before it opens the form. Calculations use a document from
// Open joined to a view by Bind; commands need the real window that OpenInWindow builds. BoundView
// fixes the number of printed lines, which makes the page breaks, and with them the totals of each
// page, known in advance.
class BoundView : public CForthView {
public:
    void SetupLayout() override {
        // The foot row must be set before the base class lays out the view, since the base works
        // from it.
        m_formFootRows = totalRow ? 1 : 0;
        CForthView::SetupLayout();
    }
    int GetLinesPerPage(bool printing) override {
        // Zero leaves the count to the base class, and the screen always uses the base class's
        // count.
        return printing && printedLines > 0 ? printedLines : CForthView::GetLinesPerPage(printing);
    }
    // Read only while the layout is set up, so a change on a live view takes effect at the next
    // OnInitialUpdate.
    bool totalRow = true;
    // Read at each call, so it can be changed between two prints of the same view.
    int printedLines = 0;
};

// `tail` 0 makes a head note and 1 a foot note; `use` 1 marks a note for pre-printed forms.
FormHeadNoteRecord Note(int tail, int row, int percent, const char* name, const char* text,
                        int use = 0) {
    FormHeadNoteRecord note;
    note.Set(tail, row, 2000 + percent, use, 0, QString::fromUtf8(name), QString::fromUtf8(text));
    return note;
}

class ForthView : public FormsFixture {
protected:
    std::unique_ptr<TestFormDoc> Open() {
        auto document = OpenVoucherForm();
        // Computed columns must have their cell values before a view adds them up.
        document->EvaluateFormulas();
        return document;
    }
    // The view joins the document before OnInitialUpdate, because its layout and totals come from
    // the document's columns and rows.
    void Bind(TestFormDoc& document, BoundView& view) {
        document.AddView(&view);
        view.resize(900, 560);
        view.OnInitialUpdate();
    }
    // Form 0 of template 201 opened in its window in the shown main frame, with a bound view made
    // as `setUp` says.
    BoundView* OpenInWindow(const std::function<void(BoundView&)>& setUp = {}) {
        ShowActive(ShowMainFrame());
        // The factory stays in FormScript after this method has returned, so it holds its own copy
        // of `setUp`. It has to be in place before OpenForm, which is when the view is made.
        FormScript::Get().makeView = [setUp] {
            auto* view = new BoundView;
            // Runs before the view is handed over, so settings such as printedLines already hold
            // at its first layout.
            if (setUp) setUp(*view);
            return view;
        };
        CQvDoc* document =
            Module().vouchers->OpenForm(Module().vouchers->m_entries[0], 1, true, false);
        if (!document) return nullptr;
        // Gives null as well when the first view is not a BoundView; the tests check the result
        // before they use it.
        return dynamic_cast<BoundView*>(document->GetViews().front());
    }
    CQvMainFrm* Main() { return app.GetQvMainFrm(); }
    static FormDC Screen() { return FormDC{}; }
    // A printed page is identified by its first row, counted from zero: with three lines per page,
    // 3 means page 2.
    static FormDC Printed(int firstRow) {
        FormDC dc;
        dc.printing = true;
        dc.firstRow = firstRow;
        return dc;
    }
    // Prints the active form window to a PDF with File Print and gives each page's text.
    QStringList PrintPages(const QString& name, int from = 0, int to = 0) {
        const QString pdf = dir.filePath(name);
        ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf, from, to);
        // A fatal assertion is not possible here, because the method returns a value. If the
        // command fails, the caller sees it again in the number of pages.
        EXPECT_TRUE(PressCommand(Main(), platform::print::ID_FILE_PRINT));
        return PdfPageTexts(pdf);
    }
    QTemporaryDir dir;
};

}  // namespace

// Only the text columns before the next number column compete for the label, after any leading
// number columns are passed over. In the third case these are columns 1 and 2 with widths 6 and 8,
// so column 2 wins although column 4 is 20 wide. The label is spread with the width: no blank at
// 6, one at 8, two at 10. Without a text column the result is -1 and the plain label.
TEST_F(ForthView, TheLabelGoesIntoTheWidestTextColumnAfterLeadingNumbers) {
    const struct {
        std::vector<const char*> columns;  // definition; width 10 unless the text says "w"
        std::vector<int> widths;
        int labelColumn;
        const char* screenLabel;
    } cases[] = {
        {{"日期/STRING/LEFT", "摘要/STRING/LEFT"}, {6, 10}, 1, "合  计"},
        {{"日期/STRING/LEFT"}, {6}, 0, "合计"},
        {{"金额/NUMBER/RIGHT", "甲/STRING/LEFT", "乙/STRING/LEFT", "数/NUMBER/RIGHT",
          "丙/STRING/LEFT"},
         {10, 6, 8, 10, 20},
         2,
         "合 计"},
        {{"金额/NUMBER/RIGHT"}, {10}, -1, "合计"},
    };
    for (const auto& c : cases) {
        FormScript::Get().columns.clear();
        // The record carries the width in hundreds, so width 6 becomes 610; the 1010 used in the
        // other tests is a width of 10.
        for (size_t i = 0; i < c.columns.size(); ++i)
            FormScript::Get().columns.push_back(
                Column(101 + int(i), c.widths[i] * 100 + 10, 2, QString::fromUtf8(c.columns[i])));
        auto document = Open();
        BoundView view;
        Bind(*document, view);
        EXPECT_EQ(view.GetTotalLabelColumn(), c.labelColumn) << c.columns[0];
        EXPECT_EQ(view.GetTotalLabel(Screen()), QString::fromUtf8(c.screenLabel)) << c.columns[0];
        // Opening a form stores its default layout. Without these deletes the next case would meet
        // the stored columns of the one before.
        Db().Execute(QStringLiteral("Delete From QvFormList"));
        Db().Execute(QStringLiteral("Delete From QvFormFormula"));
    }
}

TEST_F(ForthView, TotalsSumColumnsEvaluateComputedOnesAndReadTextAsZero) {
    FormScript::Get().columns = {
        Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT")),
        Column(102, 1010, 2, QStringLiteral("数量/NUMBER/RIGHT")),
        Column(103, 1010, 2, QStringLiteral("单价/NUMBER/RIGHT")),
        // Total kind 1 on a computed column: the sum of its cells, not the formula on totals.
        Column(100, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT/12/0/#c2*#c3")),
        // Total kind 2: the formula over the other totals.
        Column(100, 1010, 2, QStringLiteral("乘积/NUMBER/RIGHT/22/0/#c2*#c3")),
        Column(104, 1010, 2, QStringLiteral("备注/STRING/LEFT")),
    };
    // The "x" counts as zero, so the quantities add up to 1 + 3 + 0 = 4 and the prices to 2 + 4 +
    // 5 = 11.
    FormScript::Get().rows = {{"a", "1", "2"}, {"b", "3", "4"}, {"c", "x", "5"}};
    auto document = Open();
    BoundView view;
    Bind(*document, view);
    // The two computed columns share a formula but not a result: the first adds its cells, 1 * 2 +
    // 3 * 4 + 0 * 5 = 14, the second multiplies the totals, 4 * 11 = 44. Text columns stay empty.
    EXPECT_EQ(view.ComputeTotals(Screen()), (QStringList{"", "4", "11", "14", "44", ""}));
    view.totalRow = false;
    // The view has to be laid out again before the foot row goes away.
    view.OnInitialUpdate();
    EXPECT_EQ(view.m_formFootRows, 0);
}

// Seven rows with the values 1 to 7 at three lines per page make the pages 1-3, 4-6 and 7, so each
// expected number tells which rows were added.
TEST_F(ForthView, PrintedTotalsRunOrSumEachPage) {
    FormScript::Get().columns = {Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT")),
                                 Column(102, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT"))};
    for (int r = 1; r <= 7; ++r)
        FormScript::Get().rows.push_back({QStringLiteral("r%1").arg(r), QString::number(r)});
    auto document = Open();
    BoundView view;
    view.printedLines = 3;
    Bind(*document, view);
    document->m_entry.bPageSums = 0;
    // A running total starts at the first row of the form and ends with the page: 1 + 2 + 3 + 4 +
    // 5 + 6 = 21. The label changes with the mode as well.
    EXPECT_EQ(view.ComputeTotals(Printed(3))[1], QStringLiteral("21")) << "pages 1 and 2";
    EXPECT_EQ(view.GetTotalLabel(Printed(3)), QStringLiteral("累  计"));
    document->m_entry.bPageSums = 1;
    // With page sums on, the same page adds only its own rows, 4 + 5 + 6 = 15.
    EXPECT_EQ(view.ComputeTotals(Printed(3))[1], QStringLiteral("15")) << "page 2 only";
    EXPECT_EQ(view.ComputeTotals(Printed(6))[1], QStringLiteral("7")) << "the last page";
    EXPECT_EQ(view.GetTotalLabel(Printed(3)), QStringLiteral("合  计"));
    // The screen has no pages, so its total covers all seven rows even with page sums on.
    EXPECT_EQ(view.ComputeTotals(Screen())[1], QStringLiteral("28"));
}

TEST_F(ForthView, NamedNotesPrintDatesOperatorAndPageNumbers) {
    // The clock is fixed before the form opens, so that the date note has a known result; month
    // and day print without leading zeros.
    platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 5), QTime(9, 0)));
    FormScript::Get().title = QStringLiteral("银行日记账");
    FormScript::Get().columns = {Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT")),
                                 Column(102, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT"))};
    FormScript::Get().notes = {Note(0, 0, 0, "当前时间", "#yy年#mm月#dd日"),
                               Note(0, 0, 60, "操作员", ""), Note(1, 0, 40, "页码", "", 1)};
    for (int r = 1; r <= 5; ++r)
        FormScript::Get().rows.push_back({QStringLiteral("行%1").arg(r), QString::number(r)});
    // Five rows at two lines per page give the three pages expected below.
    BoundView* view = OpenInWindow([](BoundView& v) { v.printedLines = 2; });
    ASSERT_NE(view, nullptr);
    ExpectScreenshot(view, QStringLiteral("form_bound_view_total_row"));

    const QStringList pages = PrintPages(QStringLiteral("notes.pdf"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("2007年3月5日"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("管理员(101)")));
    // The PDF's text drops the blanks around the page number.
    EXPECT_TRUE(QString(pages[0]).remove(u' ').contains(QStringLiteral("第1页")));
    EXPECT_TRUE(QString(pages[2]).remove(u' ').contains(QStringLiteral("第3页")));
    // The foot of page 2 adds rows 1 to 4, the first page included: 1 + 2 + 3 + 4 = 10.
    EXPECT_TRUE(QString(pages[1]).remove(u' ').contains(QStringLiteral("累计10")))
        << "a running total at the foot of page 2";
    EXPECT_TRUE(pages[0].contains(QStringLiteral("银行日记账")));

    // On the screen the page number is empty.
    FormHeadNoteRecord page = FormScript::Get().notes[2];
    // ExpandPageMacros writes its result into the record it is given, so it works on a copy and
    // the scripted note stays as it is.
    view->ExpandPageMacros(Screen(), page);
    EXPECT_TRUE(page.sWords.isEmpty());

    // A pre-printed form: no title, no column heads, only the notes flagged for such forms.
    const QString pdf = dir.filePath(QStringLiteral("onform.pdf"));
    {
        ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        ASSERT_TRUE(PressCommand(Main(), forms::ID_PRINT_ON_FORM));
    }
    // The mode belongs to this one print and must be off again when the command returns.
    EXPECT_FALSE(view->m_bPrintOnForm);
    const QStringList onForm = PdfPageTexts(pdf);
    ASSERT_EQ(onForm.size(), 3);
    EXPECT_FALSE(onForm[0].contains(QStringLiteral("银行日记账")));
    EXPECT_FALSE(onForm[0].contains(QStringLiteral("摘要")));
    EXPECT_FALSE(onForm[0].contains(QStringLiteral("管理员")));
    EXPECT_FALSE(QString(onForm[0]).remove(u' ').contains(QStringLiteral("第1页")));
    EXPECT_TRUE(onForm[0].contains(QStringLiteral("行1")));

    {
        ScriptedPrintTargets targets;
        targets.Cancel();
        ASSERT_TRUE(PressCommandKey(Main(), forms::ID_PRINT_ON_FORM));
        EXPECT_EQ(targets.Asked().size(), 1u) << "Ctrl+T asks where to print";
    }
    // If the flag survived a cancel, the next ordinary print would come out without its title and
    // column heads.
    EXPECT_FALSE(view->m_bPrintOnForm) << "a cancelled print leaves the mode too";
}

// Mode 1 takes odd pages, 2 even pages and 0 all of them. The mapping starts at the first page of
// the wanted parity that is not before `from`, then goes on in steps of two, and gives 0 once it
// is past `to`. The table checks the mapping alone, the rest a real print.
TEST_F(ForthView, OddAndEvenPagesFollowTheFromPage) {
    const struct {
        int mode, from, to;
        std::vector<int> pages;
    } cases[] = {
        {2, 1, 5, {2, 4}}, {1, 2, 6, {3, 5}}, {1, 1, 5, {1, 3, 5}},
        {0, 2, 3, {2, 3}}, {2, 2, 2, {2}},
    };
    for (const auto& c : cases) {
        std::vector<int> pages;
        for (int k = c.from;; ++k) {
            // For mode 2 and pages 1 to 5, k = 1 gives 2, k = 2 gives 4, and k = 3 would give 6,
            // which is past the end and comes back as 0.
            const int page = CThirdView::MapOddEvenPage(c.mode, c.from, c.to, k);
            // When all pages are printed the loop stops at `to` by itself and does not wait for a
            // 0.
            if (page == 0 || (c.mode == 0 && k > c.to)) break;
            pages.push_back(page);
        }
        EXPECT_EQ(pages, c.pages) << c.mode << " " << c.from;
    }

    FormScript::Get().columns = {Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT"))};
    FormScript::Get().notes = {Note(1, 0, 40, "页码", "P#pp/#pt")};
    for (int r = 1; r <= 10; ++r) FormScript::Get().rows.push_back({QStringLiteral("x%1").arg(r)});
    BoundView* view = OpenInWindow([](BoundView& v) { v.printedLines = 2; });
    ASSERT_NE(view, nullptr);
    // The menu command is a switch: choosing it a second time, at the end of the test, goes back
    // to all pages.
    ASSERT_TRUE(ChooseContextCommand(view, forms::ID_PRINT_EVEN));
    EXPECT_EQ(view->m_nOddEven, 2);
    const QStringList pages = PrintPages(QStringLiteral("even.pdf"), 1, 5);
    ASSERT_EQ(pages.size(), 2);
    // Ten rows at two per page make five pages. The total in the note stays 5 although only two
    // pages are printed.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("P2/5")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("P4/5")));
    ASSERT_TRUE(ChooseContextCommand(view, forms::ID_PRINT_EVEN));
    EXPECT_EQ(view->m_nOddEven, 0);
}

// The preview hides the frame's bars while it is open. Afterwards each bar must return to the
// state it had before, so a tool bar the user had switched off may not reappear.
TEST_F(ForthView, PreviewKeepsAHiddenToolBarHidden) {
    FormScript::Get().columns = {Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT"))};
    BoundView* view = OpenInWindow();
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CFormChildFrm*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PressCommand(Main(), ui::ID_VIEW_TOOLBAR));
    ASSERT_TRUE(frame->GetToolBar()->isHidden());
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    // Remembered before the preview, which hides the status bar whatever its state was.
    const bool statusShown = !frame->GetStatusBar()->isHidden();

    // The checks in the driving function run only if a dialog opens; this flag makes the test fail
    // when none does.
    bool sawPreview = false;
    WithModalDialog([&] { PressCommand(Main(), forms::ID_PREVIEW_ON_FORM); },
                    [&](QWidget* dialog) {
                        sawPreview = qobject_cast<QPrintPreviewDialog*>(dialog) != nullptr;
                        // Read while the dialog is still open: the pre-printed mode has to last as
                        // long as the preview, because its pages are drawn in that time.
                        EXPECT_TRUE(view->m_bPrintOnForm);
                        EXPECT_TRUE(frame->GetStatusBar()->isHidden());
                        dialog->close();
                    });
    EXPECT_TRUE(sawPreview);
    EXPECT_TRUE(frame->GetToolBar()->isHidden());
    EXPECT_EQ(!frame->GetStatusBar()->isHidden(), statusShown);
    EXPECT_FALSE(view->m_bPrintOnForm);
}

// OpenSameForm first closes the view's document, and whether a new one opens depends on the kind
// of form and on the close having gone through. The three parts cover a replaced form, a form that
// is only closed, and a close that the user cancels.
TEST_F(ForthView, FileNewAndOpenReopenOnlyWhenTheCloseHappened) {
    ShowMainFrame();
    FormScript::Get().columns = {Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT"))};
    const auto documents = [this] { return int(Module().vouchers->GetDocuments().size()); };

    // Kind 0: File New closes and opens a new one.
    CQvDoc* first = Module().vouchers->OpenForm(Module().vouchers->m_entries[0], 0, true, false);
    ASSERT_NE(first, nullptr);
    BoundView view;
    first->AddView(&view);
    CQvDoc* second = view.OpenSameForm(false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The count stays at 1 because the first document has left the list and the new one has taken
    // its place.
    EXPECT_EQ(documents(), 1);

    // Open only: File New just closes.
    CQvDoc* query = Module().vouchers->OpenForm(Module().vouchers->m_entries[1], 1, true, false);
    ASSERT_NE(query, nullptr);
    BoundView queryView;
    query->AddView(&queryView);
    EXPECT_EQ(queryView.OpenSameForm(false), nullptr);
    // A null result alone does not tell a closed form from a refused one; the closing mark does.
    EXPECT_TRUE(query->IsClosing());

    // A cancelled save question keeps the document and opens nothing beside it.
    FormScript::Get().readOnly = false;
    // The save question needs all three: a form that is not read-only, the prompt switched on, and
    // a view marked as edited.
    FormScript::Get().savePrompt = true;
    CQvDoc* edited = Module().vouchers->OpenForm(Module().vouchers->m_entries[0], 0, true, false);
    ASSERT_NE(edited, nullptr);
    BoundView editedView;
    edited->AddView(&editedView);
    editedView.SetEdited(true);
    const int before = documents();
    // The answer is laid ready beforehand, since the question comes up inside OpenSameForm.
    messages.Answer(platform::app::IDCANCEL);
    EXPECT_EQ(editedView.OpenSameForm(true), nullptr);
    EXPECT_FALSE(edited->IsClosing());
    // An unchanged count shows that nothing was opened and nothing left the list.
    EXPECT_EQ(documents(), before);
}

// The steps build on each other: the find text left by the first dialog is what enables find next
// in the context menu, and the replacement changes the rows that the later steps work on.
TEST_F(ForthView, FindAndReplaceThroughTheirDialogAndTheContextMenuStates) {
    FormScript::Get().readOnly = false;
    FormScript::Get().columns = {Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT")),
                                 Column(102, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT"))};
    FormScript::Get().rows = {{"房租", "1"}, {"水费", "2"}, {"房租押金", "3"}};
    BoundView* view = OpenInWindow();
    ASSERT_NE(view, nullptr);
    auto* document = dynamic_cast<CQvDoc*>(view->GetDocument());
    ASSERT_TRUE(view->m_bEditing);

    WithModalDialog([&] { PressCommand(Main(), ui::ID_EDIT_FIND); },
                    [](QWidget* dialog) {
                        // The box offers the current cell's text ("房租").
                        auto* box =
                            qobject_cast<QComboBox*>(Control(dialog, CFindTextDlg::kFindBox));
                        ASSERT_NE(box, nullptr);
                        EXPECT_EQ(box->currentText(), QStringLiteral("房租"));
                        // The offered text is cleared first, so that the box holds just what is
                        // typed next.
                        box->setEditText(QString());
                        TypeInto(dialog, CFindTextDlg::kFindBox, QStringLiteral("押金"));
                        ClickButton(dialog, platform::app::IDOK);
                    });
    EXPECT_EQ(view->m_sFindText, QStringLiteral("押金"));
    // The search matches part of a cell here: "押金" is found inside "房租押金" in the third row.
    EXPECT_EQ(view->m_current.row, 2);
    EXPECT_EQ(view->m_current.column, 0);

    // Whole cells only: "房租" is replaced, "房租押金" is not.
    WithModalDialog(
        [&] { PressCommandKey(Main(), ui::ID_EDIT_REPLACE); },
        [](QWidget* dialog) {
            // Both boxes are emptied because the dialog may open with earlier texts in them.
            for (int id : {int(CFindTextDlg::kFindBox), int(CFindTextDlg::kReplaceBox)})
                if (auto* box = qobject_cast<QComboBox*>(Control(dialog, id)))
                    box->setEditText(QString());
            TypeInto(dialog, CFindTextDlg::kFindBox, QStringLiteral("房租"));
            TypeInto(dialog, CFindTextDlg::kReplaceBox, QStringLiteral("租金"));
            auto* whole = qobject_cast<QCheckBox*>(Control(dialog, CFindTextDlg::kWholeMatchCheck));
            ASSERT_NE(whole, nullptr);
            ClickRadio(dialog, CFindTextDlg::kWholeMatchCheck);
            // A click only flips the check box, so the test makes sure that it ended up checked.
            ASSERT_TRUE(whole->isChecked());
            ClickButton(dialog, platform::app::IDOK);
        });
    EXPECT_EQ(document->m_rows[0].GetAt(0), QStringLiteral("租金"));
    // A match on part of the cell would have turned this into "租金押金".
    EXPECT_EQ(document->m_rows[2].GetAt(0), QStringLiteral("房租押金"));

    // The context menu: check marks of the odd/even pages, find next with a find text.
    const auto item = [view](int id) { return ReadContextMenuItem(view, id); };
    EXPECT_FALSE(item(forms::ID_PRINT_ODD).checked);
    EXPECT_TRUE(item(ui::ID_EDIT_REPEAT).enabled);
    EXPECT_TRUE(item(forms::ID_FILL_COLUMN).enabled);
    ASSERT_TRUE(ChooseContextCommand(view, forms::ID_PRINT_ODD));
    EXPECT_TRUE(item(forms::ID_PRINT_ODD).checked);
    // Odd and even share one setting, so choosing one leaves the other unchecked.
    EXPECT_FALSE(item(forms::ID_PRINT_EVEN).checked);

    // Ctrl+Enter: a blank row after the current one.
    ASSERT_TRUE(ClickFormCell(*view, 2, 0));
    ASSERT_TRUE(PressCommandKey(Main(), forms::ID_INSERT_ROW_AFTER));
    EXPECT_EQ(document->GetRowCount(), 4);
    // The current cell moves to the new row: it was inserted after row 2, so it is row 3.
    EXPECT_EQ(view->m_current.row, 3);
}

TEST_F(ForthView, ModulesDrawCellsThemselvesAndShortcutsReachTheCommands) {
    FormScript::Get().readOnly = false;
    FormScript::Get().columns = {Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT")),
                                 Column(102, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT"))};
    FormScript::Get().rows = {{"甲", "1"}, {"乙", "2"}};
    auto document = Open();
    struct CustomView : BoundView {
        // Records each call as region, row and column, so "TEXT01" is body row 0, column 1. A
        // nonzero result tells the view that the cell is already drawn; here that is the second
        // body column.
        int DrawCellCustom(FormDC&, int row, int column, const QString& region) override {
            calls.push_back(region + QString::number(row) + QString::number(column));
            return region == QLatin1String("TEXT") && column == 1;
        }
        QStringList calls;
    } view;
    Bind(*document, view);
    ShowActive(&view);
    // Showing the view may have painted it already; only the calls of the next paint should count.
    view.calls.clear();
    // repaint() paints at once, while update() would only queue it and leave the list empty for
    // the checks.
    view.repaint();
    EXPECT_TRUE(view.calls.contains(QStringLiteral("TEXT01")));
    EXPECT_TRUE(view.calls.contains(QStringLiteral("TEXT11")));

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    // The selection runs from the anchor in the last cell to the current cell in the first, so the
    // current row is 0.
    EXPECT_EQ(view.m_anchor.row, 1) << "Ctrl+A selects every body cell";
    EXPECT_EQ(view.m_anchor.column, 1);
    EXPECT_EQ(view.m_current.row, 0);
    ASSERT_TRUE(ClickFormCell(view, 1, 0));
    view.m_sFindText = QStringLiteral("甲");
    // A QRect made from two points includes both corners, so the area covers both rows and both
    // columns.
    view.m_searchArea = QRect(QPoint(0, 0), QPoint(1, 1));
    QTest::keyClick(&view, Qt::Key_F3);
    // The search starts in row 1 and the match is in row 0, so it has to go on from the top after
    // the end of the area.
    EXPECT_EQ(view.m_current.row, 0) << "F3 finds the next match";
    document->RemoveView(&view);
}

// The view is never added to the document. It finds title, columns and notes only through its
// style key 201, under which opening the form has stored them.
TEST_F(ForthView, ASecondLayerViewLaysItselfOutFromTheStoredLayout) {
    FormScript::Get().columns = {Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT")),
                                 Column(102, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT")),
                                 Column(103, 1010, 2, QStringLiteral("备注/STRING/LEFT"))};
    FormScript::Get().notes = {Note(0, 0, 0, "单位", "甲公司", 1), Note(1, 1, 0, "制表", "乙", 0)};
    auto document = Open();  // stores the default layout of form 201/0
    CSecondView view;
    view.m_nPrintStyleNo = 201;
    view.resize(800, 400);
    view.OnInitialUpdate();
    EXPECT_TRUE(view.m_bStructureLayout);
    EXPECT_EQ(view.m_columns, 3);
    EXPECT_EQ(view.m_formHeadRows, 1);
    EXPECT_EQ(view.m_headRows, 1) << "only notes printed on pre-printed forms count here";
    EXPECT_EQ(view.m_footRows, 0);
    EXPECT_EQ(view.m_structure.m_sTitle, QStringLiteral("测试表"));
}

// The formula calls a fetch function that the test can make fail, so the same form prints once
// with computed totals and once without. The run for all pages takes place before the first page,
// which is why a failure gives one message and not one for each page.
TEST_F(ForthView, PrintedComputedTotalsAreEvaluatedBeforeThePagesAndAFailureIsToldOnce) {
    // "faulty()" answers 0, or fails as the engine does while `faulty` is set.
    const platform::db::DbException engineFault(QStringLiteral("disk I/O error"), QString(),
                                                SQLITE_IOERR);
    bool faulty = false;
    RegisterFetchFunctions(
        this, {u"faulty"},
        [&](CFetchContext&, const QString&, const QString&, QString& result, int& type) {
            if (faulty) throw engineFault;
            result = QStringLiteral("0");
            type = CCaculate::kNumber;
            return 1;
        });
    FormScript::Get().columns = {
        Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT")),
        Column(102, 1010, 2, QStringLiteral("数量/NUMBER/RIGHT")),
        Column(103, 1010, 2, QStringLiteral("单价/NUMBER/RIGHT")),
        Column(100, 1010, 2, QStringLiteral("乘积/NUMBER/RIGHT/22/0/#c2*#c3+faulty()")),
    };
    for (int r = 1; r <= 6; ++r)
        FormScript::Get().rows.push_back(
            {QStringLiteral("r%1").arg(r), QString::number(r), QStringLiteral("10")});
    BoundView* view = OpenInWindow([](BoundView& v) { v.printedLines = 3; });
    ASSERT_NE(view, nullptr);
    auto* document = dynamic_cast<CQvDoc*>(view->GetDocument());
    ASSERT_NE(document, nullptr);
    document->m_entry.bPageSums = 1;
    // The formula works on the totals of all six rows: 21 * 60 = 1260.
    EXPECT_EQ(view->ComputeTotals(Screen())[3], QStringLiteral("1260"));

    // Each page's total row: the formula on the page's sums, 6 × 30 and 15 × 30.
    QStringList pages = PrintPages(QStringLiteral("totals.pdf"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("180"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("450"))) << pages[1].toStdString();
    // No message may be there yet, so the one expected below can only come from the failing print.
    EXPECT_TRUE(messages.Texts().isEmpty());

    // The pages' run fails: told once before the pages, which print without computed totals;
    // nor does the screen show one until the rows are computed again.
    ProgramLastResort lastResort;
    faulty = true;
    // Two lines per page now give three pages, so a message for each page would show up as three.
    view->printedLines = 2;
    pages = PrintPages(QStringLiteral("failed.pdf"));
    // The fault is switched off before the screen total is read, so the empty total there comes
    // from the failure that was kept and not from a new one.
    faulty = false;
    EXPECT_EQ(messages.Texts(), QStringList{EngineFaultTold(engineFault)});
    ASSERT_EQ(pages.size(), 3);
    for (const QString& page : pages) {
        // The total row itself is still printed; only the computed value is missing from it.
        EXPECT_TRUE(page.contains(QStringLiteral("合"))) << page.toStdString();
        // These are the products pages 2 and 3 would show: (3 + 4) * 20 = 140 and (5 + 6) * 20 =
        // 220.
        for (const char* product : {"140", "220"})
            EXPECT_FALSE(page.contains(QLatin1String(product))) << page.toStdString();
    }
    EXPECT_EQ(view->ComputeTotals(Screen())[3], QString());
    UnregisterFetchFunctions(this);
}
