#include "report/calculator/CaculateChild.h"

#include <QDir>
#include <QFileInfo>

#include "core/files/FileTools.h"
#include "core/session/CurrentLogin.h"
#include "platform/db/Database.h"
#include "platform/io/Clock.h"
#include "report/fetch/FetchFunctions.h"
#include "report/functions/ReportFunctions.h"

namespace {

// The messages of -200 to -212, by -200 - code.
const char* const kMessages[] = {
    "报表区域参数出错！",
    "未设置默认报表！",
    "无此报表！",
    "文件名参数不能多于两个文件！",
    "取月末日函数据的年参数出错！",
    "取月末日函数据的月参数出错！",
    "打开数据库失败！",
    "月参数出错！",
    "不能使用块参数！",
    "不能使用并列参数！",
    "同类分录出错！",
    "默认表名出错！",
    "默认账务文件名出错！",
};

}  // namespace

const QString& CCaculateChild::FileName(const QString& text) {
    // Every fetch names its file: the few names a calculation uses are made absolute once. A
    // relative name depends on the working folder and is made afresh each time.
    if (auto found = m_fileNames.constFind(text); found != m_fileNames.cend()) return *found;
    const QString path = ReportFileSystemPath(text);
    m_fileName = QFileInfo(path).absoluteFilePath();
    if (!QDir::isAbsolutePath(path)) return m_fileName;
    if (m_fileNames.size() >= 64) m_fileNames.clear();
    return *m_fileNames.insert(text, m_fileName);
}

bool CCaculateChild::SameFile(const QString& normalized, const QString& name) {
    return normalized.compare(FileName(name), Qt::CaseInsensitive) == 0;
}

CCaculateChild::CCaculateChild() : CFetchContext(static_cast<CCaculate&>(*this)) {}

CCaculateChild::~CCaculateChild() {
    if (!m_fetchRun) return;
    m_fetchRun->Forget(m_dbDefault.get());
    m_fetchRun->Forget(m_dbOther.get());
}

std::unique_ptr<CCaculate> CCaculateChild::CreateObject() const {
    return std::make_unique<CCaculateChild>();
}

bool CCaculateChild::GetErrorMessage(int& code, QString& message, int& position) const {
    const bool result = CCaculate::GetErrorMessage(code, message, position);
    if (code <= kErrArea && code >= kErrDefaultFile)
        message = QString::fromUtf8(kMessages[kErrArea - code]);
    return result;
}

int CCaculateChild::ErrorCode() const {
    int code = 0;
    int position = 0;
    QString message;
    CCaculate::GetErrorMessage(code, message, position);
    return code;
}

bool CCaculateChild::GetVariableValue(const QString& name, QString& value, int& type) {
    // A variable naming itself, directly or through others, would nest without end.
    if (m_depth >= kMaxDepth) {
        SetError(kErrVariable);
        return false;
    }
    // What the owner supplies (the cells of a form row) comes before the variables.
    bool owned = false;
    const bool answered = FindOwnerValue(name, value, type, owned);
    if (owned) return answered;
    const QString key = u'#' + name;
    for (int i = 0; i < m_variables.variables.GetSize(); ++i) {
        const CVariable& variable = m_variables.variables[i];
        if (variable.name != key) continue;
        // A text between two quotes is its own value: the year file's name (#z) is asked for by
        // every ledger fetch of a report.
        const QString& formula = variable.formula;
        if (formula.size() >= 2 && formula.startsWith(u'"') &&
            formula.indexOf(u'"', 1) == formula.size() - 1) {
            value = formula.mid(1, formula.size() - 2);
            type = kText;
        } else {
            const Nested nested = CreateNested();
            nested->m_bComments = 1;
            if (!NestedCalculate(*nested, formula, value, type)) return false;
        }
        if ((variable.type == kNumber || variable.type == kText) && variable.type != type) {
            SetError(kErrType);
            return false;
        }
        return true;
    }
    return CCaculate::GetVariableValue(name, value, type);
}

bool CCaculateChild::EvaluateVariable(const QString& name, QString& value) {
    int type = kText;
    const Nested nested = CreateNested();
    return NestedCalculate(*nested, name, value, type);
}

bool CCaculateChild::CallFunction(const QString& name, const QString& arguments, QString& value,
                                  int& type) {
    if (name == u"day") return CallDay(arguments, value, type);
    if (name == u"zw") return CallZw(arguments, value, type);
    if (name == u"bb" || name == u"qxr" || name == u"bsj" || name == u"rownum" || name == u"colnum")
        return CallReportName(name, arguments, value, type);
    if (name == u"co") return CallCo(arguments, value, type);
    if (name == u"sql") return CallSql(arguments, value, type);
    // A module failing without a message of its own must not show one left from before.
    SetMessageText(QString());
    // The modules' fetch functions, then the report's own; a failed one has set its code.
    int answer = CallFetchFunction(*this, name, arguments, value, type);
    if (!answer) answer = CallReportFunction(*this, name, arguments, value, type);
    if (answer == 1) return true;
    if (answer == 0) return CCaculate::CallFunction(name, arguments, value, type);
    return false;
}

void CCaculateChild::CopyContextTo(CCaculate& nested) {
    CRelationCalculator::CopyContextTo(nested);
    auto* child = dynamic_cast<CCaculateChild*>(&nested);
    if (!child) return;
    child->m_depth = m_depth + 1;
    child->m_variables = m_variables;
    child->m_defaultReport = m_defaultReport;
    child->m_cachedReports = m_cachedReports;
    child->m_currentReport = m_currentReport;
    child->m_groupColumn = m_groupColumn;
    child->m_groupRow = m_groupRow;
    child->m_dDebitTotal = m_dDebitTotal;
    child->m_dCreditTotal = m_dCreditTotal;
    child->m_contextTexts = m_contextTexts;
    child->m_fetchRun = m_fetchRun;
    // A calculator lent again keeps its open files, but chooses its data file itself.
    child->m_pDataDb = nullptr;
}

bool CCaculateChild::Prepare() {
    if (!CRelationCalculator::Prepare()) return false;
    if (m_defaultReport.m_bOpen) return true;
    QString name;
    if (!EvaluateVariable(QStringLiteral("#d"), name)) {
        if (ErrorCode() == kErrVariable) {
            SetError(0);
            return true;
        }
        SetError(kErrDefaultFile);
        return false;
    }
    if (!m_defaultReport.Open(name)) {
        SetError(kErrDefaultReport);
        return false;
    }
    return true;
}

void CCaculateChild::LoadVariables(platform::db::Database& database) {
    m_variables = CVariableSet();
    m_variables.Load(database);
}

QDate CCaculateChild::GetCalculationDate() const {
    const QDate today = platform::io::Today();
    const int year = m_nYear ? m_nYear : today.year();
    const int month = m_nMonth ? m_nMonth : today.month();
    const int day = m_nDay ? m_nDay : today.day();
    return QDate(year, month, day);
}

// --- Data files ------------------------------------------------------------------------------

bool CCaculateChild::OpenDataFile(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    const QString wanted = FileName(path);
    if (platform::db::Database* open = LoggedInDataFile(); open && SameFile(wanted, open->Name())) {
        m_pDataDb = open;
        return true;
    }
    if (m_pDataDb && SameFile(wanted, m_pDataDb->Name())) return true;
    // A file the run read before is read again through the connection that holds its state.
    const auto isWanted = [&](const platform::db::Database& file) {
        return SameFile(wanted, file.Name());
    };
    if (platform::db::Database* kept = m_fetchRun ? m_fetchRun->KeptFile(isWanted) : nullptr) {
        m_pDataDb = kept;
        return true;
    }

    QString defaultFile;
    bool haveDefault = true;
    if (!EvaluateVariable(QStringLiteral("#z"), defaultFile)) {
        if (ErrorCode() != kErrVariable) {
            SetError(kErrDefaultReport);
            return false;
        }
        // Without #z every other file goes to the second slot.
        SetError(0);
        haveDefault = false;
    }
    std::shared_ptr<platform::db::Database>& slot =
        haveDefault && SameFile(wanted, defaultFile) ? m_dbDefault : m_dbOther;
    if (!slot || !SameFile(wanted, slot->Name())) {
        // The new file opens first: a failure leaves the slot and m_pDataDb as they were.
        std::unique_ptr<platform::db::Database> opened;
        try {
            if (!QFileInfo(wanted).isFile()) return false;
            opened = platform::db::Database::Open(wanted);
        } catch (const platform::db::DbException&) {
            return false;
        }
        if (m_pDataDb == slot.get()) m_pDataDb = nullptr;
        ReplaceSlot(slot, std::move(opened));
    }
    m_pDataDb = slot.get();
    return true;
}

void CCaculateChild::ReplaceSlot(std::shared_ptr<platform::db::Database>& slot,
                                 std::unique_ptr<platform::db::Database> opened) {
    // A connection the run keeps stays open with it.
    if (m_fetchRun && slot) m_fetchRun->Forget(slot.get());
    slot = std::move(opened);
}

const std::shared_ptr<platform::db::Database>& CCaculateChild::SlotOf(
    const platform::db::Database* database) {
    static const std::shared_ptr<platform::db::Database> none;
    return database == m_dbDefault.get() ? m_dbDefault
           : database == m_dbOther.get() ? m_dbOther
                                         : none;
}

bool CCaculateChild::SelectDataFile(const QString& path) {
    if (OpenDataFile(path)) {
        // Every fetch of a run reads the state of the file its first one read; the run keeps a
        // slot's connection open, which the slot may let go for another file before the run
        // ends.
        if (m_fetchRun) m_fetchRun->HoldState(*m_pDataDb, SlotOf(m_pDataDb));
        return true;
    }
    SetError(kErrOpenDatabase);
    return false;
}

// --- Calculation runs ------------------------------------------------------------------------

void CCaculateChild::BeginFetchRun() {
    ShareFetchRun(std::make_shared<CFetchRun>());
}

void CCaculateChild::EndFetchRun() {
    ShareFetchRun(nullptr);
}

void CCaculateChild::PauseFetchRun() {
    if (m_fetchRun) m_fetchRun->Pause();
}

bool CCaculateChild::ResumeFetchRun() {
    return !m_fetchRun || m_fetchRun->Resume();
}

void CCaculateChild::ShareFetchRun(const std::shared_ptr<CFetchRun>& run) {
    // A connection the old run kept closes with it; the new one chooses its connections
    // itself, so that it reads each file through the one connection that holds its state.
    if (m_pDataDb != LoggedInDataFile()) m_pDataDb = nullptr;
    m_fetchRun = run;
    // Spares would otherwise keep the old run alive until they are lent again.
    ForEachSpare([&run](CCaculate& spare) {
        if (auto* child = dynamic_cast<CCaculateChild*>(&spare)) child->ShareFetchRun(run);
    });
}

// --- Reports ---------------------------------------------------------------------------------

QString CCaculateChild::CompleteReference(const QString& reference) const {
    QString completed = reference;
    if (!reference.isEmpty() && m_defaultReport.m_bOpen &&
        CFileTools::GetExtension(reference).isEmpty())
        CFileTools::MakeYearFilePath(completed, m_defaultReport.m_strName);
    return completed;
}

bool CCaculateChild::SelectReport(const QString& reference) {
    if (reference.isEmpty() && !m_defaultReport.m_bOpen) {
        SetError(kErrNoDefaultReport);
        return false;
    }
    // A report held already is taken by its name as written or, for a relative reference, as
    // completed, so that a relative reference is not loaded again on every call.
    const auto take = [this](const QString& name) {
        if (m_currentReport.m_bOpen && name == m_currentReport.m_strName) {
            if (m_defaultReport.m_bOpen && name == m_defaultReport.m_strName)
                m_currentReport = m_defaultReport;
            return true;
        }
        if (m_defaultReport.m_bOpen && name == m_defaultReport.m_strName) {
            KeepCurrentReport();
            m_currentReport = m_defaultReport;
            return true;
        }
        for (CReportRef& report : m_cachedReports)
            if (report.m_bOpen && report.m_strName == name) {
                // The current report and the cached one change places.
                if (IsHeld(m_currentReport))
                    m_currentReport = report;
                else
                    std::swap(report, m_currentReport);
                return true;
            }
        return false;
    };
    const QString completed = CompleteReference(reference);
    if (!take(reference) && (completed == reference || !take(completed))) {
        CReportRef loaded;
        if (!loaded.Open(completed)) {
            SetError(kErrNoReport);
            return false;
        }
        if (m_currentReport.m_bOpen) {
            CReportRef* free = &m_cachedReports[0];
            for (CReportRef& report : m_cachedReports)
                if (!report.m_bOpen) {
                    free = &report;
                    break;
                }
            *free = m_currentReport;
        }
        m_currentReport = std::move(loaded);
    }
    m_currentReport.m_nColumn = 0;
    m_currentReport.m_nRow = 0;
    if (!m_defaultReport.m_bOpen) m_defaultReport = m_currentReport;
    return true;
}

void CCaculateChild::SetDefaultReportValue(int index, const QString& value) {
    if (index < 0 || index >= m_defaultReport.m_cells.size()) return;
    const QString& name = m_defaultReport.m_strName;
    // A slot holding the default report is taken from it again on its next selection.
    if (m_currentReport.m_bOpen && m_currentReport.m_strName == name) m_currentReport.Reset();
    for (CReportRef& report : m_cachedReports)
        if (report.m_bOpen && report.m_strName == name) report.Reset();
    ReleaseNestedReports();
    m_defaultReport.m_cells[index] = value;
}

void CCaculateChild::ReleaseNestedReports() {
    ForEachSpare([](CCaculate& spare) {
        auto* child = dynamic_cast<CCaculateChild*>(&spare);
        if (!child) return;
        child->m_defaultReport.Reset();
        child->m_currentReport.Reset();
        for (CReportRef& report : child->m_cachedReports) report.Reset();
        child->ReleaseNestedReports();
    });
}

bool CCaculateChild::IsHeld(const CReportRef& report) const {
    if (!report.m_bOpen) return true;
    if (m_defaultReport.m_bOpen && m_defaultReport.m_strName == report.m_strName) return true;
    for (const CReportRef& cached : m_cachedReports)
        if (&cached != &report && cached.m_bOpen && cached.m_strName == report.m_strName)
            return true;
    return false;
}

void CCaculateChild::KeepCurrentReport() {
    if (IsHeld(m_currentReport)) return;
    CReportRef* free = &m_cachedReports[0];
    for (CReportRef& report : m_cachedReports)
        if (!report.m_bOpen) {
            free = &report;
            break;
        }
    *free = m_currentReport;
}
