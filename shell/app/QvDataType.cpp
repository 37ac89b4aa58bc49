/*
 * Base behaviour of a module: registering runs the virtual Initialize, which loads the user's tab
 * label, and SaveTabLabel stores it under the same value name.
 */
#include "shell/app/QvDataType.h"

#include "shell/app/ProgramSettings.h"
#include "shell/app/SystemApp.h"

namespace {

QString TabLabelValueName(int moduleNo) {
    return QStringLiteral("tablabel_%1").arg(moduleNo);
}

}  // namespace

void CQvDataType::Register() {
    Initialize();
}

void CQvDataType::Initialize() {
    // The value name contains m_moduleNo, so a module must set its number before this runs.
    const std::optional<QString> label =
        ProgramSettingsKey().ReadString(TabLabelValueName(m_moduleNo));
    if (label) m_tabLabel = *label;
}

bool CQvDataType::CreatePane(QWidget*) {
    return true;
}

void CQvDataType::AddDocTemplate(platform::app::DocTemplate* docTemplate) {
    if (CSystemApp* app = AfxGetApp()) app->AddDataType(this, docTemplate);
}

void CQvDataType::SaveTabLabel() const {
    // A settings file that cannot be written leaves the label for this run only.
    ProgramSettingsKey().WriteString(TabLabelValueName(m_moduleNo), m_tabLabel);
}
