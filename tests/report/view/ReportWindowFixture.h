#pragma once
// A report window as a person has it: inside the main window, whose menu bar carries the report
// window's menus while it is active, with the 填制 commands installed as the report module
// installs them at start-up. Commands are chosen in those menus, else on the window's toolbars,
// else by their keys (Press); what the window shows of a command is read from there (Shown).

#include <QCoreApplication>
#include <QEvent>
#include <memory>

#include "report/calculation/ReportViewCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/report/view/ReportViewFixture.h"
#include "tests/support/CommandDriving.h"

class ReportWindowFixture : public ReportViewFixture {
protected:
    void SetUp() override {
        InstallReportViewCommands();
        ASSERT_TRUE(main.Create());
        main.resize(1000, 720);
        ShowActive(&main);
        // A template made with the main window there gives its windows their menus.
        reports = std::make_unique<CVoduDocTemplate>();
    }
    void TearDown() override {
        for (platform::app::ChildFrame* child : main.GetChildFrames())
            if (platform::app::Document* document = child->GetActiveDocument())
                document->OnCloseDocument();
        // The closed windows and documents go before the main window does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool Press(int id) { return PressCommand(&main, id); }
    ShownMenuItem Shown(int id) { return ReadCommand(&main, id); }

    CQvMainFrm main;
};
