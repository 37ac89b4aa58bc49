// Opening forms through the module's data type and its templates: the template list's selection,
// kinds and rights, the order of the steps, blank rows, logging, parameters per document,
// properties only, drill-down, the shared log template and failures.

#include <QMdiArea>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "core/data/ParamRow.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/Message.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

// Each test prepares the shared FormScript (columns, rows, and switches such as acceptQuery) and
// the module's list selection. It then opens a form through a module method, the template itself
// or a command sent to the main frame. The outcome is read from outside: the child frames, their
// documents, the log rows and the collected message texts. FormScript is consulted while a form is
// being opened, so its switches must be set before the call that opens the form.
class FormTemplatesTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        ShowActive(ShowMainFrame());
        // The columns are assigned, not appended, so a column that one test pushes, such as the
        // formula column below, does not carry over into the next test.
        FormScript::Get().columns = {
            Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT")),
            Column(102, 1414, 2, QStringLiteral("金额/NUMBER/RIGHT/10/-2"))};
    }
    std::vector<ChildFrame*> Frames() { return app.GetQvMainFrm()->GetChildFrames(); }
    CTextArray StoredParams(int flag, int form) {
        // Reads into a fresh array straight from the store, so the result does not depend on the
        // m_params of a document that is still open.
        CTextArray params;
        ReadFormParams(flag, form, params);
        return params;
    }
};

TEST_F(FormTemplatesTest, FileNewAndOpenActOnExactlyOneSelectedRowWithItsKindAndRight) {
    TestFormModule& module = Module();
    // One press of a command: the selected list positions, whether the command is New or Open, and
    // whether a frame must result.
    struct Case {
        std::vector<int> selected;
        bool create;
        bool opens;
    };
    // The order matters. The first four cases open nothing and leave the module bar visible. The
    // fifth opens a form and hides it, so the sixth has to press New twice: once to bring the bar
    // back and once to create.
    const Case cases[] = {
        {{}, false, false},      // no row
        {{0, 1}, false, false},  // two rows
        {{1}, true, false},      // new on an open-only entry
        {{2}, false, false},     // the operator lacks "0103"
        {{1}, false, true},     {{0}, true, true},
    };
    CQvMainFrm* main = app.GetQvMainFrm();
    // Counts up over all cases, because no frame is closed between them.
    int opened = 0;
    for (const Case& c : cases) {
        module.list.selected = c.selected;
        // File New or File Open; while a form window hides the module bar, the first press shows
        // it again.
        const int command = c.create ? ID_FILE_NEW : ID_FILE_OPEN;
        if (!app.IsTemplateBoxVisible()) {
            ASSERT_TRUE(PressCommand(main, command));
        }
        ASSERT_TRUE(app.IsTemplateBoxVisible());
        ASSERT_TRUE(PressCommand(main, command));
        if (c.opens) ++opened;
        // The message prints the number of selected rows and the New flag, which together point to
        // the failing case.
        EXPECT_EQ(int(Frames().size()), opened) << c.selected.size() << c.create;
    }
    // Opening hides the module bar.
    EXPECT_FALSE(app.IsTemplateBoxVisible());
    // Refused commands leave no row here. Kind 14 comes first because the Open case runs before
    // the New case, which logs 13.
    EXPECT_EQ(LogRows(),
              (std::vector<std::pair<int, QString>>{{14, QStringLiteral("打开文档：凭证查询")},
                                                    {13, QStringLiteral("新建文档：记账凭证")}}));
}

TEST_F(FormTemplatesTest, AnOpenedFormRunsTheContractInOrder) {
    // Pushed third, so its result is the third text of a row although its number, 100, is the
    // lowest.
    FormScript::Get().columns.push_back(
        Column(100, 1010, 2, QStringLiteral("两倍/NUMBER/RIGHT/12/0/#c2*2")));
    // Two values for three columns: the third is left to the formula.
    FormScript::Get().rows = {{"工资", "1,234"}};
    Module().list.selected = {1};
    Module().OpenSelectedForm();
    ASSERT_EQ(Frames().size(), 1u);
    auto* document = dynamic_cast<TestFormDoc*>(Frames()[0]->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(FormScript::Get().queries, 1);
    EXPECT_EQ(document->GetTitle(), QStringLiteral("凭证查询"));
    EXPECT_EQ(document->m_entry.nForm, 1);
    // The stored 1,234 shows as 12.34, while the formula doubles 1234 to 2468. Run after the
    // formatting, it would have started from 12.34.
    EXPECT_EQ(document->m_bOpenMode, 1);
    // The formula ran before the numbers were formatted (scale -2, two decimals).
    EXPECT_EQ(document->m_rows[0].Texts().mid(0, 3), (QStringList{"工资", "12.34", "2468"}));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where nFlag=201 And nForm=1")),
              1);
    // The main frame's bars give way to the form's own.
    EXPECT_TRUE(app.GetQvMainFrm()->GetToolBar()->isHidden());
    EXPECT_TRUE(app.GetQvMainFrm()->statusBar()->isHidden());
}

TEST_F(FormTemplatesTest, EmptyRowsGiveOneBlankRowAndARefusedQueryOpensNothing) {
    // The script is given no rows, so the query is accepted but yields an empty body.
    Module().list.selected = {1};
    Module().OpenSelectedForm();
    ASSERT_EQ(Frames().size(), 1u);
    auto* document = dynamic_cast<CQvDoc*>(Frames()[0]->GetActiveDocument());
    ASSERT_EQ(document->GetRowCount(), 1);
    // One empty text for each of the two columns from SetUp.
    EXPECT_EQ(document->m_rows[0].Texts(), (QStringList{"", ""}));
    EXPECT_EQ(document->m_rowFlags.GetAt(0), QStringLiteral("00"));

    // A refused query ends the opening quietly: the frame and the log row counted below are those
    // of the first form, and no message appears. A frame that cannot be made does give a message,
    // as FailuresSayTheFrameworksText shows.
    FormScript::Get().acceptQuery = false;
    Module().list.selected = {0};
    Module().NewSelectedForm();
    EXPECT_EQ(Frames().size(), 1u);
    EXPECT_EQ(LogRows().size(), 1u);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(FormTemplatesTest, EachDocumentStoresItsOwnParametersUnderItsOwnForm) {
    int query = 0;
    // Stamps each document with the running number of its query, so the first gets 查询1 and the
    // second 查询2, and a mix-up between the two would show.
    FormScript::Get().onQuery = [&query](CQvDoc& document) {
        document.m_params = CTextArray{QStringLiteral("查询%1").arg(++query)};
    };
    FormEntryInfo a = Module().vouchers->m_entries[0];
    FormEntryInfo b = Module().vouchers->m_entries[1];
    CQvDoc* first = Module().vouchers->OpenForm(a, 1, true, false);
    CQvDoc* second = Module().vouchers->OpenForm(b, 1, true, false);
    ASSERT_TRUE(first && second);
    // While the forms are open their parameters live in the documents; the template's own copy
    // stays empty.
    EXPECT_EQ(Module().vouchers->m_params.Texts(), QStringList{});
    // The first window brought to the front from the Window menu, then File Close.
    CQvMainFrm* main = app.GetQvMainFrm();
    ASSERT_TRUE(ChooseMenuItem(main, {QStringLiteral("窗口(&W)"), QStringLiteral("&1 记账凭证")}));
    // Waits for the activation, since File Close acts on the active document and would otherwise
    // close the second form.
    QTRY_COMPARE(main->GetActiveDocument(), first);
    ASSERT_TRUE(PressCommand(main, ID_FILE_CLOSE));
    EXPECT_EQ(StoredParams(201, 0).Texts(), QStringList{"查询1"});
    // Form 1 is still open, so nothing may be stored under it yet. A value here would mean that
    // the first document wrote to the wrong form.
    EXPECT_TRUE(StoredParams(201, 1).IsEmpty());
    QTRY_COMPARE(main->GetActiveDocument(), second);
    ASSERT_TRUE(PressCommand(main, ID_FILE_CLOSE));
    EXPECT_EQ(StoredParams(201, 1).Texts(), QStringList{"查询2"});

    // The next opening reads them back before the query.
    QStringList seen;
    // Captures what the document holds at the moment of the query, which shows that the stored
    // parameters were loaded before it.
    FormScript::Get().onQuery = [&seen](CQvDoc& document) { seen = document.m_params.Texts(); };
    ASSERT_TRUE(Module().vouchers->OpenForm(a, 1, true, false));
    EXPECT_EQ(seen, QStringList{"查询1"});
    EXPECT_EQ(Module().vouchers->m_params.Texts(), QStringList{"查询1"});
}

TEST_F(FormTemplatesTest, PropertiesOnlyNeverQueriesMakesNoFrameAndLogsNothing) {
    int shown = 0;
    QString title;
    // The handler is static and holds references to this test's locals, so it must be reset before
    // the test returns.
    CQvDoc::SetPropertiesSheet([&](CQvDoc& document) {
        ++shown;
        title = document.m_structure.m_sTitle;
    });
    Module().list.selected = {0};
    Module().ShowSelectedFormProperties();
    CQvDoc::SetPropertiesSheet({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title, QStringLiteral("测试表"));
    EXPECT_EQ(FormScript::Get().queries, 0);
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(LogRows().empty());
    // The document made to show the properties must not stay in the template's list.
    EXPECT_TRUE(Module().vouchers->GetDocuments().empty());
    EXPECT_TRUE(app.IsTemplateBoxVisible());
}

TEST_F(FormTemplatesTest, DrillDownTakesParametersOrFallsBackToTheQuery) {
    // With acceptParams set, the document takes "1001" and the query is skipped. With it cleared,
    // the same kind of call runs the query, so the count goes from 0 to 1.
    FormScript::Get().acceptParams = true;
    CQvDoc* document = Module().OpenFormWithParam(201, 1, QStringLiteral("1001"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(FormScript::Get().queries, 0);
    EXPECT_EQ(document->m_params.Texts(), QStringList{"1001"});
    FormScript::Get().acceptParams = false;
    ASSERT_NE(Module().OpenForm(201, 0, CTextArray{}), nullptr);
    EXPECT_EQ(FormScript::Get().queries, 1);
    // Form 7 and flag 203 give null, not a form that happens to be near.
    EXPECT_EQ(Module().OpenForm(201, 7, CTextArray{}), nullptr);
    EXPECT_EQ(Module().OpenForm(203, 0, CTextArray{}), nullptr);
}

TEST_F(FormTemplatesTest, FailuresSayTheFrameworksText) {
    // The opening gets as far as the frame and fails there. The message appears once, the document
    // is dropped from the template, and no log row is written.
    FormScript::Get().makeFrame = false;
    Module().list.selected = {1};
    Module().OpenSelectedForm();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("建立空文档失败。")});
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(LogRows().empty());
    EXPECT_TRUE(Module().vouchers->GetDocuments().empty());
}

TEST_F(FormTemplatesTest, TwoModulesRegisterOneLogTemplate) {
    int logTemplates = 0;
    for (DocTemplate* docTemplate : app.GetDocTemplates()) {
        auto* formTemplate = dynamic_cast<CQvDocTemplate*>(docTemplate);
        // Skips templates of other types and those that belong to a module; the shared log
        // template carries module number 0.
        if (!formTemplate || formTemplate->m_nModule != 0) continue;
        ++logTemplates;
        EXPECT_EQ(formTemplate->m_nFlag, 990);
        EXPECT_EQ(formTemplate->GetResourceId(), 308);
        // Stops the test here when the list is empty, because the next lines read element 0.
        ASSERT_EQ(formTemplate->m_entries.size(), 1);
        EXPECT_EQ(formTemplate->m_entries[0].sName, QStringLiteral("操作日志"));
        EXPECT_EQ(formTemplate->m_entries[0].sCaption, QStringLiteral("操作日志查询"));
        EXPECT_EQ(formTemplate->m_entries[0].nKind, 1);
        EXPECT_EQ(formTemplate->m_entries[0].sRightCode, QStringLiteral("0001"));
    }
    EXPECT_EQ(logTemplates, 1);
    // Until the log viewer is installed the command shows nothing; then one log opens.
    app.GetQvMainFrm()->RouteCommand(shell::ID_VIEW_LOG);
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(messages.Texts().isEmpty());
    // The factories are static, so they are cleared again right after the command. The log form
    // that was opened stays open without them.
    CFormDataType::SetLogViewerFactories([] { return new TestFormDoc; },
                                         [] { return new TestFormView; });
    app.GetQvMainFrm()->RouteCommand(shell::ID_VIEW_LOG);
    CFormDataType::SetLogViewerFactories({}, {});
    ASSERT_EQ(Frames().size(), 1u);
    EXPECT_EQ(Frames()[0]->GetActiveDocument()->GetTitle(), QStringLiteral("操作日志"));
}

TEST_F(FormTemplatesTest, ListPositionsAndEntriesAreInverseWithinTheModule) {
    const TestFormModule& module = Module();
    int flag = 0;
    FormEntryInfo entry;
    for (int position = 0; position < 3; ++position) {
        // GetFormAt fills flag and entry, and the next line feeds them back to get the same
        // position.
        ASSERT_NE(module.GetFormAt(position, flag, entry), nullptr);
        EXPECT_EQ(module.GetFormListIndex(flag, entry.nForm), position);
    }
    EXPECT_EQ(module.GetFormAt(3, flag, entry), nullptr);
    // The log template is registered with the application but is not part of the module's list, so
    // its flag gives -1 here and null from FindTemplate.
    EXPECT_EQ(module.GetFormListIndex(990, 0), -1);
    EXPECT_EQ(module.FindTemplate(202), module.balances.get());
    EXPECT_EQ(module.FindTemplate(990), nullptr);
    auto* other = static_cast<TestFormModule*>(app.FindDataType(2));
    // Both modules use flag 201. The search must stay within module 2 and fill entry with that
    // module's own right code.
    EXPECT_EQ(other->FindForm(entry, 201, 1), other->vouchers.get());
    EXPECT_EQ(entry.sRightCode, QStringLiteral("0202"));
}

TEST_F(FormTemplatesTest, ListStyleIsKeptInTheParameterDatabase) {
    Module().list.style = 3;
    Module().SaveListStyle();
    // Cleared first, so that the 3 below can only have come from the store.
    Module().list.style = 0;
    Module().LoadListStyle();
    EXPECT_EQ(Module().list.style, 3);
    EXPECT_EQ(CParamRow(app.GetParamDatabase()).GetValueText(1201, 1), QStringLiteral("3"));
    // Without the row the style stays.
    auto* other = static_cast<TestFormModule*>(app.FindDataType(2));
    // Module 2 has saved no style, so this also shows that it does not pick up the 3 of the first
    // module.
    other->list.style = 2;
    other->LoadListStyle();
    EXPECT_EQ(other->list.style, 2);
}

TEST_F(FormTemplatesTest, ClosingAsksRefillsTheListAndTheLastFormBringsTheBarsBack) {
    // The form must be editable and ask for the save prompt, or closing would raise no question.
    FormScript::Get().readOnly = false;
    FormScript::Get().savePrompt = true;
    Module().list.selected = {1};
    Module().OpenSelectedForm();
    ASSERT_EQ(Frames().size(), 1u);
    ChildFrame* frame = Frames()[0];
    // The answer has to be set beforehand, because the question is asked inside close().
    messages.Answer(IDCANCEL);
    frame->close();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("当前文档已发生了变化，存盘吗？")});
    EXPECT_EQ(Frames().size(), 1u);
    EXPECT_FALSE(frame->isHidden());

    const int refills = Module().list.refills;
    messages.Answer(IDNO);
    app.GetQvMainFrm()->RouteCommand(ID_FILE_CLOSE);
    // The frame goes away through the event loop, so the checks on the list and the bars must wait
    // for it.
    QTRY_VERIFY(Frames().empty());
    // Compared with the count taken before closing: one close gives one refill, and the selection
    // outlives it.
    EXPECT_EQ(Module().list.refills, refills + 1);
    EXPECT_EQ(Module().list.selected, std::vector<int>{1});
    EXPECT_FALSE(app.GetQvMainFrm()->GetToolBar()->isHidden());
    EXPECT_FALSE(app.GetQvMainFrm()->statusBar()->isHidden());
    EXPECT_TRUE(app.IsTemplateBoxVisible());
}

}  // namespace
