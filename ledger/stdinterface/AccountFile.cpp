/*
 * Carries the chart of accounts between SUBT and a tab-separated text file. The database joins the
 * levels of a code with "-" while the file runs them together, so both directions depend on a list
 * of level widths: the export measures it from the codes in SUBT, the import reads it from the
 * description. ImportAccountFile collects and checks every line in memory and then inserts them in
 * one transaction. The two checks at the end use the same structure reader to refuse descriptions
 * by which the codes could not be cut apart.
 */
#include "ledger/stdinterface/AccountFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <map>

#include "core/stdinterface/StdInterfaceFields.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceIndexCheck.h"
#include "core/stdinterface/StdInterfaceLayout.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberText.h"
#include "ledger/stdinterface/StdInterfaceFiles.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "platform/io/Gbk.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

const QString kStructureKey = QStringLiteral("科目结构");

enum class AccountField { kCode, kName, kUnit, kCurrency, kCount };

// Built on the first call and then shared by the import, the check and AccountLayout. Fields
// listed without an AccountField (level, class, side) are named in the layout, but the import
// takes no value from them.
const StdInterfaceLayoutOf<AccountField>& Accounts() {
    using enum AccountField;
    using enum StdInterfaceFieldKind;
    constexpr StdInterfaceFieldUse kNeeded = StdInterfaceFieldUse::Needed;
    constexpr StdInterfaceFieldUse kWhereGiven = StdInterfaceFieldUse::WhereGiven;
    // The level follows from the code, the class and the side are the ledger's own; an account
    // without a name, unit or currency is stored without it.
    static const StdInterfaceLayoutOf<AccountField> layout(
        u"科目", kAccountFileName, 1,
        {{u"科目代码", kCode, kNeeded, Code},
         {u"科目级次", 1},
         {u"科目名称", kName, kWhereGiven, Text},
         {u"科目类别"},
         {u"科目方向"},
         {u"科目单位", kUnit, kWhereGiven, Text},
         {u"币别", kCurrency, kWhereGiven, WholeNumber}});
    return layout;
}

}  // namespace

const StdInterfaceLayout& AccountLayout() {
    return Accounts();
}

// The list grows when a deeper code turns up, and each level keeps its longest segment: 1001,
// 1001-1 and 1001-12-3 give 4, 2, 1. An empty SUBT gives no levels and 0.
int GetAccountCodeStructure(std::vector<int>& widths, Database& database) {
    widths.clear();
    PreparedStatement codes(database, QStringLiteral("Select KNO From Subt"));
    while (codes.Step()) {
        const QStringList segments = codes.GetText(0).split(u'-');
        if (widths.size() < size_t(segments.size())) widths.resize(segments.size(), 0);
        for (qsizetype i = 0; i < segments.size(); ++i)
            widths[i] = std::max(widths[i], int(segments[i].size()));
    }
    return int(widths.size());
}

int ReadAccountCodeStructure(const QString& description, std::vector<int>& widths) {
    widths.clear();
    const QString section = GetIniSection(description, Accounts().Section());
    QString value = GetIniValue(section, kStructureKey, 0);
    value.remove(u' ');
    if (value.isEmpty()) return 0;
    for (const QString& field : value.split(u',')) {
        const int width = TextToInt(field);
        // The widths read so far stay in the vector: "4,2,11" returns 0 but leaves 4 and 2 behind.
        // Callers therefore have to test the returned number, not the vector.
        if (width < 1 || width > 10) return 0;
        widths.push_back(width);
    }
    return int(widths.size());
}

QString PlainAccountCode(const QString& code, const std::vector<int>& widths) {
    const QStringList segments = code.split(u'-');
    QString plain;
    for (qsizetype i = 0; i < segments.size() && size_t(i) < widths.size(); ++i) {
        // A copy, because the padding rewrites its argument: with width 2, "1" becomes "01".
        QString segment = segments[i];
        ZeroPadNumberText(segment, widths[i], false);
        plain += segment;
    }
    return plain;
}

QString ExpandPlainAccountCode(const QString& plain, const std::vector<int>& widths) {
    QString code;
    qsizetype at = 0;
    // With widths 4, 2, 2 the text "10010112" is cut at 0, 4 and 6, and reading each piece as a
    // number drops its padding: 1001-1-12. A shorter code ends at an upper level, so "100101"
    // gives 1001-1.
    for (size_t level = 0; level < widths.size() && at < plain.size(); ++level) {
        if (level > 0) code += u'-';
        code += QString::number(TextToInt(plain.mid(at, widths[level])));
        at += widths[level];
    }
    return code;
}

bool ExportAccountFile(Database& database, const QString& folder) {
    StdInterfaceWriter file(QDir(folder).filePath(QString::fromUtf16(kAccountFileName)));
    if (!file.Open()) return false;
    std::vector<int> widths;
    // Needs a full pass before the first line is written, as the padding of the first account can
    // depend on the last one.
    GetAccountCodeStructure(widths, database);
    PreparedStatement accounts(
        database,
        QStringLiteral("Select Rtrim(KNO),CLAS,Rtrim(NA),FZ,Rtrim(FZN) From Subt Order By KNO"));
    while (accounts.Step()) {
        const QString kind = accounts.GetText(3);
        const QString attribute = accounts.GetText(4);
        // FZ decides which of the last two columns receives FZN: "1" the unit, "2" the currency,
        // anything else neither. All values go into one arg call, so a name containing "%4" is
        // written unchanged.
        file.WriteLine(QStringLiteral("%1\t%2\t%3\t资产\t借\t%4\t%5")
                           .arg(PlainAccountCode(accounts.GetText(0), widths),
                                QString::number(accounts.GetLong(1)), accounts.GetText(2),
                                kind == u"1" ? attribute : QString(),
                                kind == u"2" ? attribute : QString()));
    }
    return file.Commit();
}

QString ReadPlainAccountCode(const StdInterfaceFileReader& file, const StdInterfaceLine& line,
                             int position, const std::vector<int>& widths) {
    const QString plain = file.Text(line, position);
    // An empty field has to fail here, because the loop and the length test below would both let
    // it pass.
    bool sound = !plain.isEmpty();
    for (QChar ch : plain) sound = sound && ch >= u'0' && ch <= u'9';
    qsizetype at = 0;
    // Cuts the code just as ExpandPlainAccountCode does. With widths 4, 2, 2, "100101" passes;
    // "100100" fails for its segment 00; "10011" ends inside the second level, so the position
    // reaches 6 for a length of 5; "1001011201" has two digits left after the last level.
    for (size_t level = 0; sound && level < widths.size() && at < plain.size(); ++level) {
        sound = TextToInt(plain.mid(at, widths[level])) > 0;
        at += widths[level];
    }
    if (!sound || at != plain.size())
        file.Refuse(line, position, QStringLiteral("不是按科目结构编写的科目代码"));
    return ExpandPlainAccountCode(plain, widths);
}

void ImportAccountFile(const QString& description, const QString& folder, Database& database) {
    using enum AccountField;
    const StdInterfaceSectionCheck check(description, folder, Accounts().Section());
    if (!check.Exists()) return;
    const StdInterfaceColumnsOf<AccountField> at = check.Columns(Accounts());
    const QString path = StdInterfaceDataFile(check.Section(), folder);
    if (path.isEmpty()) return;
    std::vector<int> widths;
    if (ReadAccountCodeStructure(description, widths) < 1) return;
    StdInterfaceFileReader file(path, at.Names());

    // The whole file is checked before the first account is written.
    struct Account {
        QString code, name, kind, attribute;
    };
    std::vector<Account> accounts;
    std::map<QString, int> lineOfCode;
    file.Read([&](const StdInterfaceLine& line) {
        const QString code = ReadPlainAccountCode(file, line, at[kCode], widths);
        // Compared in the expanded form that KNO stores; the map keeps the number of the first
        // line with the code for the message.
        if (const auto [first, isNew] = lineOfCode.try_emplace(code, line.number); !isNew) {
            file.Refuse(line, at[kCode],
                        QStringLiteral("与第%1行的科目代码相同").arg(first->second));
        }
        // A position below 0 means that the description has no such column, so it must be tested
        // before the fields are indexed. 30 is the width of SUBT.NA.
        const QString name =
            at[kName] < 0 ? QString() : platform::io::GbkLeft(line.fields[at[kName]], 30);
        const QString unit = file.Text(line, at[kUnit]);
        QString currency;
        // An account carries either a unit or a currency, since both share FZN. The unit wins, and
        // the currency field is then not looked at here.
        if (unit.isEmpty() && at[kCurrency] >= 0) {
            const int number = file.Integer(line, at[kCurrency], 0, 9999,
                                            QStringLiteral("不是0至9999的货币代码"), true);
            // 0 counts as no currency; 1 becomes "0001", the four-digit form in which
            // ImportCurrencies stores its codes.
            if (number > 0) IntToZeroPaddedText(number, currency, 4, false);
        }
        const QString kind = !unit.isEmpty()       ? QStringLiteral("1")
                             : !currency.isEmpty() ? QStringLiteral("2")
                                                   : QStringLiteral("0");
        accounts.push_back({code, name, kind, unit.isEmpty() ? currency : unit});
    });

    platform::db::Transaction transaction(database);
    PreparedStatement insert(
        database, QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                 "Values(?,?,?,'0',?,?,'0',0,0,'','','')"));
    for (const Account& account : accounts) {
        insert.BindText(1, account.code);
        insert.BindText(2, account.name);
        // The level is the number of separators plus one: 1001-1-12 is level 3.
        insert.BindLong(3, qint32(account.code.count(u'-') + 1));
        insert.BindText(4, account.kind);
        insert.BindText(5, account.attribute);
        insert.Execute();
    }
    // Covers every account in SUBT, not just the new ones, and compares with WBT as it stands now,
    // so the currencies must be imported before the accounts that use them.
    database.Execute(
        QStringLiteral("Update SUBT Set FZ='0',FZN='' Where FZ='2' And FZN Not In "
                       "(Select WNO From Wbt)"));
    transaction.Commit();
}

void CheckAccountSection(const QString& description, const QString& folder) {
    const StdInterfaceSectionCheck check(description, folder, Accounts().Section());
    // Has to precede the return below, since it concerns the very case in which the section is
    // absent.
    check.RequireNoDataWithout({Accounts().DataFile()});
    if (!check.Exists()) return;
    check.Columns(Accounts());
    // A year without accounts exports no structure, and an empty file.
    const bool hasLines = QFileInfo(check.RequireDataFile()).size() > 0;
    std::vector<int> widths;
    if (hasLines && ReadAccountCodeStructure(description, widths) < 1) {
        // Read again only to tell a missing structure from an invalid one in the message.
        const QString structure = GetIniValue(check.Section(), kStructureKey, 0);
        check.Refuse(structure.isEmpty()
                         ? QStringLiteral("没有科目结构")
                         : QStringLiteral("的科目结构“%1”有误（各级代码长度为1至10，以“,”分隔）")
                               .arg(structure));
    }
}

void RequireAccountCodeStructure(const QString& description, const StdInterfaceSectionCheck& check,
                                 const QString& dataFile) {
    std::vector<int> widths;
    // An empty data file has no codes to cut and needs no structure. QFileInfo also gives size 0
    // for a file that does not exist.
    if (QFileInfo(dataFile).size() > 0 && ReadAccountCodeStructure(description, widths) < 1)
        check.Refuse(
            QStringLiteral("的科目代码须按[科目]部分的科目结构读取，而格式文件中没有"
                           "[科目]部分或其中没有有效的科目结构"));
}
