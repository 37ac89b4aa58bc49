/*
 * Loads one date's entries into an editable grid, checks them against the chart of accounts and
 * turns the grid back into records. QueryConditions settles m_date, LoadRows reads that date's
 * rows, and FillRows spreads them over the shown columns while ApplyAccount adds each account's
 * name and kind. CollectRows goes the other way, and GetSavePrompt compares its result with what
 * is stored. Cell positions depend on which columns are shown, so a change of m_columnFlag has to
 * be followed by LoadFormDefinition and then by a fresh FillRows.
 */
#include "single/bydate/QvxmDoc2.h"

#include <QListWidget>
#include <cmath>

#include "core/months/BusinessMonths.h"
#include "core/text/DateHelpers.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "forms/view/CForthView.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/app/Message.h"
#include "platform/db/DbException.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "single/entries/XmEntryDialogs.h"
#include "ui/dialogs/CWaitPopup.h"

using namespace platform::app;

namespace {

// The first number is the field number used by Cell, SetCell and GetShownColumnIndex. It is not
// the position on screen: the mark is field 4 but stands last here, so a position has to be asked
// for with GetShownColumnIndex.
constexpr FormDefaultColumn kByDateColumns[] = {
    {1, u"摘      要/MDBSTRING/LEFT", 3040, 0, 0}, {2, u"账户代码/CLASSNOSTRING/LEFT", 3014, 0, 0},
    {3, u"账户名称/MDBSTRING/LEFT", 3050, 0, 0},   {10, u"外币或数量/NUMBER/RIGHT", 1014, 0, 4},
    {14, u"汇率或单价/NUMBER/RIGHT", 1014, 2, 4},  {20, u"借方金额/NUMBER/RIGHT", 1214, 2, 2},
    {22, u"贷方金额/NUMBER/RIGHT", 1214, 2, 2},    {4, u"对账/STRING 012/LEFT", 601, 0, 0},
};

struct ByDateNote {
    int foot, row, position, preprinted;
    const char16_t* name;
    const char16_t* text;
};

// The view recognises the note named 时间 by this exact text and puts the date into it, so the name
// has to stay the same in both places.
constexpr ByDateNote kByDateNotes[] = {
    {0, 0, 0, 0, u"主体名", u"系统生成"},     {0, 0, 42, 1, u"时间", u"系统生成"},
    {0, 0, 90, 1, u"页码", u"第 #pp 页"},     {0, 0, 91, 1, u"套打页码", u"#pp"},
    {1, 0, 0, 1, u"主管前导", u"会计主管："}, {1, 0, 10, 1, u"主管名", u"系统生成"},
    {1, 0, 50, 1, u"记账员前导", u"记账："},  {1, 0, 56, 1, u"操作员(记账)", u""},
    {1, 0, 82, 1, u"出纳员前导", u"出纳："},  {1, 0, 88, 1, u"操作员(出纳)", u""},
};

// Year, month, day and the read-only flag, in that order, as texts in m_params.
constexpr int kByDateParamCount = 4;
constexpr int kByDateLogModule = 2;
constexpr int kByDateLogOperation = 2;

// Pads with a zero, so 3 gives "03". The date texts are cut at fixed positions and compared as
// text, which works only while month and day are two characters wide.
QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

}  // namespace

void CQvxmDoc2::InitParameters() {
    // Room for the three cells after the shown ones: kNameCell, kKindCell and kQuantityCell.
    m_nExtraColumns = 3;
    CSystemApp* app = AfxGetApp();
    const QString year = app && app->GetSession().IsOpen()
                             ? QString::number(app->GetSession().GetYear())
                             : QString();
    // Parameters of another count are replaced as a whole by today's month and day with the
    // read-only flag off. A set of four keeps its month, day and flag.
    if (m_params.GetSize() != kByDateParamCount) {
        const QDate today = QDate::currentDate();
        m_params.RemoveAll();
        m_params.Add(year);
        m_params.Add(TwoDigits(today.month()));
        m_params.Add(TwoDigits(today.day()));
        m_params.Add(QStringLiteral("0"));
    }
    // The year follows the open session even when the other parameters are kept, so a remembered
    // month and day land in the year now being worked on. It is empty while no session is open.
    m_params[0] = year;
}

void CQvxmDoc2::BuildDefaultTitle(CFormStructure& layout) {
    SetEntryTitle(layout, QStringLiteral("按日期录入"));
}

void CQvxmDoc2::BuildDefaultColumns(CFormStructure& layout) {
    SetDefaultColumns(layout, kByDateColumns);
}

// The last argument tells whether the quantity and rate columns are wanted, which makes
// m_columnFlag the switch for the layout.
int CQvxmDoc2::GetColumnVisibility(CFormStructure& layout, int column) {
    return EntryColumnVisibility(layout, column, {kMemoField, kCodeField, kMarkField},
                                 m_columnFlag != 0);
}

void CQvxmDoc2::BuildDefaultNotes(CFormStructure& layout) {
    // Without this, a second call would add the same notes again.
    layout.m_notes.RemoveAll();
    for (const ByDateNote& note : kByDateNotes) {
        FormHeadNoteRecord record;
        record.Set(note.foot, note.row, note.position, note.preprinted, 0,
                   QString::fromUtf16(note.name), QString::fromUtf16(note.text));
        layout.m_notes.Add(record);
    }
}

// A nonzero openMode asks the user, and zero takes the date from m_params. When it returns false,
// m_date and m_params are as they were before the call.
bool CQvxmDoc2::QueryConditions(int openMode) {
    if (!m_pDatabase) return false;
    if (openMode) {
        QStringList texts;
        for (int i = 0; i < m_params.GetSize(); ++i) texts << m_params[i];
        CXmByDateDlg dialog(*m_pDatabase, texts);
        if (dialog.DoModal() != IDOK) return false;
        m_date = dialog.GetDate();
        // Element 3 is written next, so the array needs its four elements even if fewer came in.
        m_params.SetSize(kByDateParamCount);
        m_params[3] = dialog.GetReadOnlyFlag();
    } else {
        // "2024", "3" and "7" become "20240307". The year is taken as it stands, without padding.
        m_date = m_params[0] + TwoDigits(m_params[1].toInt()) + TwoDigits(m_params[2].toInt());
    }
    // Both branches end here, so m_params agrees with m_date and holds two-digit months and days
    // whatever form they came in.
    m_params[0] = m_date.left(4);
    m_params[1] = m_date.mid(4, 2);
    m_params[2] = m_date.right(2);
    return true;
}

// The extra cells start right after the shown columns, so their index moves when the number of
// shown columns changes. They have to be written again after a change of layout.
QString CQvxmDoc2::Extra(int row, int cell) const {
    if (row < 0 || row >= m_rows.GetSize()) return QString();
    return m_rows[row].GetAt(m_nShownColumns + cell);
}

void CQvxmDoc2::SetExtra(int row, int cell, const QString& text) {
    if (row >= 0 && row < m_rows.GetSize()) m_rows[row].SetAtGrow(m_nShownColumns + cell, text);
}

// Returns 0 for a blank code or without a database, with an empty name and kind "0". More than 1
// means a parent account, whose name and kind are still filled in.
int CQvxmDoc2::LookUp(const QString& code, QString& fullName, QString& kind,
                      QStringList* levelNames) const {
    fullName.clear();
    kind = QStringLiteral("0");
    if (!m_pDatabase || code.trimmed().isEmpty()) return 0;
    CZwSubt account(0);
    account.SetCode(code.trimmed());
    CTextArray codes, names;
    const int subtree = account.GetFullName(*m_pDatabase, fullName, codes, names);
    // The names are appended, so the caller has to pass an empty list.
    if (levelNames)
        for (int i = 0; i < names.GetSize(); ++i) *levelNames << names[i];
    if (subtree > 0 && account.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false) > 0) {
        const QString fz = account.Text(CZwSubt::kFz).trimmed();
        if (fz == u"1" || fz == u"2") kind = fz;
    }
    return subtree;
}

// Reads the code from the row, so the cell has to be written before the call. An empty code counts
// as fine, and so does a row outside the grid.
bool CQvxmDoc2::ApplyAccount(int row) {
    if (row < 0 || row >= m_rows.GetSize()) return true;
    const QString code = Cell(row, kCodeField).trimmed();
    QString fullName, kind;
    const int subtree = LookUp(code, fullName, kind);
    const bool fine = code.isEmpty() || subtree == 1;
    const int position = GetShownColumnIndex(kCodeField);
    // The flags are indexed by shown position, not by field number.
    if (position >= 0 && position < m_rowFlags[row].size())
        m_rowFlags[row][position] = fine ? u'0' : u'1';
    SetExtra(row, kKindCell, kind);
    // The name goes to the extra cell while its column is hidden, from where the view draws it in
    // the code cell.
    if (GetShownColumnIndex(kNameField) >= 0)
        SetCell(row, kNameField, fullName);
    else
        SetExtra(row, kNameCell, fullName);
    return fine;
}

// Relies on the kinds left by ApplyAccount, so it is right only once that has run for the rows.
bool CQvxmDoc2::HasQuantityOrCurrencyRow() const {
    for (int r = 0; r < m_rows.GetSize(); ++r) {
        const QString kind = Extra(r, kKindCell);
        if (kind == u"1" || kind == u"2") return true;
    }
    return false;
}

// When marks is given, its texts replace the records' CER by index. SwitchColumns uses this to
// bring the marks back exactly as they stood in the cells.
void CQvxmDoc2::FillRows(const PxRowArray& stored, const QStringList& marks) {
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    const bool quantityShown = GetShownColumnIndex(kQuantityField) >= 0;
    for (int i = 0; i < stored.GetSize(); ++i) {
        const PxRow& px = stored[i];
        AppendBlankRow();
        const int r = m_rows.GetSize() - 1;
        SetExtra(r, kKindCell, QStringLiteral("0"));
        SetCell(r, kMemoField, px.MRY);
        SetCell(r, kCodeField, px.KNO);
        ApplyAccount(r);
        SetCell(r, kMarkField, i < marks.size() ? marks[i] : px.CER);
        // A row with neither code nor side has no amounts to show. SwitchColumns gives its rows
        // side 1 or -1, so they do not leave here.
        if (px.KNO.isEmpty() && px.F == 0) continue;
        if (quantityShown && std::fabs(px.NU) > 1e-6) {
            const QString quantity = FormatNumber(px.NU, 0, 0, 6).remove(u',');
            SetCell(r, kQuantityField, quantity);
            SetExtra(r, kQuantityCell, quantity);
        }
        // Side 1 goes to debit and -1 to credit. The comma separators are removed so that the cell
        // holds a plain number.
        if (px.F != 0)
            SetCell(r, px.F < 1 ? kCreditField : kDebitField,
                    FormatNumber(px.MY, 0, 2, 2).remove(u','));
        // The rate is worked out from amount and quantity: 700 over 100 gives 7. The test also
        // keeps a zero quantity out of the division.
        if (std::fabs(px.NU) > 1e-6)
            SetCell(r, kRateField, FormatNumber(px.MY / px.NU, 0, 0, 1).remove(u','));
    }
    // A day without entries still needs one row to type into.
    if (m_rows.IsEmpty()) AppendBlankRow();
}

void CQvxmDoc2::LoadRows() {
    CWaitPopup wait;
    m_title = m_date.left(4) + QStringLiteral(" 年 ") + m_date.mid(4, 2) + QStringLiteral(" 月 ") +
              m_date.right(2) + QStringLiteral(" 日");
    PxRowArray stored;
    if (m_pDatabase) LoadPxRows(QString(), m_date, stored, SessionOf(*m_pDatabase), false);
    FillRows(stored);
    // The accounts' kinds are known only after the first fill, so the layout may prove wrong for
    // these rows. It is then changed once and the same records are filled in again, without a
    // second read of the database.
    if (HasQuantityOrCurrencyRow() != (m_columnFlag != 0)) {
        m_columnFlag = m_columnFlag ? 0 : 1;
        LoadFormDefinition();
        FillRows(stored);
    }
}

// Carries the rows over as records because their cell positions change with the layout. The rate
// is not carried: FillRows works it out again from amount and quantity.
void CQvxmDoc2::SwitchColumns(bool shown) {
    // The rows are read back as they stand, empty ones included, and written into the new layout.
    PxRowArray rows;
    QStringList marks;
    for (int r = 0; r < m_rows.GetSize(); ++r) {
        PxRow row;
        row.MRY = Cell(r, kMemoField);
        row.KNO = Cell(r, kCodeField).trimmed();
        // While its column is hidden, the quantity is looked for in the extra cell.
        const QString quantity = GetShownColumnIndex(kQuantityField) >= 0 ? Cell(r, kQuantityField)
                                                                          : Extra(r, kQuantityCell);
        row.NU = CellValue(quantity);
        const double debit = CellValue(Cell(r, kDebitField));
        const double credit = CellValue(Cell(r, kCreditField));
        // A debit above 0.001 decides the side: debit 250 gives F 1 and MY 250. Otherwise the row
        // counts as credit, even when both amounts are empty.
        if (std::fabs(debit) > 0.001) {
            row.F = 1;
            row.MY = debit;
        } else {
            row.F = -1;
            row.MY = credit;
        }
        rows.Add(row);
        marks << Cell(r, kMarkField);
    }
    // The flag has to change after the cells are read at their old positions and before the layout
    // is built from it.
    m_columnFlag = shown ? 1 : 0;
    LoadFormDefinition();
    FillRows(rows, marks);
}

// Appends to rows without clearing it first. The return value counts rows that failed for whatever
// reason, while counted leaves out those whose only trouble is an empty code.
int CQvxmDoc2::CollectRows(PxRowArray& rows, bool report, int* counted) {
    if (report) Inform(QStringLiteral("文档存盘信息："));
    const bool quantityShown = GetShownColumnIndex(kQuantityField) >= 0;
    int problems = 0;
    int failed = 0;
    for (int r = 0; r < m_rows.GetSize(); ++r) {
        const QString prefix = QStringLiteral("第%1行：").arg(r + 1);
        PxRow row;
        row.T = m_date;
        row.MRY = Cell(r, kMemoField);
        row.CER = Cell(r, kMarkField).trimmed();
        // An empty mark is stored as "0", so it compares equal to a stored "0".
        if (row.CER.isEmpty()) row.CER = QStringLiteral("0");
        row.NU = quantityShown ? CellValue(Cell(r, kQuantityField)) : 0;
        // A row that ReadAmount turns down is passed over without being counted as failed.
        if (!ReadAmount(r, row)) continue;
        row.KNO = Cell(r, kCodeField).trimmed();
        QString fullName, kind;
        const int subtree = LookUp(row.KNO, fullName, kind);
        if (subtree != 1) {
            ++failed;
            if (!row.KNO.isEmpty()) ++problems;
            if (report)
                Inform(prefix + (subtree == 0 ? QStringLiteral("账户不存在")
                                              : QStringLiteral("账户非最低级")));
            continue;
        }
        // This check needs the kind found by LookUp, so it comes after the account has proved to
        // be a lowest-level one.
        if (SignsMismatch(row, kind.toInt(), report, prefix)) {
            ++problems;
            ++failed;
            continue;
        }
        rows.Add(row);
    }
    if (counted) *counted = problems;
    return failed;
}

// Once this is set, GetSavePrompt compares even an empty grid with the stored rows. MoveToDate
// clears it, since no save has been tried for the new date.
void CQvxmDoc2::OnSaveStarted() {
    m_saveTried = true;
}

// The account text is empty here and in LoadPxRows because the document covers one date over all
// accounts.
bool CQvxmDoc2::SaveRows(int) {
    return SaveCheckedRows(QString(), m_date, false, kByDateLogModule, kByDateLogOperation,
                           QStringLiteral("修改：") + m_title + QStringLiteral("的账簿记录"));
}

// True means that there is something to ask about. Being edited is not enough: the rows are
// compared with the stored ones by position, so edits that were undone by hand raise no question.
bool CQvxmDoc2::GetSavePrompt(QString& question) {
    question.clear();
    if (!HasUnsavedEdits() || !m_pDatabase) return false;
    PxRowArray rows;
    // Rows that fail their checks cannot be compared, so the question is asked at once, with the
    // reasons already reported.
    if (CollectRows(rows, true) > 0) return true;
    if (!m_saveTried && rows.GetSize() == 0) return false;
    PxRowArray stored;
    LoadPxRows(QString(), m_date, stored, SessionOf(*m_pDatabase), false);
    if (stored.GetSize() != rows.GetSize()) return true;
    for (int i = 0; i < rows.GetSize(); ++i) {
        PxRow row = rows[i];
        // CollectRows does not fill OPNO, so it is taken from the stored row to keep it out of the
        // comparison.
        row.OPNO = stored[i].OPNO;
        if (row != stored[i]) return true;
    }
    return false;
}

QString CQvxmDoc2::NeighbourDate(bool forward) const {
    int year = m_date.left(4).toInt();
    int month = m_date.mid(4, 2).toInt();
    int day = m_date.right(2).toInt();
    if (forward) {
        if (++day > DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    } else if (--day < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        // The day is taken after month and year are settled, so that going back from 20240301
        // finds February of 2024 and gives 20240229.
        day = DaysInMonth(year, month);
    }
    const QString date = FormatDateText(year, month, day);
    if (!m_pDatabase) return QString();
    try {
        // Comparing as text gives calendar order because the dates have a fixed width with the
        // year first. Both bounds themselves are allowed.
        if (date < GetBusinessMonthDateText(*m_pDatabase, 1, false) ||
            date > GetBusinessMonthDateText(*m_pDatabase, 12, true))
            return QString();
    } catch (const platform::db::DbException&) {
        // Asked for the menu's state: a file the disk keeps from being read (a save the disk
        // failed under left its journal) offers no other day until it can be read again.
        return QString();
    }
    return date;
}

// Takes the date unchecked and saves nothing, so the caller has to test it with NeighbourDate and
// deal with unsaved rows first. The read-only flag in m_params[3] is kept.
void CQvxmDoc2::MoveToDate(const QString& date) {
    m_date = date;
    m_params.SetSize(kByDateParamCount);
    m_params[0] = date.left(4);
    m_params[1] = date.mid(4, 2);
    m_params[2] = date.right(2);
    m_saveTried = false;
    LoadRows();
    EvaluateFormulas();
    FormatNumbers();
}
