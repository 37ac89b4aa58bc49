#pragma once
// The general ledger's standard interface under test without an application: the year file 2007
// that exports, a year file rebuilt beside it that imports, the exchange folder between them, and
// rows and file lines made to order.

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/files/GbkTextFile.h"
#include "ledger/stdinterface/LedgerStdInterface.h"
#include "platform/db/Database.h"
#include "tests/ledger/model/support/LedgerYearFile.h"
#include "tests/ledger/model/support/StdInterfaceBooks.h"
#include "tests/ledger/support/TableText.h"

class LedgerStdInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        open = MakeYearFile(dir.path() + QStringLiteral("/2007.kvd"));
        folder = dir.path() + QStringLiteral("/exchange");
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    // A year file of 2007 with the ledger's tables and the operators' table, its chart empty, as
    // the application makes it.
    static std::unique_ptr<platform::db::Database> MakeYearFile(const QString& path) {
        auto db = MakeLedgerYearFile(path, 2007);
        db->Execute(QStringLiteral("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))"));
        return db;
    }

    platform::db::Database& Db() { return *open; }
    void Run(platform::db::Database& db, std::initializer_list<QString> statements) {
        for (const QString& sql : statements) db.Execute(sql);
    }
    void AddAccount(platform::db::Database& db, const QString& code, const QString& name,
                    const QString& kind = "0", const QString& attribute = QString()) {
        AddAccountRow(db, code, name, kind, attribute);
    }
    void AddVoucher(const QString& tt, const QString& cer, const QString& mk, int pn = 0) {
        AddVoucherRow(Db(), tt, cer, mk, pn);
    }
    void AddLine(const QString& tt, const QString& cer, int rn, const QString& memo,
                 const QString& code, int f, double my, double nu, const QString& mk) {
        AddLineRow(Db(), tt, cer, rn, memo, code, f, my, nu, mk);
    }
    void AddOpening(platform::db::Database& db, const QString& code, int f, double my,
                    double nu = 0) {
        AddOpeningRow(db, code, f, my, nu);
    }

    // A year file of 2007 made beside the open one, as the import rebuilds it.
    platform::db::Database& Rebuilt() {
        if (!rebuilt) {
            QDir().mkpath(dir.path() + QStringLiteral("/rebuilt"));
            rebuilt = MakeYearFile(dir.path() + QStringLiteral("/rebuilt/2007.kvd"));
        }
        return *rebuilt;
    }

    // Exports the open year file and imports what it wrote into Rebuilt(): the accounts,
    // currencies, openings, voucher lines and headers come out the same. `filled`: each of those
    // tables has rows to compare.
    void ExpectExportImportsBackTheSameTables(bool filled) {
        const QString index = GetLedgerStdInterfaceIndex(Db());
        ExportLedgerStdInterface(Db(), folder, 2007);
        // What the ledger exports, its check passes before the import.
        EXPECT_NO_THROW(CheckLedgerStdInterface(index, folder));
        ImportLedgerStdInterface(index, folder, Rebuilt(), 2007);
        for (const char* sql :
             {"Select KNO,NA,CLAS,FZ,FZN From Subt Order By KNO", "Select WNO,NA From Wbt",
              "Select KNO,F,MY,NU,MK,TT From P0 Where CER='' Order By KNO",
              "Select TT,CER,RN,MRY,KNO,F,MY,NU,MK From P0 Where CER<>'' Order By TT,CER,RN",
              "Select TT,CER,MK,PN From CerDir Order By TT,CER"}) {
            if (filled) {
                EXPECT_FALSE(TableText(Db(), QString::fromLatin1(sql)).isEmpty()) << sql;
            }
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

    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> open;
    QString folder;
    std::unique_ptr<platform::db::Database> rebuilt;
};
