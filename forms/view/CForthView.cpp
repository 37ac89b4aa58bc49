/*
 * Connects the form grid to its CQvDoc and keeps the total row under the body. The grid's calls
 * for text, row and cell changes are passed to the document, and each change of the rows queues
 * one evaluation of the computed totals through m_totalsPending. A drawing sums the rows it covers
 * in SumTotals and adds the formula results that the document already holds, so
 * EvaluateTotalFormulas has to run before the paint or the printout. SetupLayout copies the row
 * count, the widths and the read-only state into the grid and has to run again after the
 * document's rows are loaded anew. Reopening and the print preview work on the surrounding frames,
 * where the view itself may be destroyed on the way.
 */
#include "forms/view/CForthView.h"

#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <charconv>

#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "forms/FormsCommands.h"
#include "forms/document/QvDoc.h"
#include "forms/frame/FormChildFrm.h"
#include "forms/templates/QvDocTemplate.h"
#include "forms/view/FormRegions.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/print/PrintPreview.h"
#include "shell/app/MainFrameLink.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/frames/CommandIds.h"
#include "ui/print/ColorRef.h"

namespace {

// A cell read as a number, "," grouping removed; 0 when it is not one. The total row reads every
// cell of its columns at every paint, so a short plain number is parsed without allocating.
double CellNumber(const QString& text) {
    // A grouped number such as "1,234.50" takes the slower way: the commas go from a copy and
    // TextToDouble reads "1234.50".
    if (text.contains(QLatin1Char(',')))
        return TextToDouble(QString(text).remove(QLatin1Char(',')));
    char buffer[64];
    const qsizetype size = text.size();
    // Empty text and text of 63 characters or more are left to TextToDouble. So the loop cannot
    // overrun the buffer, and buffer[n - 1] below has at least one character to look at.
    if (size == 0 || size >= qsizetype(sizeof buffer) - 1) return TextToDouble(text);
    int n = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // One other character settles it: "12a" adds 0 to a sum, and so do "1e5" and a number with
        // a space before it.
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')) return 0;
        buffer[n++] = char(c);
    }
    // Only the forms the number check accepts reach the parser as they are.
    if (!IsNumberText(text) || buffer[n - 1] == '.' || buffer[0] == '.' ||
        (buffer[0] == '-' && (n == 1 || buffer[1] == '.')))
        return TextToDouble(text);
    double value = 0;
    // from_chars ignores the locale, and it must use up the whole text. A parse that fails or
    // stops early is handed to TextToDouble, so that no partial value enters a total.
    const auto result = std::from_chars(buffer, buffer + n, value);
    if (result.ec != std::errc() || result.ptr != buffer + n) return TextToDouble(text);
    return value;
}

// Null without an application or when its main frame is of another class, so callers test the
// result before they reach for the information bar.
CQvMainFrm* QvMainFrame() {
    CSystemApp* app = AfxGetApp();
    return app ? dynamic_cast<CQvMainFrm*>(app->GetMainFrame()) : nullptr;
}

}  // namespace

CForthView::CForthView(QWidget* parent) : CThirdView(parent) {
    // CQvFormView's constructor gives ID_FILE_NEW a state rule with an empty action; the action
    // itself comes from here.
    Commands().On(ui::ID_FILE_NEW, [this] { OnFileNew(); });
    Commands().On(ui::ID_FILE_OPEN, [this] { OnFileOpen(); });
    Commands().On(ui::ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    Commands().On(forms::ID_PREVIEW_ON_FORM, [this] { OnFilePrintPreviewOnForm(); });
}

// The order matters: formulas need the loaded rows, formatting needs the formula results, and
// SetupLayout brings m_textRows up to date, against which SetCurrentCell checks the row. Row 7 of
// a form that now has 3 rows becomes row 2; with no rows at all it is row 0, the blank line the
// layout keeps.
void CForthView::ReloadRows(CQvDoc& doc, int row) {
    doc.LoadRows();
    doc.EvaluateFormulas();
    doc.FormatNumbers();
    SetupLayout();
    SetCurrentCell(std::clamp(row, 0, std::max(doc.GetRowCount() - 1, 0)),
                   std::max(m_current.column, 0), 0, QStringLiteral("TEXT"));
    // SetCurrentCell does not read the text again when the cell is the one already being edited.
    // Without this call the text from before the reload would stay in m_editText and later pass
    // for an edit.
    ReloadCurrentCell();
    UpdateScrollSizes(true);
    ScrollToCurrentCell();
    update();
}

CQvDoc* CForthView::GetFormDocument() const {
    return dynamic_cast<CQvDoc*>(GetDocument());
}

int CForthView::FieldOf(int column) const {
    CQvDoc* doc = GetFormDocument();
    if (!doc || column < 0 || column >= doc->m_nShownColumns) return 0;
    // m_shownColumns turns a place on the screen into an index of the structure's columns: with
    // {0, 2, 5} shown, column 1 gives the field of structure column 2.
    return doc->m_structure.m_columns[doc->m_shownColumns[column]].FieldId();
}

QListWidget* CForthView::GetInfoListBox() {
    CQvMainFrm* frame = QvMainFrame();
    return frame && frame->GetOutBox() ? frame->GetOutBox()->GetListBox() : nullptr;
}

// --- Binding ---

void CForthView::SetupLayout() {
    CQvDoc* doc = GetFormDocument();
    if (!doc) return CThirdView::SetupLayout();
    // The read-only state is brought up to date first because m_bEditing is taken from it.
    doc->UpdateReadOnly();
    for (int& margin : m_margins) margin = 10;
    m_bEditing = !doc->m_bReadOnly;
    // A form without rows still gets one line, so m_textRows can be 1 while the document has 0
    // rows. Code that reads m_rows therefore tests GetRowCount and not m_textRows.
    m_textRows = std::max(doc->GetRowCount(), 1);
    std::vector<int> widths;
    for (int p = 0; p < doc->m_shownWidths.GetSize(); ++p) widths.push_back(doc->m_shownWidths[p]);
    // SetColumnWidths ignores an empty list: a document with no shown columns leaves the grid with
    // the columns it had.
    SetColumnWidths(widths);
    CQvMainFrm* frame = QvMainFrame();
    if (m_bEditing && ShowInfoBoxWhenEditing() && frame && frame->GetOutBox())
        frame->GetOutBox()->setVisible(true);
    if (QListWidget* list = GetInfoListBox()) list->clear();
    CThirdView::SetupLayout();
    // The layout follows rows computed anew.
    EvaluateTotalFormulas();
}

const CFormStructure* CForthView::GetFormStructure() {
    CQvDoc* doc = GetFormDocument();
    return doc ? &doc->m_structure : nullptr;
}

// The count may be negative: DeleteBlock passes -removed to drop rows at the end. The caller
// adjusts m_textRows itself, so nothing but the document's rows changes here.
void CForthView::InsertRows(int count) {
    if (CQvDoc* doc = GetFormDocument()) doc->InsertRows(count);
    EvaluateTotalFormulasLater();
}

void CForthView::MoveRows(int from, int to, int count) {
    if (CQvDoc* doc = GetFormDocument()) doc->MoveRows(from, to, count);
    EvaluateTotalFormulasLater();
}

void CForthView::MoveRowUp(int from, int to) {
    CQvDoc* doc = GetFormDocument();
    // Rows the document does not have, such as the blank line of an empty form, go to the cell by
    // cell copy of the lower layers.
    if (!doc || from < 0 || to < 0 || from >= doc->GetRowCount() || to >= doc->GetRowCount())
        return CThirdView::MoveRowUp(from, to);
    doc->m_rows[to] = doc->m_rows[from];
    if (from < doc->m_rowFlags.GetSize() && to < doc->m_rowFlags.GetSize())
        doc->m_rowFlags[to] = doc->m_rowFlags[from];
    // The edits are reported after the whole row and its flags are in place, so a handler that
    // looks at other cells of the row finds the moved values.
    for (int c = 0; c < doc->m_nShownColumns; ++c)
        OnCellEdited(doc->m_rows[to].GetAt(c), to, c, kText);
    EvaluateTotalFormulasLater();
}

void CForthView::GetCellText(int row, int column, const QString& region, QString& text,
                             QString& type, int& editWidth, int& decimals, int forEditing) {
    CQvDoc* doc = GetFormDocument();
    if (!doc) {
        // Without a document the type, width and decimals stay as the caller passed them in; just
        // the text is emptied.
        text.clear();
        return;
    }
    doc->GetCellText(row, column, region, text, type, editWidth, decimals, forEditing);
}

void CForthView::SetCellText(int row, int column, const QString& region, const QString& text) {
    if (CQvDoc* doc = GetFormDocument()) doc->SetCellText(row, column, region, text);
    // A pasted block comes through here once per cell. The first call queues the evaluation and
    // the others find it pending.
    EvaluateTotalFormulasLater();
}

// --- Drawing the cells ---

void CForthView::DrawNote(FormDC& dc, int row, int column, const QString& region) {
    CQvDoc* doc = GetFormDocument();
    if (!doc) return;
    const bool head = region == kHead;
    // When printing on a form, a head or foot cell whose note has bIsUse unset is left out. A cell
    // without an index, or with one outside m_notes, is still drawn.
    if (IsPrintingOnForm(dc) && (head || region == kFoot)) {
        const CLongArrayArray& indexes = head ? doc->m_headNoteIndexes : doc->m_footNoteIndexes;
        if (row < indexes.size() && column < indexes[row].GetSize()) {
            const int note = indexes[row][column];
            if (note >= 0 && note < doc->m_structure.m_notes.GetSize() &&
                !doc->m_structure.m_notes[note].bIsUse)
                return;
        }
    }
    // The module is asked after the test above, so it is not called for a cell that is to stay
    // blank, and before the texts are read, so it can take over cells of every region.
    if (DrawCellCustom(dc, row, column, region)) return;
    if (region == kText) {
        if (row >= doc->GetRowCount() || column >= doc->m_nShownColumns) return;
        const int field = doc->m_shownColumns[column];
        QString text = doc->m_rows[row].GetAt(column);
        // Numbers are formatted for display alone, with the field's least and most decimals; the
        // text in m_rows stays as it is.
        if (doc->m_types[field].startsWith(QLatin1String("NUMBER")))
            text = FormatNumber(CellNumber(text), 0, doc->m_minDecimals[field],
                                doc->m_maxDecimals[field]);
        DrawNoteText(row, column, dc, text, doc->m_aligns[field], kText, 0);
        return;
    }
    const CFormRowArray& texts = head ? doc->m_headNoteTexts : doc->m_footNoteTexts;
    const auto& cells = head ? m_headCells : m_footCells;
    if (row >= texts.GetSize() || row >= int(cells.size()) || column >= int(cells[row].size()))
        return;
    // The cell's position goes in place of a column index. It counts thousandths of the width
    // between the margins, so 335 starts about a third of the way across.
    DrawNoteText(row, cells[row][column].position, dc, texts[row].GetAt(column),
                 QStringLiteral("PERCENT"), head ? kHead : kFoot, 0);
}

void CForthView::DrawLowerParts(FormDC& dc) {
    // The figures go under what the lower layers draw and the column lines over it, so that the
    // lines stay unbroken.
    if (m_formFootRows > 0) DrawTotalRow(dc);
    CThirdView::DrawLowerParts(dc);
    if (m_formFootRows > 0) DrawTotalRowLines(dc);
}

void CForthView::DrawUpperParts(FormDC& dc) {
    if (m_formFootRows > 0) DrawTotalRowFrame(dc);
    CThirdView::DrawUpperParts(dc);
}

// --- The total row ---

bool CForthView::IsSummed(int position) const {
    CQvDoc* doc = GetFormDocument();
    if (!doc || position < 0 || position >= doc->m_nShownColumns) return false;
    // Types, kinds and decimals are indexed by the structure's column, sums and texts by the shown
    // position. Mixing the two goes unnoticed until a column is hidden or moved.
    const int field = doc->m_shownColumns[position];
    return doc->m_types[field].startsWith(QLatin1String("NUMBER")) ||
           doc->m_columnKinds[field] != 0;
}

void CForthView::AddRowToTotals(int row, std::vector<double>& sums) {
    const CQvDoc* doc = m_summingDoc ? m_summingDoc : GetFormDocument();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return;
    const CTextArray& cells = doc->m_rows[row];
    // During SumTotals the columns were chosen beforehand and are taken from m_summedPositions. A
    // call from elsewhere has no such list and tests each column, adding those whose total kind is
    // 1.
    if (m_summingDoc) {
        for (int p : m_summedPositions)
            if (p < int(sums.size()) && p < cells.GetSize()) sums[p] += CellNumber(cells[p]);
        return;
    }
    for (int p = 0; p < int(sums.size()); ++p) {
        if (!IsSummed(p) || doc->m_totalKinds[doc->m_shownColumns[p]] != 1) continue;
        sums[p] += CellNumber(cells.GetAt(p));
    }
}

CTextArray CForthView::SumTotals(const FormDC& dc) {
    CTextArray totals;
    CQvDoc* doc = GetFormDocument();
    if (!doc) return totals;
    const int n = doc->m_nShownColumns;
    std::vector<double> sums(n, 0.0);
    int first = 0, end = m_textRows;
    if (dc.printing) {
        first = dc.firstRow;
        end = first + GetLinesPerPage(true);
        // end was fixed from the page's first row before this line resets the start. On a page
        // that begins at row 40 with 20 lines, page sums cover rows 40 to 59, and without them the
        // running total covers rows 0 to 59.
        if (!doc->m_entry.bPageSums) first = 0;
    }
    end = std::min(end, std::min(m_textRows, doc->GetRowCount()));
    // The columns summed are found once per drawing, not once per row.
    m_summedPositions.clear();
    for (int p = 0; p < n; ++p)
        if (IsSummed(p) && doc->m_totalKinds[doc->m_shownColumns[p]] == 1)
            m_summedPositions.push_back(p);
    // Set for the length of the loop and cleared right after it, since m_summedPositions holds
    // good for this document and this moment alone.
    m_summingDoc = doc;
    for (int r = first; r < end; ++r) AddRowToTotals(r, sums);
    m_summingDoc = nullptr;
    // Up to six decimals and no grouping, so that the formulas read 1234.5 and not "1,234.5".
    // Columns that are not summed hold the text of zero, which keeps one entry per shown column.
    for (int p = 0; p < n; ++p) totals.Add(FormatNumber(sums[p], 0, 0, 6).remove(QLatin1Char(',')));
    return totals;
}

QStringList CForthView::ComputeTotals(const FormDC& dc) {
    CQvDoc* doc = GetFormDocument();
    if (!doc) return {};
    const CTextArray sums = SumTotals(dc);
    CTextArray totals = sums;
    doc->FillTotalFormulas(totals);
    QStringList texts;
    for (int p = 0; p < doc->m_nShownColumns; ++p) {
        // The formulas work on a copy, and a column of kind 1 takes its plain sum whatever they
        // wrote there; the other columns take the copy's text.
        const bool columnSum = doc->m_totalKinds[doc->m_shownColumns[p]] == 1;
        texts << (columnSum ? sums.GetAt(p) : totals.GetAt(p));
    }
    return texts;
}

void CForthView::EvaluateTotalFormulas() {
    // Cleared before the early return, so that an evaluation still queued finds its work done or
    // not needed.
    m_totalsPending = false;
    CQvDoc* doc = GetFormDocument();
    if (!doc || m_formFootRows <= 0) return;
    doc->EvaluateTotalFormulas({SumTotals(FormDC{})});
}

void CForthView::EvaluateTotalFormulasLater() {
    if (m_totalsPending || m_formFootRows <= 0) return;
    m_totalsPending = true;
    // A zero timer fires once control is back in the event loop, after the edits of one action.
    // With the view as its context it is dropped if the view dies first, and the flag is tested
    // again because a new layout may have evaluated the totals meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (m_totalsPending) RefreshTotalRow();
    });
}

bool CForthView::OnPreparePrinting(platform::print::PrintInfo& info) {
    if (!CThirdView::OnPreparePrinting(info)) return false;
    CQvDoc* doc = GetFormDocument();
    // Read after the base call, which sets the printer's scales and offsets that the page's line
    // count depends on.
    const int lines = GetLinesPerPage(true);
    if (!doc || m_formFootRows <= 0 || lines <= 0) return true;
    // Every page the printout may draw has its total row evaluated before the first is drawn.
    std::vector<CTextArray> pages;
    FormDC dc;
    dc.printing = true;
    for (int page = info.minPage; page <= std::min<int>(info.maxPage, m_textRows); ++page) {
        // The same first row that OnPrint computes: page 3 at 20 lines starts at row 40. If the
        // two differed, the sums drawn would not be those evaluated here.
        dc.firstRow = (page - 1) * lines;
        pages.push_back(SumTotals(dc));
    }
    doc->EvaluateTotalFormulas(pages);
    return true;
}

void CForthView::DrawTotalRow(FormDC& dc) {
    DrawTotalRowValues(ComputeTotals(dc), dc);
}

void CForthView::DrawTotalRowValues(const QStringList& texts, FormDC& dc) {
    CQvDoc* doc = GetFormDocument();
    if (!doc) return;
    for (int p = 0; p < int(texts.size()) && p < doc->m_nShownColumns; ++p) {
        const int field = doc->m_shownColumns[p];
        if (!IsSummed(p) || doc->m_totalKinds[field] == 0) continue;
        // The sums carry up to six decimals; they get the field's own decimals here. Columns of
        // total kind 0 stay blank.
        const QString value = FormatNumber(CellNumber(texts[p]), 0, doc->m_minDecimals[field],
                                           doc->m_maxDecimals[field]);
        DrawNoteText(0, p, dc, value, QStringLiteral("RIGHT"), kFormFoot, 0);
    }
}

// Looks for the widest column without sums in the first run of such columns; summed columns before
// that run are skipped and the next one ends the search. With widths 6, 20 and 10 before an amount
// column the label goes to the second. Of equal widths the leftmost wins.
int CForthView::GetTotalLabelColumn() const {
    CQvDoc* doc = GetFormDocument();
    if (!doc) return -1;
    int label = -1, widest = 0;
    for (int p = 0; p < doc->m_nShownColumns; ++p) {
        if (IsSummed(p)) {
            if (label >= 0) break;
            continue;
        }
        const int field = doc->m_shownColumns[p];
        const int width = field < doc->m_structure.m_columns.GetSize()
                              ? doc->m_structure.m_columns[field].nFact / 100
                              : 0;
        if (width > widest) {
            widest = width;
            label = p;
        }
    }
    return label;
}

QString CForthView::GetTotalLabel(const FormDC& dc) const {
    CQvDoc* doc = GetFormDocument();
    QString label = !dc.printing || (doc && doc->m_entry.bPageSums) ? QStringLiteral("合计")
                                                                    : QStringLiteral("累计");
    const int column = GetTotalLabelColumn();
    if (column < 0 || !doc) return label;
    const int width = doc->m_structure.m_columns[doc->m_shownColumns[column]].nFact / 100;
    // A wide column spreads the two characters: width 10 puts (10 - 4) / 3 = 2 spaces between
    // them, width 7 puts one.
    if (width >= 7) label = label.left(1) + QString((width - 4) / 3, QLatin1Char(' ')) + u'计';
    return label;
}

void CForthView::DrawTotalRowLabel(FormDC& dc) {
    const int column = GetTotalLabelColumn();
    if (column < 0) return;
    DrawNoteText(0, column, dc, GetTotalLabel(dc), QStringLiteral("MID"), kFormFoot, 0);
}

void CForthView::DrawTotalRowFrame(FormDC& dc) {
    DrawTotalRowLabel(dc);
    DrawTotalRowLines(dc);
}

void CForthView::DrawTotalRowLines(FormDC& dc) {
    CQvDoc* doc = GetFormDocument();
    if (!doc) return;
    dc.painter->save();
    dc.painter->setPen(
        QPen(ColorOfColorRef(m_style.FormLine), dc.printing ? PrintLineWidth() : 1, Qt::SolidLine));
    for (int p = 0; p < doc->m_nShownColumns; ++p)
        if (IsSummed(p)) DrawTotalRowColumnLines(p, dc);
    dc.painter->restore();
}

void CForthView::DrawTotalRowColumnLines(int column, FormDC& dc) {
    if (m_bPrintOnForm || column < 0) return;
    const int top = GetRowLineY(0, dc, kFormFoot), bottom = GetRowLineY(1, dc, kFormFoot);
    // Both edges of the column are drawn, so neighbouring summed columns share a line drawn twice
    // at the same place.
    for (int c : {column, column + 1}) {
        const int x = GetColumnLineX(c, dc.printing, kText);
        dc.painter->drawLine(x, top, x, bottom);
    }
}

void CForthView::RefreshTotalRow() {
    if (m_formFootRows <= 0) return;
    // Evaluated before the update, because the paint takes the formula results from the document
    // and does not compute them.
    EvaluateTotalFormulas();
    FormDC dc;
    const int top = GetRowLineY(0, dc, kFormFoot), bottom = GetRowLineY(1, dc, kFormFoot);
    update(QRect(0, top, width(), bottom - top + 1));
}

// --- Reopening ---

CQvDoc* CForthView::OpenSameForm(bool openMode) {
    CQvDoc* doc = GetFormDocument();
    if (!doc) return nullptr;
    // Copied by value: the close below may destroy the document together with its entry.
    const FormEntryInfo entry = doc->m_entry;
    CQvDocTemplate* formTemplate = doc->GetFormTemplate();
    QPointer<CQvDoc> guard(doc);
    // The close runs the save question; the view may be gone afterwards: only locals from here.
    doc->OnCommand(platform::app::ID_FILE_CLOSE);
    // A document that still exists and is not closing means that the close was given up, so the
    // form stays open as it is.
    if (guard && !guard->IsClosing()) return nullptr;
    // File New reopens entries of kind 0 alone, while File Open takes any valid entry.
    if (!formTemplate || !entry.bValid || !(openMode || entry.nKind == 0)) return nullptr;
    CQvDoc* opened = formTemplate->OpenForm(entry, openMode ? 1 : 0, true, false);
    if (opened) {
        if (CSystemApp* app = AfxGetApp())
            if (app->GetMainFrame()) app->GetMainFrame()->ShowModuleBar(false);
    }
    return opened;
}

// --- Print preview ---

void CForthView::SetBarsVisible(bool restore) {
    auto* frame = dynamic_cast<CFormChildFrm*>(GetParentFrame());
    CQvMainFrm* main = QvMainFrame();
    CSystemApp* app = AfxGetApp();
    CMainFrameLink* link = app ? app->GetMainFrame() : nullptr;
    // The places match m_barVisible. The second stays null because the module bar is reached
    // through the link and not as a widget.
    QWidget* bars[4] = {frame ? frame->GetToolBar() : nullptr, nullptr,
                        main ? static_cast<QWidget*>(main->GetOutBox()) : nullptr,
                        frame ? frame->GetStatusBar() : nullptr};
    if (!restore) {
        // isHidden tells whether the bar itself was hidden, even while a parent is not on the
        // screen, so the restore brings back the bars that were showing and no others.
        for (int i : {0, 2, 3}) m_barVisible[i] = bars[i] && !bars[i]->isHidden();
        m_barVisible[1] = link && link->IsModuleBarVisible();
        for (int i : {0, 2, 3})
            if (bars[i]) bars[i]->hide();
        if (link) link->ShowModuleBar(false);
        return;
    }
    for (int i : {0, 2, 3})
        if (bars[i] && m_barVisible[i]) bars[i]->show();
    if (link && m_barVisible[1]) link->ShowModuleBar(true);
}

void CForthView::OnFilePrintPreview() {
    SetBarsVisible(false);
    platform::print::RunPrintPreview(*this, this);
    OnEndPrintPreview();
}

void CForthView::OnFilePrintPreviewOnForm() {
    // Holds for one preview: OnEndPrintPreview clears it, and the next ordinary preview draws the
    // lines again.
    m_bPrintOnForm = true;
    OnFilePrintPreview();
}

// An override has to call this one, or the bars stay hidden and m_bPrintOnForm stays set. The
// scroll sizes are computed again because the returning bars take space from the view.
void CForthView::OnEndPrintPreview() {
    SetBarsVisible(true);
    m_bPrintOnForm = false;
    UpdateScrollSizes(true);
}
