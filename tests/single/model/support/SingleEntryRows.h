#pragma once
// Single-entry accounts and rows written straight into a year data file's XM and PX, for tests
// with and without the application.

#include <QString>

#include "platform/db/Database.h"

// An account of the single-entry chart; `kind` is its FZ column ("0" plain).
inline void AddSingleEntryAccount(platform::db::Database& db, const QString& code,
                                  const QString& kind = QStringLiteral("0")) {
    db.Execute(QStringLiteral("Insert Into XM(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                              "Values('%1','名%1',%2,'0','%3','','0',0,0,'','','')")
                   .arg(code)
                   .arg(code.count(u'-') + 1)
                   .arg(kind));
}

// An entry row (RN above 0) or, with an empty mark, an opening row of business month 1. Rows the
// other side recorded alone (mark "1") are stored unposted.
inline void AddSingleEntryRow(platform::db::Database& db, const QString& code, const QString& date,
                              const QString& cer, int f, double my, double nu = 0,
                              const QString& op = QStringLiteral("101"), int rn = 1) {
    const bool opening = cer.trimmed().isEmpty();
    db.Execute(QStringLiteral("Insert Into PX(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                              "Values('%1','%2',%3,'摘要','%4',%5,%6,%7,'%8',")
                   .arg(date, cer, QString::number(opening ? 0 : rn), code, QString::number(f),
                        QString::number(my), QString::number(nu),
                        cer == u"1" ? QStringLiteral("0") : QStringLiteral("4")) +
               QStringLiteral("'%1','%2','0','0')").arg(date.mid(4, 2), op));
}
