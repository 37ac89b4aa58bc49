/*
 * Builds the year's business data file from the scenario's constants: tables and catalogues first,
 * then the month rows, the opening stock and the goods documents. The documents already booked are
 * derived from the ledger vouchers' lines on 1403, so both sides carry the same quantities and
 * costs. They and March's two open documents go through the same insert helper; what tells them
 * apart is whether a month and a voucher number are passed along.
 */
#include "tests/app/scenario/BusinessDataFile.h"

#include <QDate>
#include <QFile>

#include "platform/db/Database.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioBusinessData.h"
#include "tests/app/scenario/ScenarioData.h"

using namespace scenario;

QString BusinessFilePath() {
    return Scenario::SetFolder() + QStringLiteral("/2007.CHD");
}

namespace {

// One goods document and its lines; `month` and `number` are the voucher it is booked in, empty
// while it waits for the generator.
void InsertDocument(platform::db::Database& file, const GoodsDocument& document,
                    const QString& month = {}, const QString& number = {}) {
    // These six values open both the GdDir row and each P3 row, so a document and its lines agree
    // on type, number, date and voucher. The date is text as yyyyMMdd: "20070320" gives "03" from
    // position 4.
    const QString type(QChar(document.type));
    const QString date = Of(document.date);
    const QString head = QStringLiteral("'%1','%2','%3','%4','%5','%6'")
                             .arg(type, Of(document.number), date.mid(4, 2), date, month, number);
    file.Execute(QStringLiteral("INSERT INTO GdDir(Yw,GNo,PTT,PT,TT,Cer,STT,SCer,FNo,Op0,Op1) "
                                "VALUES(%1,'','','%2','102','102')")
                     .arg(head, Of(document.party)));
    // The direction is kept in F alone, 1 for type '0' and -1 for the others, so quantities and
    // costs are passed in unsigned.
    const int f = document.type == u'0' ? 1 : -1;
    int row = 0;
    for (const GoodsLine& line : document.lines)
        file.Execute(QStringLiteral("INSERT INTO P3(YW,GNO,PTT,PT,TT,CER,FNO,OP0,OP1,CNO,KNO,MRY,"
                                    "NU,F,MY,MYM,MyPercent,MYS,TAX,RN) VALUES(%1,'%2','102','102',"
                                    "'01','%3','',%4,%5,%6,0,0,%7,%8,%9)")
                         .arg(head, Of(document.party), Of(line.goods))
                         .arg(line.quantity)
                         .arg(f)
                         .arg(line.cost, 0, 'f', 2)
                         .arg(line.selling, 0, 'f', 2)
                         .arg(line.tax, 0, 'f', 2)
                         .arg(++row));
}

}  // namespace

void WriteBusinessDataFile() {
    QFile::remove(BusinessFilePath());
    auto file = platform::db::Database::Create(BusinessFilePath());
    for (const char16_t* sql : kBusinessTables) file->Execute(Of(sql));
    for (const char16_t* sql : kBusinessCatalogues) file->Execute(Of(sql));
    file->Execute(QStringLiteral("INSERT INTO SysCsTab VALUES(0,0,'会计账套','.\\*.kvd')"));
    for (int month = 1; month <= 12; ++month)
        file->Execute(QStringLiteral("INSERT INTO SysCsTab VALUES(4,%1,'','%2')")
                          .arg(month)
                          .arg(QDate(2007, month, 1).toString(QStringLiteral("yyyyMMdd"))));
    // The opening stock is a bare P3 row with no GdDir head. Its RN is 0, while document lines
    // count from 1.
    file->Execute(QStringLiteral("INSERT INTO P3(YW,GNO,PTT,PT,TT,CER,CNO,KNO,MRY,NU,F,MY,RN) "
                                 "VALUES('0','','01','20070101','01','','01','%1','期初',%2,1,"
                                 "%3,0)")
                      .arg(Of(kOpeningStock.goods))
                      .arg(kOpeningStock.quantity)
                      .arg(kOpeningStock.cost, 0, 'f', 2));
    // The booked documents are numbered apart from March's.
    int number = 100;
    for (const Voucher& voucher : kVouchers)
        for (const Line& line : voucher.lines) {
            // Each line on 1403 becomes a document of its own, so a voucher with two such lines
            // yields two, numbered "000101" and "000102" if they come first.
            if (QStringView(line.account) != u"1403") continue;
            const QString documentNumber = QStringLiteral("%1").arg(++number, 6, 10, QChar(u'0'));
            // The sign of the amount picks the type, and the helper turns the type back into F,
            // hence the absolute values. The number is held as a bare pointer into documentNumber,
            // which must stay alive and unchanged until the insert is done.
            const GoodsDocument booked{line.amount > 0 ? u'0' : u'3',
                                       reinterpret_cast<const char16_t*>(documentNumber.utf16()),
                                       voucher.date,
                                       u"1",
                                       {{u"1", qAbs(line.quantity), qAbs(line.amount), 0, 0}}};
            InsertDocument(*file, booked, Of(voucher.date).mid(4, 2), Of(voucher.number));
        }
    InsertDocument(*file, kMarchPurchase);
    InsertDocument(*file, kMarchSale);
}
