/*
 * One dialog serves backup and restore, and the mode given to the constructor fixes which
 * controls, texts and first step it has. Handlers change the text members and then call
 * UpdateData(false), which brings them to the controls through DoDataExchange. m_step tells what
 * OK does next; the handlers here read it, while ValidateData acts on it and its actions move it
 * on. In a restore, browsing fills the list with archives that pass two tests, and only then is OK
 * enabled. In a backup, browsing changes just the folder and name of the next copy.
 */
#include "shell/backup/BackupRestoreDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/data/ParamRow.h"
#include "core/files/FileTools.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/io/BackupMedium.h"
#include "platform/io/ChooserFolder.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "shell/app/SystemApp.h"
#include "shell/backup/BackupTexts.h"
#include "shell/backup/CommonFileBox.h"
#include "shell/backup/QvMDBBak.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "ui/dialogs/CFolderBrowseDlg.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/DialogLayout.h"

using platform::app::IDOK;
using platform::app::MB_ICONEXCLAMATION;
using platform::app::MB_OK;
using platform::app::Message;

namespace {

// The parameter row of the remembered folder.
constexpr int kFolderGroup = 9006;
constexpr int kFolderRow = 1;

// A path in the target edit never holds these, and is at most 260 bytes.
const QString kTargetFilter = QStringLiteral("STRING NOT :*?\"<>|");
constexpr int kMaxPathBytes = 260;

}  // namespace

QString CBackupRestoreDlg::DefaultFolder() {
    return platform::io::BackupMediumFolder();
}

// Accepts either kind of slash as already final, so a file name can be appended directly
// afterwards. "D:/a" becomes "D:/a/", while "D:\a\" stays unchanged.
QString CBackupRestoreDlg::WithFinalSeparator(QString folder) {
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    return folder;
}

// The first step is ten times the mode: 0 gives kBackupStart and 1 gives kRestoreStart (10). The
// Mode and Step values depend on each other through this product.
CBackupRestoreDlg::CBackupRestoreDlg(int mode, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_mode(mode), m_step(mode * 10) {
    CSystemApp* app = AfxGetApp();
    // Without an application object the default file name stays empty.
    if (app) {
        CDataFileSession& session = app->GetSession();
        m_defaultFileName = DefaultFileName(session.GetUnitName(), platform::io::Today(),
                                            session.GetYear(), app->GetDataFileExtension());
    }

    auto* tipLabel = new QLabel(QStringLiteral("操作提示"), this);
    auto* tip = ui::WithId(new QPlainTextEdit(this), kTipText);
    tip->setReadOnly(true);
    auto* targetLabel = new QLabel(QStringLiteral("备份件："), this);
    m_targetEdit = ui::WithId(new CMaskedEdit(this), kTargetPath);
    m_targetEdit->SetFilter(kTargetFilter, kMaxPathBytes, -1);
    m_targetEdit->setReadOnly(true);
    // Read-only by design (the browse button chooses the folder): it looks it.
    QPalette readOnly = m_targetEdit->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    m_targetEdit->setPalette(readOnly);
    m_backupList = ui::WithId(new QComboBox(this), kBackupList);
    auto* folder = ui::WithId(new QLabel(this), kFolderText);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_browseButton = ui::WithId(new QPushButton(QStringLiteral("&B.浏览"), this), kBrowseButton);
    auto* fileBox = ui::WithId(new QPushButton(QStringLiteral("&F.文件框"), this), kFileBoxButton);
    m_okButton = ui::WithId(new QPushButton(this), IDOK);
    m_cancelButton =
        ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), platform::app::IDCANCEL);

    auto* grid = new QGridLayout(this);
    grid->addWidget(tipLabel, 0, 0, 1, 2);
    grid->addWidget(tip, 1, 0, 1, 2);
    grid->addWidget(targetLabel, 2, 0);
    grid->addWidget(m_targetEdit, 2, 1);
    // Shares the grid cell with the target edit; OnInitDialog shows exactly one of the two.
    grid->addWidget(m_backupList, 2, 1);
    grid->addWidget(folder, 3, 0, 1, 2);
    auto* buttons = ui::MakeButtonRow({m_okButton, m_cancelButton});
    buttons->insertWidget(0, m_browseButton);
    buttons->insertWidget(1, fileBox);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(520, 340);

    connect(m_browseButton, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(fileBox, &QPushButton::clicked, this, [this] { OnFileBox(); });
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. That is
    // why ListUsableBackups calls OnSelectBackup itself.
    connect(m_backupList, &QComboBox::activated, this, [this] { OnSelectBackup(); });

    if (m_mode == kBackup) {
        setWindowTitle(QStringLiteral("数据备份"));
        m_okCaption = QStringLiteral("&S.卸出数据");
        platform::db::Database* database = GetDataFileDatabase();
        // The archive path follows from the name of the open database. Until the unloading is
        // done, target and folder both show this place beside the data file; Unload then changes
        // them to the medium.
        m_unloadPath = UnloadArchivePath(database ? database->Name() : QString());
        m_targetPath = m_unloadPath;
        m_folder = CFileTools::GetFolder(m_unloadPath) + u'/';
        m_tipText = UnloadFirstTip();
    } else {
        setWindowTitle(QStringLiteral("数据恢复"));
        m_okCaption = QStringLiteral("&S.拷贝");
        m_folder = RememberedFolder();
        m_tipText = ChooseFolderTip();
    }
}

QString CBackupRestoreDlg::DefaultFileName(const QString& unitName, const QDate& today,
                                           int dataYear, const QString& extension) {
    // Adding 10000 keeps the leading zero of the month, and mid(1) drops the extra 1 again. For 10
    // May the number is 10000 + 500 + 10 = 10510, so the text "10510_2007_kvd.bak" becomes
    // "0510_2007_kvd.bak". The unit name is joined outside arg, so a percent sign in it is not
    // replaced.
    const QString dated = QStringLiteral("%1_%2_%3.bak")
                              .arg(10000 + 100 * today.month() + today.day())
                              .arg(dataYear)
                              .arg(extension);
    return unitName + QString::number(today.year()) + dated.mid(1);
}

// The two modes start with opposite buttons. A backup can press OK at once but browse only after
// unloading; a restore must browse first, and ListUsableBackups enables OK once it has found
// something.
bool CBackupRestoreDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    const bool backup = m_mode == kBackup;
    m_backupList->setVisible(!backup);
    m_backupList->setEnabled(!backup);
    m_targetEdit->setVisible(backup);
    m_targetEdit->setEnabled(backup);
    m_browseButton->setEnabled(!backup);
    m_okButton->setEnabled(backup);
    return true;
}

void CBackupRestoreDlg::DoDataExchange(bool save) {
    ExchangeText(save, kTipText, m_tipText);
    ExchangeText(save, kTargetPath, m_targetPath);
    ExchangeText(save, IDOK, m_okCaption);
    ExchangeText(save, kFolderText, m_folder);
}

QString CBackupRestoreDlg::RememberedFolder() {
    // The value is trimmed, so a row holding only blanks counts as no remembered folder and the
    // default is proposed.
    const QString folder =
        CParamRow(GetParamDatabase()).GetValueText(kFolderGroup, kFolderRow).trimmed();
    return folder.isEmpty() ? DefaultFolder() : folder;
}

void CBackupRestoreDlg::RememberFolder(const QString& folder) {
    platform::db::Database* database = GetParamDatabase();
    if (!database) return;
    // The old row is deleted and the new one inserted in one transaction, so the row is not lost
    // when the insert fails.
    try {
        platform::db::Transaction transaction(*database);
        const CParamRow rows(database);
        rows.DeleteParam(kFolderGroup, kFolderRow);
        CParamRow row;
        row.Set(kFolderGroup, kFolderRow, QString(), folder);
        rows.InsertParam(row, nullptr, platform::db::Database::FailOnError);
        transaction.Commit();
    } catch (const platform::db::DbException&) {
        // Only the next opening's proposal is lost; the backup itself goes on.
    }
}

void CBackupRestoreDlg::ScanBackupFolder(const QString& folder, const QString& extension,
                                         QStringList& files) {
    const QString wanted = extension.toUpper();
    // Hidden and system entries are included, and the dot entries are left out because entering
    // them would make the recursion endless.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = WithFinalSeparator(folder) + entry.fileName();
        if (entry.isDir()) {
            // A link to a folder could lead back up the tree: only real subfolders are entered.
            if (!entry.isSymLink()) ScanBackupFolder(path + u'/', extension, files);
            continue;
        }
        // For "U20070510_2007_kvd.bak" the title in capitals is "U20070510_2007_KVD", which ends
        // in "KVD", so the file is kept. The name is the only test here; the content is examined
        // in ListUsableBackups.
        const QString title = CFileTools::GetTitle(path).toUpper();
        if (CFileTools::GetExtension(path) == u"BAK" && title.size() >= 3 && title.endsWith(wanted))
            files << path;
    }
}

// Cancelling the browser changes nothing. Otherwise the target path is rebuilt from the new folder
// and the folder is remembered at once, before any copy or restore succeeds.
void CBackupRestoreDlg::OnBrowse() {
    CFolderBrowseDlg browser(m_folder, this);
    if (browser.DoModal() != IDOK) return;
    m_folder = WithFinalSeparator(browser.GetFolder());
    m_targetPath = m_folder + m_defaultFileName;
    RememberFolder(m_folder);
    UpdateData(false);
    // After an unloading the step is kUnloaded or kCopied, so a backup stops here and its next OK
    // copies to the new target.
    if (m_step == kRestoreStart) ListUsableBackups();
}

void CBackupRestoreDlg::ListUsableBackups() {
    QStringList usable;
    {
        // The inner block ends the wait popup before OnSelectBackup below can show a message.
        const CWaitPopup wait;
        m_backupList->clear();
        QStringList files;
        CSystemApp* app = AfxGetApp();
        ScanBackupFolder(m_folder, app ? app->GetDataFileExtension() : QString(), files);
        for (const QString& file : files) {
            // Each file gets a fresh archive object, and the header is read only if the marker
            // test passed. A file failing either test is left out without a message.
            CQvMDBBak archive(GetDataFileDatabase());
            if (archive.RestoreFromFile(file, CQvMDBBak::kMarkerTest) &&
                archive.RestoreFromFile(file, CQvMDBBak::kHeaderRead))
                usable << file;
        }
    }
    // With nothing usable the browse button stays enabled and OK disabled, so the user can try
    // another folder.
    if (usable.isEmpty()) return;
    m_backupList->addItems(usable);
    m_backupList->setCurrentIndex(0);
    // Once archives are listed the folder is fixed: browsing is switched off for the rest of this
    // restore.
    m_browseButton->setEnabled(false);
    m_okButton->setEnabled(true);
    m_okCaption = QStringLiteral("&S.恢复数据");
    UpdateData(false);
    OnSelectBackup();
}

// An empty list returns silently, as there is nothing to select yet; only a filled list without a
// selection brings the message. Callers treat the empty text as a reason to stop.
QString CBackupRestoreDlg::SelectedBackup() {
    if (m_backupList->count() == 0) return {};
    if (m_backupList->currentIndex() < 0) {
        Message(QStringLiteral("未选择源文件！"), QString(), MB_OK, MB_ICONEXCLAMATION);
        return {};
    }
    return m_backupList->currentText();
}

void CBackupRestoreDlg::OnSelectBackup() {
    const QString file = SelectedBackup();
    if (file.isEmpty()) return;
    CQvMDBBak archive(GetDataFileDatabase());
    // The tests are repeated because the file may have changed or gone since it was listed. They
    // also load this new archive object, whose header ArchiveHeaderTip then uses.
    if (!archive.RestoreFromFile(file, CQvMDBBak::kMarkerTest) ||
        !archive.RestoreFromFile(file, CQvMDBBak::kHeaderRead)) {
        Message(QStringLiteral("所选择源文件，不是可用备份件！"), QString(), MB_OK,
                MB_ICONEXCLAMATION);
        return;
    }
    m_tipText = ArchiveHeaderTip(archive, BackupKilobytes(file));
    UpdateData(false);
}

void CBackupRestoreDlg::OnFileBox() {
    CCommonFileBox box(this);
    // It looks through the folder the dialog is about, not the program's current directory.
    const QString folder = platform::io::NormalizePath(m_folder);
    // If the folder no longer exists, for instance because its medium was removed, the box opens
    // in the general chooser folder.
    box.setDirectory(QFileInfo(folder).isDir() ? folder : platform::io::ChooserFolder());
    box.exec();
}
