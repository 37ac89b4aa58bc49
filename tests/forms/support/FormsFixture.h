#pragma once
// A form module for the tests, registered as modules 1 and 2 before the report module: two
// templates, 201 (form 0 "记账凭证", new allowed, right "0101"; form 1 "凭证查询", open only,
// right "0102") and 202 (form 0 "余额表", right "0103"). Its documents do what the test's
// FormScript says; a small list stands for the template list. The fixture makes the year data
// file 2007, logs operator 101 in with the rights "0101", "0102" and "0001" only, and opens the
// log.

#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "forms/document/FormEditState.h"
#include "forms/document/QvDoc.h"
#include "forms/frame/FormChildFrm.h"
#include "forms/templates/FormDataType.h"
#include "forms/templates/QvDocTemplate.h"
#include "forms/templates/TemplateListLink.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/app/View.h"
#include "platform/io/Clock.h"
#include "report/BbDataType.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/shell/support/ShellTestApp.h"
#include "ui/frames/CommandIds.h"

// What the test documents do; reset for every test.
struct FormScript {
    std::vector<FormColumnRecord> columns;  // the default layout's columns
    std::vector<FormHeadNoteRecord> notes;  // its notes
    QString title = QStringLiteral("测试表");
    int topRows = 1;
    std::vector<QStringList> rows;  // what LoadRows gives
    bool acceptQuery = true;
    bool acceptParams = false;
    std::function<void(CQvDoc&)> onQuery;  // changes the parameters as a query dialog would
    std::function<int(CFormStructure&, int)> visibility;
    bool readOnly = true;
    bool savePrompt = false;
    bool saveSucceeds = true;
    int queries = 0;
    int loads = 0;
    int saves = 0;
    bool makeFrame = true;
    std::function<platform::app::View*()> makeView;  // the template's view (else a TestFormView)

    static FormScript& Get() {
        static FormScript script;
        return script;
    }
};

class TestFormDoc : public CQvDoc {
public:
    void BuildDefaultTitle(CFormStructure& layout) override {
        layout.m_sTitle = FormScript::Get().title;
        layout.m_nOpen = 0;
        layout.m_nTopNum = FormScript::Get().topRows;
    }
    void BuildDefaultColumns(CFormStructure& layout) override {
        for (const FormColumnRecord& column : FormScript::Get().columns)
            layout.m_columns.Add(column);
        CQvDoc::BuildDefaultColumns(layout);
    }
    void BuildDefaultNotes(CFormStructure& layout) override {
        for (const FormHeadNoteRecord& note : FormScript::Get().notes) layout.m_notes.Add(note);
    }
    int GetColumnVisibility(CFormStructure& layout, int column) override {
        return FormScript::Get().visibility ? FormScript::Get().visibility(layout, column) : 2;
    }
    bool IsReadOnly() override { return FormScript::Get().readOnly; }
    bool ApplyParameters(CTextArray params) override {
        if (!FormScript::Get().acceptParams) return false;
        m_params = params;
        return true;
    }
    bool QueryConditions(int) override {
        ++FormScript::Get().queries;
        if (FormScript::Get().onQuery) FormScript::Get().onQuery(*this);
        return FormScript::Get().acceptQuery;
    }
    void LoadRows() override {
        ++FormScript::Get().loads;
        for (const QStringList& cells : FormScript::Get().rows) {
            CTextArray row;
            QString flags;
            MakeBlankRow(row, flags);
            for (int i = 0; i < cells.size(); ++i) row.SetAtGrow(i, cells[i]);
            m_rows.Add(row);
            m_rowFlags.Add(flags);
        }
    }
    bool SaveRows(int) override {
        ++FormScript::Get().saves;
        return FormScript::Get().saveSucceeds;
    }
    bool GetSavePrompt(QString& question) override {
        question.clear();
        return FormScript::Get().savePrompt;
    }
};

class TestFormView : public platform::app::View, public CFormEditState {
public:
    bool IsEdited() const override { return edited; }
    void SetEdited(bool on) override { edited = on; }
    bool edited = false;
};

class TestTemplateList : public CTemplateListLink {
public:
    int GetSelectedCount() const override { return int(selected.size()); }
    int GetFirstSelected() const override { return selected.empty() ? -1 : selected.front(); }
    void Refill() override { ++refills; }
    void SelectRow(int row) override { selected = {row}; }
    int GetViewStyle() const override { return style; }
    void SetViewStyle(int value) override { style = value; }

    std::vector<int> selected;
    int refills = 0;
    int style = 0;
};

class TestFormModule : public CFormDataType {
public:
    explicit TestFormModule(int moduleNo) : m_number(moduleNo) {}

    void Initialize() override {
        m_moduleNo = m_number;
        m_resourceId = 300 + m_number;
        m_tabLabel = QStringLiteral("表单%1").arg(m_number);
        vouchers = MakeTemplate(201);
        vouchers->AddFormEntry(0, QStringLiteral("记账凭证"), QString(), 0, RightCode("01"), 130,
                               nullptr);
        vouchers->AddFormEntry(1, QStringLiteral("凭证查询"), QStringLiteral("查询凭证"), 1,
                               RightCode("02"), 131, nullptr);
        balances = MakeTemplate(202);
        balances->AddFormEntry(0, QStringLiteral("余额表"), QString(), 0, RightCode("03"), 132,
                               nullptr);
        settings.setTitle(QStringLiteral("凭证(&P)"));
        settings.addAction(QStringLiteral("审核凭证"));
        vouchers->SetMenus({&settings});
        vouchers->SetToolButtons({{ui::ID_FILE_SAVE, QStringLiteral("保存"), {}},
                                  {0, {}, {}},
                                  {ui::ID_FILE_PRINT, QStringLiteral("打印"), {}}});
        SetTemplateList(&list);
        CFormDataType::Initialize();
    }
    void GetRightItems(CTextArray& items, CTextArray& names) override {
        for (const char* item : {"01", "02", "03"}) {
            items.Add(QString::fromLatin1(item));
            names.Add(QString::fromLatin1(item));
        }
    }
    // The application's currency operation, as the ledger adds it to the application's list.
    void GetAppLogOperationNames(CIntArray& codes, CTextArray& names) override {
        codes.Add(20);
        names.Add(QStringLiteral("外币账户设置"));
    }
    QString RightCode(const char* item) const {
        return QStringLiteral("%1").arg(m_number, 2, 10, QLatin1Char('0')) + QLatin1String(item);
    }

    std::unique_ptr<CQvDocTemplate> vouchers;
    std::unique_ptr<CQvDocTemplate> balances;
    TestTemplateList list;
    QMenu settings;

private:
    std::unique_ptr<CQvDocTemplate> MakeTemplate(int flag) {
        auto made = std::make_unique<CQvDocTemplate>(
            310 + flag, [] { return new TestFormDoc; },
            []() -> CFormChildFrm* {
                return FormScript::Get().makeFrame ? new CFormChildFrm : nullptr;
            },
            []() -> platform::app::View* {
                return FormScript::Get().makeView ? FormScript::Get().makeView() : new TestFormView;
            },
            flag, 1);
        made->m_nModule = m_number;
        AddDocTemplate(made.get());
        return made;
    }

    int m_number;
};

class FormsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FormScript::Get() = FormScript();
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
        ASSERT_TRUE(app.Start());
        MakeYearFile(app, YearPath(), 2007);
        CDataFileSession& session = app.GetSession();
        ASSERT_TRUE(session.Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
        Db().Execute(QStringLiteral("Delete From pwr Where opno='101'"));
        for (const char* code : {"0101", "0102", "0001"})
            Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','%1')")
                             .arg(QLatin1String(code)));
        session.LoadRights();
        app.LogStartOfWork(QString());
    }
    void TearDown() override {
        if (app.GetQvMainFrm())
            for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
        platform::io::SetNowForTests(QDateTime());
    }

    // The main frame, shown, with the module bar.
    CQvMainFrm* ShowMainFrame() {
        if (!app.GetQvMainFrm()) {
            EXPECT_TRUE(app.CreateMainFrame());
            app.GetQvMainFrm()->resize(1000, 700);
            app.GetQvMainFrm()->show();
        }
        return app.GetQvMainFrm();
    }

    // The year file opened again, through a failing disk made before (or on the real disk).
    void ReopenYearFile() {
        ASSERT_TRUE(
            app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
        app.GetSession().LoadRights();
    }
    // Ends runs over a failing disk: the year file opened again without it.
    template <typename Disk>
    void ReopenOnTheRealDisk(std::unique_ptr<Disk>& disk) {
        app.GetSession().CloseDatabase();
        disk.reset();
        ReopenYearFile();
    }

    QString YearPath() const { return app.Folder() + QStringLiteral("/2007.kvd"); }
    platform::db::Database& Db() { return *app.GetDataFileDatabase(); }
    qint32 Count(const QString& sql) { return QuerySingleLong(Db(), sql); }
    TestFormModule& Module() { return *static_cast<TestFormModule*>(app.FindDataType(1)); }

    // A document of template 201, form 0, given its layout and rows as opening would.
    std::unique_ptr<TestFormDoc> OpenVoucherForm() {
        auto document = std::make_unique<TestFormDoc>();
        document->m_nModule = 1;
        document->m_nFlag = 201;
        document->m_entry = Module().vouchers->m_entries[0];
        document->InitDocument();
        document->LoadFormDefinition();
        document->LoadRows();
        if (document->m_rows.IsEmpty()) document->AppendBlankRow();
        return document;
    }

    // (operation code, note) of the log rows other than the start of work.
    std::vector<std::pair<int, QString>> LogRows() { return app.LogRows(); }

    static FormColumnRecord Column(int type, int fact, int more, const QString& definition) {
        FormColumnRecord column;
        column.Set(type, fact, 0, more, definition);
        return column;
    }

    // The report module comes last, as in the program: it installs the application's
    // calculator, through which the column formulas evaluate.
    ShellTestApp app{{[] { return std::make_unique<TestFormModule>(1); },
                      [] { return std::make_unique<TestFormModule>(2); },
                      [] { return std::make_unique<CBbDataType>(); }}};
    platform::app::ScriptedMessages messages;
};
