#pragma once
// The ledger's rows and the standard interface's data files made to order, for the tests of its
// export and import with and without the application: accounts, vouchers, voucher lines and
// opening rows written straight into a year file, the books of the damaged-file tests, and a data
// file damaged in one field.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "platform/db/Database.h"
#include "platform/db/SqlText.h"

// A double as SQL reads it back to the same value.
inline QString ExactSqlNumber(double value) {
    return QString::number(value, 'g', 17);
}

inline void AddAccountRow(platform::db::Database& db, const QString& code, const QString& name,
                          const QString& kind = "0", const QString& attribute = QString()) {
    db.Execute(QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                              "Values('%1','%2',%3,'0','%4','%5','0',0,0,'','','')")
                   .arg(code, platform::db::QuoteText(name))
                   .arg(code.count(u'-') + 1)
                   .arg(kind, attribute));
}

// A voucher header of 10th of the month, made by 102 and, when posted (mk "4"), reviewed by 103.
inline void AddVoucherRow(platform::db::Database& db, const QString& tt, const QString& cer,
                          const QString& mk, int pn = 0) {
    db.Execute(QStringLiteral("Insert Into CerDir(T,CER,OPP,OPN,PN,LY,MK,TT,bz) "
                              "Values('%1','%2','102','%3',%4,'0','%5','%6','0')")
                   .arg(QStringLiteral("2007") + tt + QStringLiteral("10"), cer,
                        mk == u"4" ? QStringLiteral("103") : QString(), QString::number(pn), mk,
                        tt));
}

inline void AddLineRow(platform::db::Database& db, const QString& tt, const QString& cer, int rn,
                       const QString& memo, const QString& code, int f, double my, double nu,
                       const QString& mk) {
    db.Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                              "Values('%1','%2',%3,'%4','%5',%6,%7,%8,'%9',")
                   .arg(QStringLiteral("2007") + tt + QStringLiteral("10"), cer,
                        QString::number(rn), platform::db::QuoteText(memo), code,
                        QString::number(f), ExactSqlNumber(my), ExactSqlNumber(nu), mk) +
               QStringLiteral("'%1','102','0','0')").arg(tt));
}

inline void AddOpeningRow(platform::db::Database& db, const QString& code, int f, double my,
                          double nu = 0) {
    db.Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                              "Values('20070101','',0,'期 初 余 额','%1',%2,%3,%4,'4','01',"
                              "'102','0','0')")
                   .arg(code)
                   .arg(f)
                   .arg(ExactSqlNumber(my), ExactSqlNumber(nu)));
}

// Accounts 1001, 1002, 1002-1 (dollars), 1201 (tons) and 2001 with opening balances; voucher
// 03-0001 posted (lines 1 and 2 of 凭证.txt), 03-0002 entered (lines 3 and 4).
inline void AddDamagedFilesBooks(platform::db::Database& db, bool withVouchers = true) {
    db.Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')"));
    AddAccountRow(db, "1001", "现金");
    AddAccountRow(db, "1002", "银行");
    AddAccountRow(db, "1002-1", "美元户", "2", "0001");
    AddAccountRow(db, "1201", "材料", "1", "吨");
    AddAccountRow(db, "2001", "借款");
    AddOpeningRow(db, "1001", 1, 100);
    AddOpeningRow(db, "1201", 1, 50, 5);
    AddOpeningRow(db, "2001", -1, 150);
    if (!withVouchers) return;
    AddVoucherRow(db, "03", "0001", "4", 1);
    AddLineRow(db, "03", "0001", 1, "O'Neil", "1001", 1, 30, 0, "4");
    AddLineRow(db, "03", "0001", 2, "领料", "1201", -1, 30, 3, "4");
    AddVoucherRow(db, "03", "0002", "0");
    AddLineRow(db, "03", "0002", 1, "存美元", "1002-1", 1, 80, 10, "0");
    AddLineRow(db, "03", "0002", 2, "存美元", "1001", -1, 80, 0, "0");
}

// A field position that stands for the whole line, and one that drops the line's last field.
inline constexpr int kWholeLine = -1;
inline constexpr int kDropLastField = -2;

inline QByteArray ReadDataFileBytes(const QString& folder, const QString& name) {
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteDataFileBytes(const QString& folder, const QString& name,
                               const QByteArray& bytes) {
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Replaces one field of a line (from 1) of a data file in the folder, or the whole line.
inline void DamageDataFile(const QString& folder, const QString& name, int line, int field,
                           const QByteArray& value) {
    QList<QByteArray> lines = ReadDataFileBytes(folder, name).split('\n');
    for (QByteArray& text : lines)
        if (text.endsWith('\r')) text.chop(1);
    ASSERT_LT(line - 1, lines.size()) << name.toStdString();
    QList<QByteArray> fields = lines[line - 1].split('\t');
    if (field == kWholeLine)
        fields = {value};
    else if (field == kDropLastField)
        fields.removeLast();
    else
        fields[field] = value;
    lines[line - 1] = fields.join('\t');
    WriteDataFileBytes(folder, name, lines.join("\r\n"));
}
