/*
 * Holds one account's month as an editable grid and turns the grid back into PX rows.
 * QueryConditions settles the account and month, LoadRows builds the rows from storage,
 * CollectRows checks and converts them, and SaveRows writes them. Hidden cells behind the shown
 * columns say who owns a row and whether it is a carried item; LoadRows fills them, and
 * collecting, totalling and saving rely on them. Carried items also stay in m_carried, the
 * yardstick for which marks have changed.
 */
#include "single/byaccount/QvxmDoc1.h"

#include <QListWidget>
#include <cmath>

#include "core/months/BusinessMonths.h"
#include "core/text/DateHelpers.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "forms/view/CForthView.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/app/Message.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "single/entries/XmEntryDialogs.h"
#include "ui/dialogs/CWaitPopup.h"

using namespace platform::app;

namespace {

// The first number of an entry is the field number by which the code finds the column, whatever
// its position: 1, 2 and 3 are kDayField, kMemoField and kMarkField. Renumbering an entry means
// changing the constant with it.
constexpr FormDefaultColumn kDefaultColumns[] = {
    {1, u"日/STRING 0123456789/MID", 202, 0, 0},  {2, u"摘      要/MDBSTRING/LEFT", 3040, 0, 0},
    {10, u"外币或数量/NUMBER/RIGHT", 1014, 0, 4}, {14, u"汇率或单价/NUMBER/RIGHT", 1014, 2, 4},
    {20, u"借方金额/NUMBER/RIGHT", 1214, 2, 2},   {22, u"贷方金额/NUMBER/RIGHT", 1214, 2, 2},
    {3, u"对账/STRING 012/LEFT", 401, 0, 0},
};

// The view's FillNoteText recognises the notes it fills by these names, compared as text, so a
// renamed note would no longer receive its value.
constexpr FormDefaultNote kDefaultNotes[] = {
    {0, 0, 1, u"账户代码前导", u"账户代码："}, {0, 0, 10, u"账户代码", u"系统生成"},
    {0, 1, 1, u"账户名称前导", u"账户名称："}, {0, 1, 10, u"账户名称", u"系统生成"},
    {0, 2, 1, u"辅助核算前导", u"辅助核算："}, {0, 2, 10, u"辅助核算", u"系统生成"},
    {0, 2, 44, u"时间", u"系统生成"},          {0, 2, 90, u"页码", u"第 #pp 页"},
    {0, 2, 91, u"套打页码", u"#pp"},           {1, 0, 0, u"主管前导", u"会计主管："},
    {1, 0, 10, u"主管名", u"系统生成"},        {1, 0, 20, u"记账员前导", u"记账："},
    {1, 0, 26, u"操作员(记账)", u""},          {1, 0, 40, u"出纳员前导", u"出纳："},
    {1, 0, 46, u"操作员(出纳)", u""},          {1, 0, 60, u"月初余额", u"系统生成"},
    {1, 0, 80, u"月末余额", u"系统生成"},
};

constexpr int kParamCount = 4;
constexpr int kSingleModule = 2;
constexpr int kDataOperation = 2;

QString OperatorNo() {
    CSystemApp* app = AfxGetApp();
    return app ? app->GetSession().GetOperatorNo() : QString();
}

}  // namespace

// The parameters are, in order, the year, the two-digit month, the account and the read-only flag.
// A list that already has four is kept as it is. The extra column count is set before that return
// because the hidden cells are needed in either case.
void CQvxmDoc1::InitParameters() {
    m_nExtraColumns = 3;
    if (m_params.GetSize() == kParamCount) return;
    CSystemApp* app = AfxGetApp();
    const QString year = app && app->GetSession().IsOpen()
                             ? QString::number(app->GetSession().GetYear())
                             : QString();
    m_params.RemoveAll();
    m_params.Add(year);
    m_params.Add(QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QChar(u'0')));
    m_params.Add(QString());
    m_params.Add(QStringLiteral("0"));
}

void CQvxmDoc1::BuildDefaultTitle(CFormStructure& layout) {
    SetEntryTitle(layout, QStringLiteral("按户数据录入"));
}

void CQvxmDoc1::BuildDefaultColumns(CFormStructure& layout) {
    SetDefaultColumns(layout, kDefaultColumns);
}

// The answer depends on m_auxKind, so ReadAccount must have run for the current account before the
// columns are asked for.
int CQvxmDoc1::GetColumnVisibility(CFormStructure& layout, int column) {
    return EntryColumnVisibility(layout, column, {kDayField, kMemoField, kMarkField},
                                 m_auxKind != 0);
}

void CQvxmDoc1::BuildDefaultNotes(CFormStructure& layout) {
    SetDefaultNotes(layout, kDefaultNotes);
}

bool CQvxmDoc1::QueryConditions(int openMode) {
    if (!m_pDatabase) return false;
    if (openMode) {
        QStringList texts;
        for (int i = 0; i < m_params.GetSize(); ++i) texts << m_params[i];
        CXmByAccountDlg dialog(*m_pDatabase, texts);
        // Cancelling returns before m_params is touched, so the page keeps its former conditions.
        if (dialog.DoModal() != platform::app::IDOK) return false;
        m_params.SetSize(kParamCount);
        m_params[0] = dialog.GetYear();
        m_params[1] = dialog.GetMonth();
        m_params[2] = dialog.GetAccount();
        m_params[3] = dialog.GetReadOnlyFlag();
        m_month = dialog.GetMonthText();
    } else {
        // Without the dialog the month is rebuilt from the parameters and padded to two digits:
        // year 2024 and month 5 give 202405. Later code cuts this text at fixed positions, so it
        // must keep six characters.
        m_month = m_params[0] + QStringLiteral("%1").arg(m_params[1].toInt(), 2, 10, QChar(u'0'));
    }
    m_account = m_params[2].trimmed();
    ReadAccount();
    return true;
}

void CQvxmDoc1::ReadAccount() {
    // Cleared first, so that an empty or unknown account doesn't keep the name and auxiliary kind
    // of the one before.
    m_accountName.clear();
    m_auxText.clear();
    m_auxKind = 0;
    if (!m_pDatabase || m_account.isEmpty()) return;
    CZwSubt account(0);
    account.SetCode(m_account);
    if (account.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false) <= 0) return;
    m_accountName = account.Name().trimmed();
    const QString kind = account.Text(CZwSubt::kFz).trimmed();
    // Kind 1 shows the stored auxiliary text as it is; kind 2 treats that text as a currency code
    // and looks up its name. Other values count as no auxiliary accounting.
    m_auxKind = kind == u"1" ? 1 : kind == u"2" ? 2 : 0;
    if (m_auxKind == 1)
        m_auxText = account.Text(CZwSubt::kFzn).trimmed();
    else if (m_auxKind == 2)
        m_auxText = GetCurrencyName(account.Text(CZwSubt::kFzn).trimmed(), *m_pDatabase);
}

void CQvxmDoc1::OnNewContent() {
    AppendBlankRow();
    ExchangeNotes(1);
}

// Empty for the operator's own rows and also for a row outside the grid, so callers that need a
// real row must check the range themselves.
QString CQvxmDoc1::Owner(int row) const {
    if (row < 0 || row >= m_rows.GetSize()) return QString();
    return m_rows[row].GetAt(m_nShownColumns + kOwnerCell);
}

int CQvxmDoc1::CarriedItemOf(int row) const {
    if (row < 0 || row >= m_rows.GetSize()) return 0;
    const int item = m_rows[row].GetAt(m_nShownColumns + kCarriedCell).toInt();
    // Empty cell text converts to 0, which marks a row of the month. The upper bound keeps item -
    // 1 a valid index into m_carried: with three items, 3 is accepted and 4 becomes 0.
    return item >= 1 && size_t(item) <= m_carried.size() ? item : 0;
}

QString CQvxmDoc1::CarriedMarkFor(int row, const QString& typed) const {
    const int item = CarriedItemOf(row);
    // The leading :: is needed because the member of the same name hides the free function, which
    // decides from the typed text and the item's YCER.
    return item ? ::CarriedMarkFor(typed, m_carried[item - 1].YCER) : typed;
}

// Finds the marks that differ from m_carried. With the mark column hidden there is nothing to
// compare, so no change is reported.
std::vector<CQvxmDoc1::CarriedChange> CQvxmDoc1::CarriedChanges() const {
    std::vector<CarriedChange> changes;
    if (GetShownColumnIndex(kMarkField) < 0) return changes;
    std::vector<bool> seen(m_carried.size());
    for (int r = 0; r < m_rows.GetSize(); ++r) {
        const int item = CarriedItemOf(r);
        // An item counts once, by the first row that shows it; a second row with the same number
        // is passed over.
        if (item == 0 || seen[item - 1]) continue;
        seen[item - 1] = true;
        const QString mark = CarriedMarkFor(r, Cell(r, kMarkField));
        if (mark != m_carried[item - 1].CER) changes.push_back({size_t(item - 1), mark});
    }
    return changes;
}

void CQvxmDoc1::LoadRows() {
    CWaitPopup wait;
    ReadAccount();
    PxRowArray stored;
    if (m_pDatabase) LoadPxRows(m_account, m_month, stored, SessionOf(*m_pDatabase), true);
    // A month without rows still gets one blank row to type in. Its date is empty, so the loop
    // below flags its day and sets no amounts.
    if (stored.GetSize() == 0) stored.Add(PxRow());
    m_opening = m_pDatabase ? GetMonthOpeningBalance(m_account, m_month, *m_pDatabase) : 0;
    // What the year before left open heads the page of the year's first month.
    m_carried.clear();
    if (m_pDatabase && !m_account.isEmpty() &&
        m_month == GetBusinessMonthDateText(*m_pDatabase, 1, false).left(6))
        m_carried = LoadCarriedItems(*m_pDatabase, m_account);
    // The layout is loaded before the rows are built, since the column lookups and the hidden
    // cells' positions depend on the shown columns.
    LoadFormDefinition();

    const QString self = OperatorNo();
    const int day = GetShownColumnIndex(kDayField);
    const bool quantityShown = GetShownColumnIndex(kQuantityField) >= 0;
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    // Puts an amount on its side, credit for a side below 1 and debit otherwise. The rate isn't
    // read from the row but worked out: amount 800 with quantity 100 gives 8. A quantity of
    // practically zero leaves the rate blank and avoids the division. Thousands commas are removed
    // so that the cells hold plain numbers.
    const auto setAmounts = [&](int r, qint32 side, double amount, double quantity) {
        if (quantityShown) {
            const QString text = FormatNumber(quantity, 0, 0, 6).remove(u',');
            SetCell(r, kQuantityField, text);
            m_rows[r].SetAtGrow(m_nShownColumns + kQuantityCell, text);
        }
        SetCell(r, side < 1 ? kCreditField : kDebitField,
                FormatNumber(amount, 0, 2, 2).remove(u','));
        if (std::fabs(quantity) > 1e-6)
            SetCell(r, kRateField, FormatNumber(amount / quantity, 0, 0, 1).remove(u','));
    };
    for (size_t i = 0; i < m_carried.size(); ++i) {
        const CarriedItem& item = m_carried[i];
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        m_rows.Add(row);
        // m_rowFlags must gain one entry for each row added to m_rows, because both are read by
        // the same row index.
        m_rowFlags.Add(flags);
        const int r = m_rows.GetSize() - 1;
        // Places count from 1 because 0 is how CarriedItemOf reports a row of the month.
        m_rows[r].SetAtGrow(m_nShownColumns + kCarriedCell, QString::number(i + 1));
        SetCell(r, kMemoField, CarriedItemText(item));
        SetCell(r, kMarkField, item.CER);
        setAmounts(r, item.F, item.MY, item.NU);
    }
    for (int i = 0; i < stored.GetSize(); ++i) {
        const PxRow& px = stored[i];
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        m_rows.Add(row);
        const int r = m_rows.GetSize() - 1;
        // The owner is written only when it is somebody else, so a row stored without an operator
        // number reads as the operator's own.
        if (!px.OPNO.isEmpty() && px.OPNO != self)
            m_rows[r].SetAtGrow(m_nShownColumns + kOwnerCell, px.OPNO);
        const QString dayText = px.T.size() >= 2 ? px.T.right(2) : QString();
        // Flag 1 marks a day that doesn't fit and flag 0 one that does. The last two characters of
        // the date are the day, so 20240115 shows 15.
        if (day >= 0 && day < flags.size()) flags[day] = dayText.isEmpty() ? u'1' : u'0';
        SetCell(r, kDayField, dayText);
        SetCell(r, kMemoField, px.MRY);
        SetCell(r, kMarkField, px.CER);
        if (!px.T.isEmpty()) setAmounts(r, px.F, px.MY, px.NU);
        m_rowFlags.Add(flags);
    }
}

// The day must exist in the month and the full date must lie within the business year: 31 is
// refused for 202404 because April has 30 days. Without a database the year's limits are unknown
// and no day is accepted.
bool CQvxmDoc1::IsValidDay(const QString& dayText) const {
    bool ok = false;
    const int day = dayText.trimmed().toInt(&ok);
    const int year = m_month.left(4).toInt();
    const int month = m_month.mid(4, 2).toInt();
    if (!ok || day < 1 || month < 1 || month > 12 || day > DaysInMonth(year, month)) return false;
    if (!m_pDatabase) return false;
    const QString date = FormatDateText(year, month, day);
    // Dates are compared as text, which orders them correctly because year, month and day have
    // fixed widths.
    return date >= GetBusinessMonthDateText(*m_pDatabase, 1, false) &&
           date <= GetBusinessMonthDateText(*m_pDatabase, 12, true);
}

// The sign becomes a side: 50 is shown with 借 and -50 as 50 with 贷. A balance within 0.00001 of
// zero gets no side, so rounding remnants in the sum don't show as one.
QString CQvxmDoc1::BalanceText(const QString& lead, double balance) {
    QString text = lead + FormatNumber(std::fabs(balance), 0, 2, 2);
    if (balance > 0.00001)
        text += QStringLiteral("(借)");
    else if (balance < -0.00001)
        text += QStringLiteral("(贷)");
    return text;
}

QString CQvxmDoc1::OpeningText() const {
    return BalanceText(QStringLiteral("月初："), m_opening);
}

QString CQvxmDoc1::MonthEndText() const {
    double balance = m_opening;
    // Works from the cells as they stand, unsaved typing included: an opening of 100 with a debit
    // of 50 and a credit of 30 ends at 120.
    for (int r = 0; r < m_rows.GetSize(); ++r)
        if (CarriedItemOf(r) == 0)
            balance += CellValue(Cell(r, kDebitField)) - CellValue(Cell(r, kCreditField));
    return BalanceText(QStringLiteral("月末："), balance);
}

// The two counts differ. The return value covers sign mismatches and invalid days, while `counted`
// receives the mismatches alone: two mismatches and one bad day give 2 in `counted` and a result
// of 3. Only rows that pass are added to `rows`.
int CQvxmDoc1::CollectRows(PxRowArray& rows, bool report, int* counted) {
    if (report) Inform(QStringLiteral("文档存盘信息："));
    const bool markShown = GetShownColumnIndex(kMarkField) >= 0;
    const bool quantityShown = GetShownColumnIndex(kQuantityField) >= 0;
    const int year = m_month.left(4).toInt();
    const int month = m_month.mid(4, 2).toInt();
    int problems = 0;
    int failed = 0;
    for (int r = 0; r < m_rows.GetSize(); ++r) {
        // Other operators' rows stay as they are stored; carried items save only their marks.
        if (!Owner(r).isEmpty() || CarriedItemOf(r) != 0) continue;
        const QString prefix = QStringLiteral("第%1行：").arg(r + 1);
        PxRow row;
        row.MRY = Cell(r, kMemoField);
        row.CER = markShown ? Cell(r, kMarkField) : QString();
        // A blank mark, or one from a hidden column, sorts before 0 and is stored as 0.
        if (row.CER < u"0" || row.CER > u"2") row.CER = QStringLiteral("0");
        row.NU = quantityShown ? CellValue(Cell(r, kQuantityField)) : 0;
        // A row for which ReadAmount returns false is left out without counting as a failure.
        if (!ReadAmount(r, row)) continue;
        if (SignsMismatch(row, m_auxKind, report, prefix)) {
            ++problems;
            ++failed;
            // Leaving here keeps a row with both a mismatch and a bad day from being counted
            // twice.
            continue;
        }
        const QString day = Cell(r, kDayField).trimmed();
        if (!IsValidDay(day)) {
            ++failed;
            if (report) Inform(prefix + QStringLiteral("非法日期！"));
            continue;
        }
        row.T = FormatDateText(year, month, day.toInt());
        row.KNO = m_account;
        rows.Add(row);
    }
    if (counted) *counted = problems;
    return failed;
}

// Hands the month's rows and the changed marks to one SaveCheckedRows call. `marks` is built in
// the order of `changes`, which lets the loop afterwards pair them by index. A failed save returns
// before m_carried is touched, so the changed marks still count as unsaved.
bool CQvxmDoc1::SaveRows(int) {
    const std::vector<CarriedChange> changes = CarriedChanges();
    std::vector<CarriedMark> marks;
    for (const CarriedChange& change : changes)
        marks.push_back({m_carried[change.item], change.mark});
    if (!SaveCheckedRows(m_account, m_month, true, kSingleModule, kDataOperation,
                         QStringLiteral("修改账户：%1(%2)%3年%4月的账簿记录")
                             .arg(m_accountName, m_account, m_month.left(4), m_month.mid(4, 2)),
                         &marks))
        return false;
    // The items marked as the file now holds them, at the numbers they stand at.
    for (size_t k = 0; k < changes.size(); ++k) {
        CarriedItem& item = m_carried[changes[k].item];
        // The item is replaced first and its mark set second; the other way round, the item's own
        // CER would overwrite the new mark.
        item = marks[k].item;
        item.CER = marks[k].mark;
    }
    return true;
}

// True means there is something to ask about. Changed carried marks or rows that fail their checks
// settle it at once; otherwise the typed rows are compared with the stored ones, so edits that
// were undone by hand raise no question.
bool CQvxmDoc1::GetSavePrompt(QString& question) {
    question.clear();
    if (!HasUnsavedEdits() || !m_pDatabase) return false;
    if (!CarriedChanges().empty()) return true;
    PxRowArray rows;
    if (CollectRows(rows, false) > 0) return true;
    // Compared with what is stored as the store would number and mark the rows.
    PxRowArray stored;
    LoadPxRows(m_account, m_month, stored, SessionOf(*m_pDatabase), true);
    const QString self = OperatorNo();
    std::vector<PxRow> own;
    for (int i = 0; i < stored.GetSize(); ++i)
        if (stored[i].OPNO == self) own.push_back(stored[i]);
    std::vector<PxRow> typed;
    // Rows with neither quantity nor amount are left out of the comparison, so an untouched blank
    // row doesn't look like an addition.
    for (int i = 0; i < rows.GetSize(); ++i)
        if (std::fabs(rows[i].NU) + std::fabs(rows[i].MY) >= 0.00001) typed.push_back(rows[i]);
    if (own.size() != typed.size()) return true;
    for (size_t i = 0; i < own.size(); ++i) {
        PxRow row = typed[i];
        // CollectRows sets no operator number, so the stored one is copied in; otherwise the rows
        // would differ by that alone. Rows are compared by position, so a changed order counts as
        // an edit.
        row.OPNO = own[i].OPNO;
        if (row.CER.isEmpty()) row.CER = own[i].CER;
        if (row != own[i]) return true;
    }
    return false;
}
