// The voucher list in front of 记账凭证 and 记账凭证汇总表, reached as a bookkeeper reaches it (the
// form's row and Enter), in a year without a voucher: 打开 (Alt+S) or Enter chooses nothing, and
// the list says so and keeps the keyboard; Escape then closes it and no window opens. A voucher
// number cut short by a letter opens no voucher either.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <functional>

#include "ledger/browser/VoucherBrowserDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/ListControl.h"

namespace {

// Opens the voucher list in front of the form's row as a bookkeeper does (the row, Enter) and
// runs `inList` with the list once it has the keyboard; `inList` leaves the list closed.
void InTheVoucherList(Scenario& scenario, const QString& form,
                      const std::function<void(CVoucherBrowserDlg*, QWidget*)>& inList) {
    ui::ListControl* forms = scenario::ClickFormRow(scenario, 1, form);
    ASSERT_NE(forms, nullptr);
    WithModalDialog([&] { QTest::keyClick(forms->ActiveView(), Qt::Key_Return); },
                    [&](QWidget* modal) {
                        auto* browser = qobject_cast<CVoucherBrowserDlg*>(modal);
                        ASSERT_NE(browser, nullptr);
                        ASSERT_TRUE(WaitUntilActive(browser));
                        QWidget* list = browser->GetList().ActiveView();
                        QTRY_COMPARE(QApplication::focusWidget(), list);
                        inList(browser, list);
                    });
}

}  // namespace

TEST(VoucherBrowserRoad, OpenWithNoVoucherChosenSaysSo) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    // The administrator may open vouchers (0114) and their summary (0115) from his next login on.
    for (const char* right : {"0114", "0115"})
        scenario.Db().Execute(
            QStringLiteral("Insert Into pwr(opno,pwr) Values('101','%1')").arg(right));
    ASSERT_TRUE(scenario.LogIn(2007));
    const struct {
        const char* form;
        const char* ending;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"记账凭证", "Alt+S", Qt::Key_S, Qt::AltModifier},
        {"记账凭证", "Enter", Qt::Key_Return, {}},
        {"记账凭证汇总表", "Alt+S", Qt::Key_S, Qt::AltModifier},
        {"记账凭证汇总表", "Enter", Qt::Key_Return, {}},
    };
    CQvMainFrm* main = scenario.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.ending);
        scenario.Messages().Clear();
        InTheVoucherList(scenario, QString::fromUtf8(c.form), [&](auto* browser, QWidget* list) {
            PressKeyAtFocus(c.key, c.modifiers);
            QTRY_COMPARE(scenario.Messages().Texts(), QStringList{QStringLiteral("未选择凭证！")});
            EXPECT_TRUE(browser->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), list);
            PressKeyAtFocus(Qt::Key_Escape);
            QTRY_VERIFY(!browser->isVisible());
        });
        EXPECT_TRUE(main->GetChildFrames().empty());
    }
}

// A voucher number typed into the list as the list shows it ("01_X002"): "01_" selects the first
// voucher of January, but the letter searches the names, finds none and says so. Whatever becomes
// of the keys typed after the letter, the Enter that follows opens no voucher the person did not
// type: the keys reach the list one by one or waiting in its queue, or, on the screen, the note
// holds the keyboard and takes them (the test's note records instead of showing, so those keys are
// left out).
TEST(VoucherBrowserRoad, AVoucherNumberCutShortByALetterOpensNoVoucher) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    scenario.Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0114')"));
    ASSERT_TRUE(scenario.LogIn(2007));
    for (const char* number : {"X001", "X002"})
        scenario.Db().Execute(QStringLiteral("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
                                             "Values('20070110','01','%1','101','',0,'0','1','0')")
                                  .arg(QLatin1String(number)));
    const QString letterNote = QStringLiteral("没有查找到含 “X”的项！");
    const struct {
        const char* typing;
        std::function<void(QWidget*)> type;
        QStringList said;
    } cases[] = {
        {"key by key",
         [](QWidget*) { PressKeysAtFocus(QStringLiteral("01_X002")); },
         {letterNote, QStringLiteral("没有查找到含 “002”的项！")}},
        {"waiting in the queue",
         [](QWidget* list) { PostKeys(list, QStringLiteral("01_X002")); },
         {letterNote, QStringLiteral("没有查找到含 “002”的项！")}},
        {"the note taking the keys after the letter",
         [](QWidget*) { PressKeysAtFocus(QStringLiteral("01_X")); },
         {letterNote, QStringLiteral("未选择凭证！")}},
    };
    CQvMainFrm* main = scenario.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typing);
        scenario.Messages().Clear();
        InTheVoucherList(scenario, QStringLiteral("记账凭证"), [&](auto* browser, QWidget* list) {
            ASSERT_EQ(browser->GetList().GetItemCount(), 2);
            c.type(list);
            PressKeyAtFocus(Qt::Key_Return);
            ASSERT_TRUE(browser->isVisible()) << "the Enter took a voucher";
            QTRY_COMPARE(scenario.Messages().Texts(), c.said);
            QTRY_COMPARE(QApplication::focusWidget(), list);
            PressKeyAtFocus(Qt::Key_Escape);
            QTRY_VERIFY(!browser->isVisible());
        });
        EXPECT_TRUE(main->GetChildFrames().empty()) << "a voucher opened";
    }
}
