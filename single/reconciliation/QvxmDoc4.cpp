/*
 * Builds the bank reconciliation statement. QueryConditions asks for the period, the account and
 * the other side's balance; FillRows then has BuildReconciliationRows compute the lines and copies
 * them into the grid's rows. The conditions exist twice: as text in m_params, from which the
 * dialog starts next time, and as the typed members the computation reads. QueryConditions sets
 * both, so it has to succeed before the rows are loaded, after which FillRows can be repeated
 * without the dialog. Field numbers 2 to 5, 20 and 21 tie default columns, head cells and row
 * cells together.
 */
#include "single/reconciliation/QvxmDoc4.h"

#include "core/text/NumberFormat.h"
#include "ledger/accounts/ZwSubt.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "single/reconciliation/XmReconcileDlg.h"
#include "single/reconciliation/model/Reconciliation.h"
#include "ui/dialogs/CWaitPopup.h"

namespace {

// The date columns are ten characters wide, the length of "yyyy.mm.dd": narrower, a printed
// statement cuts the day off.
constexpr FormDefaultColumn kReconcileColumns[] = {
    {2, u"本账日期/CLASSNOSTRING/LEFT", 1010, 0, 0},
    {3, u"本账摘要/MDBSTRING/LEFT", 3030, 0, 0},
    {20, u"本账金额/NUMBER/RIGHT", 1212, 2, 2},
    {4, u"对方日期/CLASSNOSTRING/LEFT", 1010, 0, 0},
    {5, u"对方摘要/MDBSTRING/LEFT", 3030, 0, 0},
    {21, u"对方金额/NUMBER/RIGHT", 1212, 2, 2},
};

// The view's FillNoteText finds the account code, account name and period notes by the names given
// here, so renaming one means changing it there too.
constexpr FormDefaultNote kReconcileNotes[] = {
    {0, 0, 0, u"账户代码前导", u"账户代码："}, {0, 0, 9, u"账户代码", u"系统生成"},
    {0, 1, 0, u"账户前导", u"账户名称："},     {0, 1, 9, u"账户名称", u"系统生成"},
    {0, 1, 38, u"时间", u"系统生成"},          {0, 1, 90, u"页码", u"第 #pp 页"},
    {0, 1, 91, u"套打页码", u"#pp"},           {1, 0, 0, u"主管前导", u"会计主管："},
    {1, 0, 10, u"主管名", u"系统生成"},        {1, 0, 80, u"制表员前导", u"制表："},
    {1, 0, 88, u"操作员(制表)", u""},
};

// In order: start year, month and day, end year, month and day, account code, balance of the other
// side.
constexpr int kReconcileParamCount = 8;

// Group commas are taken out so that the cell holds a plain number; the view has the document
// format the numbers after a refresh.
QString Amount(double value) {
    return FormatNumber(value, 0, 2, 2).remove(u',');
}

}  // namespace

void CQvxmDoc4::InitParameters() {
    if (CSystemApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CQvMainFrm*>(app->GetMainFrame()))
            if (COutBox* box = frame->GetOutBox()) box->hide();
    m_nExtraColumns = 0;
    // A full set of parameters is kept as the conditions of the last opening. A shorter one is
    // replaced as a whole by January 1 to December 31 of the session's year, no account and a
    // balance of 0. Without an open session both years stay empty.
    if (m_params.GetSize() >= kReconcileParamCount) return;
    CSystemApp* app = AfxGetApp();
    const QString year = app && app->GetSession().IsOpen()
                             ? QString::number(app->GetSession().GetYear())
                             : QString();
    m_params.RemoveAll();
    for (const QString& text :
         {year, QStringLiteral("01"), QStringLiteral("01"), year, QStringLiteral("12"),
          QStringLiteral("31"), QString(), QStringLiteral("0")})
        m_params.Add(text);
}

void CQvxmDoc4::BuildDefaultTitle(CFormStructure& layout) {
    layout.m_sTitle = QStringLiteral("余额调节表");
    layout.m_nOpen = 0;
    layout.m_nTopNum = 2;
}

void CQvxmDoc4::BuildDefaultColumns(CFormStructure& layout) {
    SetDefaultColumns(layout, kReconcileColumns);
}

int CQvxmDoc4::GetColumnVisibility(CFormStructure& layout, int column) {
    switch (layout.m_columns[column].FieldId()) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 20:
        case 21:
            return 1;
        default:
            return 2;
    }
}

void CQvxmDoc4::BuildDefaultNotes(CFormStructure& layout) {
    SetDefaultNotes(layout, kReconcileNotes);
}

void CQvxmDoc4::BuildDefaultHeadCells(CFormStructure& layout) {
    const int h = layout.m_nTopNum;
    // A heading above the column titles takes at least two head rows; with fewer the base class
    // builds the head.
    if (h < 2) return CQvDoc::BuildDefaultHeadCells(layout);
    layout.m_headCells.RemoveAll();
    const auto half = [&](int dateField, int memoField, int amountField, const QString& over) {
        const int a = GetShownColumnIndex(dateField, &layout);
        const int b = GetShownColumnIndex(memoField, &layout);
        const int c = GetShownColumnIndex(amountField, &layout);
        // The joined heading needs its three columns shown side by side. If one is hidden (a
        // negative index) or moved, this half falls back to separate field headings, while the
        // other half is judged on its own.
        if (a < 0 || b != a + 1 || c != a + 2) {
            AddFieldHeadCells(layout, {dateField, memoField, amountField});
            return;
        }
        const auto add = [&](int left, int top, int right, int bottom, const QString& text) {
            FormHeadCellRecord cell;
            // Shown positions count from 0, the head cell record from 1, hence the added 1 for
            // left and right; the rows already count from 1.
            cell.Set(left + 1, top, right + 1, bottom, text);
            layout.m_headCells.Add(cell);
        };
        // The upper h / 2 rows carry the heading and the rest the titles: with h = 3 the heading
        // takes row 1 and the titles rows 2 to 3.
        add(a, 1, c, h / 2, over);
        add(a, h / 2 + 1, a, h, QStringLiteral("日期"));
        add(b, h / 2 + 1, b, h, QStringLiteral("摘     要"));
        add(c, h / 2 + 1, c, h, QStringLiteral("金  额"));
    };
    half(2, 3, 20, QStringLiteral("本 账 账 户"));
    half(4, 5, 21, QStringLiteral("对 账 账 户"));
}

bool CQvxmDoc4::QueryConditions(int) {
    QStringList texts;
    for (int i = 0; i < m_params.GetSize(); ++i) texts << m_params[i];
    CXmReconcileDlg dialog(*m_pDatabase, texts);
    // When the dialog is declined, m_params keeps the earlier conditions.
    if (!dialog.Run(m_startDate, m_endDate, m_accountCode, m_otherBalance)) return false;
    m_params.SetSize(kReconcileParamCount);
    // The dates are yyyymmdd and are cut by position: 20240315 becomes 2024, 03 and 15.
    m_params[0] = m_startDate.left(4);
    m_params[1] = m_startDate.mid(4, 2);
    m_params[2] = m_startDate.right(2);
    m_params[3] = m_endDate.left(4);
    m_params[4] = m_endDate.mid(4, 2);
    m_params[5] = m_endDate.right(2);
    m_params[6] = m_accountCode;
    m_params[7] = FormatNumber(m_otherBalance, 0, 0, 6).remove(u',');
    m_periodText = m_params[0] + QStringLiteral("年") + m_params[1] + QStringLiteral("月") +
                   m_params[2] + QStringLiteral("日至") + m_params[3] + QStringLiteral("年") +
                   m_params[4] + QStringLiteral("月") + m_params[5] + QStringLiteral("日");
    return true;
}

void CQvxmDoc4::LoadRows() {
    FillRows();
}

void CQvxmDoc4::FillRows() {
    CWaitPopup wait;
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    ReconcileRowArray lines;
    BuildReconciliationRows(m_startDate, m_endDate, m_accountCode, m_otherBalance, *m_pDatabase,
                            lines);
    // An empty result still gets one line, so the grid is never without a row.
    if (lines.GetSize() == 0) lines.Add(ReconcileRow());

    // Cleared first, so that a failed lookup does not leave the name of the account shown before.
    m_accountName.clear();
    if (!m_accountCode.trimmed().isEmpty()) {
        CZwSubt account(0);
        account.SetCode(m_accountCode.trimmed());
        if (account.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false) > 0)
            m_accountName = account.Name().trimmed();
    }

    // The positions are the same for all lines and are looked up once. A hidden column gives a
    // negative position, which `set` skips.
    const int ownDate = GetShownColumnIndex(2);
    const int ownMemo = GetShownColumnIndex(3);
    const int otherDate = GetShownColumnIndex(4);
    const int otherMemo = GetShownColumnIndex(5);
    const int ownAmount = GetShownColumnIndex(20);
    const int otherAmount = GetShownColumnIndex(21);
    for (int i = 0; i < lines.GetSize(); ++i) {
        const ReconcileRow& line = lines[i];
        CTextArray row;
        QString flags;
        // The row must have its cells before `set` assigns to them by index.
        MakeBlankRow(row, flags);
        const auto set = [&row](int position, const QString& text) {
            if (position >= 0) row[position] = text;
        };
        set(ownDate, line.ownDate);
        set(ownMemo, line.ownMemo);
        set(otherDate, line.otherDate);
        set(otherMemo, line.otherMemo);
        set(ownAmount, Amount(line.ownAmount));
        set(otherAmount, Amount(line.otherAmount));
        m_rows.Add(row);
        // Rows and flags are added in pairs, since a row's flags are found by the row's index.
        m_rowFlags.Add(flags);
    }
}
