// The report view's format commands: font, size, bold, italic and underline of cell texts,
// alignment, table lines and backgrounds, number formats, rows and columns, sizes, zoom, the
// edited text layer and the print direction; and the format toolbar kept in step with the
// current cell. Every change is one undo record holding what it replaced.

#include <QComboBox>
#include <QLabel>

#include "core/text/TextHelpers.h"
#include "platform/app/MessageCodes.h"
#include "report/ReportCommands.h"
#include "report/document/VoduDoc.h"
#include "report/format/FormatDialogs.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduSplitter.h"
#include "report/view/VoduView.h"
#include "ui/print/CFontStyleDlg.h"

using platform::app::CommandState;
using platform::app::IDOK;

namespace {

// Builds the two-character code, the escape character and one letter, that ties the style methods
// together: GetSelectionStyle's heads hold such codes for attributes that differ within the
// selection, and ApplyStyle is told with them which attribute to change.
QString Code(char letter) {
    return QString(QChar(CVoduDoc::kEsc)) + QChar(letter);
}

// Line kinds with the numbers CTableLineDlg uses for its kind buttons: 0 is no line, 1 thin, 2
// thick and 3 dashed. The presets below need only the first three.
constexpr int kThin = 1;
constexpr int kThick = 2;

// Selects the item with the text, none when the selection differs. A text the list lacks (a face
// this machine has no font of, a size between the listed ones) still shows in the edit field, as
// the box's own text, so that the box tells the cell's font.
void ShowInCombo(QComboBox* box, bool differs, const QString& text) {
    if (!box) return;
    // Both cases end in -1: a selection that differs, and a text findText can't find. The last
    // line of the function tells them apart.
    const int item = differs ? -1 : box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(item);
    // Has to follow setCurrentIndex, which rewrites the edit field to suit the chosen item and
    // would wipe the text again. A differing selection skips this and leaves the field empty.
    if (item < 0 && !differs && box->isEditable()) box->setEditText(text);
}

}  // namespace

// Registers the commands as pairs: the action, and a callback that sets the enabled or checked
// state. The checked states come from document fields that RefreshFormatBar and the actions keep
// up to date, so the callbacks never examine the selection themselves.
void CVoduView::AddFormatCommands() {
    const auto editable = [this](CommandState& s) { s.Enable(HasTable() && !ReadOnly()); };
    Commands().On(
        report::ID_FONT, [this] { OnFontDialog(); }, editable);
    // The argument -1 asks for the dialog; the toolbar buttons further down call the same method
    // with a preset number from 0 to 8. SetAlignment follows the same convention.
    Commands().On(
        report::ID_LINES, [this] { ApplyBorders(-1); }, editable);
    Commands().On(
        report::ID_CELL_LAYOUT, [this] { SetAlignment(-1); }, editable);
    Commands().On(
        report::ID_NUMBER_FORMAT, [this] { OnNumberFormat(); }, editable);
    Commands().On(
        report::ID_INSERT_ROWS_COLUMNS, [this] { OnInsertDeleteRowsColumns(true); },
        [this](CommandState& s) {
            // Inserting needs room in both directions, fewer than 900 rows and fewer than 60
            // columns. CRowColumnDlg::ValidateData later holds the counts to the same two limits.
            const CVoduDoc* doc = GetDoc();
            s.Enable(doc && doc->GetData().nRowNum < 900 && doc->GetData().nColNum < 60 &&
                     !ReadOnly());
        });
    Commands().On(
        report::ID_DELETE_ROWS_COLUMNS, [this] { OnInsertDeleteRowsColumns(false); }, editable);
    Commands().On(
        report::ID_SIZES, [this] { OnRowColumnSizes(); },
        [this](CommandState& s) { s.Enable(HasTable()); });

    // Pairs the command ids with the layer numbers that SetEditLayer takes; the numbers don't
    // follow the order of the list.
    const struct {
        int id;
        int layer;
    } layers[] = {{report::ID_MOTHER_LAYER, 0},
                  {report::ID_SUB_TABLE_LAYER, 3},
                  {report::ID_FETCH_LAYER, 1},
                  {report::ID_AUDIT_LAYER, 2}};
    for (const auto& l : layers) {
        // A local copy for the lambdas to capture by value; they are kept by the command table and
        // run long after this loop and its array are gone.
        const int layer = l.layer;
        Commands().On(
            l.id,
            [this, layer] {
                CVoduDoc* doc = GetDoc();
                // Choosing the layer already being edited does nothing, which saves a redraw of
                // the panes.
                if (!doc || doc->GetEditLayer() == layer) return;
                doc->SetEditLayer(layer);
                RedrawAllPanes(false);
            },
            [this, layer](CommandState& s) {
                const CVoduDoc* doc = GetDoc();
                // Layer 0 can be chosen even without a table. The others need one, and layer 3
                // needs a sub-table as well; the document is read only after HasTable has held, so
                // the order of the tests matters.
                s.Enable(layer == 0 || (HasTable() && (layer != 3 || doc->bSubTable)));
                s.SetCheck(doc && doc->GetEditLayer() == layer);
            });
    }
    Commands().On(
        report::ID_PRINT_BY_ROWS,
        [this] {
            CVoduDoc* doc = GetDoc();
            doc->bPrintByRows = !doc->bPrintByRows;
            // The two print directions exclude each other: switching one on clears the other.
            // Switching one off leaves the other alone, so both may be off.
            if (doc->bPrintByRows) doc->bPrintByColumns = 0;
        },
        [this](CommandState& s) { s.SetCheck(GetDoc() && GetDoc()->bPrintByRows); });
    Commands().On(
        report::ID_PRINT_BY_COLUMNS,
        [this] {
            CVoduDoc* doc = GetDoc();
            doc->bPrintByColumns = !doc->bPrintByColumns;
            if (doc->bPrintByColumns) doc->bPrintByRows = 0;
        },
        [this](CommandState& s) { s.SetCheck(GetDoc() && GetDoc()->bPrintByColumns); });

    // The position in this list is the number ToggleFontStyle expects: 0 bold, 1 italic, 2
    // underline.
    const int styles[] = {report::ID_BOLD, report::ID_ITALIC, report::ID_UNDERLINE};
    for (int which = 0; which < 3; ++which) {
        Commands().On(
            styles[which], [this, which] { ToggleFontStyle(which); },
            [this, which](CommandState& s) {
                const CVoduDoc* doc = GetDoc();
                if (!doc) return;
                s.SetCheck(which == 0 ? doc->bBold : which == 1 ? doc->bItalic : doc->bUnderline);
            });
    }
    // The position in the list is the horizontal code stored in the cells and in nAlignH, and also
    // the button number in CCellAlignDlg: 0 to 3 align within the cell, 4 to 7 across columns.
    // Reordering the list would change what the commands do.
    const int horizontal[] = {report::ID_ALIGN_LEFT,          report::ID_ALIGN_RIGHT,
                              report::ID_ALIGN_CENTER,        report::ID_ALIGN_SPREAD,
                              report::ID_ALIGN_ACROSS_LEFT,   report::ID_ALIGN_ACROSS_RIGHT,
                              report::ID_ALIGN_ACROSS_CENTER, report::ID_ALIGN_ACROSS_SPREAD};
    for (int h = 0; h < 8; ++h)
        Commands().On(
            horizontal[h], [this, h] { SetAlignment(h); },
            [this, h](CommandState& s) { s.SetCheck(GetDoc() && GetDoc()->nAlignH == h); });
    // Here too the position is the code. The 0 fills place 3, which has no command, so that
    // ID_ALIGN_ROWS_MIDDLE keeps code 4. SetAlignment gets 10 added to tell vertical codes from
    // horizontal ones: ID_ALIGN_ROWS_TOP at place 2 is sent as 12.
    const int vertical[] = {report::ID_ALIGN_MIDDLE, report::ID_ALIGN_ROWS_BOTTOM,
                            report::ID_ALIGN_ROWS_TOP, 0, report::ID_ALIGN_ROWS_MIDDLE};
    for (int v = 0; v < 5; ++v) {
        if (!vertical[v]) continue;
        Commands().On(
            vertical[v], [this, v] { SetAlignment(10 + v); },
            [this, v](CommandState& s) { s.SetCheck(GetDoc() && GetDoc()->nAlignV == v); });
    }
    // The order must match the cases of the switch in ApplyBorders, which receives the position as
    // its preset.
    const int presets[] = {report::ID_BORDER_THICK_GRID_THIN,
                           report::ID_BORDER_THICK_NO_GRID,
                           report::ID_BORDER_GRID_THIN,
                           report::ID_BORDER_THICK,
                           report::ID_BORDER_THIN,
                           report::ID_GRID_THICK,
                           report::ID_GRID_THIN,
                           report::ID_NO_GRID,
                           report::ID_NO_BORDER};
    for (int p = 0; p < 9; ++p)
        Commands().On(
            presets[p], [this, p] { ApplyBorders(p); }, editable);

    // A new selection or format reaches the toolbar through this signal; RefreshFormatBar then
    // recomputes the fields the state callbacks above read.
    connect(this, &CVoduView::selectionFormatChanged, this, &CVoduView::RefreshFormatBar);
}

// Links the frame's three boxes to whichever pane is active when a choice is made. Does nothing
// while the frame or its format bar doesn't exist.
void CVoduView::ConnectFormatCombos() {
    CVoduChildFrm* frame = GetFrame();
    if (!frame || !frame->GetFormatBar()) return;
    const auto route = [frame](int combo) {
        // Captures the frame and not this view: the boxes serve all panes of the splitter, and the
        // active one has to be looked up at the moment of the choice.
        return [frame, combo](int index) {
            CVoduView* pane = frame->GetSplitter() ? frame->GetSplitter()->ActivePane() : nullptr;
            if (!pane) return;
            // The list closed on a confirmed choice: carry it out once.
            pane->bComboChoicePending = 1;
            pane->OnComboChoice(combo, index);
        };
    };
    // The position gives the combo number OnComboChoice switches on: 0 zoom, 1 font, 2 size.
    QComboBox* combos[] = {GetZoomCombo(), GetFontCombo(), GetSizeCombo()};
    // QComboBox::activated comes only from the user's choice, not from setCurrentIndex, so
    // RefreshFormatBar can update the boxes without formatting any cells. The frame as context
    // ends the connections when it is destroyed.
    for (int i = 0; i < 3; ++i)
        if (combos[i]) connect(combos[i], &QComboBox::activated, frame, route(i));
}

// Carries out a choice from a toolbar box. Zoom belongs to the whole report and is handled first;
// font and size go to the selection through ApplyStyle.
void CVoduView::OnComboChoice(int combo, int index) {
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return;
    // Returns the keyboard to the table even when the choice is then dropped.
    setFocus();
    // The flag is set just before the routed call and cleared here, so one choice is carried out
    // once; a call without it only moves the focus.
    if (!bComboChoicePending) return;
    bComboChoicePending = 0;
    if (index < 0) return;
    if (combo == 0) {
        // The zoom list runs in steps of 25 per cent from 25: item 0 is 25, item 3 is 100.
        const int zoom = (index + 1) * 25;
        CVoduData& d = doc->GetData();
        if (d.nScrFact == zoom) return;
        d.nScrFact = zoom;
        RedrawAllPanes(true);
        EnsureCellVisible();
        // Zoom leaves here without an undo record and is only counted as a change.
        ++doc->changeCount[8];
        return;
    }
    QComboBox* box = combo == 1 ? GetFontCombo() : GetSizeCombo();
    if (!box || index >= box->count()) return;
    LogFont style;
    int colour = 0;
    QStringList heads;
    // Fills in the whole current style; one member is then replaced, and the code passed to
    // ApplyStyle says which one counts, so the other attributes of the cells stay as they are.
    doc->GetSelectionStyle(style, colour, heads);
    if (combo == 1) {
        style.lfFaceName = box->itemText(index);
        ApplyStyle(style, colour, Code('O'));
    } else {
        style.lfHeight = box->itemText(index).trimmed().toInt();
        ApplyStyle(style, colour, Code('P'));
    }
}

// Switches bold, italic or underline for the selection. A partly bold selection becomes bold
// throughout, and only a second call takes bold away.
void CVoduView::ToggleFontStyle(int which) {
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return;
    setFocus();
    LogFont style;
    int colour = 0;
    QStringList heads;
    doc->GetSelectionStyle(style, colour, heads);
    // The letters are indexed by which. The on letter is also the one found in heads when the
    // attribute differs within the selection.
    const char on[] = {'G', 'A', 'C'};
    const char off[] = {'H', 'B', 'D'};
    // Both are references: writing flag updates the document field behind the button's check mark,
    // and writing value updates the style handed to ApplyStyle.
    int& flag = which == 0 ? doc->bBold : which == 1 ? doc->bItalic : doc->bUnderline;
    int& value = which == 0 ? style.lfWeight : which == 1 ? style.lfItalic : style.lfUnderline;
    // Weights are 700 for bold and 400 for normal; italic and underline are simply 1 and 0.
    const int onValue = which == 0 ? 700 : 1;
    const int offValue = which == 0 ? 400 : 0;
    // Only a selection that has the attribute throughout loses it.
    flag = 1;
    // Example: a bold cell has weight 700 and no G code in heads, so the weight becomes 400 and
    // the code sent is H. With G in heads the selection is mixed, the flag stays 1 and everything
    // gets 700 with code G.
    if (!heads.contains(Code(on[which])) && value == onValue) {
        flag = 0;
        value = offValue;
    }
    if (flag) value = onValue;
    ApplyStyle(style, colour, Code(flag ? on[which] : off[which]));
}

// Opens the font dialog on the selection's style, with the joined heads telling it what differs.
// The dialog answers with a string of change codes; an empty one means nothing is to be applied,
// although OK was pressed.
void CVoduView::OnFontDialog() {
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return;
    LogFont style;
    int colour = 0;
    QStringList heads;
    doc->GetSelectionStyle(style, colour, heads);
    CFontStyleDlg dialog(style, colour, heads.join(QString()), this);
    if (dialog.DoModal() != IDOK) return;
    QString changes;
    dialog.GetFontStyle(style, colour, changes);
    if (!changes.isEmpty()) ApplyStyle(style, colour, changes);
}

// Sets lines and background of the selection, from the dialog when preset is negative and
// otherwise from one of nine fixed combinations. Both ways fill one LinesChange, in which every
// value has its own apply flag, so that anything not chosen stays untouched.
void CVoduView::ApplyBorders(int preset) {
    CVoduDoc* doc = GetDoc();
    if (!doc) return;
    CVoduDoc::LinesState state;
    if (!doc->GetLinesState(state)) return;
    CVoduData& d = doc->GetData();
    // The former lists have to be copied before SetLines writes, as the undo record is built from
    // them afterwards. QList shares its data until one side changes, so the copies cost little.
    const QList<CIntPair> styles = d.gridStyle;
    const QList<CIntPair> colours = d.gridColor;
    const QList<int32_t> backgrounds = d.cellBkColor;
    CVoduDoc::LinesChange change;
    if (preset < 0) {
        std::array<int, 4> kinds{};
        std::array<int, 4> kindFlags{};
        std::array<int, 4> edgeColours{};
        std::array<int, 4> colourFlags{};
        // On the way in the flags say whether an edge is the same throughout the selection;
        // GetResult reuses the arrays, and there the flags say whether to apply the edge.
        for (int e = 0; e < 4; ++e) {
            kinds[e] = state.styles[e];
            kindFlags[e] = state.sameStyle[e];
            edgeColours[e] = state.colours[e];
            colourFlags[e] = state.sameColour[e];
        }
        CTableLineDlg dialog(kinds, kindFlags, edgeColours, colourFlags, state.innerStyle,
                             state.sameInnerStyle, state.innerColour, state.sameInnerColour,
                             state.background, state.sameBackground, this);
        if (dialog.DoModal() != IDOK) return;
        // The zeros matter: GetResult leaves a value alone when its flag is 0.
        int innerStyle = 0, innerStyleFlag = 0, innerColour = 0, innerColourFlag = 0;
        int background = 0, backgroundFlag = 0;
        dialog.GetResult(kinds, kindFlags, edgeColours, colourFlags, innerStyle, innerStyleFlag,
                         innerColour, innerColourFlag, background, backgroundFlag);
        for (int e = 0; e < 4; ++e) {
            change.styles[e] = kinds[e];
            change.applyStyle[e] = kindFlags[e] != 0;
            change.colours[e] = edgeColours[e];
            change.applyColour[e] = colourFlags[e] != 0;
        }
        change.innerStyle = innerStyle;
        change.applyInnerStyle = innerStyleFlag != 0;
        change.innerColour = innerColour;
        change.applyInnerColour = innerColourFlag != 0;
        change.background = background;
        change.applyBackground = backgroundFlag != 0;
    } else {
        // Outer edges and grid black unless kept; the background stays.
        change.colours.fill(0);
        // The presets start from all colours applied as black; keepOuter and keepInner then take
        // back their share.
        change.applyColour.fill(true);
        change.innerColour = 0;
        change.applyInnerColour = true;
        const auto outer = [&](int kind) {
            change.styles.fill(kind);
            change.applyStyle.fill(true);
        };
        // Drops the colour together with the kind; otherwise a grid-only preset would still
        // blacken coloured outer edges.
        const auto keepOuter = [&] {
            change.applyStyle.fill(false);
            change.applyColour.fill(false);
        };
        const auto inner = [&](int kind) {
            change.innerStyle = kind;
            change.applyInnerStyle = true;
        };
        const auto keepInner = [&] {
            change.applyInnerStyle = false;
            change.applyInnerColour = false;
        };
        // Example: preset 0 gives thick outer edges with a thin grid, while preset 5 thickens the
        // grid and leaves the outer edges alone.
        switch (preset) {
            case 0:
                outer(kThick), inner(kThin);
                break;
            case 1:
                outer(kThick), inner(0);
                break;
            case 2:
                outer(kThin), inner(kThin);
                break;
            case 3:
                outer(kThick), keepInner();
                break;
            case 4:
                outer(kThin), keepInner();
                break;
            case 5:
                keepOuter(), inner(kThick);
                break;
            case 6:
                keepOuter(), inner(kThin);
                break;
            case 7:
                keepOuter(), inner(0);
                break;
            case 8:
                outer(0), inner(0);
                // Edges that are being removed need no colour, so theirs is not written.
                change.applyColour.fill(false);
                break;
            default:
                // Leaves before SetLines, so an unknown number changes nothing.
                return;
        }
    }
    doc->SetLines(change);
    RedrawAllPanes(false);
    ReportUndoRecord record;
    // The record is pushed only when BuildLinesUndo reports that there is something to undo.
    if (doc->BuildLinesUndo(styles, colours, backgrounds, record))
        doc->PushUndo(record, true, true, true);
}

// Takes -1 for the dialog, 0 to 7 for a horizontal code and 10 upwards for a vertical code plus
// 10. The direction that was not chosen keeps its apply flag false and is left as it is in the
// cells.
void CVoduView::SetAlignment(int code) {
    CVoduDoc* doc = GetDoc();
    if (!doc) return;
    CIntPair pair;
    int sameH = 0;
    int sameV = 0;
    int several = 0;
    doc->GetAlignmentState(pair, sameH, sameV, several);
    CVoduData& d = doc->GetData();
    // The merge lists are saved along with the alignments because BuildFormatsUndo needs all three
    // as they were before the change.
    const QList<CIntPair> align = d.cellAlign;
    const QList<CIntPair> from = d.cellMergeFrom;
    const QList<CIntPair> to = d.cellMergeTo;
    int horizontal = pair.x;
    int vertical = pair.y;
    bool applyH = false;
    bool applyV = false;
    if (code < 0) {
        CCellAlignDlg dialog(this);
        dialog.m_horizontal = pair.x;
        dialog.m_vertical = pair.y;
        dialog.m_setHorizontal = sameH;
        dialog.m_setVertical = sameV;
        dialog.m_severalRects = several;
        if (dialog.DoModal() != IDOK) return;
        horizontal = dialog.m_horizontal;
        vertical = dialog.m_vertical;
        applyH = dialog.m_setHorizontal != 0;
        applyV = dialog.m_setVertical != 0;
    } else if (code < 10) {
        // Set ahead of the early return, so the button shows as checked even when the cells
        // already have this alignment throughout.
        doc->nAlignH = code;
        if (sameH && pair.x == code) return;
        horizontal = code;
        applyH = true;
    } else {
        vertical = code - 10;
        doc->nAlignV = vertical;
        applyV = true;
    }
    // Reached from the dialog when OK was pressed with no choice in either group.
    if (!applyH && !applyV) return;
    if (doc->SetAlignment(horizontal, vertical, applyH, applyV)) RedrawAllPanes(false);
    ReportUndoRecord record;
    if (doc->BuildFormatsUndo(align, from, to, record)) doc->PushUndo(record, true, true, true);
}

// Inserts or deletes rows and columns. Unlike the other commands it saves a copy of the whole
// report data, since a changed structure can't be restored from a few lists of values.
void CVoduView::OnInsertDeleteRowsColumns(bool insert) {
    CVoduDoc* doc = GetDoc();
    if (!doc || ReadOnly()) return;
    CVoduData& d = doc->GetData();
    CRowColumnDlg dialog(insert ? 1 : 0, this);
    // The dialog gets the present size to check its input against and the current cell as the
    // suggested start.
    dialog.m_rowNum = d.nRowNum;
    dialog.m_colNum = d.nColNum;
    dialog.m_curRow = d.nCurRow;
    dialog.m_curCol = d.nCurCol;
    if (dialog.DoModal() != IDOK) return;
    const int c = dialog.m_startCol;
    const int r = dialog.m_startRow;
    // The sign carries the direction: two columns to delete make m -2. Both the structure edit and
    // the undo text keep this signed form.
    const int m = insert ? dialog.m_colCount : -dialog.m_colCount;
    const int n = insert ? dialog.m_rowCount : -dialog.m_rowCount;
    // Has to come before the edit below, or the snapshot would hold the new table.
    doc->undoSnapshots.append(d);
    doc->structureEdits.append({c, r, m, n});
    ReportUndoRecord record;
    record.kind = ReportUndoRecord::kStructure;
    // Start column, start row, columns, rows: deleting two rows from row index 4 at column 0 gives
    // "0 4 0 -2 ".
    record.text = QStringLiteral("%1 %2 %3 %4 ").arg(c).arg(r).arg(m).arg(n);
    doc->PushUndo(record, true, true, true);
    if (insert) {
        doc->InsertColumns(c, m);
        doc->InsertRows(r, n);
    } else {
        // Turns the signs back, as DeleteRowsColumns is given plain counts.
        doc->DeleteRowsColumns(c, r, -m, -n);
    }
    RedrawAllPanes(true);
}

// Shows the sizes of the selected rows and columns and writes back what the dialog returns.
// Heights and widths are set independently: a direction marked as kept is passed on with its flag
// false.
void CVoduView::OnRowColumnSizes() {
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return;
    CVoduData& d = doc->GetData();
    CIntRect rect;
    int width = 0;
    int height = 0;
    int sameWidth = 0;
    int sameHeight = 0;
    doc->GetSizesState(rect, width, height, sameWidth, sameHeight);
    CRowColumnSizeDlg dialog(this);
    dialog.m_startRow = rect.top;
    dialog.m_endRow = rect.bottom;
    dialog.m_startCol = rect.left;
    dialog.m_endCol = rect.right;
    dialog.m_height = height;
    dialog.m_width = width;
    dialog.m_sameHeight = sameHeight;
    dialog.m_sameWidth = sameWidth;
    dialog.m_rowHeights = d.nRowHeight;
    dialog.m_colWidths = d.nColWidth;
    dialog.m_rowNum = d.nRowNum;
    dialog.m_colNum = d.nColNum;
    if (dialog.DoModal() != IDOK) return;
    // Copied only after OK and before SetSizes, for BuildSizesUndo.
    const QList<int32_t> widths = d.nColWidth;
    const QList<int32_t> heights = d.nRowHeight;
    // The rectangle runs left, top, right, bottom, so the columns come before the rows.
    doc->SetSizes(CIntRect{dialog.m_startCol, dialog.m_startRow, dialog.m_endCol, dialog.m_endRow},
                  dialog.m_width, dialog.m_height, dialog.m_setWidths != 0,
                  dialog.m_setHeights != 0);
    RedrawAllPanes(true);
    EnsureCellVisible();
    ReportUndoRecord record;
    if (doc->BuildSizesUndo(widths, heights, record)) doc->PushUndo(record, true, true, true);
}

// Sets how many decimals the selected cells show, or makes them text. GetFormat reports text as a
// minimum of -1.
void CVoduView::OnNumberFormat() {
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return;
    CIntPair pair;
    int same = 0;
    doc->GetNumberFormatState(pair, same);
    CCellNumberFormatDlg dialog(pair.x, pair.y, same, this);
    if (dialog.DoModal() != IDOK) return;
    int minimum = 0;
    int maximum = 0;
    dialog.GetFormat(minimum, maximum);
    // Keep leaves every cell's format, also where the selected cells differ.
    ReportUndoRecord record;
    record.kind = ReportUndoRecord::kNumberFormats;
    // Here the old formats come back from the setter itself as the undo text; an empty text means
    // nothing changed, and then there is neither a redraw nor a record.
    record.text = doc->SetNumberFormat(minimum, maximum, !dialog.IsKeep());
    if (record.text.isEmpty()) return;
    RedrawAllPanes(false);
    doc->PushUndo(record, true, true, true);
}

// --- The format toolbar ------------------------------------------------------------------------

void CVoduView::SetStatusText(int pane, const QString& text) {
    if (!HasTable()) return;
    CVoduChildFrm* frame = GetFrame();
    // A missing frame or status pane is skipped without a message.
    if (QLabel* label = frame ? frame->GetStatusPane(pane) : nullptr) label->setText(text);
}

// Puts the current cell into status pane 2, the column as letters and the row counted from 1, so
// row index 4 reads 5.
void CVoduView::ShowCellPosition() {
    const CVoduDoc* doc = GetDoc();
    if (!doc) return;
    const CVoduData& d = doc->GetData();
    SetStatusText(
        2, QStringLiteral("%1栏,%2行").arg(ColumnIndexToLetters(d.nCurCol)).arg(d.nCurRow + 1));
}

// Shows the height or width being dragged, in millimetres. The hit cell tells the direction: a
// negative column means a row is being sized, a negative row means a column. Mode 2 clears the
// pane.
void CVoduView::ShowResizeInfo(int mode) {
    const CVoduDoc* doc = GetDoc();
    if (!doc) return;
    if (mode == 2) {
        SetStatusText(0, QString());
        return;
    }
    const double zoom = doc->GetData().nScrFact * 0.01;
    if (ptHitCell.x() < 0) {
        const int row = ptHitCell.y();
        // Distance from the row's top to the drag line, divided by pixels per millimetre at this
        // zoom. With 0.4 pixels per 0.1 mm and 150 per cent, 60 pixels are 60 / (1.5 * 0.4 * 10) =
        // 10.0 mm.
        const double mm =
            (ptDragLine.y() - GetCellOrigin(0, row).y()) / (zoom * doc->pxPerTenthMmY * 10);
        SetStatusText(0, QString::asprintf("%d 行高：%.1f毫米", row + 1, mm));
    } else if (ptHitCell.y() < 0) {
        const int column = ptHitCell.x();
        const double mm =
            (ptDragLine.x() - GetCellOrigin(column, 0).x()) / (zoom * doc->pxPerTenthMmX * 10);
        SetStatusText(0, ColumnIndexToLetters(column) + QString::asprintf(" 栏宽：%.1f毫米", mm));
    }
}

// Brings the boxes, the document's button fields and the position display into line with the
// selection. It changes no cells.
void CVoduView::RefreshFormatBar() {
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return;
    LogFont style;
    int colour = 0;
    QStringList heads;
    doc->GetSelectionStyle(style, colour, heads);
    ShowInCombo(GetFontCombo(), heads.contains(Code('O')), style.lfFaceName);
    ShowInCombo(GetSizeCombo(), heads.contains(Code('P')), QString::number(style.lfHeight));
    // A button shows as on only when the whole selection has the attribute, the same test
    // ToggleFontStyle uses to decide whether to take it away.
    doc->bBold = !heads.contains(Code('G')) && style.lfWeight == 700 ? 1 : 0;
    doc->bItalic = !heads.contains(Code('A')) && style.lfItalic ? 1 : 0;
    doc->bUnderline = !heads.contains(Code('C')) && style.lfUnderline ? 1 : 0;
    CIntPair pair;
    int sameH = 0;
    int sameV = 0;
    int several = 0;
    doc->GetAlignmentState(pair, sameH, sameV, several);
    // -1 equals no button's code, so a mixed selection leaves all buttons of that direction
    // unchecked.
    doc->nAlignH = sameH && pair.x >= 0 ? pair.x : -1;
    doc->nAlignV = sameV && pair.y >= 0 ? pair.y : -1;
    ShowCellPosition();
}
