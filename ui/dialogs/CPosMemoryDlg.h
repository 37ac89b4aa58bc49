#pragma once
// CPosMemoryDlg: a dialog that reopens where the same dialog template was last closed. Its client
// rectangle is remembered under the template id in the application's window-rectangle memory
// (ui::WindowRectMemory) when the dialog closes with OK, and with Cancel unless the subclass
// clears m_bRememberOnCancel; the dialog reopens with its client area at the remembered corner,
// keeping its own size, wholly on the screen. Without a remembered place the dialog opens where
// its placement mode puts it, else centred over the window it opens over. A remembered corner
// outside the main window or off the screen (a changed screen, say) is not trusted: the dialog
// then opens centred too.

#include "ui/dialogs/CQvDlg.h"

class CPosMemoryDlg : public CQvDlg {
    Q_OBJECT

public:
    explicit CPosMemoryDlg(unsigned templateId, QWidget* parent = nullptr,
                           unsigned iconId = ui::kProgramIconId);

    void OnOK() override;
    void OnCancel() override;

protected:
    bool OnInitDialog() override;

    // 0: the remembered rectangle only; 10 or 11: a placement relative to the window the dialog
    // opens over (its parent) for a dialog without a remembered rectangle (the remembered one
    // still wins).
    int m_nPlaceMode = 0;
    // Whether Cancel also stores the rectangle.
    bool m_bRememberOnCancel = true;
};
