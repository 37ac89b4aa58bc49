/*
 * Turns the counts of a run into a popup: a report of 0 done begins afresh, and a later one moves
 * the popup a single step, whatever its count.
 */
#include "ui/dialogs/ProgressPopupSteps.h"

#include "ui/dialogs/CProgressPopupDlg.h"

ProgressPopupSteps::ProgressPopupSteps(int fewest) : m_fewest(fewest) {}

ProgressPopupSteps::~ProgressPopupSteps() {
    Hide();
}

StepProgress ProgressPopupSteps::Steps() {
    return [this](int done, int total) { Report(done, total); };
}

void ProgressPopupSteps::Report(int done, int total) {
    if (done == 0) {
        Hide();
        if (total <= m_fewest) return;
        m_popup = std::make_unique<CProgressPopupDlg>();
        // If creation fails no popup is kept, and later reports do nothing.
        if (m_popup->Create(total))
            m_popup->Show();
        else
            m_popup.reset();
        return;
    }
    if (m_popup) m_popup->StepIt();
}

void ProgressPopupSteps::Hide() {
    if (!m_popup) return;
    m_popup->Hide();
    m_popup.reset();
}
