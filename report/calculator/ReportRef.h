#pragma once
// CReportRef: one report opened for reading by formulas. The application calculator keeps seven of
// them (the default report, the current one and five cached), so that a series of formulas reading
// the same reports loads each once. A reference is named by its reference text:
//
//   "/data/2007/报表.QXR"            a report file (its cell texts keep their layers and styles)
//   "/data/2007/报表/3.BSJ"          a sub-table file (values only)
//   "/data/0001/2007.kvd\12\3"       sub-table 3 of report 12 stored in that year data file
//
//   CReportRef report;
//   if (report.Open(path)) ... report.CleanCellText(report.m_cells[c + r * report.m_nColumns]) ...

#include <QList>
#include <QString>

#include "report/model/VoduData.h"

class CReportRef {
public:
    CReportRef() = default;
    virtual ~CReportRef() = default;
    CReportRef(const CReportRef&) = default;
    CReportRef& operator=(const CReportRef&) = default;

    // Loads the named report whole. A ".QXR" or ".BSJ" reference must name an existing file; a
    // reference without extension gives the values of a report or sub-table stored in the year
    // data file it names (the open one when it names none), which must exist and hold the
    // report. 1 when loaded: the reference is then open under that name at column and row 0; 0
    // leaves it unchanged.
    int Open(const QString& reference);
    // Gives the reference a report held elsewhere (the report being calculated) and opens it.
    void Set(const QString& name, int rows, int columns, const QList<QString>& cells);
    // Closed and empty.
    void Reset();
    void CopyFrom(const CReportRef& other) { *this = other; }
    // Adds the numbers of the source into this report's numeric cells, the source's values scaled
    // by 10 to the power -scale and rounded to `decimals`. A cell whose format (of this report,
    // where the sum lands) has a negative minimum is a text cell and receives nothing; so does a
    // cell holding text. A closed source closes this reference.
    void AddFrom(const CReportRef& source, const QList<CIntPair>& formats, int scale, int decimals);
    // A report file's cell text cut to its mother-text layer without style codes; texts of
    // sub-table files and stored reports are values already and stay as they are.
    void CleanCellText(QString& text) const;

    // The text of a cell, cleaned; empty outside the report.
    QString CellValue(int column, int row) const;

    int m_bOpen = 0;
    QString m_strName;
    // The cell being calculated, read by the formula functions col and row.
    int m_nColumn = 0;
    int m_nRow = 0;
    // Row after row: the cell (c, r) is element c + r × m_nColumns.
    QList<QString> m_cells;
    int m_nRows = 0;
    int m_nColumns = 0;
};

// A reference or data-file text as a path of the file system: "\" separators become "/" and
// "." and ".." are resolved ("/x/2007.kvd\..\2006.kvd" names "/x/2006.kvd").
QString ReportFileSystemPath(const QString& text);
