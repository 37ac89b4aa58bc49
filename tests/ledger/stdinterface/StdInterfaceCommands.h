#pragma once
// The standard interface's commands as a person takes them: 系统 → 导出标准接口数据 ... or
// 导入标准接口数据 ..., the folder typed over the folder browser's path and OK. `after` drives the
// dialogs that follow the browser, in order (the login after an import); a dialog beyond them
// fails the test and is cancelled.
//
//   ChooseStdInterfaceCommand(main, QStringLiteral("导入标准接口数据 ..."), folder,
//                             {[](QWidget* login) { ClickButton(login, IDCANCEL); }});

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/app/MessageCodes.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "ui/dialogs/CFolderBrowseDlg.h"

inline void ChooseStdInterfaceCommand(
    CQvMainFrm* main, const QString& command, const QString& folder,
    const std::vector<std::function<void(QWidget*)>>& after = {}) {
    std::vector<std::function<void(QWidget*)>> drivers = {[&](QWidget* browser) {
        Retype(browser, CFolderBrowseDlg::kPathEdit, folder);
        ClickButton(browser, platform::app::IDOK);
    }};
    drivers.insert(drivers.end(), after.begin(), after.end());
    WithModalDialogs(
        [&] {
            EXPECT_TRUE(ChooseMenuItem(main, {QStringLiteral("系统(&X)"), command}));
        },
        drivers);
}
