#include "ui/dialogs/CPosMemoryDlg.h"

#include <QScreen>

#include "platform/app/Message.h"
#include "ui/dialogs/WindowPlacement.h"

CPosMemoryDlg::CPosMemoryDlg(unsigned templateId, QWidget* parent, unsigned iconId)
    : CQvDlg(templateId, parent, iconId) {}

bool CPosMemoryDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    CRectMemory& memory = ui::WindowRectMemory();
    const int key = int(GetTemplateId());
    if (m_nPlaceMode == 0) {
        ui::MoveToRemembered(memory, key, this);
    } else {
        ui::PlaceWindow(memory, key, this, m_nPlaceMode, false);
    }
    // A corner outside the main window, or off the screen the user works on (a remembered place
    // from another screen, say), would put the dialog where nobody looks for it.
    const QPoint corner = ui::ScreenRectOf(this).topLeft();
    const QWidget* mainWindow = ui::ApplicationMainWindow();
    const QWidget* reference = parentWidget() ? parentWidget()->window() : mainWindow;
    const QScreen* screen = reference ? reference->screen() : this->screen();
    const bool offMain = mainWindow && !ui::ScreenRectOf(mainWindow).contains(corner);
    const bool offScreen = screen && !screen->availableGeometry().contains(corner);
    // It then goes back where QDialog put it, centred on its parent.
    if (offMain || offScreen) CentreOnParent();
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
