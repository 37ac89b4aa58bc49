#pragma once
// CDataFileSession: the login context. It holds the open year data file (its connection, path,
// folder, extension and year), the header row of its SYSTAB table and the operator who logged in
// with his rights text. The application owns one for the whole run; the login and search dialogs
// make short-lived ones to try candidate files.
//
// The checks return 1 or 0. A failure code (-1 to -13) only selects the message that is shown
// when the caller asks for messages.

#include <QString>
#include <memory>

#include "platform/io/FileUseLock.h"

namespace platform::db {
class Database;
}

class CDataFileSession {
public:
    // Failure codes of the checks.
    enum Error {
        kFileNotFound = -1,
        kEmptyPath = -2,
        kIsFolder = -4,
        kReadOnly = -5,
        kSystemFile = -6,
        kHiddenFile = -7,
        kNotAYearName = -8,
        kNoHeader = -9,
        kYearMismatch = -10,
        kNoOperators = -11,
        kUnknownOperator = -12,
        kCannotOpen = -13,
    };

    CDataFileSession();
    virtual ~CDataFileSession();
    // Copies every text and number from the folder to the T13 text and the open flag, never the
    // connection (the copy's is closed); a copy starts with an empty root folder, an assigned
    // session keeps its own root folder, open mode and list style.
    CDataFileSession(const CDataFileSession& other);
    CDataFileSession& operator=(const CDataFileSession& other);

    // The whole login to one file: checks it, opens it, reads its header and the operator (the
    // default operator when the number is empty or unknown). The rights text is built separately
    // (LoadRights). After a failure past the file checks the connection stays open.
    bool Open(QString path, QString operatorNo, bool messages, QString extension);
    // Whether the file opens, in a session of its own closed again at once and without messages,
    // as a year data file for the operator (the file's own extension).
    static bool OpensAsYearFile(const QString& path, const QString& operatorNo);
    // The file checks; completes the path's extension in place and gives the file's folder and
    // the year its name stands for.
    bool ValidateDataFile(QString& path, QString& folder, int& year, bool messages);
    // The same checks answering the failure code (1 when the file passes), without messages.
    int CheckDataFile(QString& path, QString& folder, int& year);
    // Shows the message of a failure code when asked; always false.
    bool ReportError(int code, bool messages) const;
    // The message of a failure code, using the session's year and extension for -10.
    QString ErrorText(int code) const;

    bool ReadHeader(bool messages);
    bool LoadOperator(bool messages);
    bool ChooseDefaultOperator(bool messages);
    // The operator's right codes, each followed by one blank; false when he has none or no file
    // is open (no error for the callers).
    bool LoadRights();
    // Closes the connection. The shared lock that tells other programs the file is open goes
    // with it; an exclusive lock stays until EndExclusive (the replacing operation closes the
    // file while it keeps the others out).
    void CloseDatabase();

    // Before the open file is replaced (restore, reorganisation, import): turns this program's
    // lock on it exclusive. FALSE while another program has the file open; the file then stays
    // shared and open as it was. A folder where no lock can be made gives TRUE.
    bool LockExclusive();
    // Ends LockExclusive: shared again while the file is open, released once it is closed.
    void EndExclusive();
    // What a refused LockExclusive tells the user.
    static QString FileInUseText();
    // True once an Open succeeded; closing the connection does not clear it.
    bool IsOpen() const { return m_openFlag; }

    // The open file's connection, null while none is open.
    platform::db::Database* GetDatabase() const { return m_database.get(); }

    // With a non-zero flag the header row is read again first.
    QString GetUnitName(int reread = 0);
    QString GetSupervisor(int reread = 0);
    QString GetIdentityCode(int reread = 0);
    QString GetLegalRepresentative(int reread = 0);
    QString GetT13Text(int reread = 0);
    int GetYear(int reread = 0);
    int GetClosedMonths(int reread = 0);
    // The closed months as two digits ("00", "05", "12").
    QString GetClosedMonthText(int reread = 0);

    const QString& GetFilePath() const { return m_filePath; }
    const QString& GetFolder() const { return m_folder; }
    const QString& GetOperatorNo() const { return m_operatorNo; }
    const QString& GetOperatorName() const { return m_operatorName; }
    const QString& GetPassword() const { return m_password; }
    const QString& GetRights() const { return m_rights; }
    const QString& GetExtension() const { return m_extension; }
    // The operator as the log names him: name, "(", number, ")".
    QString GetOperatorText() const;
    // The data file of the year before (previous) or after the open file's year in its folder;
    // the empty text when there is none.
    QString GetAdjacentYearFilePath(bool previous) const;

    const QString& GetRootFolder() const { return m_rootFolder; }
    void SetRootFolder(const QString& folder) { m_rootFolder = folder; }
    int GetOpenMode() const { return m_openMode; }
    void SetOpenMode(int mode) { m_openMode = mode; }
    int GetListStyle() const { return m_listStyle; }
    void SetListStyle(int style) { m_listStyle = style; }

    // In-memory values only: the callers write the tables themselves.
    void SetHeaderTexts(const QString& unitName, const QString& supervisor,
                        const QString& legalRepresentative, const QString& t13Text);
    void SetIdentityCode(const QString& code) { m_identityCode = code; }
    void SetOperatorName(const QString& name) { m_operatorName = name; }
    void SetPassword(const QString& password) { m_password = password; }
    void SetPathAndOperator(const QString& path, const QString& operatorNo);

private:
    void CopyValues(const CDataFileSession& other);
    void RereadHeader(int reread);

    // Declared before the connection so that it is released after the connection is closed.
    platform::io::FileUseLock m_useLock;
    std::unique_ptr<platform::db::Database> m_database;
    QString m_rootFolder;
    int m_openMode = 0;
    int m_listStyle = 0;
    QString m_folder;
    QString m_filePath;
    bool m_openFlag = false;
    QString m_unitName;
    QString m_supervisor;
    int m_year = 0;
    int m_closedMonths = 0;
    QString m_operatorNo;
    QString m_operatorName;
    QString m_identityCode;
    QString m_password;
    QString m_rights;
    QString m_extension;
    QString m_legalRepresentative;
    QString m_t13Text;
};

// Keeps every other program out of the session's open file for a scope, and shares it again at
// the end.
//
//   CExclusiveFileUse exclusive(session);
//   if (!exclusive.Taken()) return ShowStop(CDataFileSession::FileInUseText());
class CExclusiveFileUse {
public:
    explicit CExclusiveFileUse(CDataFileSession& session)
        : m_session(session), m_taken(session.LockExclusive()) {}
    ~CExclusiveFileUse() {
        if (m_taken) m_session.EndExclusive();
    }
    CExclusiveFileUse(const CExclusiveFileUse&) = delete;
    CExclusiveFileUse& operator=(const CExclusiveFileUse&) = delete;

    bool Taken() const { return m_taken; }

private:
    CDataFileSession& m_session;
    bool m_taken;
};
