#pragma once
// The year files a benchmark prepares once, in "<folder>/year/", and the fresh copies each
// measured run starts from, in "<folder>/run/": no run meets what an earlier one left beside its
// year file (an archive, a journal, a rebuilt file).
//
//   bench::FreshRunCopies(folder, {2007});      // then the child works on RunYearPath(folder,
//   2007)

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace bench {

inline QString PreparedYearPath(const QString& folder, int year) {
    return folder + QStringLiteral("/year/%1.kvd").arg(year);
}

inline QString RunYearPath(const QString& folder, int year) {
    return folder + QStringLiteral("/run/%1.kvd").arg(year);
}

// Empties the run folder and copies the prepared years into it. A copy that fails ends the
// benchmark: its figures would mean nothing.
inline void FreshRunCopies(const QString& folder, std::initializer_list<int> years) {
    const QString run = QFileInfo(RunYearPath(folder, 0)).path();
    QDir(run).removeRecursively();
    QDir().mkpath(run);
    for (int year : years)
        if (!QFile::copy(PreparedYearPath(folder, year), RunYearPath(folder, year))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(PreparedYearPath(folder, year)));
            std::exit(2);
        }
}

}  // namespace bench
