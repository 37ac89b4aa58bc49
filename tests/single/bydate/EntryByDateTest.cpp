// Entry by date (template 121): each operator's own rows of the day, account lookup and the
// information box, the quantity and rate columns following the rows' accounts, a save that writes
// nothing while any row fails, the save question, and moving from day to day through the context
// menu, the toolbar and the key Ctrl+PgDn.

#include <QDialog>
#include <QListWidget>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/currencies/CurrencyStore.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/MessageCodes.h"
#include "shell/mainframe/QvMainFrm.h"
#include "single/SingleCommands.h"
#include "single/bydate/QvxmDoc2.h"
#include "single/bydate/QvxmView2.h"
#include "single/entries/XmEntryDialogs.h"
#include "tests//single/support/SingleFixture.h"
#include "tests/forms/support/FormCells.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/NumberEntry.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

namespace {

class EntryByDateTest : public SingleFixture {
protected:
    void SetUp() override {
        SingleFixture::SetUp();
        AddOperator("102");
        AddAccount(QStringLiteral("1001"));
        AddAccount(QStringLiteral("1001-1"));
        AddAccount(QStringLiteral("5101"));
        AddAccount(QStringLiteral("1101"), QStringLiteral("2"));
        Db().Execute(QStringLiteral("Update XM Set NA='现金' Where KNO='1001'"));
        Db().Execute(QStringLiteral("Update XM Set FZN='USD' Where KNO='1101'"));
        ASSERT_EQ(InsertCurrency(ThreeTextRecord("USD", "美元", ""), Db()), 1);
        ASSERT_EQ(InsertExchangeRate("USD", {"20070301", 100, 682.75}, Db()), 1);
        Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0213')"));
        app.GetSession().LoadRights();
        ASSERT_TRUE(app.CreateMainFrame());
        app.GetQvMainFrm()->resize(1100, 700);
        app.GetQvMainFrm()->show();
    }
    void TearDown() override {
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
        SingleFixture::TearDown();
    }
    CQvxmDoc2* Open(const char* month, const char* day) {
        WriteFormParams(CQvxmDoc2::kTemplateNo, 0, CTextArray({"2007", month, day, "0"}));
        CQvxmDoc2* doc = nullptr;
        WithModalDialog(
            [&] {
                doc = dynamic_cast<CQvxmDoc2*>(Single().OpenForm(CQvxmDoc2::kTemplateNo, 0, {}));
            },
            [&](QWidget* window) { ClickButton(window, CXmByDateDlg::kOpen); });
        if (doc) AddRows(doc, 4);
        return doc;
    }
    static CQvxmView2* View(CQvxmDoc2* doc) {
        return dynamic_cast<CQvxmView2*>(doc->GetViews().front());
    }
    void AddRows(CQvxmDoc2* doc, int rows) {
        while (doc->GetRowCount() < rows) doc->AppendBlankRow();
        View(doc)->InitViewSettings();
        View(doc)->UpdateScrollSizes(true);
    }
    void Type(CQvxmDoc2* doc, int row, int field, const QString& text) {
        CQvxmView2* view = View(doc);
        const int column = doc->GetShownColumnIndex(field);
        ASSERT_GE(column, 0) << field;
        ASSERT_TRUE(ClickFormCell(*view, row, column));
        doc->SetCell(row, field, QString());
        PressKeys(view, text);
        const int away =
            field == CQvxmDoc2::kMemoField ? CQvxmDoc2::kMarkField : CQvxmDoc2::kMemoField;
        ASSERT_TRUE(ClickFormCell(*view, row, doc->GetShownColumnIndex(away)));
    }
    void TypeRow(CQvxmDoc2* doc, int row, const char* code, const char* debit,
                 const char* credit = "") {
        Type(doc, row, CQvxmDoc2::kCodeField, QString::fromUtf8(code));
        if (*debit) Type(doc, row, CQvxmDoc2::kDebitField, QString::fromUtf8(debit));
        if (*credit) Type(doc, row, CQvxmDoc2::kCreditField, QString::fromUtf8(credit));
    }
    QStringList Info() {
        QStringList lines;
        if (QListWidget* box = CForthView::GetInfoListBox())
            for (int i = 0; i < box->count(); ++i) lines << box->item(i)->text();
        return lines;
    }
    std::string Stored() {
        return Rows(QStringLiteral("Select T,KNO,CER,F,MY,NU,OPNO From PX Where RN>0 "
                                   "Order By OPNO,RN"))
            .toStdString();
    }
};

TEST_F(EntryByDateTest, BadAccountsWriteNothingAndOtherOperatorsRowsStay) {
    AddRow(QStringLiteral("5101"), QStringLiteral("20070305"), QStringLiteral("0"), -1, 30, 0,
           QStringLiteral("102"));
    CQvxmDoc2* doc = Open("03", "05");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_title, QStringLiteral("2007 年 03 月 05 日"));
    EXPECT_EQ(doc->Cell(0, CQvxmDoc2::kCodeField),
              QString());  // the other operator's row is not here
    CQvxmView2* view = View(doc);
    TypeRow(doc, 0, "1001-1", "100");
    TypeRow(doc, 1, "1001", "20");
    const int code = doc->GetShownColumnIndex(CQvxmDoc2::kCodeField);
    EXPECT_EQ(doc->m_rowFlags[1][code], u'1');
    EXPECT_EQ(view->GetCellTextColor(code, 1, "TEXT"), CQvxmView2::kBlue);
    EXPECT_EQ(doc->m_rowFlags[0][code], u'0');
    EXPECT_EQ(doc->Extra(0, CQvxmDoc2::kNameCell), QStringLiteral("现金/名1001-1"));
    ASSERT_TRUE(ClickFormCell(*view, 1, code));
    EXPECT_EQ(Info(),
              (QStringList{"账户：1001 非最低级！", "代码：1001", "名称：现金", "1  级：现金"}));
    // Enter on the parent code opens the catalogue to choose from; on a lowest-level code it
    // moves on.
    bool catalogue = false;
    WithModalDialog([&] { QTest::keyClick(view, Qt::Key_Return); },
                    [&](QWidget* window) {
                        catalogue = dynamic_cast<CAccountDlg*>(window) != nullptr;
                        qobject_cast<QDialog*>(window)->reject();
                    });
    EXPECT_TRUE(catalogue);
    ASSERT_TRUE(ClickFormCell(*view, 0, code));
    EXPECT_EQ(WithModalDialogs([&] { QTest::keyClick(view, Qt::Key_Return); }, {}), 0);
    EXPECT_NE(view->m_current.column, code);
    TypeRow(doc, 2, "", "5");
    TypeRow(doc, 3, "5101", "", "125");
    const std::string before = Stored();
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(Info(), (QStringList{"文档存盘信息：", "第2行：账户非最低级", "第3行：账户不存在",
                                   "一共有 1 行记录有问题", "存盘失败！"}));
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(doc->HasUnsavedEdits());

    TypeRow(doc, 1, "1001-1", "20");
    Type(doc, 2, CQvxmDoc2::kDebitField, "");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Info().mid(1), (QStringList{"全部记录行正确！", "有效记录：3行", "存盘成功！"}));
    EXPECT_EQ(Stored(),
              "20070305|1001-1|0|1|100|0|101;20070305|1001-1|0|1|20|0|101;"
              "20070305|5101|0|-1|125|0|101;20070305|5101|0|-1|30|0|102");
}

// The save with the disk failing at each write, sync and truncate (the last sync comes after the
// journal is finished, the day's rows replaced): the message says whether the file holds the
// typed rows, the form counts as saved exactly when it does, and another operator's row stays.
TEST_F(EntryByDateTest, SaveTheDiskFailsUnderSaysWhetherTheFileHoldsTheRows) {
    ExpectSaveTellsWhatTheFileHolds(
        [&] {
            Db().Execute(QStringLiteral("Delete From PX Where T='20070305' And RN>0"));
            AddRow(QStringLiteral("5101"), QStringLiteral("20070305"), QStringLiteral("0"), -1, 30,
                   0, QStringLiteral("102"));
            AddRow(QStringLiteral("5101"), QStringLiteral("20070305"), QStringLiteral("0"), -1, 40);
        },
        [&]() -> CQvDoc* {
            CQvxmDoc2* doc = Open("03", "05");
            if (!doc) return nullptr;
            Type(doc, 0, CQvxmDoc2::kCreditField, "41");
            TypeRow(doc, 1, "1001-1", "41");
            return doc;
        },
        QStringLiteral("Select T,KNO,CER,F,MY,NU,MK,RN,OPNO From PX Where T='20070305' And RN>0 "
                       "Order By OPNO,RN"));
}

TEST_F(EntryByDateTest, CurrencyAccountBringsItsColumnsAndTheDaysRate) {
    CQvxmDoc2* doc = Open("03", "10");
    ASSERT_NE(doc, nullptr);
    TypeRow(doc, 0, "5101", "", "10");
    EXPECT_EQ(doc->GetShownColumnIndex(CQvxmDoc2::kQuantityField), -1);
    Type(doc, 1, CQvxmDoc2::kMemoField, QStringLiteral("购汇"));
    Type(doc, 1, CQvxmDoc2::kCodeField, QStringLiteral("1101"));
    ASSERT_GE(doc->GetShownColumnIndex(CQvxmDoc2::kQuantityField), 0);
    EXPECT_EQ(doc->Cell(0, CQvxmDoc2::kCreditField), "10");
    EXPECT_EQ(doc->Cell(1, CQvxmDoc2::kMemoField), QStringLiteral("购汇"));
    Type(doc, 1, CQvxmDoc2::kQuantityField, "100");
    ASSERT_TRUE(ClickFormCell(*View(doc), 1, doc->GetShownColumnIndex(CQvxmDoc2::kRateField)));
    EXPECT_EQ(doc->Cell(1, CQvxmDoc2::kRateField), "6.8275");
    EXPECT_EQ(doc->Cell(1, CQvxmDoc2::kDebitField), "682.75");
    ASSERT_TRUE(ClickFormCell(*View(doc), 0, 0));
    ExpectScreenshot(app.GetQvMainFrm(), QStringLiteral("single_121_entry_by_date"));
}

// Every number column of the grid fed the numbers as an input method gives them and a plain
// "12.5": each cell shows the number meant, or refuses it with the beep and keeps what it had.
TEST_F(EntryByDateTest, EveryNumberColumnShowsTheNumberMeantOrRefusesItWithTheBeep) {
    // An account that keeps quantities shows every column, and no rate of the day fills one.
    AddAccount(QStringLiteral("1201"), QStringLiteral("1"));
    Db().Execute(QStringLiteral("Update XM Set FZN='件' Where KNO='1201'"));
    CQvxmDoc2* doc = Open("03", "10");
    ASSERT_NE(doc, nullptr);
    Type(doc, 0, CQvxmDoc2::kCodeField, QStringLiteral("1201"));
    CQvxmView2* view = View(doc);
    const struct {
        const char* name;
        int field;
        const char* shows;
    } columns[] = {
        {"外币或数量", CQvxmDoc2::kQuantityField, kAnyNumber},
        {"汇率或单价", CQvxmDoc2::kRateField, kAnyNumber},
        {"借方金额", CQvxmDoc2::kDebitField, kAnyNumber},
        {"贷方金额", CQvxmDoc2::kCreditField, kAnyNumber},
        {"对账", CQvxmDoc2::kMarkField, kNone},
    };
    for (const auto& column : columns) {
        SCOPED_TRACE(column.name);
        ASSERT_GE(doc->GetShownColumnIndex(column.field), 0);
        CheckNumberEntry(FirstRowCell(doc, view, column.field), column.shows);
    }
}

// The account cell takes a code typed, committed by an input method or pasted, and refuses whole
// what is no code: an input method's "12.5" is refused as a typed "." is, never taken as 125,
// another account.
TEST_F(EntryByDateTest, TheCodeCellTakesACodeOrRefusesTheEntryWhole) {
    CQvxmDoc2* doc = Open("03", "10");
    ASSERT_NE(doc, nullptr);
    CheckCodeEntry(FirstRowCell(doc, View(doc), CQvxmDoc2::kCodeField), QStringLiteral("5101"));
}

TEST_F(EntryByDateTest, SaveQuestionAndMovingFromDayToDay) {
    AddRow(QStringLiteral("5101"), QStringLiteral("20070305"), QStringLiteral("0"), -1, 30);
    CQvxmDoc2* doc = Open("03", "05");
    ASSERT_NE(doc, nullptr);
    QString question;
    Type(doc, 0, CQvxmDoc2::kCreditField, "30");
    EXPECT_FALSE(doc->GetSavePrompt(question));
    Type(doc, 0, CQvxmDoc2::kCreditField, "31");
    EXPECT_TRUE(doc->GetSavePrompt(question));

    // The question comes first; Cancel keeps the date.
    CQvxmView2* view = View(doc);
    messages.Answer(platform::app::IDCANCEL);
    ASSERT_TRUE(ChooseContextCommand(view, single::ID_NEXT_DAY));
    EXPECT_EQ(doc->m_date, QStringLiteral("20070305"));
    EXPECT_EQ(messages.Texts().size(), 1);
    messages.Answer(platform::app::IDNO);
    ASSERT_TRUE(PressCommandKey(app.GetQvMainFrm(), single::ID_NEXT_DAY));
    EXPECT_EQ(doc->m_date, QStringLiteral("20070306"));
    EXPECT_EQ(doc->Cell(0, CQvxmDoc2::kCreditField), QString());
    // A never-saved day with only empty rows asks nothing.
    Type(doc, 0, CQvxmDoc2::kMemoField, QStringLiteral("备注"));
    EXPECT_FALSE(doc->GetSavePrompt(question));

    CQvxmDoc2* last = Open("12", "31");
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(View(last)->IsContextCommandEnabled(single::ID_NEXT_DAY));
    EXPECT_TRUE(View(last)->IsContextCommandEnabled(single::ID_PREVIOUS_DAY));
    EXPECT_FALSE(View(last)->IsContextCommandEnabled(ui::ID_LOOK_UP));
    // A business year that ends in January: 31 December moves on to 1 January.
    Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='20080125' Where CS=4 And CSN=13"));
    ASSERT_TRUE(View(last)->IsContextCommandEnabled(single::ID_NEXT_DAY));
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), single::ID_NEXT_DAY));
    EXPECT_EQ(last->m_date, QStringLiteral("20080101"));
    EXPECT_EQ(last->m_title, QStringLiteral("2008 年 01 月 01 日"));
}

}  // namespace
