/*
 * Holds one form layout in memory and moves it between there and four tables of the database,
 * where flag and form number together are the key. SetKey comes first; Load then reads the title
 * row, and columns, head cells and notes each have a loader of their own. Saving a part deletes
 * its old rows and inserts the current ones, and SaveAll groups everything in one transaction.
 * SelectOpenForm settles which form of a flag is the open one. The title and the per-page sums
 * mark share one stored text, joined and split by GetStoredTitle and SetStoredTitle.
 */
#include "forms/structure/FormStructure.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/data/QvDbset.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

using platform::db::QuoteText;

namespace {

// A text as the engine's Trim gives it back: without blanks at either end (other white space
// stays).
QString BlankTrimmed(QString text) {
    while (text.startsWith(u' ')) text.remove(0, 1);
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

// Two arrays hold the same records in any order, compared through key.
template <typename Array, typename Key>
bool SameRecords(const Array& saved, const Array& loaded, Key key) {
    // The saved[0] below is only an operand of decltype and is never evaluated, so two empty
    // arrays are fine and compare equal.
    if (saved.GetSize() != loaded.GetSize()) return false;
    using Keyed = decltype(key(saved[0]));
    std::vector<Keyed> left, right;
    for (const auto& record : saved) left.push_back(key(record));
    for (const auto& record : loaded) right.push_back(key(record));
    // Sorting makes the order irrelevant while duplicates still count: A, A, B does not match A,
    // B, B.
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
}

}  // namespace

// Only sets the key. Title and arrays keep what they held until the loaders run, so the same
// contents can be saved under another key.
void CFormStructure::SetKey(platform::db::Database* database, int flag, int form) {
    m_pDatabase = database;
    m_nFlag = flag;
    m_nForm = form;
}

// Takes over the database pointer and the key too, so a later save of the copy goes to the same
// rows. A new field has to be added here and in IsEqual.
void CFormStructure::CopyFrom(const CFormStructure& other) {
    if (this == &other) return;
    m_pDatabase = other.m_pDatabase;
    m_nFlag = other.m_nFlag;
    m_nForm = other.m_nForm;
    m_sTitle = other.m_sTitle;
    m_nOpen = other.m_nOpen;
    m_nTopNum = other.m_nTopNum;
    m_bPageSums = other.m_bPageSums;
    m_columns = other.m_columns;
    m_headCells = other.m_headCells;
    m_notes = other.m_notes;
}

// Loaders and saves get the database here, so a missing one ends in an exception and not in a null
// access.
platform::db::Database& CFormStructure::Db() const {
    if (!m_pDatabase)
        throw platform::db::DbException(QStringLiteral("没有打开的年度数据文件"), QString());
    return *m_pDatabase;
}

void CFormStructure::Execute(const QString& sql) const {
    Db().Execute(sql, platform::db::Database::FailOnError);
}

// Resets the fields first, so a form that is not found returns 0 with an empty title. Columns,
// head cells and notes are not touched.
int CFormStructure::Load() {
    m_nOpen = 0;
    m_nTopNum = 0;
    m_sTitle.clear();
    m_bPageSums = 0;
    QV_Dbset rows(2, 0, 1, Db());
    rows.m_longNames[0] = QStringLiteral("nOpen");
    rows.m_longNames[1] = QStringLiteral("nTopNum");
    // The engine names an unnamed expression after its place in the select list, counted from 0:
    // Trim comes first here, so Expr1000, and fifth in LoadColumns, so Expr1004. Moving a column
    // in a query means changing this name as well.
    rows.m_textNames[0] = QStringLiteral("Expr1000");
    rows.Open(QStringLiteral("SELECT Trim(sFna),nOpen,nTopNum FROM QvFormList \t\tWHERE nFlag=%1 "
                             "AND nForm=%2")
                  .arg(m_nFlag)
                  .arg(m_nForm));
    if (rows.IsEOF()) return 0;
    m_nOpen = rows.m_longValues[0];
    m_nTopNum = rows.m_longValues[1];
    // Trim takes blanks only: the TAB that marks the per-page sums stays.
    const QString stored = rows.m_textValues[0];
    SetStoredTitle(stored);
    return 1;
}

// The array index takes the place of nCol, which is read for sorting only. SaveColumns writes the
// index back as nCol.
int CFormStructure::LoadColumns() {
    m_columns.RemoveAll();
    QV_Dbset rows(4, 0, 1, Db());
    rows.m_longNames[0] = QStringLiteral("nType");
    rows.m_longNames[1] = QStringLiteral("nFact");
    rows.m_longNames[2] = QStringLiteral("nLess");
    rows.m_longNames[3] = QStringLiteral("nMore");
    rows.m_textNames[0] = QStringLiteral("Expr1004");
    rows.Open(QStringLiteral("Select nType,nFact,nLess,nMore,Trim(sFormula) From QvFormFormula "
                             "\t\tWhere nFlag=%1 And nForm=%2 Order By nCol")
                  .arg(m_nFlag)
                  .arg(m_nForm));
    for (; !rows.IsEOF(); rows.MoveNext()) {
        FormColumnRecord column;
        column.Set(rows.m_longValues[0], rows.m_longValues[1], rows.m_longValues[2],
                   rows.m_longValues[3], rows.m_textValues[0]);
        m_columns.Add(column);
    }
    return m_columns.GetSize();
}

// Cells come back sorted by left column and top row, whatever order they had when saved.
int CFormStructure::LoadHeadCells() {
    m_headCells.RemoveAll();
    QV_Dbset rows(4, 0, 1, Db());
    rows.m_longNames[0] = QStringLiteral("nCol1");
    rows.m_longNames[1] = QStringLiteral("nRow1");
    rows.m_longNames[2] = QStringLiteral("nCol2");
    rows.m_longNames[3] = QStringLiteral("nRow2");
    rows.m_textNames[0] = QStringLiteral("Expr1004");
    rows.Open(QStringLiteral("Select nCol1,nRow1,nCol2,nRow2,Trim(sWords) From QvFormTopWord "
                             "\t\tWhere nFlag=%1 And nForm=%2 Order By nCol1,nRow1")
                  .arg(m_nFlag)
                  .arg(m_nForm));
    for (; !rows.IsEOF(); rows.MoveNext()) {
        FormHeadCellRecord cell;
        cell.Set(rows.m_longValues[0], rows.m_longValues[1], rows.m_longValues[2],
                 rows.m_longValues[3], rows.m_textValues[0]);
        m_headCells.Add(cell);
    }
    return m_headCells.GetSize();
}

int CFormStructure::LoadNotes() {
    m_notes.RemoveAll();
    QV_Dbset rows(5, 0, 2, Db());
    rows.m_longNames[0] = QStringLiteral("bIsTail");
    rows.m_longNames[1] = QStringLiteral("nRow");
    rows.m_longNames[2] = QStringLiteral("nColPecent");
    rows.m_longNames[3] = QStringLiteral("bIsUse");
    rows.m_longNames[4] = QStringLiteral("bIsSystem");
    rows.m_textNames[0] = QStringLiteral("Expr1005");
    rows.m_textNames[1] = QStringLiteral("Expr1006");
    // Right(100+nColPecent,2) sorts by the last two digits, the position, and ignores the edit
    // length: 1205 becomes 1305 and sorts as "05". Adding 100 gives small values two digits as
    // well, so 5 becomes 105 and also sorts as "05".
    rows.Open(QStringLiteral("Select bIsTail,nRow,nColPecent,bIsUse,bIsSystem,Trim(sNote),\t\t"
                             "Trim(sWords) From QvFormHeadNote Where nFlag=%1 And nForm=%2 Order "
                             "By \t\tbIsTail,nRow,Right(100+nColPecent,2)")
                  .arg(m_nFlag)
                  .arg(m_nForm));
    for (; !rows.IsEOF(); rows.MoveNext()) {
        FormHeadNoteRecord note;
        note.Set(rows.m_longValues[0], rows.m_longValues[1], rows.m_longValues[2],
                 rows.m_longValues[3], rows.m_longValues[4], rows.m_textValues[0],
                 rows.m_textValues[1]);
        m_notes.Add(note);
    }
    return m_notes.GetSize();
}

// Adds a row without removing an old one, unlike the other saves, so the form must not be in the
// list yet.
void CFormStructure::InsertListRow() {
    Execute(QStringLiteral("Insert into QvFormList(nFlag,nForm,sFna,nOpen,nTopNum) \t\tValues(%1,"
                           "%2,'%3',%4,%5)")
                .arg(m_nFlag)
                .arg(m_nForm)
                .arg(QuoteText(GetStoredTitle()))
                .arg(m_nOpen)
                .arg(m_nTopNum));
}

// Deleting first means a layout cut from five columns to three leaves no old rows behind. The
// method opens no transaction itself; a caller other than SaveAll has to provide one if the delete
// and the inserts are to stand or fall together.
void CFormStructure::SaveColumns() {
    Execute(QStringLiteral("Delete From QvFormFormula WHERE nFlag=%1 AND nForm=%2")
                .arg(m_nFlag)
                .arg(m_nForm));
    for (int i = 0; i < m_columns.GetSize(); ++i) {
        const FormColumnRecord& column = m_columns[i];
        // The text goes last, so that a "%" in it is never taken for a place holder.
        Execute(QStringLiteral("Insert into QvFormFormula(\t\t\tnFlag,nForm,nCol,nType,nFact,"
                               "nLess,nMore,sFormula) \t\t\tValues(%1,%2,%3,%4,%5,%6,%7,'")
                    .arg(m_nFlag)
                    .arg(m_nForm)
                    .arg(i)
                    .arg(column.nType)
                    .arg(column.nFact)
                    .arg(column.nLess)
                    .arg(column.nMore) +
                QuoteText(column.sFormula) + QStringLiteral("')"));
    }
}

// Replaces the rows as SaveColumns does, but stores no array position: a cell's place is given by
// its own coordinates.
void CFormStructure::SaveHeadCells() {
    Execute(QStringLiteral("Delete From QvFormTopWord WHERE nFlag=%1 AND nForm=%2")
                .arg(m_nFlag)
                .arg(m_nForm));
    for (const FormHeadCellRecord& cell : m_headCells)
        Execute(QStringLiteral("Insert into QvFormTopWord(\t\t\tnFlag,nForm,nCol1,nRow1,nCol2,"
                               "nRow2,sWords) \t\t\tValues(%1,%2,%3,%4,%5,%6,'")
                    .arg(m_nFlag)
                    .arg(m_nForm)
                    .arg(cell.nCol1)
                    .arg(cell.nRow1)
                    .arg(cell.nCol2)
                    .arg(cell.nRow2) +
                QuoteText(cell.sWords) + QStringLiteral("')"));
}

// The array order is not stored here either; LoadNotes sorts by side, row and position.
void CFormStructure::SaveNotes() {
    Execute(QStringLiteral("Delete From QvFormHeadNote WHERE nFlag=%1 AND nForm=%2")
                .arg(m_nFlag)
                .arg(m_nForm));
    for (const FormHeadNoteRecord& note : m_notes)
        Execute(QStringLiteral("Insert into QvFormHeadNote(\t\t\tnFlag,nForm,bIsTail,nRow,"
                               "nColPecent,bIsUse,bIsSystem,sNote,sWords) \t\t\tValues(%1,%2,%3,"
                               "%4,%5,%6,%7,'")
                    .arg(m_nFlag)
                    .arg(m_nForm)
                    .arg(note.bIsTail)
                    .arg(note.nRow)
                    .arg(note.nColPecent)
                    .arg(note.bIsUse)
                    .arg(note.bIsSystem) +
                QuoteText(note.sNote) + QStringLiteral("','") + QuoteText(note.sWords) +
                QStringLiteral("')"));
}

// Meant for a form that has no list row yet, because InsertListRow only adds. Commit comes last,
// so an exception in any of the four steps skips it.
void CFormStructure::SaveAll() {
    platform::db::Transaction transaction(Db());
    InsertListRow();
    SaveColumns();
    SaveHeadCells();
    SaveNotes();
    transaction.Commit();
}

// Leaves m_nForm at the open form of the flag and repairs the table on the way: no forms at all,
// none open, or several open. Only m_nFlag and the database need to be set, except that the first
// case also stores the layout held in memory.
void CFormStructure::SelectOpenForm() {
    QV_Dbset count(1, 0, 0, Db());
    count.m_longNames[0] = QStringLiteral("Expr1000");
    count.Open(QStringLiteral("SELECT Count(*) FROM QvFormList\tWHERE nFlag=%1").arg(m_nFlag));
    if (count.IsEOF() || count.m_longValues[0] == 0) {
        // The flag has no form yet, so the current title and arrays become form 0, already open
        // and without per-page sums. A caller that wants a default layout must have filled it in
        // before.
        m_nForm = 0;
        m_nOpen = 1;
        m_bPageSums = 0;
        SaveAll();
        return;
    }
    QV_Dbset open(1, 0, 0, Db());
    open.m_longNames[0] = QStringLiteral("nForm");
    open.Open(
        QStringLiteral("SELECT nForm FROM QvFormList WHERE nFlag=%1 AND nOpen = 1").arg(m_nFlag));
    // Forms exist but none is open: form 0 is marked open in the table. m_nOpen is not changed
    // here; Load reads it afterwards.
    if (open.IsEOF()) {
        m_nForm = 0;
        Execute(QStringLiteral("Update QvFormList Set nOpen = 1 WHERE nFlag=%1 AND nForm=0")
                    .arg(m_nFlag));
        return;
    }
    m_nForm = open.m_longValues[0];
    // Moving on shows whether a second form is open. If 2 and 5 both are and 2 comes first, 2
    // stays open and all other forms of the flag are closed. The query has no Order By, so the
    // engine decides which comes first.
    open.MoveNext();
    if (!open.IsEOF())
        Execute(QStringLiteral("Update QvFormList Set nOpen = 0 WHERE nFlag=%1 AND nForm!=%2")
                    .arg(m_nFlag)
                    .arg(m_nForm));
}

// Reads only the list row of the chosen form; the three arrays need their own loaders afterwards.
int CFormStructure::LoadOpenForm() {
    SelectOpenForm();
    return Load();
}

// Works from its arguments alone and leaves the members as they are. Besides the four layout
// tables it clears three more that refer to the form by its number as text.
void CFormStructure::DeleteForm(int flag, int form, platform::db::Database* database) {
    if (!database)
        throw platform::db::DbException(QStringLiteral("没有打开的年度数据文件"), QString());
    // SFIELDMODE is compared with quoted text, so the number is turned into a string. The
    // FIELDWIDTH statement trims the column first, so values with trailing blanks match too.
    const QString key = QString::number(form);
    const QStringList statements{
        QStringLiteral("Delete From QvFormList WHERE nFlag=%1 And nForm=%2").arg(flag).arg(form),
        QStringLiteral("Delete From QvFormFormula WHERE nFlag=%1 And nForm=%2").arg(flag).arg(form),
        QStringLiteral("Delete From QvFormTopWord WHERE nFlag=%1 And nForm=%2").arg(flag).arg(form),
        QStringLiteral("Delete From QvFormHeadNote WHERE nFlag=%1 And nForm=%2")
            .arg(flag)
            .arg(form),
        QStringLiteral("DELETE FROM FIELDWIDTH WHERE nFlag=%1 AND RTrim(SFIELDMODE) = '%2'")
            .arg(flag)
            .arg(key),
        QStringLiteral("DELETE FROM QVPAGESET WHERE nFlag=%1 AND SFIELDMODE='%2'")
            .arg(flag)
            .arg(key),
        QStringLiteral("DELETE FROM QVFONT WHERE nFlag=%1 AND SFIELDMODE='%2'").arg(flag).arg(key),
    };
    // One transaction covers all seven deletes, so that a form is not left half removed.
    platform::db::Transaction transaction(*database);
    for (const QString& sql : statements)
        database->Execute(sql, platform::db::Database::FailOnError);
    transaction.Commit();
}

int CFormStructure::ShownColumnCount() const {
    int shown = 0;
    for (const FormColumnRecord& column : m_columns)
        if (column.IsShown()) ++shown;
    return shown;
}

// Gives the highest used row plus one, not the number of notes: notes in rows 0 and 3 give 4, and
// no matching note gives 0. Unless allNotes is set, notes with bIsUse 0 are passed over.
int CFormStructure::GetNoteRowCount(int isTail, bool allNotes) const {
    int count = 0;
    for (const FormHeadNoteRecord& note : m_notes)
        if (note.bIsTail == isTail && (allNotes || note.bIsUse))
            count = std::max(count, note.nRow + 1);
    return count;
}

// Puts a TAB before the title when the per-page sums are on; this is the form that is stored and
// compared.
QString CFormStructure::GetStoredTitle() const {
    return m_bPageSums == 1 ? u'\t' + m_sTitle : m_sTitle;
}

// The reverse of GetStoredTitle: a leading TAB sets the mark and is cut off, so "\tSales" gives
// the title "Sales" with m_bPageSums 1.
void CFormStructure::SetStoredTitle(const QString& text) {
    if (text.startsWith(u'\t')) {
        m_bPageSums = 1;
        m_sTitle = text.mid(1);
    } else {
        m_bPageSums = 0;
        m_sTitle = text;
    }
}

// Loads the same key from the given database into a second object and compares, leaving this one
// unchanged. The database may differ from m_pDatabase.
bool CFormStructure::IsStoredIn(platform::db::Database& database) const {
    CFormStructure stored;
    stored.SetKey(&database, m_nFlag, m_nForm);
    if (!stored.Load()) return false;
    stored.LoadColumns();
    stored.LoadHeadCells();
    stored.LoadNotes();
    // The queries trim blanks, so the texts in memory are trimmed the same way before comparing;
    // otherwise "Sales " would look changed right after saving. The equal column counts checked
    // here also keep the index in the loop below within range.
    if (stored.GetStoredTitle() != BlankTrimmed(GetStoredTitle()) || stored.m_nOpen != m_nOpen ||
        stored.m_nTopNum != m_nTopNum || stored.m_columns.GetSize() != m_columns.GetSize())
        return false;
    // The columns keep their order: it is their position in the form.
    for (int i = 0; i < m_columns.GetSize(); ++i) {
        // A copy, so that trimming does not alter the layout's own column.
        FormColumnRecord column = m_columns[i];
        column.sFormula = BlankTrimmed(column.sFormula);
        if (!(stored.m_columns[i] == column)) return false;
    }
    // Tuples give both the order std::sort needs and the equality test; a field left out of a key
    // would go unnoticed when it changes.
    const auto cellKey = [](const FormHeadCellRecord& cell) {
        return std::make_tuple(cell.nCol1, cell.nRow1, cell.nCol2, cell.nRow2,
                               BlankTrimmed(cell.sWords));
    };
    const auto noteKey = [](const FormHeadNoteRecord& note) {
        return std::make_tuple(note.bIsTail, note.nRow, note.nColPecent, note.bIsUse,
                               note.bIsSystem, BlankTrimmed(note.sNote), BlankTrimmed(note.sWords));
    };
    // Compared without regard to order, since the loaders return cells and notes sorted while the
    // arrays in memory may not be.
    return SameRecords(m_headCells, stored.m_headCells, cellKey) &&
           SameRecords(m_notes, stored.m_notes, noteKey);
}

// Stricter than IsStoredIn: the order of cells and notes and blanks at the ends of texts count
// here. The database pointer is not compared.
bool CFormStructure::IsEqual(const CFormStructure& other) const {
    return m_nFlag == other.m_nFlag && m_nForm == other.m_nForm && m_sTitle == other.m_sTitle &&
           m_nOpen == other.m_nOpen && m_nTopNum == other.m_nTopNum &&
           m_bPageSums == other.m_bPageSums && m_columns == other.m_columns &&
           m_headCells == other.m_headCells && m_notes == other.m_notes;
}
