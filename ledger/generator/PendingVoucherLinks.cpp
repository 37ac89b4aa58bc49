/*
 * Stores each link change as one or more rows that share an id, and reads them back as one change.
 * The long text is cut into pieces on writing and joined again in the order of ID and PART, while
 * the other columns repeat on every row. Ids grow with each record, so reading by id replays the
 * changes in their order and deleting up to an id forgets just those already made.
 */
#include "ledger/generator/PendingVoucherLinks.h"

#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

const QString kTable = QStringLiteral("PzMakerLink");

// The documents' text is kept in pieces of a text column, one row each, so that the table is
// made of the column kinds a backup archive holds. A piece never ends in a blank: texts are read
// back without trailing blanks.
constexpr int kPieceLength = 120;

// Cuts the text so that the pieces joined give it back unchanged. A blank at a cut moves to the
// start of the next piece: with 200 characters and a single blank at index 119, the pieces have
// 119 and 81.
QStringList Pieces(const QString& text) {
    QStringList pieces;
    int at = 0;
    while (at < text.size()) {
        int length = qMin(kPieceLength, int(text.size()) - at);
        // Stops at one character, so that the outer loop moves on even through a long run of
        // blanks.
        while (length > 1 && at + length < text.size() && text.at(at + length - 1) == u' ')
            --length;
        pieces << text.mid(at, length);
        at += length;
    }
    // An empty text still yields one piece: moves and clears carry no link text, and without a
    // piece no row would be written for them.
    if (pieces.isEmpty()) pieces << QString();
    return pieces;
}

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

// The id is left out, so a change read back can equal the one built before it was recorded.
bool PendingVoucherLink::operator==(const PendingVoucherLink& other) const {
    return operation == other.operation && kind == other.kind && linkText == other.linkText &&
           letter == other.letter && oldMonth == other.oldMonth && oldNumber == other.oldNumber &&
           month == other.month && number == other.number;
}

void CreatePendingVoucherLinkTable(Database& year) {
    if (year.HasTable(kTable)) return;
    year.Execute(QStringLiteral(
        "CREATE TABLE PzMakerLink(ID LONG,PART LONG,OP CHAR(1),KIND LONG,LY CHAR(1),SRC CHAR(250),"
        "OTT CHAR(2),OCER CHAR(4),TT CHAR(2),CER CHAR(4))"));
}

qint32 RecordPendingVoucherLink(Database& year, const PendingVoucherLink& link) {
    CreatePendingVoucherLinkTable(year);
    // Max over no rows is NULL, hence the iif. The first id is 1, which leaves 0 free for
    // GeneratedLinkChange to mean that no change was made; with ids 3 and 4 in the table the next
    // is 5.
    const qint32 id =
        QuerySingleLong(year, QStringLiteral("Select iif(Count(*)>0,Max(ID),0) From PzMakerLink")) +
        1;
    PreparedStatement insert(
        year, QStringLiteral("Insert Into PzMakerLink(ID,PART,OP,KIND,LY,SRC,OTT,OCER,TT,CER) "
                             "Values(?,?,?,?,?,?,?,?,?,?)"));
    const QStringList pieces = Pieces(link.linkText);
    for (int part = 0; part < pieces.size(); ++part) {
        // Parameters count from 1 here, while the columns read back count from 0.
        insert.BindLong(1, id);
        insert.BindLong(2, part);
        insert.BindText(3, QString(QLatin1Char(link.operation)));
        insert.BindLong(4, link.kind);
        insert.BindText(5, link.letter);
        insert.BindText(6, pieces.at(part));
        insert.BindText(7, link.oldMonth);
        insert.BindText(8, link.oldNumber);
        insert.BindText(9, link.month);
        insert.BindText(10, link.number);
        insert.Execute();
    }
    return id;
}

QList<PendingVoucherLink> ReadPendingVoucherLinks(Database& year) {
    QList<PendingVoucherLink> links;
    if (!year.HasTable(kTable)) return links;
    PreparedStatement rows(year, QStringLiteral("Select ID,OP,KIND,LY,SRC,OTT,OCER,TT,CER From "
                                                "PzMakerLink Order By ID,PART"));
    while (rows.Step()) {
        const qint32 id = rows.GetLong(0);
        // The sort order puts a change's rows next to each other, so comparing with the last id is
        // enough; later rows add only their piece of text.
        if (!links.isEmpty() && links.last().id == id) {
            links.last().linkText += rows.GetText(4);
            continue;
        }
        PendingVoucherLink link;
        link.id = id;
        const QString operation = rows.GetText(1);
        // An empty operation becomes a zero character, which matches none of the known operations,
        // so GeneratedLinkChange passes over it.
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
    // One id covers every change up to it, while those recorded later have higher ids and stay.
    PreparedStatement remove(year, QStringLiteral("Delete From PzMakerLink Where ID<=?"));
    remove.BindLong(1, lastId);
    remove.Execute();
}
