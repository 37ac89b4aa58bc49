#include "business/documents/Settlements.h"

#include "core/data/QvDbset.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"

using platform::db::QuoteText;

namespace {

constexpr int kSettlementHeaderTexts = 9;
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
    QV_Dbset set(1, 1, 14, database);
    set.m_longNames[0] = QStringLiteral("F");
    set.m_doubleNames[0] = QStringLiteral("My");
    NameSettlementColumns(set, 14);
    set.Open("Select " + kHeaderColumns +
             ",RTrim(KNo),RTrim(PY),RTrim(PTT),RTrim(PT),RTrim(GNo),F,My From MoneySheet" +
             QStringLiteral(" Where Yw='%1' And JNo='%2'").arg(type).arg(QuoteText(number)) +
             " Order By GNo");
    for (; !set.IsEOF(); set.MoveNext()) {
        SettlementLineRecord line;
        line.FNo = set.m_textValues[4];
        line.KNo = set.m_textValues[9];
        line.PY = set.m_textValues[10];
        line.PTT = set.m_textValues[11];
        line.PT = set.m_textValues[12];
        line.GNo = set.m_textValues[13];
        line.F = set.m_longValues[0];
        line.My = set.m_doubleValues[0];
        lines.append(line);
    }
    return int(lines.size());
}

void DeleteSettlementLinesOfGoodsDocument(int type, const QString& number,
                                          platform::db::Database& database, int year) {
    platform::db::PreparedStatement remove(
        database, QStringLiteral("Delete From MoneySheet Where Yw=? And PY=? And GNo=? And F=?"));
    remove.BindText(1, QString::number(type % 6));
    remove.BindText(2, QString::number(year));
    remove.BindText(3, number);
    remove.BindLong(4, type == 0 ? -1 : 1);
    remove.Execute();
}
