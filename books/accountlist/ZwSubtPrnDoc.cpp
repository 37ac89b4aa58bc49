/*
 * Lists the accounts below a chosen account, one row each, from the chart table of the ledger in
 * use. The chosen code is held both in m_accountCode and in the one saved parameter;
 * InitParameters and SetAccountCode keep the two equal. QueryConditions turns an empty chart away,
 * and LoadRows rebuilds the rows from the database, so a changed code shows only after another
 * load. The default title, columns, notes and head cells are supplied here as well.
 */
#include "books/accountlist/ZwSubtPrnDoc.h"

#include "books/accountlist/ZwSubtPrnView.h"
#include "books/balances/ZwFaShengEDoc.h"
#include "books/queries/BalanceAccounts.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/SingleQueries.h"
#include "forms/templates/InstalledDocuments.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/app/Message.h"
#include "platform/db/SqlText.h"
#include "ui/dialogs/CWaitPopup.h"

namespace {

// The ids 105 to 107 are asked for as fields 5 to 7 in BuildDefaultHeadCells and LoadRows, so
// renumbering a column means changing those lookups too.
constexpr FormDefaultColumn kListColumns[] = {
    {2, u"账户代码/CLASSNOSTRING/LEFT", 1414, 0, 0},
    {3, u"账 户 名 称/STRING/LEFT", 4550, 0, 0},
    {4, u"级别/STRING/MID", 404, 0, 0},
    {105, u"多栏/STRING/MID", 404, 0, 0},
    {106, u"多栏方向/STRING/MID", 808, 0, 0},
    {107, u"数量或外币/STRING/LEFT", 1010, 0, 0},
};

constexpr FormDefaultNote kListNotes[] = {
    {0, 0, 0, u"主体名", u"系统生成"},     {0, 0, 40, u"日期", u"系统生成"},
    {0, 0, 88, u"页码", u"第 #pp 页"},     {0, 0, 89, u"套打页码", u"#pp"},
    {1, 0, 0, u"主管前导", u"会计主管："}, {1, 0, 10, u"主管名", u"系统生成"},
    {1, 0, 80, u"制表员前导", u"制表："},  {1, 0, 88, u"操作员(制表)", u""},
};

// Levels of the chart: 1 to 13; the table of multi-column flags has one entry more for the root.
constexpr int kMaxLevel = 13;

// HasSubAccounts makes the same choice of ledger through the 1 or 0 it hands to CZwSubt; the two
// must agree.
QString ChartTable(const CZwSubtPrnDoc& doc) {
    return doc.IsGeneralLedger() ? QStringLiteral("Subt") : QStringLiteral("XM");
}

}  // namespace

void CZwSubtPrnDoc::InitParameters() {
    m_nExtraColumns = 0;
    // Any number of saved parameters other than one is replaced by a single empty code, which
    // stands for the whole chart.
    if (m_params.GetSize() != 1) {
        m_params.RemoveAll();
        m_params.Add(QString());
    }
    m_accountCode = m_params[0];
}

// The parameter is written along with the member because InitParameters takes the code back from
// m_params[0].
void CZwSubtPrnDoc::SetAccountCode(const QString& code) {
    m_accountCode = code;
    m_params.SetSize(1);
    m_params[0] = code;
}

void CZwSubtPrnDoc::BuildDefaultTitle(CFormStructure& layout) {
    layout.m_sTitle = QStringLiteral("账户目录表");
    layout.m_nOpen = 0;
    layout.m_nTopNum = 2;
}

void CZwSubtPrnDoc::BuildDefaultColumns(CFormStructure& layout) {
    SetDefaultColumns(layout, kListColumns);
}

int CZwSubtPrnDoc::GetColumnVisibility(CFormStructure& layout, int column) {
    const int field = layout.m_columns[column].FieldId();
    return field >= 2 && field <= 4 ? 1 : 2;
}

void CZwSubtPrnDoc::BuildDefaultNotes(CFormStructure& layout) {
    SetDefaultNotes(layout, kListNotes);
}

void CZwSubtPrnDoc::BuildDefaultHeadCells(CFormStructure& layout) {
    const int h = layout.m_nTopNum;
    if (h <= 1) return CQvDoc::BuildDefaultHeadCells(layout);
    layout.m_headCells.RemoveAll();
    AddFieldHeadCells(layout, {2, 3, 4});
    const int a = GetShownColumnIndex(5, &layout);
    const int b = GetShownColumnIndex(6, &layout);
    const int c = GetShownColumnIndex(7, &layout);
    // The shared heading runs from a to c, so it needs all three auxiliary columns shown side by
    // side in this order. If one is hidden or moved, the else branch gives the fields separate
    // cells.
    if (a >= 0 && b == a + 1 && c == a + 2) {
        // Shown column indexes start at 0 and head cells count columns from 1, hence the + 1 on
        // left and right; top and bottom are passed as they are.
        const auto add = [&](int left, int top, int right, int bottom, const QString& text) {
            FormHeadCellRecord cell;
            cell.Set(left + 1, top, right + 1, bottom, text);
            layout.m_headCells.Add(cell);
        };
        add(a, 1, c, h / 2, QStringLiteral("辅  助  核  算"));
        add(a, h / 2 + 1, a, h, QStringLiteral("多栏"));
        add(b, h / 2 + 1, b, h, QStringLiteral("多栏方向"));
        add(c, h / 2 + 1, c, h, QStringLiteral("数量或外币"));
    } else {
        AddFieldHeadCells(layout, {5, 6, 7});
    }
}

bool CZwSubtPrnDoc::QueryConditions(int) {
    if (QuerySingleLong(*m_pDatabase, QStringLiteral("Select Count(*) From ") + ChartTable(*this)) >
        0)
        return true;
    platform::app::Message(QStringLiteral("本年度尚未建立账户目录"));
    return false;
}

// The subtree includes the account itself, so a count of 1 means an account without sub-accounts,
// and only more than 1 counts as having them.
bool CZwSubtPrnDoc::HasSubAccounts(const QString& code) {
    if (code.isEmpty()) return false;
    CZwSubt account(IsGeneralLedger() ? 1 : 0);
    account.SetCode(code);
    return account.LoadFirst(*m_pDatabase, CQvData::kWhereSubtree, false) > 1;
}

void CZwSubtPrnDoc::LoadRows() {
    CWaitPopup wait;
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    // The chosen account's own flag is queried separately because its direct sub-accounts need it
    // to decide whether they show a side.
    bool rootMultiColumn = false;
    if (!m_accountCode.isEmpty())
        rootMultiColumn =
            QuerySingleLong(*m_pDatabase, QStringLiteral("Select Val(DL) From ") +
                                              ChartTable(*this) +
                                              QStringLiteral(" Where Trim(KNO)='") +
                                              platform::db::QuoteText(m_accountCode) + u'\'') == 1;
    CQvDataArray accounts;
    LoadBalanceAccounts(IsGeneralLedger(), m_accountCode, true, *m_pDatabase, accounts);

    // The multi-column flag of the latest account of each level, the root's at its own level.
    QString multiColumn[kMaxLevel + 1];
    // The level is the number of dashes plus one: "101-02" has level 2, so its sub-accounts at
    // level 3 look up multiColumn[2]. With no code the level is 0 and the flag "0", so top
    // accounts show no side.
    const int rootLevel = m_accountCode.isEmpty() ? 0 : int(m_accountCode.count(u'-')) + 1;
    if (rootLevel <= kMaxLevel)
        multiColumn[rootLevel] = rootMultiColumn ? QStringLiteral("1") : QStringLiteral("0");

    // The index is negative for a column that is not shown; the set helper below skips such a
    // value.
    const int code = GetShownColumnIndex(2);
    const int name = GetShownColumnIndex(3);
    const int level = GetShownColumnIndex(4);
    const int many = GetShownColumnIndex(5);
    const int side = GetShownColumnIndex(6);
    const int kind = GetShownColumnIndex(7);
    for (int i = 0; i < accounts.GetSize(); ++i) {
        const CQvData& account = accounts[i];
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        const int clas = account.m_longValues.GetAt(CZwSubt::kClas);
        const QString dl = account.m_textValues.GetAt(CZwSubt::kDl).trimmed();
        const QString fz = account.m_textValues.GetAt(CZwSubt::kFz).trimmed();
        const auto set = [&row](int position, const QString& text) {
            if (position >= 0) row[position] = text;
        };
        set(code, account.m_textValues.GetAt(CZwSubt::kKno));
        set(name, account.m_textValues.GetAt(CZwSubt::kNa));
        set(level, QString::number(clas));
        set(many, dl == u"1" ? QStringLiteral("多栏") : QString());
        // A damaged level (outside 1 to 13) indexes nothing and shows no side.
        if (clas >= 1 && clas <= kMaxLevel) {
            // Each account leaves its flag for the deeper rows that follow, so the side is right
            // only if the list gives a parent before its sub-accounts.
            multiColumn[clas] = dl;
            if (multiColumn[clas - 1] == u"1")
                set(side, account.m_longValues.GetAt(CZwSubt::kDlf) == -1 ? QStringLiteral("贷")
                                                                          : QStringLiteral("借"));
        }
        set(kind, fz == u"1"   ? QStringLiteral("数量核算")
                  : fz == u"2" ? QStringLiteral("外币核算")
                               : QString());
        m_rows.Add(row);
        // One flags entry goes in for each row, so both arrays keep the same length and index.
        m_rowFlags.Add(flags);
    }
}

void InstallAccountList() {
    // Both ledgers show it: the general ledger's template and the single-entry ledger's.
    for (int number : {CZwSubtPrnDoc::kTemplateNo, CZwSubtPrnDoc::kSingleEntryTemplateNo})
        InstallDocument(
            number, [] { return new CZwSubtPrnDoc; }, [] { return new CZwSubtPrnView; });
}
