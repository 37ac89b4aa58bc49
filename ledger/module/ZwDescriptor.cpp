// What the general ledger answers the application about itself: its rights, its logged
// operations, the columns holding operator numbers, its formula variables, its default rows, the
// guard on business-month dates and the check of its rows in a year file rebuilt from a backup.

#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "ledger/ZwDataType.h"
#include "ledger/fetch/LedgerFetch.h"
#include "ledger/generator/GeneratedLinkChange.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/vouchers/PeriodDates.h"
#include "ledger/vouchers/StoredVoucherCheck.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "report/variables/VariableSet.h"
#include "shell/app/PrintStyleTables.h"
#include "shell/app/SystemApp.h"

using platform::db::Database;

namespace {

struct CodeName {
    int code;
    const char16_t* name;
};

// Adds each pair to two parallel arrays, so an index means the same row in both. It serves code
// and name pairs as well as table and column pairs; the caller's argument order decides which is
// which.
void AppendTexts(CTextArray& first, CTextArray& second,
                 std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows) {
    for (const auto& [a, b] : rows) {
        first.Add(QString::fromUtf16(a));
        second.Add(QString::fromUtf16(b));
    }
}

// The counterpart of AppendTexts for numeric codes, with the same pairing by index.
void AppendOperations(CIntArray& codes, CTextArray& names, std::initializer_list<CodeName> rows) {
    for (const CodeName& row : rows) {
        codes.Add(row.code);
        names.Add(QString::fromUtf16(row.name));
    }
}

}  // namespace

// The order matters: the pending link changes are recorded in this same year file, so the ledger's
// tables are brought in place before those records are looked for.
void CZwDataType::CreateTables(Database& database) {
    CreateLedgerTables(database);
    // Every opening of a year data file passes here: links to the business data file that a
    // killed program left recorded are completed before anyone works with the file.
    CompletePendingVoucherLinks(database);
}

QString CZwDataType::CheckDataFile(Database& database) {
    return FindBrokenVoucher(database);
}

// Builds the opening words of a message about one field of one row, ending in the column's name so
// that the caller can go on from there. `value` fetches other columns of the same row by name.
// Table and column names are compared without regard to case.
QString CZwDataType::DescribeText(const QString& table, const QString& column,
                                  const std::function<QString(const QString&)>& value) {
    // Three columns have a name of their own; others show the raw column name, so MY becomes
    // "MY栏".
    const QString name = column.compare(u"MRY", Qt::CaseInsensitive) == 0 ? QStringLiteral("摘要")
                         : column.compare(u"KNO", Qt::CaseInsensitive) == 0
                             ? QStringLiteral("科目代码")
                         : column.compare(u"NA", Qt::CaseInsensitive) == 0 ? QStringLiteral("名称")
                                                                           : column + u'栏';
    if (table.compare(u"P0", Qt::CaseInsensitive) == 0) {
        // P0 holds both opening balances and voucher lines. A blank CER marks an opening balance,
        // which is described by its account code, as it has no voucher to name.
        const QString number = value(QStringLiteral("CER")).trimmed();
        if (number.isEmpty())
            return QStringLiteral("会计科目“%1”的年初余额行的")
                       .arg(value(QStringLiteral("KNO")).trimmed()) +
                   name;
        // With TT "03", CER "12", RN "2" and column MRY this gives "03月的12号凭证第2行的摘要".
        return QStringLiteral("%1月的%2号凭证第%3行的")
                   .arg(value(QStringLiteral("TT")).trimmed(), number,
                        value(QStringLiteral("RN"))) +
               name;
    }
    if (table.compare(u"SUBT", Qt::CaseInsensitive) == 0)
        return QStringLiteral("会计科目“%1”的").arg(value(QStringLiteral("KNO")).trimmed()) + name;
    // A null string tells the caller that the ledger has no description for this table.
    return QString();
}

// The module number and nNo are set before Save so that the stored set carries them.
// GetDefaultVariables then supplies the variables themselves; the year plays no part.
void CZwDataType::InsertDefaultRows(Database& database, int /*year*/) {
    CVariableSet variables;
    variables.nSoft = m_moduleNo;
    variables.nNo = 0;
    GetDefaultVariables(variables);
    variables.Save(database);
    // Keys 110 and 111 keep the general defaults and get no stored row.
    CreateDefaultPrintStyles(database, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
}

// The codes are text, so "01" keeps its leading zero. They are added in the order written, which
// is not numeric: "32" comes right after "20".
void CZwDataType::GetRightItems(CTextArray& items, CTextArray& names) {
    AppendTexts(items, names,
                {{u"01", u"会计账簿"},
                 {u"06", u"账簿余额及发生额表"},
                 {u"07", u"分类账记录搜索"},
                 {u"08", u"利息表计算"},
                 {u"09", u"会计科目查询、打印"},
                 {u"11", u"会计科目设置"},
                 {u"12", u"年初会计科目余额"},
                 {u"14", u"凭证查询"},
                 {u"15", u"凭证汇总"},
                 {u"16", u"凭证制作"},
                 {u"17", u"凭证复核登账"},
                 {u"18", u"取消凭证复核"},
                 {u"19", u"结账"},
                 {u"20", u"凭证分类设置"},
                 {u"32", u"分录类型"},
                 {u"21", u"凭证分录模板引用"},
                 {u"22", u"凭证分录模板设置"},
                 {u"23", u"分录模板变量表"},
                 {u"24", u"结转汇兑损益"},
                 {u"25", u"用凭证生成器生成凭证"},
                 {u"26", u"设置凭证生成器的数据源文件"},
                 {u"27", u"设置凭证生成器的数据关联"},
                 {u"28", u"选择在使用凭证生成器"},
                 {u"29", u"固定资产卡片查询"},
                 {u"30", u"固定资产卡片编辑"},
                 {u"31", u"计提固定资产折旧"}});
}

void CZwDataType::GetExtraRights(CTextArray& codes, CTextArray& names) {
    AppendTexts(codes, names, {{u"0002", u"外币账户设置"}});
}

// Names the columns that hold an operator's number. Another key kind leaves both arrays as they
// were, and the comparison is case-sensitive. cerdir appears twice because two of its columns hold
// such a number, and each pair names one column.
void CZwDataType::GetKeyReferences(const QString& keyKind, CTextArray& tables,
                                   CTextArray& columns) {
    if (keyKind != u"OPR") return;
    AppendTexts(tables, columns, {{u"cerdir", u"opp"}, {u"cerdir", u"opn"}, {u"P0", u"opno"}});
}

void CZwDataType::GetAppLogOperationNames(CIntArray& codes, CTextArray& names) {
    AppendOperations(codes, names, {{20, u"外币账户设置"}, {21, u"变量表"}});
}

// The codes must agree with those passed when an operation is logged: CloseMonthChecked calls
// LogOperation(1, 4, ...), and 4 is the month close here. Renumbering a row would give log rows
// already written another name.
void CZwDataType::GetLogOperationNames(CIntArray& codes, CTextArray& names) {
    AppendOperations(codes, names,
                     {{0, u"会计科目设置"},
                      {1, u"会计科目年初余额"},
                      {2, u"凭证分类设置"},
                      {3, u"分录模板"},
                      {4, u"结账"},
                      {5, u"记账凭证操作"},
                      {6, u"结转汇兑损益"},
                      {7, u"分录模板变量表"},
                      {8, u"用凭证生成器生成凭证"},
                      {9, u"设置凭证生成器的数据源文件"},
                      {10, u"设置凭证生成器的数据关联"},
                      {11, u"选择在使用凭证生成器"}});
}

void CZwDataType::GetDefaultVariables(CVariableSet& set) {
    AppendLedgerFetchVariables(set);
}

// Only asks and changes nothing. With no data file open there is nothing to object to, so the
// answer is true. Otherwise an empty refusal means yes, and a refusal text is shown to the user
// here, so the caller need not report it again.
bool CZwDataType::CanChangePeriodDates(int month, const QString& newDate, const QString& oldDate) {
    Database* database = GetDataFileDatabase();
    if (!database) return true;
    const QString refusal = LedgerPeriodDatesRefusal(month, newDate, oldDate, *database);
    if (refusal.isEmpty()) return true;
    platform::app::Message(refusal);
    return false;
}

// Makes the change without asking again, so the check in CanChangePeriodDates belongs before this
// call. Without an open data file it does nothing.
void CZwDataType::ChangePeriodDates(int month, const QString& newDate, const QString& /*oldDate*/) {
    if (Database* database = GetDataFileDatabase())
        ChangeLedgerPeriodDates(month, newDate, *database);
}
