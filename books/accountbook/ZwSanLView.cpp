/*
 * Drives the account book on screen and on paper: commands change options on the document, Refresh
 * has it reload its rows, and ShowRows formats them and lays them out again. For a detail book,
 * OnBeforePrinting puts carry-over lines straight into the document's rows and notes their
 * positions in m_insertedRows, and RemoveInsertedRows takes them out after the job. Rows whose
 * hidden voucher cell is blank count as totals or carry lines rather than entries, and both the
 * page sums and the red rules rest on that test. PrintManyAccounts runs one account after another
 * through the same document.
 */
#include "books/accountbook/ZwSanLView.h"

#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

#include "books/BooksCommands.h"
#include "books/accountbook/ZwSanLDoc.h"
#include "core/catalog/QvDataArray.h"
#include "core/months/BusinessMonths.h"
#include "core/text/NumberFormat.h"
#include "forms/templates/FormDataType.h"
#include "forms/view/ContextMenuItems.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/app/MessageCodes.h"
#include "platform/print/PrintLoop.h"
#include "shell/app/AccountDialogs.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/frames/CommandIds.h"

namespace {

// A function-local static is built on first use, so the hook can be set during start-up in any
// order. While it is empty, PrintManyAccounts falls back to RunManyAccountsDialog.
CZwSanLView::ManyAccountsDialog& ManyAccountsHook() {
    static CZwSanLView::ManyAccountsDialog dialog;
    return dialog;
}

// The document changes only after the dialog is accepted. Months and flags are written to it,
// while the chosen accounts go back through codes; PrintManyAccounts later restores the account
// code only.
bool RunManyAccountsDialog(CZwSanLDoc& doc, QStringList& codes) {
    AccountBookQuery query = doc.BookQuery();
    query.severalAccounts = true;
    if (!QueryAccountBook(doc.IsGeneralLedger() ? 1 : 0, doc.m_pDatabase, query)) return false;
    doc.m_firstMonth = query.startMonth;
    doc.m_lastMonth = query.endMonth;
    doc.m_firstFlag = query.flagA;
    doc.m_secondFlag = query.flagB;
    codes = query.selectedCodes;
    return true;
}

// Grouping commas are dropped before parsing, so "1,234.50" gives 1234.5. Blank or non-numeric
// text gives 0 and adds nothing to a sum.
double CellNumber(const QString& text) {
    QString t = text;
    return t.remove(u',').trimmed().toDouble();
}

// Memo words are spaced out for display, so "  结 转 下 年" becomes "结转下年" and can be compared with a
// plain literal.
QString SqueezedMemo(const QString& memo) {
    QString text = memo;
    text.remove(QRegularExpression(QStringLiteral("[ \\n\\t\\r]")));
    return text;
}

}  // namespace

void CZwSanLView::SetManyAccountsDialog(ManyAccountsDialog dialog) {
    ManyAccountsHook() = std::move(dialog);
}

CZwSanLView::CZwSanLView() {
    // Builds the state handler for one command. The inner lambda copies id and this, because it is
    // called long after the constructor has returned. The two flag commands also show their value
    // as a check mark.
    const auto state = [this](int id) {
        return [this, id](platform::app::CommandState& s) {
            s.Enable(IsContextCommandEnabled(id) != 0);
            if (CZwSanLDoc* doc = Doc()) {
                if (id == books::ID_FIRST_FLAG) s.SetCheck(doc->m_firstFlag != 0);
                if (id == books::ID_OWN_ROWS) s.SetCheck(doc->m_secondFlag != 0);
            }
        };
    };
    Commands().On(
        books::ID_AUTOMATIC_OUTPUT, [this] { SetOutputMode(0); },
        state(books::ID_AUTOMATIC_OUTPUT));
    Commands().On(
        books::ID_DETAIL_OUTPUT, [this] { SetOutputMode(1); }, state(books::ID_DETAIL_OUTPUT));
    Commands().On(
        books::ID_SUMMARY_OUTPUT, [this] { SetOutputMode(2); }, state(books::ID_SUMMARY_OUTPUT));
    Commands().On(
        ui::ID_LOOK_UP, [this] { OnVoucher(); }, state(ui::ID_LOOK_UP));
    Commands().On(
        books::ID_FIRST_FLAG,
        [this] {
            // The flag belongs to the document and affects which records are read, so toggling it
            // needs a full Refresh and not just a repaint.
            if (CZwSanLDoc* doc = Doc()) {
                doc->m_firstFlag = !doc->m_firstFlag;
                Refresh();
            }
        },
        state(books::ID_FIRST_FLAG));
    Commands().On(
        books::ID_OWN_ROWS,
        [this] {
            if (CZwSanLDoc* doc = Doc()) {
                doc->m_secondFlag = !doc->m_secondFlag;
                Refresh();
            }
        },
        state(books::ID_OWN_ROWS));
    Commands().On(
        books::ID_PRINT_MANY, [this] { PrintManyAccounts(false); }, state(books::ID_PRINT_MANY));
    Commands().On(
        books::ID_PRINT_MANY_ON_FORM, [this] { PrintManyAccounts(true); },
        state(books::ID_PRINT_MANY_ON_FORM));
    Commands().On(
        ui::ID_REFRESH, [this] { Refresh(); }, state(ui::ID_REFRESH));
}

// Gives nullptr when no document is attached or it is of another class; callers test for this
// before using it.
CZwSanLDoc* CZwSanLView::Doc() const {
    return dynamic_cast<CZwSanLDoc*>(GetFormDocument());
}

void CZwSanLView::SetupLayout() {
    // These positions refer to the rows as they stood at the last print preparation. Kept across a
    // reload, they would make RemoveInsertedRows delete real book rows.
    m_insertedRows.clear();
    CForthView::SetupLayout();
    CZwSanLDoc* doc = Doc();
    if (!doc || doc->Format() != CZwSanLDoc::kMultiColumn || !m_pDatabase) return;
    // Each number of multi-column columns keeps its own widths.
    m_style.LoadColumnWidths(*m_pDatabase, m_nPrintStyleNo,
                             QString::number(doc->m_multiColumnCount + 9));
    SyncColumnWidths();
}

// Matches the note by its Chinese name and fills in the document's current text; a note with
// another name keeps its words.
void CZwSanLView::FillNoteText(FormHeadNoteRecord& note) {
    CZwSanLDoc* doc = Doc();
    if (!doc) return;
    if (note.sNote == u"账户代码")
        note.sWords = doc->m_accountCode;
    else if (note.sNote == u"账户名称")
        note.sWords = doc->m_accountName;
    else if (note.sNote == u"日期")
        note.sWords = doc->m_periodText;
    else if (note.sNote == u"辅助核算")
        note.sWords = doc->m_auxText;
}

void CZwSanLView::AddContextMenuItems(QMenu& menu) {
    CZwSanLDoc* doc = Doc();
    if (!doc) return;
    // The same command has two meanings: in the single-entry book the first flag adds the opposite
    // account's records, in the general ledger it includes unchecked vouchers. Voucher lookup is
    // offered only in the general ledger.
    const bool single = !doc->IsGeneralLedger();
    ContextMenuItems items(menu);
    if (doc->Format() == CZwSanLDoc::kAmount || doc->Format() == CZwSanLDoc::kMultiColumn) {
        items.Add(books::ID_AUTOMATIC_OUTPUT, QStringLiteral("自动选择输出方式"));
        items.Add(books::ID_DETAIL_OUTPUT, QStringLiteral("输出明细记录"));
        items.Add(books::ID_SUMMARY_OUTPUT, QStringLiteral("输出汇总记录"));
    }
    if (!single) items.Add(ui::ID_LOOK_UP, QStringLiteral("查凭证"));
    items.AddSeparator();
    if (single) items.AddOption(books::ID_OWN_ROWS, QStringLiteral("含本账户账簿记录"));
    items.AddOption(books::ID_FIRST_FLAG,
                    single ? QStringLiteral("含对方账户账簿记录") : QStringLiteral("包含未核凭证"));
    items.AddSeparator();
    items.Add(books::ID_PRINT_MANY, QStringLiteral("打印多个账户账页"));
    items.Add(books::ID_PRINT_MANY_ON_FORM, QStringLiteral("套打多个账户账页"));
    items.AddSeparator();
    items.AddBeforeSelectAll(ui::ID_REFRESH, QStringLiteral("刷新"));
}

int CZwSanLView::IsContextCommandEnabled(int id) {
    CZwSanLDoc* doc = Doc();
    if (!doc) return 0;
    // The output mode already in force is disabled, so the menu offers only a real change.
    switch (id) {
        case books::ID_AUTOMATIC_OUTPUT:
            return doc->m_outputMode != 0;
        case books::ID_DETAIL_OUTPUT:
            return doc->m_outputMode != 1;
        case books::ID_SUMMARY_OUTPUT:
            return doc->m_outputMode != 2;
        // OnVoucher relies on these tests before it indexes the row: the voucher column must be
        // shown, the current row must exist and its voucher cell must not be blank.
        case ui::ID_LOOK_UP: {
            if (!doc->IsGeneralLedger() || !HasModuleRight(1, QStringLiteral("14"))) return 0;
            const int voucher = doc->GetShownColumnIndex(5);
            if (voucher < 0 || m_current.row < 0 || m_current.row >= doc->GetRowCount()) return 0;
            return !doc->m_rows[m_current.row].GetAt(voucher).trimmed().isEmpty();
        }
        case books::ID_OWN_ROWS:
            return !doc->IsGeneralLedger();
        default:
            return 1;
    }
}

void CZwSanLView::ShowRows() {
    CZwSanLDoc* doc = Doc();
    if (!doc) return;
    // Formulas come first so that their results are formatted with the other numbers, and the
    // layout then works on finished cell texts.
    doc->EvaluateFormulas();
    doc->FormatNumbers();
    SetupLayout();
    // The multi-column format is left out because SetupLayout has just loaded the widths for its
    // column count, and loading the general style here would replace them.
    if (m_pDatabase && doc->Format() != CZwSanLDoc::kMultiColumn) {
        m_style.Load(*m_pDatabase, m_nPrintStyleNo, m_style.FieldMode);
        SyncColumnWidths();
    }
}

void CZwSanLView::Refresh() {
    CZwSanLDoc* doc = Doc();
    if (!doc) return;
    doc->LoadRows();
    ShowRows();
    int row = m_current.row;
    // The new result may be shorter: with the cursor on row 40 and 12 rows left, it moves to row
    // 11. With no rows it stays at 0.
    if (row >= doc->GetRowCount()) row = std::max(doc->GetRowCount() - 1, 0);
    SetCurrentCell(std::max(row, 0), 0, 0, QStringLiteral("TEXT"));
    ReloadCurrentCell();
    ScrollToCurrentCell();
    UpdateScrollSizes(true);
    update();
}

void CZwSanLView::SetOutputMode(int mode) {
    CZwSanLDoc* doc = Doc();
    if (!doc) return;
    doc->m_outputMode = mode;
    // Automatic mode gives detail for an account without sub-accounts and a summary for one with
    // them. Mode 1 forces detail and mode 2 a summary.
    const int detail = mode == 0 ? (doc->m_hasSubAccounts == 0 ? 1 : 0) : mode == 1 ? 1 : 0;
    // Rows are reloaded only when the resulting detail mode differs. Going from mode 1 to
    // automatic on an account without sub-accounts leaves it at 1, so nothing is queried.
    if (detail != doc->m_detailMode) {
        doc->m_detailMode = detail;
        Refresh();
    }
    // The modes live in slots 3 and 4 of the nine query parameters, so a shorter array is widened
    // before they are written, even when no reload was needed.
    if (doc->m_params.GetSize() < 5) doc->m_params.SetSize(9);
    doc->m_params[3] = QString::number(doc->m_outputMode);
    doc->m_params[4] = QString::number(doc->m_detailMode);
}

void CZwSanLView::OnVoucher() {
    CZwSanLDoc* doc = Doc();
    if (!doc || !IsContextCommandEnabled(ui::ID_LOOK_UP)) return;
    const CTextArray& row = doc->m_rows[m_current.row];
    const QString voucher = row.GetAt(doc->GetShownColumnIndex(5)).trimmed();
    // The month comes from the hidden date cell and is the business month, which the database
    // helps decide. March and voucher 125 give "03_125"; the voucher is appended after arg() so
    // that a percent sign in it is not taken as a placeholder.
    const int month = GetBusinessMonthOfDate(row.GetAt(doc->DateCell()), *doc->m_pDatabase);
    const QString parameter =
        (month < 10 ? QStringLiteral("0%1_") : QStringLiteral("%1_")).arg(month) + voucher;
    if (auto* type = dynamic_cast<CFormDataType*>(FindDataType(doc->m_nModule)))
        type->OpenForm(100, 0, CTextArray({parameter}));
    if (CSystemApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CQvMainFrm*>(app->GetMainFrame()))
            if (COutBox* box = frame->GetOutBox()) box->hide();
}

void CZwSanLView::PrintManyAccounts(bool onForm) {
    CZwSanLDoc* doc = Doc();
    if (!doc) return;
    const QString remembered = doc->m_accountCode;
    QStringList codes;
    const ManyAccountsDialog& dialog =
        ManyAccountsHook() ? ManyAccountsHook() : ManyAccountsDialog(RunManyAccountsDialog);
    // Cancelling leaves before direct printing is switched on, so there is nothing to undo.
    if (!dialog(*doc, codes)) return;
    SetDirectPrint(true);
    for (const QString& code : codes) {
        CZwSubt chart(doc->IsGeneralLedger() ? 1 : 0);
        chart.SetCode(code);
        CQvDataArray accounts;
        // Each chosen code is expanded to its subtree, so picking a summary account also prints
        // the accounts below it.
        chart.LoadAll(*doc->m_pDatabase, accounts, CQvData::kWhereSubtree);
        for (int i = 0; i < accounts.GetSize(); ++i) {
            doc->m_accountCode = accounts[i].m_textValues.GetAt(CZwSubt::kKno);
            // The order matters: ReadAccountKind sets the format that LoadBookRows queries by, and
            // the year placeholder must be replaced before ShowRows lays out the head. Accounts
            // without records print no page.
            doc->ReadAccountKind();
            if (doc->LoadBookRows() <= 0) continue;
            doc->ReplaceYearPlaceholder();
            ShowRows();
            if (onForm)
                OnFilePrintOnForm();
            else
                OnFilePrint(platform::print::ID_FILE_PRINT);
        }
    }
    // The loop has overwritten the document's account, so the code must be back before Refresh
    // reloads the rows.
    doc->m_accountCode = remembered;
    SetDirectPrint(false);
    Refresh();
}

// Walks the rows once, summing entries since the last line without a voucher number. Where an
// entry would fall on the last line of a page, it inserts a "过次页" line there and a matching "承前页"
// line at the top of the next page. Summary books are left as they are.
void CZwSanLView::OnBeforePrinting() {
    m_insertedRows.clear();
    CZwSanLDoc* doc = Doc();
    if (!doc || doc->m_detailMode != 1) return;
    const int lines = GetLinesPerPage(true);
    // A page of fewer than three lines has no room for a carry pair and a row.
    if (lines < 3) return;
    const int voucherCell = doc->VoucherCell();
    const int memo = doc->GetShownColumnIndex(6);
    const int voucherColumn = doc->GetShownColumnIndex(5);
    // Debit quantity, price and amount, then the same three for credit. A hidden column has a
    // negative position and is skipped below.
    const int fields[6] = {30, 40, 20, 32, 42, 22};
    int positions[6];
    for (int k = 0; k < 6; ++k) positions[k] = doc->GetShownColumnIndex(fields[k]);
    const int columns = memo >= 0 ? doc->m_multiColumnCount : 0;
    // Debit quantity, debit amount, credit quantity, credit amount, then the columns.
    std::vector<double> sums(4 + size_t(columns), 0.0);
    const auto hasVoucher = [&](int r) {
        return !doc->m_rows[r].GetAt(voucherCell).trimmed().isEmpty();
    };
    const auto text = [doc](int position, double value) {
        if (position < 0) return QString();
        const int index = doc->m_shownColumns[position];
        // As the other cells hold their numbers: the column's decimals, no grouping.
        const int maxDecimals = doc->m_maxDecimals[index];
        // An amount that rounds to zero at the column's precision stays blank: 0.004 with two
        // decimals becomes 0.4 after scaling and rounds to 0.
        if (std::llround(value * std::pow(10.0, maxDecimals)) == 0) return QString();
        return FormatNumber(value, 0, 0, maxDecimals).remove(u',');
    };
    for (int i = 0; i < doc->GetRowCount(); ++i) {
        // A total line restarts the sums, so a carry line covers only the entries after it.
        if (!hasVoucher(i)) std::fill(sums.begin(), sums.end(), 0.0);
        // With 30 lines per page this hits row 29, the last line of the first page. The carry pair
        // goes in at 29 and 30, and the entry moves to 31, directly below "承前页".
        if (i > 0 && i % lines == lines - 1 && hasVoucher(i)) {
            // Right after a total line the sums are zero and there is nothing to carry, so one
            // blank line pushes the entry to the next page.
            if (!hasVoucher(i - 1)) {
                CTextArray empty;
                QString flags;
                doc->MakeBlankRow(empty, flags);
                doc->m_rows.InsertAt(i, empty);
                doc->m_rowFlags.InsertAt(i, flags);
                m_insertedRows.push_back(i);
                i += 1;
            } else {
                // Starting from the previous entry keeps the cells not rewritten below, including
                // the hidden date. The voucher cell must be cleared, or the line would count as an
                // entry in RuledRows.
                CTextArray carry = doc->m_rows[i - 1];
                carry[voucherCell].clear();
                if (voucherColumn >= 0) carry[voucherColumn].clear();
                if (memo >= 0) carry[memo] = QStringLiteral("  过  次  页");
                // Prices are averages, not sums: 10 units for 250 show 25. The price stays blank
                // when the quantity is near zero or quantity and amount differ in sign.
                const double values[6] = {
                    sums[0],
                    std::fabs(sums[0]) > 0.00001 && sums[0] * sums[1] > 0.00001 ? sums[1] / sums[0]
                                                                                : 0.0,
                    sums[1],
                    sums[2],
                    std::fabs(sums[2]) > 0.00001 && sums[2] * sums[3] > 0.00001 ? sums[3] / sums[2]
                                                                                : 0.0,
                    sums[3]};
                for (int k = 0; k < 6; ++k)
                    if (positions[k] >= 0) carry[positions[k]] = text(positions[k], values[k]);
                for (int k = 0; k < columns; ++k)
                    if (memo + 1 + k < doc->m_nShownColumns)
                        carry[memo + 1 + k] = text(memo + 1 + k, sums[4 + size_t(k)]);
                const QString flags = doc->m_rowFlags.GetAt(i - 1);
                // m_rowFlags runs parallel to m_rows, so each insertion is made in both at the
                // same index.
                doc->m_rows.InsertAt(i, carry);
                doc->m_rowFlags.InsertAt(i, flags);
                m_insertedRows.push_back(i);
                if (memo >= 0) carry[memo] = QStringLiteral("  承  前  页");
                doc->m_rows.InsertAt(i + 1, carry);
                doc->m_rowFlags.InsertAt(i + 1, flags);
                m_insertedRows.push_back(i + 1);
                // Skips the inserted pair so that i is on the moved entry again, which is then
                // added to the sums of the new page.
                i += 2;
            }
        }
        if (hasVoucher(i)) {
            const CTextArray& row = doc->m_rows[i];
            const int summed[4] = {positions[0], positions[2], positions[3], positions[5]};
            for (int k = 0; k < 4; ++k)
                if (summed[k] >= 0) sums[size_t(k)] += CellNumber(row.GetAt(summed[k]));
            for (int k = 0; k < columns; ++k)
                sums[4 + size_t(k)] += CellNumber(row.GetAt(memo + 1 + k));
        }
    }
    m_textRows = std::max(doc->GetRowCount(), 1);
}

void CZwSanLView::RemoveInsertedRows() {
    CZwSanLDoc* doc = Doc();
    if (doc)
        for (auto it = m_insertedRows.rbegin(); it != m_insertedRows.rend(); ++it) {
            doc->m_rows.RemoveAt(*it);
            doc->m_rowFlags.RemoveAt(*it);
        }
    m_insertedRows.clear();
    if (doc) m_textRows = std::max(doc->GetRowCount(), 1);
}

bool CZwSanLView::OnPreparePrinting(platform::print::PrintInfo& info) {
    const bool ready = CForthView::OnPreparePrinting(info);
    // When printing does not go ahead or there is no printer, the inserted lines are taken out
    // here rather than left for OnEndPrinting.
    if (!ready || !info.printer) RemoveInsertedRows();
    return ready;
}

void CZwSanLView::OnEndPrinting(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) {
    CForthView::OnEndPrinting(dc, info);
    RemoveInsertedRows();
    update();
}

// Finds the rows of a page that get a red line below them, and the subset that gets a second one.
// It applies to detail books with a visible memo column.
void CZwSanLView::RuledRows(int firstRow, int lines, std::vector<int>& single,
                            std::vector<int>& doubled) const {
    single.clear();
    doubled.clear();
    CZwSanLDoc* doc = Doc();
    if (!doc || doc->m_detailMode != 1) return;
    const int memo = doc->GetShownColumnIndex(6);
    if (memo < 0) return;
    const int count = doc->GetRowCount();
    const int voucherCell = doc->VoucherCell();
    const int dateCell = doc->DateCell();
    for (int r = std::max(firstRow, 0); r < std::min(firstRow + lines, count); ++r) {
        const CTextArray& row = doc->m_rows[r];
        const QString memoText = SqueezedMemo(row.GetAt(memo));
        bool ruled = false;
        if (row.GetAt(voucherCell).trimmed().isEmpty()) {
            // Of the lines without a voucher, only those whose memo starts with "本" or "结" are
            // ruled, so carry lines are not.
            ruled = memoText.startsWith(u'本') || memoText.startsWith(u'结');
        } else if (r == count - 1) {
            ruled = true;
        } else {
            const CTextArray& next = doc->m_rows[r + 1];
            // An entry is ruled when it ends a block: a line without a voucher follows, or the
            // next date has another "yyyymm".
            ruled = next.GetAt(voucherCell).trimmed().isEmpty() ||
                    next.GetAt(dateCell).left(6) != row.GetAt(dateCell).left(6);
        }
        if (!ruled) continue;
        single.push_back(r);
        // The year total is doubled only as the last or second-to-last row; with 50 rows that
        // means 48 or 49. This leaves room for a closing "结转下年" line after it.
        if (memoText == u"结转下年" || (memoText == u"本年累计" && r >= count - 2))
            doubled.push_back(r);
    }
}

void CZwSanLView::DrawPage(FormDC& dc) {
    CForthView::DrawPage(dc);
    if (!dc.printing || !dc.painter) return;
    std::vector<int> single, doubled;
    RuledRows(dc.firstRow, GetLinesPerPage(true), single, doubled);
    if (single.empty()) return;
    QPainter& painter = *dc.painter;
    painter.save();
    painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::SolidLine));
    const int quarter = GetLineSpacing(true) / 4;
    // The rules stop half a first-column width short of the table's edge on both sides.
    int inset = 0;
    if (m_columns > 1)
        inset = (GetColumnLineX(1, true, QStringLiteral("TEXT")) -
                 GetColumnLineX(0, true, QStringLiteral("TEXT"))) /
                2;
    const int x0 = GetColumnLineX(0, true, QStringLiteral("TEXT")) + inset;
    const int x1 = GetColumnLineX(m_columns, true, QStringLiteral("TEXT")) - inset;
    for (int r : single) {
        // Line r + 1 is the lower edge of row r. The rule sits a quarter of the line spacing above
        // it, and a second rule another quarter higher.
        const int y = GetRowLineY(r + 1, dc, QStringLiteral("TEXT")) - quarter;
        painter.drawLine(x0, y, x1, y);
        if (std::find(doubled.begin(), doubled.end(), r) != doubled.end())
            painter.drawLine(x0, y - quarter, x1, y - quarter);
    }
    painter.restore();
}
