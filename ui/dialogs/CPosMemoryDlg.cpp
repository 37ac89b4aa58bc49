#include "ui/dialogs/CPosMemoryDlg.h"

#include "platform/app/Message.h"
#include "ui/dialogs/WindowPlacement.h"

CPosMemoryDlg::CPosMemoryDlg(unsigned templateId, QWidget* parent, unsigned iconId)
    : CQvDlg(templateId, parent, iconId) {}

namespace {

// A corner outside the main window, or off the screen the user works on (a remembered place from
// another screen, say), would put the dialog where nobody looks for it.
bool IsWhereTheUserLooks(const QWidget* dialog, const QPoint& corner) {
    const QWidget* mainWindow = ui::ApplicationMainWindow();
    if (mainWindow && !ui::ScreenRectOf(mainWindow).contains(corner)) return false;
    return ui::AvailableArea(dialog).contains(corner);
}

}  // namespace

bool CPosMemoryDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    const CRectMemory& memory = ui::WindowRectMemory();
    const int key = int(GetTemplateId());
    QRect remembered;
    if (memory.Find(key, remembered) >= 0) {
        // A place nobody would look at gives way to the centre of the window it opens over.
        if (IsWhereTheUserLooks(this, remembered.topLeft())) {
            ui::MoveToRemembered(memory, key, this);
        } else {
            CentreOnParent();
        }
    } else if (m_nPlaceMode != 0) {
        // Placed relative to the window it opens over, not to the main window: filling the
        // screen, that would put it in the screen's corner, far from where the user works.
        ui::PlaceWindow(memory, key, this, m_nPlaceMode, true);
        if (!IsWhereTheUserLooks(this, geometry().topLeft())) CentreOnParent();
    }
    return true;
}

void CPosMemoryDlg::OnOK() {
    if (!PullAndValidate()) return;
    ui::RememberWindow(ui::WindowRectMemory(), int(GetTemplateId()), this);
    EndDialog(platform::app::IDOK);
}

void CPosMemoryDlg::OnCancel() {
    if (m_bRememberOnCancel) {
        ui::RememberWindow(ui::WindowRectMemory(), int(GetTemplateId()), this);
    }
    EndDialog(platform::app::IDCANCEL);
}
