// Report exchange: export into an exchange file, load under target numbers (reports, sub-tables
// named after the reporting unit, missing levels as "?"), the upload number check, and dialog 794.

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include "platform/db/Recordset.h"
#include "report/catalog/ReportIdInfo.h"
#include "report/exchange/BbExChangeDlg.h"
#include "report/exchange/ReportExchange.h"
#include "tests/report/support/CalculatorFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

namespace {

// Runs CReportExchange and its dialog between two year data files: Own(), which the application
// has open, and other, a second database opened in SetUp. AddReport seeds either one, an export
// writes the chosen reports to File(), and a separate exchange object opens that file and loads
// its rows into the target, where Entry and CVoduData read the outcome back. A row pairs an upload
// number with a source number, and a backslash in either leads down to a sub-table. The dialog
// tests take the same route through clicks and typed keys.
class ReportExchangeTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        other = platform::db::Database::Open(MakeYearFile(QStringLiteral("上级/2007")));
    }
    // Saves a 2 by 2 report whose first cell is a title, then refills the same cells with value
    // and stores them once per number in subs. The refill must come after SaveAll: the title then
    // belongs to the report and the value to its sub-tables, so a test can tell which of the two
    // it read back. Without subs, value is not stored at all.
    void AddReport(platform::db::Database& db, int no, const QString& name,
                   const QStringList& subs = {}, const QString& value = QStringLiteral("5")) {
        CVoduData data;
        data.nRowNum = 2;
        data.nColNum = 2;
        data.SizeArrays();
        data.sNa = name;
        data.cellText[0] = QStringLiteral("标题");
        data.SaveAll(no, QString(), false, db);
        for (QString& cell : data.cellText) cell = value;
        for (const QString& sub : subs) {
            data.sTableNa = QStringLiteral("子") + sub;
            data.SaveSubTable(no, sub, true, db);
        }
    }
    // An empty subNo asks for the report itself; otherwise it is the path below the report, such
    // as 6\1 for the second level under sub-table 6.
    ReportIdInfo Entry(platform::db::Database& db, int no, const QString& subNo) {
        ReportIdInfo info;
        info.Load(no, subNo, db);
        return info;
    }
    platform::db::Database& Own() { return *app.GetDataFileDatabase(); }
    QString File() { return app.Folder() + QStringLiteral("/单位报表数据.bbdata"); }

    std::unique_ptr<platform::db::Database> other;
};

}  // namespace

TEST_F(ReportExchangeTest, UploadNumbersAreReportNumbersWithSubTableLevels) {
    // A leading zero is accepted in the report number (05) but not in a level below it, so 5\02 is
    // among the refused texts.
    for (const char* good : {"12", "05", "5\\2", "5\\2\\10"})
        EXPECT_TRUE(IsValidUploadNumber(good));
    for (const char* bad : {"", "5\\0", "5\\\\2", "5a", "\\5", "5\\", "5\\02"})
        EXPECT_FALSE(IsValidUploadNumber(bad)) << bad;
}

TEST_F(ReportExchangeTest, ExportedReportsAndSubTablesLoadUnderTheirTargets) {
    AddReport(Own(), 3, QStringLiteral("资产负债表"), {"2"}, QStringLiteral("8"));
    // Report 7 is the parent for the sub-tables loaded later. It is saved without any, so whatever
    // is found under 7 came from the load.
    AddReport(*other, 7, QStringLiteral("汇总表"));
    QString temporary;
    {
        CReportExchange exchange(Own());
        // Rows two and three share the source 3\2, and report 4 was never added. The export still
        // returns 1, and the file read back below holds two rows: report 3 and a single one for
        // 3\2.
        ASSERT_EQ(exchange.Export({{"12", "3", "资产负债表"},
                                   {"7\\5", "3\\2", "资产负债表"},
                                   {"7\\6\\1", "3\\2", "资产负债表"},
                                   {"9", "4", "无"}},
                                  QStringLiteral("一分厂"), File()),
                  1);
        temporary = exchange.TemporaryPath();
        // Checked while the exchange object is still alive, so the temporary file has to be gone
        // when Export returns, not merely after destruction.
        EXPECT_FALSE(QFileInfo::exists(temporary));
    }
    // The upload number went back into this year data file.
    EXPECT_EQ(Entry(Own(), 3, QString()).srptNo, QStringLiteral("12"));

    CReportExchange load(*other);
    QList<ExchangeRow> rows;
    QString unit;
    ASSERT_EQ(load.OpenFile(File(), rows, unit), 1);
    EXPECT_EQ(unit, QStringLiteral("一分厂"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (ExchangeRow{"12", "3", "资产负债表"}));
    EXPECT_EQ(rows[1].source, QStringLiteral("3\\2"));
    // Load the report as 12, the sub-table as 7\5 and as 7\6\1 (7\6 missing), and a report into
    // a sub-table (invalid).
    rows = {rows[0], {"7\\5", "3\\2", "资产负债表"}, {"7\\6\\1", "3\\2", "x"}, {"8\\1", "3", "y"}};
    EXPECT_FALSE(load.IsTargetValid(rows[3]));
    // The invalid row does not fail the load: the result is still 1 and the other three rows are
    // stored.
    ASSERT_EQ(load.Load(rows, unit), 1);
    const ReportIdInfo report = Entry(*other, 12, QString());
    EXPECT_EQ(report.sNa, QStringLiteral("资产负债表"));
    // The upload number served as the target number 12; it is not stored again as the upload
    // number of the loaded report.
    EXPECT_EQ(report.srptNo, QString());
    CVoduData loaded;
    loaded.LoadFromDatabase(12, QString(), false, *other);
    EXPECT_EQ(CVoduData::GetLayer(loaded.cellText[0], 0), QStringLiteral("标题"));
    // The name is the unit read from the file, neither the 子2 saved with the source nor the name
    // given in the row.
    EXPECT_EQ(Entry(*other, 7, QStringLiteral("5")).sNa, QStringLiteral("一分厂"));
    EXPECT_EQ(Entry(*other, 7, QStringLiteral("6")).sNa, QStringLiteral("?"));
    EXPECT_EQ(Entry(*other, 7, QStringLiteral("6\\1")).sNa, QStringLiteral("一分厂"));
    CVoduData values;
    values.nRowNum = 2;
    values.nColNum = 2;
    values.LoadSubTable(7, QStringLiteral("5"), true, *other);
    // Index 3 is the last cell of the 2 by 2 table. AddReport wrote 8 there for report 3, while
    // its default is 5.
    EXPECT_EQ(values.cellText[3], QStringLiteral("8"));
    // An empty name shows that the refused row left no entry under 8\1.
    EXPECT_EQ(Entry(*other, 8, QStringLiteral("1")).sNa, QString());
}

TEST_F(ReportExchangeTest, DialogKeepsOneRowPerReportAndChecksUploadNumbers) {
    AddReport(Own(), 3, QStringLiteral("资产负债表"), {"2"});
    // Mode 0 exports and mode 1, used in the last test, loads; the window title tells them apart.
    CBbExChangeDlg dialog(0, Own());
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("导出报表"));
    auto* tree = dialog.findChild<CBbExChangeTree*>();
    ASSERT_NE(tree, nullptr);
    // Finds an item by its full path of texts, so {"3"} matches the report and not a sub-table
    // below it. Returns null when nothing matches.
    const auto item = [tree](const QStringList& path) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (QStringList at; tree->GetItemPath(at, *it) >= 0 && at == path) return *it;
        return nullptr;
    };
    // The rows are added as a double click on a report adds them (the fixture's operator 101,
    // the administrator, is offered no report to open in the tree).
    dialog.AddExportRow(3, QString());
    dialog.AddExportRow(3, QString());
    dialog.AddExportRow(3, QStringLiteral("2"));
    QTreeWidgetItem* report = item({"3"});
    ASSERT_NE(report, nullptr);
    QTRY_COMPARE(dialog.Rows().size(), 2);
    // A sub-table row carries the name of its report, not its own name 子2, and has no upload
    // number until one is typed.
    EXPECT_EQ(dialog.Rows()[1], (ExchangeRow{QString(), "3\\2", "资产负债表"}));
    ExpectScreenshot(&dialog, QStringLiteral("report_exchange_794"));
    // A tree item selects its row.
    ClickItem(*tree, report);
    auto* list = qobject_cast<CBbExChangeList*>(Control(&dialog, CBbExChangeDlg::kList));
    EXPECT_TRUE(list->IsItemSelected(0));
    EXPECT_FALSE(list->IsItemSelected(1));
    // The upload number typed into the box that Ctrl+M on the row opens.
    const auto typeUpload = [&](const QString& text) {
        ClickRow(*list, 0);
        WithModalDialog(
            [&] { QTest::keyClick(list->ActiveView(), Qt::Key_M, Qt::ControlModifier); },
            [&](QWidget* box) {
                auto* edit = box->findChild<QLineEdit*>();
                // ASSERT_NE leaves just this lambda, not the test.
                ASSERT_NE(edit, nullptr);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, text);
                QTest::keyClick(edit, Qt::Key_Return);
            });
    };
    for (const char* bad : {"5\\0", "5\\\\2", "5a"}) {
        messages.Clear();
        typeUpload(QString::fromUtf8(bad));
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("上报表号中有非法字符！")});
    }
    messages.Clear();
    // The leading blank is dropped but the zero stays, so the number is kept as text and not
    // converted to 5.
    typeUpload(QStringLiteral(" 05"));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(dialog.Rows()[0].upload, QStringLiteral("05"));
    dialog.reject();
}

TEST_F(ReportExchangeTest, AFileThatIsNoExchangeFileIsRefusedWithAMessage) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"text", "报表数据"},
        {"empty", QByteArray()},
        {"binary", QByteArray(300, '\xA5')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block closes the file, which flushes the bytes to disk before OpenFile
            // reads it.
            QFile file(File());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        messages.Clear();
        CReportExchange load(*other);
        QList<ExchangeRow> rows;
        QString unit;
        EXPECT_EQ(load.OpenFile(File(), rows, unit), 0);
        EXPECT_EQ(messages.Texts(),
                  QStringList{QStringLiteral("文件“%1”不是报表数据文件，不能打开！").arg(File())});
        EXPECT_TRUE(rows.isEmpty());
    }
}

TEST_F(ReportExchangeTest, ClosingLoadModeLeavesNoTemporaryFile) {
    AddReport(Own(), 3, QStringLiteral("资产负债表"));
    {
        CReportExchange exchange(Own());
        ASSERT_EQ(exchange.Export({{"12", "3", "资产负债表"}}, QStringLiteral("一分厂"), File()),
                  1);
    }
    messages.Clear();
    CBbExChangeDlg dialog(1, *other);
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("载入报表"));
    // The file chosen in the dialog the button opens.
    WithModalDialog([&] { ClickButton(&dialog, CBbExChangeDlg::kChoose); },
                    [&](QWidget* files) {
                        qobject_cast<QFileDialog*>(files)->selectFile(File());
                        ClickFileDialogOpen(files);
                    });
    ASSERT_EQ(dialog.Rows().size(), 1);
    // The path is taken while the dialog is open, since the same path is checked again after
    // closing.
    const QString temporary = dialog.Exchange().TemporaryPath();
    EXPECT_TRUE(QFileInfo::exists(temporary));
    EXPECT_FALSE(temporary.startsWith(QFileInfo(GetProgramPath()).absolutePath()));
    dialog.reject();
    // The dialog object still exists here, so closing it must remove the file without waiting for
    // the destructor.
    EXPECT_FALSE(QFileInfo::exists(temporary));
}
