/*
 * Lets the user choose an account-set folder, see the years it holds, create a further year's data
 * file and delete an existing one. A change of the folder text clears the year and refills the
 * list; the create button then depends on the year text and the list together, so CheckYear has to
 * run after either changes. For a new file the folder text passes ResolveFolder, the GBK check and
 * a question before PrepareYearFolder and CreateYearFile are called. The dialog stays open after
 * creating or deleting, and the last folder and year created are kept in members.
 */
#include "shell/yearfiles/NewYearFileDlg.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "platform/io/FileUseLock.h"
#include "platform/io/Gbk.h"
#include "platform/io/Paths.h"
#include "shell/app/SystemApp.h"
#include "shell/yearfiles/YearFiles.h"
#include "ui/dialogs/CFolderBrowseDlg.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/Messages.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::Message;

namespace {

// The first year a data file may hold.
const QString kFirstYearText = QStringLiteral("1990");

// Without an application object the extension falls back to "kvd".
QString Extension() {
    CSystemApp* app = AfxGetApp();
    return app ? app->GetDataFileExtension() : QStringLiteral("kvd");
}

// Compares canonical paths, so a link or another spelling of the open file's path is still
// recognised. canonicalFilePath is empty for a file that does not exist; the test for empty keeps
// two missing files from counting as the same one.
bool IsOpenFile(const QString& path) {
    CSystemApp* app = AfxGetApp();
    if (!app || !app->GetDataFileDatabase()) return false;
    const QString open = QFileInfo(app->GetSession().GetFilePath()).canonicalFilePath();
    return !open.isEmpty() && QFileInfo(path).canonicalFilePath() == open;
}

// An existing folder, or one whose nearest existing level is a folder one can write into.
bool CanBeMade(const QString& folder) {
    QFileInfo level(folder);
    if (level.exists()) return level.isDir();
    // Climbs to the nearest level that exists: for /data/a/b with only /data present, /data is the
    // level tested. A level that is its own parent is the top of the path and ends the climb.
    while (!level.exists()) {
        const QString parent = level.absolutePath();
        if (parent == level.absoluteFilePath()) return false;
        level = QFileInfo(parent);
    }
    return level.isDir() && level.isWritable();
}

}  // namespace

// Turns the typed text into an absolute folder path ending in a slash, or gives an empty string
// when it is not acceptable. Nothing is created here. With the root /data, the name "set1" becomes
// "/data/set1/", while "sub/set1" is refused.
QString CNewYearFileDlg::ResolveFolder(const QString& folderText, const QString& rootFolder) {
    QString folder = platform::io::NormalizePath(folderText.trimmed());
    if (folder.isEmpty()) return QString();
    if (!folder.startsWith(u'/')) {
        // Only a plain name goes under the root; a relative path is too easily a mistake.
        if (folder.contains(u'/')) return QString();
        QString root = platform::io::NormalizePath(rootFolder);
        if (!root.startsWith(u'/')) return QString();
        if (!root.endsWith(u'/')) root += u'/';
        folder = root + folder;
    }
    // The whole path is tested, so a root folder containing one of these characters is refused as
    // well.
    for (QChar ch : QStringLiteral("*:?\"><|"))
        if (folder.contains(ch)) return QString();
    if (!folder.endsWith(u'/')) folder += u'/';
    if (folder.contains(QStringLiteral("//"))) return QString();
    // A level "." or ".." would make the path lead somewhere other than it reads: the plain name
    // ".." under /data would otherwise give /data itself or the folder above it.
    for (const QString& level : folder.split(u'/', Qt::SkipEmptyParts))
        if (level == QStringLiteral(".") || level == QStringLiteral("..")) return QString();
    if (!CanBeMade(folder)) return QString();
    return folder;
}

CNewYearFileDlg::CNewYearFileDlg(QWidget* parent, const QString& rootFolder)
    : CQvDlg(kTemplateId, parent), m_rootFolder(rootFolder) {
    setWindowTitle(QStringLiteral("建立新年度数据文件"));
    m_folder = ui::WithId(new CMaskedEdit(this), kFolder);
    m_year = ui::WithId(new CMaskedEdit(this), kYear);
    m_years = ui::WithId(new QListWidget(this), kYearList);
    m_years->setSortingEnabled(true);
    // The list's key presses pass through eventFilter, where the Delete key removes a year file.
    m_years->installEventFilter(this);
    auto* browse = ui::WithId(new QPushButton(QStringLiteral("&B"), this), kBrowse);
    browse->setToolTip(QStringLiteral("浏览"));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&1.账套文件夹："), folderRow);
    form->addRow(QStringLiteral("&2.年度："), m_year);
    form->addRow(QStringLiteral("已有年度："), m_years);
    auto* note = new QLabel(QStringLiteral("注：建立新年度数据文件后，请用“年末转账”结转上年数据；"
                                           "删除年度数据文件前，请先备份。"),
                            this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("&N.新建")}, {IDCANCEL, QStringLiteral("&X.关闭")}}));

    // textChanged is emitted only when the text really differs, so code that sets a possibly equal
    // text has to call the handler itself.
    connect(m_folder, &QLineEdit::textChanged, this, [this] { OnFolderChanged(); });
    connect(m_year, &QLineEdit::textChanged, this, [this] { CheckYear(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

bool CNewYearFileDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_folder->SetFilter(QStringLiteral("MDBSTRING"), 260);
    m_year->SetFilter(QStringLiteral("STRING DIGIT"), 4);
    CSystemApp* app = AfxGetApp();
    QString folder = app && app->GetDataFileDatabase() ? app->GetSession().GetFolder() : QString();
    if (folder.isEmpty()) folder = RootFolder();
    // Setting the text the box already holds emits no signal, so the year list is filled directly
    // in that case; otherwise setText brings it about.
    if (m_folder->text() == folder) OnFolderChanged();
    m_folder->setText(folder);
    return true;
}

// A root given to the constructor comes first, then the session's root if that folder exists, then
// the program's data root.
QString CNewYearFileDlg::RootFolder() const {
    if (!m_rootFolder.isEmpty()) return platform::io::NormalizePath(m_rootFolder);
    CSystemApp* app = AfxGetApp();
    const QString root = app ? app->GetSession().GetRootFolder() : QString();
    if (!root.isEmpty() && QFileInfo(platform::io::NormalizePath(root)).isDir())
        return platform::io::NormalizePath(root);
    return platform::io::DataRoot() + u'/';
}

// The explicit CheckYear is needed although clearing the year may already trigger one: that check
// would still see the old list, and clearing an empty box triggers none.
void CNewYearFileDlg::OnFolderChanged() {
    m_year->clear();
    FillYearFileList();
    CheckYear();
}

void CNewYearFileDlg::FillYearFileList() {
    m_years->clear();
    for (const QString& year : ListYearFiles(m_folder->text(), Extension())) m_years->addItem(year);
}

QStringList CNewYearFileDlg::ListedYears() const {
    QStringList years;
    for (int i = 0; i < m_years->count(); ++i) years.append(m_years->item(i)->text());
    return years;
}

bool CNewYearFileDlg::IsListed(const QString& year) const {
    return ListedYears().contains(year);
}

void CNewYearFileDlg::CheckYear() {
    const QString year = m_year->text();
    // Text comparison orders four-digit years correctly: "1989" is below "1990" and leaves the
    // button disabled, "1990" itself is accepted unless the list already has it.
    GetDlgItem(IDOK)->setEnabled(year.size() == 4 && year >= kFirstYearText && !IsListed(year));
}

void CNewYearFileDlg::OnBrowse() {
    CFolderBrowseDlg browser(m_folder->text(), this);
    if (browser.DoModal() == IDOK) m_folder->setText(browser.GetFolder());
}

// Returning true consumes the key press, so the list does not handle it as well.
bool CNewYearFileDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_years && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedYear();
        return true;
    }
    return CQvDlg::eventFilter(watched, event);
}

// Deletes the file of the selected year after a question whose default answer is no. The use lock
// is requested after the answer, so a program that opened the file while the question was showing
// is still noticed. The list entry goes only once the file itself is removed.
void CNewYearFileDlg::DeleteSelectedYear() {
    QListWidgetItem* item = m_years->currentItem();
    // The current item of a list can be unselected; nothing is deleted then.
    if (!item || !item->isSelected()) return;
    const QString year = item->text();
    const QString path = YearFilePath(m_folder->text(), year, Extension());
    // The file the program works in stays: deleting it would pull the data from under the open
    // session.
    if (IsOpenFile(path))
        return ui::Stop(QStringLiteral("年度数据文件：\n%1\n正在使用，不能删除！").arg(path));
    if (!ui::AskDefaultNo(path + QStringLiteral("\n真的要删除此年度数据文件吗？"))) return;
    // Nor is a file deleted that another program has open.
    platform::io::FileUseLock exclusive;
    if (exclusive.Lock(path, platform::io::FileUseLock::Exclusive) ==
        platform::io::FileUseLock::InUse)
        return ui::Stop(QStringLiteral("年度数据文件：\n%1\n正在使用，不能删除！").arg(path));
    if (!QFile::remove(path))
        return ui::Stop(QStringLiteral("删除年度数据文件：\n%1\n失败！").arg(path));
    // The engine's journal and the lock file belong to the deleted file.
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(platform::io::FileUseLock::LockFilePath(path));
    // takeItem hands the item over to the caller, so it is deleted here. The year typed in the box
    // may be the one just removed, hence the new check of the button.
    delete m_years->takeItem(m_years->row(item));
    CheckYear();
}

bool CNewYearFileDlg::ValidateData() {
    // This is a separate copy of the text: CreateYear still needs the year after the refilled
    // folder has cleared the box.
    const QString year = m_year->text();
    if (year.size() == 4 && !IsListed(year)) CreateYear(year);
    return false;
}

// Checks and asks first, then makes the folder and the file. Each refusal returns with a message
// and leaves m_createdFolder and m_createdYear as they were; answering no returns silently.
void CNewYearFileDlg::CreateYear(const QString& year) {
    // A folder that cannot be made is refused before the user is asked to confirm it.
    const QString resolved = ResolveFolder(m_folder->text(), RootFolder());
    if (resolved.isEmpty()) {
        ui::Stop(QStringLiteral("账套文件夹名无效！"));
        m_folder->setFocus();
        return;
    }
    // Every backup writes the year file's path in GBK: a set whose folder GBK cannot name could
    // never be backed up.
    if (const QString character = platform::io::FirstNonGbkCharacter(resolved);
        !character.isEmpty()) {
        ui::Stop(QStringLiteral("账套文件夹名中的字符“%1”不能用GBK编码表示，这样的账套无法备份，"
                                "请另取一个名称！")
                     .arg(character));
        m_folder->setFocus();
        return;
    }
    // The question names the folder as typed when it was a full path, else where it will be.
    const QString shown = platform::io::NormalizePath(m_folder->text().trimmed()).startsWith(u'/')
                              ? m_folder->text()
                              : resolved;
    if (!ui::AskDefaultNo(
            QStringLiteral("真的要在：\n%1\n位置下建立%2年的数据文件吗？").arg(shown, year)))
        return;
    // From here on the folder returned by PrepareYearFolder is used, not the resolved text.
    const QString folder = PrepareYearFolder(resolved);
    if (folder.isEmpty()) return ui::Stop(QStringLiteral("账套文件夹名无效！"));
    QString failure;
    {
        // The inner block closes the wait popup before a message is shown.
        CWaitPopup wait;
        failure = CreateYearFile(folder, year, Extension(), ListedYears());
    }
    if (!failure.isEmpty()) {
        ui::Stop(failure);
        m_year->setFocus();
        return;
    }
    m_createdFolder = folder;
    m_createdYear = year;
    ui::Inform(QStringLiteral("年度文件“%1%2.%3” 创建成功！").arg(folder, year, Extension()));
    // The same rule as in OnInitDialog: an equal text emits no signal, so the list is refilled by
    // hand. Either way the new year is listed before it is looked up and selected below.
    if (m_folder->text() == folder)
        OnFolderChanged();
    else
        m_folder->setText(folder);
    const QList<QListWidgetItem*> created = m_years->findItems(year, Qt::MatchExactly);
    if (!created.isEmpty()) m_years->setCurrentItem(created.first());
    m_year->setFocus();
}
