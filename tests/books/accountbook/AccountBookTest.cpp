// The account book opened from template 102: saved parameters, the format, title and columns the
// account gives, the rows of each format with the year's close, the output modes and options of
// the context menu, the voucher lookup and screenshots of the four formats; the book's commands
// chosen in its context menu and its window closed from the File menu.
#include <QFile>
#include <QMenu>

#include "books/BooksCommands.h"
#include "forms/templates/InstalledDocuments.h"
#include "platform/app/FrameworkCommands.h"
#include "tests/books/accountbook/AccountBookFixture.h"
#include "tests/forms/support/FormCells.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

namespace {

// The callback given to Open runs while the parameters can still be changed: it notes the texts
// offered and then picks account 1002, which makes the book a currency one. Closing the window is
// what writes the parameters, so the test reads them back from storage only after the File menu's
// close.
TEST_F(AccountBook, DefaultParametersAndTheirPlaceUnderFormZero) {
    CQvMainFrm* main = ShowMainFrame(app);
    Account("1002", "银行存款", "2", "USD");
    Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('USD','美元','')"));
    QStringList seen;
    CZwSanLDoc* doc = Open([&seen](CZwSanLDoc& d) {
        seen = d.m_params.Texts();
        d.m_accountCode = QStringLiteral("1002");
    });
    ASSERT_NE(doc, nullptr);
    // Nine texts, the third being the account code. It is empty here because the copy was taken
    // before the callback set m_accountCode.
    EXPECT_EQ(seen, QStringList({"01", "12", "", "0", "1", "0", "1", "0", "1"}));
    EXPECT_EQ(doc->Format(), CZwSanLDoc::kCurrency);
    ASSERT_TRUE(PressCommand(main, platform::app::ID_FILE_CLOSE));
    CTextArray saved;
    ReadFormParams(102, 0, saved);
    EXPECT_EQ(saved.Texts(), QStringList({"01", "12", "1002", "0", "1", "0", "1", "0", "1"}));
    // The book was shown in format 2, but its parameters were stored under form 0 and nothing
    // under 2. The account decides the format, so the parameters must be readable before the
    // format is known.
    ReadFormParams(102, 2, saved);
    EXPECT_TRUE(saved.IsEmpty());

    // Reopening reads them; a wrong count of saved texts gives the defaults again.
    QString code;
    CZwSanLDoc* again = Open([&code](CZwSanLDoc& d) { code = d.m_accountCode; });
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(code, "1002");
    // Three texts instead of nine. The set is rejected as a whole: even the usable account code
    // 1002 in third place is dropped and the defaults come back.
    WriteFormParams(102, 0, CTextArray({"03", "04", "1002"}));
    CZwSanLDoc* reset = Open([&seen](CZwSanLDoc& d) { seen = d.m_params.Texts(); });
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(seen, QStringList({"01", "12", "", "0", "1", "0", "1", "0", "1"}));
}

// One table drives the format, title, name, detail mode and auxiliary text from the account code
// alone. The currency and quantity kinds come from the third argument of Account, "2" and "1", and
// the currency's name is looked up in Wbt.
TEST_F(AccountBook, TheAccountDecidesFormatTitleColumnsAndNotes) {
    Account("1001", "现金");
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Account("1002-02", "美元户", "2", "USD");
    Account("1243", "原材料", "1", "吨");
    Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('USD','美元','')"));
    // A code fourteen parts deep that is in no account row. The book must still open, with the
    // title for deep codes and an empty name.
    const QString fourteen = QStringLiteral("1-2-3-4-5-6-7-8-9-10-11-12-13-14");
    // The detail field is the expected m_detailMode: 1 for an account with nothing below it, such
    // as 1001, and 0 where the book sums up, as for 1002 with its sub-accounts or for the pair
    // "1001;1002".
    const struct {
        QString code;
        int format;
        const char* title;
        const char* name;
        int detail;
        const char* aux;
    } cases[] = {
        {"1001", 0, "总 分 类 账", "现金", 1, ""},
        {"1002", 0, "总 分 类 账", "银行存款", 0, ""},
        {"1002-01", 0, "二 级 分 类 账", "银行存款/工行", 1, ""},
        {fourteen, 0, "明 细 账", "", 1, ""},
        {"1001;1002", 0, "总 分 类 账", "", 0, ""},
        {"1002-02", 2, "会 计 账 页", "银行存款/美元户", 1, "美元"},
        {"1243", 1, "会 计 账 页", "原材料", 1, "吨"},
    };
    for (const auto& c : cases) {
        CZwSanLDoc* doc = OpenAccount(c.code);
        ASSERT_NE(doc, nullptr) << c.code.toStdString();
        EXPECT_EQ(doc->Format(), c.format) << c.code.toStdString();
        EXPECT_EQ(doc->m_structure.m_sTitle, QString::fromUtf8(c.title)) << c.code.toStdString();
        EXPECT_EQ(doc->m_accountName, QString::fromUtf8(c.name)) << c.code.toStdString();
        EXPECT_EQ(doc->m_detailMode, c.detail) << c.code.toStdString();
        EXPECT_EQ(doc->m_auxText, QString::fromUtf8(c.aux)) << c.code.toStdString();
    }
    // The foreign-currency book: its columns, head groups and thirteen notes.
    CZwSanLDoc* currency = OpenAccount(QStringLiteral("1002-02"));
    // Count, rate and amount stand side by side for debit, credit and balance. A backslash inside
    // a title marks where it breaks into two lines.
    EXPECT_EQ(ColumnTitles(*currency),
              QStringList({"月", "日", "凭证\\号码", "摘        要", "外币数", "汇  率",
                           "借方发生额", "外币数", "汇  率", "贷方发生额", "余额方向", "外币数",
                           "汇  率", "余      额"}));
    EXPECT_EQ(currency->m_structure.m_notes.GetSize(), 13);
    QString noteText;
    // Notes are found by their key in sNote; sWords is the text shown, which here has taken on the
    // wording for a currency.
    for (const FormHeadNoteRecord& note : currency->m_structure.m_notes)
        if (note.sNote == u"辅助核算类型名") noteText = note.sWords;
    EXPECT_EQ(noteText, "币    种：");
    const QStringList heads = HeadWords(*currency);
    for (const char* word :
         {"2007年", "借        方", "贷        方", "余      额", "方\\向", "金  额", "外币数"})
        EXPECT_TRUE(heads.contains(QString::fromUtf8(word))) << word;
    EXPECT_EQ(currency->m_periodText, "2007 年 01 月至 12 月");

    // The single-entry ledger's book is a "会 计 账 页" whatever its format.
    CZwSanLDoc single;
    // BuildBookTitle is called on a document that was never opened, so module, code and format are
    // its inputs here. In the general ledger a one-part code in format 0 gives "总 分 类 账"; module 2
    // overrides that.
    single.m_nModule = 2;
    single.m_accountCode = QStringLiteral("1");
    single.BuildBookTitle(0);
    EXPECT_EQ(single.m_structure.m_sTitle, "会 计 账 页");
}

// In GBK a Chinese character takes two bytes and an ASCII one takes a single byte, so the limit
// and the cut depend on bytes, not on characters. The first title has 24 bytes and breaks after
// 12, which is six characters.
TEST_F(AccountBook, ColumnTitlesSplitByGbkBytes) {
    CZwSanLDoc doc;
    doc.m_structure.m_nTopNum = 3;
    EXPECT_EQ(doc.SplitColumnTitle(QStringLiteral("一二三四五六七八九十一二")),
              "一二三四五六\\七八九十一二");
    EXPECT_EQ(doc.SplitColumnTitle(QStringLiteral("差旅费ab")), "差旅费ab");          // 8 bytes
    // Half of 11 bytes is 5, which would fall inside the third character, so the break moves back
    // to 4 bytes, after 办公.
    EXPECT_EQ(doc.SplitColumnTitle(QStringLiteral("办公用品费1")), "办公\\用品费1");  // 11 bytes
    // Also 11 bytes, but the leading letter shifts the characters: a运输 is exactly 5 bytes and the
    // break falls there.
    EXPECT_EQ(doc.SplitColumnTitle(QStringLiteral("a运输装卸费")), "a运输\\装卸费");
    // With m_nTopNum at 2 even the 24-byte title stays in one piece.
    doc.m_structure.m_nTopNum = 2;
    EXPECT_EQ(doc.SplitColumnTitle(QStringLiteral("一二三四五六七八九十一二")),
              "一二三四五六七八九十一二");
}

// The same open book is refreshed after each change to the data, so each step builds on the
// entries and files left by the one before.
TEST_F(AccountBook, RowsOfTheAmountBookAndTheYearsClose) {
    Account("1001", "现金");
    Line("20070101", "", "1001", 1, 500);
    Line("20070305", "0001", "1001", 1, 1234567.5);
    Line("20070306", "0002", "1001", -1, 100);
    Line("20070402", "0003", "1001", -1, 50);
    CZwSanLDoc* doc = OpenAccount(QStringLiteral("1001"));
    ASSERT_NE(doc, nullptr);
    // Row 0 is the opening row, so the first entry is row 1.
    const int entry = 1;
    EXPECT_EQ(Cell(*doc, entry, 20), "1234567.5");  // no grouping; the column draws it
    EXPECT_EQ(Cell(*doc, entry, 23), "借");
    // The row also holds the full date and the voucher number in cells of their own, found through
    // DateCell and VoucherCell. The visible columns show month and day separately.
    EXPECT_EQ(doc->m_rows[entry].GetAt(doc->DateCell()), "20070305");
    EXPECT_EQ(doc->m_rows[entry].GetAt(doc->VoucherCell()), "0001");
    const int month = FindMemo(*doc, QStringLiteral("本月合计"));
    const int year = FindMemo(*doc, QStringLiteral("本年累计"));
    ASSERT_GE(month, 0);
    ASSERT_GE(year, 0);
    EXPECT_EQ(Cell(*doc, month, 23), "借");
    // 500 opening + 1234567.5 debit - 100 credit = 1234967.5. April's 50 is not yet in March's
    // total.
    EXPECT_EQ(Cell(*doc, month, 24), "1234967.5");
    // The year-to-date row shows its movements but no direction and no balance.
    EXPECT_EQ(Cell(*doc, year, 20), "1234567.5");
    // March's 100 and April's 50. The opening 500 is likewise missing from the debit side, since
    // it is a balance and not a movement.
    EXPECT_EQ(Cell(*doc, year, 22), "150");
    EXPECT_EQ(Cell(*doc, year, 23), "");
    EXPECT_EQ(Cell(*doc, year, 24), "");
    // There is no 2008 file and no closed year yet, so the balance of 1234917.5 is not carried.
    EXPECT_EQ(FindMemo(*doc, QStringLiteral("结转下年")), -1);

    // With the next year's file the book closes with a carry line: date and memo only.
    QFile next(app.Folder() + QStringLiteral("/2008.kvd"));
    // An empty file will do: its presence in the data folder is what counts.
    ASSERT_TRUE(next.open(QIODevice::WriteOnly));
    next.close();
    ASSERT_TRUE(ChooseContextCommand(View(*doc), ui::ID_REFRESH));
    // The carry line comes last, after the year-to-date row.
    const int carry = doc->GetRowCount() - 1;
    EXPECT_EQ(Row(*doc, carry), "12|31||  结 转 下 年||||");
    EXPECT_EQ(doc->m_rows[carry].GetAt(doc->DateCell()), "20071231");

    // A balance of zero at two decimals gets none.
    Line("20070420", "0004", "1001", -1, 1234917.5 - 0.000001);
    // The entry leaves 1234917.5 - (1234917.5 - 0.000001) = 0.000001, which is 0.00 at two
    // decimals. The 2008 file is still there, so the balance alone keeps the carry line away.
    ASSERT_TRUE(ChooseContextCommand(View(*doc), ui::ID_REFRESH));
    EXPECT_EQ(FindMemo(*doc, QStringLiteral("结转下年")), -1);

    // A quantity book whose balance is 3 tons worth nothing still carries them forward.
    Account("1243", "原材料", "1", "吨");
    // Amount 0 and quantity 3. A check of the amount alone would take this balance for nothing and
    // lose the three tons.
    Line("20070101", "", "1243", 1, 0, 3);
    CZwSanLDoc* quantity = OpenAccount(QStringLiteral("1243"));
    ASSERT_EQ(quantity->Format(), CZwSanLDoc::kQuantity);
    EXPECT_EQ(Cell(*quantity, 0, 34), "3");
    EXPECT_EQ(FindMemo(*quantity, QStringLiteral("结转下年")), quantity->GetRowCount() - 1);

    // Every month closed closes the general ledger's year too, never the single-entry one's.
    QFile::remove(app.Folder() + QStringLiteral("/2008.kvd"));
    // The 2008 file has just been removed, so a yes from YearIsCarriedForward can now come only
    // from the closed months.
    Db().Execute(QStringLiteral("Update SYSTAB Set MM=12"));
    // Called for its effect on the session, since the result is dropped; the check below follows
    // it.
    app.GetSession().GetClosedMonths(1);
    EXPECT_TRUE(doc->YearIsCarriedForward());
    doc->m_nModule = 2;
    EXPECT_FALSE(doc->YearIsCarriedForward());
    // Back to the general ledger, because this same document is refreshed once more below.
    doc->m_nModule = 1;

    // A refresh without records leaves one blank row.
    Db().Execute(QStringLiteral("Delete From P0"));
    ASSERT_TRUE(ChooseContextCommand(View(*doc), ui::ID_REFRESH));
    // Row joins the cells with bars, so a blank row is what is left empty once the bars are
    // removed.
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(Row(*doc, 0).remove(u'|'), "");
}

// An account with a sub-account opens summarised in the automatic mode. The menu commands then
// switch mode and status option on the open book, and the rows are read again after each.
TEST_F(AccountBook, OutputModesAndTheStatusOption) {
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Line("20070101", "", "1002-01", 1, 100);
    Line("20070305", "0001", "1002-01", 1, 20);
    Line("20070305", "0002", "1002-01", 1, 10);
    // The last argument is the voucher's state. With "1" its amount of 5 stays out of the totals
    // until the option takes it in.
    Line("20070306", "0003", "1002-01", 1, 5, 0, "1");  // not reviewed
    CZwSanLDoc* doc = OpenAccount(QStringLiteral("1002"));
    ASSERT_NE(doc, nullptr);
    TestBookView* view = View(*doc);
    EXPECT_EQ(doc->m_detailMode, 0);
    EXPECT_EQ(FindMemo(*doc, QStringLiteral("本月合计")), 1);  // right after the opening row
    // The mode in use is greyed out and the others can be chosen; after the switch below the
    // detail command is the grey one.
    EXPECT_FALSE(view->IsContextCommandEnabled(books::ID_AUTOMATIC_OUTPUT));
    EXPECT_TRUE(view->IsContextCommandEnabled(books::ID_DETAIL_OUTPUT));

    ASSERT_TRUE(ChooseContextCommand(view, books::ID_DETAIL_OUTPUT));
    EXPECT_EQ(doc->m_detailMode, 1);
    // The first entry now stands in row 1, where the month total was.
    EXPECT_EQ(Cell(*doc, 1, 5), "0001");
    EXPECT_FALSE(view->IsContextCommandEnabled(books::ID_DETAIL_OUTPUT));
    // The chosen mode is kept among the parameter texts. The fourth is "0" in the defaults and
    // turns to "1" for detail, while the fifth has its default value.
    EXPECT_EQ(doc->m_params[3], "1");
    EXPECT_EQ(doc->m_params[4], "1");
    QMenu menu;
    auto* cut = menu.addAction(QStringLiteral("剪切"));
    cut->setData(ui::ID_EDIT_CUT);
    // The menu already holds a cut item, yet the book's own items must come out in front of it, as
    // the first four texts show.
    view->AddContextMenuItems(menu);
    QStringList texts;
    for (QAction* action : menu.actions()) texts << action->text();
    EXPECT_EQ(texts.mid(0, 4),
              QStringList({"自动选择输出方式", "输出明细记录", "输出汇总记录", "查凭证"}));

    // 43512 takes the unreviewed voucher in and out at once, with its check mark.
    const auto debitTotal = [doc] {
        // The row is looked up anew at each call, because a refresh may move the month total.
        return Cell(*doc, FindMemo(*doc, QStringLiteral("本月合计")), 20);
    };
    // 20 + 10 = 30; the opening 100 is no movement and the unreviewed 5 is left out.
    EXPECT_EQ(debitTotal(), "30");
    const auto checked = [view] { return ReadContextMenuItem(view, books::ID_FIRST_FLAG).checked; };
    ASSERT_TRUE(ChooseContextCommand(view, books::ID_FIRST_FLAG));
    // 30 + 5 = 35, without a separate refresh command.
    EXPECT_EQ(debitTotal(), "35");
    EXPECT_TRUE(checked());
    ASSERT_TRUE(ChooseContextCommand(view, books::ID_FIRST_FLAG));
    EXPECT_EQ(debitTotal(), "30");
    EXPECT_FALSE(checked());

    // In a quantity book the output modes are not offered.
    Account("1243", "原材料", "1", "吨");
    CZwSanLDoc* quantity = OpenAccount(QStringLiteral("1243"));
    QMenu other;
    View(*quantity)->AddContextMenuItems(other);
    EXPECT_FALSE(other.actions().first()->text().startsWith(QStringLiteral("自动")));
}

// The second argument of OpenAccount asks for the multi-column book of 5501, where each used
// sub-account gets a column on its own side. 5501-02 has no entries and so is the one that hiding
// removes.
TEST_F(AccountBook, MultiColumnBookAfterTheMemoWithEmptyColumnsHidden) {
    Account("5501", "管理费用");
    Account("5501-01", "差旅费", "0", "", 1, 6);
    Account("5501-02", "办公费", "0", "", 1, 6);
    Account("5501-03", "费用转出", "0", "", -1, 6);
    Line("20070305", "0001", "5501-01", 1, 300);
    Line("20070331", "0002", "5501-03", -1, 300);
    CZwSanLDoc* doc = OpenAccount(QStringLiteral("5501"), 1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Format(), CZwSanLDoc::kMultiColumn);
    EXPECT_EQ(doc->m_detailMode, 1);
    // Travel and transfer-out remain; only travel is a debit column. The second count marks where
    // the debit columns end and the credit ones begin.
    EXPECT_EQ(doc->m_multiColumnCount, 2);
    EXPECT_EQ(doc->m_debitColumnCount, 1);
    EXPECT_EQ(ColumnTitles(*doc), QStringList({"月", "日", "凭证\\号码", "摘        要", "差旅费",
                                               "费用转出", "余额方向", "余      额"}));
    const QStringList heads = HeadWords(*doc);
    EXPECT_TRUE(heads.contains("借     方"));
    EXPECT_TRUE(heads.contains("贷     方"));
    EXPECT_FALSE(heads.contains("办公费"));
    // Head cells count columns from 1: four fixed columns, travel at 5, transfer-out at 6, and the
    // balance group starts at 7 with its direction. They must move left along with the columns
    // when one is hidden.
    for (const FormHeadCellRecord& cell : doc->m_structure.m_headCells) {
        if (cell.sWords == u"费用转出") {
            EXPECT_EQ(cell.nCol1, 6);
        }
        if (cell.sWords == u"余  额") {
            EXPECT_EQ(cell.nCol1, 7);
        }
    }
    EXPECT_EQ(Cell(*doc, 0, 5), "0001");
    // Row cells count from 0, so 4 is the fifth column, travel. The credit of 300 appears in cell
    // 5 as a plain 300, because that column is itself on the credit side.
    EXPECT_EQ(doc->m_rows[0].GetAt(4), "300");
    EXPECT_EQ(doc->m_rows[1].GetAt(5), "300");

    // Without hiding, the unused debit-side column stands between them.
    doc->m_hideEmptyColumns = 0;
    ASSERT_TRUE(ChooseContextCommand(View(*doc), ui::ID_REFRESH));
    EXPECT_EQ(doc->m_multiColumnCount, 3);
    EXPECT_EQ(doc->m_debitColumnCount, 2);
    EXPECT_EQ(ColumnTitles(*doc).mid(4, 3), QStringList({"差旅费", "办公费", "费用转出"}));
    // The layout stored for format 9 never holds the columns of one account.
    CFormStructure stored;
    // Read through a separate structure, so the database answers and not the open document. The
    // live layout has 4 + 3 + 2 = 9 columns at this point, so a stored count of 8 shows that it
    // was not written back.
    stored.SetKey(&Db(), 102, 9);
    stored.Load();
    stored.LoadColumns();
    EXPECT_EQ(stored.m_columns.GetSize(), 8);
    QWidget* window = doc->GetViews().front()->window();
    window->resize(1100, 420);
    ExpectScreenshot(window, QStringLiteral("account-book-format-9"));

    // Each number of columns keeps its own widths: 3 columns are 12, 2 columns are 11.
    TestBookView* view = View(*doc);
    // The mode is nine more than the number of account columns, 9 + 3 = 12, and serves as the key
    // under which widths are stored.
    EXPECT_EQ(view->m_style.FieldMode, "12");
    std::vector<int> wide(size_t(doc->m_nShownColumns), 9);
    // Width 9 is a marker, saved under mode 12 only. Hiding switches to mode 11, which must not
    // show it, and unhiding must bring it back from storage.
    view->m_style.SetColumnWidths(wide);
    view->m_style.Save(Db(), view->m_nPrintStyleNo, QStringLiteral("12"));
    doc->m_hideEmptyColumns = 1;
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_REFRESH));
    EXPECT_EQ(view->m_style.FieldMode, "11");
    EXPECT_NE(view->m_style.ColumnWidths.GetAt(0), 9);
    doc->m_hideEmptyColumns = 0;
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_REFRESH));
    EXPECT_EQ(view->m_style.ColumnWidths.GetAt(0), 9);
}

TEST_F(AccountBook, VoucherLookupOpensTheVoucherOfTheRowsMonth) {
    InstallDocument(
        100, [] { return new VoucherStandIn; }, [] { return new CForthView; });
    Account("1001", "现金");
    Line("20070101", "", "1001", 1, 500);
    Line("20070305", "0007", "1001", 1, 10);
    Line("20071105", "0012", "1001", 1, 10);
    CQvMainFrm* main = ShowMainFrame(app);  // the book opens where a person clicks it
    CZwSanLDoc* doc = OpenAccount(QStringLiteral("1001"));
    ASSERT_NE(doc, nullptr);
    TestBookView* view = View(*doc);
    ASSERT_TRUE(ClickFormCell(*view, 0, 0));
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LOOK_UP).enabled);  // the opening row
    // The parameter is the month of the row's date, an underscore and the voucher number: 20070305
    // with 0007 gives "03_0007". Two different months show that it comes from the row and not from
    // the book's period.
    for (const auto& [voucher, parameter] : {std::pair{"0007", "03_0007"}, {"0012", "11_0012"}}) {
        // The row is searched for by its voucher cell, since total rows stand between the entries
        // of different months. The assertion after the loop stops the test if no row matched.
        int row = 0;
        while (row < doc->GetRowCount() && Cell(*doc, row, 5) != QLatin1String(voucher)) ++row;
        ASSERT_LT(row, doc->GetRowCount());
        ASSERT_TRUE(ClickFormCell(*view, row, 0));
        ASSERT_TRUE(ReadContextMenuItem(view, ui::ID_LOOK_UP).enabled);
        VoucherStandIn::opened.clear();
        ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LOOK_UP));
        EXPECT_EQ(VoucherStandIn::opened, QStringList{QString::fromLatin1(parameter)});
        // The voucher's window closed from the 文件 menu, the book is in front again.
        ASSERT_NE(main->GetActiveView(), static_cast<platform::app::View*>(view));
        ASSERT_TRUE(PressCommand(main, platform::app::ID_FILE_CLOSE));
        // Retried for a while, because the book may come to the front only after pending events
        // have run.
        QTRY_COMPARE(main->GetActiveView(), static_cast<platform::app::View*>(view));
    }
    // Not without the right to the vouchers, nor in the single-entry ledger.
    doc->m_nModule = 2;
    EXPECT_FALSE(view->IsContextCommandEnabled(ui::ID_LOOK_UP));
    // The module is set back first, so that the next refusal can come from the missing right
    // alone.
    doc->m_nModule = 1;
    GrantRights({"0101"});
    EXPECT_FALSE(view->IsContextCommandEnabled(ui::ID_LOOK_UP));
}

// One account for each of three formats, each with an opening row and one entry. Both currency
// lines work out at the same rate, 8270 / 1000 = 827 / 100 = 8.27, while the materials cost 300 a
// ton, 3000 / 10 and 600 / 2.
TEST_F(AccountBook, ScreenshotsOfTheFormats) {
    Account("1001", "现金");
    Account("1002", "银行存款");
    Account("1002-01", "美元户", "2", "USD");
    Account("1243", "原材料", "1", "吨");
    Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('USD','美元','')"));
    Line("20070101", "", "1001", 1, 500);
    Line("20070305", "0001", "1001", -1, 120.5, 0, "4", QStringLiteral("购办公用品"));
    Line("20070101", "", "1002-01", 1, 8270, 1000);
    Line("20070306", "0002", "1002-01", -1, 827, 100, "4", QStringLiteral("付货款"));
    Line("20070101", "", "1243", 1, 3000, 10);
    Line("20070307", "0003", "1243", 1, 600, 2, "4", QStringLiteral("购入"));
    for (const auto& [code, name] : {std::pair{"1001", "account-book-format-0"},
                                     {"1243", "account-book-format-1"},
                                     {"1002-01", "account-book-format-2"}}) {
        CZwSanLDoc* doc = OpenAccount(QString::fromLatin1(code));
        ASSERT_NE(doc, nullptr);
        QWidget* window = doc->GetViews().front()->window();
        // A fixed size, since the picture depends on the window's size.
        window->resize(1200, 420);
        ExpectScreenshot(window, QString::fromLatin1(name));
    }
}

}  // namespace
