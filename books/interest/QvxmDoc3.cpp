/*
 * Turns a set of interest conditions into the rows of a table document. The conditions travel in a
 * circle: saved parameters are unpacked into the members, the query dialog edits the members, and
 * a confirmed dialog packs them back into the parameters by position. The rows are computed from
 * the members, not from the parameters, so the view can change a member and recompute without
 * altering what is saved. The reading and the writing of the parameters must keep the same order,
 * as nothing but the index tells one value from another.
 */
#include "books/interest/QvxmDoc3.h"

#include "books/interest/InterestCondDlg.h"
#include "books/interest/QvxmView3.h"
#include "books/interest/model/InterestCalc.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "forms/templates/InstalledDocuments.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/io/Clock.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/ProgressPopupSteps.h"

namespace {

// One holder shared by every document of the process. While it is empty, QueryConditions falls
// back to the real dialog.
CQvxmDoc3::QueryDialog& InterestQueryDialog() {
    static CQvxmDoc3::QueryDialog dialog;
    return dialog;
}

// On cancel it returns before the four option flags are copied, so they keep their former values.
// Run is handed the other seven conditions directly, which is why only the flags are fetched from
// the dialog afterwards.
bool RunInterestQueryDialog(CQvxmDoc3& doc) {
    CInterestCondDlg dialog(doc.IsGeneralLedger(), *doc.m_pDatabase, doc.m_accountCode,
                            doc.m_startDate, doc.m_endDate, doc.m_rateKind, doc.m_dailyRate,
                            doc.m_debitDirection, doc.m_thirtyDayMonths, doc.m_allLevels,
                            doc.m_firstStatusFlag, doc.m_secondStatusFlag, doc.m_skipZero);
    if (!dialog.Run(doc.m_accountCode, doc.m_startDate, doc.m_endDate, doc.m_debitDirection,
                    doc.m_thirtyDayMonths, doc.m_dailyRate, doc.m_rateKind))
        return false;
    doc.m_allLevels = dialog.m_allLevels;
    doc.m_firstStatusFlag = dialog.m_firstStatusFlag;
    doc.m_secondStatusFlag = dialog.m_secondStatusFlag;
    doc.m_skipZero = dialog.m_skipZero;
    return true;
}

// Without an open session the clock's year stands in, so the parameters still get a usable year.
QString DataFileYear() {
    CSystemApp* app = AfxGetApp();
    if (app && app->GetSession().IsOpen()) return QString::number(app->GetSession().GetYear());
    return QString::number(platform::io::Now().date().year());
}

// CQvxmView3::FillNoteText finds six of these notes by the name in the fourth field (账户代码, 账户名称,
// 利率名称, 利率, 计息方法, 时间). A name changed here must be changed there too, or the note keeps its
// placeholder text.
constexpr FormDefaultNote kInterestNotes[] = {
    {0, 0, 0, u"账户代码前导", u"账户代码："},
    {0, 0, 9, u"账户代码", u"系统生成"},
    {0, 1, 0, u"账户名称前导", u"账户名称："},
    {0, 1, 9, u"账户名称", u"系统生成"},
    {0, 2, 0, u"利率名称", u"系统生成"},
    {0, 2, 9, u"利率", u"系统生成"},
    {0, 3, 0, u"计息方法前导", u"计息方法："},
    {0, 3, 9, u"计息方法", u"系统生成"},
    {0, 3, 38, u"时间", u"系统生成"},
    {0, 3, 88, u"页码", u"第 #pp 页"},
    {0, 3, 89, u"套打页码", u"#pp"},
    {1, 0, 0, u"主管前导", u"会计主管："},
    {1, 0, 10, u"主管名", u"系统生成"},
    {1, 0, 80, u"制表员前导", u"制表："},
    {1, 0, 88, u"操作员", u""},
};

// Only an exact zero becomes an empty text. The posting reads such a blank amount as zero and
// passes over it.
QString AmountText(double value) {
    if (value == 0) return QString();
    return FormatNumber(value, 0, 2, 2).remove(u',');
}

}  // namespace

// Passing an empty function brings the real dialog back.
void CQvxmDoc3::SetQueryDialog(QueryDialog dialog) {
    InterestQueryDialog() = std::move(dialog);
}

// Each step to the out box is tested for null, so the document can also be set up without an
// application object or main frame.
void CQvxmDoc3::InitParameters() {
    if (CSystemApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CQvMainFrm*>(app->GetMainFrame()))
            if (COutBox* box = frame->GetOutBox()) box->hide();
    // FillRows writes three cells behind the shown columns, so this count has to be in place
    // before rows are made.
    m_nExtraColumns = kExtraCells;
    const QString year = DataFileYear();
    // A list of any other length is dropped as a whole, since its positions could no longer be
    // relied on. The defaults are a full year, no account, a daily rate of 0.3, debit direction,
    // thirty-day months and the second status flag on.
    if (m_params.GetSize() != kParamCount) {
        m_params.RemoveAll();
        for (const char* text :
             {"", "01", "01", "", "12", "31", "", "0.3", "1", "1", "0", "0", "0", "1", "0"})
            m_params.Add(QString::fromLatin1(text));
    }
    // With a data file of 2024 the default month and day texts give "20240101" to "20241231".
    m_params[0] = year;
    m_params[3] = year;
    m_startDate = m_params[0] + m_params[1] + m_params[2];
    m_endDate = m_params[3] + m_params[4] + m_params[5];
    m_accountCode = m_params[6];
    m_dailyRate = TextToDouble(m_params[7]);
    m_rateKind = int(TextToDouble(m_params[10]));
    // From here on the index order is the one QueryConditions writes: direction 8, month method 9,
    // rate kind 10, then the depth and the three flags at 11 to 14.
    m_debitDirection = m_params[8].toInt();
    m_thirtyDayMonths = m_params[9].toInt();
    m_allLevels = m_params[11].toInt();
    m_firstStatusFlag = m_params[12].toInt();
    m_secondStatusFlag = m_params[13].toInt();
    m_skipZero = m_params[14].toInt();
}

void CQvxmDoc3::BuildDefaultTitle(CFormStructure& layout) {
    layout.m_sTitle = QStringLiteral("利息计算表");
    layout.m_nOpen = 0;
    layout.m_nTopNum = 1;
}

void CQvxmDoc3::BuildDefaultColumns(CFormStructure& layout) {
    constexpr FormDefaultColumn columns[] = {{2, u"账户代码/CLASSNOSTRING/LEFT", 1414, 0, 0},
                                             {103, u"账户名称/MDBSTRING/LEFT", 4550, 0, 0},
                                             {120, u"积    数/NUMBER/RIGHT", 1515, 2, 2},
                                             {121, u"利    息/NUMBER/RIGHT", 1515, 2, 2}};
    SetDefaultColumns(layout, columns);
}

int CQvxmDoc3::GetColumnVisibility(CFormStructure& layout, int column) {
    return layout.m_columns[column].FieldId() == kCodeField ? 1 : 2;
}

void CQvxmDoc3::BuildDefaultNotes(CFormStructure& layout) {
    SetDefaultNotes(layout, kInterestNotes);
}

// The open mode is not looked at, so the question is asked on every call. A cancelled query leaves
// the saved parameters as they were.
bool CQvxmDoc3::QueryConditions(int) {
    // The conditional gives a temporary function object, and binding it to the reference keeps it
    // alive until the method ends.
    const QueryDialog& dialog =
        InterestQueryDialog() ? InterestQueryDialog() : QueryDialog(RunInterestQueryDialog);
    if (!dialog(*this)) return false;
    m_params.RemoveAll();
    m_params.Add(m_startDate.left(4));
    // The date is cut by position: "20240315" is stored as "2024", "03" and "15".
    m_params.Add(m_startDate.mid(4, 2));
    m_params.Add(m_startDate.right(2));
    m_params.Add(m_endDate.left(4));
    m_params.Add(m_endDate.mid(4, 2));
    m_params.Add(m_endDate.right(2));
    m_params.Add(m_accountCode);
    m_params.Add(FormatNumber(m_dailyRate, 0, 0, 6).remove(u','));
    // The order in this list fixes parameters 8 to 14 and must match the indexes in
    // InitParameters.
    for (int value : {m_debitDirection, m_thirtyDayMonths, m_rateKind, m_allLevels,
                      m_firstStatusFlag, m_secondStatusFlag, m_skipZero})
        m_params.Add(QString::number(value));
    return true;
}

void CQvxmDoc3::LoadRows() {
    FillRows();
}

// Rebuilds the rows from nothing on each call, so it can be repeated after any change of a
// condition. It leaves plain amount texts; the view's Refresh runs the formulas and the number
// formatting after it.
void CQvxmDoc3::FillRows() {
    CWaitPopup wait;
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    InterestRowArray results;
    // A scope of one or two accounts is done before a progress bar would be seen.
    ProgressPopupSteps popup(2);
    ComputeInterestRows(m_accountCode, m_startDate, m_endDate, m_dailyRate, m_debitDirection,
                        m_thirtyDayMonths, m_allLevels, m_firstStatusFlag, m_secondStatusFlag,
                        m_skipZero, results, *m_pDatabase, EntryTable(), popup.Steps());
    popup.Hide();
    // Cleared first, so that a listing without a chosen account, or with a code that is not found,
    // shows no name left over from the scope before.
    m_accountName.clear();
    if (!m_accountCode.isEmpty()) {
        CZwSubt account(IsGeneralLedger() ? 1 : 0);
        account.SetCode(m_accountCode);
        if (account.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false) > 0)
            m_accountName = account.Name();
    }
    // An index below zero means that the user's layout does not show the column; each is tested
    // before a cell is written.
    const int code = GetShownColumnIndex(kCodeField);
    const int name = GetShownColumnIndex(kNameField);
    const int product = GetShownColumnIndex(kProductField);
    const int interest = GetShownColumnIndex(kInterestField);
    for (int i = 0; i < results.GetSize(); ++i) {
        const InterestRow& result = results[i];
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        if (code >= 0) row[code] = result.code;
        if (name >= 0) row[name] = result.name;
        // The extra cells are filled whether or not their columns are shown. The view draws the
        // name from the first one when the name column is hidden.
        row[m_nShownColumns] = result.name;
        row[m_nShownColumns + 1] = AmountText(result.product);
        row[m_nShownColumns + 2] = AmountText(result.interest);
        if (product >= 0) row[product] = row[m_nShownColumns + 1];
        if (interest >= 0) row[interest] = row[m_nShownColumns + 2];
        m_rows.Add(row);
        m_rowFlags.Add(flags);
    }
    // An empty result still gets one row. Its code is blank, which the view takes as no account
    // and the posting skips.
    if (results.GetSize() == 0) AppendBlankRow();
}

void InstallInterestTable() {
    // Both ledgers show it: the general ledger's template and the single-entry ledger's.
    for (int number : {CQvxmDoc3::kTemplateNo, CQvxmDoc3::kSingleEntryTemplateNo})
        InstallDocument(
            number, [] { return new CQvxmDoc3; }, [] { return new CQvxmView3; });
}
