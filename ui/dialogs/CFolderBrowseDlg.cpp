/*
 * Lets the user choose a folder through a tree and a path field that are kept in step.
 * OnInitDialog builds the two top items, and each item's children are read from disk only when it
 * is expanded or selected. Selecting an item that has a path copies that path into m_folder and
 * the field, while DoDataExchange moves text between the two. ValidateData then judges m_folder
 * and may create the folder. The tree signals are connected in the constructor, because FillTree
 * relies on them to fill the home folder.
 */
#include "ui/dialogs/CFolderBrowseDlg.h"

#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/files/FileNameCheck.h"
#include "platform/app/Message.h"
#include "platform/io/Paths.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/Messages.h"

namespace {

// The item's file-system path, empty on the computer item.
constexpr int kPathRole = Qt::UserRole;
constexpr int kVolumesRole = Qt::UserRole + 1;       // the computer: its children are volumes
constexpr int kExpandedOnceRole = Qt::UserRole + 2;  // its children were added

// The iterator is asked for one entry only, so a folder with thousands of subfolders costs no full
// listing. Hidden folders do not count, as the filter lacks QDir::Hidden.
bool HasSubfolders(const QString& path) {
    return QDirIterator(path, QDir::Dirs | QDir::NoDotAndDotDot).hasNext();
}

// Built on the first call rather than at program start, then shared by every item.
const QFileIconProvider& Icons() {
    static const QFileIconProvider provider;
    return provider;
}

// The file system and every mounted volume of a device (not the kernel's own file systems).
QList<QPair<QString, QString>> Volumes() {
    QList<QPair<QString, QString>> volumes{{QStringLiteral("文件系统"), QStringLiteral("/")}};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // The root volume is skipped because the list already starts with "/"; it would otherwise
        // appear twice.
        if (!volume.isValid() || !volume.isReady() || volume.isRoot()) continue;
        if (!volume.device().startsWith("/dev/")) continue;
        const QString name =
            volume.displayName().isEmpty() ? volume.rootPath() : volume.displayName();
        volumes.append({name, volume.rootPath()});
    }
    return volumes;
}

}  // namespace

CFolderBrowseDlg::CFolderBrowseDlg(const QString& folder, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_folder(folder) {
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("文件夹浏览"));

    m_pathEdit = ui::WithId(new QLineEdit(this), kPathEdit);
    m_tree = ui::WithId(new QTreeWidget(this), kFolderTree);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), platform::app::IDOK);
    auto* cancel =
        ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), platform::app::IDCANCEL);

    auto* buttons = ui::MakeButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pathEdit);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    // Both signals lead to EnsureChildren: expanding fills an item directly, selecting does so
    // through OnSelectionChanged.
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { EnsureChildren(item); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
}

QString CFolderBrowseDlg::ItemPath(const QTreeWidgetItem* item) {
    return item ? item->data(0, kPathRole).toString() : QString();
}

bool CFolderBrowseDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    const QString preset = m_folder;
    FillTree();
    m_folder = preset;  // selecting the first folder must not replace the caller's path
    // Selecting the home folder in FillTree has also put its path into the edit field; this writes
    // the caller's path back over it.
    UpdateData(false);
    return true;
}

void CFolderBrowseDlg::DoDataExchange(bool save) {
    ExchangeText(save, kPathEdit, m_folder);
}

QTreeWidgetItem* CFolderBrowseDlg::AddFolderItem(QTreeWidgetItem* parent, const QString& name,
                                                 const QString& path, bool hasSubfolders) {
    // Without a parent the item becomes a top-level one; either way the tree ends up owning it.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, name);
    item->setData(0, kPathRole, path);
    item->setChildIndicatorPolicy(hasSubfolders ? QTreeWidgetItem::ShowIndicator
                                                : QTreeWidgetItem::DontShowIndicator);
    return item;
}

void CFolderBrowseDlg::FillTree() {
    m_tree->clear();
    const QString home = QDir::homePath();
    QTreeWidgetItem* homeItem =
        AddFolderItem(nullptr, QStringLiteral("主文件夹"), home, HasSubfolders(home));
    homeItem->setIcon(0, Icons().icon(QFileIconProvider::Folder));
    QTreeWidgetItem* computer = AddFolderItem(nullptr, QStringLiteral("计算机"), QString(), true);
    // EnsureChildren must find this mark before it first fills the item. Without it the empty path
    // would go to QDir, which takes that as the current directory.
    computer->setData(0, kVolumesRole, true);
    computer->setIcon(0, Icons().icon(QFileIconProvider::Computer));
    // Expanding emits itemExpanded, so the home folder's children are read here and not in a
    // separate step.
    homeItem->setExpanded(true);
    m_tree->setCurrentItem(homeItem);
}

void CFolderBrowseDlg::EnsureChildren(QTreeWidgetItem* item) {
    if (!item || item->data(0, kExpandedOnceRole).toBool()) return;
    // Set before reading, so later calls return at once. A folder created on disk afterwards does
    // not show up under an item already filled.
    item->setData(0, kExpandedOnceRole, true);
    if (item->data(0, kVolumesRole).toBool()) {
        for (const auto& [name, path] : Volumes()) {
            AddFolderItem(item, name, path, HasSubfolders(path))
                ->setIcon(0, Icons().icon(QFileIconProvider::Drive));
        }
        return;
    }
    const QString path = ItemPath(item);
    const QFileInfoList folders = QDir(path).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo& folder : folders) {
        // Each child is probed one level ahead, just to decide on its expand arrow; its own
        // children wait until it is opened. A symbolic link back to a parent folder therefore
        // causes no endless descent.
        AddFolderItem(item, folder.fileName(), folder.absoluteFilePath(),
                      HasSubfolders(folder.absoluteFilePath()))
            ->setIcon(0, Icons().icon(QFileIconProvider::Folder));
    }
    // The subfolders seen by the earlier probe may be gone by now, so the arrow is withdrawn.
    if (folders.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void CFolderBrowseDlg::OnSelectionChanged() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) return;
    const QString path = ItemPath(item);
    // Selecting the computer leaves the last chosen path standing, since it has none of its own.
    if (!path.isEmpty()) {
        m_folder = path;
        m_pathEdit->setText(path);
    }
    // Items without an arrow were found to have no subfolders and need no reading.
    if (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) EnsureChildren(item);
}

bool CFolderBrowseDlg::ValidateData() {
    if (m_folder.isEmpty()) {
        return RefuseAt(m_pathEdit, QStringLiteral("没有指定文件夹名！"));
    }
    CFileNameCheck check(m_folder);
    check.CheckExisting();
    QString status;
    if (check.GetStatusText(status) != CFileNameCheck::kValidName) {
        return RefuseAt(m_pathEdit, status);
    }
    // Normalizing serves this test only; m_folder is not rewritten by it.
    if (QFileInfo::exists(platform::io::NormalizePath(m_folder))) return true;
    const QString question = QStringLiteral("文件夹“%1”不存在，要创建它吗？").arg(m_folder);
    // Declining still accepts the dialog, so GetFolder may name a folder that does not exist.
    if (!ui::Ask(question)) return true;
    // The same check object now reports how the creation went, replacing the verdict on the name
    // read above.
    check.CreateFolders(m_folder);
    if (check.GetStatusText(status) != CFileNameCheck::kValidName) {
        return RefuseAt(m_pathEdit, status);  // "创建文件夹失败！": the dialog stays open
    }
    return true;
}
