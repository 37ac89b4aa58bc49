/*
 * Builds the single-entry tables in a year file or brings older ones up to date, then guards and
 * applies a change of the period start dates. The presence of XM decides the path: without it
 * everything is created in one go, with it three independent checks run in order, each adding only
 * what its own test finds absent. The two date functions work on PX alone, so they need those
 * tables in place.
 */
#include "single/schema/XmSchema.h"

#include "core/data/LineStatus.h"
#include "core/data/SchemaSteps.h"
#include "core/data/SingleQueries.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;

namespace {

// The open items carried from the years before (see single/carried/CarriedItems.h).
void CreateCarriedItems(Database& database) {
    // Opens no transaction of its own; both callers hold one around it and commit afterwards.
    RunSchemaStatements(database,
                        {u"CREATE TABLE PXWD(KNO CHAR(25),RN LONG,T CHAR(8),MRY CHAR(40),F LONG,"
                         u"MY DOUBLE,NU DOUBLE,CER CHAR(4),YCER CHAR(4))",
                         u"CREATE INDEX PXWD ON PXWD(KNO,RN)"});
}

// One transaction covers all the tables because the next open looks only for XM: were XM kept
// without PX, the file would be taken for an older layout and PX never created.
void CreateAll(Database& database) {
    platform::db::Transaction transaction(database);
    RunSchemaStatements(
        database,
        {u"CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),FZN CHAR(10),"
         u"DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))",
         u"CREATE INDEX XM ON XM(KNO)", u"CREATE INDEX XM1 ON XM(CLAS,KNO)",
         u"CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,"
         u"MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))",
         u"CREATE INDEX PX ON PX(T,RN)", u"CREATE INDEX PX1 ON PX(KNO,T)",
         u"CREATE INDEX PX2 ON PX(KNO,TT)"});
    CreateCarriedItems(database);
    // The currency tables belong to the general ledger; a file without it still needs them.
    CreateCurrencyTables(database);
    transaction.Commit();
}

}  // namespace

void CreateSingleEntryTables(Database& database) {
    if (!HasSchemaTable(database, "XM")) {
        CreateAll(database);
        return;
    }
    if (!HasSchemaColumn(database, "PX", "Opno")) {
        platform::db::Transaction transaction(database);
        // The column must exist before the fill-in can write to it.
        AddTextColumn(database, "PX", "Opno", 3);
        FillMissingLineOperators(database);
        transaction.Commit();
    }
    // LY stands for all five columns added here, so they have to be committed together.
    if (!HasSchemaColumn(database, "PX", "LY")) {
        platform::db::Transaction transaction(database);
        AddTextColumn(database, "PX", "LY", 1);
        AddTextColumn(database, "PX", "bz", 1);
        RunSchemaStatements(database, {u"Update PX Set LY='0',bz='0'"});
        AddTextColumn(database, "XM", "K0", 1);
        AddTextColumn(database, "XM", "K1", 1);
        AddTextColumn(database, "XM", "DW", 1);
        RunSchemaStatements(database, {u"Update XM Set K0='',K1='',DW=''"});
        transaction.Commit();
    }
    if (!HasSchemaTable(database, "PXWD")) {
        platform::db::Transaction transaction(database);
        CreateCarriedItems(database);
        transaction.Commit();
    }
}

QString SingleEntryPeriodDatesRefusal(Database& database, const QString& newDate,
                                      const QString& oldDate) {
    // Either date may be the later one, so the range is asked both ways round and the reversed one
    // matches nothing. Moving 20070101 to 20070105, the first pair is empty and the second finds
    // rows of the 1st to the 5th. Comparing as text works because yyyymmdd sorts by date.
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
    platform::db::PreparedStatement update(database, "Update PX Set T=? Where " + OpeningRowSql());
    update.BindText(1, newDate);
    update.Execute();
}
