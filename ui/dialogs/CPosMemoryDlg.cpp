#include "ui/dialogs/CPosMemoryDlg.h"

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
    if (const QWidget* mainWindow = ui::ApplicationMainWindow()) {
        const QRect main = ui::ScreenRectOf(mainWindow);
        if (!main.contains(ui::ScreenRectOf(this).topLeft())) {
            move(main.width() / 2, main.height() / 2);
        }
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
