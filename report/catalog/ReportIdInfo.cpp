/*
 * Reads and changes the catalogue rows in bbInfo7 and keeps the tables that share their numbers in
 * step: bbInfo, bbInfo1 to bbInfo6 and QVVAR. A report is the row with an empty sSubNo, and the
 * sub-tables below a number are found by the backslash conditions of WithNested and NestedOnly.
 * Changes are written first and checked afterwards inside a transaction, which is committed when
 * no rule is broken. Copying reads everything it needs from the source before it writes the same
 * rows to the target.
 */
#include "report/catalog/ReportIdInfo.h"

#include <QStringList>

#include "core/catalog/CodeCondition.h"
#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/system/MessageSink.h"
#include "core/text/IntegerText.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "platform/io/Gbk.h"
#include "report/model/VoduData.h"

using platform::db::Database;
using platform::db::QuoteText;
using platform::db::Transaction;

namespace {

// Update, CopySubTables and WriteSubTables test against this length before they commit, so that a
// number is refused or skipped rather than cut.
constexpr int kMaxSubNoLength = 15;

QString NumberText(int value) {
    return QString::number(value);
}

// A sub-table number with the numbers nested below it ("3" and "3\1", "3\1\2"), or the nested
// ones alone, as conditions written in.
QString WithNested(const QString& subNo) {
    return CodeAndDescendants(QStringLiteral("sSubNo"), subNo, QStringLiteral("\\")).Inline();
}

QString NestedOnly(const QString& subNo) {
    return DescendantsOf(QStringLiteral("sSubNo"), subNo, QStringLiteral("\\")).Inline();
}

// The digits of a unit code's integer value, as its sub-table number shows it ("012" has 2, a
// code without leading digits 1 for its "0"). Counted on the text, so that no width of an
// integer type cuts a long code short.
int NumberDigits(const QString& code) {
    const QString text = code.trimmed();
    int start = 0;
    while (start < text.size() && text.at(start) == u'0') ++start;
    // Counting stops at the first character that is no digit: "0012A" has start 2 and end 4, so 2
    // digits.
    int end = start;
    while (end < text.size() && text.at(end).isDigit()) ++end;
    return std::max(end - start, 1);
}

}  // namespace

int ReportIdInfo::Load(int32_t no, const QString& subNo, Database& database) {
    QV_Dbset set(0, 0, 2, database);
    // The columns are expressions without an alias, which the engine names by position starting at
    // Expr1000. Adding or moving a column in the Select changes these names; in List the plain nNo
    // comes first, so its texts begin at Expr1001.
    set.m_textNames[0] = QStringLiteral("Expr1000");
    set.m_textNames[1] = QStringLiteral("Expr1001");
    set.Open(QStringLiteral("Select rtrim(sNa),rtrim(srptNo) From bbInfo7 Where nNo=%1 And "
                            "sSubNo='%2'")
                 .arg(NumberText(no), QuoteText(subNo)));
    if (set.IsEOF()) return 0;
    nNo = no;
    sSubNo = subNo;
    sNa = set.m_textValues[0];
    srptNo = set.m_textValues[1];
    return 1;
}

int ReportIdInfo::Find(int32_t no, const QString& subNo, const ReportIdInfoArray& array) {
    for (int i = 0; i < array.size(); ++i) {
        if (array[i].nNo == no && array[i].sSubNo == subNo) {
            *this = array[i];
            return i;
        }
    }
    return -1;
}

int ReportIdInfo::List(const QString& clause, ReportIdInfoArray& array, Database& database) {
    QV_Dbset set(1, 0, 3, database);
    set.m_longNames[0] = QStringLiteral("nNo");
    set.m_textNames[0] = QStringLiteral("Expr1001");
    set.m_textNames[1] = QStringLiteral("Expr1002");
    set.m_textNames[2] = QStringLiteral("Expr1003");
    // The clause is joined to the statement as it stands, so a caller that puts a text into it
    // must double the quotes itself.
    set.Open(QStringLiteral("Select nNo,rtrim(sSubNo),rtrim(sNa),rtrim(srptNo) From bbInfo7 ") +
             clause);
    for (; !set.IsEOF(); set.MoveNext()) {
        // The record itself serves as the row buffer: each row overwrites all four fields before a
        // copy goes into the array.
        nNo = set.m_longValues[0];
        sSubNo = set.m_textValues[0];
        sNa = set.m_textValues[1];
        srptNo = set.m_textValues[2];
        array.append(*this);
    }
    return int(array.size());
}

// Both branches write the new key first and then count the rows that carry it. A count other than
// 1 sets a refusal, Commit is skipped and the write is undone with the transaction. Renumbering
// report 5 to 8 while an 8 exists, for example, leaves two rows numbered 8 for the moment, and the
// count of 2 refuses it.
int ReportIdInfo::Update(ReportIdInfo old, Database& database) {
    if (*this == old) return 1;
    QString refusal;
    if (sSubNo.isEmpty()) {
        if (!old.sSubNo.isEmpty()) return 0;
        Transaction transaction(database);
        database.Execute(QStringLiteral("Update bbInfo Set nNo=%1,sNa='%2' Where nNo=%3")
                             .arg(NumberText(nNo), QuoteText(sNa), NumberText(old.nNo)),
                         1);
        if (QuerySingleLong(database, QStringLiteral("Select Count(*) From bbInfo Where nNo=") +
                                          NumberText(nNo)) != 1) {
            refusal = QStringLiteral("该报表已存在！");
        } else {
            // This must run before the loop below: the bbInfo7 row still has the old number here,
            // and the condition would no longer find it after the renumbering.
            database.Execute(QStringLiteral("Update bbInfo7 Set sNa='%1',srptNo='%2' Where "
                                            "nNo=%3 And sSubNo=''")
                                 .arg(QuoteText(sNa), QuoteText(srptNo), NumberText(old.nNo)));
            if (nNo != old.nNo) {
                // The tables bbInfo1 to bbInfo7 move whole, so the rows of the sub-tables follow
                // their report to the new number.
                for (int table = 1; table <= 7; ++table) {
                    database.Execute(
                        QStringLiteral("Update bbInfo%1 Set nNo=%2 Where nNo=%3")
                            .arg(NumberText(table), NumberText(nNo), NumberText(old.nNo)));
                }
                // QVVAR is narrowed by nSoft as well, so rows with the same nNo under another
                // nSoft keep their number.
                database.Execute(QStringLiteral("Update QVVAR Set nNo=%1 Where nSoft=%2 And nNo=%3")
                                     .arg(NumberText(nNo), NumberText(3), NumberText(old.nNo)));
            }
            transaction.Commit();
        }
    } else {
        if (nNo != old.nNo || old.sSubNo.isEmpty()) return 0;
        const QString oldNo = QuoteText(old.sSubNo);
        const QString newNo = QuoteText(sSubNo);
        Transaction transaction(database);
        database.Execute(QStringLiteral("Update bbInfo7 Set sSubNo='%1',sNa='%2',srptNo='%3' "
                                        "\t\t\tWhere nNo=%4 And sSubNo='%5'")
                             .arg(newNo, QuoteText(sNa), QuoteText(srptNo), NumberText(nNo), oldNo),
                         1);
        int longest = 0;
        if (QuerySingleLong(database,
                            QStringLiteral("Select Count(*) From bbInfo7 Where nNo=%1 And "
                                           "sSubNo='%2'")
                                .arg(NumberText(nNo), newNo)) != 1) {
            refusal = QStringLiteral("该子表已存在！");
        } else {
            // The entry itself has its new number by now, so this normally measures the nested
            // entries that still begin with the old one.
            longest = QuerySingleLong(
                database, QStringLiteral("Select iif(Count(*)>0,max(Len(Rtrim(sSubNo))),0) From "
                                         "bbInfo7 Where nNo=%1 And %2")
                              .arg(NumberText(nNo), WithNested(old.sSubNo)));
            // Zero means that no row is left under the old number; the entry then counts with its
            // own old length.
            if (longest == 0) longest = int(old.sSubNo.size());
            // The move lengthens every nested number by the same amount. Moving "3" to "12\4" with
            // "3\1\2" below it gives 4 - 1 + 5 = 8, the length of "12\4\1\2".
            if (sSubNo.size() - old.sSubNo.size() + longest > kMaxSubNoLength)
                refusal = QStringLiteral("修改成目标表号后表号超长！");
        }
        if (refusal.isEmpty()) {
            if (sSubNo != old.sSubNo) {
                // Mid counts from 1, so this is the position just behind the old number. Moving
                // "3" to "5" takes Mid from 2: "3\1" leaves "\1" and becomes "5\1".
                const QString from = NumberText(int(old.sSubNo.size()) + 1);
                // The values in bbInfo6 have not been touched yet, so the entry's own rows are
                // included here; for them Mid leaves nothing and the new number stands alone.
                database.Execute(
                    QStringLiteral("Update bbInfo6 Set sSubNo='%1'+Mid(sSubNo,%2,15) Where "
                                   "nNo=%3 And %4")
                        .arg(newNo, from, NumberText(nNo), WithNested(old.sSubNo)));
                // The moved entry itself is done; when it moved below its old number, it must
                // not be taken for one of its own nested entries.
                database.Execute(
                    QStringLiteral("Update bbInfo7 Set sSubNo='%1'+Mid(sSubNo,%2,15) Where "
                                   "nNo=%3 And %4 And sSubNo<>'%1'")
                        .arg(newNo, from, NumberText(nNo), NestedOnly(old.sSubNo)));
            }
            transaction.Commit();
        }
    }
    if (refusal.isEmpty()) return 1;
    // Shown after the transaction objects have gone out of scope, so no transaction stays open
    // while the user reads the message.
    ShowMessage(refusal);
    return 0;
}

void ReportIdInfo::DeleteReport(int32_t no, const QString& subNo, Database& database) {
    Transaction transaction(database);
    if (subNo.isEmpty()) {
        database.Execute(QStringLiteral("Delete From bbInfo Where nNo=") + NumberText(no));
        for (int table = 1; table <= 7; ++table) {
            database.Execute(QStringLiteral("Delete From bbInfo%1 Where nNo=%2")
                                 .arg(NumberText(table), NumberText(no)));
        }
        database.Execute(
            QStringLiteral("Delete From QVVAR Where nSoft=%1 And nNo=%2").arg(3).arg(no));
    } else {
        // Only these two tables are addressed by sSubNo here. The report's rows in the other
        // tables stay, because the report itself and its remaining sub-tables go on existing.
        for (const char* table : {"bbInfo6", "bbInfo7"}) {
            database.Execute(
                QStringLiteral("Delete From %1 Where nNo=%2 And %3")
                    .arg(QString::fromLatin1(table), NumberText(no), WithNested(subNo)));
        }
    }
    transaction.Commit();
}

int ReportIdInfo::CopyReport(int32_t sourceNo, int32_t& targetNo, Database& target,
                             Database& source) {
    if (QuerySingleLong(source, QStringLiteral("Select Count(*) From bbInfo Where nNo=") +
                                    NumberText(sourceNo)) == 0)
        return 0;
    CVoduData data;
    data.LoadFromDatabase(sourceNo, QString(), false, source);

    // The numbers are gathered in a list and the inner block closes the recordset, so no cursor is
    // open on the source when writing begins, even where source and target are one database.
    QStringList subNos;
    {
        platform::db::Recordset set(
            source,
            QStringLiteral("Select sSubNo From bbInfo7 Where nNo=%1 And sSubNo<>''").arg(sourceNo));
        for (; !set.IsEOF(); set.MoveNext()) subNos << set.GetText(QStringLiteral("sSubNo"));
    }

    Transaction transaction(target);
    ReportIdInfo existing;
    int32_t number = sourceNo;
    if (existing.Load(sourceNo, QString(), target)) {
        // The number is taken inside the transaction that uses it. With 12 as the highest number
        // in bbInfo the copy becomes 13; an empty table gives 1.
        number = QuerySingleLong(target,
                                 QStringLiteral("Select 1+iif(Count(*)>0,max(nNo),0) From bbInfo"));
        // The prefix has three characters but five bytes in GBK, hence the 5 in the comparison. A
        // name that already begins with it is not prefixed a second time, and 60 bounds the
        // lengthened name.
        const QString prefix = QStringLiteral("复件_");
        if (platform::io::GbkLeft(data.sNa, 5) != prefix)
            data.sNa = platform::io::GbkLeft(prefix + data.sNa, 60);
        data.sTableNa = data.sNa;
    }
    data.SaveAll(number, QString(), false, target);
    for (const QString& subNo : subNos) {
        // One data object serves the report and then each sub-table in turn, so every load must be
        // followed by its save before the next load.
        data.LoadSubTable(sourceNo, subNo, true, source);
        data.SaveSubTable(number, subNo, true, target);
    }
    transaction.Commit();
    // Assigned after the commit, so the caller's variable keeps its value when the copy fails with
    // an exception or finds no report.
    targetNo = number;
    return 1;
}

int ReportIdInfo::CopySubTables(int32_t sourceNo, const QString& sourceSubNo, int32_t targetNo,
                                const QString& targetSubNo, Database& target, Database& source,
                                int* skipped) {
    ReportIdInfoArray entries;
    ReportIdInfo lister;
    if (sourceSubNo.isEmpty()) {
        // All entries are read into the array before the first write, so rows added below do not
        // join the list being copied.
        lister.List(QStringLiteral("Where nNo=%1 And sSubNo<>''").arg(sourceNo), entries, source);
    } else {
        lister.List(QStringLiteral("Where nNo=%1 And %2")
                        .arg(NumberText(sourceNo), NestedOnly(sourceSubNo)),
                    entries, source);
    }
    int tooLong = 0;
    Transaction transaction(target);
    for (const ReportIdInfo& entry : entries) {
        // Takes the source number and its backslash off the front: with source "3", the entry
        // "3\2\1" becomes "2\1", and under target "5" it ends as "5\2\1".
        const QString relative =
            sourceSubNo.isEmpty() ? entry.sSubNo : entry.sSubNo.mid(sourceSubNo.size() + 1);
        const QString subNo = targetSubNo.isEmpty() ? relative : targetSubNo + u'\\' + relative;
        if (subNo.size() > kMaxSubNoLength) {
            ++tooLong;
            continue;
        }
        ReportIdInfo existing;
        if (existing.Load(targetNo, subNo, target)) {
            // The number is the same on both sides, so Update changes just the name and srptNo,
            // and returns at once when these are equal too. It opens a transaction of its own
            // within the one held here.
            ReportIdInfo(targetNo, subNo, entry.sNa, entry.srptNo).Update(existing, target);
        } else {
            target.Execute(QStringLiteral("Insert into bbInfo7(nNo,sSubNo,sNa,srptNo) \t\t\t\t"
                                          "Values(%1,'%2','%3','%4')")
                               .arg(NumberText(targetNo), QuoteText(subNo), QuoteText(entry.sNa),
                                    QuoteText(entry.srptNo)));
        }
    }
    transaction.Commit();
    if (skipped) *skipped = tooLong;
    if (tooLong > 0)
        ShowMessage(QStringLiteral("%1个子表的表号将超过15个字符，没有复制。").arg(tooLong));
    return 1;
}

// "3\2\15" returns 3 with "2\15" in rest, so repeated calls walk down the levels; "3" returns 3
// with an empty rest. Since rest is cleared before the number is read, the two arguments must be
// different strings.
int SplitSubTableNo(const QString& subNo, QString& rest) {
    rest.clear();
    if (subNo.isEmpty()) return -1;
    const int slash = int(subNo.indexOf(u'\\'));
    if (slash < 0) return TextToInt(subNo);
    rest = subNo.mid(slash + 1);
    return TextToInt(subNo.left(slash));
}

int HasSubTableValues(int32_t no, Database& database) {
    return QuerySingleLong(database, QStringLiteral("Select Count(*) From bbInfo6 Where nNo=") +
                                         NumberText(no)) > 0
               ? 1
               : 0;
}

namespace {

// The rows of the sub-tables, or the refusal; the caller holds the write lock.
QString WriteSubTables(SubTableKind kind, int32_t no, const QString& subNo, Database& database) {
    // Looks for entries at any depth below the number, not just at the next level.
    const int existing =
        subNo.isEmpty()
            ? QuerySingleLong(database,
                              QStringLiteral("Select Count(*) From bbinfo7 Where nNo=%1 And "
                                             "sSubNo<>''")
                                  .arg(no))
            : QuerySingleLong(database,
                              QStringLiteral("Select Count(*) From bbinfo7 Where nNo=%1 And %2")
                                  .arg(NumberText(no), NestedOnly(subNo)));
    if (existing > 0) return QStringLiteral("该表已有子表！");
    // The digits of the longest new last level: month 12 needs two, a quarter one.
    int longest = kind == SubTableKind::Month ? 2 : 1;
    if (kind == SubTableKind::Unit) {
        // The longest number of any unit, not the number of the greatest code: "9" sorts after
        // "10" as a text.
        longest = 1;
        platform::db::Recordset units(database, QStringLiteral("Select KNO From CKDW"));
        for (; !units.IsEOF(); units.MoveNext())
            longest = std::max(longest, NumberDigits(units.GetText(0)));
    }
    // The 1 is the backslash. Months fit below a number of 12 characters (12 + 1 + 2 = 15) but not
    // below one of 13.
    if (subNo.size() + 1 + longest > kMaxSubNoLength) return QStringLiteral("该表子表的长度不够！");
    const QString parent = QuoteText(subNo.isEmpty() ? QString() : subNo + u'\\');
    if (kind == SubTableKind::Unit) {
        // Val turns the code into a number, so "012" is stored as 12; this is why NumberDigits
        // skips leading zeros when it measures the codes.
        database.Execute(QStringLiteral("Insert Into bbinfo7(nNo,sSubNo,sNa,srptNo) \t\t\t"
                                        "Select %1,'%2'+Rtrim(Mid(Val(KNO),1,15)),NA,'' From CKDW")
                             .arg(NumberText(no), parent));
    } else {
        const bool months = kind == SubTableKind::Month;
        // The rows of one kind share the same name; the last level of the number alone tells
        // January from February.
        for (int i = 1; i <= (months ? 12 : 4); ++i) {
            database.Execute(QStringLiteral("Insert Into bbinfo7(nNo,sSubNo,sNa,srptNo) "
                                            "Values(%1,'%2%3','%4','')")
                                 .arg(NumberText(no), parent, NumberText(i),
                                      months ? QStringLiteral("月") : QStringLiteral("季")));
        }
    }
    return QString();
}

}  // namespace

int MakeSubTables(SubTableKind kind, int32_t no, const QString& subNo, Database& database) {
    QString refusal;
    {
        // Checked under the write lock, so that two programs never both make the sub-tables of
        // one table; released before a refusal is shown.
        platform::db::ImmediateTransaction transaction(database);
        refusal = WriteSubTables(kind, no, subNo, database);
        if (refusal.isEmpty()) transaction.Commit();
    }
    if (refusal.isEmpty()) return 1;
    StopMessage(refusal);
    return 0;
}
