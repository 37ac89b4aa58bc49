#pragma once
// The report menu "填制(&R)" of every report view: the report's variable table (43119),
// calculation (43319, F5), summary (43323, F8), audit (43320, F7), the report passwords (43324)
// and the calculator into the current cell (43002, F12). Each runs its dialog on the view's
// document and writes the result back through ReportRunCommands: calculation, summary and audit
// as one undo step, the variables and passwords as one settings change.

// Adds the commands to every report view made from now on; installing twice adds them once.
void InstallReportViewCommands();
