#pragma once
// The recent-file list: the four document files last opened or saved, the most recent first,
// kept in the user's settings (key "Software\Local AppWizard-Generated Applications\kavo\Recent
// File List", values File1 to File4) so that they outlive the run.
//
// A File menu shows them as the items 57616 to 57619, "&1 name.ext" to "&4 name.ext" with the
// whole path as their tool tip, hidden while the list is shorter; the window whose menu it is
// handles the four commands (it knows how to open its kind of file):
//
//   AddRecentFileItems(fileMenu);   // four hidden items, filled whenever the menu shows
//   AddRecentFile(path);            // after a document was opened or saved under the path

#include <QString>
#include <QStringList>

#include "platform/app/FrameworkCommands.h"

class QMenu;

namespace platform::app {

constexpr int kRecentFileCount = 4;

QStringList RecentFiles();
// Puts the path at the top of the list (once), the fifth falling off.
void AddRecentFile(const QString& path);
void RemoveRecentFile(const QString& path);

// Appends the four items of the list to the menu; each time the menu is about to show they take
// the list's file names and paths, the items beyond its length hidden.
void AddRecentFileItems(QMenu* menu);

}  // namespace platform::app
