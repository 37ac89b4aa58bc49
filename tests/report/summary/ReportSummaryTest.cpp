// The report summary: the summary program (locations with their subfolders, years, mother and
// sub-table numbers, its errors), the stored settings, and dialog 839 summing sources into the
// target, driven by control id.

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "report/storage/ReportTables.h"
#include "report/summary/ReportSumDlg.h"
#include "report/summary/SummaryProgram.h"
#include "tests/report/support/ReportRunFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"

namespace {

using platform::app::IDNO;
using platform::app::IDOK;
using platform::app::IDYES;

// Builds small year data files with reports in them, runs summary programs against them directly,
// and prepares a target document for the dialog tests.
class ReportSummaryTest : public ReportRunFixture {
protected:
    // Report `no` with the sub-tables, rows × 2 columns, each sub-table's cells holding `value`.
    void AddReport(const QString& path, int no, const QStringList& subNumbers, int rows = 12,
                   const QString& value = QStringLiteral("1")) {
        auto database = platform::db::Database::Open(path);
        CVoduData data;
        data.nRowNum = rows;
        data.nColNum = 2;
        data.SizeArrays();
        data.sNa = QStringLiteral("表%1").arg(no);
        data.SaveAll(no, QString(), false, *database);
        // Filled only after SaveAll, so the mother is stored with blank cells and the value is
        // found in the sub-tables alone.
        for (QString& cell : data.cellText) cell = value;
        for (const QString& sub : subNumbers) {
            data.sTableNa = QStringLiteral("子表") + sub;
            data.SaveSubTable(no, sub, true, *database);
        }
    }
    // A year data file holding only the report tables (quicker than a whole one).
    QString ReportsFile(const QString& relative) {
        const QString path = app.Folder() + u'/' + relative + QStringLiteral(".kvd");
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            // The inner block releases the database before the path is returned, since callers
            // open or rename the file next.
            auto database = platform::db::Database::Create(path);
            database->Execute(
                QStringLiteral("CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),"
                               "SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)"));
            CreateReportTables(*database);
        }
        return path;
    }
    // One with report 3 and its sub-table 12.
    QString YearFile(const QString& relative) {
        const QString path = ReportsFile(relative);
        AddReport(path, 3, {QStringLiteral("12")});
        return path;
    }
    QStringList Parse(const QString& program, int no = 5,
                      const QString& subNo = QStringLiteral("3\\12")) {
        // The context supplies what a program leaves out: the open year file, and the report and
        // sub-table numbers of the target. Parse returns the sources found and keeps the parser's
        // own return value in result, 1 for success and 0 after an error.
        SummaryContext context{QStringLiteral("kvd"), yearFile, no, subNo};
        QStringList list;
        result = CSummaryProgram::Parse(program, context, list);
        return list;
    }
    // The target: sub-table 3\12 of report 5 in the open year data file, 12 rows × 2 columns of
    // the values (row-major), number format (0, 2).
    void MakeTarget(const QStringList& values) {
        MakeDoc(2, 12, 1, {}, values);
        doc.bDatabase = 1;
        doc.nNo = 5;
        doc.sSubNo = QStringLiteral("3\\12");
        doc.GetData().sNa = QStringLiteral("汇总表");
    }
    void ShowSources(CReportSumDlg& dialog, const QString& sources) {
        // The same edit control shows either the program or the sources, so it must be switched to
        // the sources before typing; otherwise the text would replace the program.
        ClickButton(&dialog, CReportSumDlg::kShowSources);
        Retype(&dialog, CReportSumDlg::kText, sources);
    }
    QPlainTextEdit* Edit(CReportSumDlg& dialog) {
        return qobject_cast<QPlainTextEdit*>(Control(&dialog, CReportSumDlg::kText));
    }
    // Reads the sums from the dialog's own target, row by row, not from the document.
    QStringList Target(CReportSumDlg& dialog) { return QStringList(dialog.m_target.m_cells); }

    // What the last Parse call returned; the tests check it beside the list because an empty list
    // alone is not an error.
    int result = 0;
};

// Both kinds of comment are part of the text, so each test using it also checks that they are
// skipped. The four values go in through a single arg call, so a percent sign in a path is not
// taken for another placeholder.
QString Program(const QString& location, const QString& year, const QString& mother,
                const QString& sub) {
    return QStringLiteral(
               "开始\r\n  账套位置 %1\r\n  年度 %2 // 年份\r\n  母表号 %3\r\n"
               "  /* 子表 */ 子表号 %4\r\n结束\r\n")
        .arg(location, year, mother, sub);
}

}  // namespace

// The files are created out of order, and the result must list a folder's own files before those
// of its subfolders, going down into "a" completely before "b". The 2004 file lies outside
// 2005:2007 and must be missing.
TEST_F(ReportSummaryTest, YearsAreSearchedInTheLocationAndEverySubfolderInNameOrder) {
    const QString sets = app.Folder() + QStringLiteral("/Sets");
    const QStringList files = {
        YearFile(QStringLiteral("Sets/b/2007")), YearFile(QStringLiteral("Sets/2005")),
        YearFile(QStringLiteral("Sets/a/x/2006")), YearFile(QStringLiteral("Sets/a/2005")),
        YearFile(QStringLiteral("Sets/a/2004"))};
    // "kvd" in any letter case.
    ASSERT_TRUE(QFile::rename(sets + QStringLiteral("/a/x/2006.kvd"),
                              sets + QStringLiteral("/a/x/2006.KVD")));
    const QString suffix = QStringLiteral("\\3\\12");
    // The location ends in a slash here, and the paths found must not contain a doubled one.
    EXPECT_EQ(Parse(Program(sets + u'/', QStringLiteral("2005:2007"), QStringLiteral("3"),
                            QStringLiteral("12"))),
              (QStringList{sets + QStringLiteral("/2005.kvd") + suffix,
                           sets + QStringLiteral("/a/2005.kvd") + suffix,
                           sets + QStringLiteral("/a/x/2006.KVD") + suffix,
                           sets + QStringLiteral("/b/2007.kvd") + suffix}));
    EXPECT_EQ(result, 1);
    // Values keep their case and inner blanks.
    const QString spaced = YearFile(QStringLiteral("My Sets/2005"));
    // The same program without the closing slash, for a single year instead of a range.
    EXPECT_EQ(Parse(Program(app.Folder() + QStringLiteral("/My Sets"), QStringLiteral("2005"),
                            QStringLiteral("3"), QStringLiteral("12"))),
              QStringList{spaced + suffix});
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// Report 5 has four sub-tables and report 6 has one, so each row shows which of them a mother
// number or range and a sub-table pattern select.
TEST_F(ReportSummaryTest, SubTablePatternsAndMotherRanges) {
    AddReport(yearFile, 5, {"1", "12", "3", "3\\12"});
    AddReport(yearFile, 6, {"1"});
    const QString folder = app.Folder();
    // Repeated patterns list a sub-table once, and #xh works in either case. A range yields only
    // reports that exist, so 1:99999999 gives 5 and 6, while 05 keeps its zero as typed. A quote
    // in a pattern matches nothing but is no error.
    const struct {
        const char* mother;
        const char* sub;
        QStringList expected;
    } cases[] = {
        {"5", ".", {"5\\3\\12"}},
        {"5", "*", {"5\\1", "5\\12", "5\\3", "5\\3\\12"}},
        {"5", "#XH", {"5\\12"}},
        {"5", "1;#xh;1", {"5\\1", "5\\12"}},
        {"05:6", "1", {"05\\1", "6\\1"}},
        {"1:99999999", "1", {"5\\1", "6\\1"}},
        {"5", "1'2", {}},
        {"", "", {"5\\3\\12"}},  // the target's numbers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mother) + " " + c.sub);
        QStringList expected;
        for (const QString& e : c.expected) expected << yearFile + u'\\' + e;
        EXPECT_EQ(Parse(Program(folder, QStringLiteral("2007"), QString::fromUtf8(c.mother),
                                QString::fromUtf8(c.sub))),
                  expected);
        EXPECT_EQ(result, 1);
    }
    // Defaults for everything: the open file's folder and year, the target's numbers.
    EXPECT_EQ(Parse(CSummaryProgram::Template(QStringLiteral("kvd"))),
              QStringList{yearFile + QStringLiteral("\\5\\3\\12")});
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(ReportSummaryTest, ProgramErrorsNameTheirLine) {
    const struct {
        const char* program;
        const char* message;
    } cases[] = {
        {"开始\n  年度 07\n结束", "第2行错误：\n\n年度错误！"},
        {"开始\n年度 2007:2006\n结束", "第2行错误：\n\n年度错误！"},
        {"开始\n\n  母表号 3:x\n结束", "第3行错误：\n\n母表号错误！"},
        {"开始\n 开始", "第2行错误：\n\n“开始”无“”配对！"},
        {"/* 开始\n */ 结束", "第2行错误：\n\n“结束”无“开始”配对！"},
        {"\n  abc", "第2行错误：\n\n无先导词！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        messages.Clear();
        Parse(QString::fromUtf8(c.program));
        EXPECT_EQ(result, 0);
        // Compares the whole list, so a program must report its error exactly once.
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_F(ReportSummaryTest, StoredSettingsPrefixTheProgram) {
    int scale = 0, decimals = 2, clear = 1;
    QString program;
    // The prefix is one digit each for scale, decimals and clearing, ended by ESC: "031" reads as
    // scale 0, 3 decimals and clearing on.
    CSummaryProgram::ReadStored(QStringLiteral("031\x1B开始"), scale, decimals, clear, program);
    EXPECT_EQ(std::tuple(scale, decimals, clear, program), std::tuple(0, 3, 1, QString("开始")));
    // A prefix that is not three digits is still cut off up to the ESC, so it never shows up in
    // the program.
    CSummaryProgram::ReadStored(QStringLiteral("x\x1B开始"), scale, decimals, clear, program);
    EXPECT_EQ(program, QStringLiteral("开始"));
    // Scale 0, 2 decimals and clearing on are the defaults and are stored without a prefix; any
    // other combination, such as 4, 2, 0 below, writes all three digits.
    EXPECT_EQ(CSummaryProgram::WithSettings(QStringLiteral("p"), 0, 2, 1), QStringLiteral("p"));
    EXPECT_EQ(CSummaryProgram::WithSettings(QStringLiteral("p"), 4, 2, 0),
              QStringLiteral("420\x1Bp"));
}

TEST_F(ReportSummaryTest, ABlankProgramOpensWithTheTemplateAndCancelStoresNothing) {
    MakeTarget({});
    CReportSumDlg dialog(&doc);
    ShowActive(&dialog);
    // The edit control returns its text with plain newlines, so the template's CR LF pairs are
    // converted before comparing.
    EXPECT_EQ(Edit(dialog)->toPlainText(),
              CSummaryProgram::Template(QStringLiteral("kvd"))
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(Control(&dialog, CReportSumDlg::kTarget)->property("text").toString(),
              QStringLiteral("汇总表\\3\\12"));
    ExpectScreenshot(&dialog, QStringLiteral("report_summary_839"));
    dialog.reject();
    EXPECT_TRUE(messages.Texts().isEmpty());
    // The template was only displayed: after cancelling, the stored program is still empty and no
    // change is counted.
    EXPECT_EQ(doc.GetData().sSumProgram, QString());
    EXPECT_EQ(doc.changeCount[9], 0);
}

// The target starts with "1" in its cells but clearing is on by default, so the sums start from
// zero: 2 from A and 2 from B make 4, not 5.
TEST_F(ReportSummaryTest, SourcesAreAddedIntoTheTargetOnceEach) {
    const QString other = ReportsFile(QStringLiteral("other/2007"));
    AddReport(other, 5, {"1", "2"}, 12, QStringLiteral("2"));
    AddReport(other, 7, {"1"}, 10, QStringLiteral("100"));
    const QString a = other + QStringLiteral("\\5\\1");
    const QString b = other + QStringLiteral("\\5\\2");
    const QString small = other + QStringLiteral("\\7\\1");
    QStringList values(24, QStringLiteral("1"));
    values[0] = QStringLiteral("合计");
    MakeTarget(values);
    CReportSumDlg dialog(&doc);
    ShowActive(&dialog);
    // Nothing listed yet.
    ClickButton(&dialog, IDOK);
    // The dialog opens on the program, and no sources have been generated or typed yet.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("无可汇总的报表！")});
    // A listed twice in another case, then B, then the 10-row report: No stops after two.
    ShowSources(dialog, a + u'\n' + a.toUpper() + u'\n' + b + u'\n' + small + u'\n');
    messages.Clear();
    // The answer has to be queued before the click, because the question comes up and is answered
    // while the click is being handled.
    messages.Answer(IDNO);
    ClickButton(&dialog, IDOK);
    // Only the 10-row report raises a question, as its size differs from the 12-row target; A and
    // B are added without asking.
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("源 报 表：") + small));
    EXPECT_TRUE(dialog.isVisible());
    QStringList twice(24, QStringLiteral("4"));
    twice[0] = QStringLiteral("合计");  // text stays
    EXPECT_EQ(Target(dialog), twice);
    // Again with Yes: from the values read at opening, rows 1 to 10 get the small report too.
    messages.Answer(IDYES);
    ClickButton(&dialog, IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDOK);
    QStringList all = twice;
    // Ten rows of two columns are indices 0 to 19, and index 0 holds text, so 1 to 19 become 4 +
    // 100 while the last two rows stay at 4. Had the first run's sums been kept, the result would
    // be higher.
    for (int i = 1; i < 20; ++i) all[i] = QStringLiteral("104");
    EXPECT_EQ(Target(dialog), all);
}

// Runs the dialog twice on one document, so the second one has to pick up the scale, decimals and
// clearing that the first one stored.
TEST_F(ReportSummaryTest, ScaleDecimalsAndClearingAreStoredWithTheProgram) {
    const QString other = ReportsFile(QStringLiteral("other/2007"));
    AddReport(other, 5, {"1"}, 12, QStringLiteral("1500"));
    MakeTarget(QStringList(24, QStringLiteral("10")));
    // Presses one arrow of a spin control; the arrows are child tool buttons found by their object
    // names.
    const auto arrow = [](QWidget* dialog, int spin, const char* name) {
        QTest::mouseClick(Control(dialog, spin)->findChild<QToolButton*>(name), Qt::LeftButton);
    };
    {
        CReportSumDlg dialog(&doc);
        ShowActive(&dialog);
        // The scale goes up with the down arrow: 一万倍.
        for (int i = 0; i < 4; ++i) arrow(&dialog, CReportSumDlg::kScaleSpin, "down");
        EXPECT_EQ(qobject_cast<QLineEdit*>(Control(&dialog, CReportSumDlg::kScaleName))->text(),
                  QStringLiteral("一万倍"));
        // The box is ticked by default, so this click turns clearing off.
        ClickButton(&dialog, CReportSumDlg::kClearTarget);  // keep the target's values
        ShowSources(dialog, other + QStringLiteral("\\5\\1"));
        ClickButton(&dialog, IDOK);
        EXPECT_EQ(dialog.result(), IDOK);
        // Scale 4 divides the source by 10000: 1500 becomes 0.15 and is added to the 10 that was
        // kept.
        EXPECT_EQ(dialog.m_target.m_cells[0], QStringLiteral("10.15"));
    }
    const QString templ =
        CSummaryProgram::TrimProgram(CSummaryProgram::Template(QStringLiteral("kvd")));
    // The prefix holds scale 4, 2 decimals and clearing off. The sources typed by hand are not
    // stored; the program behind them is still the template, trimmed.
    EXPECT_EQ(doc.GetData().sSumProgram, QStringLiteral("420\x1B") + templ);
    EXPECT_EQ(doc.changeCount[9], 1);
    // Opened again: the settings, and the program without its prefix.
    CReportSumDlg again(&doc);
    ShowActive(&again);
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(&again, CReportSumDlg::kScaleName))->text(),
              QStringLiteral("一万倍"));
    EXPECT_FALSE(
        qobject_cast<QCheckBox*>(Control(&again, CReportSumDlg::kClearTarget))->isChecked());
    EXPECT_EQ(Edit(again)->toPlainText(),
              QString(templ).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Two decimals less: 10.15 rounds to 10.
    arrow(&again, CReportSumDlg::kDecimalsSpin, "down");
    // The second click brings the decimals from 2 to 0, which also changes the stored prefix from
    // 420 to 400.
    arrow(&again, CReportSumDlg::kDecimalsSpin, "down");
    ShowSources(again, other + QStringLiteral("\\5\\1"));
    ClickButton(&again, IDOK);
    EXPECT_EQ(again.m_target.m_cells[0], QStringLiteral("10"));
    EXPECT_EQ(doc.GetData().sSumProgram, QStringLiteral("400\x1B") + templ);
}

TEST_F(ReportSummaryTest, GeneratingListsTheSourcesAndAFileTargetIsRefused) {
    AddReport(yearFile, 5, {"3", "3\\12"});
    MakeTarget({});
    {
        CReportSumDlg dialog(&doc);
        ShowActive(&dialog);
        ClickButton(&dialog, CReportSumDlg::kGenerate);
        // Sub-table 3 exists as well, but the template falls back on the target's own numbers and
        // so lists 3\12 alone.
        EXPECT_EQ(Edit(dialog)->toPlainText(), yearFile + QStringLiteral("\\5\\3\\12\n"));
        // Generating switches the view to the sources, so the way back to the program is open and
        // the button for the view already shown is disabled.
        EXPECT_TRUE(Control(&dialog, CReportSumDlg::kShowProgram)->isEnabled());
        EXPECT_FALSE(Control(&dialog, CReportSumDlg::kShowSources)->isEnabled());
        dialog.reject();
    }
    // Turns the target into a report that is not in a database. The source typed below does exist,
    // so the refusal can only come from the target, and the dialog stays open after it.
    doc.bDatabase = 0;
    doc.nNo = -1;
    CReportSumDlg dialog(&doc);
    ShowActive(&dialog);
    ShowSources(dialog, yearFile + QStringLiteral("\\5\\3"));
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("目标表号有误！")});
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}
