/*
 * Builds a ledger year and a report whose cells fetch figures from it, then runs the report
 * calculation, the audit or the entry template on them. KeptPostedYear makes the slow part once.
 * Prepare copies that file, adds chart and template, and calls Use, which also serves alone for a
 * file prepared earlier and fills the report in memory. Doc hands out copies of that report for
 * RunReport and RunAudit, while RunTemplate reads the file through a connection the object keeps.
 * One chart constant serves posted lines, formulas and template, so their account codes agree.
 */
#include "bench/ledger/FetchRunYear.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "bench/ledger/PostedLines.h"
#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/templates/model/TemplateVoucher.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "report/audit/ReportAuditRun.h"
#include "report/calculation/ReportCalcRun.h"
#include "report/document/VoduDoc.h"

namespace {

constexpr PostedChart kChart{kFetchRunParents, kFetchRunChildren};
// With 900 rows the transfers fill columns 54 to 59 of 30 rows, 180 of 54,000 cells. Being fewer
// than the 290 parents, these rows compare parent accounts, not leaves.
constexpr int kTransferRows = 30;

// The account of a row and the one its transfers go to or come from.
QString Account(int row) {
    // The parents come first, then child 1 of every parent, then child 2: row 290 gives 1001-01,
    // and row 899 has leaf 609, so child 3 of parent 29. Rows up to 2,899 stay within the chart.
    if (row < kChart.parents) return kChart.Parent(row);
    const int leaf = row - kChart.parents;
    return kChart.Leaf(leaf % kChart.parents, 1 + leaf / kChart.parents);
}

QString Partner(int row) {
    // The neighbouring parent, or the same child under it; the modulo leads from parent 289 back
    // to parent 0.
    if (row < kChart.parents) return kChart.Parent((row + 1) % kChart.parents);
    const int leaf = row - kChart.parents;
    return kChart.Leaf((leaf + 1) % kChart.parents, 1 + leaf / kChart.parents);
}

// The entry template: four lines per parent account, each expanding to the parent's sub-accounts
// and fetching five figures of each in its amount.
constexpr int kTemplateLinesPerParent = 4;
// The parents the template covers: all of them for the whole report, a share for fewer rows.
int TemplateParents(int rows) {
    // Multiplying first keeps the fraction: 100 rows give 290 * 100 / 900 = 32 parents, while 100
    // / 900 alone would be 0. Up to 900 rows the result stays within the chart.
    return std::max(1, kChart.parents * rows / kFetchRunRows);
}

QString TemplateAmount(int line) {
    // Each case has to hold exactly five fetches, the number kTemplateFetches gives to callers.
    switch (line % kTemplateLinesPerParent) {
        case 0:
            return QStringLiteral("yjm(pk(),12)-yjc(pk(),1)+fj(pk(),6)-fd(pk(),6)+nj(pk(),3)");
        case 1:
            return QStringLiteral(
                "ydm(pk(),12)+fd(pk(),\"1:3\")-fj(pk(),\"4:6\")+nd(pk(),9)+YJM(pk(),7)");
        case 2:
            return QStringLiteral(
                "tjm(pk(),12)+tdm(pk(),6)+fj2(pk(),\"1:12\")+ydc(pk(),4)+yjm1(pk(),11)");
        default:
            return QStringLiteral(
                "FJ(pk(),12)+FD(pk(),1)+nj(pk(),\"7:9\")+yjc(pk(),10)+"
                "fd13(pk(),\"1:12\")");
    }
}

// The chart, the template and the ledger's variables (#z naming the file), in one transaction.
void AddChartAndTemplate(platform::db::Database& db, const CVariableSet& reportVariables,
                         int rows) {
    db.Execute(
        QStringLiteral("CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP "
                       "CHAR(200),SNOTE CHAR(60),NTYPE LONG)"));
    platform::db::Transaction transaction(db);
    CVariableSet variables = reportVariables;
    variables.nSoft = 1;
    variables.nNo = 0;
    variables.Save(db);
    platform::db::PreparedStatement account(
        db, QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values(?,?,?)"));
    for (int p = 0; p < kChart.parents; ++p)
        for (int c = 0; c <= kChart.children; ++c) {
            // Child 0 stands for the parent itself, so each parent adds ten rows, 2,900 in all.
            const QString code = c == 0 ? kChart.Parent(p) : kChart.Leaf(p, c);
            account.BindText(1, code);
            account.BindText(2, QStringLiteral("科目") + code);
            account.BindLong(3, c == 0 ? 1 : 2);
            account.Execute();
        }
    // N 1 ties together this row, the AutCer lines below and the template number RunTemplate asks
    // for.
    db.Execute(QStringLiteral("Insert Into AutDir(N,NA,bz) Values(1,'取数','0')"));
    platform::db::PreparedStatement line(
        db, QStringLiteral("Insert Into AutCer(N,RN,MRY,KNO,F,FML,FMLNU) "
                           "Values(1,?,'pk()',?,?,?,'0')"));
    for (int p = 0; p < TemplateParents(rows); ++p)
        for (int l = 0; l < kTemplateLinesPerParent; ++l) {
            line.BindLong(1, p * kTemplateLinesPerParent + l + 1);
            line.BindText(2, kChart.Parent(p));
            line.BindLong(3, l % 2 ? -1 : 1);
            line.BindText(4, TemplateAmount(l));
            line.Execute();
        }
    transaction.Commit();
}

QStringList VoucherTexts(const CVoucherLineArray& lines) {
    QStringList texts;
    // The texts keep the order of the lines, so comparing two lists compares the order too;
    // amounts count only to two decimals.
    for (int i = 0; i < lines.GetSize(); ++i)
        texts << QStringLiteral("%1 %2 %3 %4")
                     .arg(lines[i].KNO)
                     .arg(lines[i].F)
                     .arg(lines[i].MY, 0, 'f', 2)
                     .arg(lines[i].NU);
    return texts;
}

}  // namespace

QString KeptPostedYear(int total) {
    const QString kept = QDir::tempPath() + QStringLiteral("/fetch_run_bench-%1-v1.kvd").arg(total);
    // An existing file is returned unopened. When the generated data changes, the name has to
    // change as well, or the old lines stay in use.
    if (QFileInfo::exists(kept)) return kept;
    // Written under a name of this process's own: two runs at once each make their copy.
    const QString making = kept + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
    // Clears what an earlier process with the same id may have left.
    QFile::remove(making);
    auto db = platform::db::Database::Create(making);
    CreateLedgerTables(*db);
    FillPostedLines(*db, total, kChart);
    // Entry type n: debits of parent n-1 against credits of parent n.
    for (int p = 0; p < kChart.parents; ++p) {
        EntryTypeRecord type;
        // Codes are padded to four digits, 0001 to 0290; the last one debits parent 289 and
        // credits parent 0.
        type.code = QStringLiteral("%1").arg(p + 1, 4, 10, QChar(u'0'));
        type.name = QStringLiteral("类型%1").arg(p + 1);
        type.debit = kChart.Parent(p);
        type.credit = kChart.Parent((p + 1) % kChart.parents);
        InsertEntryType(type, *db);
    }
    // The database is closed before the file moves, and the kept name is given only after all rows
    // are written.
    db.reset();
    // QFile::rename does not replace an existing file: if another process finished first, its copy
    // stays and is the one returned.
    QFile::rename(making, kept);
    return kept;
}

// The column picks function and period, the row picks the account. Columns 0 to 47 spread six
// functions over the year, 48 to 53 hold one fixed fetch each, and 54 to 59 depend on the row as
// well.
QString FetchRunFormula(int column, int row) {
    const QString a = Account(row);
    const QString b = Partner(row);
    const auto of = [&](const char* name, const QString& month) {
        return QStringLiteral("%1(%2,%3)").arg(QLatin1String(name), a, month);
    };
    const QString quarter = QStringLiteral("\"%1:%2\"");
    if (column < 12) return of("yjm", QString::number(column + 1));
    if (column < 24) return of("fj", QString::number(column - 11));
    if (column < 36) return of("fd", QString::number(column - 23));
    // Columns 36 to 39 ask for months 1, 4, 7 and 10.
    if (column < 40) return of("yjc", QString::number((column - 36) * 3 + 1));
    if (column < 44) {
        // Column 41 gives first = 4 and the range "4:6"; the four columns cover the year without
        // overlap.
        const int first = (column - 40) * 3 + 1;
        return of("nj", quarter.arg(first).arg(first + 2));
    }
    if (column < 48) return of("ydm", QString::number((column - 44) * 3 + 3));
    // Types count from 1 and rows from 0: row 0 asks for type 1, which KeptPostedYear sets up
    // between 1001 and 1008, the same pair as a and b.
    const QString type = QStringLiteral("\"%1\"").arg(row % kChart.parents + 1);
    switch (column) {
        case 48:
            return of("YJM", QStringLiteral("12"));
        case 49:
            return of("yjm1", QStringLiteral("12"));
        case 50:
            return of("fj2", QStringLiteral("\"1:12\""));
        case 51:
            return of("tjm", QStringLiteral("12"));
        case 52:
            return of("tdm", QStringLiteral("12"));
        case 53:
            return of("tjc", QStringLiteral("7"));
        default:
            break;
    }
    // Transfers read every voucher between two accounts: a report asks for them in a few rows.
    if (row >= kTransferRows) {
        switch (column) {
            case 54:
                return of("ydc", QStringLiteral("12"));
            case 55:
                return of("fd", QStringLiteral("\"1:12\""));
            case 56:
                return of("nd", QStringLiteral("\"4:6\""));
            case 57:
                return of("YJC", QStringLiteral("7"));
            case 58:
                return of("FJ", QStringLiteral("\"1:12\""));
            default:
                return of("nj", QStringLiteral("\"1:12\""));
        }
    }
    switch (column) {
        case 54:
            return QStringLiteral("tl(%1,%2,12)").arg(a, b);
        case 55:
            return QStringLiteral("tl(%1,%2,\"1:12\")").arg(a, b);
        case 56:
            return QStringLiteral("tll(%1,%2,6)").arg(a, b);
        case 57:
            return QStringLiteral("k(%1,%2,3)").arg(a, b);
        case 58:
            return QStringLiteral("tp(%1,12)").arg(type);
        default:
            return QStringLiteral("tpp(%1,\"1:12\")").arg(type);
    }
}

FetchRunYear::FetchRunYear(const QString& home, int rows)
    : folder_(home + QStringLiteral("/2007")),
      path_(home + QStringLiteral("/2007.kvd")),
      rows_(rows) {
    QDir().mkpath(folder_ + QStringLiteral("/本表"));
}

// Defined here, where Database is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
FetchRunYear::~FetchRunYear() = default;

void FetchRunYear::Prepare(const QString& kept, const QString& at) {
    if (!at.isEmpty()) path_ = at;
    // QFile::copy does not overwrite, so an older file has to go first. The target must therefore
    // not be the kept file itself.
    QFile::remove(path_);
    QFile::copy(kept, path_);
    // Comes before the variables are filled, because it sets file_ to the new path.
    Use(path_);
    CVariableSet variables;
    variables.variables.Add(file_);
    auto db = platform::db::Database::Open(path_);
    AddChartAndTemplate(*db, variables, rows_);
}

// Sets up memory only; the file is neither opened nor checked here. Call it before the first
// RunTemplate, whose connection stays with the path of that moment.
void FetchRunYear::Use(const QString& prepared) {
    path_ = prepared;
    file_ = CVariable(QStringLiteral("#z"), QStringLiteral("\"%1\"").arg(path_), CVariable::kText,
                      QStringLiteral("年度文件"));
    // Starting from an empty sheet drops the cells and variables of an earlier call, so #z is not
    // added twice.
    report_ = CVoduData();
    report_.nRowNum = rows_;
    report_.nColNum = kFetchRunColumns;
    report_.SizeArrays();
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < kFetchRunColumns; ++column)
            report_.cellText[report_.CellIndex(column, row)] =
                CVoduData::SetLayer(QString(), 1, FetchRunFormula(column, row));
    report_.variables.variables.Add(file_);
}

int FetchRunYear::TemplateLines() const {
    // With 900 rows this is 290 * 9 * 4 = 10,440 lines.
    return TemplateParents(rows_) * kChart.children * kTemplateLinesPerParent;
}

std::unique_ptr<CVoduDoc> FetchRunYear::Doc(bool audit) const {
    auto doc = std::make_unique<CVoduDoc>();
    doc->GetData() = report_;
    // The variables are not part of the copy.
    doc->GetData().variables = report_.variables;
    if (audit) {
        CVoduData& data = doc->GetData();
        for (int row = 0; row < rows_; ++row)
            for (int column = 0; column < kFetchRunColumns; ++column) {
                QString& text = data.cellText[data.CellIndex(column, row)];
                text = CVoduData::SetLayer(text, 2, FetchRunFormula(column, row));
            }
    }
    doc->bSubTable = 1;
    doc->pathName = folder_ + QStringLiteral("/本表.QXR");
    doc->subPathName = folder_ + QStringLiteral("/本表/1.BSJ");
    doc->SetEditLayer(1);
    return doc;
}

QList<QString> FetchRunYear::RunReport(const CVoduDoc& doc, bool perCall, int& failures,
                                       const char* name, bool print) {
    CReportCalcRun run;
    run.Prepare(doc);
    // The fetch run is ended before the first cell is calculated, so that no fetch is answered
    // from it.
    if (perCall) run.m_calc.EndFetchRun();
    // Pausing at failures lets them be counted; a run without any goes through at once.
    int failed = 0;
    // Run(true) returns at a failing cell or at the end. A failure is counted, Advance steps past
    // the cell and LoadCell takes up the next; if the failing cell was the last, Advance returns
    // false and the loop ends with it counted.
    for (run.Run(true); !run.IsFinished(); run.Run(true)) {
        // The increment stands left of the && so that failures count even when nothing is printed.
        if (failed++ < 3 && print)
            std::printf("  %s: %s fails: %s\n", name, qPrintable(run.m_strFormula),
                        qPrintable(run.m_strHint));
        if (!run.Advance()) break;
        run.LoadCell();
    }
    // Adds to the caller's count, which can therefore gather several runs and has to start at a
    // set value.
    failures += failed;
    return run.Values();
}

QList<QStringList> FetchRunYear::RunAudit(const CVoduDoc& doc, bool perCall) {
    CReportAuditRun audit;
    audit.Prepare(doc);
    if (perCall) audit.m_calc.EndFetchRun();
    audit.Run(false);
    return audit.m_rows;
}

QStringList FetchRunYear::RunTemplate(bool perCall) {
    if (!templateDb_) templateDb_ = platform::db::Database::Open(path_);
    CTemplateVoucherRun voucher(*templateDb_, QStringLiteral("1"), 2007, 12, 31);
    if (voucher.Start({}) != CTemplateVoucherRun::kStarted) return {};
    // The calculator is switched only after a successful Start and before Step computes the lines.
    if (perCall) voucher.Calculator().EndFetchRun();
    voucher.Step(false);
    return VoucherTexts(voucher.Result());
}
