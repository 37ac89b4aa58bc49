#pragma once
// ProgressPopupSteps: shows a StepProgress in the progress popup. The popup is made when the
// total is known and more than `fewest` items, stepped once per item, and hidden when the run
// ends (Hide) or this object goes.
//
//   ProgressPopupSteps popup(2);   // no popup for one or two items
//   ComputeInterestRows(..., popup.Steps());
//   popup.Hide();

#include <memory>

#include "core/system/StepProgress.h"

class CProgressPopupDlg;

class ProgressPopupSteps {
public:
    explicit ProgressPopupSteps(int fewest = 0);
    ~ProgressPopupSteps();
    ProgressPopupSteps(const ProgressPopupSteps&) = delete;
    ProgressPopupSteps& operator=(const ProgressPopupSteps&) = delete;

    // The function to hand the run; valid while this object lives.
    StepProgress Steps();
    void Report(int done, int total);
    void Hide();

private:
    int m_fewest;
    std::unique_ptr<CProgressPopupDlg> m_popup;
};
