// The README's road to the forms of the module bar, walked by mouse and keys: a double-click on a
// form's row opens it (a book first asks its query), Ctrl+N makes a new document only of a form
// that is made, such as the voucher; on a book's row it does nothing, and in a book's window it
// closes the book, which is read and not made.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QRegularExpression>
#include <QTest>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "platform/app/ChildFrame.h"
#include "platform/print/PrintTargets.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/VoucherWindow.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/lists/ListControl.h"

using namespace scenario;

namespace forms_road {

TEST(TheFormsRoad, OpensByDoubleClickAndMakesNewDocumentsOnlyOfFormsThatAreMade) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    scenario.Messages().Clear();
    CQvMainFrm* main = scenario.Frame();

    // Ctrl+N on the book's row opens nothing.
    ui::ListControl* forms = ClickFormRow(scenario, kLedgerModule, QStringLiteral("会计账簿"));
    ASSERT_NE(forms, nullptr);
    QTest::keyClick(forms->ActiveView(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(main->GetChildFrames().empty());

    // A double-click on it asks the account; Alt+O opens its book.
    const int row = forms->GetSelectedRows().value(0);
    WithModalDialog([&] { DoubleClickRow(*forms, row); },
                    [](QWidget* browser) {
                        ASSERT_NE(dynamic_cast<CAccountDlg*>(browser), nullptr);
                        Retype(browser, CAccountDlg::kAccountText, QStringLiteral("1001"));
                        ShowActive(browser);
                        QTest::keyClick(browser, Qt::Key_O, Qt::AltModifier);
                        QTRY_VERIFY(!browser->isVisible());
                    });
    ASSERT_EQ(main->GetChildFrames().size(), 1u);
    platform::app::ChildFrame* book = main->GetActiveChildFrame();
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->windowTitle().isEmpty());

    // Ctrl+N in the book's window closes the book and makes no other.
    QWidget* view = book->GetActiveView();
    ASSERT_NE(view, nullptr);
    ShowActive(main);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(main->GetChildFrames().empty());

    // Ctrl+N on 记账凭证's row: a new voucher.
    forms = ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证"));
    ASSERT_NE(forms, nullptr);
    QTest::keyClick(forms->ActiveView(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(main->GetChildFrames().size(), 1u);
    EXPECT_NE(dynamic_cast<CQvzwpzDoc*>(main->GetActiveChildFrame()->GetActiveDocument()), nullptr);
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
}

// 文件 → 打印 of the active window into a PDF: its pages' text, blanks left out.
QString PrintedText(Scenario& scenario, const QString& name) {
    const QString pdf = Scenario::PdfPath(name);
    {
        platform::print::ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        EXPECT_TRUE(ChooseMenuItem(scenario.Frame(),
                                   {QStringLiteral("文件(&F)"), QStringLiteral("打印(&P)...")}));
    }
    return PdfPageTexts(pdf).join(QString()).remove(QRegularExpression(QStringLiteral("\\s")));
}

// What 系统 → 年度文件信息 holds prints where the forms place it: the chief accountant at the foot
// of the account book and of the voucher, the unit's name at the head of the voucher only.
TEST(TheUnitAndItsChief, PrintAtTheFootOfTheBooksAndAtTheHeadOfTheVoucher) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    const QString chief = QStringLiteral("会计主管：") + Of(kSupervisor);

    ui::ListControl* forms = ClickFormRow(scenario, kLedgerModule, QStringLiteral("会计账簿"));
    ASSERT_NE(forms, nullptr);
    WithModalDialog([&] { DoubleClickRow(*forms, forms->GetSelectedRows().value(0)); },
                    [](QWidget* browser) {
                        Retype(browser, CAccountDlg::kAccountText, QStringLiteral("1001"));
                        ClickButton(browser, CAccountDlg::kOpen);
                    });
    ASSERT_EQ(scenario.Frame()->GetChildFrames().size(), 1u);
    const QString book = PrintedText(scenario, QStringLiteral("road-book"));
    EXPECT_TRUE(book.contains(chief)) << book.toStdString();
    EXPECT_FALSE(book.contains(Of(kUnitName))) << book.toStdString();
    ASSERT_TRUE(
        ChooseMenuItem(scenario.Frame(), {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));

    forms = ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证"));
    ASSERT_NE(forms, nullptr);
    QTest::keyClick(forms->ActiveView(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(scenario.Frame()->GetChildFrames().size(), 1u);
    platform::app::ChildFrame* frame = scenario.Frame()->GetActiveChildFrame();
    auto* view = dynamic_cast<CQvzwpzView*>(frame->GetActiveView());
    auto* doc = dynamic_cast<CQvzwpzDoc*>(frame->GetActiveDocument());
    ASSERT_TRUE(view && doc);
    TypeLines(*view, *doc, {{u"提取现金", u"1001", 100}, {u"提取现金", u"1002-1", -100}});
    const QString voucher = PrintedText(scenario, QStringLiteral("road-voucher"));
    EXPECT_TRUE(voucher.contains(chief)) << voucher.toStdString();
    EXPECT_TRUE(voucher.contains(Of(kUnitName))) << voucher.toStdString();
}

}  // namespace forms_road
