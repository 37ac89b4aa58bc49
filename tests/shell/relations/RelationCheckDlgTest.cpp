// The data-relation check: dialog 797 with its topic list, dialog 798 for one topic, and the
// evaluation of the topics' formulas for a month.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "core/data/ParamRow.h"
#include "core/data/SingleQueries.h"
#include "core/formula/RelationCalculator.h"
#include "shell/relations/RelationCheckDlg.h"
#include "shell/relations/RelationTopicDlg.h"
#include "shell/relations/RelationTopicListCtrl.h"
#include "shell/relations/RelationTopics.h"
#include "shell/relations/VariableServices.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/shell/support/FetchRunProbe.h"
#include "tests/support/DialogDriving.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ListMenus.h"

namespace {

using platform::app::IDYES;
using platform::app::MB_ICONSTOP;

// The variable sets as the report module keeps them, recording what the check asks.
class RecordingVariables : public CVariableServices {
public:
    // The calls go into the test's own vector, because the object itself is handed over to
    // SetVariableServices and the test keeps no pointer to it.
    explicit RecordingVariables(std::vector<QString>& calls) : m_calls(calls) {}
    // Notes the call and writes no variables, so the file still lacks them afterwards.
    void SaveDefaultVariables(platform::db::Database&, int module, int number) override {
        m_calls.push_back(QStringLiteral("defaults %1 %2").arg(module).arg(number));
    }
    // Returns at once without opening a window, so the test needs no modal handler for it.
    bool EditVariables(platform::db::Database&, int module, int number) override {
        m_calls.push_back(QStringLiteral("edit %1 %2").arg(module).arg(number));
        return false;
    }

private:
    std::vector<QString>& m_calls;
};

class RelationCheckTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        Login(YearPath(2007), QStringLiteral("102"));  // holds every right but 0001
    }
    // The services and the calculator factory are set through free functions and would outlast the
    // fixture, so both are reset here for the next test.
    void TearDown() override {
        SetVariableServices(nullptr);
        SetRelationCalculatorFactory({});
        AdminFixture::TearDown();
    }

    // The formula comes before the topic here, the other way round than in InsertRelationTopic, so
    // that tests which don't care about the topic can leave it at "T".
    void AddTopic(int number, const QString& formula, const QString& topic = QStringLiteral("T")) {
        InsertRelationTopic(Db(), number, topic, formula);
    }
    // Makes a new dialog each time, replacing an earlier one. Topics meant to be listed from the
    // start must be added before this call.
    void Open() {
        dialog = std::make_unique<CRelationCheckDlg>();
        ShowActive(dialog.get());
    }
    CRelationTopicListCtrl& List() { return dialog->GetTopicList(); }
    QStringList Column(int column) {
        QStringList texts;
        for (int row = 0; row < List().GetItemCount(); ++row)
            texts << List().GetItemText(row, column);
        return texts;
    }
    // The image of a row is its check state, so the result compares directly with kNotChecked,
    // kRelationHolds and the like.
    QList<int> Images() {
        QList<int> images;
        for (int row = 0; row < List().GetItemCount(); ++row) images << List().GetItemImage(row);
        return images;
    }
    // Takes row indexes, not topic numbers. The old selection is cleared first, since commands
    // such as paste leave rows selected.
    void Select(std::initializer_list<int> rows) {
        for (int row = 0; row < List().GetItemCount(); ++row) List().SetItemSelected(row, false);
        for (int row : rows) List().SetItemSelected(row, true);
    }
    void TypeTopic(QWidget* window, const QString& number, const QString& topic,
                   const QString& formula) {
        // Only the first entry spells out std::pair: it gives the list its element type, which the
        // braces after it then take.
        for (auto [id, text] : {std::pair{CRelationTopicDlg::kNumberEdit, number},
                                {CRelationTopicDlg::kTopicEdit, topic},
                                {CRelationTopicDlg::kFormulaEdit, formula}}) {
            // The number edit may come filled in. Without clearing, a typed "7" would join the "8"
            // that a new topic is offered.
            qobject_cast<QLineEdit*>(Control(window, id))->clear();
            TypeInto(window, id, text);
        }
    }

    std::unique_ptr<CRelationCheckDlg> dialog;
};

TEST_F(RelationCheckTest, TheCheckMarksEachTopicByItsFormula) {
    // The calculator the application installs answers a module's function "fs" with 2.
    struct ModuleCalculator : CRelationCalculator {
        bool CallFunction(const QString& name, const QString& arguments, QString& result,
                          int& type) override {
            // Other names go on to the base class, so "nosuch(1)" below still ends as a failed
            // evaluation.
            if (name != u"fs")
                return CRelationCalculator::CallFunction(name, arguments, result, type);
            result = QStringLiteral("2");
            type = kNumber;
            return true;
        }
    };
    SetRelationCalculatorFactory([] { return std::make_unique<ModuleCalculator>(); });
    // #a comes to 2, and so does fs(1), so the formula "#a-fs(1)" below gives 0 and its relation
    // holds.
    Db().Execute(
        QStringLiteral("Insert Into QVVAR(nSoft,nNo,SVAR,SEXP,SNOTE,NTYPE) "
                       "Values(0,0,'#a','1+1','',4)"));
    Db().Execute(
        QStringLiteral("Insert Into QVVAR(nSoft,nNo,SVAR,SEXP,SNOTE,NTYPE) "
                       "Values(0,0,'#t','3','',5)"));
    // A relation holds when its formula comes out close to zero: 0.09 still passes, while -0.1 is
    // broken. A formula that gives no number is a failure of its own and not a broken relation.
    // Text in braces is skipped, so the last case counts as 0.05.
    const struct {
        const char* formula;
        int state;
    } cases[] = {
        {"0.09", kRelationHolds},
        {"-0.1", kRelationBroken},
        {"\"abc\"", kEvaluationFailed},  // a text
        {"1/0", kEvaluationFailed},
        {"#a-fs(1)", kRelationHolds},  // a variable and a module's function
        {"nosuch(1)", kEvaluationFailed},
        {"#t", kEvaluationFailed},  // a text variable whose formula gives a number
        {"{comment} 0.05", kRelationHolds},
    };
    QList<int> expected;
    int number = 1;
    // The topics are numbered from 1 in table order, so row i of the list answers to entry i of
    // the expected states.
    for (const auto& c : cases) {
        AddTopic(number++, QString::fromUtf8(c.formula));
        expected << c.state;
    }
    Open();
    EXPECT_EQ(Images(), QList<int>(expected.size(), kNotChecked));

    // With no row selected by the test, the button checks the whole list, and the dialog stays
    // open to show the marks.
    ClickButton(dialog.get(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Images(), expected);
    EXPECT_EQ(dialog->GetCheckStates(), expected);
    // Failed formulas are shown by their marks alone, without a message box.
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysCsTab Where CS=9005")),
              qint32(expected.size()));
}

TEST_F(RelationCheckTest, OnlySelectedRowsAreCheckedAndStatesSurviveARefill) {
    // The formula "1" is broken wherever it is evaluated, so a broken mark shows that the row was
    // checked.
    for (int number = 1; number <= 4; ++number) AddTopic(number, QStringLiteral("1"));
    Open();
    Select({0, 2});
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(Images(), (QList<int>{kRelationBroken, kNotChecked, kRelationBroken, kNotChecked}));
    QList<int> selected;
    List().GetSelectedIndices(selected);
    EXPECT_EQ(selected, (QList<int>{0, 2}));

    // A topic added later starts unchecked; the others keep their states by number.
    AddTopic(0, QStringLiteral("0"));
    // Number 0 sorts to the front and moves the others down: topic 1 goes from row 0 to row 1 and
    // must take its mark along. States kept by row would end up on the wrong topics.
    List().FillTopics(false);
    EXPECT_EQ(Column(0), (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(Images(), (QList<int>{kNotChecked, kRelationBroken, kNotChecked, kRelationBroken,
                                    kNotChecked}));
}

TEST_F(RelationCheckTest, TheMonthListAndTheCalculatorsDate) {
    std::vector<int> dates;
    // The check builds its calculator from the factory and sets the file's year and the month.
    struct Probe : CRelationCalculator {
        std::vector<int>* seen;
        bool PrepareEvaluation() override {
            // Packs the date into one number: year 2007, month 5 and day 1 give 20070501.
            seen->push_back(m_nYear * 10000 + m_nMonth * 100 + m_nDay);
            return true;
        }
    };
    SetRelationCalculatorFactory([&dates] {
        auto probe = std::make_unique<Probe>();
        // The pointer has to be set before the calculator is handed out, because PrepareEvaluation
        // writes through it.
        probe->seen = &dates;
        return probe;
    });
    AddTopic(1, QStringLiteral("0"));
    Open();
    auto* months = qobject_cast<QComboBox*>(Control(dialog.get(), CRelationCheckDlg::kMonthList));
    ASSERT_EQ(months->count(), 12);
    // The number is padded to two places, so "1" is followed by two spaces and "12" by one.
    EXPECT_EQ(months->itemText(0), QStringLiteral("1  月"));
    EXPECT_EQ(months->itemText(11), QStringLiteral("12 月"));
    EXPECT_EQ(months->currentIndex(), 2);  // the clock says March

    // The index counts from 0, so 4 is May. The calculator gets the first day of that month in the
    // file's year.
    months->setCurrentIndex(4);
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(dates, std::vector<int>{20070501});

    // Index -1 leaves no month chosen. The check then stops at the message before any calculator
    // is prepared, so the dates stay at one entry.
    months->setCurrentIndex(-1);
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("未选择月份！")});
    EXPECT_EQ(dates.size(), 1u);
}

TEST_F(RelationCheckTest, TheTopicsFetchInOneRun) {
    // The topics' formulas fetch through one calculator in one run, so that a module's fetches
    // can share what they read.
    FetchRunProbe probe(QStringLiteral("1"));
    AddTopic(1, QStringLiteral("qa()=1"));
    AddTopic(2, QStringLiteral("qb()=1"));
    Open();
    ClickButton(dialog.get(), 1);
    // A run for each topic would instead give begin, qa, end, begin, qb, end.
    EXPECT_EQ(probe.events, (std::vector<QString>{"begin", "qa", "qb", "end"}));
}

TEST_F(RelationCheckTest, PastedTopicsFollowTheHighestNumberWithTheirQuotesKept) {
    AddTopic(7, QStringLiteral("0"));
    Open();
    // Lines alternate between topic and formula, so these four lines are two topics. They get 8
    // and 9, after the existing 7. The apostrophes test the way into the table, where an unescaped
    // one would end the SQL text early.
    CopyTextToClipboard(QStringLiteral("A\nfa\nB'x\nf'b\n"),
                        CRelationTopicListCtrl::kClipboardFormat);
    ASSERT_TRUE(List().IsCommandEnabled(ui::ID_EDIT_PASTE));
    List().SendCommand(ui::ID_EDIT_PASTE);
    EXPECT_EQ(Column(0), (QStringList{"7", "8", "9"}));
    EXPECT_EQ(Column(1), (QStringList{"T", "A", "B'x"}));
    EXPECT_EQ(Column(2), (QStringList{"0", "fa", "f'b"}));
    QList<int> selected;
    List().GetSelectedIndices(selected);
    // The pasted rows become the selection, without the row that was there before.
    EXPECT_EQ(selected, (QList<int>{1, 2}));

    // Copy puts topic and formula lines of the selected rows on the clipboard.
    Select({0, 2});
    List().SendCommand(ui::ID_EDIT_COPY);
    QString copied;
    ASSERT_TRUE(GetTextFromClipboard(copied, nullptr, CRelationTopicListCtrl::kClipboardFormat));
    // Topic 8 in row 1 was not selected and is left out. The text has the same line layout that
    // paste reads, closing line feed included.
    EXPECT_EQ(copied, QStringLiteral("T\n0\nB'x\nf'b\n"));

    // One character pastes nothing, nor does a text without a line feed.
    for (const QString& text : {QStringLiteral("A"), QStringLiteral("AB")}) {
        CopyTextToClipboard(text, CRelationTopicListCtrl::kClipboardFormat);
        List().SendCommand(ui::ID_EDIT_PASTE);
        EXPECT_EQ(List().GetItemCount(), 3);
    }
}

TEST_F(RelationCheckTest, ClipboardTextsBecomeTopics) {
    using Topics = QList<std::pair<QString, QString>>;
    // The last formula counts even without a line feed after it.
    EXPECT_EQ(ParseRelationTopicsText(QStringLiteral("A\nfa\nB\nfb")),
              (Topics{{"A", "fa"}, {"B", "fb"}}));
    // The carriage returns are dropped, and the line end after the last formula starts no further
    // topic.
    EXPECT_EQ(ParseRelationTopicsText(QStringLiteral("A\r\nfa\r\n")), (Topics{{"A", "fa"}}));
    // A topic without a formula line is kept, with an empty formula.
    EXPECT_EQ(ParseRelationTopicsText(QStringLiteral("A\n")), (Topics{{"A", ""}}));
    // A lone line feed gives no topic at all, not one with an empty name.
    EXPECT_EQ(ParseRelationTopicsText(QStringLiteral("\n")), Topics{});
    EXPECT_EQ(ParseRelationTopicsText(QStringLiteral("AB")), Topics{});
}

TEST_F(RelationCheckTest, NewTopicsOneAfterTheOtherAndADuplicateNumberIsRefused) {
    AddTopic(7, QStringLiteral("0"));
    Open();
    // Each handler serves one window in turn. After a topic is stored the next new-topic window
    // opens by itself, so the second handler cancels it with button 2 to end the series.
    const int used = WithModalDialogs(
        [&] { List().SendCommand(ui::ID_LIST_NEW); },
        {[&](QWidget* topic) {
             EXPECT_EQ(topic->windowTitle(), QStringLiteral("新增数据关系检测主题"));
             // The number offered is the highest existing one plus one, here 7 + 1.
             EXPECT_EQ(
                 qobject_cast<QLineEdit*>(Control(topic, CRelationTopicDlg::kNumberEdit))->text(),
                 QStringLiteral("8"));
             TypeTopic(topic, QStringLiteral("7"), QStringLiteral("现金"), QStringLiteral("1-1"));
             ClickButton(topic, 1);
             // The refusal leaves the window open, so the second try below is made in the same
             // one. Its number 12 shows that gaps are allowed.
             EXPECT_TRUE(topic->isVisible());
             TypeTopic(topic, QStringLiteral("12"), QStringLiteral("现金"), QStringLiteral("1-1"));
             ClickButton(topic, 1);
         },
         [&](QWidget* topic) { ClickButton(topic, 2); }});
    EXPECT_EQ(used, 2);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("此序号的主题已存在！"));
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
    EXPECT_EQ(Column(0), (QStringList{"7", "12"}));
    EXPECT_EQ(Column(1), (QStringList{"T", "现金"}));
    // The topic just stored is selected, at row 1 behind topic 7.
    EXPECT_EQ(List().GetFirstSelected(), 1);
}

TEST_F(RelationCheckTest, ModifyRenumbersATopicAndAVanishedTopicIsReported) {
    AddTopic(3, QStringLiteral("0"));
    AddTopic(5, QStringLiteral("1"));
    Open();
    Select({0});
    WithModalDialog([&] { List().SendCommand(ui::ID_LIST_MODIFY); },
                    [&](QWidget* topic) {
                        EXPECT_EQ(topic->windowTitle(), QStringLiteral("修改数据关系检测主题"));
                        TypeTopic(topic, QStringLiteral("9"), QStringLiteral("银行"),
                                  QStringLiteral("2"));
                        ClickButton(topic, 1);
                    });
    // Topic 3 became 9 and so moved behind topic 5; the selection follows it to row 1.
    EXPECT_EQ(Column(0), (QStringList{"5", "9"}));
    EXPECT_EQ(Column(2), (QStringList{"1", "2"}));
    EXPECT_EQ(List().GetFirstSelected(), 1);

    // The row went away after the list was filled.
    DeleteRelationTopic(Db(), 5);
    Select({0});
    // No modal handler is set up here, because the missing topic must be reported instead of
    // opening the window.
    List().SendCommand(ui::ID_LIST_MODIFY);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("无此主题！")});
    // Only topic 9 is left: the failed modify must not bring topic 5 back.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysCsTab Where CS=9005")), 1);
}

TEST_F(RelationCheckTest, DeletingTheLastRowSelectsTheNewLastRow) {
    for (int number = 1; number <= 3; ++number) AddTopic(number, QStringLiteral("0"));
    Open();
    Select({2});
    // The answer has to be ready before the command is sent, since the question is asked while
    // SendCommand runs.
    messages.Answer(IDYES);
    List().SendCommand(ui::ID_LIST_DELETE);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("真的以删除此主题吗？")});
    EXPECT_EQ(Column(0), (QStringList{"1", "2"}));
    QList<int> selected;
    List().GetSelectedIndices(selected);
    EXPECT_EQ(selected, QList<int>{1});

    // Row 1 is still selected from the first deletion, so the command has a row to ask about;
    // answering no keeps both rows.
    messages.Answer(platform::app::IDNO);
    List().SendCommand(ui::ID_LIST_DELETE);
    EXPECT_EQ(List().GetItemCount(), 2);
}

TEST_F(RelationCheckTest, ListCommandsFollowTheOperatorsRights) {
    AddTopic(1, QStringLiteral("0"));
    AddTopic(2, QStringLiteral("0"));
    // Only the check right: no editing of topics.
    Db().Execute(QStringLiteral("Delete From PWR Where OPNO='102' And PWR<>'0003'"));
    // The session works from the rights it has loaded, so a change in PWR counts only after this
    // call.
    app.GetSession().LoadRights();
    Open();
    Select({0});
    EXPECT_TRUE(List().IsCommandEnabled(ui::ID_LIST_OPEN));
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_MODIFY, ui::ID_LIST_DELETE, ui::ID_EDIT_CUT})
        EXPECT_FALSE(List().IsCommandEnabled(id)) << id;
    // Pasting adds topics, so Ctrl+V needs the topic right as 新增 does.
    CopyTextToClipboard(QStringLiteral("A\nfa\n"), CRelationTopicListCtrl::kClipboardFormat);
    EXPECT_FALSE(List().IsCommandEnabled(ui::ID_EDIT_PASTE));
    // The key and the command are both tried, since a disabled state alone would not show that
    // either way in leaves the topics unchanged.
    QTest::keyClick(&List(), Qt::Key_V, Qt::ControlModifier);
    List().SendCommand(ui::ID_EDIT_PASTE);
    EXPECT_EQ(List().GetItemCount(), 2);
    // The table is counted as well as the list, because a topic could be stored without being
    // shown.
    EXPECT_EQ(
        QuerySingleLong(
            Db(),
            QStringLiteral("Select Count(*) From SysCsTab Where CS=%1").arg(kRelationTopicGroup)),
        2);
    QMenu* menu = List().GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ui::FindMenuCommand(*menu, ui::ID_EDIT_CUT), nullptr);
    // The list's open command is the check itself, and its menu text says so.
    EXPECT_EQ(ui::FindMenuCommand(*menu, ui::ID_LIST_OPEN)->text(), QStringLiteral("检测"));

    // Only the topic right: editing one row at a time, no check from the list.
    Db().Execute(QStringLiteral("Update PWR Set PWR='0004' Where OPNO='102'"));
    app.GetSession().LoadRights();
    // The dialog has stayed open since the rights changed, so the commands must go by the
    // session's present rights and not by those at opening.
    EXPECT_FALSE(List().IsCommandEnabled(ui::ID_LIST_OPEN));
    EXPECT_TRUE(List().IsCommandEnabled(ui::ID_LIST_NEW));
    EXPECT_TRUE(List().IsCommandEnabled(ui::ID_LIST_MODIFY));
    // Modify and delete work on a single row, so a second selected row turns both off.
    Select({0, 1});
    EXPECT_FALSE(List().IsCommandEnabled(ui::ID_LIST_MODIFY));
    EXPECT_FALSE(List().IsCommandEnabled(ui::ID_LIST_DELETE));
}

TEST_F(RelationCheckTest, TheApplicationsVariablesAreMadeWhenMissingAndEditedFromTheButton) {
    Open();
    // Without variable services there is nothing to edit the variables with, so the button is
    // disabled.
    EXPECT_FALSE(Control(dialog.get(), CRelationCheckDlg::kVariablesButton)->isEnabled());
    dialog->close();

    std::vector<QString> calls;
    // The services must be in place before the dialog opens, because it is on opening that missing
    // variables are made.
    SetVariableServices(std::make_unique<RecordingVariables>(calls));
    Open();
    // The application's own set is module 0, number 0, the same pair the QVVAR rows in these tests
    // carry.
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("defaults 0 0")});
    ClickButton(dialog.get(), CRelationCheckDlg::kVariablesButton);
    EXPECT_EQ(calls.back(), QStringLiteral("edit 0 0"));
    dialog->close();

    // A file that has them is left alone.
    Db().Execute(
        QStringLiteral("Insert Into QVVAR(nSoft,nNo,SVAR,SEXP,SNOTE,NTYPE) "
                       "Values(0,0,'#z','zw()','',5)"));
    calls.clear();
    Open();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
