#pragma once
// The pictures of the report module's icons, drawn in code: 304 the root of the report tree
// ("我的报表"), 600 and 601 a report closed and expanded, 625 a sub-table, 622 a row of the group
// lists, 700 an export or load row whose target is not valid.

namespace report_icons {

constexpr unsigned kRoot = 304;
constexpr unsigned kReport = 600;
constexpr unsigned kReportOpen = 601;
constexpr unsigned kSubTable = 625;
constexpr unsigned kGroupRow = 622;
constexpr unsigned kInvalid = 700;

// Registers them with the toolkit (ui::IconOfResource); registering again does no harm.
void Register();

}  // namespace report_icons
