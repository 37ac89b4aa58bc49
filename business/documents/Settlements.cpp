/*
 * Loads settlement headers and lines from MoneySheetDir and MoneySheet, and deletes the lines that
 * settle one goods document. Headers go through a record set of nine texts, lines through a
 * prepared statement whose amount is read by ReadDataFileNumber. Both array loaders clear the
 * array first, so their result is its final size.
 */
#include "business/documents/Settlements.h"

#include "business/documents/DataFileNumber.h"
#include "core/data/QvDbset.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"

using platform::db::QuoteText;

namespace {

constexpr int kSettlementHeaderTexts = 9;
// The order must match the fields in FillHeader, and the number of columns kSettlementHeaderTexts:
// values are copied by position, not by name.
const QString kHeaderColumns = QStringLiteral(
    "RTrim(Yw),RTrim(JTT),RTrim(JT),RTrim(JNo),RTrim(FNo),RTrim(Op2),RTrim(TT),RTrim(Cer),"
    "RTrim(Op3)");

void NameSettlementColumns(QV_Dbset& set, int count) {
    for (int i = 0; i < count; ++i) set.m_textNames[i] = QStringLiteral("Expr%1").arg(1000 + i);
}

void FillHeader(const QV_Dbset& set, SettlementHeaderRecord& header) {
    QString* fields[kSettlementHeaderTexts] = {&header.Yw,  &header.JTT, &header.JT,
                                               &header.JNo, &header.FNo, &header.Op2,
                                               &header.TT,  &header.Cer, &header.Op3};
    for (int i = 0; i < kSettlementHeaderTexts; ++i) *fields[i] = set.m_textValues[i];
}

}  // namespace

int LoadSettlementHeader(SettlementHeaderRecord& header, int type, const QString& number,
                         platform::db::Database& database) {
    QV_Dbset set(0, 0, kSettlementHeaderTexts, database);
    NameSettlementColumns(set, kSettlementHeaderTexts);
    set.Open("Select " + kHeaderColumns + " From MoneySheetDir" +
             QStringLiteral(" Where Yw='%1' And JNo='%2'").arg(type).arg(QuoteText(number)));
    int count = 0;
    // The first row fills the header while later rows are only counted, so a result above 1 tells
    // the caller that the number is not unique within the type.
    for (; !set.IsEOF(); set.MoveNext(), ++count)
        if (count == 0) FillHeader(set, header);
    return count;
}

int LoadSettlementHeaders(int type, const QString& extraCondition, SettlementHeaderArray& headers,
                          platform::db::Database& database) {
    headers.clear();
    QV_Dbset set(0, 0, kSettlementHeaderTexts, database);
    NameSettlementColumns(set, kSettlementHeaderTexts);
    set.Open("Select " + kHeaderColumns + " From MoneySheetDir" +
             QStringLiteral(" Where Yw='%1'").arg(type) + extraCondition + " Order By JNo");
    for (; !set.IsEOF(); set.MoveNext()) {
        SettlementHeaderRecord header;
        FillHeader(set, header);
        headers.append(header);
    }
    return int(headers.size());
}

int LoadSettlementLines(int type, const QString& number, CSettlementLineArray& lines,
                        platform::db::Database& database) {
    lines.clear();
    platform::db::PreparedStatement rows(
        database, QStringLiteral("Select RTrim(FNo),RTrim(KNo),RTrim(PY),RTrim(PTT),RTrim(PT),"
                                 "RTrim(GNo),F,%1 From MoneySheet Where Yw=? And JNo=? "
                                 "Order By GNo")
                      .arg(DataFileNumberColumns(QStringLiteral("My"))));
    rows.BindText(1, QString::number(type));
    rows.BindText(2, number);
    while (rows.Step()) {
        SettlementLineRecord line;
        line.FNo = rows.GetText(0);
        line.KNo = rows.GetText(1);
        line.PY = rows.GetText(2);
        line.PTT = rows.GetText(3);
        line.PT = rows.GetText(4);
        line.GNo = rows.GetText(5);
        line.F = rows.GetLong(6);
        // Column 7 is the type of My and 8 its value, after the seven columns 0 to 6; an empty
        // amount or one that is no number becomes 0.
        line.My = ReadDataFileNumber(rows, 7).value;
        lines.append(line);
    }
    return int(lines.size());
}

void DeleteSettlementLinesOfGoodsDocument(int type, const QString& number,
                                          platform::db::Database& database, int year) {
    platform::db::PreparedStatement remove(
        database, QStringLiteral("Delete From MoneySheet Where Yw=? And PY=? And GNo=? And F=?"));
    // Type 6 gives Yw "0" and type 7 gives "1". The sign below depends on the type itself, not on
    // the remainder: type 0 deletes lines with F -1 and type 6 those with F 1, though both use Yw
    // "0".
    remove.BindText(1, QString::number(type % 6));
    remove.BindText(2, QString::number(year));
    remove.BindText(3, number);
    remove.BindLong(4, type == 0 ? -1 : 1);
    remove.Execute();
}
