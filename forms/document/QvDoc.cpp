/*
 * Carries a form document from opening to closing: it reads parameters and definition, computes
 * formula cells, serves cell texts to the views and handles saving. InitDocument sets the database
 * and key, then LoadFormDefinition fills arrays that run parallel to the structure's columns.
 * Cells of a row are addressed by shown position instead, and m_shownColumns turns a position into
 * a column index. Formula evaluation, number formatting and cell access depend on that mapping, so
 * the definition has to be loaded before they run. Closing stores the parameters and, after the
 * last form, brings back the main frame's bars.
 */
#include "forms/document/QvDoc.h"

#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <set>

#include "core/data/ParamRow.h"
#include "core/formula/RelationCalculator.h"
#include "core/formula/RunStartsAgain.h"
#include "core/text/NumberFormat.h"
#include "forms/FormsCommands.h"
#include "forms/document/FormEditState.h"
#include "forms/properties/QvPublicSheet.h"
#include "forms/templates/FormDataType.h"
#include "forms/templates/QvDocTemplate.h"
#include "forms/templates/TemplateListLink.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/Message.h"
#include "platform/app/View.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Transaction.h"
#include "platform/io/Gbk.h"
#include "shell/app/SystemApp.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// Reading, deleting and writing a parameter list use this same leading key; a different value
// would no longer find the lists already stored.
constexpr int kParamsCs = 9000;

void RunPublicSheet(CQvDoc& document) {
    CQvPublicSheet sheet(&document, QStringLiteral("文档属性"), nullptr, 0);
    sheet.exec();
}

// The dialog is a static local, built at the first call, so it can be set during start-up whatever
// the order of initialisation. One dialog serves all documents, and the returned reference lets
// the setter replace it.
CQvDoc::DocumentDialog& PropertiesSheet() {
    static CQvDoc::DocumentDialog dialog = RunPublicSheet;
    return dialog;
}

// Starts empty, which keeps the save-as-text command disabled until a dialog is set.
CQvDoc::DocumentDialog& SaveAsTextSheet() {
    static CQvDoc::DocumentDialog dialog;
    return dialog;
}

// Only the start is compared, so a type with a size behind it, such as "NUMBER(10)", counts as a
// number too.
bool IsNumberType(const QString& type) {
    return type.startsWith(QLatin1StringView("NUMBER"));
}

// "%d" of the text's start; 0 when it does not begin with a number.
int LeadingInt(const QString& text) {
    // A sign is accepted only in front of digits: "12)*2" gives 12, while a lone "-" gives 0.
    int end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+')) ++end;
    const int digits = end;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    // toInt also gives 0 for digits beyond the range of int.
    return end == digits ? 0 : text.left(end).toInt();
}

// "%lf" of a cell: the number at its start, 0 when it has none.
double LeadingDouble(const QString& text) {
    const QString trimmed = text.trimmed();
    // The longest readable start wins, so the text is shortened from the end: "12.5kg" and "12.5k"
    // fail, then "12.5" is taken. Callers remove grouping commas first, or "1,234" would be read
    // as 1.
    for (int length = trimmed.size(); length > 0; --length) {
        bool ok = false;
        const double value = trimmed.left(length).toDouble(&ok);
        if (ok) return value;
    }
    return 0;
}

// The value a cell gives its column variable: numbers without their grouping commas, texts as
// they are (never spliced into a formula, so quotes in a cell cannot break it).
void SetCellVariable(CRelationCalculator& calculator, int position, const QString& cell,
                     bool number) {
    // Variables count from 1 and follow the shown position, not the column index: the first shown
    // column is c1. A number cell "1,234.50" is handed over as "1234.50".
    calculator.SetOwnerValue(QStringLiteral("c%1").arg(position + 1),
                             number ? QString(cell).remove(u',') : cell,
                             number ? CCaculate::kNumber : CCaculate::kText);
}

}  // namespace

// Writes a column range out as a sum, since the result is a plain formula over single columns:
// "#c2:5*2" becomes "(#c2+#c3+#c4+#c5)*2". The end of the range is a bare number without "#c".
QString ExpandColumnRanges(QString formula) {
    // Each pass writes out the first range; a formula whose first ":" is no range stays.
    for (;;) {
        const int colon = formula.indexOf(u':');
        if (colon < 0) return formula;
        const QString left = formula.left(colon);
        const QString right = formula.mid(colon + 1);
        const int hash = left.lastIndexOf(u'#');
        // The colon must follow a "#c" that has at least one more character behind it. Only the
        // last "#" before the colon is looked at.
        if (hash < 0 || left.lastIndexOf(u'c') != hash + 1 || left.size() < 3 || right.isEmpty())
            return formula;
        const int first = LeadingInt(left.mid(hash + 2));
        const int last = LeadingInt(right);
        int digits = 0;
        while (digits < right.size() && right[digits] >= u'0' && right[digits] <= u'9') ++digits;
        QString expanded = left.left(hash) + QStringLiteral("(#c");
        // Writes the columns before the last one; the digits of the last follow from the text
        // itself. For "#c4:4" the loop adds nothing and the result is "(#c4)".
        for (int i = first; i < last; ++i) expanded += QStringLiteral("%1+#c").arg(i);
        expanded += right.left(digits) + u')' + right.mid(digits);
        if (expanded == formula) return formula;
        // The pass has used up one colon and added none, so the loop comes to an end.
        formula = expanded;
    }
}

// Stops at the first step that fails and may then leave the text partly stripped, so
// PrepareFormulas passes a copy and keeps the original for its message.
bool StripFormulaComments(CRelationCalculator& calculator, QString& formula) {
    return calculator.StripLineComments(formula) && calculator.StripBlockComments(formula, 0) &&
           calculator.StripBlockComments(formula, 1);
}

void ReadFormParams(int flag, int form, CTextArray& params) {
    // The list is emptied before the database is looked for, so without one the caller gets an
    // empty list rather than its old contents.
    params.RemoveAll();
    if (platform::db::Database* database = GetParamDatabase())
        CParamRow(database).ReadOrderedList(kParamsCs, flag, form, params);
}

void WriteFormParams(int flag, int form, const CTextArray& params) {
    platform::db::Database* database = GetParamDatabase();
    if (!database) return;
    // The old list is deleted first because a shorter new list would leave the old tail behind.
    // The transaction ties both steps together, so the list is not lost if writing fails.
    platform::db::Transaction transaction(*database);
    const CParamRow rows(database);
    rows.DeleteOrderedList(kParamsCs, flag, form);
    rows.WriteOrderedList(kParamsCs, flag, form, params, database);
    transaction.Commit();
}

CQvDoc::CQvDoc() {
    // The state callback asks UpdateReadOnly anew each time, which also refreshes m_bReadOnly.
    const auto writable = [this](CommandState& state) { state.Enable(!UpdateReadOnly()); };
    Commands().On(
        ID_FILE_SAVE, [this] { DoFileSave(); }, writable);
    Commands().On(
        ui::ID_FILE_SAVE_AS, [this] { SaveRows(1); }, writable);
    Commands().On(
        forms::ID_SAVE_AS_TEXT,
        [this] {
            if (SaveAsTextSheet()) SaveAsTextSheet()(*this);
        },
        [](CommandState& state) { state.Enable(bool(SaveAsTextSheet())); });
    Commands().On(
        forms::ID_PROPERTIES,
        [this] {
            ShowPropertiesSheet();
            // The views lay the possibly changed layout out again.
            UpdateAllViews(nullptr);
        },
        [this](CommandState& state) {
            state.Enable(bool(PropertiesSheet()) && m_structure.m_nTopNum != 0);
        });
}

CQvDoc::~CQvDoc() = default;

void CQvDoc::SetPropertiesSheet(DocumentDialog dialog) {
    // An empty dialog puts the standard sheet back, so the properties command cannot lose its
    // dialog here.
    PropertiesSheet() = dialog ? std::move(dialog) : DocumentDialog(RunPublicSheet);
}

void CQvDoc::SetSaveAsTextSheet(DocumentDialog dialog) {
    // An empty dialog is stored as it is and disables the command for all documents.
    SaveAsTextSheet() = std::move(dialog);
}

void CQvDoc::ShowPropertiesSheet() {
    if (PropertiesSheet()) PropertiesSheet()(*this);
}

CQvDocTemplate* CQvDoc::GetFormTemplate() const {
    return dynamic_cast<CQvDocTemplate*>(GetDocTemplate());
}

void CQvDoc::InitDocument() {
    m_pDatabase = GetDataFileDatabase();
    m_structure.SetKey(m_pDatabase, m_nFlag, m_entry.nForm);
    m_nExtraColumns = 0;
    ReadFormParams(m_nFlag, m_entry.nForm, m_params);
    // The template gets its copy before InitParameters runs, so it holds the parameters as they
    // were read; later changes to m_params do not reach it.
    if (CQvDocTemplate* formTemplate = GetFormTemplate()) formTemplate->m_params = m_params;
    InitParameters();
}

// LoadFormDefinition fills most of these arrays by adding to them, so without this a second load
// would double their entries. The note indexes also point into the structure's notes and must not
// outlive a reload of those.
void CQvDoc::ClearArrays() {
    m_headNoteIndexes.clear();
    m_footNoteIndexes.clear();
    m_headNoteTexts.RemoveAll();
    m_footNoteTexts.RemoveAll();
    m_headNoteFlags.RemoveAll();
    m_footNoteFlags.RemoveAll();
    m_nShownColumns = 0;
    m_shownWidths.RemoveAll();
    m_shownColumns.RemoveAll();
    m_aligns.RemoveAll();
    m_types.RemoveAll();
    m_editWidths.RemoveAll();
    m_maxDecimals.RemoveAll();
    m_minDecimals.RemoveAll();
    m_columnKinds.RemoveAll();
    m_scales.RemoveAll();
    m_totalKinds.RemoveAll();
    m_formulas.RemoveAll();
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
}

void CQvDoc::LoadFormDefinition() {
    // Results for the total row belong to the old definition and must not be shown with the new
    // one.
    m_totalRowFormulas.Forget();
    m_structure.SetKey(m_pDatabase, m_nFlag, m_entry.nForm);
    ClearArrays();
    CFormStructure& layout = m_structure;
    // Without a stored definition a default one is built from the hooks below and saved once its
    // shown columns are known, so the next load finds it stored.
    const bool stored = layout.Load() != 0;
    if (stored) {
        m_entry.bPageSums = layout.m_bPageSums;
        layout.LoadColumns();
        layout.LoadHeadCells();
        layout.LoadNotes();
        NormalizeColumns(layout);
    } else {
        m_entry.bPageSums = 0;
        layout.m_bPageSums = 0;
        layout.m_columns.RemoveAll();
        layout.m_headCells.RemoveAll();
        layout.m_notes.RemoveAll();
        BuildDefaultTitle(layout);
        BuildDefaultColumns(layout);
        BuildDefaultNotes(layout);
    }
    // The hook runs before the shown columns are listed, so what it changes in the columns still
    // counts.
    OnDefinitionLoaded(layout);
    // A form without columns ends here with empty column and note arrays; OnLayoutReady is not
    // called.
    if (layout.m_columns.IsEmpty()) return;

    ListShownColumns(layout);
    if (!stored) {
        BuildDefaultHeadCells(layout);
        // Saving waits for the head cells, which could only be built from columns whose visibility
        // is settled.
        layout.SaveAll();
    }
    OnLayoutReady(layout);

    // Hidden columns are included, so these arrays share the index of the structure's columns;
    // shown positions have to go through m_shownColumns.
    for (const FormColumnRecord& column : layout.m_columns) {
        QString title, type, align, formula;
        int kind = 0, scale = 0, total = 0;
        column.ParseDefinition(title, type, align, kind, formula, scale, total);
        m_types.Add(type);
        m_aligns.Add(align);
        m_columnKinds.Add(kind);
        m_formulas.Add(formula);
        m_scales.Add(scale);
        m_totalKinds.Add(total);
        // nFact packs two widths: 1510 means a shown width of 15 (see ListShownColumns) and an
        // edit width of 10.
        m_editWidths.Add(column.nFact % 100);
        m_maxDecimals.Add(column.nMore);
        m_minDecimals.Add(column.nLess);
    }
    // "@nn" in a formula stands for the formula of column nn (counted from 1).
    for (int i = 0; i < m_formulas.GetSize(); ++i) {
        // A column of type "0" neither lends its formula nor has macros replaced in its own.
        if (m_types[i] == u"0") continue;
        // The macro has exactly two digits: column 3 is "@03". Columns are taken in rising order,
        // so if column 1 uses "@03" and column 3 uses "@05", column 1 first receives the text with
        // "@05", which a later pass replaces.
        const QString macro =
            u'@' + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')).right(2);
        for (int j = 0; j < m_formulas.GetSize(); ++j)
            if (j != i && m_types[j] != u"0") m_formulas[j].replace(macro, m_formulas[i]);
    }
    BuildNoteRows(1, m_footNoteIndexes, m_footNoteTexts, m_footNoteFlags);
    BuildNoteRows(0, m_headNoteIndexes, m_headNoteTexts, m_headNoteFlags);
}

void CQvDoc::ListShownColumns(const CFormStructure& layout) {
    m_shownWidths.RemoveAll();
    m_shownColumns.RemoveAll();
    m_nShownColumns = 0;
    for (int i = 0; i < layout.m_columns.GetSize(); ++i) {
        const FormColumnRecord& column = layout.m_columns[i];
        if (!column.IsShown()) continue;
        m_shownWidths.Add(column.nFact / 100);
        // The position in this list is the shown position and the value is the column index: with
        // the second of three columns hidden the list is 0, 2, so position 1 leads to column 2.
        m_shownColumns.Add(i);
        ++m_nShownColumns;
    }
}

// Builds three parallel tables: the same row and position give a note's index in the structure,
// its text and its flag. Notes not marked as system notes are left out, so a row may stay empty.
void CQvDoc::BuildNoteRows(int isTail, CLongArrayArray& indexes, CFormRowArray& texts,
                           CTextArray& flags) {
    const int rows = m_structure.GetNoteRowCount(isTail, true);
    indexes = CLongArrayArray(rows);
    // SetSize keeps rows that are already there, so the texts must arrive empty, as ClearArrays
    // leaves them; otherwise new entries would follow the old ones.
    texts.SetSize(rows);
    flags.SetSize(rows);
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < m_structure.m_notes.GetSize(); ++j) {
            const FormHeadNoteRecord& note = m_structure.m_notes[j];
            if (note.bIsTail != isTail || note.nRow != r || !note.bIsSystem) continue;
            indexes[r].Add(j);
            texts[r].Add(QString());
            flags[r] += u'0';
        }
    }
}

// Lets GetColumnVisibility override the stored setting: 1 shows a column, 0 hides it and 2 keeps
// what was stored. Columns with field 0 are not asked about and keep their own setting.
void CQvDoc::NormalizeColumns(CFormStructure& layout) {
    int shown = 0;
    for (int i = 0; i < layout.m_columns.GetSize(); ++i) {
        FormColumnRecord& column = layout.m_columns[i];
        if (column.FieldId() == 0) continue;
        const int answer = GetColumnVisibility(layout, i);
        if (answer == 1) {
            column.SetShown(true);
            ++shown;
        } else if (answer == 0) {
            column.SetShown(false);
        } else if (answer == 2 && column.IsShown()) {
            ++shown;
        }
    }
    // Shown columns with field 0 were not counted, so the fallback below can run even while one of
    // them is visible.
    if (shown != 0) return;
    // A form shows at least one column.
    for (int i = 0; i < layout.m_columns.GetSize(); ++i) {
        FormColumnRecord& column = layout.m_columns[i];
        // A column hidden by the answer 0 is passed over here, so the fallback does not show what
        // the hook has ruled out.
        if (column.FieldId() == 0 || GetColumnVisibility(layout, i) == 2) {
            column.SetShown(true);
            return;
        }
    }
}

// Tells whether the shown ones among the given fields stand side by side, and lists them from left
// to right. Positions 4, 2 and 3 sort to 2, 3, 4, and 4 - 2 + 1 equals their count of 3; positions
// 2 and 4 span 3 for a count of 2 and fail.
bool CQvDoc::AreShownColumnsAdjacent(const CFormStructure& layout, int& first,
                                     std::vector<int>& ordered,
                                     std::initializer_list<int> fields) const {
    std::vector<std::pair<int, int>> shown;
    for (int field : fields) {
        const int position = GetShownColumnIndex(field, &layout);
        if (position >= 0) shown.push_back({position, field});
    }
    std::sort(shown.begin(), shown.end());
    // The list is filled even when the answer is false, but first keeps the caller's value if none
    // of the fields is shown.
    ordered.clear();
    for (const auto& [position, field] : shown) ordered.push_back(field);
    if (shown.empty()) return false;
    first = shown.front().first;
    return shown.back().first - first + 1 == int(shown.size());
}

void CQvDoc::SetDefaultColumns(CFormStructure& layout, std::span<const FormDefaultColumn> columns) {
    layout.m_columns.RemoveAll();
    for (const FormDefaultColumn& column : columns) {
        FormColumnRecord record;
        // The definition is read up to its terminating zero, so the table's texts must be
        // zero-terminated.
        record.Set(column.type, column.widths, column.minDecimals, column.maxDecimals,
                   QString::fromUtf16(column.definition));
        layout.m_columns.Add(record);
    }
    // The defaults go through the same visibility rules as a stored layout.
    NormalizeColumns(layout);
}

void CQvDoc::SetDefaultNotes(CFormStructure& layout, std::span<const FormDefaultNote> notes) {
    layout.m_notes.RemoveAll();
    for (const FormDefaultNote& note : notes) {
        FormHeadNoteRecord record;
        record.Set(note.foot, note.row, note.position, 1, 0, QString::fromUtf16(note.name),
                   QString::fromUtf16(note.text));
        layout.m_notes.Add(record);
    }
}

void CQvDoc::BuildDefaultHeadCells(CFormStructure& layout) {
    layout.m_headCells.RemoveAll();
    int k = 0;
    for (const FormColumnRecord& column : layout.m_columns) {
        if (!column.IsShown()) continue;
        // Head cells count shown columns from 1, so a hidden column leaves no gap: with the second
        // column hidden, the third gets number 2.
        ++k;
        FormHeadCellRecord cell;
        cell.Set(k, 1, k, layout.m_nTopNum, column.GetTitle());
        layout.m_headCells.Add(cell);
    }
}

// Adds to the head cells already present. The cell is placed by shown position but the title is
// fetched by column index, because the two differ once a column is hidden; absent or hidden fields
// are skipped.
void CQvDoc::AddFieldHeadCells(CFormStructure& layout, std::initializer_list<int> fieldIds) {
    for (int field : fieldIds) {
        const int position = GetShownColumnIndex(field, &layout);
        const int index = GetColumnIndex(field, &layout);
        if (position < 0 || index < 0) continue;
        FormHeadCellRecord cell;
        cell.Set(position + 1, 1, position + 1, layout.m_nTopNum,
                 layout.m_columns[index].GetTitle());
        layout.m_headCells.Add(cell);
    }
}

// Counts shown columns only and gives -1 for a hidden or absent field. Just the last two digits of
// the id are compared, so 305 finds field 5; if a field occurs twice, the first shown one is
// returned.
int CQvDoc::GetShownColumnIndex(int fieldId, const CFormStructure* layout) const {
    const CFormStructure& form = layout ? *layout : m_structure;
    int position = 0;
    for (const FormColumnRecord& column : form.m_columns) {
        if (!column.IsShown()) continue;
        if (column.FieldId() == fieldId % 100) return position;
        ++position;
    }
    return -1;
}

// Counts hidden columns as well, so the result indexes the column arrays and not the cells of a
// row.
int CQvDoc::GetColumnIndex(int fieldId, const CFormStructure* layout) const {
    const CFormStructure& form = layout ? *layout : m_structure;
    for (int i = 0; i < form.m_columns.GetSize(); ++i)
        if (form.m_columns[i].FieldId() == fieldId % 100) return i;
    return -1;
}

// Collects the formula columns in calculation order and readies the calculator. False means there
// is nothing to evaluate: no formula column, no rows, or a formula whose comments cannot be
// stripped, which is reported here.
bool CQvDoc::PrepareFormulas(CRelationCalculator& calculator, CIntArray& positions,
                             CTextArray& formulas) {
    CIntArray keys;
    for (int p = 0; p < m_nShownColumns; ++p) {
        const int column = m_shownColumns[p];
        if (m_columnKinds[column] != 2) continue;
        positions.Add(p);
        formulas.Add(m_formulas[column]);
    }
    if (positions.IsEmpty() || m_rows.IsEmpty()) return false;
    for (int i = 0; i < formulas.GetSize(); ++i) {
        QString formula = formulas[i];
        if (!StripFormulaComments(calculator, formula)) {
            Message(QStringLiteral("栏公式：“") + formulas[i] + QStringLiteral("”出错！"));
            return false;
        }
        // The label is taken out of the formula and kept as its sort key; the calculator does not
        // get it with the text.
        keys.Add(calculator.TakeLineLabel(formula));
        formulas[i] = ExpandColumnRanges(formula);
    }
    // Lower labels first; the exchange keeps the order the calculation has always had.
    for (int j = 0; j < keys.GetSize(); ++j) {
        // Positions and formulas move together with their keys. The exchange is not stable: keys
        // 2, 2, 1 put the third formula first, then the second, then the first, so a stable sort
        // would change the order among equal labels.
        for (int g = j + 1; g < keys.GetSize(); ++g) {
            if (keys[g] >= keys[j]) continue;
            std::swap(keys[g], keys[j]);
            std::swap(positions[g], positions[j]);
            std::swap(formulas[g], formulas[j]);
        }
    }
    // Variables of an earlier use are dropped, then each shown column gets a blank one of its type
    // before the evaluation is prepared.
    calculator.ClearOwnerValues();
    for (int p = 0; p < m_nShownColumns; ++p)
        SetCellVariable(calculator, p, QString(), IsNumberType(m_types[m_shownColumns[p]]));
    if (m_pDatabase) calculator.OpenDataFile(m_pDatabase->Name());
    calculator.PrepareEvaluation();
    calculator.m_bComments = 1;
    calculator.m_bLabelFilter = 1;
    calculator.m_nPass = 0;
    return true;
}

// Computes one row in place. The variables are loaded from the row first, because they still hold
// the values of the row before.
void CQvDoc::EvaluateRowFormulas(CRelationCalculator& calculator, const CIntArray& positions,
                                 const CTextArray& formulas, CTextArray& row) {
    for (int p = 0; p < m_nShownColumns; ++p)
        SetCellVariable(calculator, p, row.GetAt(p), IsNumberType(m_types[m_shownColumns[p]]));
    for (int i = 0; i < formulas.GetSize(); ++i) {
        const int p = positions[i];
        QString result;
        int type = CCaculate::kNumber;
        // A formula that fails leaves an empty cell, and formulas after it see an empty value
        // instead of the old one.
        if (!calculator.Calculate(result, type, formulas[i])) result.clear();
        row.SetAtGrow(p, result);
        // The result goes back into its variable at once, so a formula with a higher label can
        // build on it: if c3 is computed first, a later formula for c4 reads the new c3.
        SetCellVariable(calculator, p, result, IsNumberType(m_types[m_shownColumns[p]]));
    }
}

void CQvDoc::EvaluateFormulas() {
    m_totalRowFormulas.Forget();
    // Kept outside the run because the failure branch below needs the positions to blank the
    // computed cells.
    CIntArray positions;
    const QString told = GoOnWithRun([&] {
        const std::unique_ptr<CRelationCalculator> calculator = CreateRelationCalculator();
        CTextArray formulas;
        // Having nothing to evaluate is no failure: the run ends normally and no text is told
        // here.
        if (!PrepareFormulas(*calculator, positions, formulas)) return true;
        // Every row evaluates the same formulas: the fetches of all rows share what they read.
        calculator->BeginFetchRun();
        calculator->EndFetchRunOnFailure([&] {
            for (int r = 0; r < m_rows.GetSize(); ++r)
                EvaluateRowFormulas(*calculator, positions, formulas, m_rows[r]);
        });
        calculator->EndFetchRun();
        return true;
    });
    if (told.isEmpty()) return;
    // The run failed and has given back what it read: what it computed is not whole, and no
    // computed cell shows a value of it. The rows are whole otherwise, so that the window shows
    // them as they were read.
    for (int r = 0; r < m_rows.GetSize(); ++r)
        for (int i = 0; i < positions.GetSize(); ++i) m_rows[r].SetAtGrow(positions[i], QString());
    // Nor does a total: the failure is told here, once.
    m_totalRowFormulas.Forget(true);
    Message(told, QString(), MB_OK, MB_ICONEXCLAMATION);
}

// Takes the totals of the rows as input and reports a failure itself; FillTotalFormulas then puts
// the remembered results into a row of totals.
void CQvDoc::EvaluateTotalFormulas(const std::vector<CTextArray>& totals) {
    const QString told = m_totalRowFormulas.Evaluate(*this, totals);
    if (!told.isEmpty()) Message(told, QString(), MB_OK, MB_ICONEXCLAMATION);
}

void CQvDoc::FillTotalFormulas(CTextArray& totals) const {
    m_totalRowFormulas.Fill(*this, totals);
}

// Scales the number cells and rounds them to the column's decimals, in place. A second run on the
// same rows would scale them again, so it belongs once after each load.
void CQvDoc::FormatNumbers() {
    if (m_rows.IsEmpty()) return;
    for (int p = 0; p < m_nShownColumns; ++p) {
        const int column = m_shownColumns[p];
        if (!IsNumberType(m_types[column])) continue;
        double scale = 1;
        // The scale is a power of ten: 2 multiplies by 100 and -3 divides by 1000, so a cell
        // "1,234.5" with scale -3 becomes 1.2345 before rounding. A cell without a number counts
        // as 0.
        for (int i = 0; i < std::abs(m_scales[column]); ++i) scale *= 10;
        if (m_scales[column] < 0) scale = 1 / scale;
        for (int r = 0; r < m_rows.GetSize(); ++r) {
            CTextArray& row = m_rows[r];
            const double value = LeadingDouble(row.GetAt(p).remove(u','));
            row.SetAtGrow(p, FormatNumber(value * scale, 0, 0, m_maxDecimals[column]).remove(u','));
        }
    }
}

void CQvDoc::MakeBlankRow(CTextArray& row, QString& flags) {
    row.RemoveAll();
    // The extra columns lie behind the shown ones in the row and get no flag, so the flag text is
    // shorter than the row when there are any.
    row.SetSize(m_nShownColumns + m_nExtraColumns);
    flags = QString(m_nShownColumns, u'0');
}

void CQvDoc::AppendBlankRow() {
    CTextArray row;
    QString flags;
    MakeBlankRow(row, flags);
    m_rows.Add(row);
    m_rowFlags.Add(flags);
}

// Outside the rows or positions the text comes back empty and the other results keep the caller's
// values. A region other than "TEXT" and "HEAD" is treated as the foot.
void CQvDoc::GetCellText(int row, int position, const QString& region, QString& text,
                         QString& valueType, int& editWidth, int& decimals, int) {
    text.clear();
    if (region == u"TEXT") {
        if (row < 0 || row >= m_rows.GetSize() || position < 0 || position >= m_nShownColumns)
            return;
        const int column = m_shownColumns[position];
        text = m_rows[row].GetAt(position);
        valueType = m_types.GetAt(column);
        editWidth = m_editWidths[column];
        decimals = m_maxDecimals[column];
        return;
    }
    const bool head = region == u"HEAD";
    const CLongArrayArray& indexes = head ? m_headNoteIndexes : m_footNoteIndexes;
    const CFormRowArray& texts = head ? m_headNoteTexts : m_footNoteTexts;
    if (row < 0 || row >= indexes.size() || position < 0 || position >= indexes[row].GetSize())
        return;
    const FormHeadNoteRecord& note = m_structure.m_notes[indexes[row][position]];
    text = texts[row].GetAt(position);
    valueType = QStringLiteral("STRING");
    // The note's width is the part above the hundreds: 3520 gives 35.
    editWidth = note.nColPecent / 100;
    decimals = 0;
}

void CQvDoc::SetCellText(int row, int position, const QString& region, QString text) {
    CFormRowArray& rows = region == u"TEXT"   ? m_rows
                          : region == u"HEAD" ? m_headNoteTexts
                                              : m_footNoteTexts;
    // Unlike reading, writing sets no upper limit on the position: the row grows as needed, which
    // also reaches the extra columns. The views' edit marks are not touched.
    if (row < 0 || row >= rows.GetSize() || position < 0) return;
    rows[row].SetAtGrow(position, text);
}

// Adds blank rows at the end, or with a negative count removes rows from the end. With 3 rows, -5
// removes all 3 and then adds a blank one, so the form is not left without a row.
void CQvDoc::InsertRows(int count) {
    if (count > 0) {
        for (int i = 0; i < count; ++i) AppendBlankRow();
        return;
    }
    const int removed = std::min(-count, m_rows.GetSize());
    m_rows.RemoveAt(m_rows.GetSize() - removed, removed);
    m_rowFlags.RemoveAt(m_rowFlags.GetSize() - removed, removed);
    if (m_rows.IsEmpty()) AppendBlankRow();
}

void CQvDoc::MoveRows(int position, int target, int count) {
    if (count == 0) return;
    CTextArray blank;
    QString flags;
    MakeBlankRow(blank, flags);
    const int size = m_rows.GetSize();
    // Shifts the rows from position to target down. With 10 rows, position 2, target 4 and count
    // 2, rows 5 and 6 are dropped and two blanks enter at 2, so the old rows 2 to 4 stand at 4 to
    // 6. Removing comes first, while target still names the right row.
    if (count > 0) {
        // Only rows that exist can make room: the count of rows never changes.
        const int moved = std::min(count, std::max(size - (target + 1), 0));
        m_rows.RemoveAt(target + 1, moved);
        m_rowFlags.RemoveAt(target + 1, moved);
        m_rows.InsertAt(position, blank, moved);
        m_rowFlags.InsertAt(std::clamp(position, 0, m_rowFlags.GetSize()), flags, moved);
        return;
    }
    // Shifts the rows up. With position 4, target 6 and count -2, two blanks enter at 7 and then
    // rows 2 and 3 are removed, so the old rows 4 to 6 stand at 2 to 4. Inserting behind the block
    // first leaves the indexes in front of it unchanged.
    const int opened = -count;
    const int at = std::clamp(target + 1, 0, size);
    m_rows.InsertAt(at, blank, opened);
    m_rowFlags.InsertAt(at, flags, opened);
    const int start = std::clamp(position + count, 0, m_rows.GetSize());
    const int removed = std::min(opened, m_rows.GetSize() - start);
    m_rows.RemoveAt(start, removed);
    m_rowFlags.RemoveAt(start, removed);
    // Rows removed short of the count (a start past the end) are made up at the end.
    for (int i = removed; i < opened; ++i) {
        m_rows.RemoveAt(m_rows.GetSize() - 1);
        m_rowFlags.RemoveAt(m_rowFlags.GetSize() - 1);
    }
}

QString CQvDoc::GetTextFileName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return folder + u'/' + m_structure.m_sTitle + QStringLiteral(".TXT");
}

// The title passed in is ignored; the window carries the entry's name. The limit is counted in
// GBK, where a Chinese character takes two bytes: 16 of them make 32, so 14 (28 bytes) are kept
// before the dots.
void CQvDoc::SetTitle(const QString&) {
    QString title = m_entry.sName;
    if (platform::io::GbkLength(title) > 30)
        title = platform::io::GbkLeft(title, 28) + QStringLiteral("...");
    Document::SetTitle(title);
}

bool CQvDoc::OnNewDocument() {
    return Document::OnNewDocument() ? true : false;
}

// Asks IsReadOnly again and stores the answer, so callers that must be current use this instead of
// reading m_bReadOnly.
bool CQvDoc::UpdateReadOnly() {
    m_bReadOnly = IsReadOnly() ? 1 : 0;
    return m_bReadOnly != 0;
}

bool CQvDoc::HasUnsavedEdits() {
    // A read-only document reports no edits whatever its views say. Views without CFormEditState
    // count as unedited.
    if (UpdateReadOnly()) return false;
    for (View* view : GetViews())
        if (auto* state = dynamic_cast<CFormEditState*>(view); state && state->IsEdited())
            return true;
    return false;
}

void CQvDoc::ClearViewEdits() {
    for (View* view : GetViews())
        if (auto* state = dynamic_cast<CFormEditState*>(view)) state->SetEdited(false);
}

bool CQvDoc::DoFileSave() {
    if (!SaveRows(0)) return false;
    // The marks are cleared only after a successful save; after a failed one the edits still count
    // as unsaved.
    ClearViewEdits();
    return true;
}

// True lets the closing go on. A failed save gives false just like Cancel, so the document stays
// open with its edits.
bool CQvDoc::SaveModified() {
    if (UpdateReadOnly()) return true;
    QString question;
    if (!GetSavePrompt(question)) return true;
    if (question.isEmpty()) question = QStringLiteral("当前文档已发生了变化，存盘吗？");
    switch (Message(question, QString(), MB_YESNOCANCEL, MB_ICONQUESTION)) {
        case IDYES:
            return DoFileSave();
        case IDNO:
            return true;
        default:
            return false;
    }
}

// The head is searched before the foot, so a name used in both finds the head note. Only system
// notes are found, as the index tables hold no others; on false the results keep their values.
bool CQvDoc::FindNote(const QString& name, int& row, int& position, bool& foot) const {
    for (int side = 0; side < 2; ++side) {
        const CLongArrayArray& indexes = side == 0 ? m_headNoteIndexes : m_footNoteIndexes;
        for (int r = 0; r < indexes.size(); ++r) {
            for (int p = 0; p < indexes[r].GetSize(); ++p) {
                if (m_structure.m_notes[indexes[r][p]].sNote != name) continue;
                row = r;
                position = p;
                foot = side == 1;
                return true;
            }
        }
    }
    return false;
}

bool CQvDoc::GetNoteText(const QString& name, QString& text) const {
    int row = 0, position = 0;
    bool foot = false;
    // A note that is not found leaves an empty text besides the answer false.
    text.clear();
    if (!FindNote(name, row, position, foot)) return false;
    text = (foot ? m_footNoteTexts : m_headNoteTexts)[row].GetAt(position);
    return true;
}

// Hands each system note of head and foot, with the text at the same row and position, to
// ExchangeNote. The index and text tables must still match, as BuildNoteRows made them.
void CQvDoc::ExchangeNotes(int direction) {
    for (int side = 0; side < 2; ++side) {
        const CLongArrayArray& indexes = side == 0 ? m_headNoteIndexes : m_footNoteIndexes;
        CFormRowArray& texts = side == 0 ? m_headNoteTexts : m_footNoteTexts;
        for (int r = 0; r < indexes.size(); ++r)
            for (int p = 0; p < indexes[r].GetSize(); ++p)
                ExchangeNote(indexes[r][p], texts[r].ElementAt(p), direction);
    }
}

void CQvDoc::OnCloseDocument() {
    if (IsClosing()) return;
    try {
        WriteFormParams(m_nFlag, m_entry.nForm, m_params);
    } catch (const platform::db::DbException&) {
        // The parameters are a convenience for the next query: a busy parameter database must
        // not keep the form open.
    }
    auto* dataType = dynamic_cast<CFormDataType*>(FindDataType(m_nModule));
    if (CTemplateListLink* list = dataType ? dataType->GetTemplateList() : nullptr) {
        // Refilling the list loses its selection, so the selected row is remembered and set again.
        const int selected = list->GetFirstSelected();
        list->Refill();
        if (selected >= 0) list->SelectRow(selected);
    }
    // The frames are noted while the document still has them. After the base call these pointers
    // are only compared, not followed.
    std::set<ChildFrame*> closing;
    for (ChildFrame* frame : GetFrames()) closing.insert(frame);
    Document::OnCloseDocument();
    auto* main = dynamic_cast<CQvMainFrm*>(MainFrame::Get());
    if (!main) return;
    // The main frame may still list the frames being closed, so those are skipped; hidden frames
    // do not count as open forms either.
    for (ChildFrame* frame : main->GetChildFrames())
        if (!closing.count(frame) && !frame->isHidden()) return;
    // The last form closed: the main frame's bars come back with the module bar.
    main->OnCommand(shell::ID_MAIN_TOOLBAR);
    main->OnCommand(shell::ID_MAIN_STATUS_BAR);
    if (!main->IsModuleBarVisible()) main->ShowModuleBar(true);
    main->SelectModule(main->SelectedModuleTab());
    if (CQvDataType* current = GetCurrentDataType())
        if (auto* forms = dynamic_cast<CFormDataType*>(current))
            if (CTemplateListLink* list = forms->GetTemplateList()) list->SetFocus();
}
