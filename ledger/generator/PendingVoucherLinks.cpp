#include "ledger/generator/PendingVoucherLinks.h"

#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

const QString kTable = QStringLiteral("PzMakerLink");

}  // namespace

PendingVoucherLink PendingVoucherLink::Write(int kind, const QString& linkText,
                                             const QString& month, const QString& number) {
    PendingVoucherLink link;
    link.operation = kWrite;
    link.kind = kind;
    link.linkText = linkText;
    link.month = month;
    link.number = number;
    return link;
}

PendingVoucherLink PendingVoucherLink::Move(const QString& letter, const QString& oldMonth,
                                            const QString& oldNumber, const QString& month,
                                            const QString& number) {
    PendingVoucherLink link;
    link.operation = kMove;
    link.letter = letter;
    link.oldMonth = oldMonth;
    link.oldNumber = oldNumber;
    link.month = month;
    link.number = number;
    return link;
}

PendingVoucherLink PendingVoucherLink::Clear(const QString& letter, const QString& month,
                                             const QString& number) {
    PendingVoucherLink link;
    link.operation = kClear;
    link.letter = letter;
    link.month = month;
    link.number = number;
    return link;
}

bool PendingVoucherLink::operator==(const PendingVoucherLink& other) const {
    return operation == other.operation && kind == other.kind && linkText == other.linkText &&
           letter == other.letter && oldMonth == other.oldMonth && oldNumber == other.oldNumber &&
           month == other.month && number == other.number;
}

void CreatePendingVoucherLinkTable(Database& year) {
    if (year.HasTable(kTable)) return;
    year.Execute(QStringLiteral(
        "CREATE TABLE PzMakerLink(ID LONG,OP CHAR(1),KIND LONG,LY CHAR(1),SRC MEMO,OTT CHAR(2),"
        "OCER CHAR(4),TT CHAR(2),CER CHAR(4))"));
}

qint32 RecordPendingVoucherLink(Database& year, const PendingVoucherLink& link) {
    CreatePendingVoucherLinkTable(year);
    const qint32 id =
        QuerySingleLong(year, QStringLiteral("Select iif(Count(*)>0,Max(ID),0) From PzMakerLink")) +
        1;
    PreparedStatement insert(
        year, QStringLiteral("Insert Into PzMakerLink(ID,OP,KIND,LY,SRC,OTT,OCER,TT,CER) "
                             "Values(?,?,?,?,?,?,?,?,?)"));
    insert.BindLong(1, id);
    insert.BindText(2, QString(QLatin1Char(link.operation)));
    insert.BindLong(3, link.kind);
    insert.BindText(4, link.letter);
    insert.BindText(5, link.linkText);
    insert.BindText(6, link.oldMonth);
    insert.BindText(7, link.oldNumber);
    insert.BindText(8, link.month);
    insert.BindText(9, link.number);
    insert.Execute();
    return id;
}

QList<PendingVoucherLink> ReadPendingVoucherLinks(Database& year) {
    QList<PendingVoucherLink> links;
    if (!year.HasTable(kTable)) return links;
    PreparedStatement rows(year, QStringLiteral("Select ID,OP,KIND,LY,SRC,OTT,OCER,TT,CER From "
                                                "PzMakerLink Order By ID"));
    while (rows.Step()) {
        PendingVoucherLink link;
        link.id = rows.GetLong(0);
        const QString operation = rows.GetText(1);
        link.operation = operation.isEmpty() ? '\0' : char(operation.at(0).unicode());
        link.kind = rows.GetLong(2);
        link.letter = rows.GetText(3);
        link.linkText = rows.GetText(4);
        link.oldMonth = rows.GetText(5);
        link.oldNumber = rows.GetText(6);
        link.month = rows.GetText(7);
        link.number = rows.GetText(8);
        links << link;
    }
    return links;
}

void DeletePendingVoucherLinks(Database& year, qint32 lastId) {
    if (!year.HasTable(kTable)) return;
    PreparedStatement remove(year, QStringLiteral("Delete From PzMakerLink Where ID<=?"));
    remove.BindLong(1, lastId);
    remove.Execute();
}
