#include "ui/frames/CQvChildFrm.h"

#include "platform/app/FrameworkCommands.h"
#include "ui/dialogs/ProgramIcon.h"

using namespace platform::app;

CQvChildFrm::CQvChildFrm(QWidget* parent) : ChildFrame(parent) {
    // A maximised document window shows its icon in the menu bar's corner: the program's own.
    setWindowIcon(ui::ProgramIcon());
    // The program has no help file: the help commands are answered and do nothing.
    for (int id : {ID_CONTEXT_HELP, ID_HELP_CONTENTS, ID_HELP_TOPICS, ID_DEFAULT_HELP})
        Commands().On(id, [] {});
}

void CQvChildFrm::OnActivateFrame(bool active) {
    if (active && !isMaximized()) showMaximized();
    ChildFrame::OnActivateFrame(active);
}
