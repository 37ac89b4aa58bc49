/*
 * Path questions are answered on a copy that uses "\", and the result goes back through InStyleOf
 * to the caller's separators. GetTitle and GetFolder are the steps the others climb with:
 * FindReportFile looks for a file at each level, and ParseYearFilePath takes off digit components.
 * MakeYearFilePath parses two paths that way and joins their parts. The lookups on disk go through
 * ExistingFile or SearchFolder, while the cell text functions work on their arguments alone.
 */
#include "core/files/FileTools.h"

#include <QDir>
#include <QFileInfo>

#include "core/text/IntegerText.h"
#include "core/text/ScanInt.h"
#include "core/text/TextHelpers.h"
#include "platform/io/FileNamePattern.h"
#include "platform/io/Paths.h"

namespace {

constexpr QChar kBackslash = u'\\';
constexpr QChar kEscape = QChar(0x1B);
constexpr QChar kFieldSeparator = QChar(0x1C);

QString Backslashed(const QString& path) {
    return QString(path).replace(u'/', kBackslash);
}

// A result path in the separator style of the path it was made from.
QString InStyleOf(const QString& result, bool slashStyle) {
    return slashStyle ? platform::io::NormalizePath(result) : result;
}

bool UsesSlash(const QString& path) {
    return path.contains(u'/');
}

// The path without its extension (a last "." behind the last "\"); `path` uses "\".
QString CutExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // In "C:\A.B\FILE" the dot at 4 lies before the separator at 6, so nothing is cut. With
    // neither present both are -1 and the path stays whole.
    return dot > path.lastIndexOf(kBackslash) ? path.left(dot) : path;
}

// The path of the existing file that the given path names, its letters compared without regard
// to case; empty when there is none. The result uses "/".
QString ExistingFile(const QString& path) {
    const QFileInfo info(platform::io::NormalizePath(path));
    // The exact spelling wins over a neighbour that differs only in case; failing that, the first
    // match in name order is taken.
    if (info.isFile()) return info.filePath();
    const QDir dir = info.dir();
    if (info.fileName().isEmpty() || !dir.exists()) return {};
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (entry.fileName().compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return entry.filePath();
    }
    return {};
}

// Bytes a character takes in GBK: the way cell texts are counted.
int ByteWidth(QChar ch) {
    return ch.unicode() < 0x80 ? 1 : 2;
}

int ByteWidth(const QString& text, qsizetype from, qsizetype to) {
    int bytes = 0;
    for (qsizetype i = from; i < to; ++i) bytes += ByteWidth(text[i]);
    return bytes;
}

// The end of the ESC sequence starting at `pos` (which holds ESC and is not the last character).
qsizetype EscapeSequenceEnd(const QString& text, qsizetype pos) {
    const char16_t code = text[pos + 1].unicode();
    // Codes up to "I" and those beyond ASCII go together with their ESC. "O", "P" and "Q" carry a
    // parameter up to the field separator: ESC P 1 2 FS is five characters. Without that
    // separator, or with any other code, only the ESC is skipped and the code itself counts as
    // visible text.
    if (code <= u'I' || code >= 0x80) return pos + 2;
    if (code == u'O' || code == u'P' || code == u'Q') {
        const qsizetype fs = text.indexOf(kFieldSeparator, pos + 1);
        return fs < 0 ? pos + 1 : fs + 1;
    }
    return pos + 1;
}

bool SearchFolder(const QString& pattern, QString& folder, QChar separator) {
    // A copy, because `folder` is also the output: each subfolder tried overwrites it, and the
    // next one must again be joined to this level.
    const QString base = folder;
    const QDir dir(platform::io::NormalizePath(base));
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (platform::io::MatchesFilePattern(name, pattern)) {
            folder = base + separator + name;
            return true;
        }
    }
    // Links to folders are not followed, so that a loop of links cannot trap the search.
    for (const QString& name : dir.entryList(
             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        folder = base + separator + name;
        if (SearchFolder(pattern, folder, separator)) return true;
    }
    return false;
}

}  // namespace

QString CFileTools::GetExtension(const QString& path) {
    const QString p = Backslashed(path);
    const qsizetype dot = p.lastIndexOf(u'.');
    if (dot < 0 || dot < p.lastIndexOf(kBackslash)) return {};
    return p.mid(dot + 1).toUpper();
}

QString CFileTools::GetTitle(const QString& path) {
    const QString p = CutExtension(Backslashed(path));
    return p.mid(p.lastIndexOf(kBackslash) + 1);
}

QString CFileTools::GetFolder(const QString& path) {
    QString p = Backslashed(path);
    if (p.endsWith(kBackslash)) p.chop(1);
    const qsizetype slash = p.lastIndexOf(kBackslash);
    // "C:\" has become "C:" here and has no separator left, so a root gives the empty text. The
    // loops that climb with this function end on that.
    if (slash < 0 || slash == p.size() - 1) return {};
    QString folder = p.left(slash);
    // A doubled separator, as in "A\\B", leaves "A\" and also counts as having no folder.
    if (folder.endsWith(kBackslash)) return {};
    return InStyleOf(folder, UsesSlash(path));
}

QString CFileTools::FindReportFile(const QString& path) {
    QString text = CutExtension(Backslashed(path));
    // "C:\R\T\x.BSJ" tries "C:\R\T\x.QXR", then "C:\R\T.QXR", then "C:\R.QXR", and ends at "C:". A
    // bare name has no folder and ends without a lookup.
    for (;;) {
        const QString component = text.mid(text.lastIndexOf(kBackslash) + 1);
        if (component.isEmpty()) return {};
        text = GetFolder(text);
        if (text.isEmpty()) return {};
        const QString found = ExistingFile(text + kBackslash + component + QStringLiteral(".QXR"));
        if (!found.isEmpty()) return InStyleOf(Backslashed(found), UsesSlash(path));
    }
}

bool CFileTools::FindBackupFile(const QString& path) {
    const QString p = Backslashed(path);
    const QString title = GetTitle(p);
    const QString folder = GetFolder(p);
    // A report given without a folder lies in the current folder.
    const QString beside = folder.isEmpty() ? title : folder + kBackslash + title;
    if (!ExistingFile(beside + QStringLiteral(".BSJ")).isEmpty()) return true;
    // The search overwrites its folder argument, and only its answer matters here. For
    // "C:\R\T.QXR" it starts in "C:\R\T".
    QString subTables = beside;
    return FindFileRecursive(QStringLiteral("*.BSJ"), subTables);
}

bool CFileTools::FindFileRecursive(const QString& pattern, QString& folder) {
    const bool slashStyle = UsesSlash(folder);
    const QChar separator = slashStyle ? QChar(u'/') : kBackslash;
    QString start = InStyleOf(folder, slashStyle);
    if (start.endsWith(separator)) start.chop(1);
    // Set before the checks below, so a refused pattern still leaves the caller's folder without
    // its trailing separator.
    folder = start;
    if (start.isEmpty()) return false;
    // The pattern is matched against single file names, so one with a separator is refused before
    // the disk is read.
    for (QChar ch : QStringLiteral(" #%;/\\"))
        if (pattern.contains(ch)) return false;
    return SearchFolder(pattern, folder, separator);
}

// Two counts run side by side: `consumed` includes the ESC sequences, `taken` only visible bytes.
// With count 2, ESC A x y ESC B z gives "xy" and consumes 4 bytes; the second sequence stays
// unconsumed because the loop ends as soon as the count is reached.
int CFileTools::StripEscapeCodes(QString& text, int& count) {
    const QString source = text;
    const qsizetype end = source.size();
    QString visible;
    int consumed = 0;
    int taken = 0;
    qsizetype pos = 0;
    while (pos < end) {
        if (source[pos] == kEscape) {
            // A lone ESC at the end has no code to look at and counts as one byte.
            if (pos + 1 == end) {
                consumed += 1;
                break;
            }
            const qsizetype next = EscapeSequenceEnd(source, pos);
            consumed += ByteWidth(source, pos, next);
            pos = next;
            continue;
        }
        // Tested after the ESC branch, so leading sequences are consumed even when no visible text
        // is wanted.
        if (count <= 0) break;
        qsizetype runEnd = source.indexOf(kEscape, pos);
        if (runEnd < 0) runEnd = end;
        // With count 3, the run "A中B" is 1 + 2 + 1 = 4 bytes wide; `want` drops to 3 and "A中" is
        // taken.
        int want = ByteWidth(source, pos, runEnd);
        if (taken + want > count && taken < count) want = count - taken;
        // Whole characters only: a run that would end inside a double-byte character takes it.
        qsizetype stop = pos;
        int got = 0;
        while (stop < runEnd && got < want) got += ByteWidth(source[stop++]);
        visible += source.mid(pos, stop - pos);
        consumed += got;
        taken += got;
        pos = stop;
        if (taken >= count) break;
    }
    count = taken;
    text = visible;
    return consumed;
}

// Counts separators up to the wanted cell and stops at the one that closes it; the last cell may
// end with the text instead. In "a\tb\nc" the line feed sets the column back to 0, so row 1,
// column 0 is "c". A negative row or column matches nothing.
QString CFileTools::GetTabbedCell(const QString& text, int row, int column) {
    QString cell;
    int r = 0;
    int c = 0;
    for (QChar ch : text) {
        if (ch == u'\n') {
            if (r == row && c == column) break;
            ++r;
            c = 0;
        } else if (ch == u'\t') {
            if (r == row && c == column) break;
            ++c;
        } else if (r == row && c == column) {
            cell += ch;
        }
    }
    return cell;
}

void CFileTools::GetDefaultLogFont(LogFont& font) {
    // Starts from a fresh value so that nothing the caller had set remains.
    font = LogFont{};
    font.lfHeight = 16;
    font.lfWeight = 400;
    font.lfCharSet = 134;  // GB2312
    font.lfPitchAndFamily = 32;
    font.lfFaceName = QStringLiteral("宋体");
}

int CFileTools::ParseYearFilePath(const QString& path, QString& base, int& year, QString& rest) {
    const QString p = Backslashed(path);
    const QString extension = GetExtension(p);
    if (extension == QStringLiteral("QXR")) return 2;
    if (extension == QStringLiteral("BSJ")) return 3;
    // A dot in the last folder name counts as an extension too: "D:\DATA.OLD" ends here.
    if (!extension.isEmpty()) return -2;

    QString b = p;
    QString r;
    QString topmost;  // the digit component taken last: the year
    for (;;) {
        const QString title = GetTitle(b);
        // GetTitle cuts an extension, so "2007.1" would pass as the digits "2007"; the extension
        // test stops the climb there.
        if (title.isEmpty() || !GetExtension(b).isEmpty() || !IsAllDigits(title)) break;
        b = GetFolder(b);
        // A component joins the rest only once a higher one is found. For "2007\05\11" the rest
        // grows from empty to "11" to "05\11", while `topmost` moves from "11" to "05" to "2007".
        if (!topmost.isEmpty()) r = r.isEmpty() ? topmost : topmost + kBackslash + r;
        topmost = title;
    }
    // Named so that the bytes outlive the view made of them in the next statement.
    const QByteArray digits = topmost.toLatin1();
    year = ScanIntOrZero(std::string_view(digits.constData(), size_t(digits.size())));
    base = InStyleOf(b, UsesSlash(path));
    rest = InStyleOf(r, UsesSlash(path));
    return 1;
}

void CFileTools::MakeYearFilePath(QString& path, const QString& reference) {
    const QString p = Backslashed(path);
    QString referenceBase, referenceRest, base, rest;
    int referenceYear = 0, year = 0;
    if (ParseYearFilePath(Backslashed(reference), referenceBase, referenceYear, referenceRest) !=
            1 ||
        ParseYearFilePath(p, base, year, rest) != 1)
        return;

    QString result;
    // A path with a base of its own is rebuilt from its own parts; the reference then only had to
    // parse.
    if (!base.isEmpty()) {
        result = base + kBackslash + QString::number(year) + kBackslash + rest;
    } else {
        // Only digit components: they replace as many trailing levels of the reference.
        QString levels = QString::number(referenceYear) + kBackslash + referenceRest;
        const int fields = CountDelimitedFields(p, kBackslash, u'"');
        // With reference levels "2007\03", the path "05" drops one level and leaves "2007";
        // "2008\05" drops both. GetFolder of an empty text is empty, so a path deeper than the
        // reference simply follows the base.
        for (int i = 0; i < fields; ++i) levels = GetFolder(levels);
        result = levels.isEmpty() ? referenceBase + kBackslash + p
                                  : referenceBase + kBackslash + levels + kBackslash + p;
    }
    // One "/" in either path is enough to give the result that style.
    path = InStyleOf(result, UsesSlash(path) || UsesSlash(reference));
}
