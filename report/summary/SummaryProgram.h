#pragma once
// The summary program: the small program a report keeps (sSumProgram) to describe the source
// reports of its summary. Each block between "开始" and "结束" names a file kind (文件), the
// account-set locations (账套位置, separated by ";"), years (年度, "2005:2007;2009"), mother-table
// numbers (母表号, "3;9:10") and sub-table patterns (子表号, "." the target's own number, "#XH"
// its last level, "*" and "?" wildcards); "//" and "/* */" are comments. Running it lists every
// matching sub-table of the year data files found as a source reference
// "<year file>\<report number>\<sub-table number>".
//
//   SummaryContext context{"kvd", openYearFile, 3, "12"};
//   QStringList sources;
//   CSummaryProgram::Parse(program, context, sources);   // 0 after an error message
//
// Values keep their letter case and inner blanks ("/data/My Sets"); each ";"-part is trimmed.
// Locations are searched with their subfolders, folders in name order, a folder before its
// subfolders; a year file is "<year>.<kind>" in any letter case and is opened only when it
// exists. Only the report numbers a file holds are visited, so a range of any width ends at
// once.

#include <QString>
#include <QStringList>
#include <cstdint>

struct SummaryContext {
    // The application's year-file extension ("kvd").
    QString extension;
    // The open year data file: its folder and year are the defaults of a block.
    QString yearFilePath;
    // The target: the report number and sub-table number being summed into.
    int32_t targetNo = -1;
    QString targetSubNo;
};

class CSummaryProgram {
public:
    static constexpr int kDefaultScale = 0;
    static constexpr int kDefaultDecimals = 2;
    static constexpr int kDefaultClear = 1;

    // The stored text: three digits (scale index, decimals, clear flag) and 0x1B in front of the
    // program when the settings are not the defaults. Reading leaves the settings as they are
    // when the text carries none.
    static void ReadStored(const QString& stored, int& scale, int& decimals, int& clear,
                           QString& program);
    static QString WithSettings(const QString& program, int scale, int decimals, int clear);

    // The template a report without program starts from, lines ending in CR LF.
    static QString Template(const QString& extension);

    // Runs the program and appends the references found, duplicates (ignoring case) removed.
    // 0 after a program error was shown; the references found before it stay in the list.
    static int Parse(const QString& program, const SummaryContext& context, QStringList& list);

    // The lines of a source list, trimmed, blank ones dropped, later duplicates (ignoring case)
    // removed.
    static QStringList SplitSources(const QString& text);

    // Blanks, LF, TAB and CR taken off both ends.
    static QString TrimProgram(const QString& text);
};
