#pragma once
// The report window as the walk and the by-hand test find it: the report module's number on the
// module bar and the report window that is active.

#include "report/view/VoduChildFrm.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/Scenario.h"

namespace scenario {

constexpr int kReportModule = 3;

inline CVoduChildFrm* ActiveReportFrame(Scenario& scenario) {
    return qobject_cast<CVoduChildFrm*>(scenario.Frame()->GetActiveChildFrame());
}

}  // namespace scenario
