// F12 in the dialogs of the main window's menus: wherever a dialog's right-click menu offers
// 计算器, the key opens the calculator too, whichever control has the focus when the dialog
// opens (a button, a list, a combo box or a plain field as much as a masked edit).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/app/MessageCodes.h"
#include "platform/db/Database.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/frames/CommandIds.h"

namespace {

struct MenuDialog {
    int module;  // the module bar's tab chosen first
    QStringList path;
};

// Dialogs a person opens from the menu bar, with the module whose 设置 menu holds them.
const MenuDialog kMenuDialogs[] = {
    {0, {"文件(&F)", "操作环境注册 ..."}},
    {0, {"文件(&F)", "设置或更改口令"}},
    {0, {"文件(&F)", "数据关系检测..."}},
    {0, {"文件(&F)", "特殊打印设置 ..."}},
    {0, {"系统(&X)", "操作员及操作权限 ..."}},
    {0, {"系统(&X)", "建立新年度数据文件 ..."}},
    {0, {"系统(&X)", "年度文件信息 ..."}},
    {0, {"系统(&X)", "设置业务月 ..."}},
    {0, {"系统(&X)", "数据备份 ..."}},
    {0, {"系统(&X)", "数据恢复 ..."}},
    {0, {"系统(&X)", "SQL语言数据维护 ..."}},
    {0, {"系统(&X)", "导出标准接口数据 ..."}},
    {0, {"设置(&S)", "会计科目(&S)..."}},
    {0, {"设置(&S)", "年初科目余额..."}},
    {0, {"设置(&S)", "外币科目设置..."}},
    {0, {"设置(&S)", "凭证分类设置..."}},
    {0, {"设置(&S)", "分录类型 ..."}},
    {0, {"设置(&S)", "分录模板..."}},
    {0, {"设置(&S)", "分录模板变量表..."}},
    {0, {"设置(&S)", "凭证生成器的数据源文件"}},
    {0, {"设置(&S)", "凭证生成器的数据关联"}},
    {0, {"设置(&S)", "选择当前在使用凭证生成器"}},
    {0, {"设置(&S)", "结账..."}},
    {0, {"设置(&S)", "计提固定资产折旧..."}},
    {1, {"设置(&S)", "设置账户..."}},
    {1, {"设置(&S)", "年初账户余额..."}},
    {1, {"设置(&S)", "外币账户设置..."}},
};

// Presses F12 where the dialog has the focus and closes the calculator that opens; the
// calculator's caption, or empty when none opened.
QString PressF12(QWidget* dialog) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != dialog) focus = dialog;
    QString opened;
    // A calculator runs modally inside the key press; the timer finds it there. A key that opens
    // nothing returns at once and the timer goes with it.
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != dialog) {
            opened = modal->windowTitle();
            qobject_cast<QDialog*>(modal)->reject();
        }
    });
    closer.start();
    QTest::keyClick(focus, Qt::Key_F12);
    closer.stop();
    return opened;
}

}  // namespace

TEST(DialogCalculatorKey, F12OpensTheCalculatorInEveryDialogWhoseMenuOffersIt) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    // The administrator is given every right of the modules, so that each item is enabled.
    for (int module = 0; module <= 2; ++module)
        for (int right = 1; right <= 40; ++right)
            scenario.Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','%1')")
                                      .arg(module * 100 + right, 4, 10, QChar(u'0')));
    scenario.App().GetSession().LoadRights();
    CQvMainFrm* main = scenario.Frame();
    ShowActive(main);
    for (const MenuDialog& entry : kMenuDialogs) {
        const std::string item = entry.path.join(u'>').toStdString();
        SCOPED_TRACE(item);
        main->SelectModule(entry.module);
        bool shown = false;
        WithModalDialog([&] { ChooseMenuItem(main, entry.path); },
                        [&](QWidget* modal) {
                            shown = true;
                            auto* dialog = qobject_cast<CQvDlg*>(modal);
                            EXPECT_NE(dialog, nullptr) << "not a dialog of the program";
                            if (dialog && dialog->IsContextCommandOffered(ui::ID_CALCULATOR)) {
                                QTRY_VERIFY(QApplication::activeWindow() == modal);
                                EXPECT_EQ(PressF12(modal), QStringLiteral("Qelmar计算器"))
                                    << "focus on "
                                    << (QApplication::focusWidget()
                                            ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
                            }
                            qobject_cast<QDialog*>(modal)->reject();
                        });
        EXPECT_TRUE(shown);
    }
}
