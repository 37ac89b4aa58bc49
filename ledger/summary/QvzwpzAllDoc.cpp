/*
 * Adds up the entry lines of the chosen vouchers by account and lays them out as the rows of the
 * summary document. The voucher keys reach m_keys from the parameters or from the browser dialog;
 * LoadSummaryLines joins them with the entry table at the level m_prefix sets, and FillRows makes
 * rows of the result and brings an account's debit and credit together. m_keys and m_prefix have
 * to be set before FillRows runs, because the query is built from both.
 */
#include "ledger/summary/QvzwpzAllDoc.h"

#include "core/catalog/CodeCondition.h"
#include "core/text/NumberFormat.h"
#include "forms/templates/InstalledDocuments.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/browser/VoucherBrowserDlg.h"
#include "ledger/summary/QvzwpzAllView.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/io/Clock.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/dialogs/CWaitPopup.h"

namespace {

constexpr int kParamCount = 11;
constexpr int kSummarySelectionSlot = 8;
// Two characters compared with TT, one that is skipped, and four compared with CER. VoucherCount
// in the header divides by the same 7, so the two must change together.
constexpr int kSelectedKeyLength = 7;
// The parameter group the chosen keys pass through; never stored.
constexpr int kKeyGroup = 2000;

struct SummaryColumn {
    const char16_t* definition;
    int type;
    int widths;
    int less;
    int more;
};

// Each type is 100 above the field id of its column: kCodeField is 2 and has 102, kCreditField is
// 22 and has 122.
constexpr SummaryColumn kSummaryColumns[] = {
    {u"会计科目/CLASSNOSTRING/LEFT", 102, 1414, 0, 0},
    {u"科目名称/MDBSTRING/LEFT", 103, 4550, 0, 0},
    {u"借方发生额/NUMBER/RIGHT", 120, 1515, 2, 2},
    {u"贷方发生额/NUMBER/RIGHT", 122, 1515, 2, 2},
};

struct SummaryNote {
    int foot, row, position, preprinted;
    const char16_t* name;
    const char16_t* text;
};

// The view finds 起始凭证号, 终止凭证号 and 汇总凭证数 by name in FillNoteText and replaces their text, so a name
// changed here must be changed there too.
constexpr SummaryNote kSummaryNotes[] = {
    {0, 0, 0, 0, u"主体名", u"系统生成"},
    {0, 0, 39, 1, u"起始凭证号", u"系统生成"},
    {0, 0, 47, 1, u"至", u"至"},
    {0, 0, 51, 1, u"终止凭证号", u"系统生成"},
    {0, 0, 80, 1, u"凭证数前导", u"汇总凭证："},
    {0, 0, 91, 1, u"汇总凭证数", u"系统生成"},
    {0, 0, 97, 1, u"凭证数后缀", u"张"},
    {1, 0, 0, 1, u"主管前导", u"会计主管："},
    {1, 0, 10, 1, u"主管名", u"系统生成"},
    {1, 0, 50, 1, u"制表员前导", u"制表："},
    {1, 0, 58, 1, u"操作员(制表)", u""},
    {1, 0, 90, 1, u"页码", u"- #pp/#pt -"},
    {1, 0, 91, 1, u"套打页码", u"#pp/#pt"},
};

}  // namespace

void CQvzwpzAllDoc::InitParameters() {
    if (CSystemApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CQvMainFrm*>(app->GetMainFrame()))
            if (COutBox* box = frame->GetOutBox()) box->setVisible(true);
    // One cell beyond the shown columns, where the account name is kept while the name column is
    // hidden.
    m_nExtraColumns = 1;
    m_prefix.clear();
    // A set of any other size is replaced whole by eleven defaults; a set of eleven is kept, with
    // the keys in slot 8.
    if (m_params.GetSize() != kParamCount) {
        const QDate today = platform::io::Now().date();
        CSystemApp* app = AfxGetApp();
        const int year =
            app && app->GetSession().GetYear() > 0 ? app->GetSession().GetYear() : today.year();
        m_params.RemoveAll();
        m_params.Add(QStringLiteral("%1").arg(today.month(), 2, 10, QChar(u'0')));
        m_params.Add(QStringLiteral("0001"));
        // The session's year with today's month and day as one number: 2007 on 15 March gives
        // 20070315.
        m_params.Add(QString::number(year * 10000 + today.month() * 100 + today.day()));
        m_params.Add(QStringLiteral("0"));
        m_params.Add(QStringLiteral("0"));
        for (int i = 5; i <= 8; ++i) m_params.Add(QString());
        m_params.Add(QStringLiteral("0"));
        m_params.Add(QStringLiteral("0"));
    }
    // Empty after the defaults above, in which case the summary has no rows until vouchers are
    // chosen.
    m_keys = m_params[kSummarySelectionSlot];
}

void CQvzwpzAllDoc::BuildDefaultTitle(CFormStructure& layout) {
    layout.m_sTitle = QStringLiteral("记账凭证汇总表");
    layout.m_nOpen = 0;
    layout.m_nTopNum = 1;
}

void CQvzwpzAllDoc::BuildDefaultColumns(CFormStructure& layout) {
    layout.m_columns.RemoveAll();
    for (const SummaryColumn& column : kSummaryColumns) {
        FormColumnRecord record;
        record.Set(column.type, column.widths, column.less, column.more,
                   QString::fromUtf16(column.definition));
        layout.m_columns.Add(record);
    }
    NormalizeColumns(layout);
}

// Answers 1 for code, debit and credit, and 2 for the name column, which the document and the view
// can do without. The range test comes first so that m_columns is not read outside its bounds.
int CQvzwpzAllDoc::GetColumnVisibility(CFormStructure& layout, int column) {
    if (column < 0 || column >= layout.m_columns.GetSize()) return 2;
    const int field = layout.m_columns[column].FieldId();
    return field == kCodeField || field == kDebitField || field == kCreditField ? 1 : 2;
}

void CQvzwpzAllDoc::BuildDefaultNotes(CFormStructure& layout) {
    layout.m_notes.RemoveAll();
    for (const SummaryNote& note : kSummaryNotes) {
        FormHeadNoteRecord record;
        record.Set(note.foot, note.row, note.position, note.preprinted, 0,
                   QString::fromUtf16(note.name), QString::fromUtf16(note.text));
        layout.m_notes.Add(record);
    }
}

// The dialog works on this document and leaves its choice in the parameters. After a cancel, or a
// choice shorter than one key, m_keys keeps the former vouchers.
bool CQvzwpzAllDoc::QueryConditions(int) {
    CVoucherBrowserDlg dialog(*this, CVoucherBrowserDlg::kSummaryMode);
    if (dialog.DoModal() != platform::app::IDOK) return false;
    const QString keys = m_params.GetAt(kSummarySelectionSlot);
    if (keys.size() < kSelectedKeyLength) return false;
    m_keys = keys;
    return true;
}

// Puts the keys into SysCsTab, then lets one grouped query add up the entries that match them. The
// query has to run while the transaction is open, since the key rows exist nowhere else. Lines are
// appended to what the array already holds; without a database nothing is added.
int CQvzwpzAllDoc::LoadSummaryLines(CVoucherLineArray& lines) {
    if (!m_pDatabase) return 0;
    platform::db::Database& database = *m_pDatabase;
    // Never committed: the destructor rolls the key rows back on every way out, errors included.
    platform::db::Transaction transaction(database);
    {
        platform::db::PreparedStatement insert(
            database, QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(?,?,?,?)"));
        // Stops before an incomplete key at the end: 15 characters give two rows, numbered 0 and
        // 1.
        for (int i = 0; i + kSelectedKeyLength <= m_keys.size(); i += kSelectedKeyLength) {
            insert.BindLong(1, kKeyGroup);
            insert.BindLong(2, i / kSelectedKeyLength);
            insert.BindText(3, m_keys.mid(i + 3, 4));
            insert.BindText(4, m_keys.mid(i, 2));
            insert.Execute();
        }
    }
    // l is the length of the prefix with its dash, m the position where the next code segment
    // starts. With prefix 1002, l is 5 and m is 6: for 1002-01-03 the text from 6 is 01-03, its
    // dash stands at 3, and Left takes 5+2 characters, 1002-01. With no prefix, l is 0 and m is 1,
    // and the same code yields 1002.
    const int l = m_prefix.isEmpty() ? 0 : int(m_prefix.size()) + 1;
    const int m = l + 1;
    const QString level =
        QStringLiteral(
            "Trim(Left(KNO,%1+Iif(Instr(MId(KNO,%2),'-')>0,Instr(MId(KNO,%2),'-')-1,"
            "Len(MId(KNO,%2)))))")
            .arg(l)
            .arg(m);
    QString prefixTest;
    if (!m_prefix.isEmpty()) {
        // The prefix is a code of the chart; its quotes and wildcards are taken literally. Written
        // in: the Like keeps its index range on the entry table.
        prefixTest = DescendantsOf(QStringLiteral("KNO"), m_prefix).Inline() + " And ";
    }
    // The level expression is selected, grouped and sorted by, so the sums belong to the shortened
    // code. Val sorts the new segment as a number, 2 before 10, and -F puts the debit line of a
    // code ahead of its credit line, which the merging in FillRows relies on.
    const QString sql = QStringLiteral(
                            "Select %1,F,Sum(MY),Sum(NU) From P0,SysCsTab Where %2"
                            "TT=CsVal And CER=CsNa And Cs=%3 Group By %1,F "
                            "Order By Val(Mid(%1,%4)),-F ")
                            .arg(level, prefixTest)
                            .arg(kKeyGroup)
                            .arg(m);
    int count = 0;
    for (platform::db::Recordset set(database, sql); !set.IsEOF(); set.MoveNext()) {
        VoucherLineRecord line;
        line.KNO = set.GetText(0);
        line.F = set.GetLong(1);
        line.MY = set.GetDouble(2);
        line.NU = set.GetDouble(3);
        lines.Add(line);
        ++count;
    }
    return count;
}

void CQvzwpzAllDoc::FillRows() {
    CWaitPopup wait;
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    CVoucherLineArray lines;
    LoadSummaryLines(lines);
    const int codeCell = GetShownColumnIndex(kCodeField);
    const int nameCell = GetShownColumnIndex(kNameField);
    const int debitCell = GetShownColumnIndex(kDebitField);
    const int creditCell = GetShownColumnIndex(kCreditField);
    const int extraCell = m_nShownColumns;
    CZwSubt account(1);
    for (int i = 0; i < lines.GetSize(); ++i) {
        const VoucherLineRecord& line = lines[i];
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        if (codeCell >= 0) row.SetAtGrow(codeCell, line.KNO);
        account.SetCode(line.KNO);
        account.SetName(QString());
        // An account that is not found still gets its row, with an empty name.
        const bool found =
            m_pDatabase && account.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false) > 0;
        const QString name = found ? account.Name() : QString();
        row.SetAtGrow(nameCell >= 0 ? nameCell : extraCell, name);
        const QString amount = FormatNumber(line.MY, 0, 0, 2).remove(u',');
        // At this stage a row holds one amount, on the side F gives.
        const int amountCell = line.F > 0 ? debitCell : creditCell;
        if (amountCell >= 0) row.SetAtGrow(amountCell, amount);
        m_rows.Add(row);
        m_rowFlags.Add(flags);
    }
    // The credit line of an account follows its debit line: one row takes both.
    for (int r = m_rows.GetSize() - 1; r >= 1; --r) {
        // Runs from the bottom up so that a removal does not move rows still to be compared. Rows
        // 1001 with debit 500 and 1001 with credit 200 become one row with both; a lone credit row
        // stays as it is. Flags are removed along with their row to keep the two arrays in step.
        if (RowCode(r) != RowCode(r - 1)) continue;
        if (creditCell >= 0) m_rows[r - 1].SetAtGrow(creditCell, m_rows[r].GetAt(creditCell));
        m_rows.RemoveAt(r);
        m_rowFlags.RemoveAt(r);
    }
    wait.Hide();
}

QString CQvzwpzAllDoc::RowCode(int row) const {
    const int cell = GetShownColumnIndex(kCodeField);
    if (row < 0 || row >= m_rows.GetSize() || cell < 0) return QString();
    return m_rows[row].GetAt(cell);
}

// Looks in the same cell FillRows wrote to, so both must choose it by the same test.
QString CQvzwpzAllDoc::RowName(int row) const {
    if (row < 0 || row >= m_rows.GetSize()) return QString();
    const int cell = GetShownColumnIndex(kNameField);
    return m_rows[row].GetAt(cell >= 0 ? cell : m_nShownColumns);
}

void InstallVoucherSummary() {
    InstallDocument(
        CQvzwpzAllDoc::kTemplateNo, [] { return new CQvzwpzAllDoc; },
        [] { return new CQvzwpzAllView; });
}
