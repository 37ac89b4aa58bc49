/*
 * Turns the text of a summary program into source references, and moves the program with its three
 * settings in and out of one stored string. Parse reads the text character by character and
 * gathers five values per block; at the end word a BlockRunner fills the empty ones from the
 * SummaryContext and walks folders, years, report numbers and sub-table patterns, nested in that
 * order. References go straight into the caller's list, so those found before an error stay there,
 * and duplicates are dropped only at the end.
 */
#include "report/summary/SummaryProgram.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <limits>
#include <memory>

#include "core/catalog/CodeCondition.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "report/catalog/ReportIdInfo.h"

using platform::app::MB_ICONINFORMATION;
using platform::app::MB_ICONSTOP;
using platform::app::MB_OK;

namespace {

constexpr char16_t kProgramEsc = 0x1B;

// Indexes the keywords, the values and the line numbers alike, so the order here must match
// kKeywords.
enum Key { kFile, kLocation, kYearKey, kMother, kSub, kKeyCount };
const std::array<QString, kKeyCount> kKeywords = {
    QStringLiteral("文件"), QStringLiteral("账套位置"), QStringLiteral("年度"),
    QStringLiteral("母表号"), QStringLiteral("子表号")};

void ProgramError(int line, const QString& what) {
    platform::app::Message(QStringLiteral("第%1行错误：\n\n").arg(line) + what, QString(), MB_OK,
                           MB_ICONSTOP);
}

bool IsYearDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// A decimal text as a number; texts beyond 18 digits count as the largest.
qint64 DigitsValue(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : std::numeric_limits<qint64>::max();
}

// "A:B" into its two ends, "A" into A and A.
void SplitRange(const QString& part, QString& first, QString& last) {
    // Only the first colon splits: "1:2:3" gives "1" and "2:3", which the callers' digit check
    // then refuses, as it does the empty end of "2005:".
    const qsizetype colon = part.indexOf(u':');
    first = (colon < 0 ? part : part.left(colon)).trimmed();
    last = (colon < 0 ? part : part.mid(colon + 1)).trimmed();
}

QStringList Parts(const QString& value) {
    QStringList parts;
    for (const QString& part : value.split(u';')) {
        const QString trimmed = CSummaryProgram::TrimProgram(part);
        if (!trimmed.isEmpty()) parts << trimmed;
    }
    return parts;
}

// The folder and its subfolders, depth first, in name order.
void AddFolderTree(const QString& folder, QStringList& folders) {
    folders << folder;
    const QStringList children =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& child : children) AddFolderTree(folder + u'/' + child, folders);
}

// "<year>.<kind>" in the folder, in any letter case; empty when there is no such file.
QString FindYearFile(const QString& folder, const QString& year, const QString& kind) {
    const QString wanted = year + u'.' + kind;
    const QString exact = folder + u'/' + wanted;
    // The exact name saves a directory listing; on a case-sensitive file system "2005.KVD" is
    // found only by the comparison below, where the first match in name order wins.
    if (QFileInfo(exact).isFile()) return exact;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return folder + u'/' + name;
    return QString();
}

// Keeps the first of equal entries and thus the order of the list; QStringList::removeDuplicates
// would treat texts that differ only in case as different.
void RemoveDuplicates(QStringList& list) {
    QStringList kept;
    for (const QString& entry : list) {
        bool seen = false;
        for (const QString& earlier : kept)
            if (earlier.compare(entry, Qt::CaseInsensitive) == 0) {
                seen = true;
                break;
            }
        if (!seen) kept << entry;
    }
    list = kept;
}

// Runs one block. Only the values are copied, because Run puts defaults into them; lines, context
// and list are references and must outlive the runner, which Parse uses as a temporary.
class BlockRunner {
public:
    BlockRunner(const std::array<QString, kKeyCount>& values,
                const std::array<int, kKeyCount>& lines, const SummaryContext& context,
                QStringList& list)
        : m_lines(lines), m_context(context), m_list(list) {
        for (int k = 0; k < kKeyCount; ++k) m_values[k] = values[k].trimmed();
    }

    bool Run() {
        const QString yearFile = QDir::fromNativeSeparators(m_context.yearFilePath);
        if (m_values[kFile].isEmpty()) m_values[kFile] = m_context.extension;
        if (m_values[kLocation].isEmpty()) m_values[kLocation] = QFileInfo(yearFile).path();
        // Counts from the end of the path: "/data/2005.kvd" gives "2005.kvd" and then "2005". This
        // needs a four-digit year as file name and a three-character extension.
        if (m_values[kYearKey].isEmpty()) m_values[kYearKey] = yearFile.right(8).left(4);
        if (m_values[kMother].isEmpty()) m_values[kMother] = QString::number(m_context.targetNo);
        if (m_values[kSub].isEmpty()) m_values[kSub] = m_context.targetSubNo;

        QStringList folders;
        for (QString location : Parts(m_values[kLocation])) {
            location.replace(u'\\', u'/');
            // Without the chop, "/data/" and "/data" would give references that differ by a slash
            // and escape the duplicate check; a lone "/" stays, being the root.
            if (location.size() > 1 && location.endsWith(u'/')) location.chop(1);
            AddFolderTree(location, folders);
        }
        for (const QString& folder : folders)
            for (const QString& part : Parts(m_values[kYearKey])) {
                QString first;
                QString last;
                SplitRange(part, first, last);
                // Both ends need exactly four digits and must not run backwards. The check sits
                // inside the loops, so with "2005;20x" the 2005 file of the first folder has
                // already been listed when the error shows.
                if (first.size() != 4 || last.size() != 4 || !IsYearDigits(first) ||
                    !IsYearDigits(last) || first.toInt() > last.toInt()) {
                    ProgramError(m_lines[kYearKey], QStringLiteral("年度错误！"));
                    return false;
                }
                for (int year = first.toInt(); year <= last.toInt(); ++year)
                    if (!ListYearFile(folder, QString::number(year))) return false;
            }
        return true;
    }

private:
    // False after a mother-number error; a file that cannot be read is said and passed by.
    bool ListYearFile(const QString& folder, const QString& year) {
        const QString path = FindYearFile(folder, year, m_values[kFile]);
        if (path.isEmpty()) return true;
        // The try covers the catalogue queries as well as the opening, so a file failing half way
        // is reported the same way and the references already taken from it stay.
        try {
            auto database = platform::db::Database::Open(path);
            return ListReports(path, *database);
        } catch (const platform::db::DbException&) {
            platform::app::Message(QStringLiteral("打开数据库%1失败！").arg(path), QString(), MB_OK,
                                   MB_ICONINFORMATION);
            return true;
        }
    }

    bool ListReports(const QString& path, platform::db::Database& database) {
        for (const QString& part : Parts(m_values[kMother])) {
            QString first;
            QString last;
            SplitRange(part, first, last);
            if (!IsYearDigits(first) || !IsYearDigits(last) ||
                DigitsValue(first) > DigitsValue(last)) {
                ProgramError(m_lines[kMother], QStringLiteral("母表号错误！"));
                return false;
            }
            const qint64 low = DigitsValue(first);
            // Report numbers are 32-bit: a range starting above 2147483647 can match none, and one
            // that only ends above it is cut there, so "1:99999999999" asks up to 2147483647.
            if (low > std::numeric_limits<int32_t>::max()) continue;
            const qint64 high =
                qMin<qint64>(DigitsValue(last), std::numeric_limits<int32_t>::max());
            // Only the reports the file holds: a range as wide as 1:99999999 costs one query.
            ReportIdInfoArray reports;
            ReportIdInfo().List(
                QStringLiteral("Where sSubNo='' And nNo>=%1 And nNo<=%2 Order by nNo")
                    .arg(low)
                    .arg(high),
                reports, database);
            for (const ReportIdInfo& report : reports) {
                // The low end keeps the digits as typed, so "003:5" yields "003", "4" and "5" in
                // the references.
                const QString number = report.nNo == low ? first : QString::number(report.nNo);
                ListSubTables(path, number, report.nNo, database);
            }
        }
        return true;
    }

    void ListSubTables(const QString& path, const QString& number, int32_t no,
                       platform::db::Database& database) {
        const QString lastLevel = m_context.targetSubNo.section(u'\\', -1);
        for (QString pattern : m_values[kSub].split(u';')) {
            pattern = CSummaryProgram::TrimProgram(pattern);
            // For the target "1\12" the pattern ".\*" becomes "1\12\*" and "5\#XH" becomes "5\12".
            // Emptiness is tested after the replacing, because "." turns empty when the target has
            // no sub-table number.
            pattern.replace(u'.', m_context.targetSubNo);
            pattern.replace(QStringLiteral("#XH"), lastLevel, Qt::CaseInsensitive);
            if (pattern.isEmpty()) continue;
            // The pattern's wildcards are the program's own: it is matched as written.
            const SqlCondition matching{QStringLiteral("Rtrim(sSubNo) Like ?"), {pattern}};
            ReportIdInfoArray subTables;
            // The pattern goes in with the last arg call, whose text is not searched again, so a
            // "%1" inside it is not taken for a placeholder.
            ReportIdInfo().List(QStringLiteral("Where nNo=%1 And sSubNo<>'' And %2 Order By sSubNo")
                                    .arg(no)
                                    .arg(matching.Inline()),
                                subTables, database);
            for (const ReportIdInfo& sub : subTables)
                m_list << path + u'\\' + number + u'\\' + sub.sSubNo;
        }
    }

    std::array<QString, kKeyCount> m_values;
    const std::array<int, kKeyCount>& m_lines;
    const SummaryContext& m_context;
    QStringList& m_list;
};

}  // namespace

// QString::trimmed would also take off other Unicode spaces, such as the ideographic one; here
// those belong to the text. A text of blanks alone comes back empty, as start stops at end.
QString CSummaryProgram::TrimProgram(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

void CSummaryProgram::ReadStored(const QString& stored, int& scale, int& decimals, int& clear,
                                 QString& program) {
    const qsizetype esc = stored.indexOf(QChar(kProgramEsc));
    // "120", 0x1B and a program give scale 1, decimals 2 and no clearing; a scale or decimals
    // above 6 are cut to 6. With the mark at another position the settings stay untouched, though
    // everything up to it is still taken off.
    if (esc == 3 && IsYearDigits(stored.left(3))) {
        scale = qBound(0, stored[0].unicode() - u'0', 6);
        decimals = qBound(0, stored[1].unicode() - u'0', 6);
        clear = stored[2].unicode() - u'0' != 0 ? 1 : 0;
    }
    program = esc >= 0 ? stored.mid(esc + 1) : stored;
}

QString CSummaryProgram::WithSettings(const QString& program, int scale, int decimals, int clear) {
    if (scale == kDefaultScale && decimals == kDefaultDecimals && clear == kDefaultClear)
        return program;
    // Each setting must be a single digit: a scale of 10 would move the mark to position 4, and
    // ReadStored would then ignore the settings.
    return QStringLiteral("%1%2%3").arg(scale).arg(decimals).arg(clear) + QChar(kProgramEsc) +
           program;
}

QString CSummaryProgram::Template(const QString& extension) {
    // The hints are line comments, so Parse does not see the keywords inside them. Left as it is,
    // the program gives only the file kind and takes the defaults for the other four values.
    return QStringLiteral("开始\r\n") + QStringLiteral("  文件 ") + extension +
           QStringLiteral(" //在此输入要汇总的文件类型标识\r\n") +
           QStringLiteral("  账套位置  //请在此处输入要汇总的账套位置\r\n") +
           QStringLiteral("  年度    //请在此处输入要汇总的年份\r\n") +
           QStringLiteral("  母表号  //请在此处输入要汇总的母表号\r\n") +
           QStringLiteral("  子表号  //请在此处输入要汇总的子表号\r\n") +
           QStringLiteral("结束\r\n");
}

int CSummaryProgram::Parse(const QString& program, const SummaryContext& context,
                           QStringList& list) {
    QString text = program;
    // CR LF goes first, otherwise each such line end would become two and error messages would
    // name lines too far down.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\t', u' ');
    // Keywords and comment marks are matched on an upper-cased copy; values are taken from the
    // text as written, so that paths keep their letter case.
    QString upper = text;
    // Changes letters in place, so upper and text keep equal lengths and one index serves both;
    // QString::toUpper can lengthen a text, as with "ß".
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);

    int line = 1;
    bool inBlock = false;
    bool blockComment = false;
    bool lineComment = false;
    int key = -1;
    std::array<QString, kKeyCount> values;
    std::array<int, kKeyCount> lines{};
    int result = 1;
    for (qsizetype i = 0; i < text.size() && result; ++i) {
        const QChar c = upper[i];
        if (blockComment) {
            if (c == u'\n') ++line;
            if (c == u'*' && i + 1 < text.size() && upper[i + 1] == u'/') {
                blockComment = false;
                ++i;
            }
            continue;
        }
        if (lineComment) {
            if (c == u'\n') {
                ++line;
                lineComment = false;
                if (key >= 0) values[key] += u' ';
            }
            continue;
        }
        const QStringView rest = QStringView(upper).mid(i);
        if (rest.startsWith(u"/*")) {
            blockComment = true;
            ++i;
            continue;
        }
        // A value cannot hold "//": the rest of its line is dropped. A network location is
        // therefore written with backslashes, which Run turns into slashes later.
        if (rest.startsWith(u"//")) {
            lineComment = true;
            ++i;
            continue;
        }
        if (rest.startsWith(u"开始")) {
            if (inBlock) {
                ProgramError(line, QStringLiteral("“开始”无“”配对！"));
                result = 0;
                break;
            }
            inBlock = true;
            values = {};
            lines = {};
            key = -1;
            ++i;
            continue;
        }
        if (rest.startsWith(u"结束")) {
            if (!inBlock) {
                ProgramError(line, QStringLiteral("“结束”无“开始”配对！"));
                result = 0;
                break;
            }
            if (!BlockRunner(values, lines, context, list).Run()) result = 0;
            inBlock = false;
            ++i;
            continue;
        }
        bool isKeyword = false;
        for (int k = 0; k < kKeyCount; ++k)
            if (rest.startsWith(kKeywords[k])) {
                key = k;
                lines[k] = line;
                // The loop adds the last step: the four characters of "账套位置" move i by 3 here and
                // by 1 there. A keyword met again in the same block goes on with its value instead
                // of starting it anew.
                i += kKeywords[k].size() - 1;
                isKeyword = true;
                break;
            }
        if (isKeyword) continue;
        if (c == u'\n') ++line;
        if (c == u' ' || c == u'\n') {
            // Blanks stay inside a value ("My Sets"); a line break ends nothing but counts.
            if (key >= 0) values[key] += u' ';
            continue;
        }
        if (key < 0) {
            ProgramError(line, QStringLiteral("无先导词！"));
            result = 0;
            break;
        }
        values[key] += text[i];
    }
    // Covers the whole list, entries the caller passed in included, and runs after an error too.
    RemoveDuplicates(list);
    return result;
}

QStringList CSummaryProgram::SplitSources(const QString& text) {
    QString rest = text;
    rest.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    rest.replace(u'\r', u'\n');
    rest.replace(u'\t', u' ');
    QStringList entries;
    for (const QString& line : rest.split(u'\n')) {
        const QString entry = TrimProgram(line);
        if (!entry.isEmpty()) entries << entry;
    }
    RemoveDuplicates(entries);
    return entries;
}
