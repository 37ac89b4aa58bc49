#pragma once
// CQvChildFrm: the base of the child frames of the module documents. It maximises itself
// whenever it becomes active, and derived frames may name the toolbar they load.

#include "platform/app/ChildFrame.h"

class CQvChildFrm : public platform::app::ChildFrame {
    Q_OBJECT

public:
    explicit CQvChildFrm(QWidget* parent = nullptr);

    // The toolbar resource of the frame; 0 when it has none.
    int GetToolBarId() const { return m_toolBarId; }

    void OnActivateFrame(bool active) override;

protected:
    int m_toolBarId = 0;
};
