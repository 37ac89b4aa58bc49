/*
 * Reads and writes vouchers: headers in CerDir and lines in P0, tied together by month TT and
 * number CER. A voucher number is a category code from CerCls followed by zero-padded digits, four
 * characters in all, and the functions that propose, tidy or accept a number work to that form.
 * Proposing a number reserves nothing; it is held only once the header is inserted. The header
 * goes in before the lines, which copy its date, key, mark and preparer. The same order and
 * rounding of lines let a later comparison tell whether the file holds a given voucher.
 */
#include "ledger/vouchers/VoucherStore.h"

#include <cmath>

#include "core/catalog/CodeCondition.h"
#include "core/months/BusinessMonths.h"
#include "core/session/Session.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/io/Clock.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// FillHeader reads these columns by position, so a change of order here must be made there too.
// The text ends after the table name because each reader adds its own condition.
const QString kHeaderColumns = QStringLiteral(
    "Select trim(T),trim(TT),trim(CER),trim(OPP),trim(OPN),trim(LY),Rtrim(MK),Rtrim(bz),PN "
    "From CerDir");

// A template because single headers come from a PreparedStatement and lists from a Recordset; both
// fill the record through the same column positions.
template <typename Row>
void FillHeader(const Row& row, VoucherHeaderRecord& header) {
    header.T = row.GetText(0);
    header.TT = row.GetText(1);
    header.CER = row.GetText(2);
    header.OPP = row.GetText(3);
    header.OPN = row.GetText(4);
    header.LY = row.GetText(5);
    header.MK = row.GetText(6);
    header.bz = row.GetText(7);
    header.PN = row.GetLong(8);
}

// Reads a text as C's "%d" would: leading blanks, an optional sign, then digits; anything else
// gives 0. The value stops growing at 2^40, so that no long text overflows.
qint64 ScanInt(const QString& text) {
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    qint64 value = 0;
    // The test against 128 keeps out digits of other scripts, which isDigit accepts but
    // subtracting '0' would turn into wrong values.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - '0'), qint64(1) << 40);
    return negative ? -value : value;
}

// The last `digits` characters of value + 10000 (value + 10001 proposed the next number): the
// value zero-padded to the series' width.
QString Padded(qint64 value, int digits) {
    // With three digits, 12 becomes 10012 and then "012". A value too wide for the series loses
    // its front, 1000 giving "000", so callers compare with SeriesEnd first or compare the result
    // with the original text.
    return QString::number(value + 10000).right(digits);
}

// The highest number the digits can show: 999 for three, 9999 for four. For no digits it is 0, so
// a category of four characters has no number to propose.
qint64 SeriesEnd(int digits) {
    qint64 end = 1;
    for (int i = 0; i < digits; ++i) end *= 10;
    return end - 1;
}

// Length of the longest category code. The iif gives 0 for an empty table, where max alone would
// give Null; 0 tells the header insert that numbers have no category part.
int CategoryLength(Database& database) {
    PreparedStatement query(database,
                            QStringLiteral("Select iif(Count(*)>0,max(len(CNO)),0) From CerCls"));
    return query.Step() ? query.GetLong(0) : 0;
}

}  // namespace

// The record is cleared before the query, so after a 0 it holds nothing of an earlier voucher.
int ReadVoucherHeader(const QString& month, const QString& number, VoucherHeaderRecord& header,
                      Database& database) {
    header.Clear();
    PreparedStatement query(database, kHeaderColumns + QStringLiteral(" Where TT=? And CER=?"));
    query.BindText(1, month);
    query.BindText(2, number);
    if (!query.Step()) return 0;
    FillHeader(query, header);
    return 1;
}

// Adds to whatever the array already holds; the result counts only the rows added by this call. An
// empty filter reads every header.
int ReadVoucherHeaders(const QString& filter, CVoucherHeaderArray& headers, Database& database) {
    QString sql = kHeaderColumns;
    if (!filter.isEmpty()) sql += QStringLiteral(" Where ") + filter;
    sql += QStringLiteral(" Order By TT,CER");
    int count = 0;
    for (platform::db::Recordset set(database, sql); !set.IsEOF(); set.MoveNext()) {
        VoucherHeaderRecord header;
        FillHeader(set, header);
        headers.Add(header);
        ++count;
    }
    return count;
}

// Lines come in the order InsertVoucherLines numbered them, which HoldsVoucher relies on when it
// compares line by line. They are added to the array without clearing it, and 0 means that no line
// is stored under the key.
int ReadVoucherLines(const QString& month, const QString& number, CVoucherLineArray& lines,
                     Database& database) {
    PreparedStatement query(database, QStringLiteral("Select rtrim(MRY),rtrim(KNO),rtrim(OPNO),"
                                                     "F,MY,NU From P0 Where TT=? And CER=? "
                                                     "Order By RN"));
    query.BindText(1, month);
    query.BindText(2, number);
    int count = 0;
    while (query.Step()) {
        VoucherLineRecord line;
        line.MRY = query.GetText(0);
        line.KNO = query.GetText(1);
        line.OPNO = query.GetText(2);
        line.F = query.GetLong(3);
        line.MY = query.GetDouble(4);
        line.NU = query.GetDouble(5);
        lines.Add(line);
        ++count;
    }
    return count;
}

// Only the existence of the row counts; a category with an empty name is still valid.
bool LookupVoucherCategory(const QString& code, Database& database) {
    PreparedStatement query(database,
                            QStringLiteral("SELECT RTrim(Na) FROM CerCls Where RTrim(CNO)=?"));
    query.BindText(1, code);
    return query.Step();
}

// The order by code matters: ValidOrFirstVoucherCategory takes the first entry as the default, and
// NormalizeVoucherNumber takes the code width from it.
int LoadVoucherCategories(CCodeNameArray& categories, Database& database) {
    PreparedStatement query(database,
                            QStringLiteral("SELECT RTrim(CNo),RTrim(Na) FROM CerCls Order By CNo"));
    int count = 0;
    while (query.Step()) {
        categories.Add({query.GetText(0), query.GetText(1)});
        ++count;
    }
    return count;
}

// An empty result means that there are no categories at all; the numbering functions then use all
// four characters for digits.
QString ValidOrFirstVoucherCategory(const QString& code, Database& database) {
    if (!code.isEmpty() && LookupVoucherCategory(code, database)) return code;
    CCodeNameArray categories;
    if (LoadVoucherCategories(categories, database) > 0) return categories.GetAt(0).code;
    return QString();
}

// The match runs the other way round from usual: the number is the text and each stored code plus
// '*' the pattern. If one code begins another, the shorter sorts first and wins: with "A" and
// "AB", the number "AB01" belongs to "A".
QString CategoryOfVoucherNumber(const QString& number, Database& database) {
    PreparedStatement query(
        database,
        QStringLiteral("SELECT RTrim(CNo) FROM CerCls Where ? Like Trim(CNo)+'*' Order By CNo"));
    query.BindText(1, number);
    return query.Step() ? query.GetText(0) : QString();
}

// Rewrites the number in place and returns an empty text, or clears the number and returns the
// reason. The prefix must equal a category code exactly, at the width of the first code, so codes
// are expected to share one length. Whether the number is already in use is not looked at.
QString NormalizeVoucherNumber(QString& number, Database& database) {
    CCodeNameArray categories;
    LoadVoucherCategories(categories, database);
    const int c = categories.GetSize() > 0 ? int(categories.GetAt(0).code.size()) : 0;
    if (number.size() < c) {
        number.clear();
        return QString::fromUtf16(kNoValidCategoryText);
    }
    const QString prefix = number.left(c);
    if (c > 0) {
        bool found = false;
        for (int i = 0; i < categories.GetSize() && !found; ++i)
            found = categories.GetAt(i).code == prefix;
        if (!found) {
            number.clear();
            return QString::fromUtf16(kNoValidCategoryText);
        }
    }
    // A missing, zero or negative number becomes 1, the start of the series: with one-letter
    // categories, "A" and "A-5" both give "A001".
    qint64 value = ScanInt(number.mid(c));
    if (value <= 0) value = 1;
    const int digits = 4 - c;
    const QString text = QString::number(value);
    // Short values are padded and long ones keep their last digits: "A7" becomes "A007" and
    // "A12345" becomes "A345".
    number =
        prefix + (text.size() >= digits ? text.right(digits) : text.rightJustified(digits, '0'));
    return QString();
}

// Proposes the number after the highest one of the month and leaves gaps alone: after "A001" and
// "A003" comes "A004". The result is empty when the series is full.
QString NextVoucherNumber(const QString& category, const QString& month, Database& database) {
    const QString cat = ValidOrFirstVoucherCategory(category, database);
    const int digits = 4 - int(cat.size());
    // Stored numbers are zero-padded to one width (the header insert refuses others), so the
    // highest number is the last in text order: the index on (TT,CER) gives it without reading
    // the whole month, which a year of many thousand vouchers would pay on every save.
    PreparedStatement query(database, QStringLiteral("Select Rtrim(CER) From Cerdir Where TT=? "
                                                     "And Cer Like ? Order By CER Desc"));
    query.BindText(1, month);
    query.BindText(2, LikeLiteral(cat) + u'*');
    qint64 highest = 0;
    // Rows of odd form still count through the maximum. With "A9x" and "A012" stored, "A9x" comes
    // first and gives 9, the loop goes on, and "A012" raises the result to 12 and ends it.
    while (query.Step()) {
        const QString rest = query.GetText(0).mid(cat.size());
        highest = std::max(highest, ScanInt(rest));
        bool padded = rest.size() == digits;
        for (const QChar ch : rest) padded = padded && ch >= u'0' && ch <= u'9';
        if (padded) break;  // older rows of odd form are read until the first regular one
    }
    // Past the last number the digits would wrap to zeros: a number outside the series.
    if (highest >= SeriesEnd(digits)) return QString();
    return cat + Padded(std::max<qint64>(highest, 0) + 1, digits);
}

// Proposes the lowest unused number, unlike NextVoucherNumber: with 1, 2 and 4 stored, k stops at
// 2 and the result is 3. The walk needs ascending values, which text order gives as long as the
// numbers are zero-padded.
QString FirstFreeVoucherNumber(const QString& category, const QString& month, Database& database) {
    const QString cat = ValidOrFirstVoucherCategory(category, database);
    const int digits = 4 - int(cat.size());
    PreparedStatement query(database, QStringLiteral("Select Val(Right(CER,?)) From Cerdir "
                                                     "Where TT=? And Cer Like ? Order By CER"));
    query.BindLong(1, digits);
    query.BindText(2, month);
    query.BindText(3, LikeLiteral(cat) + u'*');
    qint64 k = 0;
    while (query.Step()) {
        const qint64 value = qint64(query.GetDouble(0));
        if (value == k) continue;  // the same number twice: the run goes on
        if (value != k + 1) break;
        k = value;
    }
    if (k >= SeriesEnd(digits)) return QString();
    return cat + Padded(k + 1, digits);
}

// A date of eight characters is taken as it is; any other length gives today's month and day
// within the session's year, so on 5 March a session of 2007 starts with 20070305.
void PrepareNewVoucher(VoucherHeaderRecord& header, const QString& date, const Session& session) {
    Database& database = session.database;
    header.Clear();
    if (date.size() == 8) {
        header.T = date;
    } else {
        const QDate today = platform::io::Today();
        header.T = QString::number(session.year * 10000 + today.month() * 100 + today.day());
    }
    // A date outside the twelve business months is moved into the first or the last one. The date
    // is replaced along with the month so that T and TT agree.
    int month = GetBusinessMonthOfDate(header.T, database);
    if (month < 1) {
        header.T = GetBusinessMonthDateText(database, 1, false);
        month = 1;
    } else if (month > 12) {
        header.T = GetBusinessMonthDateText(database, 12, true);
        month = 12;
    }
    // Two digits are required because months are compared as text, for instance with the closed
    // month when a review is cancelled: "05" >= "03" holds, "05" >= "3" does not.
    header.TT = QString::number(month).rightJustified(2, '0');
    header.OPP = session.operatorNo;
    header.CER = FirstFreeVoucherNumber(QString(), header.TT, database);
}

// The row is inserted first and checked afterwards; each refusal returns 0 before the Commit.
// SaveVoucher runs this inside its own transaction, so a commit here does not yet complete the
// save.
int InsertVoucherHeader(const VoucherHeaderRecord& header, Database& database) {
    platform::db::Transaction transaction(database);
    {
        // Without FailOnError: a row the engine refuses is skipped, and the count decides.
        PreparedStatement insert(database,
                                 QStringLiteral("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
                                                "Values(?,?,?,?,?,?,?,?,?)"),
                                 1);
        insert.BindText(1, header.T);
        insert.BindText(2, header.TT);
        insert.BindText(3, header.CER);
        insert.BindText(4, header.OPP);
        insert.BindText(5, header.OPN);
        insert.BindLong(6, header.PN);
        insert.BindText(7, header.LY);
        insert.BindText(8, header.MK);
        insert.BindText(9, header.bz);
        insert.Execute();
    }
    {
        PreparedStatement count(database,
                                QStringLiteral("Select Count(*) From CerDir Where TT=? And Cer=?"));
        count.BindText(1, header.TT);
        count.BindText(2, header.CER);
        if (!count.Step() || count.GetLong(0) != 1) return 0;  // taken in that month
    }
    const int c = CategoryLength(database);
    if (c > 0) {
        PreparedStatement fits(
            database, QStringLiteral("Select Count(*) From CerCls Where ? Like Trim(CNO)+'*'"));
        fits.BindText(1, header.CER);
        if (!fits.Step() || fits.GetLong(0) < 1) return 0;
    }
    // c is the length of the longest code, so the last 4 - c characters are the digits. A code
    // that fills all four leaves an empty text, which reads as 0 and is refused below.
    if (header.CER.size() != 4 || c > 4) return 0;
    // Reading the digits and padding them again exposes odd forms: " 12" reads as 12 but pads to
    // "012", which differs, while "-01" reads as -1 and falls below 1.
    const QString digits = header.CER.right(4 - c);
    const qint64 value = ScanInt(digits);
    // Only zero-padded digits of the series: "A012" yes; "A 12", "A-01" and "A000" no.
    if (value < 1 || Padded(value, 4 - c) != digits) return 0;
    transaction.Commit();
    return 1;
}

// The date, key, mark, back-link letter and bz come from the header, so all lines of a voucher
// agree with it.
void InsertVoucherLines(const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                        Database& database) {
    platform::db::Transaction transaction(database);
    PreparedStatement insert(database,
                             QStringLiteral("Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,OPNO,LY,bz,F,MY,"
                                            "NU) Values(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    int row = 1;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const VoucherLineRecord& line = lines.ElementAt(i);
        // Absolute values are added so that an amount and a quantity of opposite signs cannot
        // cancel out and drop a real line. HoldsVoucher must skip by the same test.
        if (std::fabs(line.MY) + std::fabs(line.NU) < 0.000001) continue;
        insert.BindText(1, header.T);
        insert.BindText(2, header.TT);
        insert.BindText(3, header.CER);
        insert.BindText(4, header.MK);
        // Counts stored lines, not positions in the array: if the second of three lines is empty,
        // the others get 1 and 2.
        insert.BindLong(5, row);
        insert.BindText(6, line.MRY);
        insert.BindText(7, line.KNO);
        insert.BindText(8, header.OPP);  // the preparer, whatever the line carries
        insert.BindText(9, header.LY);
        insert.BindText(10, header.bz);
        insert.BindLong(11, line.F);
        // Amounts to the cent and quantities to four places, as the books have always held them.
        insert.BindDouble(12, QString::number(line.MY, 'f', 2).toDouble());
        insert.BindDouble(13, QString::number(line.NU, 'f', 4).toDouble());
        insert.Execute();
        ++row;
    }
    transaction.Commit();
}

// True when the header exists and the stored lines match the given ones in order and number. Other
// header fields are not compared, nor is a line's OPNO, which the insert replaces with the
// preparer.
bool HoldsVoucher(const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                  Database& database) {
    VoucherHeaderRecord stored;
    if (!ReadVoucherHeader(header.TT, header.CER, stored, database)) return false;
    CVoucherLineArray storedLines;
    ReadVoucherLines(header.TT, header.CER, storedLines, database);
    int next = 0;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const VoucherLineRecord& line = lines.ElementAt(i);
        if (std::fabs(line.MY) + std::fabs(line.NU) < 0.000001) continue;
        if (next >= storedLines.GetSize()) return false;
        const VoucherLineRecord& kept = storedLines.ElementAt(next++);
        // The margins are half of the last stored place, since the insert rounds: 12.344 is stored
        // as 12.34, and the difference of 0.004 still counts as equal.
        if (kept.MRY != line.MRY || kept.KNO != line.KNO || kept.F != line.F ||
            std::fabs(kept.MY - line.MY) >= 0.005 || std::fabs(kept.NU - line.NU) >= 0.00005)
            return false;
    }
    // Stored lines left over mean that the file holds a longer voucher than the given one.
    return next == storedLines.GetSize();
}
