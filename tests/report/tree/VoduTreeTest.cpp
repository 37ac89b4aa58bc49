// The report tree: which commands an operator gets, opening and creating through the report
// data type, copying reports by the clipboard, pasting a sub-table structure, and deleting with
// the selection moving on, and what each change tells when the disk fails under it.

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <functional>

#include "core/data/SingleQueries.h"
#include "platform/db/Recordset.h"
#include "report/BbDataType.h"
#include "report/ReportCommands.h"
#include "report/catalog/ReportIdInfo.h"
#include "report/tree/VoduTree.h"
#include "tests/report/support/CalculatorFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ListMenus.h"

namespace {

using platform::app::IDNO;
using platform::app::IDYES;

// Stands in for the operator at the two modal dialogs of the tree: each override counts its call
// and answers at once, so that a command chosen from the menu runs to its end inside the test.
// Everything else is the real CVoduTree.
class TestTree : public CVoduTree {
public:
    int passwordPrompts = 0;
    bool passwordAnswer = true;
    int saveDialogs = 0;

protected:
    // Both arguments are ignored, so one answer serves for any report. The default true lets a
    // command through; a test sets passwordAnswer to false to act as an operator who cancels.
    bool AskPassword(const QString&, const QString&) override {
        ++passwordPrompts;
        return passwordAnswer;
    }
    // Accepts the number and sub-number it is offered and writes them into both entries. The names
    // are left as they came in, so a name seen in the tree afterwards is not the work of this
    // override.
    int RunSaveDialog(int, int no, const QString& subNo, ReportIdInfo& mother,
                      ReportIdInfo& sub) override {
        ++saveDialogs;
        mother.nNo = no;
        sub.nNo = no;
        sub.sSubNo = subNo;
        return 1;
    }
};

// Adds to the calculator fixture an operator with report rights, three reports and a visible tree.
// The helpers drive that tree by mouse, keys and context menu, and most of them work on the
// selected item, so a case calls Select before Command or Enabled.
class VoduTreeTest : public CalculatorFixture {
protected:
    // The order matters: the base opens the year file, which gives the database to insert into;
    // the rights must be in PWR before LogIn loads them; and LogIn shows a tree while there are no
    // reports yet, hence the Refill at the end.
    void SetUp() override {
        CalculatorFixture::SetUp();
        // Operator 102 with the four report rights.
        auto& db = *app.GetDataFileDatabase();
        db.Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('102','会计','')"));
        for (const char* right : {"0301", "0302", "0303", "0304"})
            db.Execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values('102','%1')")
                           .arg(QString::fromLatin1(right)));
        LogIn(QStringLiteral("102"));
        AddReport(2, QStringLiteral("资产负债表"));
        AddReport(4, QStringLiteral("利润表"), {"1", "2", "2\\1"});
        // The numbers 2, 4 and 6 leave gaps on purpose for the cases: a pasted report gets 7, the
        // number after the highest, and not the free 3.
        AddReport(6, QStringLiteral("现金流量表"));
        tree->Refill();
    }
    // Also used in the middle of a case to change the operator. It replaces the tree, so item
    // pointers taken before the call are no longer valid.
    void LogIn(const QString& number) {
        ASSERT_TRUE(app.GetSession().Open(yearFile, number, false, QStringLiteral("kvd")));
        app.GetSession().LoadRights();
        tree = std::make_unique<TestTree>();
        tree->Create(nullptr);
        tree->resize(260, 360);
        tree->Refill();
        ShowActive(tree.get());
    }
    // Writes straight to the database, past the tree: call Refill before looking for the new
    // report. A sub-number such as 2\1 means sub-table 1 below sub-table 2.
    void AddReport(int no, const QString& name, const QStringList& subs = {},
                   const QString& writePassword = QString()) {
        CVoduData data;
        data.nRowNum = 2;
        data.nColNum = 2;
        data.SizeArrays();
        data.sNa = name;
        data.sWritePsd = writePassword;
        data.SaveAll(no, QString(), false, *app.GetDataFileDatabase());
        // The sub-tables reuse the data object of the report, so they have its 2 × 2 cells; only
        // the table name differs, for instance 子2\1.
        for (const QString& sub : subs) {
            data.sTableNa = QStringLiteral("子") + sub;
            data.SaveSubTable(no, sub, false, *app.GetDataFileDatabase());
        }
    }
    // The item of the path of numbers ({"4", "2"}: sub-table 2 of report 4; {}: the root).
    QTreeWidgetItem* Item(const QStringList& path) {
        // GetItemPath gives the depth and fills the path; the root has depth 0 and an empty path,
        // which is why {} finds it. The item returned lives only until the next Refill or LogIn.
        for (QTreeWidgetItemIterator it(tree.get()); *it; ++it)
            if (QStringList at; tree->GetItemPath(at, *it) >= 0 && at == path) return *it;
        return nullptr;
    }
    // Clicks the item of the path, each closed item above it opened first by a click and Right.
    void Select(const QStringList& path) {
        QTreeWidgetItem* item = Item(path);
        ASSERT_NE(item, nullptr) << path.join(u'|').toStdString();
        // Prepending puts the outermost item first: for {4, 2, 1} the list is root, 4, 2. They
        // must be opened in that order, since an item can be clicked only when all those above it
        // are open.
        QList<QTreeWidgetItem*> above;
        for (QTreeWidgetItem* at = item->parent(); at; at = at->parent()) above.prepend(at);
        for (QTreeWidgetItem* at : above) {
            if (at->isExpanded()) continue;
            ClickItem(*tree, at);
            QTest::keyClick(tree.get(), Qt::Key_Right);
            // Waits while events are processed, so that the click on the next level meets an item
            // already laid out.
            QTRY_VERIFY(at->isExpanded());
        }
        ClickItem(*tree, item);
        ASSERT_EQ(tree->GetSelectedItem(), item);
    }
    // This and SelectedItemCentre read the selected item without a check, so something must be
    // selected.
    QString Selected() { return tree->GetSelectedItem()->text(0); }
    QPoint SelectedItemCentre() { return tree->visualItemRect(tree->GetSelectedItem()).center(); }
    // Whether the context menu of the selected item offers the command enabled.
    bool Enabled(int id) {
        // Opens the menu afresh at each call, so the answer reflects the rights and tables of that
        // moment. A command the menu does not hold counts as not enabled, like a greyed one.
        for (const ShownMenuItem& item : ReadContextMenu(tree.get(), SelectedItemCentre()))
            if (item.id == id) return item.enabled;
        return false;
    }
    // Chooses the command in the context menu of the selected item; false when it was greyed.
    bool Command(int id) { return ChooseContextCommand(tree.get(), id, SelectedItemCentre()); }
    // Every item of the tree, indented by its depth.
    QStringList Items() {
        QStringList texts;
        // A std::function, because the lambda has to call itself by name.
        const std::function<void(QTreeWidgetItem*, int)> add = [&](QTreeWidgetItem* item,
                                                                   int depth) {
            // One space per level: the root has none, (4)利润表 has one and (1)子2\1 has three. Closed
            // items are listed too, so two results can be compared whatever is expanded.
            texts << QString(depth, u' ') + item->text(0);
            for (int i = 0; i < item->childCount(); ++i) add(item->child(i), depth + 1);
        };
        add(tree->topLevelItem(0), 0);
        return texts;
    }
    // Only the direct children of the root, so sub-tables do not change the count.
    QStringList Reports() {
        QStringList names;
        QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) names << root->child(i)->text(0);
        return names;
    }

    ReportIdInfoArray ReportsInFile() {
        ReportIdInfoArray reports;
        // An empty sSubNo marks the row of a report itself; the rows of its sub-tables are left
        // out.
        ReportIdInfo().List(QStringLiteral("Where sSubNo=''"), reports, *app.GetDataFileDatabase());
        return reports;
    }

    std::unique_ptr<TestTree> tree;
};

}  // namespace

TEST_F(VoduTreeTest, TheTreeListsReportsWithTheirSubTablesNested) {
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("我的报表"));
    EXPECT_EQ(Reports(), (QStringList{"(2)资产负债表", "(4)利润表", "(6)现金流量表"}));
    Select({"4", "2", "1"});
    EXPECT_EQ(Selected(), QStringLiteral("(1)子2\\1"));
    QStringList path;
    // The depth returned equals the length of the path: report, sub-table, sub-table below it.
    EXPECT_EQ(tree->GetItemPath(path), 3);
    EXPECT_EQ(path, (QStringList{"4", "2", "1"}));
    ShowActive(tree.get());
    ExpectScreenshot(tree.get(), QStringLiteral("report_tree"));
}

TEST_F(VoduTreeTest, CommandsFollowTheSelectionAndTheOperator) {
    Select({});
    EXPECT_TRUE(Enabled(ui::ID_LIST_NEW));
    // The report ids are cast because the braces need one common type.
    for (int id : {ui::ID_LIST_OPEN, ui::ID_LIST_MODIFY, ui::ID_LIST_DELETE, ui::ID_EDIT_COPY,
                   int(report::ID_MONTH_SUB_TABLES), int(report::ID_QUARTER_SUB_TABLES)})
        EXPECT_FALSE(Enabled(id)) << id;
    Select({"4"});
    EXPECT_TRUE(Enabled(report::ID_MONTH_SUB_TABLES));
    EXPECT_FALSE(Enabled(report::ID_UNIT_SUB_TABLES));  // no PM table
    EXPECT_FALSE(Enabled(ui::ID_EDIT_CUT));
    EXPECT_TRUE(Enabled(report::ID_REPORT_GROUPS));
    // An empty table is enough, and the tree is not refilled in between: the command depends on
    // whether PM exists when the menu is shown.
    app.GetDataFileDatabase()->Execute(QStringLiteral("Create Table PM(N1 Long)"));
    EXPECT_TRUE(Enabled(report::ID_UNIT_SUB_TABLES));

    // The fixture gives the four report rights to 102 only. For 101 the general commands stay
    // enabled while those that open, change or export reports are greyed.
    LogIn(QStringLiteral("101"));
    Select({"4"});
    for (int id : {int(ui::ID_REFRESH), int(ui::ID_CALCULATOR), int(ui::ID_HELP_TOPICS)})
        EXPECT_TRUE(Enabled(id)) << id;
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_OPEN, ui::ID_LIST_DELETE,
                   int(report::ID_REPORT_GROUPS), int(report::ID_EXPORT)})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(VoduTreeTest, OpenAndNewGoThroughTheReportDataType) {
    struct Opened {
        bool databaseForm;
        int no;
        QString subNo;
    };
    std::vector<Opened> opened;
    auto* reports = dynamic_cast<CBbDataType*>(app.FindDataType(3));
    // The opener records what it is asked to open and returns nullptr, so no report window is
    // made. The two arguments without a name, the first string and the last flag, are not checked.
    reports->SetReportOpener(
        [&](const QString&, bool databaseForm, int no, const QString& subNo, bool) {
            opened.push_back({databaseForm, no, subNo});
            return nullptr;
        });
    Select({"4", "2"});
    ASSERT_TRUE(Command(ui::ID_LIST_OPEN));
    Select({});
    ASSERT_TRUE(Command(ui::ID_LIST_NEW));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].no, 4);
    EXPECT_EQ(opened[0].subNo, QStringLiteral("2"));
    EXPECT_TRUE(opened[0].databaseForm);
    // A new report has no number yet and is asked for with -1.
    EXPECT_EQ(opened[1].no, -1);
}

TEST_F(VoduTreeTest, CopyingAReportPastesItUnderTheNextNumber) {
    Select({"4"});
    ASSERT_TRUE(Command(ui::ID_EDIT_COPY));
    ASSERT_TRUE(Command(ui::ID_EDIT_PASTE));
    EXPECT_EQ(Selected(), QStringLiteral("(7)复件_利润表"));
    EXPECT_EQ(Reports().size(), 4);
    // A copied sub-table is not pasted.
    Select({"4", "2"});
    // The paste command is still offered for a copied sub-table and can be chosen, yet the count
    // of reports stays at 4.
    ASSERT_TRUE(Command(ui::ID_EDIT_COPY));
    ASSERT_TRUE(Command(ui::ID_EDIT_PASTE));
    EXPECT_EQ(Reports().size(), 4);
    // ... but its structure is: the entries below 4\2 go below report 6.
    Select({"6"});
    // The clipboard still holds 4\2 from the copy above. Its child 4\2\1 becomes 6\1 but keeps its
    // name, so the item reads (1)子2\1: the new number in brackets, the old one in the name.
    ASSERT_TRUE(Command(report::ID_PASTE_STRUCTURE));
    Select({"6", "1"});
    EXPECT_EQ(Selected(), QStringLiteral("(1)子2\\1"));
    // A source file that cannot be opened.
    const QString missing = app.Folder() + QStringLiteral("/无此/2007.kvd");
    // Emptied first, so that what is read below can only come from the copy made by the other
    // tree.
    QGuiApplication::clipboard()->clear();
    {
        // This tree is gone at the end of the block, before the clipboard is read: the copied data
        // does not depend on the tree it came from.
        CVoduTree other;
        other.Create(nullptr);
        other.Refill();
        other.SelectPath({"2"});
        other.SendCommand(ui::ID_EDIT_COPY);
    }
    const QString mime = ui::ClipboardMimeType(CVoduTree::kClipboardFormat);
    QByteArray data = QGuiApplication::clipboard()->mimeData()->data(mime);
    QString text = QString::fromUtf8(data);
    // The copied text carries the path of its source file. Pointing it to a folder that does not
    // exist makes the paste fail at opening the source.
    text.replace(yearFile, missing);
    // The data got from the clipboard belongs to it and is read-only, so a new object is filled;
    // setMimeData takes ownership of it, hence no delete.
    auto* changed = new QMimeData;
    changed->setData(mime, text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(changed);
    ASSERT_TRUE(Command(ui::ID_EDIT_PASTE));
    // The list holds all messages since the start of the case, so this also shows that the earlier
    // copies and pastes said nothing.
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("打开源数据库：") + missing + QStringLiteral(" 失败！")});
}

TEST_F(VoduTreeTest, DeletingMovesTheSelectionOnAndAsksFirst) {
    Select({"6"});
    // The answer is queued before the command, because the question is asked and answered while
    // the command runs.
    messages.Answer(IDNO);
    ASSERT_TRUE(Command(ui::ID_LIST_DELETE));
    EXPECT_EQ(Reports().size(), 3);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("真的要删除此表吗？")});
    messages.Answer(IDYES);
    ASSERT_TRUE(Command(ui::ID_LIST_DELETE));
    EXPECT_EQ(Selected(), QStringLiteral("(4)利润表"));  // the last one: the one before
    Select({"2"});
    messages.Answer(IDYES);
    ASSERT_TRUE(Command(ui::ID_LIST_DELETE));
    EXPECT_EQ(Selected(), QStringLiteral("(4)利润表"));  // in the middle: the next one
    EXPECT_EQ(tree->passwordPrompts, 0);                 // no modify password, no prompt

    // With a modify password the prompt comes first; cancelling it changes nothing.
    AddReport(8, QStringLiteral("保密表"), {}, QStringLiteral("pw"));
    tree->Refill();
    Select({"8"});
    tree->passwordAnswer = false;
    messages.Clear();
    ASSERT_TRUE(Command(ui::ID_LIST_DELETE));
    EXPECT_EQ(tree->passwordPrompts, 1);
    // The question whether to delete is not reached when the password is refused.
    EXPECT_TRUE(messages.Texts().isEmpty());
    // Reports 4 and 8 are left; 6 and 2 were deleted above.
    EXPECT_EQ(Reports().size(), 2);
}

TEST_F(VoduTreeTest, TheReportModulesPaneIsTheTreeAndSelectsWhatWasSaved) {
    auto* reports = dynamic_cast<CBbDataType*>(app.FindDataType(3));
    // Parent of the pane and declared in the case, so the pane goes with it. This pane is the
    // module's own CVoduTree, not the TestTree of the fixture.
    QWidget bar;
    ASSERT_TRUE(reports->CreatePane(&bar));
    auto* pane = qobject_cast<CVoduTree*>(reports->GetPane());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetClipboardFormatInUse(), CVoduTree::kClipboardFormat);
    EXPECT_EQ(pane->GetSettingsDatabasePath(), yearFile);
    reports->RefreshPane();
    EXPECT_EQ(pane->topLevelItem(0)->childCount(), 3);
    reports->SelectInTree(4, QStringLiteral("2"));
    EXPECT_EQ(pane->GetSelectedItem()->text(0), QStringLiteral("(2)子2"));
}

// Deleting, making sub-tables, pasting a report and pasting a structure with the disk failing at
// each write, sync and truncate, full or with an I/O error (the last sync comes after the journal
// is finished, the change made): the message says what the file holds, and the tree shows it.
TEST_F(VoduTreeTest, ChangesTheDiskFailsUnderSayWhatTheFileHolds) {
    using namespace platform::db::test;
    // In place before LogIn opens the year file again, so that the new connection works through
    // it. The end of the case undoes this in reverse: close the database, remove the disk, log in
    // again.
    auto disk = std::make_unique<FailingDisk>();
    LogIn(QStringLiteral("102"));
    // Each command runs many times, each time on a freshly filled tree, so it selects its item and
    // queues its answer itself.
    const struct {
        const char* name;
        std::function<void()> command;
    } commands[] = {
        {"delete a report",
         [&] {
             Select({"6"});
             messages.Answer(IDYES);
             ASSERT_TRUE(Command(ui::ID_LIST_DELETE));
         }},
        {"delete a sub-table",
         [&] {
             Select({"4", "2"});
             messages.Answer(IDYES);
             ASSERT_TRUE(Command(ui::ID_LIST_DELETE));
         }},
        {"month sub-tables",
         [&] {
             Select({"4", "1"});
             ASSERT_TRUE(Command(report::ID_MONTH_SUB_TABLES));
         }},
        {"paste a report",
         [&] {
             Select({"4"});
             ASSERT_TRUE(Command(ui::ID_EDIT_COPY));
             ASSERT_TRUE(Command(ui::ID_EDIT_PASTE));
         }},
        {"paste a structure",
         [&] {
             Select({"4", "2"});
             ASSERT_TRUE(Command(ui::ID_EDIT_COPY));
             Select({"6"});
             ASSERT_TRUE(Command(report::ID_PASTE_STRUCTURE));
         }},
    };
    // The catalogue and the reports as a second connection finds them.
    const auto inFile = [&] {
        // A new connection at each call sees what is stored in the file, not what the
        // application's own connection holds in memory.
        auto reader = platform::db::Database::Open(yearFile);
        QStringList rows;
        platform::db::Recordset set(
            *reader, QStringLiteral("Select nNo,sSubNo,sNa From bbInfo7 Order by nNo,sSubNo"));
        for (; !set.IsEOF(); set.MoveNext())
            rows << set.GetText(0) + u'|' + set.GetText(1) + u'|' + set.GetText(2);
        // The count of bbInfo rows is added so that contents left behind or lost show up even when
        // the catalogue looks right.
        rows << QString::number(
            QuerySingleLong(*reader, QStringLiteral("Select Count(*) From bbInfo")));
        return rows;
    };
    // Brings file and tree back to the same start before every run. The reports are read from the
    // file, not assumed, because an earlier run may have added or deleted some; the messages are
    // cleared so that a check sees only those of its own run.
    const auto reset = [&] {
        for (const ReportIdInfo& report : ReportsInFile())
            ReportIdInfo::DeleteReport(report.nNo, QString(), *app.GetDataFileDatabase());
        AddReport(2, QStringLiteral("资产负债表"));
        AddReport(4, QStringLiteral("利润表"), {"1", "2", "2\\1"});
        AddReport(6, QStringLiteral("现金流量表"));
        tree->Refill();
        messages.Clear();
    };
    // The state to compare with is taken after a reset, since every run starts from one too.
    reset();
    const QStringList itemsBefore = Items();
    const QStringList fileBefore = inFile();
    bool sawStored = false;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        // What the change makes when the disk lets it through.
        reset();
        command.command();
        const QStringList itemsMade = Items();
        const QStringList fileMade = inFile();
        // Without a difference the checks below could not tell a stored change from one that was
        // not stored.
        ASSERT_NE(fileMade, fileBefore);
        // Used twice: by check when the message says the change was stored, and by FailEachCall,
        // which gets it beside check.
        const auto made = [&] {
            EXPECT_EQ(inFile(), fileMade);
            EXPECT_EQ(Items(), itemsMade);
        };
        const auto check = [&](FailingDisk::Fault fault) {
            // The tree read again may say that the file cannot be read.
            const QStringList texts =
                WithoutLogNote(messages.Texts()).filter(QStringLiteral("这次修改"));
            ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
            const QStringList file = inFile();
            // The message decides what is compared: told as stored, file and tree must equal the
            // undisturbed run; told as not stored, both must equal the start. For any other
            // reading only the single message is required.
            switch (ToldOfFailedRun(texts.front(), fault)) {
                case Told::Stored:
                    made();
                    sawStored = true;
                    break;
                case Told::NotStored:
                    EXPECT_EQ(file, fileBefore);
                    EXPECT_EQ(Items(), itemsBefore);
                    break;
                default:
                    break;
            }
        };
        const int failedRuns = FailEachCall(*disk, reset, command.command, check, made);
        // Guards against a command that passes because no fault ever hit it.
        EXPECT_GT(failedRuns, 0);
    }
    // Likewise over all commands together: at least one run must have failed after its change was
    // already in the file, or the Stored branch was never tried.
    EXPECT_TRUE(sawStored) << "no fault came after a change was made";
    app.GetSession().CloseDatabase();
    disk.reset();
    LogIn(QStringLiteral("102"));
}
