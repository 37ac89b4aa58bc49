#pragma once
// CVoduDocTemplate: makes the window of one open report (resource 304): the report document
// with its child frame (CVoduChildFrm) and its panes (CVoduView); while a report window is active
// the main window shows the report menu (VoduMenu.h). The report data type builds it at
// start-up and opens every report through OpenReport; while any report is open the main window's
// module bar, information bar, status bar and toolbar are hidden, and closing the last document
// window shows them again, all but the information bar.
//
//   CVoduDocTemplate reports;
//   CVoduDoc* doc = reports.OpenReport(QString(), true, 3, QString(), false);  // report 3

#include <QMenu>
#include <memory>
#include <vector>

#include "platform/app/DocTemplate.h"

class CVoduDoc;

class CVoduDocTemplate : public platform::app::DocTemplate {
public:
    static constexpr int kResourceId = 304;

    CVoduDocTemplate();
    ~CVoduDocTemplate() override;

    // Opens a report file (path, file form) or a report of the year data file (nNo and sSubNo;
    // nNo -1 a new, unnumbered report). Null when it cannot be opened (the reason was said).
    CVoduDoc* OpenReport(const QString& path, bool bDatabase, int nNo, const QString& sSubNo,
                         bool bReadOnly, bool bMakeVisible = true);

private:
    // The report window's menus (menu 304), made once a main window exists.
    void BuildMenus();

    std::vector<std::unique_ptr<QMenu>> m_menus;
    struct Pending {
        bool bDatabase = false;
        int nNo = -1;
        QString sSubNo;
        bool bReadOnly = false;
    } m_pending;
};

// Hides (false) or shows (true) the main window's bars as report windows open and close.
void ShowMainFrameBars(bool show);
