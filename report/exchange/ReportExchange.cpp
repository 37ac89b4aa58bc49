/*
 * Carries reports between a year data file and an exchange archive, both ways through one
 * temporary database owned by the object. Export fills a fresh temporary database from the year
 * data file, archives it and drops it again. OpenFile restores an archive over that same temporary
 * file and leaves it open, because Load copies its rows from there later. Load works from
 * BuildPlan, which keeps the rows IsTargetValid accepts and adds the levels they lack.
 */
#include "report/exchange/ReportExchange.h"

#include <QDir>
#include <QFile>

#include "core/data/ParamRow.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "report/catalog/ReportIdInfo.h"
#include "report/model/VoduData.h"
#include "shell/app/SystemApp.h"
#include "shell/backup/QvMDBBak.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/Messages.h"

using platform::app::MB_ICONSTOP;
using platform::app::MB_OK;
using platform::app::Message;

namespace {

// Export writes the unit name under this pair and OpenFile looks it up by it; with other numbers,
// the name in files already written would not be found.
constexpr int kParamGroup = 9010;
constexpr int kUnitParam = 2;
const QString kUnitParamName = QStringLiteral("上报表单位名称");

using ui::Stop;

// "3" into 3 and "", "3\2\1" into 3 and "2\1"; false when there is no report number.
bool SplitNumber(const QString& number, int& no, QString& subNo) {
    no = SplitSubTableNo(number, subNo);
    return no >= 0;
}

// The reverse of SplitNumber: 3 with "2\1" gives "3\2\1", which BuildPlan later splits again to
// find the entry in the temporary database.
QString SourceText(const ReportIdInfo& info) {
    return info.sSubNo.isEmpty() ? QString::number(info.nNo)
                                 : QString::number(info.nNo) + u'\\' + info.sSubNo;
}

}  // namespace

bool IsValidUploadNumber(const QString& text) {
    if (text.isEmpty() || text.startsWith(u'\\') || text.endsWith(u'\\')) return false;
    const QStringList levels = text.split(u'\\');
    for (int i = 0; i < levels.size(); ++i) {
        const QString& level = levels[i];
        // Two backslashes together leave an empty level, which the digit loop below would let
        // pass.
        if (level.isEmpty()) return false;
        for (QChar c : level)
            if (c < u'0' || c > u'9') return false;
        // Sub-table numbers are compared as text, so "03" and "3" would be two entries; the report
        // number becomes an int. Hence "012\3" passes and "12\03" does not.
        if (i > 0 && level.startsWith(u'0')) return false;
    }
    return true;
}

CReportExchange::CReportExchange(platform::db::Database& yearFile) : m_yearFile(yearFile) {}

// Only closes the database: QTemporaryDir removes the folder with the file in it when m_folder is
// destroyed, which comes after this body.
CReportExchange::~CReportExchange() {
    if (m_temporary) {
        m_temporary->Close();
        m_temporary.reset();
    }
}

// Empty until CreateTemporary has made the folder. The folder is then kept, so the path stays the
// same and OpenFile can reopen the file by it.
QString CReportExchange::TemporaryPath() const {
    return m_folder ? m_folder->filePath(QStringLiteral("BbDataMDB.bbdata")) : QString();
}

// The database returned stays owned by this object; the pointer holds until the next
// CreateTemporary, DropTemporary, Export or OpenFile.
platform::db::Database* CReportExchange::CreateTemporary() {
    DropTemporary();
    if (!m_folder) m_folder = std::make_unique<QTemporaryDir>();
    const QString path = TemporaryPath();
    try {
        // An unusable folder takes the same way out as a failed creation, so both end in the one
        // message below.
        if (!m_folder->isValid()) throw platform::db::DbException(QString(), QString(), 0);
        m_temporary = platform::db::Database::Create(path);
        if (CSystemApp* app = AfxGetApp()) app->CreateDataFileTables(*m_temporary);
        m_temporary->Close();
        m_temporary = platform::db::Database::Open(path);
    } catch (const platform::db::DbException&) {
        m_temporary.reset();
        Stop(QStringLiteral("建立临时数据库“%1”失败！").arg(path));
        return nullptr;
    }
    return m_temporary.get();
}

void CReportExchange::DropTemporary() {
    m_opened = false;
    if (!m_temporary) return;
    const QString path = TemporaryPath();
    // The file is released before it is removed; some platforms refuse to delete an open file.
    m_temporary->Close();
    m_temporary.reset();
    if (QFile::exists(path) && !QFile::remove(path))
        Stop(QStringLiteral("删除临时数据库“%1”失败！").arg(path));
}

int CReportExchange::Export(const QList<ExchangeRow>& rows, const QString& unitName,
                            const QString& path) {
    CWaitPopup wait;
    platform::db::Database* temporary = CreateTemporary();
    if (!temporary) return 0;
    int written = 0;
    try {
        for (const ExchangeRow& row : rows) {
            int no = -1;
            QString subNo;
            // A row without a usable source number is passed over, as is one the year data file
            // does not know; the other rows still go out.
            if (row.source.isEmpty() || !SplitNumber(row.source, no, subNo)) continue;
            ReportIdInfo entry;
            if (!entry.Load(no, subNo, m_yearFile)) continue;
            if (row.upload != entry.srptNo) {
                // Update takes the new entry together with the one as loaded, hence the copy.
                ReportIdInfo changed = entry;
                changed.srptNo = row.upload;
                changed.Update(entry, m_yearFile);
            }
            CVoduData data;
            if (subNo.isEmpty()) {
                data.LoadFromDatabase(no, QString(), false, m_yearFile);
                data.srptNo = row.upload;
                // The report keeps its source number here and only srptNo carries the target;
                // OpenFile needs both to list the row.
                data.SaveAll(no, QString(), false, *temporary);
            } else {
                data.LoadFromDatabase(no, subNo, true, m_yearFile);
                data.sTableNa = data.sNa;
                data.srptNo = row.upload;
                data.SaveSubTable(no, subNo, true, *temporary);
            }
        }
        CParamRow param(temporary);
        // Removed first, so the insert leaves a single row for this key whatever the new tables
        // were filled with.
        param.DeleteParam(kParamGroup, kUnitParam);
        CParamRow row;
        row.Set(kParamGroup, kUnitParam, kUnitParamName, unitName);
        param.InsertParam(row);
        CQvMDBBak archive(temporary);
        written = archive.SaveToFile(path) ? 1 : 0;
    } catch (const platform::db::DbException&) {
        // The exception skips the drop at the end, so the temporary database is dropped here
        // before the caller gets the exception.
        DropTemporary();
        throw;
    }
    if (written) {
        wait.Hide();
        Message(QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(path), QString(), MB_OK,
                platform::app::MB_ICONINFORMATION);
    }
    DropTemporary();
    return written;
}

int CReportExchange::OpenFile(const QString& path, QList<ExchangeRow>& rows, QString& unitName) {
    CWaitPopup wait;
    // Emptied before anything can fail: after a result of 0 the caller's list is empty, while
    // unitName is untouched.
    rows.clear();
    if (!CreateTemporary()) return 0;
    {
        // The archive works on the present database object, so on success its block ends before
        // that object is replaced below.
        CQvMDBBak archive(m_temporary.get());
        if (!archive.RestoreFromFile(path, CDatabaseArchive::kUncheckedRestore)) {
            DropTemporary();
            // Damage within an archive has been reported; a file that is none says nothing of
            // itself.
            if (archive.m_markerRead.isEmpty()) {
                wait.Hide();
                Message(QStringLiteral("文件“%1”不是报表数据文件，不能打开！").arg(path), QString(),
                        MB_OK, platform::app::MB_ICONEXCLAMATION);
            }
            return 0;
        }
    }
    // The rebuilt file replaced the one the object had open.
    m_temporary = platform::db::Database::Open(TemporaryPath());
    ReportIdInfoArray entries;
    // The empty sSubNo sorts first, which puts a report ahead of its sub-tables in the list.
    ReportIdInfo().List(QStringLiteral("Order By nNo,sSubNo"), entries, *m_temporary);
    for (const ReportIdInfo& entry : entries)
        rows.append({entry.srptNo, SourceText(entry), entry.sNa});
    CParamRow param(m_temporary.get());
    CParamRow found;
    if (param.ReadParam(kParamGroup, kUnitParam, found) == 1) unitName = found.CsVal;
    m_opened = true;
    wait.Hide();
    Message(QStringLiteral("已成功打开报表数据文件：\n\t%1，\n请选择要载入的报表！").arg(path),
            QString(), MB_OK, platform::app::MB_ICONINFORMATION);
    return 1;
}

// "3" may go to "12" whether or not report 12 exists; "3\2" may go to "12\1" only when it does,
// and never to "12". A report arriving in the same load does not count, since the plan is complete
// before anything is stored.
bool CReportExchange::IsTargetValid(const ExchangeRow& row) const {
    int sourceNo = -1;
    int targetNo = -1;
    QString sourceSub;
    QString targetSub;
    if (!IsValidUploadNumber(row.upload) || !SplitNumber(row.source, sourceNo, sourceSub) ||
        !SplitNumber(row.upload, targetNo, targetSub))
        return false;
    if (sourceSub.isEmpty() != targetSub.isEmpty()) return false;
    ReportIdInfo report;
    return targetSub.isEmpty() || report.Load(targetNo, QString(), m_yearFile);
}

QList<CReportExchange::PlanItem> CReportExchange::BuildPlan(const QList<ExchangeRow>& rows,
                                                            const QString& unitName) const {
    ReportIdInfoArray existing;
    ReportIdInfo().List(QString(), existing, m_yearFile);
    const auto exists = [&existing](int no, const QString& subNo) {
        for (const ReportIdInfo& e : existing)
            if (e.nNo == no && e.sSubNo == subNo) return &e;
        return static_cast<const ReportIdInfo*>(nullptr);
    };
    QList<PlanItem> plan;
    // Looks at the plan as it grows, so two sub-tables lacking the same ancestor add it once, and
    // an ancestor that is itself a row gets no "?" entry.
    const auto planned = [&plan](int no, const QString& subNo) {
        for (const PlanItem& p : plan)
            if (p.targetNo == no && p.targetSubNo == subNo) return true;
        return false;
    };
    for (const ExchangeRow& row : rows) {
        if (!IsTargetValid(row)) continue;
        PlanItem item;
        SplitNumber(row.source, item.sourceNo, item.sourceSubNo);
        SplitNumber(row.upload, item.targetNo, item.targetSubNo);
        if (item.targetSubNo.isEmpty()) {
            item.name = row.name;
        } else {
            // A sub-table already present keeps its name here; a new one is named after the unit
            // that sent it.
            const ReportIdInfo* old = exists(item.targetNo, item.targetSubNo);
            item.name = old ? old->sNa : unitName;
        }
        plan.append(item);
    }
    // Levels between a report and a new sub-table that exist nowhere get an empty entry.
    const QList<PlanItem> targets = plan;
    // Walks the copy because the appends below change plan, which must not happen to a list being
    // iterated.
    for (const PlanItem& item : targets) {
        const QStringList levels = item.targetSubNo.split(u'\\', Qt::SkipEmptyParts);
        // For "2\1\4" this looks at "2" and "2\1"; a single level has no ancestor, nor has a whole
        // report, whose levels are empty.
        for (int i = 1; i < levels.size(); ++i) {
            const QString ancestor = levels.mid(0, i).join(u'\\');
            if (exists(item.targetNo, ancestor) || planned(item.targetNo, ancestor)) continue;
            PlanItem added;
            added.targetNo = item.targetNo;
            added.targetSubNo = ancestor;
            added.name = QStringLiteral("?");
            added.ancestorOnly = true;
            plan.append(added);
        }
    }
    return plan;
}

int CReportExchange::Load(const QList<ExchangeRow>& rows, const QString& unitName) {
    const QList<PlanItem> plan = BuildPlan(rows, unitName);
    // The second test covers a call with no exchange file open, where there is nothing to copy
    // from.
    if (plan.isEmpty() || !m_temporary) {
        Stop(QStringLiteral("没有可载入的报表！"));
        return 0;
    }
    CWaitPopup wait;
    for (const PlanItem& item : plan) {
        CVoduData data;
        if (item.ancestorOnly) {
            data.sTableNa = item.name;
            data.SaveSubTableInfo(item.targetNo, item.targetSubNo, m_yearFile);
        } else if (item.targetSubNo.isEmpty()) {
            ReportIdInfo header;
            // Serves only to see that the temporary database has the report; its contents are read
            // by the next call.
            if (!header.Load(item.sourceNo, QString(), *m_temporary)) continue;
            data.LoadFromDatabase(item.sourceNo, QString(), false, *m_temporary);
            data.sNa = item.name;
            // The upload number in the file named the target here and has done its work, so the
            // stored report starts without one.
            data.srptNo.clear();
            data.SaveAll(item.targetNo, QString(), false, m_yearFile);
        } else {
            // The report's information comes from the year data file and the sub-table from the
            // temporary database. If the target report cannot be read, the row is skipped.
            if (!data.LoadInfo(item.targetNo, m_yearFile)) continue;
            data.LoadSubTable(item.sourceNo, item.sourceSubNo, true, *m_temporary);
            data.sTableNa = item.name;
            data.srptNo.clear();
            data.SaveSubTable(item.targetNo, item.targetSubNo, true, m_yearFile);
        }
    }
    wait.Hide();
    Message(QStringLiteral("数据载入完毕！"), QString(), MB_OK, platform::app::MB_ICONINFORMATION);
    return 1;
}
