#pragma once
// CFormStructure: one form's user-editable layout (title, open flag, column-head rows, per-page
// sums, columns, head blocks, notes) and its rows in the year data file's tables QvFormList,
// QvFormFormula, QvFormTopWord and QvFormHeadNote, keyed by template number and form number.
//
//   CFormStructure layout;
//   layout.SetKey(&database, 102, 0);
//   if (!layout.Load()) { ...build the defaults...; layout.SaveAll(); }
//   else { layout.LoadColumns(); layout.LoadHeadCells(); layout.LoadNotes(); }
//
// Texts reach the SQL with their quotes doubled. Engine errors are not caught here: they reach
// the caller as platform::db::DbException. SaveAll and DeleteForm write all of their rows or,
// on an error, none.

#include <QString>

#include "forms/structure/FormRecords.h"

namespace platform::db {
class Database;
}

class CFormStructure {
public:
    CFormStructure() = default;
    CFormStructure(const CFormStructure& other) { CopyFrom(other); }
    CFormStructure& operator=(const CFormStructure& other) {
        CopyFrom(other);
        return *this;
    }
    virtual ~CFormStructure() = default;

    void SetKey(platform::db::Database* database, int flag, int form);
    void CopyFrom(const CFormStructure& other);

    // Reads the QvFormList row: 1 when found, 0 when not (title and flags reset either way).
    int Load();
    // Each replaces its array by the stored rows and returns their number.
    int LoadColumns();
    int LoadHeadCells();
    int LoadNotes();

    void InsertListRow();
    // Each deletes the form's rows of its table, then inserts one per element in order.
    void SaveColumns();
    void SaveHeadCells();
    void SaveNotes();
    // The list row, columns, head blocks and notes in one transaction.
    void SaveAll();

    // Chooses the template's open form (m_nForm); a template without stored forms stores this
    // layout as its form 0, open.
    void SelectOpenForm();
    int LoadOpenForm();
    // Removes a stored form with its print style, in one transaction.
    static void DeleteForm(int flag, int form, platform::db::Database* database);

    // The number of columns shown (their type carries the 100 of a shown column).
    int ShownColumnCount() const;

    // The highest row + 1 among the notes of the side (only those printed on pre-printed forms
    // unless allNotes); 0 without such notes.
    int GetNoteRowCount(int isTail, bool allNotes) const;

    // The title as stored: a TAB marks the per-page sums.
    QString GetStoredTitle() const;
    void SetStoredTitle(const QString& text);

    // Whether the database holds this layout under its key as loading gives it back (texts
    // without their outer blanks, head blocks and notes in any order): read after a save whose
    // commit reported an error, which the disk may have raised after the commit went through.
    bool IsStoredIn(platform::db::Database& database) const;

    // Keys, title, flags and the three arrays (not the database).
    bool IsEqual(const CFormStructure& other) const;
    bool IsChanged(const CFormStructure& other) const { return !IsEqual(other); }

    platform::db::Database* m_pDatabase = nullptr;
    qint32 m_nFlag = 0;
    qint32 m_nForm = 0;
    QString m_sTitle;
    qint32 m_nOpen = 0;
    qint32 m_nTopNum = 0;
    qint32 m_bPageSums = 0;
    CFormColumnArray m_columns;
    CFormHeadCellArray m_headCells;
    CFormHeadNoteArray m_notes;

private:
    platform::db::Database& Db() const;
    void Execute(const QString& sql) const;
};
