#pragma once
// The program's main window for the books' tests: made when there is none, sized and shown
// active, so that the books open in it under its menus, where a person closes and prints them.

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
