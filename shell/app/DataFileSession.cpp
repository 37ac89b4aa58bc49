/*
 * Logs in to one year data file and keeps what the login found. Open runs its steps in a fixed
 * order: file checks, closing the previous connection, the shared lock, the new connection, the
 * header row and then the operator, each relying on what the earlier ones set. The readers share
 * m_database and pass their failures to ReportError, which turns a code into an optional message
 * and false. LoadRights is a separate call that uses the operator number Open left behind. The
 * exclusive lock functions work on the same lock object as Open and CloseDatabase.
 */
#include "shell/app/DataFileSession.h"

#include <QDir>
#include <QFileInfo>
#include <climits>

#include "core/data/QvDbset.h"
#include "core/files/FileTools.h"
#include "core/text/IntegerText.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/io/FileAttributes.h"
#include "platform/io/Paths.h"
#include "shell/app/Rights.h"

using platform::db::Database;
using platform::db::DbException;
using platform::db::QuoteText;

namespace {

// The first year a data file may hold.
constexpr int kFirstYear = 1990;

// Completes the extension from the last "." of the file name: none gives "." and the default,
// a trailing "." gives the default, any other becomes the session's extension.
void SettleExtension(QString& path, QString& extension) {
    // A dot counts only after the last slash, so a dotted folder is not taken for an extension.
    // With the extension "dat", "/a.b/2023" becomes "/a.b/2023.dat" and "/a/2023." becomes
    // "/a/2023.dat", while "/a/2023.old" stays and sets the extension to "old".
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash) {
        path += u'.' + extension;
    } else if (dot == path.size() - 1) {
        path += extension;
    } else {
        extension = path.mid(dot + 1);
    }
}

// The year a file title stands for, or 0 when it is not all digits or names no usable year.
int YearOfTitle(const QString& title) {
    if (title.isEmpty() || !IsAllDigits(title)) return 0;
    bool ok = false;
    // Parsed in 64 bits so that the INT_MAX test comes before the narrowing to int. A longer digit
    // string leaves ok false and gives 0; so does "1989", while "1990" gives 1990.
    const qlonglong year = title.toLongLong(&ok);
    return ok && year >= kFirstYear && year <= INT_MAX ? int(year) : 0;
}

}  // namespace

CDataFileSession::CDataFileSession() : m_rootFolder(platform::io::DataRoot() + u'/') {}

// Defaulted here because the header only forward-declares Database, and the unique_ptr needs the
// complete type to delete it.
CDataFileSession::~CDataFileSession() = default;

CDataFileSession::CDataFileSession(const CDataFileSession& other) {
    CopyValues(other);
}

CDataFileSession& CDataFileSession::operator=(const CDataFileSession& other) {
    if (this != &other) CopyValues(other);
    return *this;
}

// The copy constructor and the assignment both rely on this list, so a new field is copied only
// once it is added here. The lock and the connection are not in it.
void CDataFileSession::CopyValues(const CDataFileSession& other) {
    m_folder = other.m_folder;
    m_filePath = other.m_filePath;
    m_openFlag = other.m_openFlag;
    m_unitName = other.m_unitName;
    m_supervisor = other.m_supervisor;
    m_year = other.m_year;
    m_closedMonths = other.m_closedMonths;
    m_operatorNo = other.m_operatorNo;
    m_operatorName = other.m_operatorName;
    m_identityCode = other.m_identityCode;
    m_password = other.m_password;
    m_rights = other.m_rights;
    m_extension = other.m_extension;
    m_legalRepresentative = other.m_legalRepresentative;
    m_t13Text = other.m_t13Text;
}

bool CDataFileSession::Open(QString path, QString operatorNo, bool messages, QString extension) {
    // Set before the checks, because SettleExtension appends it to a path that has none, or
    // replaces it with the path's own.
    m_extension = extension;
    m_openFlag = false;
    QString folder;
    int year = 0;
    // On success the path comes back absolute and with its extension. A failure here leaves the
    // previous connection, folder and year in place, though the open flag is already false.
    if (!ValidateDataFile(path, folder, year, messages)) return false;

    // Has to come before the new lock: CloseDatabase also gives up a shared lock, so after it this
    // call would release the one just taken.
    CloseDatabase();
    // Other programs see that the file is open; while one of them replaces it, it cannot be.
    using platform::io::FileUseLock;
    const FileUseLock::Result locked = m_useLock.Lock(path, FileUseLock::Shared);
    if (locked == FileUseLock::InUse) return ReportError(kCannotOpen, messages);
    // Without its lock the file could be replaced under this program, or this program's work
    // lost in another's restore.
    if (locked == FileUseLock::NotAFile) {
        if (messages)
            platform::app::Message(
                QStringLiteral("数据文件的锁文件“%1”不是文件（是文件夹），无法锁定此数据文件，"
                               "不能打开！\n请删除或改名该文件夹后再试。")
                    .arg(QDir::toNativeSeparators(FileUseLock::LockFilePath(path))),
                QString(), platform::app::MB_OK);
        return false;
    }
    try {
        m_database = Database::Open(path);
    } catch (const DbException&) {
        return ReportError(kCannotOpen, messages);
    }
    // The readers below need these: ReadHeader compares the file's year with m_year, and
    // LoadOperator looks up m_operatorNo.
    m_folder = folder;
    m_year = year;
    m_operatorNo = operatorNo;

    // A file that opens but lacks the year tables is not a year data file: it is refused like
    // one without header or operators instead of letting the engine error end the program.
    try {
        if (!ReadHeader(messages)) return false;
    } catch (const DbException&) {
        return ReportError(kNoHeader, messages);
    }
    try {
        // LoadOperator fails silently for an empty number and with a message for an unknown one.
        // Either way the default operator is tried, so a login can still succeed after that
        // message.
        if (!LoadOperator(messages) && !ChooseDefaultOperator(messages)) return false;
    } catch (const DbException&) {
        return ReportError(kNoOperators, messages);
    }
    // Reached only after the header and an operator were read, so after a failed Open m_filePath
    // still names the earlier file.
    m_openFlag = true;
    m_filePath = path;
    return true;
}

bool CDataFileSession::OpensAsYearFile(const QString& path, const QString& operatorNo) {
    // Open falls back to the default operator here too, so an unknown number still gives true when
    // the file has an operator.
    CDataFileSession session;
    const bool opened = session.Open(path, operatorNo, false, QFileInfo(path).suffix());
    session.CloseDatabase();
    return opened;
}

bool CDataFileSession::ValidateDataFile(QString& path, QString& folder, int& year, bool messages) {
    const int code = CheckDataFile(path, folder, year);
    return code == 1 || ReportError(code, messages);
}

int CDataFileSession::CheckDataFile(QString& path, QString& folder, int& year) {
    year = 0;
    if (path.isEmpty()) return kEmptyPath;
    path = platform::io::NormalizePath(path);
    // Completed before the attributes are read, so that a name given without an extension is
    // looked up as the full file name.
    SettleExtension(path, m_extension);
    path = QFileInfo(path).absoluteFilePath();

    using namespace platform::io;
    const uint32_t attributes = FileAttributes(path);
    // Tested before the single flags, because this value has all bits set and would otherwise pass
    // for a folder.
    if (attributes == INVALID_FILE_ATTRIBUTES) return kFileNotFound;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return kIsFolder;
    if (attributes & FILE_ATTRIBUTE_READONLY) return kReadOnly;
    if (attributes & FILE_ATTRIBUTE_SYSTEM) return kSystemFile;
    if (attributes & FILE_ATTRIBUTE_HIDDEN) return kHiddenFile;

    year = YearOfTitle(CFileTools::GetTitle(path));
    if (year == 0) return kNotAYearName;
    folder = QFileInfo(path).absolutePath();

    try {
        // A trial connection of its own, so that a file that fails does not disturb m_database. It
        // shows only that the engine opens the file; the tables are first read in ReadHeader.
        const std::unique_ptr<Database> probe = Database::Open(path);
        if (!probe->IsOpen()) return kCannotOpen;
        probe->Close();
    } catch (const DbException&) {
        return kCannotOpen;
    }
    return 1;
}

QString CDataFileSession::ErrorText(int code) const {
    switch (code) {
        case kFileNotFound:
            return QStringLiteral("该文件不存在！");
        case kEmptyPath:
            return QStringLiteral("文件名为空！");
        case kIsFolder:
            return QStringLiteral("Qelmar账务数据文件不能是文件夹！");
        case kReadOnly:
            return QStringLiteral("Qelmar账务数据文件不能是只读文件！");
        case kSystemFile:
            return QStringLiteral("Qelmar账务数据文件不能是系统文件！");
        case kHiddenFile:
            return QStringLiteral("Qelmar账务数据文件不能是隐藏文件！");
        case kNotAYearName:
            return QStringLiteral("文件名不是由有效年度构成！");
        case kNoHeader:
            return QStringLiteral("无环境信息！");
        case kYearMismatch:
            // ReadHeader stores the header's year in m_year before it reports this code: a file
            // named 2022.dat whose header says 2023 gets the suggestion 2023.dat.
            return QStringLiteral("文件名中的年度与实际账务年度不相符！\n") +
                   QStringLiteral("文件名应当改为：“%1.%2”").arg(m_year).arg(m_extension);
        case kNoOperators:
            return QStringLiteral("本账套无操作员！");
        case kUnknownOperator:
            return QStringLiteral("无此操作员！");
        case kCannotOpen:
            return QStringLiteral("无法打开此文件！");
        default:
            return QString();
    }
}

bool CDataFileSession::ReportError(int code, bool messages) const {
    const QString text = ErrorText(code);
    if (messages && !text.isEmpty()) platform::app::Message(text, QString(), platform::app::MB_OK);
    return false;
}

bool CDataFileSession::ReadHeader(bool messages) {
    if (!m_database) return false;
    QV_Dbset header(2, 0, 5, *m_database);
    header.m_longNames[0] = QStringLiteral("PY");
    header.m_longNames[1] = QStringLiteral("MM");
    // The names run from Expr1002 to Expr1006 in the order of the five rtrim columns, and the
    // values are read back by the same index. A change to the SELECT must be followed here and in
    // the assignments below.
    for (int i = 0; i < 5; ++i) header.m_textNames[i] = QStringLiteral("Expr%1").arg(1002 + i);
    header.Open(QStringLiteral(
        "SELECT PY,MM,rtrim(NA),rtrim(KJ),rtrim(AN),rtrim(T1),rtrim(T13) FROM SYSTAB"));
    if (header.IsEOF()) return ReportError(kNoHeader, messages);
    const int fileYear = header.m_longValues[0];
    if (fileYear != m_year) {
        // The message then names the year the file really holds.
        m_year = fileYear;
        return ReportError(kYearMismatch, messages);
    }
    // Assigned only once the year matches, so a missing row or another year leaves the earlier
    // months and texts standing.
    m_closedMonths = header.m_longValues[1];
    m_unitName = header.m_textValues[0];
    m_supervisor = header.m_textValues[1];
    m_identityCode = header.m_textValues[2];
    m_legalRepresentative = header.m_textValues[3];
    m_t13Text = header.m_textValues[4];
    return true;
}

bool CDataFileSession::LoadOperator(bool messages) {
    if (m_operatorNo.isEmpty() || !m_database) return false;
    QV_Dbset row(0, 0, 2, *m_database);
    row.m_textNames[0] = QStringLiteral("EXpr1000");
    row.m_textNames[1] = QStringLiteral("EXpr1001");
    row.Open(QStringLiteral("select trim(na),trim(psd) from opr where opno='%1'")
                 .arg(QuoteText(m_operatorNo)));
    if (row.IsEOF()) return ReportError(kUnknownOperator, messages);
    m_operatorName = row.m_textValues[0];
    m_password = row.m_textValues[1];
    return true;
}

bool CDataFileSession::ChooseDefaultOperator(bool messages) {
    // Cleared first, so that a failure leaves no number, name or password of an operator who was
    // not found.
    m_operatorNo.clear();
    m_operatorName.clear();
    m_password.clear();
    if (!m_database) return false;
    QV_Dbset rows(0, 0, 3, *m_database);
    for (int i = 0; i < 3; ++i) rows.m_textNames[i] = QStringLiteral("EXpr%1").arg(1000 + i);
    rows.Open(QStringLiteral("select trim(opno),trim(na),trim(psd) from opr order by opno"));
    if (rows.IsEOF()) return ReportError(kNoOperators, messages);
    // The administrator is chosen only when he is the only operator.
    QString number = rows.m_textValues[0];
    QString name = rows.m_textValues[1];
    QString password = rows.m_textValues[2];
    // Rows come ordered by opno and only the first is tested. If it is the administrator and a
    // second row exists, that row is taken; if not, the values already read stand.
    if (number == kAdministratorNo) {
        rows.MoveNext();
        if (!rows.IsEOF()) {
            number = rows.m_textValues[0];
            name = rows.m_textValues[1];
            password = rows.m_textValues[2];
        }
    }
    m_operatorNo = number;
    m_operatorName = name;
    m_password = password;
    return true;
}

bool CDataFileSession::LoadRights() {
    // Emptied before the connection test, so that a call without an open file also drops the
    // rights of an earlier operator.
    m_rights.clear();
    if (!m_database) return false;
    QV_Dbset rows(0, 0, 1, *m_database);
    rows.m_textNames[0] = QStringLiteral("EXpr1000");
    rows.Open(
        QStringLiteral("select trim(pwr) from pwr where opno = '%1'").arg(QuoteText(m_operatorNo)));
    for (; !rows.IsEOF(); rows.MoveNext()) m_rights += rows.m_textValues[0] + u' ';
    return !m_rights.isEmpty();
}

void CDataFileSession::CloseDatabase() {
    if (m_database) m_database->Close();
    m_database.reset();
    // Released only after the connection is closed, so that no other program can take the file
    // exclusively while it is still open here.
    if (!m_useLock.IsExclusive()) m_useLock.Unlock();
}

bool CDataFileSession::LockExclusive() {
    if (!m_database || !m_database->IsOpen()) return false;
    // The name comes from the connection, since m_filePath is set only at the end of Open and can
    // be changed by SetPathAndOperator.
    return m_useLock.Lock(m_database->Name(), platform::io::FileUseLock::Exclusive) !=
           platform::io::FileUseLock::InUse;
}

void CDataFileSession::EndExclusive() {
    // The file may have been closed since LockExclusive, and CloseDatabase leaves an exclusive
    // lock alone, so the release for that case happens here.
    if (m_database && m_database->IsOpen())
        m_useLock.Lock(m_database->Name(), platform::io::FileUseLock::Shared);
    else
        m_useLock.Unlock();
}

QString CDataFileSession::FileInUseText() {
    return QStringLiteral("其他程序正在使用该数据文件，请关闭后再试！");
}

void CDataFileSession::RereadHeader(int reread) {
    // With a zero flag or no connection the getters answer from memory. The result is not used:
    // when the header row is missing, they give the values already held.
    if (reread && m_database) ReadHeader(false);
}

QString CDataFileSession::GetUnitName(int reread) {
    RereadHeader(reread);
    return m_unitName;
}

QString CDataFileSession::GetSupervisor(int reread) {
    RereadHeader(reread);
    return m_supervisor;
}

QString CDataFileSession::GetIdentityCode(int reread) {
    RereadHeader(reread);
    return m_identityCode;
}

QString CDataFileSession::GetLegalRepresentative(int reread) {
    RereadHeader(reread);
    return m_legalRepresentative;
}

QString CDataFileSession::GetT13Text(int reread) {
    RereadHeader(reread);
    return m_t13Text;
}

int CDataFileSession::GetYear(int reread) {
    RereadHeader(reread);
    return m_year;
}

int CDataFileSession::GetClosedMonths(int reread) {
    RereadHeader(reread);
    return m_closedMonths;
}

QString CDataFileSession::GetClosedMonthText(int reread) {
    // Adding 100 supplies the leading zero: 5 becomes 105 and gives "05", 12 becomes 112 and gives
    // "12".
    return QString::number(GetClosedMonths(reread) + 100).right(2);
}

QString CDataFileSession::GetOperatorText() const {
    return m_operatorName + u'(' + m_operatorNo + u')';
}

void CDataFileSession::SetHeaderTexts(const QString& unitName, const QString& supervisor,
                                      const QString& legalRepresentative, const QString& t13Text) {
    // These values last until the next successful ReadHeader, which overwrites them from SYSTAB; a
    // getter with a non-zero flag is enough to cause that.
    m_unitName = unitName;
    m_supervisor = supervisor;
    m_legalRepresentative = legalRepresentative;
    m_t13Text = t13Text;
}

void CDataFileSession::SetPathAndOperator(const QString& path, const QString& operatorNo) {
    // Only the remembered path and number change. The connection, folder, year, operator name and
    // rights text stay as they were until their own loaders or setters run.
    m_filePath = path;
    m_operatorNo = operatorNo;
}
