// The operation-log viewer: the document's rows and notes of a chosen task, the log switch, the
// saved query texts, and dialog 859 with its filters, its refusals and the deletion of tasks.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <functional>

#include "forms/log/LogQueryDlg.h"
#include "forms/log/QvLogDoc.h"
#include "forms/log/QvLogView.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/MessageCodes.h"
#include "shell/app/SystemCommands.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// Fills the log database with a few tasks around March 2007 and reads them back through the log
// document and through dialog 859. AddTask and AddLine write the rows, OpenLog replaces the query
// dialog with a callback that picks a task, and ShowDialog shows the real dialog on its own so
// that Choose, Tasks and Items can work its filters. The rows from SetUp are shared by the whole
// fixture, and the expected lists follow from their dates, codes and operators. The callback and
// the viewer factories are static, so TearDown clears them.
class LogViewerTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        InstallLogViewer();
        // The application's own running task also sits in the log, listed in March beside the
        // seeded ones, so its number is read here and not assumed.
        current = app.GetLogTask().nTask;
        // Task 2 on 5 March from 甲机 by 张三, task 3 on 31 March from 乙机 with only a line of
        // module 1, task 4 in April, task 5 on 15 March never closed.
        AddTask(2, 77, "20070305090000", "20070305100000", "甲机", "zhang");
        AddLine(2, "张三(102)", "20070305090100", 13, "打开凭证");
        AddTask(3, 78, "20070331090000", "20070331100000", "乙机", "li");
        // Code 101 lies outside 0 to 99, so the task is missing from the module 0 list and appears
        // under module 1.
        AddLine(3, "李四(103)", "20070331090100", 101, "模块一的操作");
        AddTask(4, 79, "20070405090000", "20070405100000", "甲机", "zhang");
        AddLine(4, "张三(102)", "20070405090100", 13, "四月");
        // The end equals the start, which is how a task that was not closed looks in the table;
        // the viewer shows its end as "?".
        AddTask(5, 80, "20070315100000", "20070315100000", "丙机", "wang");
        // The three lines go in out of time order, and two share 10:05:00, so the expected order
        // can come only from sorting.
        AddLine(5, "王五(104)", "20070315100500", 12, "新建");
        AddLine(5, "王五(104)", "20070315100500", 17, "打印");
        AddLine(5, "王五(104)", "20070315100400", 13, "先打开");
        // Supplies the operator that the filter test picks in the dialog's operator list.
        Log().Execute("Insert Into QvLogOp(sOp) Values('张三(102)')");
    }
    void TearDown() override {
        // An empty handler removes the callback a test installed, which would otherwise choose the
        // task in later tests as well.
        CQvLogDoc::SetQueryDialog({});
        CFormDataType::SetLogViewerFactories({}, {});
        FormsFixture::TearDown();
    }

    platform::db::Database& Log() { return *app.GetLogDatabase(); }
    void AddTask(int task, int thread, const char* start, const char* end, const QString& computer,
                 const char* user) {
        // Times are text of the form yyyyMMddHHmmss. The four strings are passed in a single arg
        // call, so a percent sign followed by a digit in one of them is not taken for another
        // placeholder.
        Log().Execute(
            QStringLiteral("Insert into QvTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) "
                           "Values(%1,%2,'%3','%4','%5','%6')")
                .arg(task)
                .arg(thread)
                .arg(QLatin1String(start), QLatin1String(end), computer, QLatin1String(user)));
    }
    void AddLine(int task, const QString& op, const char* time, int code, const QString& note) {
        Log().Execute(QStringLiteral("Insert Into QvLog(nTask,sOp,sT,nTaskID,sNote) "
                                     "Values(%1,'%2','%3',%4,'%5')")
                          .arg(task)
                          .arg(op, QLatin1String(time))
                          .arg(code)
                          .arg(note));
    }
    // Opens the log through the system menu, the query choosing the task.
    CQvLogDoc* OpenLog(int task) {
        // Returning true stands for an accepted dialog; the four text results are left as they
        // came. The callback remains installed after the call, until another replaces it or
        // TearDown clears it.
        CQvLogDoc::SetQueryDialog(
            [task](CQvLogDoc&, int& chosen, QString&, QString&, QString&, QString&) {
                chosen = task;
                return true;
            });
        EXPECT_TRUE(PressCommand(ShowMainFrame(), shell::ID_VIEW_LOG));
        auto frames = app.GetQvMainFrm()->GetChildFrames();
        // No child frame means the log did not open, which is the result expected when the switch
        // is off or the task is unknown.
        if (frames.empty()) return nullptr;
        // The newest frame is taken from the back, so an earlier log window should be gone before
        // the next one is opened.
        return dynamic_cast<CQvLogDoc*>(frames.back()->GetActiveDocument());
    }
    QStringList Rows(CQvLogDoc& document) {
        QStringList rows;
        for (int r = 0; r < document.GetRowCount(); ++r) {
            QStringList cells;
            // Stops at the number of shown columns, so a change of layout shows up in the joined
            // text.
            for (int p = 0; p < document.m_nShownColumns; ++p) cells << document.m_rows[r].GetAt(p);
            rows << cells.join(u'|');
        }
        return rows;
    }
    QString Note(CQvLogView& view, const char* name) {
        FormHeadNoteRecord note;
        note.sNote = QString::fromUtf8(name);
        // A placeholder text that FillNoteText is expected to replace according to the note's
        // name; whatever then stands in sWords is returned.
        note.sWords = QStringLiteral("系统生成");
        view.FillNoteText(note);
        return note.sWords;
    }

    // Dialog 859 shown on the state, for the filters.
    std::unique_ptr<CLogQueryDlg> ShowDialog(const QString& date, const QString& operation = {}) {
        CLogEntry task;
        task.nTask = current;
        // The date is eight characters, year, month and day, with two blanks for no day: "200703
        // " is the whole of March. The task passed in is the one the dialog selects at first.
        auto dialog = std::make_unique<CLogQueryDlg>(task, date, QString(), QString(), operation);
        ShowActive(dialog.get());
        return dialog;
    }
    // A failed assertion here ends just this helper; the test goes on and fails again at its next
    // comparison.
    static void Choose(CLogQueryDlg& dialog, int id, const QString& text) {
        auto* combo = qobject_cast<QComboBox*>(Control(&dialog, id));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(ChooseInDropDown(combo, text));
    }
    static QStringList Tasks(CLogQueryDlg& dialog) {
        QStringList tasks;
        CLogTaskListCtrl& list = dialog.GetTaskList();
        // Column 0 holds the task number, which comes back as text.
        for (int r = 0; r < list.GetItemCount(); ++r) tasks << list.GetItemText(r, 0);
        return tasks;
    }
    static QStringList Items(CLogQueryDlg& dialog, int id) {
        auto* combo = qobject_cast<QComboBox*>(Control(&dialog, id));
        QStringList items;
        // A control that is missing or not a combo box gives an empty list, because the loop
        // condition tests the pointer as well.
        for (int i = 0; combo && i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }

    int current = 0;
};

TEST_F(LogViewerTest, TheDocumentShowsTheTasksLinesAndNotesAndRemembersTheQuery) {
    CQvLogDoc* document = OpenLog(5);
    ASSERT_NE(document, nullptr);
    // Shown by default: time, operator, operation, note; one time lists the higher code first.
    EXPECT_EQ(Rows(*document),
              (QStringList{"10:04:00|王五(104)|打开文档|先打开", "10:05:00|王五(104)|打印文档|打印",
                           "10:05:00|王五(104)|新建文档|新建"}));
    EXPECT_EQ(document->GetTitle(), QStringLiteral("操作日志"));
    auto* view = dynamic_cast<CQvLogView*>(document->GetViews().front());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Note(*view, "操作时间"), QStringLiteral("2007年03月15日10:00:00至 ?"));
    EXPECT_EQ(Note(*view, "线程号"), QStringLiteral("-80"));
    EXPECT_EQ(Note(*view, "任务号"), QStringLiteral("5"));
    EXPECT_EQ(Note(*view, "机器名"), QStringLiteral("丙机"));
    EXPECT_EQ(Note(*view, "用户名"), QStringLiteral("wang"));
    // A fixed size keeps the picture comparable from run to run.
    view->window()->resize(1000, 600);
    ExpectScreenshot(view->window(), QStringLiteral("log-viewer"));

    // The query texts are the saved parameters: the current month, no day, task 5.
    EXPECT_EQ(document->m_params.Texts(), (QStringList{"200703  ", "", "", "", "5"}));
    // Closing the document is what writes the query texts, under the form key 990 and 0 read just
    // below.
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), ID_FILE_CLOSE));
    CTextArray params;
    ReadFormParams(990, 0, params);
    // The store right-trims its texts; the document pads the date again when it reads it.
    EXPECT_EQ(params.Texts(), (QStringList{"200703", "", "", "", "5"}));
    // The frame has to be gone before the next OpenLog, which takes the last frame in the list.
    QTRY_VERIFY(app.GetQvMainFrm()->GetChildFrames().empty());

    // A closed task ends its time span with the end time.
    document = OpenLog(2);
    ASSERT_NE(document, nullptr);
    view = dynamic_cast<CQvLogView*>(document->GetViews().front());
    // Start and end fall on the same day, and the end is given as a time without repeating the
    // date.
    EXPECT_EQ(Note(*view, "操作时间"), QStringLiteral("2007年03月05日09:00:00至10:00:00"));
}

TEST_F(LogViewerTest, ShowingTheCodeColumnGivesTheNumericCode) {
    // This document is never opened; it merely builds the default layout, so the test can change
    // two columns and save the rest as it was.
    CQvLogDoc layoutSource;
    CFormStructure layout;
    layout.SetKey(&Db(), 990, 0);
    layoutSource.BuildDefaultTitle(layout);
    layoutSource.BuildDefaultColumns(layout);
    layoutSource.BuildDefaultNotes(layout);
    layout.m_columns[11].nType = 121;  // "操作模块号"
    layout.m_columns[13].nType = 23;   // the note hidden
    // Must come before the log is opened, since the stored layout under 990 and 0 decides its
    // columns.
    layout.SaveAll();
    CQvLogDoc* document = OpenLog(5);
    ASSERT_NE(document, nullptr);
    // One column came in and one went out, so there are still four: code 17 now stands as a number
    // before its name 打印文档, and the note 打印 is gone.
    EXPECT_EQ(Rows(*document),
              (QStringList{"10:04:00|王五(104)|13|打开文档", "10:05:00|王五(104)|17|打印文档",
                           "10:05:00|王五(104)|12|新建文档"}));
}

TEST_F(LogViewerTest, OnlyTheAdministratorSeesTheLog) {
    EXPECT_TRUE(ShowMainFrame()->QueryCommandState(shell::ID_VIEW_LOG).IsEnabled());
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("102"), true, QStringLiteral("kvd")));
    // The same main frame answers differently once operator 102 has the session, so the command's
    // state follows the current operator.
    EXPECT_FALSE(ShowMainFrame()->QueryCommandState(shell::ID_VIEW_LOG).IsEnabled());
}

TEST_F(LogViewerTest, LogSwitchOffOrACancelledQueryOpensNothing) {
    // With the switch off the command can still be pressed, as OpenLog expects; the refusal comes
    // as a message afterwards.
    app.SetLogSwitch(false);
    EXPECT_EQ(OpenLog(5), nullptr);
    EXPECT_EQ(messages.Texts(), QStringList{"日志开关未打开！"});
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
    app.SetLogSwitch(true);
    messages.Clear();
    EXPECT_EQ(OpenLog(99), nullptr);  // a task that no longer exists
    // Returning false stands for Cancel. The command is sent directly because OpenLog would put
    // its own accepting callback in this one's place.
    CQvLogDoc::SetQueryDialog(
        [](CQvLogDoc&, int&, QString&, QString&, QString&, QString&) { return false; });
    ShowMainFrame()->RouteCommand(shell::ID_VIEW_LOG);
    EXPECT_TRUE(app.GetQvMainFrm()->GetChildFrames().empty());
    // Neither the unknown task nor the cancelled query says anything; both just open no window.
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(LogViewerTest, DialogFiltersByDayMonthAndModule) {
    auto dialog = ShowDialog(QStringLiteral("200703  "));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("操作日志"));
    // "0 公共事务": tasks of March with a line of code 0 to 99.
    EXPECT_EQ(Items(*dialog, CLogQueryDlg::kModule).front(), QStringLiteral("0 公共事务"));
    EXPECT_EQ(Tasks(*dialog), (QStringList{QString::number(current), "2", "5"}));
    // An empty entry plus the 31 days of March.
    EXPECT_EQ(Items(*dialog, CLogQueryDlg::kDay).size(), 32);
    EXPECT_TRUE(dialog->GetTaskList().IsItemSelected(0));  // the chosen task
    ExpectScreenshot(dialog.get(), QStringLiteral("log-query-dialog"));

    Choose(*dialog, CLogQueryDlg::kDay, "05");
    // The other listed tasks start on other days; task 2 starts on 5 March.
    EXPECT_EQ(Tasks(*dialog), QStringList{"2"});
    Choose(*dialog, CLogQueryDlg::kDay, "");
    EXPECT_EQ(Tasks(*dialog), (QStringList{QString::number(current), "2", "5"}));

    // Module 1: its range of codes; task 3 only.
    Choose(*dialog, CLogQueryDlg::kModule, "1 表单1");
    EXPECT_EQ(Tasks(*dialog), QStringList{"3"});
    // The last day of March is chosen on purpose, to be a day that the next month lacks.
    Choose(*dialog, CLogQueryDlg::kDay, "31");
    EXPECT_EQ(Tasks(*dialog), QStringList{"3"});
    // February has no 31st: the day goes, the whole month is listed.
    Choose(*dialog, CLogQueryDlg::kMonth, "02");
    EXPECT_EQ(dialog->GetTaskList().m_date, QStringLiteral("200702  "));
    // An empty entry plus the 28 days of February 2007.
    EXPECT_EQ(Items(*dialog, CLogQueryDlg::kDay).size(), 29);
    EXPECT_TRUE(Tasks(*dialog).isEmpty());
    Choose(*dialog, CLogQueryDlg::kMonth, "04");
    EXPECT_TRUE(Tasks(*dialog).isEmpty());  // task 4 has lines of module 0 only
}

TEST_F(LogViewerTest, CurrencyRowsWrittenAs120ShowAndAreFoundAsTheApplicationsOperation20) {
    // Task 6: one currency row as earlier versions wrote it (120), one as it is written now.
    AddTask(6, 81, "20070320090000", "20070320100000", "甲机", "zhang");
    // By number alone 120 would fall outside module 0 and its range of 0 to 99, next to task 3's
    // 101; the checks below want it treated as 20.
    AddLine(6, "张三(102)", "20070320090100", 120, "设置外币(0012)：美元");
    AddTask(7, 82, "20070321090000", "20070321100000", "甲机", "zhang");
    AddLine(7, "张三(102)", "20070321090100", 20, "修改外币(0012)为：0013");

    auto dialog = ShowDialog(QStringLiteral("200703  "));
    EXPECT_TRUE(Items(*dialog, CLogQueryDlg::kOperation).contains("20 外币账户设置"));
    Choose(*dialog, CLogQueryDlg::kOperation, "20 外币账户设置");
    // One filter value finds both spellings, the stored 120 of task 6 and the stored 20 of task 7.
    EXPECT_EQ(Tasks(*dialog), (QStringList{"6", "7"}));
    // Both belong to the application's own operations, none to module 1's.
    Choose(*dialog, CLogQueryDlg::kOperation, "");
    EXPECT_TRUE(Tasks(*dialog).contains("6"));
    Choose(*dialog, CLogQueryDlg::kModule, "1 表单1");
    // Task 6 must not turn up here, although its stored code is above 99.
    EXPECT_EQ(Tasks(*dialog), QStringList{"3"});

    dialog.reset();
    CQvLogDoc* document = OpenLog(6);
    ASSERT_NE(document, nullptr);
    // The stored code stays 120, yet the row carries the name of operation 20.
    EXPECT_EQ(Rows(*document), QStringList{"09:01:00|张三(102)|外币账户设置|设置外币(0012)：美元"});
}

TEST_F(LogViewerTest, ChangingTheModuleEmptiesAnOperationOfAnotherModule) {
    auto dialog = ShowDialog(QStringLiteral("200703  "), QStringLiteral("13 打开文档"));
    auto* operation = qobject_cast<QComboBox*>(Control(dialog.get(), CLogQueryDlg::kOperation));
    EXPECT_EQ(operation->currentText(), QStringLiteral("13 打开文档"));
    // The running task drops out because it has no line with code 13; task 5 stays because one of
    // its three lines has it.
    EXPECT_EQ(Tasks(*dialog), (QStringList{"2", "5"}));
    // The operator filter: only 张三's tasks; the date filter keeps that set.
    Choose(*dialog, CLogQueryDlg::kOperator, "张三(102)");
    EXPECT_EQ(Tasks(*dialog), QStringList{"2"});
    Choose(*dialog, CLogQueryDlg::kMonth, "04");
    // Module, operation and operator stay in force while the month changes: task 4 is in April,
    // has code 13 and belongs to 张三.
    EXPECT_EQ(Tasks(*dialog), QStringList{"4"});
    Choose(*dialog, CLogQueryDlg::kOperator, "");
    Choose(*dialog, CLogQueryDlg::kMonth, "03");

    Choose(*dialog, CLogQueryDlg::kModule, "1 表单1");
    // Operation 13 belongs to module 0. Both the list's stored filter and the combo's text have to
    // be emptied, because a leftover 13 would hide task 3, whose one line has code 101.
    EXPECT_TRUE(dialog->GetTaskList().m_operation.isEmpty());
    EXPECT_EQ(operation->currentText(), QString());
    EXPECT_EQ(Items(*dialog, CLogQueryDlg::kOperation).front(), QString());
    EXPECT_EQ(Tasks(*dialog), QStringList{"3"});

    // Open needs exactly one selected task.
    dialog->GetTaskList().DeselectAllItems();
    // Button 1 is the dialog's 打开, the same control the later test presses as IDOK.
    ClickButton(dialog.get(), 1);
    EXPECT_TRUE(dialog->isVisible());
    dialog->GetTaskList().SetItemSelected(0, true);
    ClickButton(dialog.get(), 1);
    EXPECT_FALSE(dialog->isVisible());
    // The dialog object outlives its closing, so the chosen task can still be read from its list.
    EXPECT_EQ(dialog->GetTaskList().m_task.nTask, 3);
}

// 查看日志 from the system menu, its query dialog as the administrator meets it: 打开 or Enter
// without one task chosen says why, keeps the dialog open and the keyboard in the task list.
TEST_F(LogViewerTest, TheQuerySaysWhyItOpensNoTask) {
    // Each case starts from row 0 selected by a plain click. Typing 99 searches the list in vain,
    // a Ctrl click on row 0 takes the selection away, and a Ctrl click on row 1 adds a second
    // task. The three are confirmed by Enter, the button and Enter.
    const struct {
        const char* refusal;
        std::function<void(CLogTaskListCtrl&)> choose;
        bool clickOpen;  // else Enter
        const char* said;
    } cases[] = {
        {"a number no task begins", [](CLogTaskListCtrl&) { PressKeysAtFocus("99"); }, false,
         "没有查找到含 “99”的项！"},
        {"no task", [](CLogTaskListCtrl& list) { ClickRow(list, 0, Qt::ControlModifier); }, true,
         "未选择任务！"},
        {"two tasks", [](CLogTaskListCtrl& list) { ClickRow(list, 1, Qt::ControlModifier); }, false,
         "只能选择一个任务！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        messages.Clear();
        WithModalDialog(
            [&] {
                // No callback is installed in this test, so the menu item brings up the real
                // dialog and blocks until the second function closes it.
                ASSERT_TRUE(ChooseMenuItem(
                    ShowMainFrame(), {QStringLiteral("系统(&X)"), QStringLiteral("查看日志 ...")}));
            },
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<CLogQueryDlg*>(modal);
                ASSERT_NE(dialog, nullptr);
                // Key presses go to the focused widget, so the dialog must be active before any
                // are sent.
                ASSERT_TRUE(WaitUntilActive(dialog));
                CLogTaskListCtrl& list = dialog->GetTaskList();
                QWidget* view = list.ActiveView();
                ASSERT_EQ(Tasks(*dialog), (QStringList{QString::number(current), "2", "5"}));
                // Puts the selection and the keyboard focus into a known state for the case's own
                // step.
                ClickRow(list, 0);
                ASSERT_EQ(QApplication::focusWidget(), view);
                c.choose(list);
                if (c.clickOpen)
                    ClickButton(dialog, IDOK);
                else
                    PressKeyAtFocus(Qt::Key_Return);
                ASSERT_TRUE(dialog->isVisible());
                // The whole list is compared, so a second message would fail as well as a wrong
                // one.
                QTRY_COMPARE(messages.Texts(), QStringList{QString::fromUtf8(c.said)});
                QTRY_COMPARE(QApplication::focusWidget(), view);
                // Without this the dialog would stay open and the blocked menu command would not
                // return.
                PressKeyAtFocus(Qt::Key_Escape);
                QTRY_VERIFY(!dialog->isVisible());
            });
        EXPECT_TRUE(app.GetQvMainFrm()->GetChildFrames().empty());
    }
}

TEST_F(LogViewerTest, DeletingKeepsTheCurrentTaskSaysSoOnceAndLogsTheOthers) {
    auto dialog = ShowDialog(QStringLiteral("200703  "));
    CLogTaskListCtrl& list = dialog->GetTaskList();
    ASSERT_EQ(Tasks(*dialog), (QStringList{QString::number(current), "2", "5"}));
    list.DeselectAllItems();
    // The running task is deliberately among the three, to show that it holds back just itself and
    // not the deletion of the others.
    for (int r = 0; r < 3; ++r) list.SetItemSelected(r, true);
    ASSERT_TRUE(list.IsCommandEnabled(ui::ID_LIST_DELETE));
    list.SendCommand(ui::ID_LIST_DELETE);
    EXPECT_EQ(messages.Texts(), QStringList{"不能删除当前任务！"});
    EXPECT_EQ(messages.Shown()[0].icon, 0);
    EXPECT_EQ(Tasks(*dialog), QStringList{QString::number(current)});
    // Both tables are checked: the lines in QvLog have to go along with the task rows in QvTask.
    EXPECT_EQ(QuerySingleLong(Log(), "Select Count(*) From QvLog Where nTask=2 Or nTask=5"), 0);
    EXPECT_EQ(QuerySingleLong(Log(), "Select Count(*) From QvTask Where nTask=2 Or nTask=5"), 0);
    std::vector<std::pair<int, QString>> logged;
    // Code 11 marks the entry written for a deletion; the two deleted tasks share a single entry,
    // and the refused one is not named in it.
    for (const auto& row : LogRows())
        if (row.first == 11) logged.push_back(row);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].second, QStringLiteral("清除任务：2 5"));
}

}  // namespace
