#pragma once
// CVoucherGenerator: everything the voucher generator knows of the business data file (an
// inventory and cash data set kept by another program) and the operations on it. The definitions
// are built in: one data set ("存货账套", files "<year>.CHD" beside the year data file, key table
// CH) with eleven relation categories, nine voucher kinds and seven back-link definitions. Only the
// user's choices are stored: the data file's path per data set and the kind in use (SysCsTab 9130
// and 9131 of the year data file) and the relation rows (PzMakerKno).
//
//   CVoucherGenerator generator;
//   generator.Load(session);                          // the year data file and its year
//   std::unique_ptr<platform::db::Database> dataSet;
//   if (generator.CheckInUse(dataSet)) ...            // the kind in use, its data file open
//   generator.InsertRelation(0, 1, {"6001", "01-02", "", "", "", ""});
//   if (generator.CheckVoucherLinks(kind, "000012000013", letter)) ... save, then
//   generator.WriteVoucherLinks(kind, "000012000013", "03", "0007");
//
// The generator shows no messages: an operation that refuses returns 0 (or, returning nothing,
// leaves a refusal) and Refusals() holds the texts the caller shows, in order, with the stop icon
// (a data file that lacks a table or column is named before the failure it causes); every operation
// starts with none. The business data file is never created here, and every change one call makes
// in it runs in one transaction. Between BeginLinkChanges and EndLinkChanges the data file of the
// back-links stays open under its write lock, and every check and change of links runs in that one
// transaction, so that a document's check and its link are one decision for every program sharing
// the file:
//
//   if (generator.BeginLinkChanges() && generator.CheckVoucherLinks(kind, text, letter)) {
//       ... the voucher is saved ...; generator.WriteVoucherLinks(kind, text, "03", "0007");
//       generator.EndLinkChanges(true);
//   }
//
// Engine errors of the check refuse with the engine's text; those of the changes reach the caller.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/session/Session.h"

namespace platform::db {
class Database;
class Transaction;
}  // namespace platform::db

struct RelationCategoryInfo {
    QString name;
    // The character written into Subt.OP of an account related under this category.
    int accountMark = '0';
    // One caption per data-set code a relation row of the category carries (1 or 2).
    QStringList codeCaptions;
};

struct DataSetInfo {
    QString name;
    // The file mask, replaced by the stored path, and by the full path of the file found when
    // the data set is opened; empty after a failed opening.
    QString file;
    QString keyTable;
    // What a file of the data set lacks of the tables and columns the program uses, a line a
    // table (empty when nothing); a file lacking anything is refused when it is opened.
    QStringList (*missingOfFile)(platform::db::Database& file) = nullptr;
    QList<RelationCategoryInfo> categories;
};

struct VoucherKindInfo {
    QString name;
    int backLinkIndex = 0;
    int dataSetIndex = 0;
};

struct BackLinkInfo {
    int dataSetIndex = 0;
    // '1' to '7', the voucher header's LY.
    int letter = '0';
    QStringList tables;
    QStringList monthColumns;
    QStringList numberColumns;
};

// One relation row: ZWNO, FNO1 .. FNO5, trimmed.
using CRelationRow = QStringList;
using CRelationRowArray = QList<CRelationRow>;

// 1 when the relation code is empty, equals the code, or the code lies below it (the relation
// code followed by the separator begins the code); else 0.
int IsCodeWithin(const QString& code, const QString& relationCode, const QString& separator);

class CVoucherGenerator {
public:
    static constexpr int kKindCount = 9;

    CVoucherGenerator();
    virtual ~CVoucherGenerator();

    // Binds the descriptor to the session's year data file and year (the year names the business
    // data file) and fills the definitions; once per descriptor.
    void Load(const Session& session);
    platform::db::Database* GetYearDatabase() const { return m_yearDatabase; }
    // The kind in use as CheckInUse found it; -1 before.
    int GetCurrentKind() const { return m_currentKind; }
    // Why the last operation refused, in the order to be said; empty when it did not.
    const QStringList& Refusals() const { return m_refusals; }

    // --- Data sets and relations ---------------------------------------------------------------

    // Finds the data set's file beside the year data file (or by its stored path), opens it into
    // `database` (or, without one, only checks it) and requires its key table. 1 on success; on
    // failure 0 and the definition's path is emptied until the descriptor is loaded again.
    int OpenDataSet(int index, std::unique_ptr<platform::db::Database>* database);
    // The stored kind in use, -1 when none is chosen.
    int GetKindInUse();
    // 1 with the data set of the kind in use open in `database`; otherwise 0 with the refusal.
    int CheckInUse(std::unique_ptr<platform::db::Database>& database);
    // Appends the relation rows of (fn, rn) ordered by account; returns their number.
    int LoadRelations(int fn, int rn, CRelationRowArray& rows);
    // 1 when stored; 0 when another row has the same codes ("对应关联项重复！") or the engine
    // refused the row (its message), nothing changed then, with that refusal.
    int InsertRelation(int fn, int rn, const CRelationRow& row);
    int UpdateRelation(int fn, int rn, const CRelationRow& oldRow, const CRelationRow& newRow);
    void DeleteRelation(int fn, int rn, const CRelationRow& row);
    // The query listing every code combination of a category of the built-in data set.
    QString GetCodeListQuery(int rn) const;
    bool CodeExists(int fn, int rn, int column, const QString& code,
                    platform::db::Database& dataSet) const;
    // Are two relations of (fn, rn) overlapping, and is every code of the data set covered by a
    // relation? Complete also when no check exists; the text is for the caller to show, as an
    // information when complete and as a stop naming the problem otherwise.
    struct Completeness {
        bool complete = true;
        QString text;
    };
    Completeness CheckCompleteness(int fn, int rn, platform::db::Database& dataSet);
    // The SQL text of the data set's balance at the end of `month` ("01".."12") for the codes of
    // one relation row; empty where the data set has no such query. `value` is set to 0.
    QString BuildBalanceQuery(int fn, int rn, const QString& month, const CRelationRow& row,
                              double* value) const;

    // --- Voucher back-links --------------------------------------------------------------------

    // Opens the data set of the back-links and takes its write lock (waiting for another program's
    // at most a few seconds). 1 on success; 0 with the refusal when it cannot be opened or stays
    // busy.
    int BeginLinkChanges();
    // Commits (or rolls back) and closes the data set BeginLinkChanges holds; nothing without one.
    void EndLinkChanges(bool commit);
    // 1 when the source documents named by `text` may receive a voucher of the kind; `letter`
    // gets the kind's back-link letter whenever its data set opened. 0 with the refusal otherwise,
    // an engine error among them.
    int CheckVoucherLinks(int kind, const QString& text, QString& letter);
    // The three changes leave a refusal when the data set cannot be opened or holds no cost sheet
    // for the voucher; the links are then left as they were.
    void WriteVoucherLinks(int kind, const QString& text, const QString& month,
                           const QString& number);
    void UpdateVoucherLinks(const QString& letter, const QString& oldMonth,
                            const QString& oldNumber, const QString& newMonth,
                            const QString& newNumber);
    void ClearVoucherLinks(const QString& letter, const QString& month, const QString& number);

    QList<BackLinkInfo> m_backLinks;
    QList<VoucherKindInfo> m_kinds;
    QList<DataSetInfo> m_dataSets;

private:
    void LoadBackLinks();
    void LoadDataSets();
    void LoadVoucherKinds();
    // Subt.OP of the account: the mark of a category whose rows still name it, else '0'.
    void RefreshAccountMark(const QString& account);
    // Adds the text to the refusals; 0.
    int Refuse(const QString& text);
    int CheckDocumentsFree(int kind, const QString& text, platform::db::Database& dataSet);
    void WriteDocumentLinks(int kind, const QString& text, const QString& month,
                            const QString& number, platform::db::Database& dataSet);
    // Replaces the slot of a cost kind holding `from` by `to` in whichever cost sheet holds it;
    // false (with the refusal) when no sheet does.
    bool ReplaceCostSheetSlot(const QString& letter, const QString& from, const QString& to,
                              platform::db::Database& dataSet);
    // In one transaction of the letter's data set: sets the month and number columns (%2 and %3
    // of `setClause`, its values bound first) of every linked row holding month and number, and
    // moves the cost sheet slot of month and number to `toSlot`.
    void RewriteVoucherLinks(const QString& letter, const QString& setClause,
                             const QStringList& setValues, const QString& month,
                             const QString& number, const QString& toSlot);
    const BackLinkInfo* FindBackLink(const QString& letter) const;
    // The data set `index` as the link operations use it: the held one, else opened into `own`;
    // null when it cannot be opened.
    platform::db::Database* LinkDataSet(int index, std::unique_ptr<platform::db::Database>& own);
    // True when the open file holds every table and column of the data set; otherwise the
    // refusal names what it lacks.
    bool HasLayout(const DataSetInfo& definition, platform::db::Database& file);

    platform::db::Database* m_yearDatabase = nullptr;
    int m_year = 0;
    QStringList m_refusals;
    int m_currentKind = -1;
    // Held from BeginLinkChanges to EndLinkChanges; the transaction goes before its file.
    int m_heldIndex = -1;
    std::unique_ptr<platform::db::Database> m_heldDataSet;
    std::unique_ptr<platform::db::Transaction> m_heldTransaction;
};
