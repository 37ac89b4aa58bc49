// The voucher list in front of 记账凭证 and 记账凭证汇总表, reached as a bookkeeper reaches it (the
// form's row and Enter), in a year without a voucher: 打开 (Alt+S) or Enter chooses nothing, and
// the list says so and keeps the keyboard; Escape then closes it and no window opens.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "ledger/browser/VoucherBrowserDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/ListControl.h"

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
        ui::ListControl* forms = scenario::ClickFormRow(scenario, 1, QString::fromUtf8(c.form));
        ASSERT_NE(forms, nullptr);
        WithModalDialog([&] { QTest::keyClick(forms->ActiveView(), Qt::Key_Return); },
                        [&](QWidget* modal) {
                            auto* browser = qobject_cast<CVoucherBrowserDlg*>(modal);
                            ASSERT_NE(browser, nullptr);
                            ASSERT_TRUE(WaitUntilActive(browser));
                            QWidget* list = browser->GetList().ActiveView();
                            QTRY_COMPARE(QApplication::focusWidget(), list);
                            PressKeyAtFocus(c.key, c.modifiers);
                            QTRY_COMPARE(scenario.Messages().Texts(),
                                         QStringList{QStringLiteral("未选择凭证！")});
                            EXPECT_TRUE(browser->isVisible());
                            QTRY_COMPARE(QApplication::focusWidget(), list);
                            PressKeyAtFocus(Qt::Key_Escape);
                            QTRY_VERIFY(!browser->isVisible());
                        });
        EXPECT_TRUE(main->GetChildFrames().empty());
    }
}
