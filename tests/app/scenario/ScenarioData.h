#pragma once
// The books of the year as the test reads them: a small chart, its opening balances and the
// vouchers of January and February, kept readable here so that a failing check names the figure.
// The steps enter these through the program's windows and compute their expected figures from
// these tables on their own.

#include <QString>
#include <vector>

namespace scenario {

// A text of the tables below as the program shows it.
inline QString Of(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The unit whose books these are, and its supervisor.
inline const char16_t kUnitName[] = u"示例公司";
inline const char16_t kSupervisor[] = u"王经理";

// The people: the administrator 101 (who holds only the system right) keeps the unit, the months
// and the operators; the bookkeeper sets up the books and makes the vouchers, the accountant (the
// year file's operator 102, who holds every right but the system one) reviews them. Vouchers are
// reviewed by another operator than the one who made them.
struct Operator {
    const char16_t* number;
    const char16_t* name;
};
inline const Operator kAccountant = {u"102", u"张会计"};
inline const Operator kBookkeeper = {u"103", u"李会计"};
// The bookkeeper's rights, as the rights dialog names them: currencies (a shared right, code 00..),
// and of the general ledger (01..) the chart, opening balances, voucher query and making, the
// month-end close, categories, entry templates used and set, and the exchange gain and loss.
struct Right {
    const char16_t* code;
    const char16_t* name;
};
inline const std::vector<Right> kBookkeeperRights = {
    {u"0002", u"外币账户设置"}, {u"0111", u"会计科目设置"},     {u"0112", u"年初会计科目余额"},
    {u"0114", u"凭证查询"},     {u"0116", u"凭证制作"},         {u"0119", u"结账"},
    {u"0120", u"凭证分类设置"}, {u"0121", u"凭证分录模板引用"}, {u"0122", u"凭证分录模板设置"},
    {u"0124", u"结转汇兑损益"},
};

// Accounts of the chart; a foreign-currency account names its currency, a quantity account its
// unit. A sub-account's code is its parent's and its own number joined by "-".
struct Account {
    const char16_t* code;
    const char16_t* name;
    const char16_t* currency = u"";  // currency number, "" for the home currency
    const char16_t* unit = u"";      // quantity unit, "" for an amount account
};

inline const std::vector<Account> kChart = {
    {u"1001", u"库存现金"},          {u"1002", u"银行存款"},     {u"1002-1", u"工商银行"},
    {u"1002-2", u"美元户", u"0001"}, {u"1122", u"应收账款"},     {u"1403", u"原材料", u"", u"吨"},
    {u"1601", u"固定资产"},          {u"1602", u"累计折旧"},     {u"2202", u"应付账款"},
    {u"4001", u"实收资本"},          {u"6001", u"主营业务收入"}, {u"6401", u"主营业务成本"},
    {u"6602", u"管理费用"},          {u"6603", u"财务费用"},
};

// The currency (its code is a number, stored with four digits) and its rates to the yuan at the
// start of the year and from February on, entered per 100 dollars; its exchange gain and loss go
// to 6603.
inline const char16_t kCurrency[] = u"0001";
inline const char16_t kCurrencyName[] = u"美元";
inline const char16_t kExchangeAccount[] = u"6603";
constexpr double kJanuaryRate = 7.80;
constexpr double kFebruaryRate = 7.75;

// Opening balances of the lowest-level accounts: debit positive, credit negative.
struct Opening {
    const char16_t* code;
    double amount;
    double quantity = 0;  // tonnes of a quantity account
    double foreign = 0;   // dollars of a foreign-currency account
};

inline const std::vector<Opening> kOpenings = {
    {u"1001", 5000.00},   {u"1002-1", 200000.00},  {u"1002-2", 78000.00, 0, 10000.00},
    {u"1122", 30000.00},  {u"1403", 20000.00, 10}, {u"1601", 120000.00},
    {u"1602", -24000.00}, {u"2202", -29000.00},    {u"4001", -400000.00},
};

// Voucher categories: cash and bank vouchers, and transfer vouchers.
struct Category {
    const char16_t* code;
    const char16_t* name;
};
inline const std::vector<Category> kCategories = {{u"X", u"现金银行"}, {u"Z", u"转账"}};

// One line of a voucher: debit lines have a positive amount, credit lines a negative one.
struct Line {
    const char16_t* memo;
    const char16_t* account;
    double amount;
    double quantity = 0;
    double foreign = 0;
};

// A voucher as entered by hand. Vouchers made from an entry template or by the exchange gain and
// loss command are entered by those commands; their lines are here as the commands make them
// (the exchange command: the $10,000 booked at 7.80 are worth 7.75 at the end of February, a
// loss of 500 debited to the currency's gain and loss account, credited to the dollar account),
// so that checks can count them.
struct Voucher {
    const char16_t* date;    // yyyyMMdd
    const char16_t* number;  // category and number as shown, "X001"
    std::vector<Line> lines;
    const char16_t* madeBy = u"";  // "template" or "exchange" when a command makes it
};

inline const std::vector<Voucher> kVouchers = {
    {u"20070105", u"X001", {{u"收回货款", u"1002-1", 30000}, {u"收回货款", u"1122", -30000}}},
    {u"20070110", u"X002", {{u"提取现金", u"1001", 2000}, {u"提取现金", u"1002-1", -2000}}},
    {u"20070115", u"Z001", {{u"购入原材料", u"1403", 10000, 5}, {u"购入原材料", u"2202", -10000}}},
    {u"20070131", u"Z002", {{u"销售产品", u"1122", 50000}, {u"销售产品", u"6001", -50000}}},
    {u"20070208", u"X001", {{u"支付货款", u"2202", 15000}, {u"支付货款", u"1002-1", -15000}}},
    {u"20070220",
     u"Z001",
     {{u"领用原材料", u"6401", 6000}, {u"领用原材料", u"1403", -6000, -3}},
     u"template"},
    {u"20070228",
     u"X002",
     {{u"转入2月份汇兑损失", u"6603", 500}, {u"转出2月份汇兑损失", u"1002-2", -500}},
     u"exchange"},
};

}  // namespace scenario
