#include "shell/yearfiles/YearFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/data/QvDbset.h"
#include "core/data/TableCopy.h"
#include "core/files/BuiltDatabaseFile.h"
#include "core/files/FileRename.h"
#include "core/files/FileTools.h"
#include "core/months/BusinessMonths.h"
#include "core/text/DateHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "platform/io/FileNamePattern.h"
#include "platform/io/FileUseLock.h"
#include "platform/io/Paths.h"
#include "shell/app/DataFileSession.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "shell/operators/OperatorRecord.h"
#include "shell/yearfiles/YearFileBuilds.h"

using platform::db::Database;
using platform::db::DbException;
using platform::db::EngineErrorSentence;
using platform::db::EngineErrorText;
using platform::db::QuoteText;

namespace {

// The source's header row: unit name, supervisor, identity code, JT, legal representative, T13
// and the year.
bool ReadSourceHeader(Database& source, QStringList& header) {
    QV_Dbset row(0, 0, 7, source);
    for (int i = 0; i < 7; ++i) row.m_textNames[i] = QStringLiteral("Expr%1").arg(1000 + i);
    row.Open(
        QStringLiteral("SELECT TRIM(NA),TRIM(KJ),TRIM(AN),TRIM(JT),TRIM(T1),TRIM(T13),"
                       "TRIM(PY) FROM SYSTAB"));
    if (row.IsEOF()) return false;
    header.clear();
    for (int i = 0; i < 7; ++i) header.append(row.m_textValues[i]);
    return true;
}

// Fills the new file: the default rows for a folder's first year, else the derivation from the
// source year's file. The failure message, or the empty text.
QString FillNewYearFile(CSystemApp& app, Database& database, const QString& folder, int year,
                        const QString& extension, const QString& sourceYear) {
    if (sourceYear.isEmpty()) {
        app.InsertDefaultRows(database, year);
        return QString();
    }
    const QString sourcePath = YearFilePath(folder, sourceYear, extension);
    std::unique_ptr<Database> source;
    try {
        source = Database::Open(sourcePath);
    } catch (const DbException& error) {
        return QStringLiteral("打开年度文件“%1” 失败！").arg(sourcePath) + u'\n' +
               EngineErrorText(error);
    }
    const QString copyFailed = QStringLiteral("从年度文件“%1”拷贝信息失败！").arg(sourcePath);
    try {
        return DeriveYearFile(*source, database, year) ? QString() : copyFailed;
    } catch (const DbException& error) {
        return copyFailed + u'\n' + EngineErrorText(error);
    }
}

}  // namespace

bool IsYearFile(const QString& path, const QString& extension) {
    if (CFileTools::GetTitle(path).size() != 4) return false;
    CDataFileSession probe;
    return probe.Open(path, kAdministratorNo, false, extension);
}

QStringList ListYearFiles(const QString& folder, const QString& extension) {
    QStringList years;
    const QString pattern = QStringLiteral("*.") + extension;
    const QDir dir(platform::io::NormalizePath(folder));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!platform::io::MatchesFilePattern(name, pattern)) continue;
        const QString title = CFileTools::GetTitle(name);
        if (!years.contains(title) && IsYearFile(dir.filePath(name), extension))
            years.append(title);
    }
    years.sort();
    return years;
}

QString PrepareYearFolder(const QString& folderText) {
    QString folder = platform::io::NormalizePath(folderText.trimmed());
    if (!folder.startsWith(u'/')) return QString();
    for (QChar ch : QStringLiteral("*:?\"><|"))
        if (folder.contains(ch)) return QString();
    if (!folder.endsWith(u'/')) folder += u'/';
    if (folder.contains(QStringLiteral("//"))) return QString();
    if (!QDir().mkpath(folder)) return QString();
    return folder;
}

QString ChooseSourceYear(QStringList years, const QString& year) {
    if (years.isEmpty()) return QString();
    years.sort();
    if (years.last() < year) return years.last();
    if (years.first() > year) return years.first();
    QString source;
    for (const QString& listed : years)
        if (listed < year) source = listed;
    return source;
}

void ShiftBusinessMonths(Database& database, int years) {
    CParamItemArray items;
    LoadBusinessMonths(items, database);
    for (int i = 0; i < items.GetSize(); ++i) {
        const QString& date = items[i].CsVal;
        if (date.size() != 8) continue;
        int year = 0;
        int month = 0;
        int day = 0;
        ScanDateText(date, year, month, day);
        year += years;
        const int lastDay = DaysInMonth(year, month);
        if (lastDay > 0) day = std::min(day, lastDay);
        database.Execute(QStringLiteral("Update SysCsTab Set CsVal='%1' Where CS=4 And CsN=%2")
                             .arg(FormatDateText(year, month, day))
                             .arg(items[i].CsN));
    }
}

bool DeriveYearFile(Database& source, Database& destination, int newYear) {
    QStringList header;
    if (!ReadSourceHeader(source, header)) return false;
    destination.Execute(QStringLiteral("INSERT INTO SYSTAB(NA,KJ,AN,PY,MM,JT,T1,T13) \t\t"
                                       "VALUES('%1','%2','%3',%4,0,'%5','%6','%7')")
                            .arg(QuoteText(header[0]), QuoteText(header[1]), QuoteText(header[2]),
                                 QString::number(newYear), QuoteText(header[3]),
                                 QuoteText(header[4]), QuoteText(header[5])));
    CSystemApp* app = AfxGetApp();
    if (!app || !app->CopyCommonTables(source, destination)) return false;
    if (destination.HasTable(QStringLiteral("SysCsTab"))) {
        ShiftBusinessMonths(destination, newYear - header[6].toInt());
        destination.Execute(QStringLiteral("Delete From SYSCSTAB Where CS=9000"));
        destination.Execute(QStringLiteral("Delete From SYSCSTAB Where CS=6"));
    }
    return true;
}

QString CreateYearFile(const QString& folder, const QString& year, const QString& extension,
                       const QStringList& existingYears) {
    const QString path = YearFilePath(folder, year, extension);
    const QString creationFailed =
        QStringLiteral("创建年度文件“%1%2.%3” 失败！").arg(folder, year, extension);
    CSystemApp* app = AfxGetApp();
    if (!app) return creationFailed;
    // Whatever has the name stays, a link that leads nowhere as well; the user is told it is
    // there.
    if (NameExists(path))
        return creationFailed + u'\n' + EngineErrorText(FileCallFault(EEXIST, path));
    RemoveAbandonedYearBuilds(folder, extension);
    // The year's lock, held exclusively from here to the end, tells every other program that the
    // year is being built, and that what is built stays.
    platform::io::FileUseLock building;
    const platform::io::FileUseLock::Result locked =
        building.Lock(path, platform::io::FileUseLock::Exclusive);
    if (locked == platform::io::FileUseLock::InUse || locked == platform::io::FileUseLock::NotAFile)
        return creationFailed + u'\n' + EngineErrorSentence(platform::db::DbError::Busy);
    // The file is built under a name of its own and takes the year's name only when it is whole.
    const QString built = NewYearBuildingPath(path);
    // What a build of this year that was killed left under these names.
    RemoveBuiltFile(built);
    const QString sourceYear = ChooseSourceYear(existingYears, year);
    QString failure;
    try {
        const std::unique_ptr<Database> database = Database::Create(built);
        {
            // One transaction: the file is written once, not statement by statement.
            platform::db::Transaction transaction(*database);
            app->CreateDataFileTables(*database);
            failure = FillNewYearFile(*app, *database, folder, year.toInt(), extension, sourceYear);
            if (failure.isEmpty()) transaction.Commit();
        }
        if (failure.isEmpty()) {
            database->CloseBuiltFile();
            RequireWholeYearFile(built, year.toInt());
        }
    } catch (const DbException& error) {
        failure = creationFailed + u'\n' + EngineErrorText(error);
    }
    // The file takes the year's name only while nothing has it: nothing is ever written under
    // that name but by this rename, so that a full disk leaves no empty file of the year.
    if (failure.isEmpty()) {
        try {
            if (!PlaceBuiltFile(built, path))
                failure = creationFailed + u'\n' + EngineErrorText(FileCallFault(EEXIST, path));
        } catch (const DbException& error) {
            failure = creationFailed + u'\n' + EngineErrorText(error);
        }
    }
    if (!failure.isEmpty()) {
        RemoveBuiltFile(built);
        return failure;
    }
    if (!sourceYear.isEmpty()) WriteLogRow(5, QStringLiteral("建立年数据文件：") + year);
    return QString();
}

QString YearFilePath(const QString& folder, const QString& year, const QString& extension) {
    QString path = folder;
    while (path.endsWith(u'/')) path.chop(1);
    return path + u'/' + year + u'.' + extension;
}

QString CDataFileSession::GetAdjacentYearFilePath(bool previous) const {
    const QString path =
        YearFilePath(m_folder, QString::number(previous ? m_year - 1 : m_year + 1), m_extension);
    return QFileInfo::exists(path) ? path : QString();
}
