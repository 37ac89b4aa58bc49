#pragma once
// What the ledger's standard-interface files have in common when they are written: a data file
// written line by line in GBK with CR LF line ends, and the numbers in it. The files are read and
// checked with StdInterfaceFileReader, their sections of the index read with StdInterfaceFields.h
// (core/stdinterface).

#include <QString>

#include "core/files/ReplacingFile.h"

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
