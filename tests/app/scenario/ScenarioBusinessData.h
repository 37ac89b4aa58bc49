#pragma once
// The business data file "2007.CHD" that the goods and cash program keeps beside the year file:
// its catalogues, the history of January and February (already booked into the ledger by hand,
// with the voucher links written) and the two documents of March that the voucher generator turns
// into vouchers. The step writes it from these tables and computes its expected vouchers and
// balances from them.

#include <vector>

namespace scenario {

// The file's layout, as the business program creates it.
inline const char16_t* const kBusinessTables[] = {
    u"CREATE TABLE SysCsTab(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))",
    u"CREATE TABLE CH(KNO CHAR(14),NA CHAR(30),CLAS LONG,BEN DOUBLE,TAXRATE DOUBLE,"
    u"ISGOODS CHAR(1),NT0 CHAR(40),NT1 CHAR(40),NT2 CHAR(40),NT3 CHAR(40),NT4 CHAR(40),"
    u"NT5 CHAR(40),NT6 CHAR(40),NT7 CHAR(40),NT8 CHAR(40),NT9 CHAR(40))",
    u"CREATE TABLE GdLib(KNO CHAR(2),NA CHAR(30),Nt0 CHAR(40),Nt1 CHAR(40),Nt2 CHAR(40),"
    u"Nt3 CHAR(40),Nt4 CHAR(40),Nt5 CHAR(40),Nt6 CHAR(40),Nt7 CHAR(40),Nt8 CHAR(40),"
    u"Nt9 CHAR(40))",
    u"CREATE TABLE Frd(YW CHAR(1),KNO CHAR(14),NA CHAR(40),CLAS LONG,ISGOODS CHAR(1),"
    u"FNO CHAR(14),NT0 CHAR(40),NT1 CHAR(40),NT2 CHAR(40),NT3 CHAR(40),NT4 CHAR(40),"
    u"NT5 CHAR(40),NT6 CHAR(40),NT7 CHAR(40),NT8 CHAR(40),NT9 CHAR(40))",
    u"CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))",
    u"CREATE TABLE GdDir(Yw CHAR(1),GNo CHAR(6),PTT CHAR(2),PT CHAR(8),TT CHAR(2),T CHAR(8),"
    u"Cer CHAR(4),STT CHAR(2),ST CHAR(8),SCer CHAR(4),DPY CHAR(4),DNo CHAR(10),FNo CHAR(14),"
    u"Op0 CHAR(3),Op1 CHAR(3),Op2 CHAR(3),Op3 CHAR(3),Nt0 CHAR(40),Nt1 CHAR(40))",
    u"CREATE TABLE P3(YW CHAR(1),GNO CHAR(6),PTT CHAR(2),PT CHAR(8),TT CHAR(2),T CHAR(8),"
    u"CER CHAR(4),FNO CHAR(14),OP0 CHAR(3),OP1 CHAR(3),OP2 CHAR(3),OP3 CHAR(3),CNO CHAR(2),"
    u"KNO CHAR(14),MRY CHAR(40),NU DOUBLE,F LONG,MY DOUBLE,MYM DOUBLE,MyPercent DOUBLE,"
    u"MYS DOUBLE,TAX DOUBLE,RN LONG)",
    u"CREATE TABLE MoneyDir(KNO CHAR(4),NA CHAR(50),MNO CHAR(10))",
    u"CREATE TABLE MoneySheetDir(Yw CHAR(1),JTT CHAR(2),JT CHAR(8),JNo CHAR(6),FNo CHAR(14),"
    u"Op2 CHAR(3),TT CHAR(2),Cer CHAR(4),Op3 CHAR(3))",
    u"CREATE TABLE MoneySheet(Yw CHAR(1),JTT CHAR(2),JT CHAR(8),JNo CHAR(6),FNo CHAR(14),"
    u"Op2 CHAR(3),TT CHAR(2),Cer CHAR(4),Op3 CHAR(3),KNo CHAR(4),PY CHAR(4),PTT CHAR(2),"
    u"PT CHAR(8),GNo CHAR(6),F LONG,My DOUBLE)",
    u"CREATE TABLE GdPrice(KNO CHAR(14),PRICE DOUBLE)",
    u"CREATE TABLE GdNum(KNO CHAR(14),CNO CHAR(2),NU DOUBLE)",
    u"CREATE TABLE BenToZw(CNO CHAR(2),KNO CHAR(14),MY DOUBLE)",
};

// Catalogues: one warehouse, two goods, a supplier (type 0), two customers (type 1) and the
// workshop that draws materials (type 3); the business program's own operators.
inline const char16_t* const kBusinessCatalogues[] = {
    u"INSERT INTO GdLib(KNO,NA) VALUES('01','材料库')",
    u"INSERT INTO CH(KNO,NA,CLAS,BEN,TAXRATE,ISGOODS) VALUES('1','钢材',1,2000,17,'1')",
    u"INSERT INTO CH(KNO,NA,CLAS,BEN,TAXRATE,ISGOODS) VALUES('2','木材',1,1500,17,'1')",
    u"INSERT INTO Frd(YW,KNO,NA,CLAS,ISGOODS) VALUES('0','1','钢铁公司',1,'1')",
    u"INSERT INTO Frd(YW,KNO,NA,CLAS,ISGOODS) VALUES('1','1','百货商店',1,'1')",
    u"INSERT INTO Frd(YW,KNO,NA,CLAS,ISGOODS) VALUES('1','2','五金商店',1,'1')",
    u"INSERT INTO Frd(YW,KNO,NA,CLAS,ISGOODS) VALUES('3','1','一车间',1,'1')",
    u"INSERT INTO OPR VALUES('101','系统管理','')",
    u"INSERT INTO OPR VALUES('102','张三','')",
};

// One goods document with its lines (one line per goods item, all in warehouse 01).
// Types: 0 purchase, 1 sale, 3 materials drawn by a unit.
struct GoodsLine {
    const char16_t* goods;
    double quantity;  // tonnes
    double cost;      // MY: purchase or cost amount
    double selling;   // MYS: the sale's amount (sales only)
    double tax;
};
struct GoodsDocument {
    char16_t type;
    const char16_t* number;  // GNo, six characters
    const char16_t* date;    // yyyyMMdd
    const char16_t* party;   // supplier, customer or unit
    std::vector<GoodsLine> lines;
};

// The stock the file opened the year with, booked with the ledger's opening balance of 1403.
inline const GoodsLine kOpeningStock = {u"1", 10, 20000.00, 0, 0};

// March: steel and timber bought from the steel works, steel sold to the department store.
inline const GoodsDocument kMarchPurchase = {
    u'0',
    u"000003",
    u"20070305",
    u"1",
    {{u"1", 4, 8000.00, 0, 1360.00}, {u"2", 2, 3000.00, 0, 510.00}}};
inline const GoodsDocument kMarchSale = {
    u'1', u"000004", u"20070312", u"1", {{u"1", 2, 4000.00, 7000.00, 1190.00}}};

}  // namespace scenario
