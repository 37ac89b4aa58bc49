#pragma once
// The voucher window (记账凭证) as the walk's bookkeeper works in it: a new voucher from the
// module bar, notes and grid cells typed into with keys, and what the window shows.

#include <QString>
#include <QStringList>

#include "tests/app/scenario/ScenarioData.h"

class CQvzwpzDoc;
class CQvzwpzView;
class Scenario;

namespace scenario {

// The general ledger's module number and the voucher's template number.
constexpr int kLedgerModule = 1;
constexpr int kVoucherTemplate = 100;

// A new voucher window, dated today (the program's clock).
CQvzwpzDoc* NewVoucherWindow(Scenario& scenario);
CQvzwpzView* ViewOf(Scenario& scenario, CQvzwpzDoc* doc);

// Empties the note and types the text into it.
void TypeNote(CQvzwpzView& view, CQvzwpzDoc& doc, const QString& note, const QString& text);
// A left click into the grid cell of the row and field, as a user clicks it: the cursor goes there.
void ClickCell(CQvzwpzView& view, const CQvzwpzDoc& doc, int row, int field);
// Types into a grid cell of the row (Down from the last row adds a row first).
void TypeCell(CQvzwpzView& view, CQvzwpzDoc& doc, int row, int field, const QString& text);
// Types the voucher's lines into its grid from the row on: memo, account, quantity, amount in
// the debit or the credit column.
void TypeLines(CQvzwpzView& view, CQvzwpzDoc& doc, const std::vector<Line>& lines, int row = 0);

// The lines of the grid as "memo|account|debit|credit".
QStringList GridLines(const CQvzwpzDoc& doc);
// The lines as the grid shows them, for comparison with GridLines.
QStringList ExpectedGridLines(const std::vector<Line>& lines);

// The last lines of the program's information list (the save report).
QStringList InfoLines(int count);

// Saves the voucher with the File Save command and closes its window.
void SaveAndClose(Scenario& scenario, CQvzwpzDoc* doc);

}  // namespace scenario
