/*
 * Builds a docking bar in which each data type of the application gets a pane and a tab, and keeps
 * the selected tab, the visible pane and m_selected in step. One index serves for all: tab i
 * belongs to entry i of the application's data type list, so that order must not change after
 * Create. A click on a tab and a call from code both end in SelectModule, which swaps the panes
 * and then emits moduleSelected.
 */
#include "shell/mainframe/QvTemplateBox.h"

#include <QGridLayout>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/RenameModuleDlg.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/ProgramIcon.h"

namespace {

// Asks the application anew each time; without an application object the list is empty, so Create
// makes no tabs and SelectModule returns early.
std::vector<CQvDataType*> DataTypes() {
    const CSystemApp* app = AfxGetApp();
    return app ? app->GetDataTypes() : std::vector<CQvDataType*>{};
}

}  // namespace

CQvTemplateBox::CQvTemplateBox(QWidget* parent) : CQvBar(parent) {}

bool CQvTemplateBox::Create(QMainWindow* frame, int id, const QString& caption, int cx, int cy,
                            bool visible) {
    if (!CQvBar::Create(frame, id, caption, cx, cy, visible)) return false;
    m_content = new QWidget(this);
    // The panes share one place above the tabs; only the selected one is shown.
    auto* panes = new QWidget(m_content);
    m_layout = new QGridLayout(panes);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = ui::WithId(new QTabBar(m_content), kTabId);
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(0);
    layout->addWidget(panes, 1);
    layout->addWidget(m_tabs);
    setWidget(m_content);

    const std::vector<CQvDataType*> dataTypes = DataTypes();
    for (size_t i = 0; i < dataTypes.size(); ++i) {
        CQvDataType* dataType = dataTypes[i];
        if (!dataType->CreatePane(panes)) return false;
        // The tab shows the module's icon, the picture of its resource id.
        m_tabs->addTab(ui::IconOfResource(unsigned(dataType->GetResourceId())),
                       dataType->GetTabLabel());
        if (QWidget* pane = dataType->GetPane()) {
            m_layout->addWidget(pane, 0, 0);
            // QTabBar makes the first tab added the current one, so pane 0 stays usable and the
            // others start hidden and disabled.
            if (i > 0) {
                pane->setEnabled(false);
                pane->hide();
            }
        }
    }
    // A hidden tab bar does not tell its layout that tabs came.
    m_tabs->updateGeometry();
    // Connected only after the loop, because adding the first tab already emits currentChanged and
    // would select a module before the rest exist. Nothing has been announced yet, then:
    // m_selected is still -1 although tab 0 is current.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_selected) SelectModule(index);
    });
    return true;
}

int CQvTemplateBox::GetSelectedTab() const {
    return m_tabs ? m_tabs->currentIndex() : -1;
}

// An index outside the list is ignored. Choosing the module already selected runs through again
// and emits moduleSelected once more.
void CQvTemplateBox::SelectModule(int index) {
    const std::vector<CQvDataType*> dataTypes = DataTypes();
    if (!m_tabs || index < 0 || index >= int(dataTypes.size())) return;
    for (int i = 0; i < int(dataTypes.size()); ++i) {
        QWidget* pane = dataTypes[size_t(i)]->GetPane();
        if (!pane || i == index) continue;
        pane->hide();
        pane->setEnabled(false);
    }
    // Must be set before setCurrentIndex. Going from 0 to 2, the tab bar emits currentChanged(2),
    // and the handler finds m_selected already 2 and stops; in the other order the selection would
    // run twice.
    m_selected = index;
    m_tabs->setCurrentIndex(index);
    if (QWidget* pane = dataTypes[size_t(index)]->GetPane()) {
        pane->show();
        pane->setEnabled(true);
    }
    emit moduleSelected(index);
}

// Cancelling the dialog, or having no current data type or tab, leaves the label as it was.
void CQvTemplateBox::RenameSelectedTab() {
    CQvDataType* dataType = GetCurrentDataType();
    const int tab = GetSelectedTab();
    if (!dataType || tab < 0) return;
    CRenameModuleDlg dialog(dataType->GetTabLabel());
    if (dialog.DoModal() != platform::app::IDOK) return;
    dataType->SetTabLabel(dialog.GetLabel());
    QWidget* pane = dataType->GetPane();
    if (pane) pane->hide();
    m_tabs->setTabText(tab, dialog.GetLabel());
    if (pane) pane->show();
    dataType->SaveTabLabel();
}
