#pragma once
// CFileTools: path, report-file and cell-text questions without windows of their own. Report files
// (".QXR") live in numeric year folders; the sub-table files (".BSJ") of a report titled T lie in
// the folder T beside it or deeper.
//
// The path operations are text functions: they accept "\" and "/" alike and work on "\"
// internally. A resulting path keeps the separator style of the path it came from: a path given
// with "/" comes back with "/", one given with "\" only keeps "\". The case of a path is never
// changed, so that a result still names the same file on a case-sensitive file system.

#include <QString>

#include "core/system/LogFont.h"

class CFileTools {
public:
    // The text after the last "." in upper case when that "." lies behind the last separator,
    // otherwise the empty text ("C:\A.B\FILE" has none, "c:/x/a.qxr" gives "QXR").
    static QString GetExtension(const QString& path);
    // The file name without folder and extension ("C:\A\B.C.D" gives "B.C").
    static QString GetTitle(const QString& path);
    // The part before the last separator after a trailing one is dropped; empty for a bare name
    // and for a root ("C:\A\B.kvd" gives "C:\A", "C:\B.kvd" gives "C:", "C:\" gives "").
    static QString GetFolder(const QString& path);

    // Walks up the path (its extension dropped) and returns the first existing report file named
    // by a folder of the path, the separator and the next component of the path with ".QXR"
    // ("…\报表\sub\x.BSJ" finds "…\报表.QXR"). Empty when there is none.
    static QString FindReportFile(const QString& path);
    // TRUE when a sub-table file belongs to the report file at path: "T.BSJ" beside it, or any
    // ".BSJ" file in the folder T beside it or in a folder below that.
    static bool FindBackupFile(const QString& path);
    // Searches folder and then its subfolders, depth first in name order, for a file matching the
    // pattern (letters without regard to case). On success the folder argument holds the file's
    // path; otherwise it holds the last folder tried. FALSE at once for an empty folder or a
    // pattern holding a blank, "#", "%", ";", "/" or "\".
    static bool FindFileRecursive(const QString& pattern, QString& folder);

    // Takes at most `count` visible bytes (GBK bytes, never half a character) from a cell text
    // with embedded ESC style sequences. On return the text holds the visible bytes taken and
    // count their number; the result is the number of bytes of the given text consumed.
    static int StripEscapeCodes(QString& text, int& count);
    // The cell at a row and column of a text whose rows end with a line feed and whose cells are
    // separated by TAB; empty when there is no such cell.
    static QString GetTabbedCell(const QString& text, int row, int column);

    // The default cell font: height 16, weight 400, character set 134, pitch and family 32, face
    // "宋体", everything else 0.
    static void GetDefaultLogFont(LogFont& font);

    // Splits a report path. A ".QXR" path gives 2, a ".BSJ" path 3 and any other extension -2,
    // the outputs untouched. A path without extension gives 1: the trailing digit components are
    // taken off the base, the topmost of them is the year, the others form the rest
    // ("D:\DATA\SET\2007\05\11": base "D:\DATA\SET", year 2007, rest "05\11").
    static int ParseYearFilePath(const QString& path, QString& base, int& year, QString& rest);
    // Completes a report folder path given relative to a reference folder: with the reference
    // "D:\DATA\SET\2007\03" the path "05" becomes "D:\DATA\SET\2007\05" and "2008\05" becomes
    // "D:\DATA\SET\2008\05". Unless both parse as folder paths the path stays as it is.
    static void MakeYearFilePath(QString& path, const QString& reference);
};
