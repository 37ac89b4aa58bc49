/*
 * Measures how long report and voucher questions take in fresh processes, for this program and for
 * other builds of it, and checks that the builds give the same answers. The parent starts a
 * program with --child; the child asks one question several times and prints a "run" line per run
 * and a closing "answer" line. The parent parses that output, pools the figures by build into
 * medians and prints them, the running program serving as the reference. The two sides share
 * nothing but the argument order and the line formats, so a change to either must be made in both
 * and holds for other builds too.
 */
#include "bench/ledger/FetchRunRounds.h"

#include <sched.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "bench/ledger/FetchRunYear.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/ChildProcess.h"
#include "bench/support/ProcessUsage.h"
#include "report/document/VoduDoc.h"

namespace {

struct Question {
    const char* name;
    const char* what;
};
const Question kQuestions[] = {{"f5", "report calculation (F5)"},
                               {"audit", "report audit (F7)"},
                               {"template", "entry-template voucher"}};

// What the child tells of one run.
struct RunFigures {
    // The first three are differences over the run, while residentMb is a reading taken after it.
    double wall = 0, cpu = 0, faults = 0, residentMb = 0;
};

// One question asked of one process.
struct Asked {
    bench::ChildRun process;
    std::vector<RunFigures> runs;
    // Row count and digest as the child printed them; stays empty if the child ended before its
    // answer line.
    std::string answer;
};

// The question's answer as one text per cell, voucher line or audit row.
QStringList Answer(FetchRunYear& year, const std::string& question, bool first) {
    if (question == "template") return year.RunTemplate(false);
    // The document is made anew for each call and destroyed on return, so both fall within the
    // time AskQuestion measures.
    const std::unique_ptr<CVoduDoc> doc = year.Doc(question == "audit");
    if (question == "audit") {
        QStringList rows;
        // The separator keeps cell boundaries in the text: "ab","c" and "a","bc" would otherwise
        // join to the same row.
        for (const QStringList& row : FetchRunYear::RunAudit(*doc, false))
            rows << row.join(QChar(u'\x1f'));
        return rows;
    }
    int failures = 0;
    const QStringList values = FetchRunYear::RunReport(*doc, false, failures, "f5", first);
    // One failure empties the whole answer, which AskQuestion takes as a failed run.
    return failures ? QStringList() : values;
}

// The child: the question `runs` times; prints each run's figures and the answer's digest.
int AskQuestion(const QString& home, const std::string& question, const QString& file, int rows,
                int runs) {
    // Opening the year happens before the clocks start, so it counts in the process figures but
    // not in a run's.
    FetchRunYear year(home, rows);
    year.Use(file);
    QStringList first;
    for (int i = 0; i < runs; ++i) {
        // The wall clock is started last and read first, so the other readings and the printing
        // stay out of it.
        const double cpu = bench::ProcessSeconds();
        const double faults = bench::PageFaults();
        const auto start = std::chrono::steady_clock::now();
        const QStringList answer = Answer(year, question, i == 0);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Spawn reads this line back with sscanf, so the four fields must keep their order.
        std::printf("run %.6f %.6f %.0f %.1f\n", wall, bench::ProcessSeconds() - cpu,
                    bench::PageFaults() - faults, bench::ResidentMb());
        // An empty answer is a failed one: no cell or line failing gives none.
        if (answer.isEmpty()) return 1;
        // Later runs are compared with the first inside the child; a difference ends it before an
        // answer line is printed.
        if (i == 0)
            first = answer;
        else if (answer != first)
            return 1;
    }
    const QByteArray digest =
        QCryptographicHash::hash(first.join(QChar(u'\n')).toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    std::printf("answer %d %s\n", int(first.size()), digest.constData());
    return 0;
}

Asked Spawn(const std::string& program, const std::string& question, const QString& file, int rows,
            int runs) {
    Asked asked;
    asked.process =
        bench::RunChild({program, "--child", question, QFile::encodeName(file).toStdString(),
                         std::to_string(rows), std::to_string(runs)});
    // Lines that are neither a full set of four run figures nor an answer are skipped, so other
    // output does no harm. The 7 below is the length of "answer ".
    std::istringstream lines(asked.process.output);
    for (std::string line; std::getline(lines, line);) {
        RunFigures run;
        if (std::sscanf(line.c_str(), "run %lf %lf %lf %lf", &run.wall, &run.cpu, &run.faults,
                        &run.residentMb) == 4)
            asked.runs.push_back(run);
        else if (line.rfind("answer ", 0) == 0)
            asked.answer = line.substr(7);
    }
    return asked;
}

struct Program {
    std::string label;
    std::string path;
};

// The processors this process may run on, and the system's load now.
int Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process id 0 means the caller; a failed call is shown as 0 processors.
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

std::string Load() {
    std::ifstream file("/proc/loadavg");
    std::string one, five;
    // The first two fields are the load averages over one and five minutes.
    file >> one >> five;
    return one + " " + five;
}

// The first row comes from single runs, the second from whole processes, start-up included.
// MedianOf fills the struct by position, so the order of the fields matters.
struct Medians {
    double fetchesPerSecond, first, later, firstFaults, laterFaults;
    double wall, cpu, faults, peakMb;
};

// Runs are pooled over all rounds: 3 rounds of 5 runs give 15 times for the fetch rate, 3 first
// runs, 12 later ones and 3 processes.
Medians MedianOf(const std::vector<Asked>& asked, double calls) {
    std::vector<double> all, first, later, firstFaults, laterFaults, wall, cpu, faults, peak;
    for (const Asked& a : asked) {
        for (size_t i = 0; i < a.runs.size(); ++i) {
            all.push_back(a.runs[i].wall);
            (i == 0 ? first : later).push_back(a.runs[i].wall);
            (i == 0 ? firstFaults : laterFaults).push_back(a.runs[i].faults);
        }
        wall.push_back(a.process.wall);
        cpu.push_back(a.process.user + a.process.sys);
        faults.push_back(a.process.minorFaults + a.process.majorFaults);
        peak.push_back(a.process.peakMb);
    }
    // With one run per process there are no later runs; the first ones stand in, so that the
    // medians and the ratios have values.
    if (later.empty()) later = first, laterFaults = firstFaults;
    return {calls / bench::Median(all), bench::Median(first),       bench::Median(later),
            bench::Median(firstFaults), bench::Median(laterFaults), bench::Median(wall),
            bench::Median(cpu),         bench::Median(faults),      bench::Median(peak)};
}

// Prints one question's figures, a line per build and the others' times against ours; false
// when an answer differs from ours.
bool PrintQuestion(const Question& question, double calls, const std::vector<Program>& programs,
                   const std::vector<std::vector<Asked>>& asked) {
    std::printf("%s, %.0f fetches a run\n", question.what, calls);
    std::printf("  %-10s %9s %8s %8s %8s %8s | process %7s %7s %8s %7s | MB after each run\n",
                "build", "fetches/s", "first s", "later s", "faults1", "faults2+", "wall s",
                "cpu s", "faults", "peak MB");
    bool same = true;
    std::vector<Medians> medians;
    for (size_t k = 0; k < programs.size(); ++k) {
        const Medians m = MedianOf(asked[k], calls);
        medians.push_back(m);
        std::printf("  %-10s %9.0f %8.3f %8.3f %8.0f %8.0f | %15.2f %7.2f %8.0f %7.1f |",
                    programs[k].label.c_str(), m.fetchesPerSecond, m.first, m.later, m.firstFaults,
                    m.laterFaults, m.wall, m.cpu, m.faults, m.peakMb);
        // The memory after each run of the last round: flat from run to run, or growing.
        for (const RunFigures& run : asked[k].back().runs) std::printf(" %.0f", run.residentMb);
        std::printf("\n");
        // The yardstick is the first process of the first build, for that build's own later rounds
        // as well.
        for (const Asked& a : asked[k]) same = same && a.answer == asked[0][0].answer;
    }
    // Above 1 the other build is slower: 3.0 s against our 2.0 s prints 1.50.
    for (size_t k = 1; k < programs.size(); ++k)
        std::printf("  %s / %s: later runs %.2f times the time, first run %.2f, process %.2f\n",
                    programs[k].label.c_str(), programs[0].label.c_str(),
                    medians[k].later / medians[0].later, medians[k].first / medians[0].first,
                    medians[k].wall / medians[0].wall);
    std::printf("  answers (%s): %s\n", asked[0][0].answer.c_str(),
                same ? "the same from every build and process" : "DIFFER");
    return same;
}

int Rounds(const QString& home, const std::vector<std::string>& arguments) {
    int rounds = 1, lines = 1000000, runs = 5, rows = kFetchRunRows;
    std::vector<std::string> questions = {"f5", "audit", "template"};
    QString file;
    // This program must stay first, since PrintQuestion takes index 0 as the reference.
    std::vector<Program> programs = {
        {"this", QCoreApplication::applicationFilePath().toStdString()}};
    // Arguments are read as option and value pairs.
    for (size_t i = 0; i + 1 < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        const std::string& value = arguments[i + 1];
        if (option == "--rounds") {
            // atoi gives 0 for text that is no number, so such a value ends up at the lower limit,
            // here 1.
            rounds = std::max(1, std::atoi(value.c_str()));
        } else if (option == "--lines") {
            lines = std::max(1000, std::atoi(value.c_str()));
        } else if (option == "--runs") {
            runs = std::max(1, std::atoi(value.c_str()));
        } else if (option == "--rows") {
            rows = std::clamp(std::atoi(value.c_str()), 1, kFetchRunRows);
        } else if (option == "--questions") {
            // The list replaces the default questions. It only selects: the order asked is that of
            // kQuestions, and unknown names match nothing.
            questions.clear();
            std::istringstream list(value);
            for (std::string name; std::getline(list, name, ',');) questions.push_back(name);
        } else if (option == "--file") {
            file = QFile::decodeName(value.c_str());
        } else if (option == "--other") {
            // May be given repeatedly, each adding a build. The split is at the first equals sign:
            // "old=/x/bench" is labelled old, a bare path "other", and a path containing "=" needs
            // a label before it.
            const size_t equals = value.find('=');
            programs.push_back(equals == std::string::npos
                                   ? Program{"other", value}
                                   : Program{value.substr(0, equals), value.substr(equals + 1)});
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    FetchRunYear year(home, rows);
    // A file that exists is used as it stands; otherwise the year is prepared from the posted
    // lines. The children are then given year.Path().
    if (!file.isEmpty() && QFile::exists(file))
        year.Use(file);
    else
        year.Prepare(KeptPostedYear(lines), file);
    std::printf(
        "fetch_run_bench: each question asked of a fresh process, %d runs each, over %d posted "
        "lines; %d x %d report; median of %d rounds, the builds taking turns; %d processors, "
        "load %s\n",
        runs, lines, rows, kFetchRunColumns, rounds, Processors(), Load().c_str());
    bool same = true;
    for (const Question& question : kQuestions) {
        if (std::find(questions.begin(), questions.end(), question.name) == questions.end())
            continue;
        std::vector<std::vector<Asked>> asked(programs.size());
        for (int r = 0; r < rounds; ++r)
            for (size_t k = 0; k < programs.size(); ++k) {
                // The starting build moves on by one each round: with three builds the order is 0
                // 1 2, then 1 2 0, then 2 0 1, so that no build keeps the same place while the
                // machine's load changes.
                const size_t at = (size_t(r) + k) % programs.size();
                asked[at].push_back(
                    Spawn(programs[at].path, question.name, year.Path(), rows, runs));
            }
        const bool voucher = std::strcmp(question.name, "template") == 0;
        // The number of fetches in one run, which MedianOf divides by the median run time:
        // template lines times fetches per line, or one per report cell.
        const double calls = voucher ? double(year.TemplateLines()) * FetchRunYear::kTemplateFetches
                                     : double(year.Cells());
        // PrintQuestion stands on the left of && so that its figures are still printed after an
        // earlier question has differed.
        same = PrintQuestion(question, calls, programs, asked) && same;
        std::printf("  load %s\n", Load().c_str());
    }
    return same ? 0 : 1;
}

}  // namespace

// Child mode needs exactly the five arguments Spawn passes, in its order; "--child" with another
// even count reaches Rounds and is refused as an unknown option with status 2.
int FetchRunRounds(const QString& home, const std::vector<std::string>& arguments) {
    if (arguments.size() == 5 && arguments[0] == "--child")
        return AskQuestion(home, arguments[1], QFile::decodeName(arguments[2].c_str()),
                           std::atoi(arguments[3].c_str()), std::atoi(arguments[4].c_str()));
    return Rounds(home, arguments);
}
