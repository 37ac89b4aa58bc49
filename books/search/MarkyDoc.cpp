/*
 * Shows the entries found by a search as a form with one line per entry and a total.
 * QueryConditions obtains the condition text and the SELECT from a dialog, and LoadRows later runs
 * that statement through QuerySearchRows and spreads the results over the columns currently shown.
 * The search conditions live in m_params between dialog runs, so InitParameters has to set up its
 * slots before the dialog writes to them by index. The Build methods supply the default layout,
 * whose "#fy" marks LoadRows turns into the year.
 */
#include "books/search/MarkyDoc.h"

#include "books/search/MarkyView.h"
#include "books/search/RecordSearchDlg.h"
#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/text/NumberFormat.h"
#include "forms/templates/InstalledDocuments.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/SqlText.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/dialogs/CWaitPopup.h"

namespace {

// Slots of m_params: 0 memo, 1 account code, 2 and 3 the amounts, 4 year, 5 and 6 the months, 7
// by-account flag, 8 side. The defaults in InitParameters follow the same order.
constexpr int kSearchParamCount = 9;

// One dialog for the whole program, shared by all documents; empty until SetQueryDialog installs
// one, and then QueryConditions falls back to RunSearchQueryDialog.
CMarkyDoc::QueryDialog& SearchQueryDialog() {
    static CMarkyDoc::QueryDialog dialog;
    return dialog;
}

// Starts from the document's stored conditions and writes them back after a confirmed run only, so
// a cancelled dialog leaves the former ones in place. Slot 4 is not touched, as the year comes
// from InitParameters.
bool RunSearchQueryDialog(CMarkyDoc& doc, QString& condition, QString& select) {
    CRecordSearchDlg dialog(doc.m_params, doc.IsGeneralLedger() ? 1 : 0, *doc.m_pDatabase);
    if (!dialog.Run(condition, select)) return false;
    const SearchConditions& c = dialog.Conditions();
    doc.m_params[0] = c.memo;
    doc.m_params[1] = c.accountCode;
    doc.m_params[2] = c.firstAmount;
    doc.m_params[3] = c.secondAmount;
    // Months are stored with two digits, 3 as "03", in the form of the defaults "01" and "12".
    doc.m_params[5] = QStringLiteral("%1").arg(c.firstMonth, 2, 10, QChar(u'0'));
    doc.m_params[6] = QStringLiteral("%1").arg(c.lastMonth, 2, 10, QChar(u'0'));
    doc.m_params[7] = c.byAccount ? QStringLiteral("1") : QStringLiteral("0");
    // Any side other than 1 or 2 is stored as 3, the default value.
    doc.m_params[8] = QString::number(c.side == 1 || c.side == 2 ? c.side : 3);
    return true;
}

constexpr FormDefaultColumn kSearchColumns[] = {
    {2, u"年/STRING/MID", 404, 0, 0},
    {103, u"月/STRING/MID", 202, 0, 0},
    {104, u"日/STRING/MID", 202, 0, 0},
    {5, u"凭证\\号码/STRING/MID", 404, 0, 0},
    {106, u"账户代码/STRING/LEFT", 3030, 0, 0},
    {7, u"账 户 名 称/STRING/LEFT", 3030, 0, 0},
    {108, u"摘        要/STRING/LEFT", 4040, 0, 0},
    {109, u"金额方向/STRING/MID", 202, 0, 0},
    {20, u"金      额/NUMBER/RIGHT", 1212, 2, 2},
};

constexpr FormDefaultNote kSearchNotes[] = {
    {0, 0, 0, u"条件", u"系统生成"},    {0, 0, 90, u"页码", u"第 #pp 页"},
    {0, 0, 91, u"套打页码", u"#pp"},    {1, 0, 0, u"主管前导", u"会计主管："},
    {1, 0, 10, u"主管名", u"系统生成"}, {1, 0, 80, u"制表员前导", u"制表："},
    {1, 0, 88, u"操作员(制表)", u""},
};

// The account names must come from the chart of the ledger being searched, as the same code may
// stand in both tables.
QString SearchChartTable(const CMarkyDoc& doc) {
    return doc.IsGeneralLedger() ? QStringLiteral("Subt") : QStringLiteral("XM");
}

}  // namespace

QString LookupAccountName(const QString& code, platform::db::Database& database,
                          const QString& chartTable) {
    return QuerySingleText(database, QStringLiteral("Select Rtrim(NA) From ") + chartTable +
                                         QStringLiteral(" Where KNO='") +
                                         platform::db::QuoteText(code) + u'\'');
}

// Appends to rows without emptying it. The SELECT has to deliver the fields F, MY, T, CER, KNO and
// MRY under exactly these names.
void QuerySearchRows(const QString& select, SearchResultRowArray& rows,
                     platform::db::Database& database, const QString& chartTable) {
    QV_Dbset lines(1, 1, 4, database);
    lines.m_longNames[0] = QStringLiteral("F");
    lines.m_doubleNames[0] = QStringLiteral("MY");
    const char* const texts[] = {"T", "CER", "KNO", "MRY"};
    for (int i = 0; i < 4; ++i) lines.m_textNames[i] = QLatin1String(texts[i]);
    lines.Open(select);
    double sum = 0;
    int found = 0;
    QHash<QString, QString> names;  // each account's name read once
    for (; !lines.IsEOF(); lines.MoveNext()) {
        SearchResultRow row;
        const QString& t = lines.m_textValues[0];
        // T is cut by position: "20240315" gives year 2024, month 03 and day 15.
        row.year = t.left(4);
        row.month = t.mid(4, 2);
        row.day = t.mid(6, 2);
        row.voucherNumber = lines.m_textValues[1];
        row.accountCode = lines.m_textValues[2];
        row.memo = lines.m_textValues[3];
        // A name is looked up at the first entry of its account and then taken from the hash, so a
        // long list on few accounts costs few extra queries.
        auto name = names.constFind(row.accountCode);
        if (name == names.constEnd())
            name = names.insert(row.accountCode,
                                LookupAccountName(row.accountCode, database, chartTable));
        row.accountName = name.value();
        row.direction = lines.m_longValues[0];
        row.amount = lines.m_doubleValues[0];
        sum += row.direction * row.amount;
        rows.Add(row);
        ++found;
    }
    // The total of a single entry would merely repeat it. The test counts the rows of this call,
    // not those already in the array.
    if (found < 2) return;
    SearchResultRow total;
    total.memo = QStringLiteral("  合      计");
    // Debits and credits are netted: a debit of 100 and a credit of 250 sum to -150, shown as
    // direction -1 with amount 150. The tolerance keeps a rounding remainder from giving a
    // balanced result a side.
    total.direction = sum > 0.00001 ? 1 : sum < -0.00001 ? -1 : 0;
    total.amount = std::fabs(sum);
    rows.Add(total);
}

// Takes effect for every document from its next query on; passing an empty dialog brings back the
// built-in one.
void CMarkyDoc::SetQueryDialog(QueryDialog dialog) {
    SearchQueryDialog() = std::move(dialog);
}

void CMarkyDoc::InitParameters() {
    // Room for two values behind the shown columns: LoadRows puts the account name at index
    // m_nShownColumns when its column is hidden, and the full date at the index after it.
    m_nExtraColumns = 2;
    if (CSystemApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CQvMainFrm*>(app->GetMainFrame()))
            if (COutBox* box = frame->GetOutBox()) box->hide();
    CSystemApp* app = AfxGetApp();
    m_yearText = app && app->GetSession().IsOpen() ? QString::number(app->GetSession().GetYear())
                                                   : QString();
    // The defaults are set just when the slot count is wrong, so conditions from an earlier search
    // survive another call.
    if (m_params.GetSize() != kSearchParamCount) {
        m_params.RemoveAll();
        for (const char* text : {"", "", "", "", "", "01", "12", "0", "3"})
            m_params.Add(QString::fromLatin1(text));
    }
    // Refreshed on each call, outside the test above, because the session's year may differ from
    // the stored one; without an open session it is empty.
    m_params[4] = m_yearText;
}

void CMarkyDoc::BuildDefaultTitle(CFormStructure& layout) {
    layout.m_sTitle = QStringLiteral("账簿记录搜索结果");
    layout.m_nOpen = 0;
    layout.m_nTopNum = 3;
}

void CMarkyDoc::BuildDefaultColumns(CFormStructure& layout) {
    SetDefaultColumns(layout, kSearchColumns);
}

// Field 5, the voucher number, is the one whose answer depends on the ledger: 1 for the general
// ledger, 0 for the other. Fields not listed, such as the year and the account name, get 2.
int CMarkyDoc::GetColumnVisibility(CFormStructure& layout, int column) {
    switch (layout.m_columns[column].FieldId()) {
        case 3:
        case 4:
        case 6:
        case 8:
        case 9:
        case 20:
            return 1;
        case 5:
            return IsGeneralLedger() ? 1 : 0;
        default:
            return 2;
    }
}

void CMarkyDoc::BuildDefaultNotes(CFormStructure& layout) {
    SetDefaultNotes(layout, kSearchNotes);
}

void CMarkyDoc::BuildDefaultHeadCells(CFormStructure& layout) {
    const int h = layout.m_nTopNum;
    if (h <= 1) return CQvDoc::BuildDefaultHeadCells(layout);
    layout.m_headCells.RemoveAll();
    const int upper = h / 2;
    // Takes column indexes as GetShownColumnIndex returns them, both ends included, and shifts
    // them by one for the cell record.
    const auto add = [&](int left, int top, int right, int bottom, const QString& text) {
        FormHeadCellRecord cell;
        cell.Set(left + 1, top, right + 1, bottom, text);
        layout.m_headCells.Add(cell);
    };
    const auto shown = [&](int field) { return GetShownColumnIndex(field, &layout); };
    const int year = shown(2), month = shown(3), day = shown(4);
    // One cell can span neighbouring columns only, so year, month and day must be shown side by
    // side in this order. Failing that, month and day may still share a year cell, and otherwise
    // each field gets its own head.
    if (year >= 0 && month == year + 1 && day == year + 2) {
        add(year, 1, day, upper, QStringLiteral("#fy"));
        add(year, upper + 1, year, h, QStringLiteral("年"));
        add(month, upper + 1, month, h, QStringLiteral("月"));
        add(day, upper + 1, day, h, QStringLiteral("日"));
    } else if (month >= 0 && day == month + 1) {
        add(month, 1, day, upper, QStringLiteral("#fy"));
        add(month, upper + 1, month, h, QStringLiteral("月"));
        add(day, upper + 1, day, h, QStringLiteral("日"));
        AddFieldHeadCells(layout, {2});
    } else {
        AddFieldHeadCells(layout, {2, 3, 4});
    }
    AddFieldHeadCells(layout, {5});
    const int code = shown(6);
    // With the name column hidden, the code column stands for the account as a whole and gets the
    // shorter heading.
    if (shown(7) < 0 && code >= 0)
        add(code, 1, code, h, QStringLiteral("账     户"));
    else
        AddFieldHeadCells(layout, {6, 7});
    AddFieldHeadCells(layout, {8});
    const int direction = shown(9), amount = shown(20);
    // Direction and amount share one heading if they are neighbours, in either order; min and max
    // put the left column first.
    if (direction >= 0 && amount >= 0 && std::abs(direction - amount) == 1)
        add(std::min(direction, amount), 1, std::max(direction, amount), h,
            QStringLiteral("金    额"));
    else
        AddFieldHeadCells(layout, {9, 20});
}

bool CMarkyDoc::QueryConditions(int) {
    // The conditional yields a copy, kept alive by the reference, so replacing the installed
    // dialog while this one runs does not disturb the call.
    const QueryDialog& dialog =
        SearchQueryDialog() ? SearchQueryDialog() : QueryDialog(RunSearchQueryDialog);
    // The results go into locals first: on cancel the document keeps its former condition text and
    // statement.
    QString condition, select;
    if (!dialog(*this, condition, select)) return false;
    m_conditionText = condition;
    m_searchSql = select;
    return true;
}

void CMarkyDoc::LoadRows() {
    const QString year = m_yearText + QStringLiteral("年");
    for (int i = 0; i < m_structure.m_columns.GetSize(); ++i)
        m_structure.m_columns[i].sFormula.replace(QStringLiteral("#fy"), year);
    // The head cell over the date columns names the year too.
    for (int i = 0; i < m_structure.m_headCells.GetSize(); ++i)
        m_structure.m_headCells[i].sWords.replace(QStringLiteral("#fy"), year);
    CWaitPopup wait;
    // Rows and flags are parallel arrays, one flag text per row, so they are emptied and filled
    // together.
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    SearchResultRowArray found;
    // Before a first confirmed search the statement is empty and the list simply stays empty.
    if (!m_searchSql.isEmpty())
        QuerySearchRows(m_searchSql, found, *m_pDatabase, SearchChartTable(*this));
    // Same order as the cells array below; the loop pairs the two by index, so a new field has to
    // be added to both and to the loop's bound of 9. A negative position marks a hidden column.
    const int positions[] = {
        GetShownColumnIndex(2), GetShownColumnIndex(3), GetShownColumnIndex(4),
        GetShownColumnIndex(5), GetShownColumnIndex(6), GetShownColumnIndex(7),
        GetShownColumnIndex(8), GetShownColumnIndex(9), GetShownColumnIndex(20)};
    for (int i = 0; i < found.GetSize(); ++i) {
        const SearchResultRow& result = found[i];
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        // The whole date is kept behind the shown columns whatever date columns are visible; for
        // the total row it is empty.
        row[m_nShownColumns + 1] = result.year + result.month + result.day;
        // Directions 1 and 0 have their own words and any other value counts as credit. A zero
        // amount is left blank, and thousands commas are removed from the rest.
        const QString cells[] = {
            result.year,
            result.month,
            result.day,
            result.voucherNumber,
            result.accountCode,
            result.accountName,
            result.memo,
            result.direction == 1   ? QStringLiteral("借")
            : result.direction == 0 ? QStringLiteral("平")
                                    : QStringLiteral("贷"),
            result.amount == 0 ? QString() : FormatNumber(result.amount, 0, 0, 2).remove(u',')};
        for (int k = 0; k < 9; ++k)
            if (positions[k] >= 0) row[positions[k]] = cells[k];
        // Keeps the name available in the row even though its column is hidden.
        if (positions[5] < 0) row[m_nShownColumns] = result.accountName;
        m_rows.Add(row);
        m_rowFlags.Add(flags);
    }
}

// One pair of factories serves both template numbers; the document tells the ledgers apart at run
// time through IsGeneralLedger, which decides the chart table, the dialog's ledger argument and
// the voucher number column.
void InstallRecordSearch() {
    // Both ledgers show it: the general ledger's template and the single-entry ledger's.
    for (int number : {CMarkyDoc::kTemplateNo, CMarkyDoc::kSingleEntryTemplateNo})
        InstallDocument(
            number, [] { return new CMarkyDoc; }, [] { return new CMarkyView; });
}
