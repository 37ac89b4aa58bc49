// Ledger fetches within one report calculation run (F5 without its dialog): a 900 x 60
// sub-table whose every cell fetches a ledger figure from a year data file of 1,000,000 posted
// lines under 2,900 accounts (290 parents of 9 sub-accounts). Rows are the 290 parents and 610
// sub-accounts; the columns ask for balances at every month's end, debit and credit turnovers
// of every month, balances at the quarters' starts and ends, net movements of the quarters,
// quantities, fetch flags and side balances; in the first 30 rows six columns ask for transfers
// ("tl", "tll", "k") and entry-type sums ("tp", "tpp") instead. Each cell holds one formula as a
// report holds it (month and file arguments included, the file through #z).
//
// Our side is the run as the program makes it, answering from sums read once per account. The
// other side is the same run with every fetch querying the file (the way each call reads on its
// own); both run alternately, each run's values are compared cell for cell, and each figure is
// the median of the runs, wall time first, then the processor time of the whole process (the
// run reads the file on a second thread). The targets: at least 50,000 fetches a second, the
// whole report under 2 s.
//
// The same comparison for the other callers that fetch many figures in one run: the report audit
// (F7) of the same report, whose every cell's audit formula is the cell's fetch formula (the
// verdicts compared), and a voucher computed from an entry template of four lines per parent
// account, each standing for the parent's sub-accounts and fetching five figures of each (the
// voucher lines compared). Their per-call sides run once, their run sides as often as the
// report's. Last, the memory the run keeps per posted line (what the heap holds once the lines
// are read, against before).
//
//     fetch_run_bench [lines [runs [ours]]]   default 1000000 and 5; "ours" runs our side only
//                                             (for a profile: nothing compared, no target)
//     fetch_run_bench lines runs rows         a report of fewer rows, for a quick run

#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "bench/ledger/PostedLines.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/ProcessUsage.h"
#include "ledger/ZwDataType.h"
#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/templates/model/TemplateVoucher.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "report/BbDataType.h"
#include "report/audit/ReportAuditRun.h"
#include "report/calculation/ReportCalcRun.h"
#include "report/document/VoduDoc.h"
#include "shell/app/AccountsApp.h"

namespace {

// The report's rows: 900, fewer for a quick run.
int g_rows = 900;
constexpr int kColumns = 60;
constexpr PostedChart kChart{290, 9};
constexpr int kTransferRows = 30;

// The account of a row and the one its transfers go to or come from.
QString Account(int row) {
    if (row < kChart.parents) return kChart.Parent(row);
    const int leaf = row - kChart.parents;
    return kChart.Leaf(leaf % kChart.parents, 1 + leaf / kChart.parents);
}

QString Partner(int row) {
    if (row < kChart.parents) return kChart.Parent((row + 1) % kChart.parents);
    const int leaf = row - kChart.parents;
    return kChart.Leaf((leaf + 1) % kChart.parents, 1 + leaf / kChart.parents);
}

QString Formula(int column, int row) {
    const QString a = Account(row);
    const QString b = Partner(row);
    const auto of = [&](const char* name, const QString& month) {
        return QStringLiteral("%1(%2,%3)").arg(QLatin1String(name), a, month);
    };
    const QString quarter = QStringLiteral("\"%1:%2\"");
    if (column < 12) return of("yjm", QString::number(column + 1));
    if (column < 24) return of("fj", QString::number(column - 11));
    if (column < 36) return of("fd", QString::number(column - 23));
    if (column < 40) return of("yjc", QString::number((column - 36) * 3 + 1));
    if (column < 44) {
        const int first = (column - 40) * 3 + 1;
        return of("nj", quarter.arg(first).arg(first + 2));
    }
    if (column < 48) return of("ydm", QString::number((column - 44) * 3 + 3));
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

struct Side {
    Side(const char* sideName, bool queriesPerCall) : name(sideName), perCall(queriesPerCall) {}

    const char* name;
    bool perCall;
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> faults;
    std::vector<double> resident;  // the process's resident memory after each run, MB

    // Starts timing one run.
    void Start() {
        cpuStart_ = bench::ProcessSeconds();
        faultsStart_ = bench::PageFaults();
        start_ = std::chrono::steady_clock::now();
    }
    void Stop() {
        wall.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
        cpu.push_back(bench::ProcessSeconds() - cpuStart_);
        faults.push_back(bench::PageFaults() - faultsStart_);
        resident.push_back(bench::ResidentMb());
    }
    // Wall and processor time, page faults (medians) and the resident memory after each run.
    void Print(double calls) const {
        std::printf("  %-20s %9.3f s  (cpu %8.3f s)  %10.0f fetches/s  %8.0f faults  after runs:",
                    name, bench::Median(wall), bench::Median(cpu), calls / bench::Median(wall),
                    bench::Median(faults));
        for (const double mb : resident) std::printf(" %.0f", mb);
        std::printf(" MB\n");
    }

    double cpuStart_ = 0;
    double faultsStart_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// The process's memory at the end of a part of the benchmark.
void PrintMemory(const char* after) {
    std::printf("  process memory after %s: peak %.0f MB, now %.0f MB\n", after,
                bench::PeakResidentMb(), bench::ResidentMb());
}

// The entry template: four lines per parent account, each expanding to the parent's sub-accounts
// and fetching five figures of each in its amount.
constexpr int kTemplateLinesPerParent = 4;
// The parents the template covers: all of them for the whole report, a share for fewer rows.
int TemplateParents() {
    return std::max(1, kChart.parents * g_rows / 900);
}
constexpr int kTemplateFetches = 5;

QString TemplateAmount(int line) {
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
void AddChartAndTemplate(platform::db::Database& db, const CVariableSet& reportVariables) {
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
            const QString code = c == 0 ? kChart.Parent(p) : kChart.Leaf(p, c);
            account.BindText(1, code);
            account.BindText(2, QStringLiteral("科目") + code);
            account.BindLong(3, c == 0 ? 1 : 2);
            account.Execute();
        }
    db.Execute(QStringLiteral("Insert Into AutDir(N,NA,bz) Values(1,'取数','0')"));
    platform::db::PreparedStatement line(
        db, QStringLiteral("Insert Into AutCer(N,RN,MRY,KNO,F,FML,FMLNU) "
                           "Values(1,?,'pk()',?,?,?,'0')"));
    for (int p = 0; p < TemplateParents(); ++p)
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
    for (int i = 0; i < lines.GetSize(); ++i)
        texts << QStringLiteral("%1 %2 %3 %4")
                     .arg(lines[i].KNO)
                     .arg(lines[i].F)
                     .arg(lines[i].MY, 0, 'f', 2)
                     .arg(lines[i].NU);
    return texts;
}

// The bytes the process holds: the heap's and those of the large arrays mapped on their own,
// which the heap does not count.
double HeldBytes() {
    return bench::ResidentMb() * 1024 * 1024;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/fetch-run-bench-XXXXXX"));
    const QByteArray homePath = home.path().toLocal8Bit();
    setenv("HOME", homePath.constData(), 1);
    setenv("XDG_CONFIG_HOME", (homePath + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (homePath + "/.local/share").constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int total = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 1000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool oursOnly = argc > 3 && std::strcmp(argv[3], "ours") == 0;
    if (argc > 3 && !oursOnly) g_rows = std::clamp(std::atoi(argv[3]), 1, 900);

    CAccountsApp app({[] { return std::make_unique<CZwDataType>(); },
                      [] { return std::make_unique<CBbDataType>(); }});
    app.SetProductIdentity();
    app.RegisterDataTypes();

    const QString folder = home.path() + QStringLiteral("/2007");
    QDir().mkpath(folder + QStringLiteral("/本表"));
    const QString path = home.path() + QStringLiteral("/2007.kvd");
    // Writing a million lines takes a while: the year file is made once and kept under the
    // temporary folder for later runs (the same lines for the same arguments).
    const QString kept = QDir::tempPath() + QStringLiteral("/fetch_run_bench-%1-v1.kvd").arg(total);
    if (!QFileInfo::exists(kept)) {
        // Written under a name of this process's own: two runs at once each make their copy.
        const QString making =
            kept + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
        QFile::remove(making);
        auto db = platform::db::Database::Create(making);
        CreateLedgerTables(*db);
        FillPostedLines(*db, total, kChart);
        // Entry type n: debits of parent n-1 against credits of parent n.
        for (int p = 0; p < kChart.parents; ++p) {
            EntryTypeRecord type;
            type.code = QStringLiteral("%1").arg(p + 1, 4, 10, QChar(u'0'));
            type.name = QStringLiteral("类型%1").arg(p + 1);
            type.debit = kChart.Parent(p);
            type.credit = kChart.Parent((p + 1) % kChart.parents);
            InsertEntryType(type, *db);
        }
        db.reset();
        QFile::rename(making, kept);
    }
    QFile::copy(kept, path);

    const CVariable file(QStringLiteral("#z"), QStringLiteral("\"%1\"").arg(path), CVariable::kText,
                         QStringLiteral("年度文件"));
    {
        CVariableSet variables;
        variables.variables.Add(file);
        auto db = platform::db::Database::Open(path);
        AddChartAndTemplate(*db, variables);
    }

    CVoduData report;
    report.nRowNum = g_rows;
    report.nColNum = kColumns;
    report.SizeArrays();
    for (int row = 0; row < g_rows; ++row)
        for (int column = 0; column < kColumns; ++column)
            report.cellText[report.CellIndex(column, row)] =
                CVoduData::SetLayer(QString(), 1, Formula(column, row));
    report.variables.variables.Add(file);

    const auto makeDoc = [&](CVoduDoc& doc) {
        doc.GetData() = report;
        // The variables are not part of the copy.
        doc.GetData().variables = report.variables;
        doc.bSubTable = 1;
        doc.pathName = folder + QStringLiteral("/本表.QXR");
        doc.subPathName = folder + QStringLiteral("/本表/1.BSJ");
        doc.SetEditLayer(1);
    };

    std::printf(
        "fetch_run_bench: report calculation of a %d x %d sub-table, every cell a ledger fetch, "
        "over %d posted lines under %d accounts; median of %d interleaved runs of each side\n",
        g_rows, kColumns, total, kChart.parents * (kChart.children + 1), runs);
    Side sides[] = {{"run sums (ours)", false}, {"query per call", true}};
    QList<QString> reference;
    int failures = 0;
    int mismatches = 0;
    for (int i = 0; i < runs; ++i) {
        // Alternate which side goes first, so that neither always finds the cache warm.
        for (int s = 0; s < 2; ++s) {
            Side& side = sides[(i + s) % 2];
            if (oursOnly && side.perCall) continue;
            CVoduDoc doc;
            makeDoc(doc);
            side.Start();
            CReportCalcRun run;
            run.Prepare(doc);
            if (side.perCall) run.m_calc.EndFetchRun();
            // Pausing at failures lets them be counted; a run without any goes through at once.
            int failed = 0;
            for (run.Run(true); !run.IsFinished(); run.Run(true)) {
                if (failed++ < 3 && i == 0)
                    std::printf("  %s: %s fails: %s\n", side.name, qPrintable(run.m_strFormula),
                                qPrintable(run.m_strHint));
                if (!run.Advance()) break;
                run.LoadCell();
            }
            side.Stop();
            failures += failed;
            if (reference.isEmpty()) {
                reference = run.Values();
                continue;
            }
            for (qsizetype cell = 0; cell < reference.size(); ++cell) {
                if (run.Values()[cell] == reference[cell]) continue;
                if (mismatches++ < 5)
                    std::printf(
                        "  %s differs in %s: %s against %s\n", side.name,
                        qPrintable(report.cellText[cell].isEmpty()
                                       ? QString()
                                       : Formula(int(cell % kColumns), int(cell / kColumns))),
                        qPrintable(run.Values()[cell]), qPrintable(reference[cell]));
            }
        }
    }
    const double cells = double(g_rows) * kColumns;
    for (const Side& side : sides)
        if (!side.wall.empty()) side.Print(cells);
    PrintMemory("the report calculations");
    if (!oursOnly) {
        const double ours = bench::Median(sides[0].wall);
        std::printf("  target: >= 50000 fetches/s: %.0f %s; report under 2 s: %.3f s %s\n",
                    cells / ours, cells / ours >= 50000 ? "met" : "NOT met", ours,
                    ours < 2 ? "met" : "NOT met");
        std::printf("  per call / run sums: %.1f times the time\n",
                    bench::Median(sides[1].wall) / ours);
        std::printf("  failed cells: %d; cells differing between the sides: %d of %d\n", failures,
                    mismatches, int(cells) * (2 * runs - 1));
    }

    // The audit of the same report: every cell's audit formula is its fetch formula.
    for (int row = 0; row < g_rows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            QString& text = report.cellText[report.CellIndex(column, row)];
            text = CVoduData::SetLayer(text, 2, Formula(column, row));
        }
    std::printf("report audit (F7) of the same report, every cell's audit formula its fetch:\n");
    Side audits[] = {{"audit run (ours)", false}, {"audit per call", true}};
    QList<QStringList> auditReference;
    int auditMismatches = 0;
    for (int i = 0; i < runs + 1; ++i) {
        // The per-call side once, in the middle of ours.
        const bool perCall = i == runs / 2;
        if (perCall && oursOnly) continue;
        Side& side = audits[perCall ? 1 : 0];
        CVoduDoc doc;
        makeDoc(doc);
        side.Start();
        CReportAuditRun audit;
        audit.Prepare(doc);
        if (perCall) audit.m_calc.EndFetchRun();
        audit.Run(false);
        side.Stop();
        if (audit.m_rows.size() != qsizetype(cells)) ++auditMismatches;
        if (auditReference.isEmpty()) {
            auditReference = audit.m_rows;
            for (const QStringList& row : audit.m_rows)
                if (row.value(2).startsWith(QStringLiteral("公式错误")) && failures++ < 3)
                    std::printf("  audit: %s fails: %s\n", qPrintable(row.value(3)),
                                qPrintable(row.value(2)));
        } else if (audit.m_rows != auditReference) {
            ++auditMismatches;
        }
    }

    // A voucher from the entry template.
    auto templateDb = platform::db::Database::Open(path);
    std::printf(
        "entry-template voucher: %d template lines making %d voucher lines, %d fetches each:\n",
        TemplateParents() * kTemplateLinesPerParent,
        TemplateParents() * kChart.children * kTemplateLinesPerParent, kTemplateFetches);
    Side vouchers[] = {{"template run (ours)", false}, {"template per call", true}};
    QStringList voucherReference;
    int voucherMismatches = 0;
    int voucherLines = 0;
    int templateFailures = 0;
    for (int i = 0; i < runs + 1; ++i) {
        const bool perCall = i == runs / 2;
        if (perCall && oursOnly) continue;
        Side& side = vouchers[perCall ? 1 : 0];
        side.Start();
        CTemplateVoucherRun voucher(*templateDb, QStringLiteral("1"), 2007, 12, 31);
        if (voucher.Start({}) != CTemplateVoucherRun::kStarted) {
            std::printf("  the template does not start\n");
            return 1;
        }
        if (perCall) voucher.Calculator().EndFetchRun();
        voucher.Step(false);
        side.Stop();
        const QStringList texts = VoucherTexts(voucher.Result());
        voucherLines = int(texts.size());
        if (voucherReference.isEmpty())
            voucherReference = texts;
        else if (texts != voucherReference)
            ++voucherMismatches;
    }
    // The voucher has lines (those of accounts without posted lines come out zero at a small
    // size).
    const int templateLines = TemplateParents() * kChart.children * kTemplateLinesPerParent;
    std::printf("  the voucher has %d lines of %d\n", voucherLines, templateLines);
    if (voucherLines == 0) templateFailures = 1;
    const double templateCalls = double(templateLines) * kTemplateFetches;
    for (const auto& [name, calls, twoSides] :
         {std::tuple{"audit", cells, &audits}, std::tuple{"template", templateCalls, &vouchers}}) {
        for (const Side& side : *twoSides)
            if (!side.wall.empty()) side.Print(calls);
        const double ours = bench::Median((*twoSides)[0].wall);
        std::printf("  %s target: >= 50000 fetches/s: %.0f %s\n", name, calls / ours,
                    calls / ours >= 50000 ? "met" : "NOT met");
    }
    std::printf("  audits differing: %d; vouchers differing: %d\n", auditMismatches,
                voucherMismatches);
    PrintMemory("the three runs");

    // What the run keeps once it has read the posted lines.
    double retained = 0;
    {
        CCaculateChild calculator;
        calculator.m_variables = report.variables;
        calculator.PrepareEvaluation();
        malloc_trim(0);
        const double before = HeldBytes();
        calculator.BeginFetchRun();
        QString result;
        int type = 0;
        calculator.Calculate(result, type, Formula(0, 0));
        calculator.Calculate(result, type,
                             QStringLiteral("tl(%1,%2,12)").arg(Account(0), Partner(0)));
        retained = HeldBytes() - before;
        calculator.EndFetchRun();
    }
    std::printf("memory the run keeps: %.1f MB, %.1f bytes per posted line\n", retained / 1e6,
                retained / total);
    return failures || mismatches || auditMismatches || voucherMismatches || templateFailures ? 1
                                                                                              : 0;
}
