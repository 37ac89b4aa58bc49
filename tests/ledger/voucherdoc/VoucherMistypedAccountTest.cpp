// A mistyped account in the voucher window, met as a bookkeeper meets it: the voucher opened from
// the voucher list (记账凭证 in the module bar, Ctrl+O, its row, Enter), a code typed over the
// account and Enter, the account dialog that opens for an unknown code, Ctrl+S. The save names the
// rows it would leave out and asks; Enter (No) keeps the window as typed and the stored voucher as
// it was, Yes saves the rest and the window then shows the voucher as stored. The dialog opened
// for an unknown code selects no account and says why, so that Enter takes none.

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <functional>

#include "forms/templates/FormDataType.h"
#include "forms/templates/TemplateListLink.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/forms/support/FormCells.h"
#include "tests/ledger/voucherdoc/VoucherDocFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DrawnTexts.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/ListControl.h"

using namespace platform::app;

namespace {

class VoucherMistypedAccountTest : public VoucherDocFixture {
protected:
    void SetUp() override {
        VoucherDocFixture::SetUp();
        // The fixture opened the year's file before the main window was made: its pane in the
        // module bar is filled as opening a file fills it.
        Ledger().RefreshTemplateList();
    }
    // The row of 记账凭证 in the ledger's pane of the module bar, clicked.
    ui::ListControl* ClickVoucherForm() {
        // The ledger is the first module: its tab is the first.
        QTabBar* tabs = app.GetQvMainFrm()->GetModuleBar()->GetTabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        auto* forms = dynamic_cast<ui::ListControl*>(Ledger().GetTemplateList());
        if (!forms) {
            ADD_FAILURE() << "no form list in the module bar";
            return nullptr;
        }
        QTRY_VERIFY(forms->isVisible());
        const int row = Ledger().GetFormListIndex(Doc::kTemplateNo, 0);
        EXPECT_GE(row, 0);
        if (row < 0) return nullptr;
        ClickRow(*forms, row);
        return forms;
    }
    // 记账凭证, Ctrl+O, the voucher's row clicked in the list, Enter: its window.
    Doc* OpenFromTheList(const QString& key) {
        ui::ListControl* forms = ClickVoucherForm();
        if (!forms) return nullptr;
        const auto before = app.GetQvMainFrm()->GetChildFrames();
        WithModalDialog(
            [&] { QTest::keyClick(forms->ActiveView(), Qt::Key_O, Qt::ControlModifier); },
            [&](QWidget* modal) {
                auto* browser = dynamic_cast<CVoucherBrowserDlg*>(modal);
                ASSERT_NE(browser, nullptr);
                int row = -1;
                for (int i = 0; i < browser->GetList().GetItemCount(); ++i)
                    if (browser->GetList().GetItemText(i, 0) == key) row = i;
                ASSERT_GE(row, 0) << key.toStdString();
                ClickRow(browser->GetList(), row);
                PressListKey(browser->GetList(), Qt::Key_Return);
            });
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames())
            if (std::find(before.begin(), before.end(), frame) == before.end())
                return dynamic_cast<Doc*>(frame->GetActiveDocument());
        return nullptr;
    }
    // 记账凭证, Ctrl+N: a new voucher window.
    Doc* NewFromTheModuleBar() {
        ui::ListControl* forms = ClickVoucherForm();
        if (!forms) return nullptr;
        QTest::keyClick(forms->ActiveView(), Qt::Key_N, Qt::ControlModifier);
        platform::app::ChildFrame* frame = app.GetQvMainFrm()->GetActiveChildFrame();
        return frame ? dynamic_cast<Doc*>(frame->GetActiveDocument()) : nullptr;
    }
    // A click into the row's account cell, its code deleted key by key, the code typed and Enter;
    // `inChooser` gets the account dialog that an unknown code opens and must close it.
    void TypeAccountAndEnter(Doc* doc, int row, const QString& code,
                             const std::function<void(CAccountDlg*)>& inChooser) {
        CQvzwpzView* view = View(doc);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(ClickFormCell(*view, row, doc->GetShownColumnIndex(Doc::kAccountField)));
        QTest::keyClick(view, Qt::Key_End);
        for (int i = doc->Cell(row, Doc::kAccountField).size(); i > 0; --i)
            QTest::keyClick(view, Qt::Key_Backspace);
        for (QChar ch : code) QTest::keyClick(view, ch.toLatin1());
        WithModalDialog([&] { QTest::keyClick(view, Qt::Key_Return); },
                        [&](QWidget* modal) {
                            auto* chooser = dynamic_cast<CAccountDlg*>(modal);
                            ASSERT_NE(chooser, nullptr);
                            ASSERT_TRUE(WaitUntilActive(chooser));
                            inChooser(chooser);
                        });
    }
    static void Escape(CAccountDlg* chooser) {
        PressKeyAtFocus(Qt::Key_Escape);
        QTRY_VERIFY(!chooser->isVisible());
    }
    void PressCtrlS(Doc* doc) {
        CQvzwpzView* view = View(doc);
        ASSERT_NE(view, nullptr);
        // The main window is active again once the dialogs over it have closed; the offscreen
        // platform leaves that to the test.
        ShowActive(app.GetQvMainFrm());
        view->setFocus();
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    }
    // The voucher 03_0004 every case starts from, alone in the year: two amounts on two sides.
    void StoreFourLines() {
        Db().Execute(QStringLiteral("Delete From P0"));
        Db().Execute(QStringLiteral("Delete From CerDir"));
        Store("0004", {{"付款", "1001", -1, 680, 0, ""},
                       {"付款", "5101", 1, 680, 0, ""},
                       {"付款", "1002-1", 1, 90, 0, ""},
                       {"付款", "5101", -1, 90, 0, ""}});
    }
    QStringList Accounts(Doc* doc) {
        QStringList codes;
        for (int row = 0; row < doc->GetRowCount(); ++row)
            if (!doc->Cell(row, Doc::kAccountField).isEmpty())
                codes << doc->Cell(row, Doc::kAccountField);
        return codes;
    }
};

// A stored voucher, one or both sides of an amount retyped to codes of no account: the question
// names each row with its reason. Enter on it (No, the default) stores nothing and keeps what was
// typed; Yes stores the lines left, the rest left out.
TEST_F(VoucherMistypedAccountTest, RowsLeftOutOnlyWhenThePersonSaysYes) {
    const struct {
        const char* name;
        std::vector<std::pair<int, const char*>> retyped;
        QStringList named;
        QStringList storedAfterYes;
    } cases[] = {
        {"the debit mistyped",
         {{1, "5110"}},
         {"第2行：会计科目不存在"},
         {"03_0004|付款|1001|-1| 680| 0", "03_0004|付款|1002-1| 1| 90| 0",
          "03_0004|付款|5101|-1| 90| 0"}},
        {"a debit and a credit of one amount both mistyped",
         {{2, "1020"}, {3, "5110"}},
         {"第3行：会计科目不存在", "第4行：会计科目不存在"},
         {"03_0004|付款|1001|-1| 680| 0", "03_0004|付款|5101| 1| 680| 0"}},
        {"an account with sub-accounts",
         {{2, "1002"}},
         {"第3行：会计科目非最低级"},
         {"03_0004|付款|1001|-1| 680| 0", "03_0004|付款|5101| 1| 680| 0",
          "03_0004|付款|5101|-1| 90| 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFourLines();
        const QStringList stored = Stored();
        Doc* doc = OpenFromTheList(QStringLiteral("03_0004"));
        ASSERT_NE(doc, nullptr);
        for (const auto& [row, code] : c.retyped)
            TypeAccountAndEnter(doc, row, QString::fromLatin1(code),
                                [&](CAccountDlg* chooser) { Escape(chooser); });
        const QStringList typed = Accounts(doc);
        for (const auto& [row, code] : c.retyped)
            ASSERT_EQ(doc->Cell(row, Doc::kAccountField), QString::fromLatin1(code));

        const QString question = QStringLiteral("以下记录行有问题，存盘时将被去掉：\n") +
                                 c.named.join(u'\n') + QStringLiteral("\n\n去掉这些记录行存盘吗？");
        messages.Clear();
        PressCtrlS(doc);  // answered as Enter answers: the default button
        EXPECT_EQ(messages.Texts(), QStringList{question});
        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(Accounts(doc), typed);
        EXPECT_TRUE(doc->HasUnsavedEdits());
        EXPECT_EQ(Info().back(), QStringLiteral("已取消存盘！"));

        messages.Clear();
        messages.Answer(IDYES);
        PressCtrlS(doc);
        EXPECT_EQ(messages.Texts(), QStringList{question});
        EXPECT_EQ(Stored(), c.storedAfterYes);
        EXPECT_EQ(Info().back(), QStringLiteral("存盘成功！"));
        EXPECT_FALSE(doc->HasUnsavedEdits());
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// After Yes the window shows the voucher as it was stored: the rows left out are gone and the
// total row adds up what was kept, so closing it (文件 → 关闭) has nothing to ask, and the voucher
// opened again from the list shows the same.
TEST_F(VoucherMistypedAccountTest, AfterYesTheWindowShowsTheVoucherAsStored) {
    const struct {
        const char* name;
        std::vector<std::pair<int, const char*>> retyped;
        QStringList shown;     // the grid's accounts after Yes
        QStringList totalRow;  // the total row as drawn
    } cases[] = {
        {"the debit mistyped",
         {{1, "5110"}},
         {"1001", "1002-1", "5101"},
         {"借-贷=-680.00", "合      计", "90.00", "770.00"}},
        {"a debit and a credit of one amount both mistyped",
         {{2, "1020"}, {3, "5110"}},
         {"1001", "5101"},
         {"合      计", "680.00", "680.00"}},
        {"an account with sub-accounts",
         {{2, "1002"}},
         {"1001", "5101", "5101"},
         {"借-贷=-90.00", "合      计", "680.00", "770.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFourLines();
        Doc* doc = OpenFromTheList(QStringLiteral("03_0004"));
        ASSERT_NE(doc, nullptr);
        for (const auto& [row, code] : c.retyped)
            TypeAccountAndEnter(doc, row, QString::fromLatin1(code),
                                [&](CAccountDlg* chooser) { Escape(chooser); });

        messages.Clear();
        messages.Answer(IDYES);
        PressCtrlS(doc);
        ASSERT_EQ(messages.Texts().size(), 1);
        // The save's report stays beside the window.
        ASSERT_FALSE(Info().isEmpty());
        EXPECT_EQ(Info().back(), QStringLiteral("存盘成功！"));
        // What the window shows, as a person reads it.
        const auto expectShown = [&](Doc* shown) {
            EXPECT_EQ(Accounts(shown), c.shown);
            EXPECT_EQ(shown->GetRowCount(), c.shown.size());
            CQvzwpzView* view = View(shown);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(DrawnLine(view, QStringLiteral("合")), c.totalRow);
            for (const DrawnText& drawn : DrawnTexts(view))
                for (const auto& [row, code] : c.retyped)
                    EXPECT_NE(drawn.text, QString::fromLatin1(code));
            EXPECT_FALSE(shown->HasUnsavedEdits());
        };
        expectShown(doc);

        messages.Clear();
        ShowActive(app.GetQvMainFrm());
        ASSERT_TRUE(ChooseMenuItem(app.GetQvMainFrm(),
                                   {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
        QTRY_VERIFY(app.GetQvMainFrm()->GetChildFrames().empty());
        EXPECT_EQ(messages.Texts(), QStringList{});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        Doc* reopened = OpenFromTheList(QStringLiteral("03_0004"));
        ASSERT_NE(reopened, nullptr);
        expectShown(reopened);
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Rows that all fail their checks are refused without a question: nothing would be left to store.
TEST_F(VoucherMistypedAccountTest, RowsAllMistypedAreRefusedWithoutAQuestion) {
    Store("0004", {{"付款", "1001", -1, 680, 0, ""}, {"付款", "5101", 1, 680, 0, ""}});
    const QStringList stored = Stored();
    Doc* doc = OpenFromTheList(QStringLiteral("03_0004"));
    ASSERT_NE(doc, nullptr);
    TypeAccountAndEnter(doc, 0, QStringLiteral("1010"), Escape);
    TypeAccountAndEnter(doc, 1, QStringLiteral("5110"), Escape);
    messages.Clear();
    PressCtrlS(doc);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("无有效记录！\n\n不能存盘！")});
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(Accounts(doc), (QStringList{"1010", "5110"}));
}

// 1010 is no account: the dialog shows the top level with no row selected and a line that says
// so; Enter takes nothing and says why, the cell keeps 1010. A code typed into the list then
// chooses as ever.
TEST_F(VoucherMistypedAccountTest, AnUnknownCodeOpensTheChooserWithNothingSelected) {
    Doc* doc = NewFromTheModuleBar();
    ASSERT_NE(doc, nullptr);
    const QString note = QStringLiteral("没有查找到含 “1010”的项！");
    TypeAccountAndEnter(doc, 0, QStringLiteral("1010"), [&](CAccountDlg* chooser) {
        EXPECT_GT(chooser->GetList().GetItemCount(), 0);
        EXPECT_EQ(chooser->GetList().GetSelectedCount(), 0);
        auto* line = qobject_cast<QLabel*>(Control(chooser, CAccountDlg::kUnknownCodeNote));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), note);
        messages.Clear();
        PressKeyAtFocus(Qt::Key_Return);
        EXPECT_EQ(messages.Texts(), QStringList{note});
        EXPECT_TRUE(chooser->isVisible()) << "Enter took an account";
        Escape(chooser);
    });
    EXPECT_EQ(doc->Cell(0, Doc::kAccountField), QStringLiteral("1010"));

    TypeAccountAndEnter(doc, 0, QStringLiteral("1010"), [&](CAccountDlg* chooser) {
        QTRY_COMPARE(QApplication::focusWidget(), chooser->GetList().ActiveView());
        PressKeysAtFocus(QStringLiteral("5101"));
        auto* line = qobject_cast<QLabel*>(Control(chooser, CAccountDlg::kUnknownCodeNote));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QString());
        PressKeyAtFocus(Qt::Key_Return);
        QTRY_VERIFY(!chooser->isVisible());
    });
    EXPECT_EQ(doc->Cell(0, Doc::kAccountField), QStringLiteral("5101"));
}

}  // namespace
