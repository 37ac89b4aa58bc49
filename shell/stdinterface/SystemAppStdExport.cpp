// The standard interface's index and its export: "Format.int" describes the account set and its
// calendar, every module adds its sections and writes its own data files beside it.

#include <QDialog>
#include <QDir>
#include <QFileInfo>

#include "core/files/GbkTextFile.h"
#include "core/months/BusinessMonths.h"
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
    index += QStringLiteral("[会计月历]\n");
    index += QStringLiteral("期间数=12\n");
    for (int n = 1; n <= 12; ++n)
        index += QStringLiteral("期间=%1,%2,%3,%4\n")
                     .arg(QString::number(n), GetBusinessMonthDateText(*database, n, false),
                          GetBusinessMonthDateText(*database, n, true),
                          QString::number(n <= closedMonths ? 1 : 0));
    for (CQvDataType* dataType : m_dataTypes) index += dataType->GetStdInterfaceIndex();
    return index;
}

void CSystemApp::ExportStdInterface(const QString& folder) {
    if (!GetDataFileDatabase()) return;
    CWaitPopup wait;
    // An index that cannot be written does not keep the modules from writing their files.
    WriteGbkTextFile(QDir(folder).filePath(GetStdInterfaceFileName()), BuildStdInterfaceIndex());
    for (CQvDataType* dataType : m_dataTypes) dataType->ExportStdInterface(folder);
}

void CSystemApp::OnExportStdInterface() {
    const QString folder = ChooseStdInterfaceFolder(QStringLiteral("导出标准接口数据"));
    if (folder.isEmpty()) return;
    ExportStdInterface(folder);
    // The user is told that the export has ended and where the files are; an index that could
    // not be written is said instead, since the exchange folder is useless without it.
    const QString index = QDir(folder).filePath(GetStdInterfaceFileName());
    if (!QFileInfo(index).isFile()) {
        platform::app::Message(QStringLiteral("不能写入格式文件：\n%1").arg(index), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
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
