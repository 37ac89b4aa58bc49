#pragma once
// The icons of the report module: 304 the root of the report tree ("我的报表"), 625 a sub-table
// and 622 a row of the group lists, drawn here; 600 and 601 a report closed and expanded and 700
// an export or load row whose target is not valid are the program's own pictures of those ids
// (a catalogue folder, open and closed, and a crossed-out row), shared with the other lists.

namespace report_icons {

constexpr unsigned kRoot = 304;
constexpr unsigned kReport = 600;
constexpr unsigned kReportOpen = 601;
constexpr unsigned kSubTable = 625;
constexpr unsigned kGroupRow = 622;
constexpr unsigned kInvalid = 700;

// Registers the module's own pictures with the toolkit (ui::IconOfResource); registering again
// does no harm.
void Register();

}  // namespace report_icons
