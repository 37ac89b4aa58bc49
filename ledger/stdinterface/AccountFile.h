#pragma once
// The chart of accounts in the standard interface: the code structure (the widest segment of
// each level of the general-ledger codes), codes written without separators (each segment
// zero-padded to its level's width: 1001-1-12 with widths 4, 2, 2 is 10010112) and the account
// file "会计科目.txt", one line per account:
//
//   code without separators TAB level TAB name TAB 资产 TAB 借 TAB unit TAB currency
//
//   std::vector<int> widths;
//   GetAccountCodeStructure(widths, db);                      // 4, 2, 2
//   ExpandPlainAccountCode("10010112", widths);               // "1001-1-12"
//
// The import reads and checks the whole file first: a line with another number of fields than
// the description's, a code that is no code of the structure or that an earlier line has, or a
// currency that is no number throws StdInterfaceFault naming the file, the line and the field,
// and nothing is written. Then it is one transaction on the database it is given and reaches SQL
// with bound values; an engine error (a unit wider than its column) throws
// platform::db::DbException and leaves the chart as it was.

#include <QString>
#include <vector>

namespace platform::db {
class Database;
}
class StdInterfaceFileReader;
class StdInterfaceLayout;
class StdInterfaceSectionCheck;
struct StdInterfaceLine;

inline constexpr const char16_t* kAccountFileName = u"会计科目.txt";

// The section "[科目]" after its code structure: code, level, name, class, side, unit, currency.
const StdInterfaceLayout& AccountLayout();

// The widest segment of each level among the codes of SUBT; the number of levels.
int GetAccountCodeStructure(std::vector<int>& widths, platform::db::Database& database);
// The value of "科目结构" of section "科目" split at ","; each width must lie in 1..10. The
// number of levels, or 0 when the section, the key or a width is missing or out of range.
int ReadAccountCodeStructure(const QString& description, std::vector<int>& widths);
// The code's first segments, as many as there are levels, each zero-padded to its width (a
// segment 0 or not a number gives nothing), joined without separator.
QString PlainAccountCode(const QString& code, const std::vector<int>& widths);
// The plain code cut into the levels' widths, each read as a number, joined by "-"; characters
// beyond the last level are ignored.
QString ExpandPlainAccountCode(const QString& plain, const std::vector<int>& widths);

// The account code of the field at the position, a plain code of digits that ends at a level of
// the structure and has no segment 0, expanded; otherwise the line is refused (StdInterfaceFault).
QString ReadPlainAccountCode(const StdInterfaceFileReader& file, const StdInterfaceLine& line,
                             int position, const std::vector<int>& widths);

// Writes the account file into the folder; FALSE when it cannot be written.
bool ExportAccountFile(platform::db::Database& database, const QString& folder);
// Inserts the accounts of the file that the description's section "[科目]" names in the folder;
// accounts whose currency WBT lacks lose it. Quietly nothing when the section, its file name or
// the structure is missing; refuses the section's columns as the check below does, and a damaged
// file.
void ImportAccountFile(const QString& description, const QString& folder,
                       platform::db::Database& database);

// Refuses (StdInterfaceFault) a section "[科目]" that the import above would pass over or read
// amiss: its field count, its code field or its data file missing or unreadable, a column named
// by two fields, no code structure for a data file that is not empty (a year without accounts
// exports none), or its data file in the folder without the section.
void CheckAccountSection(const QString& description, const QString& folder);
// Refuses the section `check` stands for, whose account codes are read by the code structure of
// "[科目]", when its data file is not empty and the description has no such structure.
void RequireAccountCodeStructure(const QString& description, const StdInterfaceSectionCheck& check,
                                 const QString& dataFile);
