#pragma once
// What a benchmark whose questions are asked of fresh processes reads from its command line: the
// sizes (its words, default and smallest given), --runs, --dir (where the files prepared for each
// size are kept, a temporary folder when not given) and --other (a build of the program from
// another commit, with its own copy of the benchmark, that answers as a further side).
//
//     const bench::FreshRunOptions options(argc, argv, {1000, 10000}, 5, 10);
//     for (int size : options.sizes) Measure(options.dir + "/" + size, options.runs, ...);
//     if (!options.other.empty()) ... the other side runs options.other

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/CommandLine.h"

namespace bench {

class FreshRunOptions {
public:
    FreshRunOptions(int argc, char** argv, std::vector<int> defaultSizes, int defaultRuns,
                    int smallest) {
        const CommandLine line(argc, argv);
        for (const std::string& word : line.Words())
            sizes.push_back(std::max(smallest, std::atoi(word.c_str())));
        if (sizes.empty()) sizes = std::move(defaultSizes);
        runs = std::max(1, line.Number("--runs", defaultRuns));
        dir = QString::fromLocal8Bit(line.Text("--dir").c_str());
        if (dir.isEmpty()) dir = temporary_.path();
        other = line.Text("--other");
        self = QCoreApplication::applicationFilePath().toStdString();
    }

    std::vector<int> sizes;
    int runs = 1;
    QString dir;
    std::string other;  // empty without --other
    std::string self;   // this program

private:
    QTemporaryDir temporary_;
};

}  // namespace bench
