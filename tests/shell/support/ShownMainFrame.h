#pragma once
// The program's main window for a test: made when there is none, sized and shown active, so that
// the documents open in it under its menus, where a person reaches their commands.
//
//   CQvMainFrm* main = ShowMainFrame(app);
//   ASSERT_TRUE(PressCommand(main, platform::app::ID_FILE_CLOSE));

#include "shell/mainframe/QvMainFrm.h"
#include "tests/shell/support/ShellTestApp.h"
#include "tests/support/DialogDriving.h"

inline CQvMainFrm* ShowMainFrame(ShellTestApp& app) {
    if (!app.GetQvMainFrm()) {
        EXPECT_TRUE(app.CreateMainFrame());
        app.GetQvMainFrm()->resize(1000, 700);
    }
    ShowActive(app.GetQvMainFrm());
    return app.GetQvMainFrm();
}
