#pragma once
// What the ledger's standard-interface files have in common: the data file a section of the
// description names in the exchange folder, the positions of the named fields, and a data file
// written line by line in GBK with CR LF line ends. The files are read and checked with
// StdInterfaceFileReader (core/stdinterface), which also reads a section's field count.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/files/ReplacingFile.h"

// The data file that the section's "文件名" names in the folder; empty when it is missing or a
// folder.
QString StdInterfaceDataFile(const QString& section, const QString& folder);

// For each name the position its "字段=" line gives among the first `fieldCount` such lines; -1
// for a name without one or with a position outside 0 .. fieldCount - 1.
std::vector<int> StdInterfaceFieldPositions(const QString& section, int fieldCount,
                                            const QStringList& names);

// A data file written whole or not at all.
class StdInterfaceWriter {
public:
    explicit StdInterfaceWriter(const QString& path) : m_file(path) {}
    // FALSE when the file cannot be made.
    bool Open() { return m_file.open(QIODevice::WriteOnly); }
    void WriteLine(const QString& line);
    bool Commit() { return m_file.commit(); }

private:
    ReplacingFile m_file;
};

// A number as "%lf" writes it (six decimals), independent of the locale.
QString SixDecimals(double value);
// A number as "%.2lf" writes it.
QString TwoDecimals(double value);
