// The report module's formula functions through the application calculator, without an
// application.

#include "report/variables/VariableSet.h"
#include "tests/report/model/support/CalculatorYearFile.h"

namespace {

// Each test gets a fresh calculator from the base fixture, so a default report set in one test is
// unknown to the next.
class ReportFunctionsTest : public CalculatorYearFile {
protected:
    void SetUp() override {
        CalculatorYearFile::SetUp();
        // The tests evaluate #k, #u and #y without defining them, and the base fixture adds no
        // variables of its own.
        AppendReportDefaults(calculator.m_variables);
    }
    // The report being calculated: three rows of two columns.
    void SetDefault(const QString& name = QStringLiteral("/x/2007.kvd\\12\\3")) {
        // The texts fill the grid row by row: A1 is 1, B1 is 2, row 2 is empty, A3 is x and B3 is
        // 4.5. The sums expected below rest on this layout.
        calculator.m_defaultReport.Set(name, 3, 2,
                                       {QStringLiteral("1"), QStringLiteral("2"), QString(),
                                        QString(), QStringLiteral("x"), QStringLiteral("4.5")});
    }
};

TEST_F(ReportFunctionsTest, SumsAndCountsClipAndOrderTheirRanges) {
    SetDefault();
    // Every cell adds its own digit, so a sum tells which cells went into it: A1 is 1, B1 is 10,
    // A2 is 100 and B2 is 1000, and f2 holds twice each.
    const QString f1 = MakeReport(
        QStringLiteral("f1.BSJ"), 2, 2,
        {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000")});
    const QString f2 = MakeReport(
        QStringLiteral("f2.BSJ"), 2, 2,
        {QStringLiteral("2"), QStringLiteral("20"), QStringLiteral("200"), QStringLiteral("2000")});
    struct Case {
        QString formula;
        QString result;
    };
    // Column C lies outside the report and is clipped, so A1:C3 gives 1 + 2 + 4.5 = 7.5 with the
    // text x adding nothing. Each listed range is taken from each listed file: 1111 + 2222 = 3333.
    // The third argument selects cells; within A1:B3 only horz() 2 with vert() 1 gives 2*10+1 =
    // 21.
    const Case cases[] = {
        {QStringLiteral("sum(A1:C3)"), QStringLiteral("7.500000")},
        {QStringLiteral("sum(C3:A1)"), QStringLiteral("7.500000")},
        {QStringLiteral("sum(B1:B3)"), QStringLiteral("6.500000")},
        {QStringLiteral("sum(A1:B10,,#k)"), QStringLiteral("0.000000")},
        {QStringLiteral("count(A1:A10,,#k)"), QStringLiteral("1.000000")},
        {QStringLiteral("count(A1:B3,,horz()*10+vert()=21)"), QStringLiteral("1.000000")},
        {QStringLiteral("sum(A1:A2;B1:B2,\"%1\";\"%2\")").arg(f1, f2),
         QStringLiteral("3333.000000")},
        {QStringLiteral("sum(A1;B2,\"%1\")").arg(f1), QStringLiteral("1001.000000")},
        {QStringLiteral("sum(a1:b2)"), QStringLiteral("error -200")},
        {QStringLiteral("sum(A1:B2,\"%1/none.BSJ\")").arg(Folder()), QStringLiteral("error -202")},
        {QStringLiteral("count(A1:B2,,\"x\")"), QStringLiteral("error -14")},
        {QStringLiteral("sum()"), QStringLiteral("error -11")},
        {QStringLiteral("sum(A1,,1,2)"), QStringLiteral("error -12")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        EXPECT_EQ(Eval(c.formula), c.result);
    }
    EXPECT_EQ(Eval(QStringLiteral("sum(A1:B1)")), QStringLiteral("3.000000"));
    EXPECT_EQ(lastType, 4);
}

TEST_F(ReportFunctionsTest, GetReadsOneCell) {
    // Four texts for ten columns leave E1 to J1 empty. C1 has a control prefix before its number
    // and a formula in the layer after the separator; get must return neither.
    const QString ten =
        MakeReport(QStringLiteral("ten.QXR"), 1, 10,
                   {QStringLiteral("0.00"), QStringLiteral("资产"),
                    QStringLiteral("\x1BG12.50") + QChar(1) + "get(A1)", QStringLiteral("1,234")});
    SetDefault(ten);
    // Without this reset the default report would already be ten, and the name check after the
    // loop would prove nothing.
    calculator.m_defaultReport.Reset();
    struct Case {
        QString formula;
        QString result;
        int type;
    };
    // A zero amount comes back as an empty text that still has the number type 4, while 1,234 with
    // its comma counts as text, type 5. The cell may be computed, as "C"+1 gives C1. Exactly one
    // existing cell of one file is accepted.
    const Case cases[] = {
        {QStringLiteral("get(A1,\"%1\")").arg(ten), QString(), 4},
        {QStringLiteral("get(B1,\"%1\")").arg(ten), QStringLiteral("资产"), 5},
        {QStringLiteral("get(C1,\"%1\")").arg(ten), QStringLiteral("12.5"), 4},
        {QStringLiteral("get(D1,\"%1\")").arg(ten), QStringLiteral("1,234"), 5},
        {QStringLiteral("get(\"C\"+1,\"%1\")").arg(ten), QStringLiteral("12.5"), 4},
        {QStringLiteral("get(Z1,\"%1\")").arg(ten), QStringLiteral("error -200"), 0},
        {QStringLiteral("get(A2,\"%1\")").arg(ten), QStringLiteral("error -200"), 0},
        {QStringLiteral("get(A1:B2,\"%1\")").arg(ten), QStringLiteral("error -200"), 0},
        {QStringLiteral("get(A1;B1,\"%1\")").arg(ten), QStringLiteral("error -200"), 0},
        {QStringLiteral("get(A1,\"%1\";\"%1\")").arg(ten), QStringLiteral("error -203"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        EXPECT_EQ(Eval(c.formula), c.result);
        // Type 0 marks the failing cases, whose type is not compared.
        if (c.type) {
            EXPECT_EQ(lastType, c.type);
        }
    }
    // The first report read became the default one.
    EXPECT_EQ(calculator.m_defaultReport.m_strName, ten);
    EXPECT_EQ(Eval(QStringLiteral("get(B1)")), QStringLiteral("资产"));
}

TEST_F(ReportFunctionsTest, GetWithoutDefaultReport) {
    EXPECT_EQ(Eval(QStringLiteral("get(A1)")), QStringLiteral("error -201"));
}

TEST_F(ReportFunctionsTest, NamesPositionsAndLetters) {
    SetDefault();
    calculator.m_defaultReport.m_nColumn = 1;  // while B5 is calculated
    calculator.m_defaultReport.m_nRow = 4;
    struct Case {
        const char* formula;
        const char* result;
        int type;
    };
    // The position set above counts from zero, so column 1 and row 4 read as 2, 5 and B5, although
    // the report has only three rows. Column letters count from 1: 60 = 2*26 + 8 gives BH. The
    // level given to dir, dirt and dirn drops that many parts from the end of the reference, and
    // dirn fails with -14 where the remaining last part, 2007.kvd, is no number.
    const Case cases[] = {
        {"col()", "2", 4},
        {"row()", "5", 4},
        {"#u", "B5", 5},
        {"col(1)", "error -12", 0},
        {"char(0)", "", 5},
        {"char(60)", "BH", 5},
        {"char(27)", "AA", 5},
        {"char(\"A\")", "error -14", 0},
        {"dirn()", "3", 4},
        {"#y", "3", 4},
        {"dir()", "/x/2007.kvd\\12\\3", 5},
        {"dir(1)", "/x/2007.kvd\\12", 5},
        {"dirt(1)", "12", 5},
        {"dirn(1)", "12", 4},
        {"dir(2)", "/x/2007.kvd", 5},
        {"dirt(2)", "2007.kvd", 5},
        {"dirn(2)", "error -14", 0},
        {"dir(1,\"/y/a.QXR\")", "/y", 5},
        {"dir(\"1\")", "error -14", 0},
        {"dir(1,2,3)", "error -12", 0},
        {"bbna(1,2)", "error -12", 0},
        {"bbna(\"/y/a.QXR\")", "error -200", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Eval(QString::fromUtf8(c.formula)), QString::fromUtf8(c.result));
        if (c.type) {
            EXPECT_EQ(lastType, c.type);
        }
    }
    // The report itself (its reference ends in a backslash) has an empty number.
    SetDefault(QStringLiteral("/x/2007.kvd\\12\\"));
    // The empty part after the closing backslash is level 0, so 12 stays at level 1 as before.
    EXPECT_EQ(Eval(QStringLiteral("dirn()")), QString());
    EXPECT_EQ(lastType, 4);
    EXPECT_EQ(Eval(QStringLiteral("dirn(1)")), QStringLiteral("12"));
}

TEST_F(ReportFunctionsTest, BbnaQueriesTheFileItsReferenceNames) {
    const QString other = MakeYearFile(QStringLiteral("b/2006"));
    {
        // The connection ends with this block, before the calculator reads the file. It is not the
        // file logged in, so the names can only be found through the reference.
        auto database = platform::db::Database::Open(other);
        database->Execute(
            QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa) Values(12,'','资产负债表')"));
        database->Execute(
            QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa) Values(12,'3\\1','三月')"));
    }
    SetDefault(other + QStringLiteral("\\12\\3"));
    // No catalogue row has sub-number 3, yet the name of report 12 itself is returned.
    EXPECT_EQ(Eval(QStringLiteral("bbna()")), QStringLiteral("资产负债表"));
    EXPECT_EQ(lastType, 5);
    EXPECT_EQ(Eval(QStringLiteral("bbna(\"%1\\12\\3\\1\")").arg(other)), QStringLiteral("三月"));
    EXPECT_EQ(Eval(QStringLiteral("bbna(\"12\\3\\1\")")), QStringLiteral("三月"));  // relative
    // An unknown report number in an existing file gives an empty name, whereas a missing file is
    // error -206.
    EXPECT_EQ(Eval(QStringLiteral("bbna(\"%1\\13\")").arg(other)), QString());
    EXPECT_EQ(Eval(QStringLiteral("bbna(\"%1/none/2001.kvd\\12\")").arg(Folder())),
              QStringLiteral("error -206"));
}

}  // namespace
