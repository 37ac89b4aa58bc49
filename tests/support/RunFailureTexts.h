#pragma once
// What the user is told when a calculation run fails and is back at its start (the report
// calculation, the report audit, a voucher made from an entry template, the data-relation check,
// the computed cells of a table or form), spelt as the user reads it:
//
//   RefusedMappings refused;
//   ClickButton(dialog, CReportCalcDlg::kGo);   // the run cannot have its sums
//   EXPECT_EQ(messages.Texts(), QStringList{MemoryRefusedTold()});

#include <QString>

namespace platform::db {
class DbException;
}

// The run could not have its memory.
QString MemoryRefusedTold();

// The engine refused a read of the run with the fault: its text as the user sees it
// (platform::db::EngineErrorText) between the run's own lines.
QString EngineFaultTold(const platform::db::DbException& fault);
