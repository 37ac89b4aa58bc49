#pragma once
// CQvData: one row of a coded hierarchical catalogue (a chart of accounts, a customer or goods
// catalogue). Codes are segments joined by a separator (1001, 1001-1, 1001-1-2); other tables
// refer to rows by code. A subclass declares its table and columns and answers the hooks for
// references and field rules; this base builds every SQL text for loading rows, children,
// subtrees and ancestor chains, and for inserting, modifying, moving, pasting and deleting rows
// and whole subtrees, moving the references of other tables with them.
//
// Records are plain values: loaded, changed in memory and written back. A subclass must
// override CreateObject so that the operations which need a second record of the same kind
// (same table choice, same hooks) get one.
//
// Texts go into the SQL with their quotes doubled; in Like patterns the wildcard characters of a
// code are bracketed, so a code matches only itself and its own descendants.
//
// Every change of a row runs in one workspace transaction together with the moves of its
// descendants and of the references in other tables: when any statement fails, catalogue and
// references stay as they were. Refusals are FALSE results with a message shown (when asked)
// through ShowMessage; engine errors of writing statements reach the caller as DbException.

#include <QString>
#include <memory>

#include "core/catalog/FieldRuleInfo.h"
#include "core/catalog/QvDataTable.h"
#include "core/text/Containers.h"
#include "core/text/TextArray.h"

namespace platform::db {
class Database;
}

class CQvDataArray;
class QV_Dbset;

class CQvData {
public:
    // Which rows a where clause selects.
    enum WhereMode {
        kWhereKey = 0,       // the record itself, by its key columns
        kWhereSubtree = 1,   // the record and its whole subtree
        kWhereChildren = 2,  // the direct children (the top level for an empty code)
    };
    // Answers of CheckDelete.
    enum DeleteRule {
        kDeleteRefused = 0,
        kDeleteSubtree = 1,  // delete the record with its subtree
        kDeleteRowOnly = 2,  // delete the row alone and hand its subtree and references up
    };

    CQvData() = default;
    CQvData(const CQvData& other) { Copy(other); }
    CQvData& operator=(const CQvData& other) {
        if (this != &other) Copy(other);
        return *this;
    }
    // Moving hands the value arrays and options over, so that arrays of records grow without
    // copying them.
    CQvData(CQvData&& other) noexcept = default;
    CQvData& operator=(CQvData&& other) noexcept = default;
    virtual ~CQvData();

    // Copies all values and the options.
    void Copy(const CQvData& other);
    // A new record of this record's class holding a copy of its values and options.
    std::unique_ptr<CQvData> CreateSameKind() const;

    // --- Hooks -------------------------------------------------------------------------------

    // Longs and doubles 0, texts empty; the options stay.
    virtual void ClearValues();
    // The table name and one definition per column (the array comes sized to the column count).
    virtual void GetTableDefinition(QString& table, CTextArray& definitions) const;
    // Sizes the three value arrays (SetSize keeps values already there).
    virtual void AllocateFields();
    // One entry per referring table: the table name, " Where " and a condition selecting the
    // rows that refer to this record's code or to any code below it.
    virtual void GetReferenceQueries(CTextArray& queries) const;
    // Rewrites the references to the source's code and the codes below it so that they name
    // this record's code, keeping each code's remainder. Runs inside the caller's transaction.
    virtual void TransferReferences(platform::db::Database& database, const CQvData& source);
    // Captions, type filters and limits of the columns to check.
    virtual void GetFieldRules(CFieldRuleArray& rules) const;
    // Adjusts the change flags or new values before one record of a multiple modification is
    // rewritten.
    virtual void PrepareModify(platform::db::Database& database, CQvData& flags,
                               CQvData& newValues);
    // A DeleteRule; `message` receives the reason of a refusal.
    virtual int CheckDelete(platform::db::Database& database, QString& message);
    // TRUE when every key column equals the other's (doubles within 1e-7, texts exactly).
    virtual bool IsSameValues(const CQvData& other) const;
    // A further check of one column's value text; TRUE in the base.
    virtual bool ValidateField(const FieldRuleInfo& rule) const;
    virtual QString GetWhereClause(const TableDescription& table, int mode) const;
    virtual QString GetOrderByClause(const TableDescription& table, int mode) const;
    // A new, empty record of this record's class.
    virtual std::unique_ptr<CQvData> CreateObject() const;

    // --- Description and SQL pieces ------------------------------------------------------------

    // Allocates the fields and decodes the table definition.
    TableDescription DescribeTable();
    // The plain column names joined by "," in column order.
    static QString JoinNames(const CTextArray& names);
    // Hands the names to the recordset: longs, then doubles, then texts.
    static void SetQueryNames(QV_Dbset& recordset, const TableLayoutInfo& layout,
                              const CTextArray& names);
    // The values as an SQL value list: ",%d", ",%lf", ",'%s'" in column order, the leading
    // comma dropped.
    QString FormatValueList() const;
    // The "Set " clause that renames the rows of the source's where clause to this record's key.
    QString BuildSetClause(const CQvData& source, const TableDescription& table);
    // The codes of every level from the top down to the code itself ("1001-1-2" gives 1001,
    // 1001-1, 1001-1-2). Returns their number (0 for an empty code).
    static int GetAncestorCodes(CTextArray& codes, const QString& code, QChar separator);
    // Copies from the source every column whose flag equals the value (with the key flags and
    // 0: every non-key column).
    void CopyFlaggedValues(const CQvData& source, const CIntArray& flags, int flagValue);

    // --- Loading ------------------------------------------------------------------------------

    // Copies the first row of the mode's where clause into this record (unchanged when there is
    // none) and returns the number of rows matched. An engine error shows "错误1：" with the SQL
    // and gives 0.
    int LoadFirst(platform::db::Database& database, int mode, bool ordered);
    // Appends every row to the array (not emptied first) and returns their number. A non-empty
    // where or order text replaces the mode's clause. This record is left holding the last row.
    // An engine error shows "错误2：" with the SQL and gives 0.
    int LoadAll(platform::db::Database& database, CQvDataArray& records, int mode,
                const QString& whereText = {}, const QString& orderText = {});
    // Appends the subtree below this record's code depth first, children in numeric order, each
    // name indented by two blanks per level of its parent.
    void LoadIndentedTree(platform::db::Database& database, CQvDataArray& records);
    // The names of the code's levels from the top joined by "/", with one code and one name per
    // level; returns the row count of the record's subtree, 0 when it is not in the catalogue.
    int GetFullName(platform::db::Database& database, QString& fullName, CTextArray& codes,
                    CTextArray& names);
    // The length of the longest code of this record's subtree.
    int GetMaxCodeLength(platform::db::Database& database);
    // Reloads every record by its key and drops those that no longer exist; `common` gets the
    // first one's values and `sameFlags` per column whether all records agree (long 1, double
    // 1.0, text "1"; else 0, 0.0, "0").
    void ReloadRecords(platform::db::Database& database, CQvData& sameFlags, CQvData& common,
                       CQvDataArray& records);

    // --- Editing ------------------------------------------------------------------------------

    // Checks every column against its rule; the first failing column ends the check.
    bool ValidateFields(bool showMessages);
    // Inserts the row with the execute options and returns the number of rows now holding its
    // key (reloading this record from the first).
    int InsertRow(int options, platform::db::Database& database);
    bool Insert(platform::db::Database& database, bool showMessages);
    // `this` holds the new values of the stored record `old`.
    bool Modify(platform::db::Database& database, const CQvData& old, bool showMessages);
    // Renames the rows of the source's where clause to this record's key, levels shifted.
    void UpdateRecords(platform::db::Database& database, const CQvData& source, int mode);
    void DeleteRows(int options, int mode, platform::db::Database& database);
    bool IsReferenced(platform::db::Database& database);
    bool Delete(platform::db::Database& database, bool showMessages);
    // Copies the source record and its subtree under this record's code; leaves this record
    // with the code the copy got.
    bool PasteSubtree(platform::db::Database& target, platform::db::Database& source,
                      const CQvData& sourceRecord, bool showMessages);
    // The code, the separator and the largest numeric last segment of the children plus one.
    QString GetNextChildCode(platform::db::Database& database);
    // Gives every record the new value of each column whose flag is set (long 1, double 1.0,
    // text "1") and writes it with Modify.
    void ModifyRecords(platform::db::Database& database, const CQvData& flags,
                       const CQvData& newValues, CQvDataArray& records);

    CLongArray m_longValues;
    CDoubleArray m_doubleValues;
    CTextArray m_textValues;
    // Never interpreted here; travels with every copy (a subclass serving two tables keeps its
    // choice here).
    CIntArray m_options;

private:
    // A refusal: the message when asked for, and FALSE.
    static bool Refuse(const QString& message, bool showMessages);
    // The description from the arrays as they are sized, for operations that change nothing.
    TableDescription Describe() const;
    QString CodeOf(const TableDescription& table) const;
    void SetCode(const TableDescription& table, const QString& code);
    void SetLevelFromCode(const TableDescription& table);
    void CopyRow(const QV_Dbset& recordset);
    QString FormatValueText(int column, const TableLayoutInfo& layout,
                            const FieldRuleInfo& rule) const;
    CFieldRuleArray MakeFieldRules(const TableDescription& table) const;
    // Takes the new value of every column whose flag is set (long 1, double 1.0, text "1").
    void TakeFlaggedValues(const CQvData& flags, const CQvData& values);
};
