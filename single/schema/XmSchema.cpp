#include "single/schema/XmSchema.h"

#include "core/data/SingleQueries.h"
#include "core/data/TableCopy.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::ColumnDef;
using platform::db::ColumnKind;
using platform::db::Database;

namespace {

void Run(Database& database, std::initializer_list<const char16_t*> statements) {
    for (const char16_t* statement : statements)
        database.Execute(QString::fromUtf16(statement), Database::FailOnError);
}

void AddText(Database& database, const char* table, const char* column, int width) {
    database.AddColumn(QString::fromLatin1(table),
                       ColumnDef{QString::fromLatin1(column), ColumnKind::Text, width}, QString());
}

bool HasTable(Database& database, const char* table) {
    return FindTableDef(database, QString::fromLatin1(table));
}

bool HasColumn(Database& database, const char* table, const char* column) {
    return FindTableField(database, QString::fromLatin1(table), QString::fromLatin1(column));
}

void CreateAll(Database& database) {
    platform::db::Transaction transaction(database);
    Run(database,
        {u"CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),FZN CHAR(10),"
         u"DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))",
         u"CREATE INDEX XM ON XM(KNO)", u"CREATE INDEX XM1 ON XM(CLAS,KNO)",
         u"CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,"
         u"MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))",
         u"CREATE INDEX PX ON PX(T,RN)", u"CREATE INDEX PX1 ON PX(KNO,T)",
         u"CREATE INDEX PX2 ON PX(KNO,TT)"});
    // The currency tables belong to the general ledger; a file without it still needs them.
    if (!HasTable(database, "WBT"))
        Run(database, {u"CREATE TABLE WBT(WNO CHAR(4),NA CHAR(10),HO CHAR(25))"});
    if (!HasTable(database, "WBR"))
        Run(database, {u"CREATE TABLE WBR(WNO CHAR(4),T CHAR(8),MY1 DOUBLE,MY2 DOUBLE)",
                       u"CREATE INDEX WBR ON WBR(WNO,T)"});
    transaction.Commit();
}

}  // namespace

void CreateSingleEntryTables(Database& database) {
    if (!HasTable(database, "XM")) {
        CreateAll(database);
        return;
    }
    if (!HasColumn(database, "PX", "Opno")) {
        platform::db::Transaction transaction(database);
        AddText(database, "PX", "Opno", 3);
        FillMissingLineOperators(database);
        transaction.Commit();
    }
    if (!HasColumn(database, "PX", "LY")) {
        platform::db::Transaction transaction(database);
        AddText(database, "PX", "LY", 1);
        AddText(database, "PX", "bz", 1);
        Run(database, {u"Update PX Set LY='0',bz='0'"});
        AddText(database, "XM", "K0", 1);
        AddText(database, "XM", "K1", 1);
        AddText(database, "XM", "DW", 1);
        Run(database, {u"Update XM Set K0='',K1='',DW=''"});
        transaction.Commit();
    }
}

QString SingleEntryPeriodDatesRefusal(Database& database, const QString& newDate,
                                      const QString& oldDate) {
    platform::db::PreparedStatement count(
        database, QStringLiteral("Select Count(*) From PX Where Cer<>'' And ((T>=? And T<=?) Or "
                                 "(T>=? And T<=?))"));
    count.BindText(1, newDate);
    count.BindText(2, oldDate);
    count.BindText(3, oldDate);
    count.BindText(4, newDate);
    const qint32 rows = count.Step() ? count.GetLong(0) : 0;
    count.Reset();
    if (rows < 1) return {};
    return QStringLiteral("在修改的范围内已有单式账账簿记录，修改失败!");
}

void ChangeSingleEntryPeriodDates(Database& database, int month, const QString& newDate) {
    if (month != 1) return;
    platform::db::PreparedStatement update(
        database, QStringLiteral("Update PX Set T=? Where Trim(Cer)='' Or Cer Is Null"));
    update.BindText(1, newDate);
    update.Execute();
}
