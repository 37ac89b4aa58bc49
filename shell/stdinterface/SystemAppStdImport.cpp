// The import of the standard interface: the open year data file is rebuilt from a folder written
// by an export (of this or another accounting program). The new file is built beside the open
// one (YearFileBuilds.h), closed whole, read back as a year data file and renamed over it only
// then (BuiltDatabaseFile.h), so that a refusal, an engine error, a fault of the disk or a crash
// half way leaves the open file as it was; a failure names its cause. Before the user is asked,
// every module checks its sections of the index against the folder, so that no section is passed
// over for a field count, a field or a data file it lacks, and no file is read that is not a
// regular file of the folder itself; after the answer the modules check again and read only the
// files checked, each whole before they write any of it; a damaged one is refused with a message
// naming the file, the line and the field.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "core/files/BuiltDatabaseFile.h"
#include "core/stdinterface/StdInterfaceCalendar.h"
#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceOpen.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/DelimitedTokens.h"
#include "core/text/IntegerText.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/io/Gbk.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/backup/DataFileReorganization.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/Messages.h"

using platform::db::Database;
using platform::db::DbException;
using platform::db::EngineErrorText;

namespace {

// Whether the index file is UTF-8 text rather than GBK: it holds bytes beyond ASCII that read
// as UTF-8 without a fault, and read so it has the account-set section.
bool IsUtf8Index(QFile& file) {
    if (!file.seek(0)) return false;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    bool beyondAscii = false;
    for (char byte : bytes) beyondAscii = beyondAscii || (uchar(byte) & 0x80);
    if (!beyondAscii) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return false;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return !GetIniSection(text, QStringLiteral("帐套")).isEmpty();
}

// Writes the calendar's period dates into the business months (the end of the last month with
// month 12) and gives the number of closed months its flags stand for.
int ImportCalendar(Database& database, const std::vector<StdInterfacePeriod>& periods) {
    platform::db::PreparedStatement update(
        database, QStringLiteral("Update SysCsTab Set CSVAL=? Where CS=4 And CSN=?"));
    auto write = [&update](const QString& date, int number) {
        update.BindText(1, date);
        update.BindLong(2, number);
        update.Execute();
    };
    for (const StdInterfacePeriod& period : periods) {
        write(period.start, period.month);
        if (period.month == 12) write(period.end, 13);
    }
    return StdInterfaceClosedMonths(periods);
}

}  // namespace

bool CSystemApp::ImportStdInterface(const QString& folder) {
    Database* current = GetDataFileDatabase();
    if (!current) return false;
    if (const QString failure = RecoverStdInterfaceFolder(folder); !failure.isEmpty()) {
        ui::Stop(failure);
        return false;
    }
    const QString fileName = GetStdInterfaceFileName();
    const QString indexPath = QDir(folder).filePath(fileName);
    // The index is outside input like the data files: a pipe or a device would hold the import
    // before any question, a link would read another folder's.
    QFile indexFile;
    QString openError;
    const StdInterfaceFileKind indexKind = OpenStdInterfaceFile(indexPath, indexFile, &openError);
    if (indexKind == StdInterfaceFileKind::Missing || indexKind == StdInterfaceFileKind::Folder) {
        ui::Stop(QStringLiteral("位置:\n%1\n下无格式文件：\n%2").arg(folder, fileName));
        return false;
    }
    if (indexKind != StdInterfaceFileKind::Regular) {
        ui::Stop(QStringLiteral("格式文件“%1”%2，不能导入！")
                     .arg(indexPath, StdInterfaceFileProblem(indexKind, openError)));
        return false;
    }
    QString index;
    ReadDelimitedToken(indexFile, index, QString());
    index.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    index.replace(u'\r', u'\n');

    const QString accountSet = GetIniSection(index, QStringLiteral("帐套"));
    if (accountSet.isEmpty()) {
        ui::Stop(IsUtf8Index(indexFile)
                     ? QStringLiteral("格式文件“%1”是UTF-8编码的文本，不是GBK编码的文本！\n"
                                      "请将它存为GBK编码后再导入。")
                           .arg(indexPath)
                     : QStringLiteral("格式文件中无帐套信息!"));
        return false;
    }
    const QString yearText = GetIniValue(accountSet, QStringLiteral("会计年度"), 0);
    if (yearText.isEmpty()) {
        ui::Stop(QStringLiteral("格式文件中无年度信息!"));
        return false;
    }
    const int year = TextToInt(yearText.left(4));
    if (year != m_session.GetYear()) {
        ui::Stop(QStringLiteral("格式文件中的数据年度为：%1,与当前数据文件年度不一致!").arg(year));
        return false;
    }
    // A bad period would overwrite the business months with nonsense: nothing is imported.
    std::vector<StdInterfacePeriod> periods;
    try {
        periods = ReadStdInterfaceCalendar(index);
    } catch (const StdInterfaceFault& fault) {
        ui::Stop(fault.Message());
        return false;
    }
    // A section a module would pass over would leave the year without its data: the whole folder
    // is checked before the user is asked to give the year's data up. The files checked are the
    // ones read after the answer; one another program took away or replaced meanwhile is refused.
    StdInterfaceCheckedFiles checkedFiles;
    try {
        for (CQvDataType* dataType : m_dataTypes) dataType->CheckStdInterface(index, folder);
    } catch (const StdInterfaceFault& fault) {
        ui::Stop(fault.Message());
        return false;
    }
    const QString unitName = GetIniValue(accountSet, QStringLiteral("单位名称"), 0);
    const QString question =
        QStringLiteral("单位名称：%1\n数据年度：%2\n原用软件：%3(%4)\n\n")
            .arg(unitName, QString::number(year),
                 GetIniValue(accountSet, QStringLiteral("软件名称"), 0),
                 GetIniValue(accountSet, QStringLiteral("软件版本"), 0)) +
        QStringLiteral("导入此数据时,将先删除当前年度数据文件中的数据,继续吗?");
    if (!ui::Ask(question)) return false;
    checkedFiles.Hold();

    // Another program writing into the file while it is replaced would lose its work.
    CExclusiveFileUse exclusive(m_session);
    if (!exclusive.Taken()) {
        ui::Stop(CDataFileSession::FileInUseText());
        return false;
    }
    const QString path = current->Name();
    const QString building = ImportBuildingPath(path);
    RemoveImportBuilding(path);  // what an interrupted import left behind
    try {
        if (!QDir().mkpath(QFileInfo(building).absolutePath()))
            throw DbException(QStringLiteral("cannot create ") + building);
        const std::unique_ptr<Database> database = Database::Create(building);
        database->UseBuildPageCache();  // the modules fill it with a whole year
        CreateDataFileTables(*database);
        InsertDefaultRows(*database, year);
        const int closedMonths = ImportCalendar(*database, periods);
        {
            platform::db::PreparedStatement header(*database,
                                                   QStringLiteral("Update Systab Set NA=?,MM=?"));
            header.BindText(1, platform::io::GbkLeft(unitName, 40));
            header.BindLong(2, closedMonths);
            header.Execute();
            CWaitPopup wait;
            for (CQvDataType* dataType : m_dataTypes)
                dataType->ImportStdInterface(index, folder, *database);
        }
        database->CloseBuiltFile();
        // The new file must read as a year data file of this year before it replaces the open
        // one; the check writes nothing that could fail in turn.
        RequireWholeYearFile(building, year);
    } catch (const StdInterfaceFault& fault) {
        // A damaged data file: the rebuilt file goes, the open one was never touched.
        RemoveImportBuilding(path);
        ui::Stop(fault.Message());
        return false;
    } catch (const DbException& error) {
        RemoveImportBuilding(path);
        ui::Stop(QStringLiteral("创建当前年度数据文件失败！\n") + EngineErrorText(error));
        return false;
    }

    m_session.CloseDatabase();
    QString replaceFailure;
    try {
        ReplaceByBuiltFile(building, path);
    } catch (const DbException& error) {
        replaceFailure = QStringLiteral("删除当前数据文件失败！\n") + EngineErrorText(error);
    }
    RemoveImportBuilding(path);
    if (!replaceFailure.isEmpty()) ui::Stop(replaceFailure);
    if (!ReopenDataFile(m_session, path)) {
        ui::Stop(QStringLiteral("打开当前年度文件 “%1” 失败！").arg(path));
        EndProcess(1);
        return false;
    }
    if (!replaceFailure.isEmpty()) return false;
    OpenDataFile(QString());  // the operator logs in again to the new file
    return true;
}
