#pragma once
// CQvDoc: the document of every form (vouchers, account books, balance tables, searches, the
// operation log). It owns the form's layout, the per-column arrays derived from it, the rows of
// cell texts and the texts of the system notes. The base runs what every form shares (saved
// query parameters, the stored or default layout, computed columns, number formats, blank rows,
// the save question and closing); a module document overrides the hooks for what only it knows
// (query dialog, default layout, rows, saving).
//
// The template drives the opening (CQvDocTemplate::OpenForm):
//   InitDocument → QueryConditions (or ApplyParameters) → LoadFormDefinition → frame and title →
//   LoadRows / OnNewContent (+ a blank row) → EvaluateFormulas → FormatNumbers → views → log.
//
// Computed columns (column kind 2) evaluate per row through the application's calculator
// (CreateRelationCalculator); "#cN" is the cell of shown column N of the same row. A run that
// fails (its memory refused, the engine refusing a read) gives back what it read, leaves every
// computed cell empty and says why in the calculation's words (RunFailedText); the caller goes on
// showing the rows. The views' total rows have the same formulas evaluated on their totals
// beforehand (EvaluateTotalFormulas, outside any drawing) and draw what they gave
// (FillTotalFormulas; CTotalRowFormulas).

#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "forms/document/FormRows.h"
#include "forms/document/TotalRowFormulas.h"
#include "forms/structure/FormStructure.h"
#include "forms/templates/FormEntryInfo.h"
#include "platform/app/Document.h"

class CRelationCalculator;
class CQvDocTemplate;

namespace platform::db {
class Database;
}

// One column of a form's default layout: its field type, its definition text ("title/kind/align"),
// its widths and its least and most decimals.
struct FormDefaultColumn {
    int type;
    const char16_t* definition;
    int widths;
    int minDecimals, maxDecimals;
};

// One note of a form's default layout: where it stands (foot, row, position), its name and its
// text. The notes are in use and are not system notes.
struct FormDefaultNote {
    int foot, row, position;
    const char16_t* name;
    const char16_t* text;
};

class CQvDoc : public platform::app::Document {
    Q_OBJECT

public:
    // Commands of the form document.

    CQvDoc();
    ~CQvDoc() override;

    // --- Hooks, in slot order ---
    virtual void InitDocument();
    virtual void InitParameters() {}
    virtual void LoadFormDefinition();
    virtual void BuildDefaultTitle(CFormStructure&) {}
    virtual void BuildDefaultColumns(CFormStructure& layout) { NormalizeColumns(layout); }
    virtual void OnDefinitionLoaded(CFormStructure&) {}
    virtual void NormalizeColumns(CFormStructure& layout);
    // 0 hide, 1 show, 2 keep.
    virtual int GetColumnVisibility(CFormStructure&, int /*column*/) { return 2; }
    virtual void BuildDefaultNotes(CFormStructure&) {}
    // Replaces the layout's columns by the given default columns and normalizes them.
    void SetDefaultColumns(CFormStructure& layout, std::span<const FormDefaultColumn> columns);
    // Replaces the layout's notes by the given default notes.
    static void SetDefaultNotes(CFormStructure& layout, std::span<const FormDefaultNote> notes);
    virtual bool IsReadOnly() { return true; }
    virtual bool ApplyParameters(CTextArray) { return false; }
    virtual bool QueryConditions(int /*openMode*/) { return true; }
    virtual void OnNewContent() { AppendBlankRow(); }
    virtual void LoadRows() {}
    virtual bool PrepareFormulas(CRelationCalculator& calculator, CIntArray& positions,
                                 CTextArray& formulas);
    virtual void EvaluateRowFormulas(CRelationCalculator& calculator, const CIntArray& positions,
                                     const CTextArray& formulas, CTextArray& row);
    virtual void EvaluateFormulas();
    virtual void FormatNumbers();
    virtual void MakeBlankRow(CTextArray& row, QString& flags);
    virtual void AppendBlankRow();
    virtual void ExchangeNote(int /*note*/, QString& /*text*/, int /*direction*/) {}
    virtual void BuildDefaultHeadCells(CFormStructure& layout);
    virtual void OnLayoutReady(CFormStructure&) {}
    // Lists the columns a layout shows: their places in it, their widths and their count (a
    // document that puts columns into its layout for one load lists them again).
    void ListShownColumns(const CFormStructure& layout);
    virtual void AddFieldHeadCells(CFormStructure& layout, std::initializer_list<int> fieldIds);
    virtual bool SaveRows(int /*saveAs*/) { return true; }
    virtual bool GetSavePrompt(QString& question) {
        question.clear();
        return false;
    }
    virtual bool CanShowProperties() { return true; }
    // Its window has become the active one: a document showing stored data that others may
    // change meanwhile brings itself up to date here.
    virtual void OnFrameActivated() {}
    virtual void GetCellText(int row, int position, const QString& region, QString& text,
                             QString& valueType, int& editWidth, int& decimals, int extra = 0);
    virtual void SetCellText(int row, int position, const QString& region, QString text);
    virtual void InsertRows(int count);
    virtual void MoveRows(int position, int target, int count);
    virtual QString GetTextFileName();

    // --- Framework operations ---
    // The title is the entry's name, cut to 28 GBK bytes and "..." when longer than 30.
    void SetTitle(const QString& ignored) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString&) override { return false; }
    bool DoFileSave() override;
    bool SaveModified() override;
    void OnCloseDocument() override;

    // --- Other operations ---
    bool UpdateReadOnly();
    // A view of the document holds unsaved edits (its "edited" property) and it is not read-only.
    bool HasUnsavedEdits();
    int GetShownColumnIndex(int fieldId, const CFormStructure* layout = nullptr) const;
    // True when the shown columns among the fields form one run; `first` its first display
    // position, `ordered` the shown fields in display order.
    bool AreShownColumnsAdjacent(const CFormStructure& layout, int& first,
                                 std::vector<int>& ordered,
                                 std::initializer_list<int> fields) const;
    int GetColumnIndex(int fieldId, const CFormStructure* layout = nullptr) const;
    bool FindNote(const QString& name, int& row, int& position, bool& foot) const;
    bool GetNoteText(const QString& name, QString& text) const;
    void ExchangeNotes(int direction);
    CQvDocTemplate* GetFormTemplate() const;
    int GetRowCount() const { return m_rows.GetSize(); }
    // The computed columns evaluated on the total rows the views will draw (each: the total
    // texts of the shown columns taken as a row; CTotalRowFormulas), kept until the rows are
    // computed again. Called outside any drawing, once the rows have been computed or changed:
    // a run that fails gives back what it read, is told here once, and leaves the computed
    // totals empty until the rows are computed again.
    void EvaluateTotalFormulas(const std::vector<CTextArray>& totals);
    // Writes what the computed columns gave on `totals` into it (empty computed totals when they
    // were not evaluated). Evaluates nothing and never asks: for the drawing.
    void FillTotalFormulas(CTextArray& totals) const;

    // The properties sheet (CQvPublicSheet unless replaced) and the save-as-text wizard (its
    // command stays disabled until installed).
    using DocumentDialog = std::function<void(CQvDoc&)>;
    // An empty dialog puts CQvPublicSheet back.
    static void SetPropertiesSheet(DocumentDialog dialog);
    static void SetSaveAsTextSheet(DocumentDialog dialog);
    // Runs the properties sheet modally on the document.
    void ShowPropertiesSheet();

    platform::db::Database* m_pDatabase = nullptr;
    qint32 m_nModule = 0;
    qint32 m_nFlag = 0;
    FormEntryInfo m_entry;
    qint32 m_bOpenMode = 1;
    qint32 m_bReadOnly = 1;
    CFormStructure m_structure;
    CLongArrayArray m_headNoteIndexes;
    CLongArrayArray m_footNoteIndexes;
    CFormRowArray m_headNoteTexts;
    CFormRowArray m_footNoteTexts;
    CTextArray m_headNoteFlags;
    CTextArray m_footNoteFlags;
    qint32 m_nShownColumns = 0;
    qint32 m_nExtraColumns = 0;
    CIntArray m_shownWidths;
    CIntArray m_shownColumns;
    CTextArray m_aligns;
    CTextArray m_types;
    CIntArray m_editWidths;
    CIntArray m_maxDecimals;
    CIntArray m_minDecimals;
    CIntArray m_columnKinds;
    CIntArray m_scales;
    CIntArray m_totalKinds;
    CTextArray m_formulas;
    CFormRowArray m_rows;
    CTextArray m_rowFlags;

    // This document's query parameters: read at InitDocument, changed by its query, stored under
    // its own form when it closes (whatever other documents of the template did meanwhile).
    CTextArray m_params;

private:
    void ClearArrays();
    void BuildNoteRows(int isTail, CLongArrayArray& indexes, CFormRowArray& texts,
                       CTextArray& flags);
    // Clears the edited mark of every view.
    void ClearViewEdits();

    CTotalRowFormulas m_totalRowFormulas;
};

// Column ranges "#c2:4" of a formula written out ("(#c2+#c3+#c4)").
QString ExpandColumnRanges(QString formula);
// The comments of a column formula taken off as its evaluation takes them off; false when a text
// literal in it does not close, so that the formula cannot be read.
bool StripFormulaComments(CRelationCalculator& calculator, QString& formula);
// The saved query parameters of a form: (9000, flag, form) of the parameter database.
void ReadFormParams(int flag, int form, CTextArray& params);
void WriteFormParams(int flag, int form, const CTextArray& params);
