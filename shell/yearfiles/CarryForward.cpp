/*
 * Finds the nearest earlier year file and turns the table groups of the application's modules into
 * one flat list of coded items. CollectCarryForwardItems packs module number, kind and item number
 * into a single code and CopyCarryForwardItem takes it apart again, so the two must change
 * together. The arrays of CarryForwardItems run in parallel: one index gives an item's code, name
 * and tables.
 */
#include "shell/yearfiles/CarryForward.h"

#include <QLabel>

#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "shell/app/DataFileSession.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/yearfiles/YearFiles.h"

using platform::db::Database;

namespace {

// How far back the previous year's file is looked for.
constexpr int kYearsSearched = 10;

}  // namespace

QString FindPreviousYearFile(CDataFileSession& session) {
    for (int k = 1; k <= kYearsSearched; ++k) {
        const QString path = YearFilePath(
            session.GetFolder(), QString::number(session.GetYear() - k), session.GetExtension());
        if (IsYearFile(path, session.GetExtension())) return path;
    }
    return QString();
}

void CollectCarryForwardItems(CarryForwardItems& items) {
    items.codes.RemoveAll();
    items.names.RemoveAll();
    items.tableLists.RemoveAll();
    CSystemApp* app = AfxGetApp();
    if (!app) return;
    QString sharedSeen;
    for (CQvDataType* dataType : app->GetDataTypes()) {
        CLongArray codes;
        CTextArray names;
        CTextArray tableLists;
        dataType->GetTableGroups(codes, names, tableLists);
        for (int i = 0; i < codes.GetSize(); ++i) {
            if (codes[i] >= 100) {
                // The blanks around the number keep item 1 from being found inside 12: code 101
                // gives " 1 ", code 112 gives " 12 ".
                const QString shared = QStringLiteral(" %1 ").arg(codes[i] % 100);
                if (sharedSeen.contains(shared)) continue;
                sharedSeen += shared;
            }
            // Module 3 with code 102 gives 3102, read back as module 3, kind 1, item 2.
            items.codes.Add(dataType->GetModuleNo() * 1000 + codes[i]);
            items.names.Add(names.GetAt(i));
            items.tableLists.Add(tableLists.GetAt(i));
        }
    }
}

bool IsTableGroupEmpty(Database& database, const QString& tableList) {
    const QStringList tables = tableList.split(u' ', Qt::SkipEmptyParts);
    // The first table with a row ends the search; a list without names counts as empty.
    for (const QString& table : tables)
        if (QuerySingleLong(database, QStringLiteral("Select Count(*) From ") + table) > 0)
            return false;
    return true;
}

void CopyCarryForwardItem(int code, Database& source, Database& target, QWidget* messageField) {
    CSystemApp* app = AfxGetApp();
    CQvDataType* dataType = app ? app->FindDataType(code / 1000) : nullptr;
    if (dataType)
        dataType->CopyTableGroup((code / 100) % 10, code % 100, source, target, messageField);
}

// Without a widget the returned function is empty, and calling an empty std::function throws, so
// callers test it first. The widget is held by plain pointer and must outlive the function.
std::function<void(const QString& text)> CarryForwardStatus(QWidget* status) {
    if (!status) return {};
    return [status](const QString& text) {
        if (auto* label = qobject_cast<QLabel*>(status))
            label->setText(text);
        else
            status->setWindowTitle(text);
        // The carry-forward runs on the interface thread: the text is drawn now, not after the
        // run.
        status->repaint();
    };
}
