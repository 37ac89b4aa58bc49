#pragma once
// The year-end carry-forward: the items the module data types offer to bring from the previous
// year's file into the open one, and the run that hands each selected item to its module.
//
// An item code is module number × 1000 + kind × 100 + item number, where the module gives kind ×
// 100 + item number: kind 0 are the module's own items, kind 1 items whose tables several modules
// share, which only the first module offering the item number keeps.

#include <QString>
#include <functional>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"

class CDataFileSession;
class QWidget;

namespace platform::db {
class Database;
}

struct CarryForwardItems {
    CLongArray codes;
    CTextArray names;
    CTextArray tableLists;  // table names separated by one blank
};

// What a module's carry-forward tells while it runs, shown in the status window (a label, or any
// widget's title) at once; nothing without a window.
std::function<void(const QString& text)> CarryForwardStatus(QWidget* status);

// The nearest earlier year's data file within ten years of the session's open file; empty when
// there is none.
QString FindPreviousYearFile(CDataFileSession& session);
// Every module's items in the application's order, shared items once.
void CollectCarryForwardItems(CarryForwardItems& items);
// True when every table of the list is empty.
bool IsTableGroupEmpty(platform::db::Database& database, const QString& tableList);
// Hands the item to its module, which copies it from the source into the target and may write
// progress texts into the message field.
void CopyCarryForwardItem(int code, platform::db::Database& source, platform::db::Database& target,
                          QWidget* messageField);
