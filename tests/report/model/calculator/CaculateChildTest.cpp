// The application calculator: its own functions, variables, data-file slots, report references
// and the module-function contract.

#include <QFile>
#include <QFileInfo>

#include "core/data/SingleQueries.h"
#include "core/formula/RelationCalculator.h"
#include "platform/io/Clock.h"
#include "tests/report/model/support/CalculatorYearFile.h"

namespace {

using CalculatorTest = CalculatorYearFile;

TEST_F(CalculatorTest, ApplicationFunctions) {
    struct Case {
        const char* formula;
        const char* result;
        int type;  // 0: failure, the result is "error <code>"
    };
    // 2000 is a leap year and 1900 is not, being divisible by 100 but not by 400. The codes differ
    // by cause: -205 for the month, -204 for the year, -11 for too few arguments, -12 for too many
    // and -14 for a wrong type. page() and totalpage() give a control character as text, not a
    // number.
    const Case cases[] = {
        {"day(2000,2)", "29", 4},
        {"day(1900,2)", "28", 4},
        {"day(2007,12)", "31", 4},
        {"day(2007,13)", "error -205", 0},
        {"day(-1,1)", "error -204", 0},
        {"day(2007)", "error -11", 0},
        {"day(\"2007\",1)", "error -14", 0},
        {"zw(1)", "error -12", 0},
        {"BB()", "error -7", 0},  // capitals are no application function and no module knows them
        {"bb(\"a.QXR\";\"b.QXR\")", "error -203", 0},
        {"bb(\"a.QXR;b.QXR\")", "error -202", 0},  // one name that holds a ";"
        {"nosuch(1)", "error -7", 0},
        {"page()", "\x14", 5},
        {"totalpage()", "\x15", 5},
        {"page(1)", "error -12", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Eval(QString::fromUtf8(c.formula)), QString::fromUtf8(c.result));
        // lastType is checked for results that succeeded; a failure is told by its code alone.
        if (c.type) {
            EXPECT_EQ(lastType, c.type);
        }
    }
    // zw() gives the name of the logged-in data file, as a text.
    EXPECT_EQ(Eval(QStringLiteral("zw()")), LoggedIn()->Name());
    EXPECT_EQ(lastType, 5);
}

TEST_F(CalculatorTest, QueriesAndUnitInformationReadTheFileOfZ) {
    // With #z set to the logged-in file, the sql and co calls below need no file argument.
    AddVariable(QStringLiteral("#z"), QStringLiteral("zw()"), 5);
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Select Count(*) From SYSTAB\")")), QStringLiteral("1"));
    EXPECT_EQ(lastType, 4);
    // Count(*) over no rows is still one row, holding 0. The calculator gives that zero as an
    // empty text, and the type stays numeric.
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Select Count(*) From SYSTAB Where 1=0\")")), QString());
    EXPECT_EQ(lastType, 4);
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Select Count(*) From SYSTAB Where 1=0\",1)")), QString());
    // The value must come back with its full digits, neither rounded nor in exponent form.
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Select 1234567.5 From SYSTAB\",1)")),
              QStringLiteral("1234567.5"));
    // A text as second argument asks for a text result, where the 1 above asks for a number. The
    // doubled apostrophe is SQL's way of writing one.
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Select 'x''y' From SYSTAB\",\"t\")")),
              QStringLiteral("x'y"));
    EXPECT_EQ(lastType, 5);

    // co(3) is the operator's name and co() the name of the unit in SYSTAB.
    operatorName = QStringLiteral("张会计");
    EXPECT_EQ(Eval(QStringLiteral("co(3)")), QStringLiteral("张会计"));
    EXPECT_EQ(lastType, 5);
    EXPECT_EQ(Eval(QStringLiteral("co()")),
              QuerySingleText(*LoggedIn(), QStringLiteral("Select RTrim(NA) From SYSTAB")));

    // A blank query is too few arguments; the message is the core's, not one left from before.
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Delete From SYSTAB\")")), QStringLiteral("error 0"));
    EXPECT_TRUE(Message().startsWith(QStringLiteral("sql函数只能查询数据，不能修改数据！")));
    EXPECT_EQ(Eval(QStringLiteral("sql(\"\")")), QStringLiteral("error -11"));
    EXPECT_EQ(Message(), QStringLiteral("函数参数数目过少！"));
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Update SYSTAB Set NA='x'\",\"t\")")),
              QStringLiteral("error 0"));
    // The refused statements must not have run either: SYSTAB still has its row, and the check
    // after this one shows that its name was not changed to x.
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Select Count(*) From SYSTAB\")")), QStringLiteral("1"));
    EXPECT_NE(QuerySingleText(*LoggedIn(), QStringLiteral("Select RTrim(NA) From SYSTAB")),
              QStringLiteral("x"));
    // An engine error is a failure with the engine's words, not an exception through the parser.
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Select Count(*) From NoSuchTable\")")),
              QStringLiteral("error 0"));
    // The wording is the engine's own, so the test asks just that there is some.
    EXPECT_FALSE(Message().isEmpty());
}

TEST_F(CalculatorTest, VariablesCheckTheirTypeAndStopNestingThemselves) {
    // Type 4 demands a number, so the text in #n fails with -14, while type 100 lets the same text
    // through in #t.
    AddVariable(QStringLiteral("#n"), QStringLiteral("\"text\""), 4);
    AddVariable(QStringLiteral("#t"), QStringLiteral("\"text\""), 100);
    // #a refers to itself, and #b and #c to each other. Both loops must end with -6, the code an
    // undefined variable such as #missing gives, and not run until the stack is used up.
    AddVariable(QStringLiteral("#a"), QStringLiteral("#a+1"), 4);
    AddVariable(QStringLiteral("#b"), QStringLiteral("#c"), 100);
    AddVariable(QStringLiteral("#c"), QStringLiteral("#b*2"), 100);
    AddVariable(QStringLiteral("#e"), QStringLiteral("day(2007,13) {comment}"), 4);
    EXPECT_EQ(Eval(QStringLiteral("#n")), QStringLiteral("error -14"));
    EXPECT_EQ(Eval(QStringLiteral("#t")), QStringLiteral("text"));
    EXPECT_EQ(Eval(QStringLiteral("#a")), QStringLiteral("error -6"));
    EXPECT_EQ(Eval(QStringLiteral("1+#b")), QStringLiteral("error -6"));
    // The code of the formula inside the variable comes through unchanged, and the comment in
    // braces does not disturb it.
    EXPECT_EQ(Eval(QStringLiteral("#e")), QStringLiteral("error -205"));
    EXPECT_EQ(Eval(QStringLiteral("#missing")), QStringLiteral("error -6"));
    // A text between quotes is taken as it stands, comment marks and all; quotes inside make a
    // formula.
    AddVariable(QStringLiteral("#l"), QStringLiteral("\"x{y}//z/*\""), 5);
    AddVariable(QStringLiteral("#s"), QStringLiteral("\"a\"+\"b\""), 5);
    EXPECT_EQ(Eval(QStringLiteral("#l")), QStringLiteral("x{y}//z/*"));
    EXPECT_EQ(Eval(QStringLiteral("#s")), QStringLiteral("ab"));
    // Values the owner supplies (a form row's cells) come first and reach nested calculators.
    calculator.SetOwnerValue(QStringLiteral("t"), QStringLiteral("12"), 4);
    AddVariable(QStringLiteral("#twice"), QStringLiteral("#t*2"), 4);
    EXPECT_EQ(Eval(QStringLiteral("#twice")), QStringLiteral("24"));
}

TEST_F(CalculatorTest, DataFilesOpenOnlyExistingDatabasesInTheirSlots) {
    // Three files told apart by their unit name.
    const QString other = MakeYearFile(QStringLiteral("b/2006"));
    const QString third = MakeYearFile(QStringLiteral("c/2005"));
    // Writes B or C into each file as its unit name, so a query result tells which file was read.
    for (const QString& path : {other, third})
        platform::db::Database::Open(path)->Execute(
            QStringLiteral("Update SYSTAB Set NA='%1'").arg(path == other ? "B" : "C"));
    // The third argument of sql is the data file, so one query can be sent to different files.
    const QString unit = QStringLiteral("sql(\"Select RTrim(NA) From SYSTAB\",\"t\",\"%1\")");
    const QString openUnit =
        QuerySingleText(*LoggedIn(), QStringLiteral("Select RTrim(NA) From SYSTAB"));

    // Without #z every other file takes the second slot.
    EXPECT_TRUE(calculator.OpenDataFile(other));
    EXPECT_EQ(calculator.GetDataDatabase()->Name(), other);
    // Naming a third file replaces the one opened before it as the current data file.
    EXPECT_EQ(Eval(unit.arg(third)), QStringLiteral("C"));
    EXPECT_EQ(calculator.GetDataDatabase()->Name(), third);
    EXPECT_EQ(Eval(unit.arg(yearFile)), openUnit);
    // Compares the database object itself, not its name: the file already logged in is used
    // through its own connection and not opened a second time.
    EXPECT_EQ(calculator.GetDataDatabase(), LoggedIn());

    // A missing file is not created; the selection stays; SelectDataFile says -206.
    const QString missing = Folder() + QStringLiteral("/d/2004.kvd");
    // The failed query must leave things as they were: no file appears on disk, though SQLite can
    // create a missing one on opening, and the logged-in file stays selected.
    EXPECT_EQ(Eval(unit.arg(missing)), QStringLiteral("error -206"));
    EXPECT_EQ(Message(), QStringLiteral("打开数据库失败！"));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(calculator.GetDataDatabase(), LoggedIn());
    // SQLite does not look at the content when it opens a file, so plain text is found out at the
    // first read. The code has to be -206 all the same.
    QFile notADatabase(Folder() + QStringLiteral("/notdb.kvd"));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("this is no database file at all, just text long enough to be read");
    notADatabase.close();
    EXPECT_EQ(Eval(unit.arg(notADatabase.fileName())), QStringLiteral("error -206"));
    EXPECT_EQ(calculator.GetDataDatabase(), LoggedIn());

    // #z's file goes to the first slot, also when named as "#z1" names the year before
    // (".../c/2005.kvd\..\..\b\2006.kvd"); the name of an open file compares without regard to
    // case.
    AddVariable(QStringLiteral("#z"), QStringLiteral("\"%1\"").arg(other), 5);
    // Trace: from c/2005.kvd the first ".." leads to c, the second to the folder above, and
    // b\2006.kvd from there is the file of #z. Name() then gives the plain path, so the current
    // file is compared after resolving.
    EXPECT_EQ(Eval(unit.arg(third + QStringLiteral("\\..\\..\\b\\2006.kvd"))), QStringLiteral("B"));
    EXPECT_EQ(calculator.GetDataDatabase()->Name(), other);
    // The third file is still reachable beside the one of #z, and going back to #z by a name in
    // capitals works too.
    EXPECT_EQ(Eval(unit.arg(third)), QStringLiteral("C"));
    EXPECT_EQ(Eval(unit.arg(other.toUpper())), QStringLiteral("B"));

    // #z failing for another reason than being undefined: -211, which selection turns to -206.
    calculator.m_variables.variables.RemoveAll();
    AddVariable(QStringLiteral("#z"), QStringLiteral("1/0"), 5);
    EXPECT_FALSE(calculator.OpenDataFile(Folder() + QStringLiteral("/x/2001.kvd")));
    // Opening directly shows the inner code. The same path through sql shows what a formula's user
    // gets, -206.
    EXPECT_EQ(Code(), CCaculateChild::kErrDefaultReport);
    EXPECT_EQ(Eval(unit.arg(Folder() + QStringLiteral("/x/2001.kvd"))),
              QStringLiteral("error -206"));
}

TEST_F(CalculatorTest, ModuleFunctionsKeepTheCodeTheySet) {
    EXPECT_EQ(Eval(QStringLiteral("modfn()")), QStringLiteral("模块值"));
    // The module now reports a failure and sets a code of its own. That code must reach the
    // caller, with the calculator's text for it, and not be replaced by a general one.
    Module().answer = -1;
    Module().errorCode = CCaculateChild::kErrOpenDatabase;
    EXPECT_EQ(Eval(QStringLiteral("modfn()")), QStringLiteral("error -206"));
    EXPECT_EQ(Message(), QStringLiteral("打开数据库失败！"));
    // A calculator that offers the modules no fetch context knows none of their functions.
    CRelationCalculator plain;
    QString result;
    int type = 0;
    // The same formula that worked above fails here with the code for an unknown function, so a
    // module's names depend on the calculator asking.
    EXPECT_FALSE(plain.Calculate(result, type, QStringLiteral("modfn()")));
    int code = 0;
    int position = 0;
    QString message;
    plain.GetErrorMessage(code, message, position);
    EXPECT_EQ(code, CCaculate::kErrFunction);
    // A module taken out of the table leaves its names unknown.
    UnregisterFetchFunctions(&Module());
    EXPECT_EQ(Eval(QStringLiteral("modfn()")),
              QStringLiteral("error %1").arg(CCaculate::kErrFunction));
}

TEST_F(CalculatorTest, SixReportsFillTheCacheAndASeventhReusesTheFirstSlot) {
    // Seven reports of one cell, each holding its own number, so a cell value tells which report
    // was loaded.
    QStringList names;
    for (int i = 1; i <= 7; ++i)
        names << MakeReport(QStringLiteral("r%1.QXR").arg(i), 1, 1, {QString::number(i)});
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(calculator.SelectReport(names[i]));
    // Six reports fit as five cached slots and the current one. A report enters a slot when
    // another takes its place as current, so r1 to r5 lie there in order and r6 is current. The
    // first one selected has also become the default.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(calculator.m_cachedReports[i].m_strName, names[i]);
    EXPECT_EQ(calculator.m_currentReport.m_strName, names[5]);
    EXPECT_EQ(calculator.m_defaultReport.m_strName, names[0]);
    ASSERT_TRUE(calculator.SelectReport(names[6]));
    // Selecting r7 moves r6 out of the current place and into slot 0, where it displaces r1.
    EXPECT_EQ(calculator.m_cachedReports[0].m_strName, names[5]);
    EXPECT_EQ(calculator.m_currentReport.m_strName, names[6]);
    EXPECT_EQ(calculator.m_currentReport.m_cells.value(0), QStringLiteral("7"));
    // A cached report is taken from its slot, not loaded again.
    QFile::remove(names[2]);
    EXPECT_TRUE(calculator.SelectReport(names[2]));
    EXPECT_EQ(calculator.m_currentReport.m_cells.value(0), QStringLiteral("3"));
}

TEST_F(CalculatorTest, AReportReadBetweenReadsOfTheDefaultStaysLoaded) {
    // The default is set in memory under a path without a file, so reading it must not go to the
    // disk.
    calculator.m_defaultReport.Set(QStringLiteral("/x/本表.QXR"), 1, 1, {QStringLiteral("1")});
    const QString other = MakeReport(QStringLiteral("other.QXR"), 1, 1, {QStringLiteral("2")});
    const QString formula = QStringLiteral("get(A1,\"%1\")+get(A1)").arg(other);
    // get with a report name reads that report and get without one reads the default: 2 + 1 = 3.
    EXPECT_EQ(Eval(formula), QStringLiteral("3"));
    QFile::remove(other);
    // The file is deleted by now. Going back to the default between the two runs must not have
    // dropped the other report.
    EXPECT_EQ(Eval(formula), QStringLiteral("3"));
}

TEST_F(CalculatorTest, ReportReferences) {
    // Relative database references complete against the default.
    calculator.m_defaultReport.Set(QStringLiteral("D:\\data\\0001\\2007.kvd\\12\\3"), 0, 0, {});
    EXPECT_EQ(calculator.CompleteReference(QStringLiteral("5")),
              QStringLiteral("D:\\data\\0001\\2007.kvd\\12\\5"));
    EXPECT_EQ(calculator.CompleteReference(QStringLiteral("7\\1")),
              QStringLiteral("D:\\data\\0001\\2007.kvd\\7\\1"));
    EXPECT_EQ(calculator.CompleteReference(QStringLiteral("/x/a.QXR")), QStringLiteral("/x/a.QXR"));

    // A stored report whose file does not exist cannot be selected.
    EXPECT_EQ(Eval(QStringLiteral("bb(\"%1/2003.kvd\\12\")").arg(Folder())),
              QStringLiteral("error -202"));
    EXPECT_EQ(Message(), QStringLiteral("无此报表！"));
    EXPECT_EQ(Eval(QStringLiteral("bb(\"%1/nofile.QXR\")").arg(Folder())),
              QStringLiteral("error -202"));
    // A damaged report file is no report, without a message of the file reader's.
    QFile damaged(Folder() + QStringLiteral("/damaged.QXR"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("Vodu-> 1.0 but nothing after it that a report file holds");
    damaged.close();
    EXPECT_EQ(Eval(QStringLiteral("bb(\"%1\")").arg(damaged.fileName())),
              QStringLiteral("error -202"));
    // The reader's message must not reach the user, as the formula already reports the error.
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();

    // qxr and bsj on a sub-table file and on a report file.
    const QString report = MakeReport(QStringLiteral("2007/资产表.QXR"), 2, 3, {});
    // The sub-table lies in a folder named after its report. That is how qxr() gets from
    // 2007/资产表/05/3.BSJ to 2007/资产表.QXR.
    const QString subTable = MakeReport(QStringLiteral("2007/资产表/05/3.BSJ"), 2, 3, {});
    CCaculateChild onSubTable;
    onSubTable.m_defaultReport.Set(subTable, 2, 3, {});
    QString result;
    int type = 0;
    ASSERT_TRUE(onSubTable.Calculate(result, type, QStringLiteral("qxr()")));
    EXPECT_EQ(result, report);
    ASSERT_TRUE(onSubTable.Calculate(result, type, QStringLiteral("bsj()")));
    EXPECT_EQ(result, subTable);
    // Adding a text to a number joins them, and the order is columns first: 3 columns, 2 rows.
    ASSERT_TRUE(onSubTable.Calculate(result, type, QStringLiteral("colnum()+\"x\"+rownum()")));
    EXPECT_EQ(result, QStringLiteral("3x2"));
    QFile::remove(report);
    // qxr() checks that the report file exists. Without it the answer is an empty text and still a
    // success.
    ASSERT_TRUE(onSubTable.Calculate(result, type, QStringLiteral("qxr()")));
    EXPECT_EQ(result, QString());
    CCaculateChild onReport;
    ASSERT_TRUE(onReport.Calculate(result, type, QStringLiteral("bsj(\"%1\")").arg(subTable)));
    // Given a report file where a sub-table is expected, bsj also succeeds with an empty text.
    ASSERT_TRUE(onReport.Calculate(
        result, type,
        QStringLiteral("bsj(\"%1\")").arg(MakeReport(QStringLiteral("x.QXR"), 1, 1, {}))));
    EXPECT_EQ(result, QString());
    EXPECT_EQ(type, 5);
    CCaculateChild onOther;
    onOther.m_defaultReport.Set(QStringLiteral("/x/a.txt"), 0, 0, {});
    // A default that is neither a report nor a sub-table file makes qxr() fail outright.
    EXPECT_FALSE(onOther.Calculate(result, type, QStringLiteral("qxr()")));
}

TEST_F(CalculatorTest, ReportsStoredInAYearDataFile) {
    const QString other = MakeYearFile(QStringLiteral("b/2006"));
    {
        // The inner block ends the use of this database object before the calculator opens the
        // same file.
        auto database = platform::db::Database::Open(other);
        CVoduData report;
        report.nRowNum = 2;
        report.nColNum = 2;
        report.SizeArrays();
        // The reports are saved first, and the loop then adds sub-tables to them by report number.
        report.SaveAll(12, QString(), false, *database);
        report.SaveAll(7, QString(), false, *database);
        const struct {
            int number;
            const char* subTable;
            const char* value;
        } values[] = {{12, "3", "3.5"}, {12, "5", "5.5"}, {7, "1", "7.1"}};
        for (const auto& v : values) {
            // Index 3 is the last of the four cells, which the formulas below read as B2.
            report.cellText[3] = QString::fromUtf8(v.value);
            report.SaveSubTable(v.number, QString::fromUtf8(v.subTable), true, *database);
        }
    }
    // The report being calculated is sub-table 3 of report 12, named by #d.
    AddVariable(QStringLiteral("#d"), QStringLiteral("\"%1\\12\\3\"").arg(other), 5);
    // Evaluates #d and opens the report it names as the default. get(B2) without a report name
    // depends on this call.
    ASSERT_TRUE(calculator.PrepareEvaluation());
    EXPECT_EQ(Eval(QStringLiteral("get(B2)")), QStringLiteral("3.5"));
    // "5" is completed against the default to sub-table 5 of report 12 in the same file. The name
    // kept for it uses forward slashes, whichever way the formula wrote it.
    EXPECT_EQ(Eval(QStringLiteral("get(B2,\"5\")")), QStringLiteral("5.5"));
    EXPECT_EQ(calculator.m_currentReport.m_strName, other + QStringLiteral("/12/5"));
    EXPECT_EQ(Eval(QStringLiteral("get(B2,\"7\\1\")")), QStringLiteral("7.1"));
    EXPECT_EQ(calculator.m_currentReport.m_strName, other + QStringLiteral("/7/1"));
    // 5.5 from sub-table 5, 7.1 from report 7 and 3.5 from the default, which the empty name
    // stands for, make 16.1. sum gives its result with six decimals.
    EXPECT_EQ(Eval(QStringLiteral("sum(A1:B2,\"5\";\"7\\1\";\"\")")), QStringLiteral("16.100000"));
    // dirn() gives the sub-table part of the default's name.
    EXPECT_EQ(Eval(QStringLiteral("dirn()")), QStringLiteral("3"));
    // The ".." takes back the file name before it, so this is b/2006.kvd with report 12 and
    // sub-table 5.
    EXPECT_EQ(Eval(QStringLiteral("get(B2,\"%1/b/2006.kvd\\..\\2006.kvd\\12\\5\")").arg(Folder())),
              QStringLiteral("5.5"));
    // A report the file does not hold, and a file that does not exist, are no reports.
    EXPECT_EQ(Eval(QStringLiteral("get(B2,\"9\\1\")")), QStringLiteral("error -202"));
    EXPECT_EQ(Eval(QStringLiteral("get(B2,\"%1/c/2005.kvd\\12\\3\")").arg(Folder())),
              QStringLiteral("error -202"));
    // Asking for a report must not create the data file as a side effect.
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("/c/2005.kvd")));
}

TEST_F(CalculatorTest, BbWithoutDefaultReportOpensNone) {
    MakeReport(QStringLiteral("a.QXR"), 2, 1, {QStringLiteral("1"), QStringLiteral("2")});
    // Without a default bb() succeeds with an empty text. A function that needs cells, such as sum
    // below, fails with -201 instead.
    EXPECT_EQ(Eval(QStringLiteral("bb()")), QString());
    EXPECT_EQ(lastType, 5);
    EXPECT_FALSE(calculator.m_defaultReport.m_bOpen);
    EXPECT_EQ(Eval(QStringLiteral("sum(A1:A2)")), QStringLiteral("error -201"));
    EXPECT_EQ(Message(), QStringLiteral("未设置默认报表！"));
    // The first report a formula selects becomes the default.
    EXPECT_EQ(Eval(QStringLiteral("bb(\"%1/a.QXR\")").arg(Folder())),
              Folder() + QStringLiteral("/a.QXR"));
    // The formula before this one made a.QXR the default, so its cells 1 and 2 are added although
    // no report is named.
    EXPECT_EQ(Eval(QStringLiteral("sum(A1:A2)")), QStringLiteral("3.000000"));
}

TEST_F(CalculatorTest, PreparationOpensTheReportOfD) {
    // A missing #d is no failure. The cases below differ: there #d exists but leads to no report.
    EXPECT_TRUE(calculator.PrepareEvaluation());  // no #d: no default report
    EXPECT_FALSE(calculator.m_defaultReport.m_bOpen);

    const QString report = MakeReport(QStringLiteral("d.QXR"), 1, 2, {QStringLiteral("4")});
    AddVariable(QStringLiteral("#d"), QStringLiteral("\"%1\"").arg(report), 5);
    EXPECT_TRUE(calculator.PrepareEvaluation());
    EXPECT_EQ(calculator.m_defaultReport.m_strName, report);
    EXPECT_EQ(Eval(QStringLiteral("get(A1)")), QStringLiteral("4"));

    // A calculator of its own, so that the default opened above cannot hide the failure.
    CCaculateChild missing;
    missing.m_variables.variables.Add(
        CVariable(QStringLiteral("#d"), QStringLiteral("\"/nowhere/x.QXR\""), 5, QString()));
    EXPECT_FALSE(missing.PrepareEvaluation());
    int code = 0, position = 0;
    QString message;
    missing.GetErrorMessage(code, message, position);
    // -211 means that #d gave a name but no report could be opened under it. -212 below means that
    // the formula of #d itself failed, here by dividing by zero.
    EXPECT_EQ(code, -211);
    EXPECT_EQ(message, QStringLiteral("默认表名出错！"));

    CCaculateChild failing;
    failing.m_variables.variables.Add(
        CVariable(QStringLiteral("#d"), QStringLiteral("1/0"), 5, QString()));
    EXPECT_FALSE(failing.PrepareEvaluation());
    failing.GetErrorMessage(code, message, position);
    EXPECT_EQ(code, -212);
}

TEST_F(CalculatorTest, CalculationDateIsTodayUnlessSet) {
    // The clock is fixed so that the expected day does not change with the day the test runs.
    platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(9, 0)));
    EXPECT_EQ(calculator.GetCalculationDate(), QDate(2007, 3, 15));
    calculator.m_nYear = 2006;
    calculator.m_nMonth = 12;
    // Year and month come from the members, and the day is still today's, the 15th.
    EXPECT_EQ(calculator.GetCalculationDate(), QDate(2006, 12, 15));
    // The fixed time is not bound to this test's objects and would outlast them, so it is taken
    // back here.
    platform::io::SetNowForTests(QDateTime());

    // The date and the entry-template context reach nested calculators.
    calculator.m_dDebitTotal = 12.5;
    calculator.m_contextTexts[0] = QStringLiteral("1001");
    const CCaculate::Nested nested = calculator.CreateNested();
    // CreateNested returns the base calculator type, and the cast checks that the child is of the
    // application's own kind. A plain one would not carry the date or the context.
    auto* child = dynamic_cast<CCaculateChild*>(nested.get());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->m_nYear, 2006);
    EXPECT_EQ(child->m_dDebitTotal, 12.5);
    EXPECT_EQ(child->m_contextTexts[0], QStringLiteral("1001"));
}

}  // namespace
