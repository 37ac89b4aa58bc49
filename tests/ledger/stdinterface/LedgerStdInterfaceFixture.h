#pragma once
// The general ledger's standard interface under test: the open year file 2007 that exports, a
// year file rebuilt beside it that imports, the exchange folder between them, and rows and file
// lines made to order.

#include <QDir>
#include <QStringList>
#include <memory>

#include "core/files/GbkTextFile.h"
#include "ledger/stdinterface/LedgerStdInterface.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "shell/login/AccountSetSearch.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/ledger/support/TableText.h"

class LedgerStdInterfaceTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        folder = app.Folder() + QStringLiteral("/exchange");
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    void Run(platform::db::Database& db, std::initializer_list<QString> statements) {
        for (const QString& sql : statements) db.Execute(sql);
    }
    void AddAccount(platform::db::Database& db, const QString& code, const QString& name,
                    const QString& kind = "0", const QString& attribute = QString()) {
        db.Execute(QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                  "Values('%1','%2',%3,'0','%4','%5','0',0,0,'','','')")
                       .arg(code, platform::db::QuoteText(name))
                       .arg(code.count(u'-') + 1)
                       .arg(kind, attribute));
    }
    void AddVoucher(const QString& tt, const QString& cer, const QString& mk, int pn = 0) {
        Db().Execute(QStringLiteral("Insert Into CerDir(T,CER,OPP,OPN,PN,LY,MK,TT,bz) "
                                    "Values('%1','%2','102','%3',%4,'0','%5','%6','0')")
                         .arg(QStringLiteral("2007") + tt + QStringLiteral("10"), cer,
                              mk == u"4" ? QStringLiteral("103") : QString(), QString::number(pn),
                              mk, tt));
    }
    void AddLine(const QString& tt, const QString& cer, int rn, const QString& memo,
                 const QString& code, int f, double my, double nu, const QString& mk) {
        Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                    "Values('%1','%2',%3,'%4','%5',%6,%7,%8,'%9',")
                         .arg(QStringLiteral("2007") + tt + QStringLiteral("10"), cer,
                              QString::number(rn), platform::db::QuoteText(memo), code,
                              QString::number(f), Exact(my), Exact(nu), mk) +
                     QStringLiteral("'%1','102','0','0')").arg(tt));
    }
    void AddOpening(platform::db::Database& db, const QString& code, int f, double my,
                    double nu = 0) {
        db.Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                  "Values('20070101','',0,'期 初 余 额','%1',%2,%3,%4,'4','01',"
                                  "'102','0','0')")
                       .arg(code)
                       .arg(f)
                       .arg(Exact(my), Exact(nu)));
    }
    // A double as SQL reads it back to the same value.
    static QString Exact(double value) { return QString::number(value, 'g', 17); }

    // A year file of 2007 made beside the open one, as the import rebuilds it.
    platform::db::Database& Rebuilt() {
        if (!rebuilt) {
            const QString path = app.Folder() + QStringLiteral("/rebuilt/2007.kvd");
            QDir().mkpath(app.Folder() + QStringLiteral("/rebuilt"));
            MakeYearFile(app, path, 2007);
            rebuilt = platform::db::Database::Open(path);
        }
        return *rebuilt;
    }

    // Exports the open year file and imports what it wrote into Rebuilt(): the accounts,
    // currencies, openings, voucher lines and headers come out the same. `filled`: each of those
    // tables has rows to compare.
    void ExpectExportImportsBackTheSameTables(bool filled) {
        const QString index = GetLedgerStdInterfaceIndex(Db());
        Ledger().ExportStdInterface(folder);
        Ledger().ImportStdInterface(index, folder, Rebuilt());
        for (const char* sql :
             {"Select KNO,NA,CLAS,FZ,FZN From Subt Order By KNO", "Select WNO,NA From Wbt",
              "Select KNO,F,MY,NU,MK,TT From P0 Where CER='' Order By KNO",
              "Select TT,CER,RN,MRY,KNO,F,MY,NU,MK From P0 Where CER<>'' Order By TT,CER,RN",
              "Select TT,CER,MK,PN From CerDir Order By TT,CER"}) {
            if (filled) EXPECT_FALSE(TableText(Db(), QString::fromLatin1(sql)).isEmpty()) << sql;
            EXPECT_EQ(TableText(Rebuilt(), QString::fromLatin1(sql)),
                      TableText(Db(), QString::fromLatin1(sql)))
                << sql;
        }
    }

    void WriteDataFile(const QString& name, const QStringList& lines) {
        ASSERT_TRUE(WriteGbkTextFile(QDir(folder).filePath(name), lines.join(u'\n') + u'\n'));
    }
    QStringList ReadDataFile(const QString& name) {
        QString text;
        EXPECT_TRUE(ReadGbkTextFile(QDir(folder).filePath(name), text));
        return text.split(u'\n', Qt::SkipEmptyParts);
    }
    // The description as an export writes it, with another structure when asked.
    QString Index(const QString& structure = QStringLiteral("4,2,2")) {
        QString index = GetLedgerStdInterfaceIndex(Db());
        const qsizetype at = index.indexOf(QStringLiteral("科目结构="));
        const qsizetype end = index.indexOf(u'\n', at);
        return index.replace(at, end - at, QStringLiteral("科目结构=") + structure);
    }
    // One line of the voucher file: month, date, word, number, memo, code, debit, credit,
    // quantity, posted; the other fields as another program might fill them.
    static QString VoucherLine(const QString& month, const QString& number, const QString& memo,
                               const QString& code, double debit, double credit,
                               double quantity = 0, int posted = 1, const QString& word = "记") {
        return QStringList{month,
                           QStringLiteral("200703") + month.rightJustified(2, u'0'),
                           word,
                           number,
                           memo,
                           code,
                           QString(),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QString::number(debit),
                           QString::number(credit),
                           QString::number(quantity),
                           QStringLiteral("0"),
                           QStringLiteral("张三"),
                           QStringLiteral("李四"),
                           QStringLiteral("李四"),
                           QStringLiteral("2"),
                           QString::number(posted)}
            .join(u'\t');
    }

    QString folder;
    std::unique_ptr<platform::db::Database> rebuilt;
};
