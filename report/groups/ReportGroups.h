#pragma once
// Report groups: opening many report files at once whose paths follow one pattern. A group
// format (FMT1) has keys (FMT2), each with values (FMT3); a group entry (SheetTab) names a report,
// refers to a format and holds a path format in which "<n>" stands for the value of key n. This
// is the data side of dialogs 841 to 845: reading, expanding paths, and the changes, each of
// which runs whole in one transaction together with the renumbering of what refers to it, so
// that a failure leaves FMT1 to FMT3 and SheetTab as they were. Texts reach the SQL with their
// quotes doubled.
//
//   QStringList paths = ExpandGroupPaths("/data/<1>/<2>.QXR", {{1, {"2006", "2007"}}, {2,
//   {"01"}}});
//
// The operation log gets one row per change: operation 0 of the report module for formats, keys
// and values, operation 1 for entries.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace platform::db {
class Database;
}

struct ReportGroupEntry {
    int number = 0;
    int format = 0;
    QString name;
    QString path;
    // The format's name, for the list of entries.
    QString formatName;
};

// Every entry, by number (also those whose format is missing).
QList<ReportGroupEntry> LoadGroupEntries(platform::db::Database& database);
// The entries whose format exists, with its name, by number.
QList<ReportGroupEntry> LoadListedGroupEntries(platform::db::Database& database);

// One path per combination of the selected values of the keys whose placeholder occurs, the
// earlier keys varying slowest; empty when such a key has no value selected.
QStringList ExpandGroupPaths(const QString& pathFormat,
                             const QList<std::pair<int, QStringList>>& keyValues);

// Adds an entry (oldNumber ignored) or changes the entry oldNumber. 1 when done; 0 when the
// number is taken ("报表序号重复！" is for the caller to say), nothing changed.
int SaveGroupEntry(platform::db::Database& database, bool add, int oldNumber,
                   const ReportGroupEntry& entry);
// Deletes the entry and logs it.
void DeleteGroupEntry(platform::db::Database& database, int number);

// A format (level 0), a key of format f (1) or a value of key k of format f (2): number and name.
struct GroupFormatItem {
    int number = 0;
    QString name;
};
QList<GroupFormatItem> LoadGroupFormatItems(platform::db::Database& database, int level, int f,
                                            int k);
// Adds an item numbered n, or changes the item (f, k or v by level) to n: a renumbered format
// takes its keys, values and the entries that use it along, a renumbered key its values. 1 when
// done; 0 when n is taken within its parent, nothing changed.
int SaveGroupFormatItem(platform::db::Database& database, int level, bool add, int f, int k, int v,
                        int n, const QString& name);
// Deletes a format with its keys and values (0 when an entry uses it, nothing deleted), a key
// with its values, or a value. 1 when deleted.
int DeleteGroupFormatItem(platform::db::Database& database, int level, int f, int k, int v);
