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
// Each side's times include the end of its run, when what the run read is given up.
//
//     fetch_run_bench [lines [runs [ours]]]   default 1000000 and 5; "ours" runs our side only
//                                             (for a profile: nothing compared, no target)
//     fetch_run_bench lines runs rows         a report of fewer rows, for a quick run
//
// With --rounds, each question is asked of a fresh process instead, the builds taking turns
// (FetchRunRounds.h):
//
//     fetch_run_bench --rounds N [--lines N] [--runs N] [--questions f5,audit,template]
//                     [--other LABEL=PROGRAM]...

#include <malloc.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "bench/ledger/FetchRunRounds.h"
#include "bench/ledger/FetchRunYear.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/PrivateHome.h"
#include "bench/support/ProcessUsage.h"
#include "ledger/ZwDataType.h"
#include "report/BbDataType.h"
#include "report/calculator/CaculateChild.h"
#include "report/document/VoduDoc.h"
#include "shell/app/AccountsApp.h"

namespace {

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

// The bytes the process holds: the heap's and those of the large arrays mapped on their own,
// which the heap does not count.
double HeldBytes() {
    return bench::ResidentMb() * 1024 * 1024;
}

// Both sides of the report calculation, alternately; the number of failed cells and of cells
// differing between the sides.
std::pair<int, int> CompareReports(FetchRunYear& year, Side (&sides)[2], int runs, bool oursOnly) {
    QList<QString> reference;
    int failures = 0;
    int mismatches = 0;
    for (int i = 0; i < runs; ++i) {
        // Alternate which side goes first, so that neither always finds the cache warm.
        for (int s = 0; s < 2; ++s) {
            Side& side = sides[(i + s) % 2];
            if (oursOnly && side.perCall) continue;
            const std::unique_ptr<CVoduDoc> doc = year.Doc(false);
            side.Start();
            const QList<QString> values =
                FetchRunYear::RunReport(*doc, side.perCall, failures, side.name, i == 0);
            side.Stop();
            if (reference.isEmpty()) {
                reference = values;
                continue;
            }
            for (qsizetype cell = 0; cell < reference.size(); ++cell) {
                if (values[cell] == reference[cell]) continue;
                if (mismatches++ < 5)
                    std::printf("  %s differs in %s: %s against %s\n", side.name,
                                qPrintable(FetchRunFormula(int(cell % kFetchRunColumns),
                                                           int(cell / kFetchRunColumns))),
                                qPrintable(values[cell]), qPrintable(reference[cell]));
            }
        }
    }
    return {failures, mismatches};
}

// Our side of the audit as often as the report ran, the per-call side once in the middle of
// ours; the audits differing from the first.
int CompareAudits(FetchRunYear& year, Side (&audits)[2], int runs, bool oursOnly, int& failures) {
    QList<QStringList> reference;
    int mismatches = 0;
    for (int i = 0; i < runs + 1; ++i) {
        const bool perCall = i == runs / 2;
        if (perCall && oursOnly) continue;
        Side& side = audits[perCall ? 1 : 0];
        const std::unique_ptr<CVoduDoc> doc = year.Doc(true);
        side.Start();
        const QList<QStringList> rows = FetchRunYear::RunAudit(*doc, perCall);
        side.Stop();
        if (rows.size() != qsizetype(year.Cells())) ++mismatches;
        if (reference.isEmpty()) {
            reference = rows;
            for (const QStringList& row : rows)
                if (row.value(2).startsWith(QStringLiteral("公式错误")) && failures++ < 3)
                    std::printf("  audit: %s fails: %s\n", qPrintable(row.value(3)),
                                qPrintable(row.value(2)));
        } else if (rows != reference) {
            ++mismatches;
        }
    }
    return mismatches;
}

// The same for the template's voucher; the vouchers differing from the first, and -1 when the
// template makes no voucher.
int CompareVouchers(FetchRunYear& year, Side (&vouchers)[2], int runs, bool oursOnly) {
    QStringList reference;
    int mismatches = 0;
    for (int i = 0; i < runs + 1; ++i) {
        const bool perCall = i == runs / 2;
        if (perCall && oursOnly) continue;
        Side& side = vouchers[perCall ? 1 : 0];
        side.Start();
        const QStringList texts = year.RunTemplate(perCall);
        side.Stop();
        // The voucher has lines (those of accounts without posted lines come out zero at a
        // small size).
        if (texts.isEmpty()) return -1;
        if (reference.isEmpty())
            reference = texts;
        else if (texts != reference)
            ++mismatches;
    }
    std::printf("  the voucher has %d lines of %d\n", int(reference.size()), year.TemplateLines());
    return mismatches;
}

// What the run keeps once it has read the posted lines, in bytes.
double RetainedBytes(const FetchRunYear& year) {
    CCaculateChild calculator;
    calculator.m_variables = year.Variables();
    calculator.PrepareEvaluation();
    malloc_trim(0);
    const double before = HeldBytes();
    calculator.BeginFetchRun();
    QString result;
    int type = 0;
    calculator.Calculate(result, type, FetchRunFormula(0, 0));
    calculator.Calculate(result, type, FetchRunFormula(54, 0));
    const double retained = HeldBytes() - before;
    calculator.EndFetchRun();
    return retained;
}

// The comparison within this process.
int CompareInProcess(const QString& home, int total, int runs, int rows, bool oursOnly) {
    FetchRunYear year(home, rows);
    year.Prepare(KeptPostedYear(total));
    std::printf(
        "fetch_run_bench: report calculation of a %d x %d sub-table, every cell a ledger fetch, "
        "over %d posted lines under %d accounts; median of %d interleaved runs of each side\n",
        rows, kFetchRunColumns, total, kFetchRunAccounts, runs);
    Side sides[] = {{"run sums (ours)", false}, {"query per call", true}};
    auto [failures, mismatches] = CompareReports(year, sides, runs, oursOnly);
    const double cells = year.Cells();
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

    std::printf("report audit (F7) of the same report, every cell's audit formula its fetch:\n");
    Side audits[] = {{"audit run (ours)", false}, {"audit per call", true}};
    const int auditMismatches = CompareAudits(year, audits, runs, oursOnly, failures);
    std::printf(
        "entry-template voucher: %d template lines making %d voucher lines, %d fetches each:\n",
        year.TemplateLines() / kFetchRunChildren, year.TemplateLines(),
        FetchRunYear::kTemplateFetches);
    Side vouchers[] = {{"template run (ours)", false}, {"template per call", true}};
    const int voucherMismatches = CompareVouchers(year, vouchers, runs, oursOnly);
    if (voucherMismatches < 0) {
        std::printf("  the template does not start\n");
        return 1;
    }
    const double templateCalls = double(year.TemplateLines()) * FetchRunYear::kTemplateFetches;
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

    const double retained = RetainedBytes(year);
    std::printf("memory the run keeps: %.1f MB, %.1f bytes per posted line\n", retained / 1e6,
                retained / total);
    return failures || mismatches || auditMismatches || voucherMismatches ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::PrivateHome home("fetch-run-bench");
    QApplication qt(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    CAccountsApp app({[] { return std::make_unique<CZwDataType>(); },
                      [] { return std::make_unique<CBbDataType>(); }});
    app.SetProductIdentity();
    app.RegisterDataTypes();

    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0)
        return FetchRunRounds(home.path(), std::vector<std::string>(argv + 1, argv + argc));
    const int total = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 1000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool oursOnly = argc > 3 && std::strcmp(argv[3], "ours") == 0;
    const int rows =
        argc > 3 && !oursOnly ? std::clamp(std::atoi(argv[3]), 1, kFetchRunRows) : kFetchRunRows;
    return CompareInProcess(home.path(), total, runs, rows, oursOnly);
}
