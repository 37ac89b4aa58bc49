// The standard interface's index and its export: "Format.int" describes the account set and its
// calendar, every module adds its sections and writes its own data files beside it. The folder
// takes the export whole or keeps what it held (ReplacingFileSet.h): an import elsewhere never
// reads a new index beside a data file of an earlier export, and what an export killed part-way
// left is put back by the next export or import in the folder.

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "core/files/GbkTextFile.h"
#include "core/files/ReplacingFileSet.h"
#include "core/months/BusinessMonths.h"
#include "core/stdinterface/StdInterfaceCalendar.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "platform/app/Message.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/CFolderBrowseDlg.h"
#include "ui/dialogs/CWaitPopup.h"

namespace {

// The folder the user picks for the standard interface; empty when he cancels. The browser's
// title says what the folder is for.
QString ChooseStdInterfaceFolder(const QString& title) {
    CFolderBrowseDlg browser(QString(), nullptr);
    browser.setWindowTitle(title);
    return browser.DoModal() == platform::app::IDOK ? browser.GetFolder() : QString();
}

// What the system said of a failure (`error`), on a line of its own; nothing without one.
QString CauseLine(int error) {
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return QStringLiteral("\n目的磁盘驱动器已满。");
    return error != 0 ? u'\n' + qt_error_string(error) : QString();
}

// The message of an export that failed at the file `name` of the folder, with the system's cause
// when there is one (`error`), and what the folder holds now: what it held (`restored`), or no
// index, when even putting back the files the export had replaced failed.
QString ExportFailure(const QString& folder, const QString& indexName, const QString& name,
                      int error, bool restored) {
    QString text = name == indexName ? QStringLiteral("不能写入格式文件：\n")
                                     : QStringLiteral("不能写入标准接口文件：\n");
    text += QDir::toNativeSeparators(QDir(folder).filePath(name)) + CauseLine(error);
    text += restored ? QStringLiteral("\n\n文件夹中原有的标准接口数据没有改动。")
                     : QStringLiteral(
                           "\n\n文件夹中已没有格式文件%1，其中的数据不能导入，"
                           "请重新导出。")
                           .arg(indexName);
    return text;
}

}  // namespace

QString CSystemApp::BuildStdInterfaceIndex() {
    platform::db::Database* database = GetDataFileDatabase();
    if (!database) return QString();
    const QString unitName = m_session.GetUnitName(1);
    const int closedMonths = m_session.GetClosedMonths();
    QString index = QStringLiteral("[帐套]\n");
    index += QStringLiteral("帐套名称=%1\n").arg(unitName);
    index += QStringLiteral("单位名称=%1\n").arg(unitName);
    index += QStringLiteral("启用会计期=%1\n").arg(GetBusinessMonthDateText(*database, 1, false));
    index += QStringLiteral("会计年度=%1\n").arg(m_session.GetYear());
    index += QStringLiteral("软件名称=%1\n").arg(m_productName);
    index += QStringLiteral("软件版本=%1\n").arg(m_versionText);
    index += QStringLiteral("帐套号=0001\n");
    std::vector<StdInterfacePeriod> periods;
    for (int n = 1; n <= 12; ++n)
        periods.push_back({n, GetBusinessMonthDateText(*database, n, false),
                           GetBusinessMonthDateText(*database, n, true), n <= closedMonths});
    index += StdInterfaceCalendarLines(periods);
    for (CQvDataType* dataType : m_dataTypes) index += dataType->GetStdInterfaceIndex();
    return index;
}

QString CSystemApp::RecoverStdInterfaceFolder(const QString& folder) {
    const QString indexName = GetStdInterfaceFileName();
    ReplacingFileSet files(folder);
    if (files.Recover(indexName)) return QString();
    QString text = QStringLiteral("不能恢复文件夹中上次中断的导出：\n") +
                   QDir::toNativeSeparators(QDir(folder).filePath(files.FailedName())) +
                   CauseLine(files.Error());
    // Whether the folder holds an index that an import reads, as the import tells one.
    const QFileInfo index(QDir(folder).filePath(indexName));
    text +=
        index.exists() && !index.isDir()
            ? QStringLiteral("\n\n文件夹中的标准接口数据仍是完整的。")
            : QStringLiteral("\n\n文件夹中已没有格式文件%1，其中的数据不能导入。").arg(indexName);
    return text;
}

QString CSystemApp::ExportStdInterface(const QString& folder) {
    if (!GetDataFileDatabase()) return QString();
    CWaitPopup wait;
    const QString indexName = GetStdInterfaceFileName();
    // What an export killed in this folder left is put back or cleared first.
    if (const QString failure = RecoverStdInterfaceFolder(folder); !failure.isEmpty())
        return failure;
    ReplacingFileSet files(folder);
    if (!files.Open()) return ExportFailure(folder, indexName, indexName, errno, true);
    if (!WriteGbkTextFile(QDir(files.Staging()).filePath(indexName), BuildStdInterfaceIndex()))
        return ExportFailure(folder, indexName, indexName, 0, true);
    for (CQvDataType* dataType : m_dataTypes) {
        const QStringList failed = dataType->ExportStdInterface(files.Staging());
        if (!failed.isEmpty())
            return ExportFailure(folder, indexName, QFileInfo(failed.front()).fileName(), 0, true);
    }
    if (!files.Place(indexName))
        return ExportFailure(folder, indexName, files.FailedName(), files.Error(),
                             files.Restored());
    return QString();
}

void CSystemApp::OnExportStdInterface() {
    if (!GetDataFileDatabase()) return;
    const QString folder = ChooseStdInterfaceFolder(QStringLiteral("导出标准接口数据"));
    if (folder.isEmpty()) return;
    // The user is told where the files are, or which one could not be written and that the
    // folder holds what it held.
    if (const QString failure = ExportStdInterface(folder); !failure.isEmpty()) {
        platform::app::Message(failure, QString(), platform::app::MB_OK,
                               platform::app::MB_ICONSTOP);
        return;
    }
    platform::app::Message(
        QStringLiteral("标准接口数据已导出到：\n%1").arg(QDir::toNativeSeparators(folder)),
        QString(), platform::app::MB_OK, platform::app::MB_ICONINFORMATION);
}

void CSystemApp::OnImportStdInterface() {
    const QString folder = ChooseStdInterfaceFolder(QStringLiteral("导入标准接口数据"));
    if (!folder.isEmpty()) ImportStdInterface(folder);
}
