#pragma once
// The report module's formula functions, which the application calculator answers itself after
// the modules' fetch functions: names of the report being calculated and of its sub-tables (dir,
// dirt, dirn, bbna), the cell being calculated (col, row) and the cell a group function visits
// (horz, vert), cells and sums of this or another report (get, sum, count), column letters (char)
// and the page-number placeholders of printing (page, totalpage).

#include <QString>

class CCaculateChild;

// 0 when the name is none of the report functions (the calculator knows no such function), 1 with
// the result and its type set, -1 after a failure with the calculator's error code set.
int CallReportFunction(CCaculateChild& calculator, const QString& name, const QString& arguments,
                       QString& result, int& type);
