#pragma once
// A year data file made without an application with a generator whose business data file is a
// list of link changes made under its lock and kept only when committed, and vouchers of March
// 2007 made by operator 101: what the save and the deletion of vouchers are tested on.

#include <QStringList>

#include "core/session/Session.h"
#include "ledger/generator/PendingVoucherLinks.h"
#include "ledger/generator/VoucherGeneratorLink.h"
#include "platform/db/Recordset.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

// The business data file: changes made under the lock are kept when the lock ends committing.
struct ListedBusinessFile {
    QStringList committed;
    QStringList open;
    bool allow = true;
};

struct ListedLinkGenerator : VoucherGeneratorLink {
    ListedBusinessFile* file = nullptr;
    bool BeginLinkChanges(bool) override { return true; }
    void EndLinkChanges(bool commit) override {
        if (commit) file->committed += file->open;
        file->open.clear();
    }
    bool CheckVoucherLinks(int, const QString&, QString& letter) override {
        letter = QStringLiteral("1");
        return file->allow;
    }
    void WriteVoucherLinks(int kind, const QString& text, const QString& month,
                           const QString& number) override {
        file->open << QStringLiteral("write %1 %2 %3 %4").arg(kind).arg(text, month, number);
    }
    void UpdateVoucherLinks(const QString& letter, const QString& oldMonth,
                            const QString& oldNumber, const QString& newMonth,
                            const QString& newNumber) override {
        file->open << QStringLiteral("move %1 %2 %3 %4 %5")
                          .arg(letter, oldMonth, oldNumber, newMonth, newNumber);
    }
    void ClearVoucherLinks(const QString& letter, const QString& month,
                           const QString& number) override {
        file->open << QStringLiteral("clear %1 %2 %3").arg(letter, month, number);
    }
    bool BuildVoucherLines(int&, QString&, CVoucherLineArray&) override { return false; }
};

class GeneratedVoucherFile : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        RegisterVoucherGeneratorLink([this](platform::db::Database&) {
            auto generator = std::make_unique<ListedLinkGenerator>();
            generator->file = &business;
            return generator;
        });
    }
    void TearDown() override { RegisterVoucherGeneratorLink({}); }

    Session Operator101() { return Session{Db(), 2007, QStringLiteral("101")}; }
    static VoucherHeaderRecord Header(const QString& number) {
        VoucherHeaderRecord header;
        header.T = QStringLiteral("20070310");
        header.TT = QStringLiteral("03");
        header.CER = number;
        header.OPP = QStringLiteral("101");
        header.LY = QStringLiteral("0");
        return header;
    }
    static CVoucherLineArray Lines(double amount) {
        CVoucherLineArray lines;
        lines.Add({QStringLiteral("借"), QStringLiteral("1001"), 1, amount, 0, QString()});
        lines.Add({QStringLiteral("贷"), QStringLiteral("2001"), -1, amount, 0, QString()});
        return lines;
    }
    QStringList Rows(const QString& sql) {
        QStringList rows;
        for (platform::db::Recordset set(Db(), sql); !set.IsEOF(); set.MoveNext()) {
            QStringList values;
            for (int i = 0; i < set.ColumnCount(); ++i) values << set.GetText(i);
            rows << values.join(u'|');
        }
        return rows;
    }
    // Headers, lines and the link changes still recorded in the year data file.
    QStringList State() {
        return Rows(QStringLiteral("Select TT,CER,OPP,OPN,LY From CerDir Order By TT,CER")) +
               Rows(QStringLiteral("Select TT,CER,RN,KNO,F,MY,LY From P0 Order By TT,CER,RN")) +
               QStringList{QString::number(ReadPendingVoucherLinks(Db()).size())};
    }

    ListedBusinessFile business;
};
