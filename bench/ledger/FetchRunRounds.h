#pragma once
// fetch_run_bench's questions asked of fresh processes, as a user meets them: each process opens
// the year file, asks one question (the report calculation, the audit or the template's voucher)
// run after run on our side, and ends. The process is measured from outside (wall, user and
// system time, page faults, peak resident memory) and each of its runs from inside (wall and
// processor time, page faults, resident memory after the run, its run gone). With --other, builds
// of other commits (each its own copy of this benchmark) answer the same questions on the same
// file, the builds taking turns within every round; their answers are compared with ours.
//
//     fetch_run_bench --rounds N [--lines N] [--runs N] [--rows N] [--file PATH]
//                     [--questions f5,audit,template] [--other LABEL=PROGRAM]...
//
// Defaults: 1,000,000 lines, 5 runs a process, 900 rows, all three questions. The year file the
// questions are asked of is made at PATH (default: a temporary folder) unless it exists there,
// for the lines and rows it was made with. Each figure is the median over the rounds; a run's
// figures are the median over the runs of every round, the first runs of the processes apart
// from the later ones. Run it under `taskset -c 0,1` to ask on two processors. The child side of
// a round is `fetch_run_bench --child QUESTION FILE ROWS RUNS`.

#include <QString>
#include <string>
#include <vector>

// Runs the rounds or, with --child first, one child; the process's exit code.
int FetchRunRounds(const QString& home, const std::vector<std::string>& arguments);
