#include "report/stdinterface/ReportStdInterface.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/data/SingleQueries.h"
#include "core/files/FileTools.h"
#include "core/files/ReplacingFile.h"
#include "core/stdinterface/StdInterfaceFields.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceIndexCheck.h"
#include "core/stdinterface/StdInterfaceLayout.h"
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

enum class ReportField { kYear, kPeriod, kRow, kColumn, kKind, kValue, kCount };

// A line per cell of a report's month sub-tables. The year may be missing (every line is then of
// the open year); the kind is read, and taken from the value itself.
const StdInterfaceLayoutOf<ReportField>& Reports() {
    using enum ReportField;
    using enum StdInterfaceFieldKind;
    constexpr StdInterfaceFieldUse kNeeded = StdInterfaceFieldUse::Needed;
    static const StdInterfaceLayoutOf<ReportField> layout(
        u"报表", nullptr, 4,
        {{u"会计年度", kYear, StdInterfaceFieldUse::WhereGiven, WholeNumber},
         {u"会计期间", kPeriod, kNeeded, WholeNumber},
         {u"行号", kRow, kNeeded, WholeNumber},
         {u"列号", kColumn, kNeeded, WholeNumber},
         {u"类型", kKind, kNeeded, WholeNumber},
         {u"值", kValue, kNeeded, Text}});
    return layout;
}

// A report of the section: its name and its data file's name as the "报表名" line gives them.
struct ReportEntry {
    QString name;
    QString fileName;
};

// The section as the check passed it: the columns of its fields and its reports in order.
struct ReportSection {
    StdInterfaceColumnsOf<ReportField> at;
    std::vector<ReportEntry> reports;
};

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
                      const ReportSection& section, int year, Database& database) {
    using enum ReportField;
    const StdInterfaceColumnsOf<ReportField>& at = section.at;
    StdInterfaceFileReader file(path, at.Names());
    struct Value {
        int period = 0;
        int row = 0;
        int column = 0;
        QString text;
    };
    std::vector<Value> values;
    // A cell has one value: a second line of it would store a second row the report shows one of.
    QHash<int, int> lineOfCell;
    file.Read([&](const StdInterfaceLine& line) {
        const int lineYear =
            file.Integer(line, at[kYear], 0, 9999, QStringLiteral("不是会计年度"), false, year);
        Value value;
        value.period =
            file.Integer(line, at[kPeriod], 1, 12, QStringLiteral("不是1至12的会计期间"));
        value.row = file.Integer(line, at[kRow], 1, CVoduContent::kMaxRows,
                                 QStringLiteral("不是1至%1的行号").arg(CVoduContent::kMaxRows));
        value.column = file.Integer(line, at[kColumn], 1, 26, QStringLiteral("不是1至26的列号"));
        if (lineYear != year) return;
        const int cell =
            (value.period * (CVoduContent::kMaxRows + 1) + value.row) * 27 + value.column;
        if (const auto first = lineOfCell.constFind(cell); first != lineOfCell.cend()) {
            file.Refuse(
                line, at[kValue],
                QStringLiteral("与第%1行是同一会计期间、行号、列号的值（一个单元格只能有一个"
                               "值）")
                    .arg(first.value()));
        }
        lineOfCell.insert(cell, line.number);
        value.text = TrimBrokenDbcsTail(platform::io::GbkLeft(line.fields.value(at[kValue]), 250));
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
    index += Reports().FieldLines();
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

namespace {

// The section as the import follows it, refused (StdInterfaceFault) where the import would pass it
// over or read it amiss; nothing when the index has no section and the folder no report file.
std::optional<ReportSection> CheckReportSection(const QString& indexText, const QString& folder) {
    const StdInterfaceSectionCheck check(IndexWithoutSpaces(indexText), folder,
                                         Reports().Section());
    check.RequireNoDataWithout(FolderReportFiles(folder));
    if (!check.Exists()) return std::nullopt;
    ReportSection section{check.Columns(Reports()), {}};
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
        const QString& entry = entries[k];
        const QString fileName = ReportEntryFile(entry);
        if (fileName.isEmpty())
            check.Refuse(QStringLiteral("的报表名“%1”没有数据文件名").arg(entry));
        check.RequireFile(fileName);
        const QString name = TrimBrokenDbcsTail(
            platform::io::GbkLeft(TrimField(GetDelimitedField(entry, 0, u',', QChar())), 60));
        section.reports.push_back({name, fileName});
    }
    return section;
}

}  // namespace

void ImportReportStdInterface(const QString& indexText, const QString& folder, int year,
                              Database& database) {
    // What the check before the question refuses is refused here too, before any file is read;
    // the reports are read as it passed them.
    const std::optional<ReportSection> section = CheckReportSection(indexText, folder);
    if (!section) return;
    int no = 0;
    for (const ReportEntry& report : section->reports) {
        // The reports are numbered in the order of the index, whatever their files are called.
        ImportReportFile(StdInterfaceFolderPath(folder, report.fileName), ++no, report.name,
                         *section, year, database);
    }
}

void CheckReportStdInterface(const QString& indexText, const QString& folder) {
    CheckReportSection(indexText, folder);
}
