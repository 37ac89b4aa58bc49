// The generic form document on its own: layout with defaults and visibility, computed columns
// through the application's calculator, number formats, rows, titles and the save question.

#include <QDir>

#include "core/data/ParamRow.h"
#include "core/formula/RelationCalculator.h"
#include "platform/app/Message.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/shell/support/FetchRunProbe.h"

using namespace platform::app;

namespace {

// The tests write a form into FormScript, open a document from it and look at the rows, the stored
// layout or the messages. A document takes its columns and rows while it opens, so the script must
// be complete before Open is called.
class QvDocTest : public FormsFixture {
protected:
    std::unique_ptr<TestFormDoc> Open() { return OpenVoucherForm(); }
    static QStringList Cells(const CTextArray& row) { return row.Texts(); }
};

// A range turns into a sum of its columns. The parentheses keep it together: without them
// "#c1:2*#c3:4" would multiply only the two middle columns.
TEST(ExpandColumnRangesTest, RangesAreWrittenOut) {
    EXPECT_EQ(ExpandColumnRanges(QStringLiteral("#c2:4+1")), QStringLiteral("(#c2+#c3+#c4)+1"));
    // A range that ends before it starts shrinks to its end column.
    EXPECT_EQ(ExpandColumnRanges(QStringLiteral("#c5:3")), QStringLiteral("(#c3)"));
    EXPECT_EQ(ExpandColumnRanges(QStringLiteral("#c1:2*#c3:4")),
              QStringLiteral("(#c1+#c2)*(#c3+#c4)"));
    // Only a colon between column numbers makes a range; the one after "#a" stays, and so does one
    // without an end in the next check.
    EXPECT_EQ(ExpandColumnRanges(QStringLiteral("iif(#a:1,2)")), QStringLiteral("iif(#a:1,2)"));
    EXPECT_EQ(ExpandColumnRanges(QStringLiteral("#c1:")), QStringLiteral("#c1:"));
}

TEST_F(QvDocTest, ADefaultLayoutIsStoredOnFirstOpenWithHeadCellsPerShownColumn) {
    // Three columns, of which the middle one, 2 instead of a value over 100, starts out hidden. In
    // the last, 1414 gives both the shown and the edit width of 14.
    FormScript::Get().columns = {Column(101, 1210, 2, QStringLiteral("日期/STRING/LEFT")),
                                 Column(2, 1010, 2, QStringLiteral("隐藏/STRING/LEFT")),
                                 Column(103, 1414, 2, QStringLiteral("金额/NUMBER/RIGHT"))};
    FormHeadNoteRecord note;
    note.Set(0, 1, 1020, 1, 1, QStringLiteral("单位"), QString());
    FormScript::Get().notes = {note};
    auto document = Open();
    EXPECT_EQ(document->m_nShownColumns, 2);
    // The entries count from zero over all columns: the second shown column is the third of the
    // form.
    EXPECT_EQ(document->m_shownColumns.GetAt(1), 2);
    EXPECT_EQ(document->m_shownWidths.GetAt(1), 14);
    EXPECT_EQ(document->m_editWidths.GetAt(2), 14);
    EXPECT_EQ(document->m_totalKinds.GetAt(2), 1);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where nFlag=201")), 1);
    // The hidden column is stored too, hence three rows for two shown columns.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormFormula Where nFlag=201")), 3);
    EXPECT_EQ(QuerySingleText(
                  Db(), QStringLiteral("Select Trim(sWords) From QvFormTopWord Where nCol1=2")),
              QStringLiteral("金额"));
    // Two head-note rows, the system note on the second.
    ASSERT_EQ(document->m_headNoteIndexes.size(), 2);
    EXPECT_EQ(document->m_headNoteIndexes[1].GetSize(), 1);
    EXPECT_EQ(document->m_headNoteFlags.GetAt(1), QStringLiteral("0"));
    QString text, type;
    int width = 0, decimals = -1;
    // Written as a cell of the second head-note row; further down GetNoteText finds the same text
    // by the name of the note, 单位.
    document->SetCellText(1, 0, QStringLiteral("HEAD"), QStringLiteral("某公司"));
    document->GetCellText(1, 0, QStringLiteral("HEAD"), text, type, width, decimals);
    EXPECT_EQ(text, QStringLiteral("某公司"));
    EXPECT_EQ(type, QStringLiteral("STRING"));
    EXPECT_EQ(width, 10);
    EXPECT_EQ(decimals, 0);
    // For body cells the column counts the shown ones only: 1 is 金额, not the hidden column, as its
    // type, width and decimals show.
    document->GetCellText(0, 1, QStringLiteral("TEXT"), text, type, width, decimals);
    EXPECT_EQ(type, QStringLiteral("NUMBER"));
    EXPECT_EQ(width, 14);
    EXPECT_EQ(decimals, 2);
    EXPECT_TRUE(document->GetNoteText(QStringLiteral("单位"), text));
    EXPECT_EQ(text, QStringLiteral("某公司"));
    // An unknown name is reported by the return value.
    EXPECT_FALSE(document->GetNoteText(QStringLiteral("无"), text));
    // The argument counts from one, the answer from zero. Column 3 is second among the shown ones,
    // giving 1; the hidden column 2 gives -1 here, while GetColumnIndex, which counts hidden
    // columns too, finds it at 1.
    EXPECT_EQ(document->GetShownColumnIndex(3), 1);
    EXPECT_EQ(document->GetShownColumnIndex(2), -1);
    EXPECT_EQ(document->GetColumnIndex(2), 1);

    // The second opening reads the stored layout, not the defaults.
    FormScript::Get().columns.clear();
    // The script has no columns any more, so the two that are shown can only come from the
    // database. The count below shows that opening again adds no second row.
    auto again = Open();
    EXPECT_EQ(again->m_nShownColumns, 2);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where nFlag=201")), 1);
}

TEST_F(QvDocTest, AllColumnsHiddenStillShowsOneAndNoColumnsStoresNothing) {
    FormScript::Get().columns = {Column(101, 1010, 0, QStringLiteral("甲")),
                                 Column(102, 1010, 0, QStringLiteral("乙"))};
    FormScript::Get().visibility = [](CFormStructure&, int) { return 0; };
    auto document = Open();
    // Columns marked as shown are hidden all the same when the callback answers 0.
    EXPECT_EQ(document->m_nShownColumns, 0);  // every answer hides, none keeps
    // Column 1 is hidden but left to the user: it is the one made shown.
    FormScript::Get().columns = {Column(1, 1010, 0, QStringLiteral("甲")),
                                 Column(2, 1010, 0, QStringLiteral("乙"))};
    FormScript::Get().visibility = [](CFormStructure&, int column) { return column == 1 ? 2 : 0; };
    // A stored layout takes precedence over the defaults, so it has to go before the new columns
    // can have an effect.
    Db().Execute(QStringLiteral("Delete From QvFormList"));
    document = Open();
    EXPECT_EQ(document->m_nShownColumns, 1);
    // Counted from zero, so this is the second column, 乙.
    EXPECT_EQ(document->m_shownColumns.GetAt(0), 1);

    Db().Execute(QStringLiteral("Delete From QvFormList"));
    // With the formulas gone as well, neither the script nor the database can supply a column.
    Db().Execute(QStringLiteral("Delete From QvFormFormula"));
    FormScript::Get().columns.clear();
    document = Open();
    EXPECT_EQ(document->m_nShownColumns, 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList")), 0);
    // Even a form without columns keeps one row.
    ASSERT_EQ(document->m_rows.GetSize(), 1);
}

// Formulas without a label run first, then those labelled 1, then 2, whatever their place in the
// row. In the first row 金额 is 1000 * 2 = 2000, 税 takes a tenth of it, 200, and 合计, though it
// stands further left, adds both to 2200.
TEST_F(QvDocTest, FormulasRunByLabelAndSeeEarlierResultsOfTheRow) {
    FormScript::Get().columns = {
        Column(101, 1010, 2, QStringLiteral("数量/NUMBER/RIGHT")),
        Column(102, 1010, 2, QStringLiteral("单价/NUMBER/RIGHT")),
        Column(100, 1010, 2, QStringLiteral("合计/NUMBER/RIGHT/12/0/2:#c4+#c5")),
        Column(100, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT/12/0/#c1*#c2")),
        Column(100, 1010, 2, QStringLiteral("税/NUMBER/RIGHT/12/0/1:#c4*0.1 // 税率")),
        Column(100, 1010, 2, QStringLiteral("区间/NUMBER/RIGHT/12/0/#c1:2")),
        // "@04" stands for the formula of the fourth column.
        Column(100, 1010, 2, QStringLiteral("加一/NUMBER/RIGHT/12/0/@04+1")),
    };
    // The grouping comma must not stop the value from being read as 1000, and the text itself
    // stays as it was.
    FormScript::Get().rows = {{"1,000", "2"}, {"3", "4"}};
    auto document = Open();
    document->EvaluateFormulas();
    EXPECT_EQ(Cells(document->m_rows[0]).mid(0, 7),
              (QStringList{"1,000", "2", "2200", "2000", "200", "1002", "2001"}));
    // The second row starts afresh from 3 and 4: 12, then 1.2, then 13.2. "@04+1" becomes
    // "#c1*#c2+1", which is 13.
    EXPECT_EQ(Cells(document->m_rows[1]).mid(2, 5), (QStringList{"13.2", "12", "1.2", "7", "13"}));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(QvDocTest, TheRowsFormulasFetchInOneRun) {
    // Every row's formulas fetch through one calculator, in one run from the first row to the
    // last, so that a module's fetches can share what they read.
    FetchRunProbe probe(QStringLiteral("7"));
    FormScript::Get().columns = {
        Column(101, 1010, 2, QStringLiteral("甲/NUMBER/RIGHT")),
        Column(100, 1010, 2, QStringLiteral("乙/NUMBER/RIGHT/12/0/qs()+#c1")),
    };
    FormScript::Get().rows = {{"1"}, {"2"}};
    auto document = Open();
    // Drops whatever was recorded while the form opened, leaving the events of the call below.
    probe.events.clear();
    document->EvaluateFormulas();
    // One begin and one end enclose the fetches of both rows. A run for each row would show two
    // pairs.
    EXPECT_EQ(probe.events, (std::vector<QString>{"begin", "qs", "qs", "end"}));
    EXPECT_EQ(Cells(document->m_rows[1]).mid(0, 2), (QStringList{"2", "9"}));
}

// The quote in the last formula is never closed, so the slashes after it do not start a comment
// and the formula is refused. All formulas are looked at before any is run: 乙 has a valid one and
// still keeps its text.
TEST_F(QvDocTest, AFormulaWithABrokenCommentEvaluatesNothing) {
    FormScript::Get().columns = {
        Column(101, 1010, 2, QStringLiteral("甲/NUMBER/RIGHT")),
        Column(100, 1010, 2, QStringLiteral("乙/NUMBER/RIGHT/12/0/#c1*2")),
        Column(100, 1010, 2, QStringLiteral("丙/NUMBER/RIGHT/12/0/#c1+\"半//句")),
    };
    FormScript::Get().rows = {{"5", "原样", "原样"}};
    auto document = Open();
    document->EvaluateFormulas();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("栏公式：“#c1+\"半//句”出错！")});
    EXPECT_EQ(Cells(document->m_rows[0]).mid(0, 3), (QStringList{"5", "原样", "原样"}));

    // Without rows nothing is evaluated and nothing is said.
    messages.Clear();
    FormScript::Get().rows.clear();
    // The refused formula is still in the script, so the silence is due to the missing rows. This
    // document is put together by hand; its flag is set first because the stored definition is
    // looked up by it.
    auto empty = std::make_unique<TestFormDoc>();
    empty->m_nFlag = 201;
    empty->InitDocument();
    empty->LoadFormDefinition();
    empty->EvaluateFormulas();
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// The -4 in the column text shifts the point four places, so 12345 becomes 1.2345, and the
// decimals of the column then leave 1.23 in the second. Zero and text that is no number become
// blank, trailing zeros go, and the STRING column keeps its comma.
TEST_F(QvDocTest, NumbersAreScaledAndCutToTheirDecimals) {
    FormScript::Get().columns = {Column(101, 1010, 4, QStringLiteral("甲/NUMBER/RIGHT/10/-4")),
                                 Column(102, 1010, 2, QStringLiteral("乙/NUMBER/RIGHT/10/-4")),
                                 Column(103, 1010, 2, QStringLiteral("丙/NUMBER/RIGHT")),
                                 Column(104, 1010, 2, QStringLiteral("丁/STRING/LEFT"))};
    FormScript::Get().rows = {{"12345", "12345", "1,234,567.5", "1,2"}, {"0", "abc", "2.000", ""}};
    auto document = Open();
    document->FormatNumbers();
    EXPECT_EQ(Cells(document->m_rows[0]).mid(0, 4),
              (QStringList{"1.2345", "1.23", "1234567.5", "1,2"}));
    EXPECT_EQ(Cells(document->m_rows[1]).mid(0, 3), (QStringList{"", "", "2"}));
}

TEST_F(QvDocTest, InsertAndMoveRowsKeepTheirInvariants) {
    FormScript::Get().columns = {Column(101, 1010, 0, QStringLiteral("甲"))};
    FormScript::Get().rows = {{"a"}, {"b"}, {"c"}, {"d"}};
    auto document = Open();
    document->InsertRows(2);
    EXPECT_EQ(document->GetRowCount(), 6);
    // Asks for far more rows to be taken away than there are. One blank row always remains.
    document->InsertRows(-100);
    ASSERT_EQ(document->GetRowCount(), 1);
    EXPECT_EQ(document->m_rows[0].GetAt(0), QString());
    // The row flags have to keep step with the rows, after a move as well.
    EXPECT_EQ(document->m_rowFlags.GetSize(), 1);

    // The count tells how many rows open at the position and how many go after the target; a
    // negative one works the other way round. The total of four never changes. With 0, 0, 2 the
    // rows b and c go and two blank ones open above a, leaving d last.
    struct MoveCase {
        int position, target, count;
        QStringList expected;
    };
    const MoveCase cases[] = {
        {1, 2, 1, {"a", "", "b", "c"}},   // opens a row at 1, the row after 2 goes
        {0, 0, 2, {"", "", "a", "d"}},    // two rows after 0 go, two open at the top
        {3, 0, -1, {"a", "", "c", "d"}},  // one opens after 0, the row at 2 goes
        {2, 3, 5, {"a", "b", "c", "d"}},  // nothing follows the target: nothing moves
        {1, 1, 0, {"a", "b", "c", "d"}},
    };
    for (const MoveCase& c : cases) {
        // A move changes the rows, so each case gets its own document.
        FormScript::Get().rows = {{"a"}, {"b"}, {"c"}, {"d"}};
        auto moved = Open();
        moved->MoveRows(c.position, c.target, c.count);
        QStringList cells;
        for (int r = 0; r < moved->GetRowCount(); ++r) cells << moved->m_rows[r].GetAt(0);
        EXPECT_EQ(cells, c.expected) << c.position << ',' << c.target << ',' << c.count;
        EXPECT_EQ(moved->m_rowFlags.GetSize(), 4);
    }
}

// The limit is 30 bytes in GBK, where a Chinese character takes two. One byte more, and the title
// is cut to 27 bytes, "a" and 13 characters, to which three dots are added, making 30 again.
TEST_F(QvDocTest, TitlesAreCutByGbkBytes) {
    auto document = std::make_unique<TestFormDoc>();
    const QString thirty = QStringLiteral("一二三四五六七八九十一二三四五");  // 30 bytes
    document->m_entry.sName = thirty;
    document->SetTitle(QString());
    EXPECT_EQ(document->GetTitle(), thirty);
    document->m_entry.sName = QStringLiteral("a") + thirty;  // 31 bytes
    // The argument has no effect on the title, which is made from the name of the entry.
    document->SetTitle(QStringLiteral("ignored"));
    EXPECT_EQ(document->GetTitle(),
              QStringLiteral("a一二三四五六七八九十一二三") + QStringLiteral("..."));
    // The file name takes this title, not the entry's name used above.
    document->m_structure.m_sTitle = QStringLiteral("月报");
    EXPECT_TRUE(document->GetTextFileName().endsWith(QStringLiteral("/月报.TXT")));
}

// SaveModified returns whether the caller may go on. Cancel and a failed save say no, a successful
// save and the answer No say yes. There is no question while the form is read-only or has nothing
// to save.
TEST_F(QvDocTest, TheSaveQuestionAndItsAnswers) {
    auto document = std::make_unique<TestFormDoc>();
    EXPECT_TRUE(document->SaveModified());  // read-only: no question
    FormScript::Get().readOnly = false;
    EXPECT_TRUE(document->SaveModified());  // nothing to save
    FormScript::Get().savePrompt = true;
    // The answers are used up in this order, one for each of the four calls below.
    messages.Answer(IDCANCEL).Answer(IDYES).Answer(IDYES).Answer(IDNO);
    EXPECT_FALSE(document->SaveModified());
    FormScript::Get().saveSucceeds = false;
    EXPECT_FALSE(document->SaveModified());
    FormScript::Get().saveSucceeds = true;
    EXPECT_TRUE(document->SaveModified());
    EXPECT_TRUE(document->SaveModified());
    // The failed attempt counts too; Cancel and No never reach the save.
    EXPECT_EQ(FormScript::Get().saves, 2);
    ASSERT_EQ(messages.Shown().size(), 4u);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("当前文档已发生了变化，存盘吗？"));
    EXPECT_EQ(messages.Shown()[0].buttons, MB_YESNOCANCEL);
}

// Each value is stored behind its position, padded with blanks to three places: "01" at position 0
// becomes "  001". Blanks sort before digits, so text order is also the order of the parameters,
// with 10 after 9.
TEST_F(QvDocTest, ParametersAreStoredInOrderUnderTheForm) {
    // The empty value has to keep its place between the others, and the single quote must survive
    // its way through the SQL text.
    WriteFormParams(201, 3,
                    CTextArray{QStringLiteral("01"), QString(), QStringLiteral("1001'现金")});
    EXPECT_EQ(QuerySingleText(*app.GetParamDatabase(),
                              QStringLiteral("Select Min(CsVal) From SysCsTab Where Cs=9000 And "
                                             "CsN=201 And CsNa='3'")),
              QStringLiteral("  001"));
    CTextArray params;
    ReadFormParams(201, 3, params);
    EXPECT_EQ(params.Texts(), (QStringList{"01", "", "1001'现金"}));
    // A shorter list replaces the old one entirely; leftovers of the three values would show up in
    // the next read.
    WriteFormParams(201, 3, CTextArray{QStringLiteral("12")});
    ReadFormParams(201, 3, params);
    EXPECT_EQ(params.Texts(), QStringList{"12"});
}

}  // namespace
