// The child process of the generator's kill test: logs in to a year data file as operator 101, with
// the business data file 2007.CHD beside it, and generates purchase vouchers from every free goods
// document or deletes every generated voucher, one after another as the voucher window and the
// voucher browser do, announcing the start on its standard output so that the test can kill it
// part-way.
//
//   business_generator_kill_child generate|delete <year file>
//
// A generated voucher's lines carry the document number as their memo, so that the test can tell
// which document each voucher was made from. Exit code 0 when every step succeeded, 2 when one
// was refused, 3 for a wrong call.

#include <QApplication>
#include <QFileInfo>
#include <clocale>
#include <cstdio>
#include <memory>

#include "business/module/BusinessModule.h"
#include "ledger/ZwDataType.h"
#include "ledger/generator/GeneratedLinkChange.h"
#include "ledger/vouchers/VoucherDelete.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/app/AccountsApp.h"
#include "shell/app/CurrentSession.h"
#include "tests/support/KillChildApp.h"

namespace {

using platform::db::Database;

// The first purchase document no voucher links yet; empty when there is none.
QString FirstFreeDocument(const QString& dataFile) {
    const std::unique_ptr<Database> data = Database::Open(dataFile);
    platform::db::Recordset rows(*data, QStringLiteral("Select GNo From GdDir Where Yw='0' And "
                                                       "(CER='' Or CER Is Null) Order By GNo"));
    return rows.IsEOF() ? QString() : rows.GetText(0);
}

// A purchase voucher of the document, saved and linked as the voucher window saves one.
bool Generate(const QString& document, Database& year) {
    const GeneratedVoucherSource source{0, document};
    VoucherHeaderRecord header;
    PrepareNewVoucher(header, QStringLiteral("20070310"), SessionOf(year));
    GeneratedLinkChange links(year);
    if (!links.Begin(true) || !links.Check(source, header.LY)) return false;
    CVoucherLineArray lines;
    lines.Add({document, QStringLiteral("1201"), 1, 100, 0, {}});
    lines.Add({document, QStringLiteral("2202"), -1, 100, 0, {}});
    {
        platform::db::Transaction transaction(year);
        if (!SaveVoucher(header, lines, SessionOf(year))) return false;
        links.Record(
            PendingVoucherLink::Write(source.kind, source.linkText, header.TT, header.CER));
        transaction.Commit();
    }
    links.Commit();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = qapp.arguments();
    if (arguments.size() < 3) return 3;
    const QString operation = arguments[1];
    const QString yearFile = arguments[2];
    const QString dataFile = QFileInfo(yearFile).absolutePath() + QStringLiteral("/2007.CHD");

    platform::app::ScriptedMessages messages;  // every message takes its default answer
    KillChildApp app(QFileInfo(yearFile).absolutePath(),
                     {[] { return std::make_unique<CZwDataType>(); }});
    if (!app.Start(yearFile)) return 3;
    InstallVoucherGenerator();
    Database& year = *app.GetDataFileDatabase();

    bool done = true;
    if (operation == u"generate") {
        std::fputs("go\n", stdout);
        std::fflush(stdout);
        for (QString document = FirstFreeDocument(dataFile); done && !document.isEmpty();
             document = FirstFreeDocument(dataFile))
            done = Generate(document, year);
    } else if (operation == u"delete") {
        CVoucherHeaderArray headers;
        ReadVoucherHeaders(QStringLiteral("LY='1'"), headers, year);
        std::fputs("go\n", stdout);
        std::fflush(stdout);
        for (int i = 0; done && i < headers.GetSize(); ++i)
            done = !DeleteStoredVoucher({headers[i].TT, headers[i].CER, {}}, SessionOf(year));
    } else {
        return 3;
    }
    app.GetSession().CloseDatabase();
    return done ? 0 : 2;
}
