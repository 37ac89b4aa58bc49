// The links between a generated voucher and its sources in the business data file: the check
// before the voucher is saved, and writing, moving and clearing the links afterwards.

#include "business/documents/CostSheets.h"
#include "business/documents/VoucherLink.h"
#include "business/generator/VoucherGenerator.h"
#include "core/data/QvDbset.h"
#include "core/text/IntegerText.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// A source key text is document numbers run together without separators, so the check and the
// writing of links must cut it by the same width.
constexpr int kDocumentNumberWidth = 6;
// How long a save waits for another program's change of links before it is refused.
constexpr int kLinkLockTimeoutMs = 5000;

// Kinds 1 to 4 are keyed by a month's cost sheet instead of a list of document numbers; the check
// and the writing both branch on this.
bool IsCostKind(int kind) {
    return kind >= 1 && kind <= 4;
}

// The document numbers of a source key text: every 6 characters, a shorter rest ignored.
QStringList DocumentNumbers(const QString& text) {
    QStringList numbers;
    // The division rounds down: a text of 14 characters gives two numbers, taken from positions 0
    // and 6, and one of fewer than six gives none.
    const int count = int(text.size()) / kDocumentNumberWidth;
    for (int i = 0; i < count; ++i)
        numbers << text.mid(i * kDocumentNumberWidth, kDocumentNumberWidth);
    return numbers;
}

// Executes an update of the link columns with the bound values in order.
void Run(Database& db, const QString& sql, const QStringList& values) {
    PreparedStatement statement(db, sql);
    // Statement parameters count from 1 and the list from 0, so the values must stand in the order
    // of the question marks in the text.
    for (int i = 0; i < values.size(); ++i) statement.BindText(i + 1, values[i]);
    statement.Execute();
}

}  // namespace

// Only the first character of the letter is compared. The pointer leads into m_backLinks, so it
// holds only while that list is unchanged; null means the letter belongs to no generated voucher.
const BackLinkInfo* CVoucherGenerator::FindBackLink(const QString& letter) const {
    if (letter.isEmpty()) return nullptr;
    for (const BackLinkInfo& link : m_backLinks)
        if (link.letter == letter.at(0).unicode()) return &link;
    return nullptr;
}

// Returns the data set held since BeginLinkChanges when it is the one asked for, so that the work
// runs on the connection that has the lock. Otherwise the file is opened into `own`, and the
// returned pointer lives only as long as the caller keeps `own`. Null when the file cannot be
// opened.
Database* CVoucherGenerator::LinkDataSet(int index, std::unique_ptr<Database>& own) {
    if (m_heldDataSet && index == m_heldIndex) return m_heldDataSet.get();
    return OpenDataSet(index, &own) ? own.get() : nullptr;
}

// Opens the data set of the first back link and takes its write lock before the voucher is saved,
// so that no other program changes the links between the check and the writing. Returns 1 with
// file and transaction held until EndLinkChanges; on a refusal nothing is held.
int CVoucherGenerator::BeginLinkChanges() {
    // A hold left from an earlier call is given up uncommitted before a new one starts.
    EndLinkChanges(false);
    m_refusals.clear();
    const int index = m_backLinks.value(0).dataSetIndex;
    std::unique_ptr<Database> dataSet;
    if (!OpenDataSet(index, &dataSet)) return Refuse(QStringLiteral("打开关联数据文件失败！"));
    try {
        // If the lock is not obtained, the exception leaves the held members empty and the local
        // pointer closes the file.
        m_heldTransaction =
            std::make_unique<platform::db::ImmediateTransaction>(*dataSet, kLinkLockTimeoutMs);
    } catch (const platform::db::DbException& error) {
        return Refuse(platform::db::EngineErrorText(error));
    }
    // Moving the pointer does not move the database object, so the transaction's reference to it
    // stays good.
    m_heldDataSet = std::move(dataSet);
    m_heldIndex = index;
    return 1;
}

// Ends the hold, keeping the changes only when `commit` is true. Calling it with nothing held does
// no harm, which BeginLinkChanges relies on.
void CVoucherGenerator::EndLinkChanges(bool commit) {
    if (m_heldTransaction && commit) m_heldTransaction->Commit();
    // The transaction goes before the database because it works on that connection; the other
    // order would leave it with a closed one.
    m_heldTransaction.reset();
    m_heldDataSet.reset();
    m_heldIndex = -1;
}

// Tells whether the sources in `text` can still take a voucher of this kind: 1 when they can,
// otherwise a refusal. `letter` is set as soon as the data set is open, even if the check then
// refuses; an unknown kind returns 0 with no message and leaves it as it was.
int CVoucherGenerator::CheckVoucherLinks(int kind, const QString& text, QString& letter) {
    m_refusals.clear();
    if (kind < 0 || kind >= m_kinds.size()) return 0;
    std::unique_ptr<Database> own;
    Database* dataSet = LinkDataSet(m_kinds[kind].dataSetIndex, own);
    if (!dataSet) return Refuse(QStringLiteral("打开关联数据文件失败！"));
    const BackLinkInfo backLink = m_backLinks.value(m_kinds[kind].backLinkIndex);
    letter = QChar(backLink.letter);
    try {
        return CheckDocumentsFree(kind, text, *dataSet);
    } catch (const platform::db::DbException& error) {
        // What the engine refused of the file: no link could be written either.
        return Refuse(platform::db::EngineErrorText(error));
    }
}

// Kinds 1 to 4 look at one slot of the month's cost sheet; the other kinds count rows document by
// document and stop at the first one that is missing or already linked.
int CVoucherGenerator::CheckDocumentsFree(int kind, const QString& text, Database& dataSet) {
    if (IsCostKind(kind)) {
        QString slotText;
        if (!ReadCostSheet(dataSet, TextToInt(text), slotText))
            return Refuse(QStringLiteral("在存货数据文件中找不到%1月份的成本计算表！").arg(text));
        // An empty slot means that no voucher of this kind has been made for the month.
        if (CostSheetSlot(slotText, kind).isEmpty()) return 1;
        return Refuse(QStringLiteral("%1月份的此类凭证已生成！").arg(text));
    }
    // A document is free while its link number is empty or was never written.
    QString sql;
    QString type;
    // The same count without the link condition tells a missing document from a linked one.
    QString documentSql;
    // Kind 6 checks the second link of a type 1 document, held in SCER, so the same document can
    // carry one voucher of kind 1 and another of kind 6.
    if (kind == 6) {
        documentSql = QStringLiteral("Select Count(*) From GdDir Where Yw=? And GNO=?");
        sql = documentSql + " And " + WithoutVoucherSql(QStringLiteral("SCER"));
        type = QStringLiteral("1");
    } else if (kind == 7 || kind == 8) {
        documentSql = QStringLiteral("Select Count(*) From MoneySheetDir Where Yw=? And JNO=?");
        sql = documentSql + " And " + WithoutVoucherSql();
        // Kinds 7 and 8 stand for the settlement types 0 and 1 in the Yw column.
        type = QString::number(kind - 7);
    } else {
        documentSql = QStringLiteral("Select Count(*) From GdDir Where Yw=? And GNO=?");
        sql = documentSql + " And " + WithoutVoucherSql();
        type = QString::number(kind);
    }
    // Both texts take the type first and the document number second, so one function can run
    // either.
    const auto count = [&](const QString& query, const QString& number) {
        PreparedStatement statement(dataSet, query);
        statement.BindText(1, type);
        statement.BindText(2, number);
        return statement.Step() ? statement.GetLong(0) : 0;
    };
    for (const QString& number : DocumentNumbers(text)) {
        // The second count runs only after the first has failed: no row at all means a missing
        // document, a row means that it is linked already.
        if (count(sql, number) < 1)
            return Refuse(count(documentSql, number) < 1
                              ? QStringLiteral("单据：“%1”不存在！").arg(number)
                              : QStringLiteral("单据：“%1”已生成凭证！,").arg(number));
    }
    return 1;
}

// Writes the voucher's month and number into its sources, after the voucher exists; that is why
// its messages ask to delete the voucher and generate it again. An engine error is not caught here
// but passes to the caller, with the transaction uncommitted.
void CVoucherGenerator::WriteVoucherLinks(int kind, const QString& text, const QString& month,
                                          const QString& number) {
    m_refusals.clear();
    if (kind < 0 || kind >= m_kinds.size()) return;
    std::unique_ptr<Database> own;
    Database* dataSet = LinkDataSet(m_kinds[kind].dataSetIndex, own);
    if (!dataSet) {
        Refuse(QStringLiteral("打开关联数据文件失败,请删除此凭证后重新生成！"));
        return;
    }
    platform::db::Transaction transaction(*dataSet);
    WriteDocumentLinks(kind, text, month, number, *dataSet);
    transaction.Commit();
}

// Sets the same columns that CheckDocumentsFree reads, and in the detail tables too, so a change
// of the kinds must be made in both methods. It runs inside the caller's transaction and does not
// commit.
void CVoucherGenerator::WriteDocumentLinks(int kind, const QString& text, const QString& month,
                                           const QString& number, Database& dataSet) {
    const QString type = QString::number(kind);
    if (kind == 0 || kind == 5) {
        for (const QString& document : DocumentNumbers(text)) {
            for (const char* table : {"GdDir", "P3"})
                Run(dataSet,
                    QStringLiteral("Update %1 Set TT=?,CER=? Where Yw=? And GNO=?")
                        .arg(QLatin1String(table)),
                    {month, number, type, document});
        }
    } else if (kind == 6) {
        // Only GdDir is written for the second link; the rows in P3 keep the first one.
        for (const QString& document : DocumentNumbers(text))
            Run(dataSet, QStringLiteral("Update GdDir Set STT=?,SCER=? Where Yw='1' And GNO=?"),
                {month, number, document});
    } else if (kind == 7 || kind == 8) {
        for (const QString& document : DocumentNumbers(text)) {
            for (const char* table : {"MoneySheetDir", "MoneySheet"})
                Run(dataSet,
                    QStringLiteral("Update %1 Set TT=?,CER=? Where Yw=? And JNO=?")
                        .arg(QLatin1String(table)),
                    {month, number, QString::number(kind - 7), document});
        }
    } else if (IsCostKind(kind)) {
        // A cost voucher covers all documents of its type in the month, so the rows are chosen by
        // PTT, which `text` holds here, and not by document number.
        for (const char* table : {"GdDir", "P3"})
            Run(dataSet,
                QStringLiteral("Update %1 Set TT=?,CER=? Where Yw=? And PTT=?")
                    .arg(QLatin1String(table)),
                {month, number, type, text});
        const int sheet = TextToInt(text);
        QString slotText;
        if (!ReadCostSheet(dataSet, sheet, slotText)) {
            Refuse(
                QStringLiteral("在存货数据文件中找不到%1月份的成本计算表,请删除此凭证后重新生成！")
                    .arg(text));
            return;
        }
        // The voucher is also noted in the sheet's slot for the kind, which makes the next check
        // for that month refuse. The other kinds' slots go back from the text just read.
        WriteCostSheetSlots(dataSet, sheet,
                            WithCostSheetSlot(slotText, kind, CostSlotOf(month, number)));
    }
}

// Moves the links of a voucher whose month or number has changed. The placeholders %2 and %3 are
// filled with the column names of each linked table in RewriteVoucherLinks.
void CVoucherGenerator::UpdateVoucherLinks(const QString& letter, const QString& oldMonth,
                                           const QString& oldNumber, const QString& newMonth,
                                           const QString& newNumber) {
    RewriteVoucherLinks(letter, QStringLiteral("%2=?,%3=?"), {newMonth, newNumber}, oldMonth,
                        oldNumber, CostSlotOf(newMonth, newNumber));
}

// Frees the sources of a deleted voucher. Empty texts count as unlinked in the check, and the
// empty list of values leaves the two bound texts to the Where clause.
void CVoucherGenerator::ClearVoucherLinks(const QString& letter, const QString& month,
                                          const QString& number) {
    RewriteVoucherLinks(letter, QStringLiteral("%2='',%3=''"), {}, month, number, QString());
}

// Finds the linked rows by the month and number stored in them, not by document, so the caller
// need not know the sources. A letter without a back link returns quietly, as such a voucher has
// no sources here.
void CVoucherGenerator::RewriteVoucherLinks(const QString& letter, const QString& setClause,
                                            const QStringList& setValues, const QString& month,
                                            const QString& number, const QString& toSlot) {
    m_refusals.clear();
    const BackLinkInfo* link = FindBackLink(letter);
    if (!link) return;
    std::unique_ptr<Database> own;
    Database* dataSet = LinkDataSet(link->dataSetIndex, own);
    if (!dataSet) {
        Refuse(QStringLiteral("打开关联数据文件失败！"));
        return;
    }
    platform::db::Transaction transaction(*dataSet);
    for (int j = 0; j < link->tables.size(); ++j) {
        // The lists of tables, month columns and number columns run in parallel and must have the
        // same length.
        const QString& monthColumn = link->monthColumns[j];
        const QString& numberColumn = link->numberColumns[j];
        // With the columns TT and CER this gives "Set TT=?,CER=? Where TT=? And CER=?"; the new
        // values are bound first and the old month and number last.
        Run(*dataSet,
            (QStringLiteral("Update %1 Set ") + setClause + QStringLiteral(" Where %2=? And %3=?"))
                .arg(link->tables[j], monthColumn, numberColumn),
            setValues + QStringList{month, number});
    }
    ReplaceCostSheetSlot(letter, CostSlotOf(month, number), toSlot, *dataSet);
    transaction.Commit();
}

// Searches the cost sheets for the one whose slot holds `from` and puts `to` there. True also for
// letters that have no slot; false, with a refusal, when no sheet holds the old voucher.
bool CVoucherGenerator::ReplaceCostSheetSlot(const QString& letter, const QString& from,
                                             const QString& to, Database& dataSet) {
    // Only the cost kinds 1 to 4 (letters '2' to '5') keep a slot in the month's cost sheet.
    const QChar first = letter.isEmpty() ? QChar() : letter.at(0);
    // An empty letter becomes the null character, which sorts below '2' and so leaves here too.
    if (first < QLatin1Char('2') || first > QLatin1Char('5')) return true;
    // Letter '2' gives kind 1 and letter '5' gives kind 4.
    const int kind = first.unicode() - '1';
    QV_Dbset sheets(1, 0, 1, dataSet);
    sheets.m_longNames[0] = QStringLiteral("CsN");
    sheets.m_textNames[0] = QStringLiteral("CsNa");
    for (sheets.Open(QStringLiteral("Select CsN,CsNa From SysCsTab Where Cs=6 Order By CsN"));
         !sheets.IsEOF(); sheets.MoveNext()) {
        const QString slotText = sheets.m_textValues[0];
        // Slots lie side by side in kind order, so kind 3 starts after two slot widths.
        if (slotText.mid((kind - 1) * kCostSlotWidth, kCostSlotWidth) != from) continue;
        WriteCostSheetSlots(dataSet, sheets.m_longValues[0], WithCostSheetSlot(slotText, kind, to));
        // Leaving at once means that the record set is not moved on after its table has been
        // written.
        return true;
    }
    Refuse(QStringLiteral("在存货数据文件中找不到成本凭证记录！"));
    return false;
}
