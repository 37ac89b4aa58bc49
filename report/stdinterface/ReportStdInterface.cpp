#include "report/stdinterface/ReportStdInterface.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>

#include "core/data/SingleQueries.h"
#include "core/files/FileTools.h"
#include "core/files/ReplacingFile.h"
#include "core/stdinterface/StdInterfaceFields.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceIndexCheck.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/DelimitedTokens.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberText.h"
#include "core/text/TextHelpers.h"
#include "core/text/TrimBrokenDbcsTail.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "platform/io/Gbk.h"
#include "report/catalog/ReportIdInfo.h"
#include "report/model/VoduData.h"

using platform::db::Database;
using platform::db::PreparedStatement;
using platform::db::QuoteText;

namespace {

QString NumberText(int value) {
    return QString::number(value);
}

QString ReportFileName(int no) {
    return QStringLiteral("报表%1.txt").arg(no);
}

// Blanks, TABs, line feeds and carriage returns off both ends.
QString TrimField(const QString& text) {
    return TrimCharSet(text, QStringLiteral(" \t\n\r"));
}

// The value a cell exports: its mother text without style codes, or its sub-table value when
// the mother text shows nothing.
QString ExportValue(const QString& cellText) {
    QString visible = CVoduData::GetLayer(cellText, 0);
    int count = int(visible.size()) * 2 + 2;
    CFileTools::StripEscapeCodes(visible, count);
    QString test = visible;
    return TrimText(test, 0) ? CVoduData::GetLayer(cellText, 3) : visible;
}

void ExportReport(QIODevice& file, int no, int year, Database& database) {
    ReportIdInfoArray subTables;
    ReportIdInfo().List(
        QStringLiteral(
            "Where nNo=%1 And sSubNo<>'' And sSubNo Not Like '*\\*' Order by val(sSubNo)")
            .arg(no),
        subTables, database);
    for (const ReportIdInfo& subTable : subTables) {
        CVoduData data;
        data.LoadFromDatabase(no, subTable.sSubNo, false, database);
        const int cells = std::max(data.nRowNum, 0) * std::max(data.nColNum, 0);
        for (int i = 0; i < cells && i < data.cellText.size(); ++i) {
            const QString value = ExportValue(data.cellText[i]);
            const bool numberCell = i < data.cellNumFmt.size() && data.cellNumFmt[i].x >= 0;
            const int kind = numberCell && IsNumberText(value) ? 1 : 2;
            const QString line =
                QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                    .arg(NumberText(year), subTable.sSubNo, NumberText(i / data.nColNum + 1),
                         NumberText(i % data.nColNum + 1), NumberText(kind), value);
            WriteDelimitedToken(file, line, QStringLiteral("\r\n"));
        }
    }
}

enum StdField { kYear, kPeriod, kRow, kColumn, kKind, kValue, kFieldCount };

const QString kReportSection = QStringLiteral("报表");
const QStringList kFieldNames = {QStringLiteral("会计年度"), QStringLiteral("会计期间"),
                                 QStringLiteral("行号"),     QStringLiteral("列号"),
                                 QStringLiteral("类型"),     QStringLiteral("值")};
// The least field count the import takes; the fields from the period on must all have positions,
// the year may be missing.
constexpr int kReportFieldsAtLeast = 4;

// The index as the import reads it: names and file names arrive without their spaces, as the
// index was always read.
QString IndexWithoutSpaces(const QString& indexText) {
    return QString(indexText).remove(u' ');
}

// The file name of a "报表名=name,file" value.
QString ReportEntryFile(const QString& entry) {
    return TrimField(GetDelimitedField(entry, 1, u',', QChar()));
}

// The report files a folder holds, of any kind ("报表3.txt"): the section's data.
QStringList FolderReportFiles(const QString& folder) {
    static const QRegularExpression kReportFile(QStringLiteral("^报表[0-9]+\\.txt$"));
    QStringList names;
    QDirIterator entries(folder, {QStringLiteral("报表*.txt")},
                         QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString name = entries.nextFileInfo().fileName();
        if (kReportFile.match(name).hasMatch()) names << name;
    }
    names.sort();
    return names;
}

// Reads one report file into the report `no`. The whole file is checked before the first value
// is stored.
void ImportReportFile(const QString& path, int no, const QString& name,
                      const QStringList& fieldNames, const std::array<int, kFieldCount>& positions,
                      int year, Database& database) {
    StdInterfaceFileReader file(path, fieldNames);
    struct Value {
        int period = 0;
        int row = 0;
        int column = 0;
        QString text;
    };
    std::vector<Value> values;
    file.Read([&](const StdInterfaceLine& line) {
        const int lineYear = file.Integer(line, positions[kYear], 0, 9999,
                                          QStringLiteral("不是会计年度"), false, year);
        Value value;
        value.period =
            file.Integer(line, positions[kPeriod], 1, 12, QStringLiteral("不是1至12的会计期间"));
        value.row = file.Integer(line, positions[kRow], 1, CVoduContent::kMaxRows,
                                 QStringLiteral("不是1至%1的行号").arg(CVoduContent::kMaxRows));
        value.column =
            file.Integer(line, positions[kColumn], 1, 26, QStringLiteral("不是1至26的列号"));
        if (lineYear != year) return;
        value.text =
            TrimBrokenDbcsTail(platform::io::GbkLeft(line.fields.value(positions[kValue]), 250));
        if (value.text.isEmpty()) return;
        values.push_back(value);
    });

    platform::db::Transaction transaction(database);
    PreparedStatement insert(database, QStringLiteral("Insert into bbInfo6(nNo,sSubNo,nx,ny,"
                                                      "sValue) \t\t\t\tValues(?,?,?,?,?)"));
    QSet<int> catalogued;  // periods whose month entry is known to exist
    for (const Value& value : values) {
        insert.BindLong(1, no);
        insert.BindText(2, NumberText(value.period));
        insert.BindLong(3, value.column);
        insert.BindLong(4, value.row);
        insert.BindText(5, value.text);
        insert.Execute();
        if (catalogued.contains(value.period)) continue;
        catalogued.insert(value.period);
        if (QuerySingleLong(database, QStringLiteral("Select Count(*) From bbInfo7 Where nNo=%1 "
                                                     "And sSubNo='%2'")
                                          .arg(no)
                                          .arg(value.period)) == 0) {
            database.Execute(QStringLiteral("Insert into bbInfo7(nNo,sSubNo,sNa,srptNo) "
                                            "Values(%1,'%2','月','')")
                                 .arg(no)
                                 .arg(value.period));
        }
    }

    const QString quotedName = QuoteText(name);
    database.Execute(
        QStringLiteral("Insert into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(%1,'','%2','')")
            .arg(NumberText(no), quotedName));
    const int columns = QuerySingleLong(
        database,
        QStringLiteral("Select iif(Count(*)>0,max(nx),4) From bbInfo6 Where nNo=%1").arg(no));
    const int rows = QuerySingleLong(
        database,
        QStringLiteral("Select iif(Count(*)>0,max(ny),10) From bbInfo6 Where nNo=%1").arg(no));
    database.Execute(QStringLiteral("Insert into bbInfo(nNo,sNa,sCopyRight,sWritePsd,\t\t\t"
                                    "sReadPsd,nRowNum,nColNum) Values(%1,'%2','','','',%3,%4)")
                         .arg(NumberText(no), quotedName, NumberText(rows), NumberText(columns)));
    for (int i = 1; i <= rows; ++i) {
        database.Execute(QStringLiteral("Insert into bbInfo3(nNo,sFlg,nxy,nValue) \t\t\t\t"
                                        "Values(%1,'1',%2,%3)")
                             .arg(no)
                             .arg(i)
                             .arg(70));
    }
    for (int i = 1; i <= columns; ++i) {
        database.Execute(QStringLiteral("Insert into bbInfo3(nNo,sFlg,nxy,nValue) \t\t\t\t"
                                        "Values(%1,'0',%2,%3)")
                             .arg(no)
                             .arg(i)
                             .arg(400));
    }
    transaction.Commit();
}

}  // namespace

QString BuildReportStdInterfaceIndex(Database& database) {
    ReportIdInfoArray reports;
    ReportIdInfo().List(QStringLiteral("Where sSubNo=''"), reports, database);
    QString index = QStringLiteral("[报表]\n报表数=%1\n").arg(reports.size());
    for (const ReportIdInfo& report : reports)
        index += QStringLiteral("报表名=%1,%2\n").arg(report.sNa, ReportFileName(report.nNo));
    index += QStringLiteral(
        "字段数=6\n字段=会计年度,0,2\n字段=会计期间,1,2\n字段=行号,2,2\n字段=列号,3,2\n"
        "字段=类型,4,2\n字段=值,5,2\n");
    return index;
}

QStringList ExportReportStdInterface(const QString& folder, int year, Database& database) {
    ReportIdInfoArray reports;
    ReportIdInfo().List(QStringLiteral("Where sSubNo=''"), reports, database);
    QStringList failed;
    for (const ReportIdInfo& report : reports) {
        const QString path = QDir(folder).filePath(ReportFileName(report.nNo));
        ReplacingFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            failed << path;
            continue;
        }
        ExportReport(file, report.nNo, year, database);
        if (!file.commit()) failed << path;
    }
    return failed;
}

void ImportReportStdInterface(const QString& indexText, const QString& folder, int year,
                              Database& database) {
    // What the check before the question refuses is refused here too, before any file is read.
    CheckReportStdInterface(indexText, folder);
    const QString index = IndexWithoutSpaces(indexText);
    const QString section = GetIniSection(index, kReportSection);
    const int fieldCount = StdInterfaceFieldCount(index, kReportSection);
    if (fieldCount < kReportFieldsAtLeast) return;
    const std::vector<int> found = StdInterfaceFieldPositions(section, fieldCount, kFieldNames);
    std::array<int, kFieldCount> positions;
    std::copy(found.begin(), found.end(), positions.begin());
    for (int f = kPeriod; f < kFieldCount; ++f)
        if (positions[f] < 0) return;

    const int reports = TextToInt(GetIniValue(section, QStringLiteral("报表数"), 0));
    for (int k = 0; k < reports; ++k) {
        const QString entry = GetIniValue(section, QStringLiteral("报表名"), k);
        const QString name = TrimBrokenDbcsTail(
            platform::io::GbkLeft(TrimField(GetDelimitedField(entry, 0, u',', QChar())), 60));
        const QString path = StdInterfaceFolderPath(folder, ReportEntryFile(entry));
        if (path.isEmpty()) continue;
        ImportReportFile(path, k + 1, name, StdInterfaceFieldNames(section, fieldCount), positions,
                         year, database);
    }
}

void CheckReportStdInterface(const QString& indexText, const QString& folder) {
    const StdInterfaceSectionCheck check(IndexWithoutSpaces(indexText), folder, kReportSection);
    check.RequireNoDataWithout(FolderReportFiles(folder));
    if (!check.Exists()) return;
    check.RequirePositions(check.FieldCount(kReportFieldsAtLeast), kFieldNames.mid(kPeriod),
                           {kFieldNames[kYear]});
    const QString countText = GetIniValue(check.Section(), QStringLiteral("报表数"), 0);
    if (countText.isEmpty()) check.Refuse(QStringLiteral("没有报表数"));
    if (!IsAllDigits(countText))
        check.Refuse(QStringLiteral("的报表数“%1”不是数字").arg(countText));
    const int reports = TextToInt(countText);
    const QStringList entries = GetIniValues(check.Section(), QStringLiteral("报表名"));
    if (entries.size() < reports) {
        check.Refuse(
            QStringLiteral("的报表数为%1，而报表名只有%2个").arg(reports).arg(entries.size()));
    }
    for (int k = 0; k < reports; ++k) {
        const QString fileName = ReportEntryFile(entries[k]);
        if (fileName.isEmpty())
            check.Refuse(QStringLiteral("的报表名“%1”没有数据文件名").arg(entries[k]));
        check.RequireFile(fileName);
    }
}
