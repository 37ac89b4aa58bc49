/*
 * Keeps a list of paths in numbered settings values and mirrors it into menu items. The list is
 * read afresh from the settings at each use, and changes go back through one function that
 * rewrites all the slots. The menu items are created once, hidden, and take their texts each time
 * the menu is about to show.
 */
#include "platform/app/RecentFileList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "platform/app/CommandAction.h"
#include "platform/io/SettingsKey.h"

namespace platform::app {
namespace {

// A longer file name shows its start and its end around "...", so that the menu stays narrow.
constexpr int kShownLength = 60;

platform::io::SettingsKey ListKey() {
    return platform::io::SettingsKey(
        QStringLiteral("Software\\Local AppWizard-Generated Applications\\kavo\\Recent File List"));
}

QString ValueName(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

void Store(const QStringList& files) {
    platform::io::SettingsKey key = ListKey();
    // Runs over all the slots, not just the given files, so that a shorter list deletes its
    // leftovers: two files delete File3 and File4.
    for (int i = 0; i < kRecentFileCount; ++i) {
        if (i < files.size())
            key.WriteString(ValueName(i), files[i]);
        else
            key.DeleteValue(ValueName(i));
    }
}

// The item shows the file's name, as the window titles do; its tool tip gives the whole path.
QString Shown(const QString& path) {
    // A "&" of the name shows as itself, not as a mnemonic.
    const QString name = QFileInfo(path).fileName().replace(u'&', QStringLiteral("&&"));
    if (name.size() <= kShownLength) return name;
    // Half is (60 - 3) / 2 = 28, so a longer name comes out as 28 + 3 + 28 = 59 characters.
    const int half = (kShownLength - 3) / 2;
    return name.left(half) + QStringLiteral("...") + name.right(half);
}

}  // namespace

QStringList RecentFiles() {
    QStringList files;
    const platform::io::SettingsKey key = ListKey();
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString path = key.ReadString(ValueName(i)).value_or(QString());
        // A missing or empty value is skipped, so a gap closes up and later files move forward.
        if (!path.isEmpty()) files << path;
    }
    return files;
}

void AddRecentFile(const QString& path) {
    if (path.isEmpty()) return;
    QStringList files = RecentFiles();
    // Taking the path out first keeps it from standing twice; the comparison is exact, so another
    // spelling counts as another file.
    files.removeAll(path);
    files.prepend(path);
    Store(files.mid(0, kRecentFileCount));
}

void RemoveRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    if (files.removeAll(path) > 0) Store(files);
}

void AddRecentFileItems(QMenu* menu) {
    QList<QAction*> items;
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* item = AddCommand(menu, ID_FILE_MRU_FILE1 + i, QString());
        item->setVisible(false);
        items << item;
    }
    QAction* separator = menu->addSeparator();
    separator->setVisible(false);
    menu->setToolTipsVisible(true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [items, separator] {
        const QStringList files = RecentFiles();
        for (int i = 0; i < items.size(); ++i) {
            items[i]->setVisible(i < files.size());
            if (i >= files.size()) continue;
            // The number is filled in first and the name last, so a "%1" within a file name stays
            // as it is.
            items[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(Shown(files[i])));
            items[i]->setToolTip(QDir::toNativeSeparators(files[i]));
        }
        separator->setVisible(!files.isEmpty());
    });
}

}  // namespace platform::app
