#include "ledger/stdinterface/LedgerStdInterface.h"

#include <QDir>
#include <QStringList>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "core/text/IntegerText.h"
#include "core/text/NumberText.h"
#include "ledger/stdinterface/AccountFile.h"
#include "ledger/stdinterface/StdInterfaceFiles.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "platform/io/Gbk.h"
#include "shell/months/BusinessMonths.h"
#include "shell/operators/OperatorRecord.h"
#include "shell/stdinterface/StdInterfaceText.h"

using platform::db::ColumnDef;
using platform::db::ColumnKind;
using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

const QStringList kVoucherFields = {
    QStringLiteral("期间"),     QStringLiteral("凭证日期"), QStringLiteral("凭证字"),
    QStringLiteral("凭证号"),   QStringLiteral("摘要"),     QStringLiteral("科目代码"),
    QStringLiteral("货币代码"), QStringLiteral("汇率"),     QStringLiteral("原币金额"),
    QStringLiteral("借方金额"), QStringLiteral("贷方金额"), QStringLiteral("数量"),
    QStringLiteral("单价"),     QStringLiteral("制单人"),   QStringLiteral("审核人"),
    QStringLiteral("过帐人"),   QStringLiteral("附单据数"), QStringLiteral("是否已过账")};

const QStringList kBalanceFields = {QStringLiteral("会计年度"),
                                    QStringLiteral("会计期间"),
                                    QStringLiteral("科目代码"),
                                    QStringLiteral("货币代码"),
                                    QStringLiteral("原币本期借方发生额"),
                                    QStringLiteral("本位币本期借方发生额"),
                                    QStringLiteral("本期借方数量"),
                                    QStringLiteral("原币本期贷方发生额"),
                                    QStringLiteral("本位币本期贷方发生额"),
                                    QStringLiteral("本期贷方数量"),
                                    QStringLiteral("原币期末借方余额"),
                                    QStringLiteral("本位币期末借方余额"),
                                    QStringLiteral("期末借方数量"),
                                    QStringLiteral("原币期末贷方余额"),
                                    QStringLiteral("本位币期末贷方余额"),
                                    QStringLiteral("期末贷方数量"),
                                    QStringLiteral("原币期初借方余额"),
                                    QStringLiteral("本位币期初借方余额"),
                                    QStringLiteral("期初借方数量"),
                                    QStringLiteral("原币期初贷方余额"),
                                    QStringLiteral("本位币期初贷方余额"),
                                    QStringLiteral("期初贷方数量")};

QString FieldLines(const QStringList& names) {
    QString lines = QStringLiteral("字段数=%1\n").arg(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        lines += QStringLiteral("字段=%1,%2,2\n").arg(names[i]).arg(i);
    return lines;
}

QString TwoDigitMonth(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
}

// The kind (FZ) and attribute (FZN) of the accounts lines name, read once per account.
class AccountKinds {
public:
    explicit AccountKinds(Database& database)
        : m_query(database, QStringLiteral("Select FZ,Rtrim(FZN) From Subt Where KNO=?")) {}
    const std::pair<QString, QString>& Of(const QString& code) {
        auto found = m_kinds.find(code);
        if (found != m_kinds.end()) return found->second;
        m_query.BindText(1, code);
        std::pair<QString, QString> kind;
        if (m_query.Step()) kind = {m_query.GetText(0), m_query.GetText(1)};
        m_query.Reset();
        return m_kinds.emplace(code, kind).first->second;
    }

private:
    PreparedStatement m_query;
    std::map<QString, std::pair<QString, QString>> m_kinds;
};

// The key of a voucher as the engine compares texts: ASCII letters without regard to case.
QString VoucherKey(const QString& month, const QString& word, const QString& number) {
    QString key = month + u'\t' + word + u'\t' + number;
    for (QChar& ch : key)
        if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - 32);
    return key;
}

void ImportVoucherFile(const QString& description, const QString& folder, Database& database) {
    const QString section = GetIniSection(description, QStringLiteral("凭证"));
    const QString path = StdInterfaceDataFile(section, folder);
    if (path.isEmpty()) return;
    std::vector<int> widths;
    if (ReadAccountCodeStructure(description, widths) < 1) return;
    const int fieldCount = StdInterfaceFieldCount(section);
    if (fieldCount <= 2) return;
    enum {
        kMonth,
        kDate,
        kWord,
        kNumber,
        kMemo,
        kCode,
        kForeign,
        kDebit,
        kCredit,
        kQuantity,
        kAttachments,
        kPosted
    };
    const std::vector<int> at = StdInterfaceFieldPositions(
        section, fieldCount,
        {QStringLiteral("期间"), QStringLiteral("凭证日期"), QStringLiteral("凭证字"),
         QStringLiteral("凭证号"), QStringLiteral("摘要"), QStringLiteral("科目代码"),
         QStringLiteral("原币金额"), QStringLiteral("借方金额"), QStringLiteral("贷方金额"),
         QStringLiteral("数量"), QStringLiteral("附单据数"), QStringLiteral("是否已过账")});
    if (at[kMonth] < 0 || at[kNumber] < 0 || at[kCode] < 0) return;
    std::vector<QStringList> lines;
    if (!ReadStdInterfaceLines(path, lines)) return;

    {
        PreparedStatement insertLine(
            database,
            QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz,CER0,CER1) "
                           "Values(?,'',?,?,?,?,?,?,?,?,'102','0','0',?,?)"));
        PreparedStatement insertHeader(
            database, QStringLiteral("Insert Into CerDir(T,CER,OPP,OPN,PN,LY,MK,TT,bz,CER0,CER1) "
                                     "Values(?,'','102',?,?,'0',?,?,'0',?,?)"));
        // The lines stored so far under each voucher: a voucher's lines are numbered 1..n in
        // the order of the file, however many vouchers the file holds.
        std::map<QString, qint32> lineCounts;
        for (const QStringList& fields : lines) {
            if (fields.size() != fieldCount) continue;
            const int month = TextToInt(StdInterfaceField(fields, at[kMonth]));
            if (month < 1 || month > 12) continue;
            const QString tt = TwoDigitMonth(month);
            const QString date = StdInterfaceField(fields, at[kDate]).left(8);
            const QString word = platform::io::GbkLeft(StdInterfaceField(fields, at[kWord]), 10);
            const QString number =
                platform::io::GbkLeft(StdInterfaceField(fields, at[kNumber]), 10);
            const QString memo = platform::io::GbkLeft(StdInterfaceField(fields, at[kMemo]), 40);
            const QString code =
                ExpandPlainAccountCode(StdInterfaceField(fields, at[kCode]), widths);
            if (code.isEmpty()) continue;
            const double foreign = TextToDouble(StdInterfaceField(fields, at[kForeign]));
            const double debit = TextToDouble(StdInterfaceField(fields, at[kDebit]));
            const double credit = TextToDouble(StdInterfaceField(fields, at[kCredit]));
            const double quantity = TextToDouble(StdInterfaceField(fields, at[kQuantity]));
            const bool isCredit = std::fabs(credit) > 0.00001;
            const qint32 side = isCredit ? -1 : 1;
            const double amount = isCredit ? credit : debit;
            // Quantities and foreign amounts are stored unsigned like the amounts, the side
            // telling debit from credit, as this ledger's own lines and export have them.
            const double extra = std::fabs(quantity) < 0.0000001 ? foreign : quantity;
            const qint32 attachments = TextToInt(StdInterfaceField(fields, at[kAttachments]));
            const QString postedText = StdInterfaceField(fields, at[kPosted]);
            const QString state = at[kPosted] < 0 || TextToDouble(postedText) != 0
                                      ? QStringLiteral("4")
                                      : QStringLiteral("0");
            if (std::fabs(amount) < 0.00001 && std::fabs(extra) < 0.0000001) continue;

            const auto [count, isNew] = lineCounts.try_emplace(VoucherKey(tt, word, number), 0);
            insertLine.BindText(1, date);
            insertLine.BindLong(2, ++count->second);
            insertLine.BindText(3, memo);
            insertLine.BindText(4, code);
            insertLine.BindLong(5, side);
            insertLine.BindDouble(6, TwoDecimals(amount).toDouble());
            insertLine.BindDouble(7, SixDecimals(extra).toDouble());
            insertLine.BindText(8, state);
            insertLine.BindText(9, tt);
            insertLine.BindText(10, word);
            insertLine.BindText(11, number);
            insertLine.Execute();
            if (!isNew) continue;
            // The first stored line gives its voucher the date, attachments and state; only a
            // posted voucher has a reviewer.
            insertHeader.BindText(1, date);
            insertHeader.BindText(2, state == u"4" ? QStringLiteral("103") : QString());
            insertHeader.BindLong(3, attachments);
            insertHeader.BindText(4, state);
            insertHeader.BindText(5, tt);
            insertHeader.BindText(6, word);
            insertHeader.BindText(7, number);
            insertHeader.Execute();
        }
    }

    // Each month's vouchers numbered 0001 upwards in the text order of word and number.
    PreparedStatement vouchers(
        database, QStringLiteral("Select CER0,CER1 From Cerdir Where TT=? Order By CER0,CER1"));
    PreparedStatement renumberHeader(
        database, QStringLiteral("Update Cerdir Set CER=? Where TT=? And CER0=? And CER1=?"));
    PreparedStatement renumberLines(
        database, QStringLiteral("Update P0 Set CER=? Where TT=? And CER0=? And CER1=?"));
    for (int month = 1; month <= 12; ++month) {
        const QString tt = TwoDigitMonth(month);
        std::vector<std::pair<QString, QString>> keys;
        vouchers.BindText(1, tt);
        while (vouchers.Step()) keys.emplace_back(vouchers.GetText(0), vouchers.GetText(1));
        vouchers.Reset();
        for (size_t k = 0; k < keys.size(); ++k) {
            QString number;
            IntToZeroPaddedText(int(k + 1), number, 4, true);
            for (PreparedStatement* update : {&renumberHeader, &renumberLines}) {
                update->BindText(1, number);
                update->BindText(2, tt);
                update->BindText(3, keys[k].first);
                update->BindText(4, keys[k].second);
                update->Execute();
            }
        }
    }

    OperatorRecord reviewer;
    if (!LoadOperator(QStringLiteral("103"), reviewer, database))
        database.Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('103','复核员','')"));
}

}  // namespace

QString GetLedgerStdInterfaceIndex(Database& database) {
    std::vector<int> widths;
    const int levels = GetAccountCodeStructure(widths, database);
    QStringList structure;
    for (int width : widths) structure << QString::number(width);
    QString index = QStringLiteral("[科目]\n文件名=%1\n科目级数=%2\n科目结构=%3\n")
                        .arg(QString::fromUtf16(kAccountFileName))
                        .arg(levels)
                        .arg(structure.join(u','));
    index += FieldLines({QStringLiteral("科目代码"), QStringLiteral("科目级次"),
                         QStringLiteral("科目名称"), QStringLiteral("科目类别"),
                         QStringLiteral("科目方向"), QStringLiteral("科目单位"),
                         QStringLiteral("币别")});
    index += QStringLiteral("[货币]\n文件名=货币.txt\n");
    index += FieldLines(
        {QStringLiteral("货币代码"), QStringLiteral("货币名称"), QStringLiteral("是否本位币")});
    index += QStringLiteral("[凭证]\n文件名=%1\n").arg(QString::fromUtf16(kVoucherFileName));
    index += FieldLines(kVoucherFields);
    index += QStringLiteral("[余额]\n文件名=%1\n").arg(QString::fromUtf16(kBalanceFileName));
    index += FieldLines(kBalanceFields);
    return index;
}

bool ExportVouchers(Database& database, const QString& folder) {
    StdInterfaceWriter file(QDir(folder).filePath(QString::fromUtf16(kVoucherFileName)));
    if (!file.Open()) return false;
    std::vector<int> widths;
    GetAccountCodeStructure(widths, database);
    AccountKinds kinds(database);
    for (int month = 1; month <= 12; ++month) {
        CVoucherHeaderArray headers;
        ReadVoucherHeaders(QStringLiteral("TT='%1'").arg(TwoDigitMonth(month)), headers, database);
        for (int h = 0; h < headers.GetSize(); ++h) {
            const VoucherHeaderRecord& header = headers[h];
            CVoucherLineArray lines;
            ReadVoucherLines(header.TT, header.CER, lines, database);
            for (int l = 0; l < lines.GetSize(); ++l) {
                const VoucherLineRecord& line = lines[l];
                QString currency;
                double rate = 0, foreign = 0, quantity = 0, price = 0;
                if (std::fabs(line.NU) > 0.0000001) {
                    const auto& [kind, attribute] = kinds.Of(line.KNO);
                    if (kind == u"2") {
                        currency = attribute;
                        rate = line.MY / line.NU;
                        foreign = line.NU;
                    } else if (kind == u"1") {
                        quantity = line.NU;
                        price = line.MY / line.NU;
                    }
                }
                const bool debit = line.F >= 1;
                const QStringList fields = {header.TT,
                                            header.T,
                                            QString(),
                                            header.CER,
                                            line.MRY,
                                            PlainAccountCode(line.KNO, widths),
                                            currency,
                                            SixDecimals(rate),
                                            SixDecimals(foreign),
                                            TwoDecimals(debit ? line.MY : 0),
                                            TwoDecimals(debit ? 0 : line.MY),
                                            SixDecimals(quantity),
                                            SixDecimals(price),
                                            header.OPP,
                                            header.OPN,
                                            header.OPN,
                                            QString::number(header.PN),
                                            QString::number(header.MK == u"4" ? 1 : 0)};
                file.WriteLine(fields.join(u'\t'));
            }
        }
    }
    return file.Commit();
}

bool ExportBalances(Database& database, const QString& folder, int year) {
    StdInterfaceWriter file(QDir(folder).filePath(QString::fromUtf16(kBalanceFileName)));
    if (!file.Open()) return false;
    std::vector<int> widths;
    GetAccountCodeStructure(widths, database);

    // The posted sums of every account with rows, by month and side (0 debit, 1 credit): the
    // opening rows' amount and quantity, then the entries' amount and quantity. Each account's
    // sums go to it and to every account above it, so that one pass over the rows gives every
    // account its own and its sub-accounts' figures.
    using MonthSums = std::array<std::array<std::array<double, 4>, 2>, 13>;
    std::map<QString, MonthSums> sums;
    {
        PreparedStatement rows(
            database,
            QStringLiteral("Select Rtrim(KNO),TT,F,Sum(iif(Cer='' Or Cer Is Null,MY,0)),"
                           "Sum(iif(Cer='' Or Cer Is Null,NU,0)),Sum(iif(Cer='' Or Cer Is Null,0,"
                           "MY)),Sum(iif(Cer='' Or Cer Is Null,0,NU)) From P0 Where MK='4' "
                           "Group By KNO,TT,F"));
        while (rows.Step()) {
            const int month = TextToInt(rows.GetText(1));
            if (month < 1 || month > 12) continue;
            const int side = rows.GetLong(2) == 1 ? 0 : 1;
            QString code = rows.GetText(0);
            for (;;) {
                std::array<double, 4>& values = sums[code][month][side];
                for (int k = 0; k < 4; ++k) values[k] += rows.GetDouble(3 + k);
                const qsizetype dash = code.lastIndexOf(u'-');
                if (dash < 0) break;
                code.truncate(dash);
            }
        }
    }

    // The 18 numbers of a month: six triples (foreign amount, home amount, quantity) in the
    // order of the file's fields.
    enum {
        kPeriodDebit = 0,
        kPeriodCredit = 3,
        kEndDebit = 6,
        kEndCredit = 9,
        kOpenDebit = 12,
        kOpenCredit = 15
    };
    PreparedStatement chart(
        database, QStringLiteral("Select Rtrim(KNO),FZ,Rtrim(FZN) From Subt Order By KNO"));
    while (chart.Step()) {
        const QString code = chart.GetText(0);
        const QString kind = chart.GetText(1);
        const bool quantityAccount = kind == u"1";
        const bool foreignAccount = kind == u"2";
        std::array<std::array<double, 18>, 13> months{};
        if (const auto found = sums.find(code); found != sums.end()) {
            for (int month = 1; month <= 12; ++month)
                for (int side = 0; side < 2; ++side) {
                    const std::array<double, 4>& from = found->second[month][side];
                    std::array<double, 18>& values = months[month];
                    const int opening = side == 0 ? kOpenDebit : kOpenCredit;
                    const int period = side == 0 ? kPeriodDebit : kPeriodCredit;
                    values[opening + 1] += from[0];
                    values[period + 1] += from[2];
                    if (quantityAccount) {
                        values[opening + 2] += from[1];
                        values[period + 2] += from[3];
                    } else if (foreignAccount) {
                        values[opening] += from[1];
                        values[period] += from[3];
                    }
                }
        }
        const QString plain = PlainAccountCode(code, widths);
        const QString currency = foreignAccount ? chart.GetText(2) : QString();
        for (int month = 1; month <= 12; ++month) {
            std::array<double, 18>& values = months[month];
            if (month > 1)
                for (int k = 0; k < 3; ++k) {
                    values[kOpenDebit + k] = months[month - 1][kEndDebit + k];
                    values[kOpenCredit + k] = months[month - 1][kEndCredit + k];
                }
            for (int k = 0; k < 3; ++k)
                values[kEndDebit + k] = values[kOpenDebit + k] - values[kOpenCredit + k] +
                                        values[kPeriodDebit + k] - values[kPeriodCredit + k];
            // A balance on the credit side is shown there, positive.
            if (values[kEndDebit + 1] < -0.0001)
                for (int k = 0; k < 3; ++k) {
                    values[kEndCredit + k] = 0.0 - values[kEndDebit + k];
                    values[kEndDebit + k] = 0;
                }
            QStringList fields = {QString::number(year), QString::number(month), plain, currency};
            for (double value : values) fields << SixDecimals(value);
            file.WriteLine(fields.join(u'\t'));
        }
    }
    return file.Commit();
}

void ImportBalances(const QString& description, const QString& folder, Database& database,
                    int year) {
    const QString section = GetIniSection(description, QStringLiteral("余额"));
    const QString path = StdInterfaceDataFile(section, folder);
    if (path.isEmpty()) return;
    std::vector<int> widths;
    if (ReadAccountCodeStructure(description, widths) < 1) return;
    const int fieldCount = StdInterfaceFieldCount(section);
    if (fieldCount <= 1) return;
    enum {
        kYear,
        kMonth,
        kCode,
        kForeignDebit,
        kHomeDebit,
        kQuantityDebit,
        kForeignCredit,
        kHomeCredit,
        kQuantityCredit
    };
    const std::vector<int> at = StdInterfaceFieldPositions(
        section, fieldCount,
        {QStringLiteral("会计年度"), QStringLiteral("会计期间"), QStringLiteral("科目代码"),
         QStringLiteral("原币期初借方余额"), QStringLiteral("本位币期初借方余额"),
         QStringLiteral("期初借方数量"), QStringLiteral("原币期初贷方余额"),
         QStringLiteral("本位币期初贷方余额"), QStringLiteral("期初贷方数量")});
    if (at[kMonth] < 0 || at[kCode] < 0) return;
    const QString openingDate = GetBusinessMonthDateText(database, 1, false);
    std::vector<QStringList> lines;
    if (!ReadStdInterfaceLines(path, lines)) return;

    platform::db::Transaction transaction(database);
    {
        PreparedStatement remove(database, QStringLiteral("Delete From P0 Where KNO=?"));
        PreparedStatement insert(
            database, QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                     "Values(?,'',0,'年初余额',?,?,?,?,'4','01','102','0','0')"));
        auto number = [&](const QStringList& fields, int field) {
            return TextToDouble(StdInterfaceField(fields, at[field]));
        };
        for (const QStringList& fields : lines) {
            if (fields.size() != fieldCount) continue;
            if (at[kYear] >= 0 && TextToInt(StdInterfaceField(fields, at[kYear])) != year) continue;
            // Only the year's opening balances, the lines of month 1, are taken.
            if (TextToInt(StdInterfaceField(fields, at[kMonth]).left(2).trimmed()) != 1) continue;
            const QString code =
                ExpandPlainAccountCode(StdInterfaceField(fields, at[kCode]), widths);
            if (code.isEmpty()) continue;
            const double balance = number(fields, kHomeDebit) - number(fields, kHomeCredit);
            const qint32 side = balance < -0.00001 ? -1 : 1;
            const double amount = side * balance;
            double extra =
                side * (number(fields, kQuantityDebit) - number(fields, kQuantityCredit));
            if (std::fabs(extra) < 0.0000001)
                extra = side * (number(fields, kForeignDebit) - number(fields, kForeignCredit));
            remove.BindText(1, code);
            remove.Execute();
            if (std::fabs(amount) < 0.00001 && std::fabs(extra) < 0.0000001) continue;
            insert.BindText(1, openingDate);
            insert.BindText(2, code);
            insert.BindLong(3, side);
            insert.BindDouble(4, TwoDecimals(amount).toDouble());
            insert.BindDouble(5, SixDecimals(extra).toDouble());
            insert.Execute();
        }
    }
    // Rows on accounts that have sub-accounts, or that the chart lacks, count nowhere.
    database.Execute(
        QStringLiteral("Delete From P0 Where 0<(Select Count(*) From Subt Where "
                       "Subt.KNO Like Rtrim(P0.KNO)+'-*')"));
    database.Execute(QStringLiteral("Delete From P0 Where KNO Not In (Select KNO From Subt)"));
    transaction.Commit();
}

void ImportVouchers(const QString& description, const QString& folder, Database& database) {
    // The working columns exist only inside this transaction: a failure takes them away with
    // everything the import wrote.
    platform::db::Transaction transaction(database);
    const QStringList tables = {QStringLiteral("P0"), QStringLiteral("CerDir")};
    for (const QString& table : tables)
        for (const char* column : {"CER0", "CER1"})
            database.AddColumn(table, ColumnDef{QString::fromLatin1(column), ColumnKind::Text, 10},
                               QString());
    // The renumbering finds each voucher by month, word and number: without an index every
    // voucher would read all the lines.
    database.Execute(QStringLiteral("CREATE INDEX P0IMPORT ON P0(TT,CER0,CER1)"));
    database.Execute(QStringLiteral("CREATE INDEX CERDIRIMPORT ON CerDir(TT,CER0,CER1)"));
    ImportVoucherFile(description, folder, database);
    database.Execute(QStringLiteral("DROP INDEX P0IMPORT"));
    database.Execute(QStringLiteral("DROP INDEX CERDIRIMPORT"));
    for (const QString& table : tables)
        for (const char* column : {"CER0", "CER1"})
            database.DropColumn(table, QString::fromLatin1(column));
    transaction.Commit();
}
