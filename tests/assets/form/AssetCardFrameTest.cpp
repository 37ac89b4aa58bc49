// The asset card frame opened from template 111: the list picks and deletes cards, the form
// checks and saves the card shown, the edit right decides what may be changed, and the printout
// carries every value of the card.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <functional>

#include "assets/AssetsModule.h"
#include "assets/cards/AstCardDoc.h"
#include "assets/form/AstCardFrmView.h"
#include "assets/list/AstCardListView.h"
#include "forms/document/QvDoc.h"
#include "forms/frame/FormChildFrm.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/module/LedgerDialogs.h"
#include "platform/app/CommandAction.h"
#include "platform/db/PreparedStatement.h"
#include "platform/print/PrintTargets.h"
#include "tests/assets/support/CardsOpening.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/NotoCjkFonts.h"
#include "tests/support/NumberEntry.h"
#include "tests/support/PrintDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/StatementHook.h"
#include "tests/support/Waiting.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CCatalogListCtrl.h"

using namespace platform::app;

namespace {

class AssetCardFrameTest : public LedgerFixture {
protected:
    void SetUp() override {
        InstallFixedAssets();
        LedgerFixture::SetUp();
        // The account dialog of the browse buttons.
        InstallLedgerDialogs();
        GrantRights({"0001", "0129", "0130"});
        Db().Execute(QStringLiteral("Delete From SUBT"));
        for (const char* row : {"161,固定资产,1", "161-1,房屋,2", "161-2,车辆,2", "161-3,设备,2",
                                "165,累计折旧,1", "521,折旧费,1"}) {
            const QStringList parts = QString::fromUtf8(row).split(u',');
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','%2',%3)")
                             .arg(parts[0], parts[1], parts[2]));
        }
        for (const char* code : {"161-1", "161-2", "161-3"}) AddCard(code);
        WriteFormParams(CAstCardDoc::kTemplateNo, 0, CTextArray{"161", "161-2"});
        // The cards open in the main window, whose 文件 menu saves them.
        ASSERT_TRUE(app.CreateMainFrame());
        app.GetQvMainFrm()->resize(1000, 700);
        app.GetQvMainFrm()->show();
    }

    void AddCard(const char* code) {
        Db().Execute(QStringLiteral("Insert Into AST(KNO,MO,ZO,K,BT,uy,zt,zy,nu,dw) "
                                    "Values('%1','165','521','0','200612',5,1,0,1,'台')")
                         .arg(QLatin1String(code)));
    }

    // Opens the cards, choosing the group account 161 in the browser.
    CAstCardDoc* Open() {
        doc = OpenCardsOfGroup(Ledger(), QStringLiteral("161"));
        if (doc) {
            list = doc->ListView();
            form = doc->FormView();
        }
        return doc;
    }
    // Closes the cards' frame without asking about unsaved edits.
    void CloseCards() {
        QWidget* frame = form;
        while (frame && !qobject_cast<ChildFrame*>(frame)) frame = frame->parentWidget();
        if (frame) qobject_cast<ChildFrame*>(frame)->CloseWithoutAsking();
        doc = nullptr;
        list = nullptr;
        form = nullptr;
    }
    // The year file opened again, through the failing disk while one lives.
    void OpenYearFileAgain() {
        ASSERT_TRUE(
            app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
    }
    // What another connection finds in the year file.
    qint32 CountInFile(const char* sql) {
        auto reader = platform::db::Database::Open(YearPath());
        return QuerySingleLong(*reader, QString::fromUtf8(sql));
    }
    QStringList ListedCodes() {
        QStringList codes;
        for (int row = 0; row < list->GetListCtrl().GetItemCount(); ++row)
            codes << list->GetListCtrl().GetItemText(row, 0);
        return codes;
    }
    QWidget* Field(int id) { return Control(form, id); }
    QString Text(int id) {
        QWidget* control = Field(id);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
        if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
        return qobject_cast<QPlainTextEdit*>(control)->toPlainText();
    }
    void Set(int id, const QString& text) {
        QWidget* control = Field(id);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setCurrentText(text);
        else
            qobject_cast<QPlainTextEdit*>(control)->setPlainText(text);
    }
    // 文件 → 保存, as a person saves the card shown; whether the card then counts as saved (closing
    // would not ask).
    bool SaveFromTheMenu() {
        EXPECT_TRUE(ChooseMenuItem(app.GetQvMainFrm(),
                                   {QStringLiteral("文件(&F)"), QStringLiteral("保存(&S)")}));
        QString question;
        return !doc->GetSavePrompt(question);
    }
    QList<int> Selected() {
        QList<int> rows;
        list->GetSelectedIndices(rows);
        return rows;
    }
    QString Stored(const char* column, const char* code) {
        return LedgerFixture::Text(QStringLiteral("Select RTrim(%1) From AST Where KNO='%2'")
                                       .arg(QLatin1String(column), QLatin1String(code)));
    }

    CAstCardDoc* doc = nullptr;
    CAstCardListView* list = nullptr;
    CAstCardFrmView* form = nullptr;
};

TEST_F(AssetCardFrameTest, OpensOnTheLastCardAndAsksBeforeAnotherReplacesEdits) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(list->GetListCtrl().GetItemCount(), 3);
    EXPECT_EQ(list->GetListCtrl().GetItemText(0, 1), "房屋");
    EXPECT_EQ(Selected(), QList<int>{1});
    EXPECT_EQ(Text(CAstCardFrmView::kCode), "161-2");
    EXPECT_EQ(Text(CAstCardFrmView::kGroupName), "固定资产");
    SaveScreenshot(form->window(), QStringLiteral("asset_card_frame"));

    Set(CAstCardFrmView::kRemarks, QStringLiteral("O'Neil's desk"));
    messages.Answer(IDYES);
    ClickRow(list->GetListCtrl(), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"当前文档已发生了变化，存盘吗？"});
    EXPECT_EQ(Stored("bz", "161-2"), "O'Neil's desk");
    EXPECT_EQ(Text(CAstCardFrmView::kCode), "161-1");
    EXPECT_EQ(Text(CAstCardFrmView::kRemarks), "");

    // Cancel keeps the edited card on show.
    messages.Clear();
    Set(CAstCardFrmView::kFeatures, QStringLiteral("砖混"));
    messages.Answer(IDCANCEL);
    ClickRow(list->GetListCtrl(), 2);
    EXPECT_EQ(Text(CAstCardFrmView::kCode), "161-1");
    EXPECT_EQ(Selected(), QList<int>{0});
    EXPECT_EQ(Stored("ggtz", "161-1"), "");

    // Closing asks for the unsaved edit and keeps the group account and the card shown for the next
    // opening.
    QWidget* frame = form;
    while (frame && !qobject_cast<ChildFrame*>(frame)) frame = frame->parentWidget();
    ASSERT_NE(frame, nullptr);
    messages.Clear();
    messages.Answer(IDNO);  // the edit kept by Cancel is offered once more, and dropped
    frame->close();
    EXPECT_EQ(messages.Texts(), QStringList{"当前文档已发生了变化，存盘吗？"});
    const auto stored = [] {
        CTextArray params;
        ReadFormParams(CAstCardDoc::kTemplateNo, 0, params);
        QStringList texts;
        for (int i = 0; i < params.GetSize(); ++i) texts << params.GetAt(i);
        return texts.join(u'|');
    };
    QTRY_COMPARE(stored(), QStringLiteral("161|161-1"));
}

// Every number field of the card fed the numbers as an input method gives them, a plain "12.5"
// and a word: each shows the number meant, or refuses it with the beep and keeps what it had. The
// code and the accounts take digits and dashes, the purchase month digits only.
TEST_F(AssetCardFrameTest, EveryNumberFieldShowsTheNumberMeantOrRefusesItWithTheBeep) {
    ASSERT_NE(Open(), nullptr);
    // The window's right edge at the screen's, so that every field of the card, and the note a
    // refusal shows at it, is on the screen as a person sees them.
    QWidget* window = form->window();
    const QRect screen = window->screen()->availableGeometry();
    window->move(screen.right() + 1 - window->frameGeometry().width(), window->y());
    ShowActive(window);
    constexpr char kAccount[] = "× × -3 123 × ×";
    const struct {
        const char* column;  // where the card keeps it
        int id;
        const char* shows;
    } fields[] = {
        {"KNO", CAstCardFrmView::kCode, kAccount},
        {"nu", CAstCardFrmView::kQuantity, kAnyNumber},
        {"mmy", CAstCardFrmView::kPrice, kAnyNumber},
        {"Amy", CAstCardFrmView::kInstallation, kAnyNumber},
        {"zy", CAstCardFrmView::kResidual, kAnyNumber},
        {"MO", CAstCardFrmView::kAccumulated, kAccount},
        {"ZO", CAstCardFrmView::kExpense, kAccount},
        {"BT", CAstCardFrmView::kPurchase, kDigits},
        {"uy", CAstCardFrmView::kLife, kAnyNumber},
        {"zt", CAstCardFrmView::kPeriod, kAnyNumber},
        {"my", CAstCardFrmView::kOpening, kAnyNumber},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.column);
        CheckNumberEntry(LineTarget(qobject_cast<QLineEdit*>(Field(field.id))), field.shows);
    }
    CloseCards();
}

TEST_F(AssetCardFrameTest, TheFormChecksWhatItSaves) {
    ASSERT_NE(Open(), nullptr);
    const struct {
        int id;
        const char* value;
        const char* message;  // null: saved
    } cases[] = {
        {CAstCardFrmView::kPurchase, "200613", "未录入有效的固定资产购建年月！"},
        {CAstCardFrmView::kPurchase, "20061", "未录入有效的固定资产购建年月！"},
        {CAstCardFrmView::kPurchase, "100001", nullptr},
        {CAstCardFrmView::kQuantity, "0.9998", "数量应不小于1！"},
        {CAstCardFrmView::kQuantity, "0.9999", nullptr},
        {CAstCardFrmView::kCode, "161", "固定资产应为最低级会计科目！"},
        {CAstCardFrmView::kAccumulated, "16", "累计折旧科目应为最低级会计科目！"},
        {CAstCardFrmView::kOpening, "-0.01", "年初已提折旧应不小于零！"},
        {CAstCardFrmView::kOpening, "0", nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(doc->m_card.Load(true, "161-2", Db()));
        doc->m_saved = doc->m_card;
        form->ShowValues();
        messages.Clear();
        Set(c.id, QString::fromUtf8(c.value));
        const bool saved = SaveFromTheMenu();
        EXPECT_EQ(saved, c.message == nullptr) << c.value;
        if (c.message) {
            EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.value;
            EXPECT_EQ(form->window()->focusWidget(), Field(c.id)) << c.value;
        }
    }
    EXPECT_EQ(Stored("bt", "161-2"), "100001");

    // An unchanged card writes nothing: a row removed behind the form stays removed.
    ASSERT_TRUE(doc->m_card.Load(true, "161-2", Db()));
    doc->m_saved = doc->m_card;
    form->ShowValues();
    Db().Execute(QStringLiteral("Delete From AST Where KNO='161-2'"));
    EXPECT_TRUE(SaveFromTheMenu());
    EXPECT_EQ(Count("Select Count(*) From AST Where KNO='161-2'"), 0);

    // Leaving the units-of-work method empties and disables its unit.
    auto* method = qobject_cast<QComboBox*>(Field(CAstCardFrmView::kMethod));
    ClickListItem(method, 1);
    QTRY_VERIFY(Field(CAstCardFrmView::kWorkUnit)->isEnabled());
    Set(CAstCardFrmView::kWorkUnit, QStringLiteral("小时"));
    ChooseListItemByKeys(method, 0, Qt::Key_F4, Qt::Key_Return);
    QTRY_VERIFY(!Field(CAstCardFrmView::kWorkUnit)->isEnabled());
    EXPECT_EQ(Text(CAstCardFrmView::kWorkUnit), "");
    EXPECT_FALSE(Field(CAstCardFrmView::kWorkUnit)->isEnabled());

    // Enter in the code field on an account with sub-accounts opens the account browser.
    Set(CAstCardFrmView::kCode, QStringLiteral("161"));
    Field(CAstCardFrmView::kCode)->setFocus();
    bool browsed = false;
    WithModalDialog([&] { QTest::keyClick(Field(CAstCardFrmView::kCode), Qt::Key_Return); },
                    [&](QWidget* window) {
                        browsed = dynamic_cast<CAccountDlg*>(window) != nullptr;
                        QTest::keyClick(window, Qt::Key_Escape);
                    });
    EXPECT_TRUE(browsed);
}

// Another program gives the card's account a sub-account after the form checked it and before the
// card is written: the check and the save hold the write lock together, so the other program's
// change is refused and the card is saved under a lowest-level account.
TEST_F(AssetCardFrameTest, TheChartCannotChangeBetweenTheAccountCheckAndTheSave) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(doc->m_card.Load(true, "161-2", Db()));
    doc->m_saved = doc->m_card;
    form->ShowValues();
    Set(CAstCardFrmView::kQuantity, QStringLiteral("3"));
    auto other = platform::db::Database::Open(YearPath());
    sqlite3_busy_timeout(other->Handle(), 0);
    StatementHook hook(Db(), QStringLiteral("Delete From AST"), [&] {
        other->Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('161-2-1','货车',3)"));
    });
    EXPECT_TRUE(SaveFromTheMenu());
    EXPECT_TRUE(hook.Ran());
    EXPECT_TRUE(hook.ActionRefused());
    EXPECT_EQ(Count("Select Count(*) From SUBT Where KNO='161-2-1'"), 0);
    EXPECT_EQ(Stored("nu", "161-2").toDouble(), 3);
}

TEST_F(AssetCardFrameTest, DeletingCardsFromTheList) {
    ASSERT_NE(Open(), nullptr);
    ClickRow(list->GetListCtrl(), 2);
    QTest::keyClick(list->GetListCtrl().ReportView(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(messages.Texts().isEmpty());
    messages.Answer(IDYES);
    QTest::keyClick(list->GetListCtrl().ReportView(), Qt::Key_Delete);
    EXPECT_EQ(messages.Texts(), QStringList{"真的要删除被选择固定资产卡片吗？"});
    EXPECT_EQ(Count("Select Count(*) From AST"), 2);
    EXPECT_EQ(list->GetListCtrl().GetItemCount(), 2);
    EXPECT_EQ(Selected(), QList<int>{1});  // the new last row
    EXPECT_EQ(Text(CAstCardFrmView::kCode), "161-2");

    // Three deleted together, the card shown among them: none is selected and the form is
    // emptied, so that saving cannot store the card again.
    Db().Execute(QStringLiteral("Insert Into AST(KNO,nu) Values('161-3',1)"));
    list->FillRows();
    QTest::keyClick(list->GetListCtrl().ReportView(), Qt::Key_A, Qt::ControlModifier);
    messages.Answer(IDYES);
    QTest::keyClick(list->GetListCtrl().ReportView(), Qt::Key_Delete);
    EXPECT_EQ(list->GetListCtrl().GetItemCount(), 0);
    EXPECT_EQ(Text(CAstCardFrmView::kCode), "");
    messages.Clear();
    SaveFromTheMenu();
    EXPECT_EQ(messages.Texts(), QStringList{"数量应不小于1！"});  // the empty card is refused
    EXPECT_EQ(Count("Select Count(*) From AST"), 0);
    EXPECT_TRUE(Selected().isEmpty());
}

// File Save with the disk failing at each write, sync and truncate, full or with an I/O error (the
// last sync comes after the journal is finished, the card stored): the message says whether the
// file holds the card as saved, and the card counts as saved, listed under its code, exactly
// when it does.
TEST_F(AssetCardFrameTest, ASaveTheDiskFailsUnderSaysWhetherTheFileHoldsTheCard) {
    using namespace platform::db::test;
    Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('161-4','工具',2)"));
    auto disk = std::make_unique<FailingDisk>();
    OpenYearFileAgain();
    const struct {
        const char* name;
        int id;
        const char* value;
        const char* heldSql;  // counts 1 when the file holds the card as saved
        QStringList listedWhenStored;
    } saves[] = {
        {"new card",
         CAstCardFrmView::kCode,
         "161-4",
         "Select Count(*) From AST Where KNO='161-4' And dw='台'",
         {"161-1", "161-2", "161-3", "161-4"}},
        {"changed card",
         CAstCardFrmView::kQuantity,
         "3",
         "Select Count(*) From AST Where KNO='161-2' And nu=3",
         {"161-1", "161-2", "161-3"}},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        bool sawStored = false;
        // The card is saved, and listed as the file holds it.
        const auto saved = [&] {
            QString question;
            EXPECT_EQ(CountInFile(save.heldSql), 1);
            EXPECT_FALSE(doc->GetSavePrompt(question));
            EXPECT_EQ(ListedCodes(), save.listedWhenStored);
        };
        const int failedRuns = FailEachCall(
            *disk,
            [&] {
                CloseCards();
                Db().Execute(QStringLiteral("Delete From AST Where KNO='161-4'"));
                Db().Execute(QStringLiteral("Update AST Set nu=1 Where KNO='161-2'"));
                WriteFormParams(CAstCardDoc::kTemplateNo, 0, CTextArray{"161", "161-2"});
                ASSERT_NE(Open(), nullptr);
                Set(save.id, QString::fromUtf8(save.value));
                messages.Clear();
            },
            [&] { SaveFromTheMenu(); },
            [&](FailingDisk::Fault fault) {
                const QStringList texts = WithoutLogNote(messages.Texts());
                ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
                const QString shown = texts.front();
                const bool held = CountInFile(save.heldSql) == 1;
                QString question;
                const bool unsaved = doc->GetSavePrompt(question);
                EXPECT_EQ(Text(save.id), QString::fromUtf8(save.value));
                switch (ToldOfFailedRun(shown, fault)) {
                    case Told::Stored:
                        saved();
                        sawStored = true;
                        break;
                    case Told::NotStored:
                        EXPECT_FALSE(held);
                        EXPECT_TRUE(unsaved);
                        EXPECT_EQ(ListedCodes(), QStringList({"161-1", "161-2", "161-3"}));
                        break;
                    case Told::Unknown:
                        EXPECT_TRUE(unsaved);
                        break;
                    case Told::Nothing:
                        break;
                }
            },
            saved);
        EXPECT_GT(failedRuns, 0);
        EXPECT_TRUE(sawStored) << "no fault came after the card was stored";
    }
    CloseCards();
    app.GetSession().CloseDatabase();
    disk.reset();
    OpenYearFileAgain();
}

// Delete in the list with the disk failing at each write, sync and truncate, full or with an I/O
// error: the message says whether the file still holds the card, and the list and the form show
// it exactly when the file does.
TEST_F(AssetCardFrameTest, ADeletionTheDiskFailsUnderSaysWhetherTheFileStillHoldsTheCard) {
    using namespace platform::db::test;
    auto disk = std::make_unique<FailingDisk>();
    OpenYearFileAgain();
    bool sawGone = false;
    const auto held = [&] { return CountInFile("Select Count(*) From AST Where KNO='161-3'") > 0; };
    // The card is gone from the file, the list and the form.
    const auto gone = [&] {
        EXPECT_FALSE(held());
        EXPECT_EQ(ListedCodes(), QStringList({"161-1", "161-2"}));
        EXPECT_EQ(Text(CAstCardFrmView::kCode), "161-2");
    };
    const int failedRuns = FailEachCall(
        *disk,
        [&] {
            CloseCards();
            if (Count("Select Count(*) From AST Where KNO='161-3'") == 0) AddCard("161-3");
            WriteFormParams(CAstCardDoc::kTemplateNo, 0, CTextArray{"161", "161-3"});
            ASSERT_NE(Open(), nullptr);
            ASSERT_EQ(Selected(), QList<int>{2});
            messages.Clear();
            messages.Answer(IDYES);
        },
        [&] { QTest::keyClick(list->GetListCtrl().ReportView(), Qt::Key_Delete); },
        [&](FailingDisk::Fault fault) {
            const QStringList texts = WithoutLogNote(messages.Texts());
            ASSERT_GE(texts.size(), 2) << messages.Texts().join(u'|').toStdString();
            const QString shown = texts[1];
            switch (ToldOfFailedRun(shown, fault)) {
                case Told::Stored:
                    gone();
                    sawGone = true;
                    break;
                case Told::NotStored:
                    EXPECT_TRUE(held());
                    EXPECT_EQ(ListedCodes(), QStringList({"161-1", "161-2", "161-3"}));
                    EXPECT_EQ(Text(CAstCardFrmView::kCode), "161-3");
                    break;
                default:
                    break;
            }
        },
        gone);
    EXPECT_GT(failedRuns, 0);
    EXPECT_TRUE(sawGone) << "no fault came after the card was deleted";
    CloseCards();
    app.GetSession().CloseDatabase();
    disk.reset();
    OpenYearFileAgain();
}

TEST_F(AssetCardFrameTest, WithoutTheEditRightOnlyTheGroupCanChange) {
    GrantRights({"0001", "0129"});
    ASSERT_NE(Open(), nullptr);
    for (int id : {CAstCardFrmView::kCode, CAstCardFrmView::kFeatures, CAstCardFrmView::kRemarks,
                   CAstCardFrmView::kMethod, CAstCardFrmView::kCodeButton})
        EXPECT_FALSE(Field(id)->isEnabled()) << id;
    EXPECT_TRUE(Field(CAstCardFrmView::kGroupButton)->isEnabled());
    EXPECT_TRUE(doc->IsReadOnly());
    EXPECT_FALSE(list->IsCommandSupported(ui::ID_LIST_DELETE));
    EXPECT_FALSE(IsMenuItemEnabled(app.GetQvMainFrm(),
                                   {QStringLiteral("文件(&F)"), QStringLiteral("保存(&S)")}));
}

// 文件 → 打印 prints the pane that last had the focus. The card list prints nothing (it has no
// print title), so the item and the toolbar's button are greyed while the list has the focus; from
// a field of the form, Ctrl+P, the menu item, the toolbar's button and the print button of the
// preview (opened from the menu or the toolbar) print the card with every value, and the field
// keeps the focus for the next key.
TEST_F(AssetCardFrameTest, APrintedCardCarriesEveryValue) {
    Db().Execute(QStringLiteral("Update AST Set K='2' Where KNO='161-2'"));
    platform::db::PreparedStatement remark(Db(),
                                           QStringLiteral("Update AST Set bz=? Where KNO='161-2'"));
    remark.BindText(1, QStringLiteral("第一行\r\n第二行"));
    remark.Execute();
    Db().Execute(
        QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values("
                       "'20070105','0001',1,'','161-2',1,1234.5,0,'4','01','101','0','0')"));
    Db().Execute(
        QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values("
                       "'20070105','0001',2,'','165',-1,86.25,0,'4','01','101','0','0')"));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text(CAstCardFrmView::kRemarks), "第一行\n第二行");
    QMainWindow* main = app.GetQvMainFrm();
    const QStringList print = {QStringLiteral("文件(&F)"), QStringLiteral("打印(&P)...")};
    const QStringList preview = {QStringLiteral("文件(&F)"), QStringLiteral("打印预览(&V)")};
    auto* frame = dynamic_cast<CFormChildFrm*>(form->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    QToolBar* bar = frame->GetToolBar();
    const auto button = [bar](int id) -> QWidget* {
        for (QAction* action : bar->actions())
            if (CommandIdOf(action) == id) return bar->widgetForAction(action);
        return nullptr;
    };
    ASSERT_NE(button(ui::ID_FILE_PRINT), nullptr);
    ASSERT_NE(button(ui::ID_FILE_PRINT_PREVIEW), nullptr);
    QTemporaryDir dir;

    // The list has the focus: nothing prints.
    ShowActive(main);
    ClickRow(list->GetListCtrl(), 1);
    QTRY_VERIFY(list->GetListCtrl().hasFocus());
    EXPECT_FALSE(IsMenuItemEnabled(main, print));
    QTRY_VERIFY(!button(ui::ID_FILE_PRINT)->isEnabled());
    {
        platform::print::ScriptedPrintTargets targets;
        targets.PrintToPdf(dir.filePath(QStringLiteral("list.pdf")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(targets.Asked().empty());
    }

    const struct {
        const char* name;
        int field;  // clicked before printing
        bool preview;
        std::function<void()> press;
    } roads[] = {
        {"Ctrl+P", CAstCardFrmView::kCode, false,
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier); }},
        {"menu", CAstCardFrmView::kRemarks, false,
         [&] { EXPECT_TRUE(ChooseMenuItem(main, print)); }},
        {"toolbar", CAstCardFrmView::kPlace, false,
         [&] { EXPECT_TRUE(PressToolBarButton(main, ui::ID_FILE_PRINT)); }},
        {"preview", CAstCardFrmView::kFeatures, true,
         [&] { EXPECT_TRUE(ChooseMenuItem(main, preview)); }},
        {"toolbar preview", CAstCardFrmView::kUnit, true,
         [&] { EXPECT_TRUE(PressToolBarButton(main, ui::ID_FILE_PRINT_PREVIEW)); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const QString pdf = dir.filePath(QString::fromUtf8(road.name) + ".pdf");
        ShowActive(main);
        QTest::mouseClick(Field(road.field), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), Field(road.field));
        EXPECT_TRUE(IsMenuItemEnabled(main, print));
        EXPECT_TRUE(IsMenuItemEnabled(main, preview));
        QTRY_VERIFY(button(ui::ID_FILE_PRINT)->isEnabled());
        QTRY_VERIFY(button(ui::ID_FILE_PRINT_PREVIEW)->isEnabled());
        if (road.preview) {
            int shown = 0;
            WithModalDialog(road.press,
                            [&](QWidget* dialog) { shown = PrintFromPreview(dialog, pdf); });
            EXPECT_EQ(shown, 1);
        } else {
            platform::print::ScriptedPrintTargets targets;
            targets.PrintToPdf(pdf);
            road.press();
            EXPECT_EQ(targets.Asked(), std::vector<platform::print::PrintQuestion>{
                                           platform::print::PrintQuestion::PdfFile});
        }
        const QStringList pages = PdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), 1);
        const QString& page = pages[0];
        // 34.29: what the years' digits gave the card in January, the month 165's lines reach:
        // its share of the 86.25 that 165, shared with the other cards, holds without naming a
        // card.
        for (const char* text : {"年数和法", "1,234.50", "34.29", "固定资产/车辆", "累计折旧",
                                 "折旧费", "年初已提", "第一行", "第二行"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n"
                                                                << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("第一行\\"))) << "the remark's lines are lines";
        EXPECT_FALSE(page.contains(QStringLiteral("年数总和法")));
        // The person goes on where they printed from, once the main window is active again (the
        // offscreen platform leaves no window active when a dialog closes).
        ShowActive(main);
        QTRY_COMPARE(QApplication::focusWidget(), Field(road.field));
        // Back on the screen, the items under controls are empty again; the cost has no control.
        EXPECT_TRUE(form->m_layout.m_items[1].sText.isEmpty());
        EXPECT_EQ(form->m_layout.m_items[11].sText, "1,234.50");
    }
}

// The three cards share 165: each shows its opening and the posted lines naming it, the card whose
// cost is not posted nothing. An opening typed counts once the field is left, not at each key,
// and is kept with the card.
TEST_F(AssetCardFrameTest, EachCardShowsItsOpeningAndWhatItWasCharged) {
    Db().Execute(QStringLiteral("Update AST Set my=50 Where KNO='161-2'"));
    for (const char* row : {"161-1,1,6000,", "161-2,1,12000,", "165,-1,100,计提01月折旧(161-1)",
                            "165,-1,200,计提01月折旧(161-2)", "165,-1,50,"}) {
        const QStringList parts = QString::fromUtf8(row).split(u',');
        Db().Execute(
            QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values("
                           "'20070105','0001',1,'%4','%1',%2,%3,0,'4','01','101','0','0')")
                .arg(parts[0], parts[1], parts[2], parts[3]));
    }
    ASSERT_NE(Open(), nullptr);
    const struct {
        const char* code;
        const char* shown;
        const char* opening;
    } cards[] = {{"161-1", "100.00", ""}, {"161-2", "250.00", "50.00"}, {"161-3", "", ""}};
    for (const auto& card : cards) {
        SCOPED_TRACE(card.code);
        ClickRow(list->GetListCtrl(), int(&card - cards));
        EXPECT_EQ(Text(CAstCardFrmView::kCode), QString::fromLatin1(card.code));
        EXPECT_EQ(form->m_layout.m_items[37].sText, QString::fromLatin1(card.shown));
        EXPECT_EQ(Text(CAstCardFrmView::kOpening), QString::fromLatin1(card.opening));
    }

    // 161-1 opened the year with 1,200: typed, the field left with Tab, saved with Ctrl+S.
    ClickRow(list->GetListCtrl(), 0);
    ShowActive(form->window());
    QWidget* opening = Field(CAstCardFrmView::kOpening);
    QTest::mouseClick(opening, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), opening);
    for (const QChar digit : QStringLiteral("1200")) {
        QTest::keyClicks(opening, QString(digit));
        EXPECT_EQ(form->m_layout.m_items[37].sText, QStringLiteral("100.00"));
    }
    QTest::keyClick(opening, Qt::Key_Tab);
    QTRY_COMPARE(form->m_layout.m_items[37].sText, QStringLiteral("1,300.00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(Stored("my", "161-1"), QStringLiteral("1200"));
    ClickRow(list->GetListCtrl(), 1);
    ClickRow(list->GetListCtrl(), 0);
    EXPECT_EQ(Text(CAstCardFrmView::kOpening), QStringLiteral("1200.00"));
    EXPECT_EQ(form->m_layout.m_items[37].sText, QStringLiteral("1,300.00"));
    EXPECT_EQ(messages.Texts(), QStringList());
}

TEST_F(AssetCardFrameTest, NamesCostAndDepreciationFollowTheCodesAsTheyAreTyped) {
    Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('166','减值准备',1)"));
    Db().Execute(
        QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values("
                       "'20070105','0001',1,'','161-3',1,8000,0,'4','01','101','0','0')"));
    Db().Execute(
        QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values("
                       "'20070105','0001',2,'','166',-1,300,0,'4','01','101','0','0')"));
    ASSERT_NE(Open(), nullptr);
    const auto shown = [this](int item) { return form->m_layout.m_items[item].sText; };
    const auto retype = [this](int id, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(Field(id));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    };
    // The card opened on 161-2: its names are shown, nothing is posted to it.
    EXPECT_EQ(shown(3), "固定资产/车辆");
    EXPECT_EQ(shown(24), "累计折旧");
    EXPECT_EQ(shown(27), "折旧费");

    retype(CAstCardFrmView::kCode, "161-3");
    EXPECT_EQ(shown(3), "固定资产/设备");
    EXPECT_EQ(shown(11), "8,000.00");
    retype(CAstCardFrmView::kAccumulated, "166");
    EXPECT_EQ(shown(24), "减值准备");
    // The accumulated depreciation reads every card's lines: once the account is left.
    EXPECT_EQ(shown(37), "");
    ShowActive(form->window());
    QTRY_COMPARE(QApplication::focusWidget(), Field(CAstCardFrmView::kAccumulated));
    QTest::keyClick(Field(CAstCardFrmView::kAccumulated), Qt::Key_Tab);
    QTRY_COMPARE(shown(37), QStringLiteral("300.00"));
    retype(CAstCardFrmView::kExpense, "52");
    EXPECT_EQ(shown(27), "");  // no such account (yet)
    QTest::keyClicks(Field(CAstCardFrmView::kExpense), QStringLiteral("1"));
    EXPECT_EQ(shown(27), "折旧费");
    // The items the controls lie on stay empty on the screen.
    EXPECT_EQ(shown(1), "");
    ExpectScreenshot(form->window(), QStringLiteral("asset-card-typed"));
}

}  // namespace

namespace {

// The printed card in the Chinese fonts most desktops have reads back as printed.
TEST_F(AssetCardFrameTest, APrintedCardReadsBackAsPrintedInNotoFonts) {
    NotoCjkFonts noto;
    ASSERT_TRUE(noto.Installed()) << noto.Missing().toStdString();
    Db().Execute(
        QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values("
                       "'20070105','0001',1,'','161-2',1,1234567.89,0,'4','01','101','0','0')"));
    ASSERT_NE(Open(), nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    {
        platform::print::ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        ShowActive(app.GetQvMainFrm());
        QTest::mouseClick(Field(CAstCardFrmView::kCode), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), Field(CAstCardFrmView::kCode));
        EXPECT_TRUE(ChooseMenuItem(app.GetQvMainFrm(),
                                   {QStringLiteral("文件(&F)"), QStringLiteral("打印(&P)...")}));
    }
    const QString text = PdfPageTexts(pdf).join(QString());
    for (const char* expected : {"固定资产卡片", "1,234,567.89", "累计折旧", "折旧费"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    EXPECT_EQ(PdfRadicals(pdf), QString());
}

}  // namespace
