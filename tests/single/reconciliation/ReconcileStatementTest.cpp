// The reconciliation statement (template 129): conditions from dialog 882 kept as the template's
// parameters, the two halves side by side under their two-row heads, the notes and refresh.

#include <QLineEdit>

#include "platform/app/CommandAction.h"
#include "shell/app/SystemCommands.h"
#include "single/SingleCommands.h"
#include "single/reconciliation/QvxmDoc4.h"
#include "single/reconciliation/QvxmView4.h"
#include "single/reconciliation/XmReconcileDlg.h"
#include "tests/single/support/SingleFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

namespace {

// The tests go through the module's own way of opening template 129, so the dialog, the saved
// parameters and the computed document are exercised together. Open runs the dialog and returns
// the document; Rows turns that document into text for comparison.
class ReconcileStatementTest : public SingleFixture {
protected:
    void SetUp() override {
        SingleFixture::SetUp();
        AddAccount(QStringLiteral("1002"));
        // The blank mark makes this the opening amount of 1000. The row marked 0 takes 40 off, so
        // the account's own balance is 960; the row marked 1 is known to the other side alone and
        // brings it to 970. The other side starts from the balance typed in the dialog: 7.5 less
        // the 40 it has not recorded gives -32.5.
        AddRow(QStringLiteral("1002"), QStringLiteral("20070101"), QStringLiteral(" "), 1, 1000);
        AddRow(QStringLiteral("1002"), QStringLiteral("20070304"), QStringLiteral("1"), 1, 10);
        AddRow(QStringLiteral("1002"), QStringLiteral("20070306"), QStringLiteral("0"), -1, 40);
    }
    // Opens the statement, giving dialog 882 to `drive`, which must close it.
    CQvxmDoc4* Open(const std::function<void(CXmReconcileDlg&)>& drive) {
        // The pointer stays null unless the form opens as this document class, which is how a
        // cancelled dialog shows itself to the caller.
        CQvxmDoc4* doc = nullptr;
        WithModalDialog(
            [&] { doc = dynamic_cast<CQvxmDoc4*>(Single().OpenForm(129, 0, CTextArray())); },
            [&](QWidget* window) {
                auto* dialog = qobject_cast<CXmReconcileDlg*>(window);
                ASSERT_NE(dialog, nullptr);
                drive(*dialog);
            });
        return doc;
    }
    static void Type(CXmReconcileDlg& dialog, int id, const QString& text) {
        qobject_cast<QLineEdit*>(Control(&dialog, id))->setText(text);
    }
    // Only the shown columns are joined, six cells to a row, three for each half. An empty cell
    // still leaves its bar, so a line that starts with a bar has no date on the left.
    static QStringList Rows(const CQvxmDoc4& doc) {
        QStringList rows;
        for (int r = 0; r < doc.GetRowCount(); ++r) {
            QStringList cells;
            for (int p = 0; p < doc.m_nShownColumns; ++p) cells << doc.m_rows[r].GetAt(p);
            rows << cells.join(u'|');
        }
        return rows;
    }
};

TEST_F(ReconcileStatementTest, SavedConditionsOfAnotherYearAreOfferedAsSaved) {
    // Nine values are saved but the dialog takes eight, so the ninth must not appear among the
    // texts it offers.
    WriteFormParams(129, 0,
                    CTextArray({"2006", "03", "01", "2006", "03", "31", "1002", "7.5", "extra"}));
    QStringList offered;
    QStringList refused;
    CQvxmDoc4* doc = Open([&](CXmReconcileDlg& dialog) {
        offered = dialog.GetTexts();
        // The first OK is refused because March 2006 lies before the open year, and the dialog
        // stays open. The message is copied at once, so it is known to belong to this click.
        ClickButton(&dialog, CXmReconcileDlg::kOk);
        refused = messages.Texts();
        Type(dialog, CXmReconcileDlg::kStartYear, QStringLiteral("2007"));
        // Both years are corrected: with the start alone changed, the end of 2006.03.31 would lie
        // before it.
        Type(dialog, CXmReconcileDlg::kEndYear, QStringLiteral("2007"));
        ClickButton(&dialog, CXmReconcileDlg::kOk);
    });
    EXPECT_EQ(offered, (QStringList{"2006", "03", "01", "2006", "03", "31", "1002", "7.5"}));
    EXPECT_EQ(refused, QStringList{"起始时间小于本年度的年初日，请重输!"});
    ASSERT_NE(doc, nullptr);
    // The grid shows the amounts with their decimals; the rows hold them without trailing zeros.
    EXPECT_EQ(Rows(*doc), (QStringList{
                              "|调节前本账户余额|960||调节前对方账户余额|7.5",
                              "|加：未达收入|10||加：未达收入|",
                              "2007.03.04|摘要|10||减：未达支出|40",
                              "|减：未达支出||2007.03.06|摘要|40",
                              "|调节后本账户余额|970||调节后对方账户余额|-32.5",
                          }));
    // Parameter 0 is the start year and 7 the balance. Joined as 2007 and 7.5 they show that the
    // document keeps the corrected conditions, not the saved ones of 2006.
    EXPECT_EQ(doc->m_params.GetAt(0) + doc->m_params.GetAt(7), QStringLiteral("20077.5"));
    EXPECT_EQ(doc->m_periodText, QStringLiteral("2007年03月01日至2007年03月31日"));
    auto* view = dynamic_cast<CQvxmView4*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    FormHeadNoteRecord note;
    note.sNote = QStringLiteral("账户名称");
    // The view looks up the note by its name and puts the account's name, not its code, into the
    // words.
    view->FillNoteText(note);
    EXPECT_EQ(note.sWords, QStringLiteral("名1002"));
    QStringList heads;
    // Each head cell is written as first row, last row and words. The two account titles stand in
    // row 1 and the three column titles of each half in row 2.
    for (const FormHeadCellRecord& cell : doc->m_structure.m_headCells)
        heads << QStringLiteral("%1-%2:%3").arg(cell.nRow1).arg(cell.nRow2).arg(cell.sWords);
    EXPECT_EQ(heads, (QStringList{"1-1:本 账 账 户", "2-2:日期", "2-2:摘     要", "2-2:金  额",
                                  "1-1:对 账 账 户", "2-2:日期", "2-2:摘     要", "2-2:金  额"}));
    for (int c = 0; c < doc->m_structure.m_columns.GetSize(); ++c)
        EXPECT_EQ(doc->GetColumnVisibility(doc->m_structure, c), 1) << c;
    // A date column holds a whole "2007.03.04": printed narrower, the day would be cut off.
    for (int shown : {0, 3})
        EXPECT_GE(doc->m_shownWidths.GetAt(shown), int(Rows(*doc)[2].section(u'|', 0, 0).size()))
            << shown;
    EXPECT_FALSE(view->IsContextCommandEnabled(ui::ID_LIST_DOWN));

    // Refresh computes again from the same conditions.
    AddRow(QStringLiteral("1002"), QStringLiteral("20070307"), QStringLiteral("1"), -1, 5);
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_REFRESH));
    // The new row marked 1 is an outgoing 5 that only the other side has, so the own balance falls
    // from 970 to 965 while the other half keeps -32.5.
    EXPECT_EQ(Rows(*doc).last(), QStringLiteral("|调节后本账户余额|965||调节后对方账户余额|-32.5"));
    // The module's keys reach the chart and the stepping commands from anywhere in the frame.
    QStringList keys;
    // The outer loop fixes the order of the keys. Actions without a shortcut are passed over,
    // since one command may have several actions; a second action with a shortcut would add its
    // key again and fail the comparison.
    for (int id : {shell::ID_SINGLE_ENTRY_ACCOUNTS, single::ID_PREVIOUS_DAY, single::ID_NEXT_DAY})
        for (QAction* action : view->window()->findChildren<QAction*>())
            if (platform::app::CommandIdOf(action) == id && !action->shortcut().isEmpty())
                keys << action->shortcut().toString();
    EXPECT_EQ(keys, (QStringList{"F2", "Ctrl+PgUp", "Ctrl+PgDown"}));
    view->window()->resize(900, 400);
    ExpectScreenshot(view->window(), QStringLiteral("single_129_reconciliation"));
}

TEST_F(ReconcileStatementTest, DefaultConditionsCoverTheYearAndCancelOpensNothing) {
    QStringList offered;
    CQvxmDoc4* doc = Open([&](CXmReconcileDlg& dialog) {
        // The texts are read before the click, while the dialog is still open. With nothing saved
        // by this test they are the whole open year, no account and a balance of 0.
        offered = dialog.GetTexts();
        ClickButton(&dialog, platform::app::IDCANCEL);
    });
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(offered, (QStringList{"2007", "01", "01", "2007", "12", "31", "", "0"}));
}

}  // namespace
