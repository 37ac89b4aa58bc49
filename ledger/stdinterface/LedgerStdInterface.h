#pragma once
// The general ledger's share of the standard interface: its four sections of the description
// ("Format.int"), and the voucher file "凭证.txt" and balance file "余额.txt" beside it. The
// account file and the currency file have their own homes (AccountFile.h, CurrencyStore.h).
//
//   ExportLedgerStdInterface(db, folder, 2007);            // the four files; one that failed
//   ImportLedgerStdInterface(index, folder, rebuilt, 2007); // into the year file rebuilt
//
// or one file at a time:
//
//   ExportVouchers(db, folder);              // one line per voucher line, posted or not
//   ExportBalances(db, folder, 2007);        // twelve lines per account
//   ImportBalances(index, folder, db, 2007); // the opening balances of month 1
//   ImportVouchers(index, folder, db);       // vouchers numbered anew per month
//
// Files are GBK with CR LF line ends, read and written in the folder given. Each import reads and
// checks its whole file before it writes a row: a line with another number of fields, a month,
// date, amount (more than 13 integer digits, more decimals than its column, "1,234.00", "1e308")
// or account code that cannot be read, an account the chart lacks, a second month-1 line of an
// account, a line of a voucher that differs from the voucher's first in its date, state,
// attachment count or word (a second voucher under one number), a posted voucher whose debits
// and credits differ by a cent, a month of more vouchers than its four-digit numbers hold
// (9,999), or a voucher file without vouchers while the balance file shows entries, throws
// StdInterfaceFault naming the file, the line and the field; so does an index whose "字段数"
// asks for more fields than a data line holds, naming the index, before any file is read. Each
// import is then one transaction on the database given (the year file the application
// rebuilds): an engine error throws platform::db::DbException and leaves none of that import's
// rows, so the application can discard the rebuilt file. Texts from the files are bound, never
// pasted into SQL.

#include <QString>

namespace platform::db {
class Database;
}

inline constexpr const char16_t* kVoucherFileName = u"凭证.txt";
inline constexpr const char16_t* kBalanceFileName = u"余额.txt";

// The sections "[科目]", "[货币]", "[凭证]" and "[余额]", every line ended by a line feed.
QString GetLedgerStdInterfaceIndex(platform::db::Database& database);

// FALSE when the file cannot be written.
bool ExportVouchers(platform::db::Database& database, const QString& folder);
bool ExportBalances(platform::db::Database& database, const QString& folder, int year);

// Replaces the opening rows of each account the balance file's month-1 lines of the year name,
// one line an account; lines of other months and years are checked and passed over. Each import
// here takes the columns of its fields from its section's check (the section passed over when the
// index lacks it), and refuses what the check refuses of them.
void ImportBalances(const QString& description, const QString& folder,
                    platform::db::Database& database, int year);
// Inserts the voucher file's lines as vouchers (a voucher: the lines of one month, word and
// number), numbered 0001 upwards per month in the order of word and number (at most 9999); lines
// numbered 1..n per voucher in file order; reviewed by "103" when posted. Lines without amount and
// quantity are passed over. The file is read twice, checked whole and then stored, so that a file
// of any length takes the memory of its vouchers, not of its lines.
void ImportVouchers(const QString& description, const QString& folder,
                    platform::db::Database& database);

// Writes the account file, the currency file, the voucher file and the balance file of `year`
// into the folder, each whole or not at all, until one cannot be written: the path of that one,
// or the empty text when all four are written.
QString ExportLedgerStdInterface(platform::db::Database& database, const QString& folder, int year);
// Reads the currencies, the accounts, the opening balances of `year` and the vouchers from the
// folder into the rebuilt year file, in that order, each as its import above; the first refusal
// (StdInterfaceFault) or engine error (platform::db::DbException) ends it.
void ImportLedgerStdInterface(const QString& description, const QString& folder,
                              platform::db::Database& database, int year);
// Refuses (StdInterfaceFault, naming the index's path, the section and what it lacks) an index
// whose sections "[货币]", "[科目]", "[凭证]" or "[余额]" the imports would pass over or read
// otherwise than meant, and so import the year without their data or with other figures: a field
// count that is no number or too small, a field the import reads without a position that is a
// whole number inside the count ("期间", "凭证号", "科目代码", the amounts, quantities and foreign
// amounts of the vouchers, "会计期间", "科目代码" and every figure of the balances, the codes of
// accounts and currencies; the position of any other field read, where it is given), a column
// named by two fields one of which the import reads, no code structure for the account codes of
// a data file that is not empty, a data file that is missing or not a regular file of the folder
// itself (a folder, a link, a pipe, a device, a name holding "/"), or a section missing while the
// folder holds its data file (of any kind). A section the index does not have, nor the folder
// its file, is passed over. Reads no data file's lines (while StdInterfaceCheckedFiles records,
// each file opened is taken whole into its digest). The import above runs it again before it
// reads any file.
void CheckLedgerStdInterface(const QString& description, const QString& folder);
