// The steps of the backup and restore dialog behind its OK button: unloading, copying to the
// medium, restoring.

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>

#include "platform/app/Message.h"
#include "platform/io/FileAttributes.h"
#include "platform/io/Paths.h"
#include "shell/app/SystemApp.h"
#include "shell/backup/BackupRestoreDlg.h"
#include "shell/backup/BackupTexts.h"
#include "shell/backup/DataFileRestore.h"
#include "shell/backup/QvMDBBak.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CWaitPopup.h"

using platform::app::MB_ICONEXCLAMATION;
using platform::app::MB_OK;
using platform::app::Message;

namespace {

// The application's own log operation of a backup.
constexpr int kBackupOperation = 22;

}  // namespace

// Each OK runs the action of the current step, and a successful action moves the step on: 0, 1, 2
// for a backup and 10, 11 for a restore. kCopied shares its case with kUnloaded, so further copies
// can be made. Returning false keeps the dialog open.
bool CBackupRestoreDlg::ValidateData() {
    switch (m_step) {
        case kBackupStart:
            Unload();
            return false;
        case kUnloaded:
        case kCopied:
            CopyBackup();
            return false;
        case kRestoreStart:
            RestoreData();
            return false;
        case kRestored:
            return true;
        default:
            return false;
    }
}

void CBackupRestoreDlg::Unload() {
    {
        const CWaitPopup wait;
        // On failure the step stays kBackupStart, so another OK tries the unloading again.
        if (!CQvMDBBak(GetDataFileDatabase()).UnloadDataFile()) return;
    }
    m_browseButton->setEnabled(true);
    m_targetEdit->setEnabled(true);
    m_okCaption = QStringLiteral("&S.拷贝");
    // From here the folder is that of the medium, no longer the one beside the data file, and the
    // target name is built anew from it.
    m_folder = WithFinalSeparator(RememberedFolder());
    m_tipText = UnloadedTip(BackupKilobytes(m_unloadPath), m_unloadPath, m_folder);
    m_targetPath = m_folder + m_defaultFileName;
    m_step = kUnloaded;
    UpdateData(false);
}

// Each early return leaves m_step unchanged, so OK can be pressed again after another folder is
// chosen. The folder is tested before the question about overwriting.
void CBackupRestoreDlg::CopyBackup() {
    using namespace platform::io;
    if (FileAttributes(NormalizePath(m_folder)) == INVALID_FILE_ATTRIBUTES) {
        Message(QStringLiteral("“%1”不存在！").arg(m_folder), QString(), MB_OK, MB_ICONEXCLAMATION);
        return;
    }
    // File operations use the normalized path, while the messages show the path as it stands in
    // the dialog.
    const QString target = NormalizePath(m_targetPath);
    if (QFileInfo::exists(target) &&
        Message(QStringLiteral("“%1”已存在，覆盖它吗？").arg(m_targetPath), QString(),
                platform::app::MB_YESNO) != platform::app::IDYES)
        return;
    bool copied = false;
    {
        // The block closes the wait popup before the result is logged or shown.
        const CWaitPopup wait;
        copied = CQvMDBBak::CopyUnloaded(m_unloadPath, target);
    }
    if (!copied) {
        WriteLogRow(0, kBackupOperation, QStringLiteral("数据备份失败。"));
        Message(QStringLiteral("拷贝失败！"), QString(), MB_OK, MB_ICONEXCLAMATION);
        return;
    }
    WriteLogRow(0, kBackupOperation, QStringLiteral("成功地进行了数据备份。"));
    m_tipText = CopiedTip();
    // Nothing is left to undo: the button now closes the dialog, and says so.
    m_cancelButton->setText(QStringLiteral("&X.关闭"));
    m_step = kCopied;
    UpdateData(false);
}

void CBackupRestoreDlg::RestoreData() {
    const QString file = SelectedBackup();
    // The application is dereferenced only when a file is selected. If the restore fails, the step
    // and the buttons stay as they were and another archive can be tried.
    if (file.isEmpty() || !RestoreDataFile(*AfxGetApp(), file)) return;
    m_step = kRestored;
    // After the data file is replaced the caller has to log in again, so Cancel is disabled and
    // the next OK, now at kRestored, closes the dialog with IDOK.
    m_cancelButton->setEnabled(false);
    m_backupList->setEnabled(false);
    m_okCaption = QStringLiteral("&S.重新注册");
    UpdateData(false);
}
