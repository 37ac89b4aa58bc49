/*
 * Builds a table of account balances in which a row has the closing balance and, in the turnover
 * form, the opening balance and the debit and credit turnover too. The path starts at
 * InitParameters, which turns nine saved texts into the query fields; QueryConditions lets the
 * user change them and saves them again. LoadRows then lists the accounts, queries their sums,
 * derives the form number from the result and loads that form's layout before FillBalanceRows
 * writes the cells. The form number in m_entry.nForm is the state shared by the builders of
 * columns and head cells, so it has to be set before a layout is built. The two Move methods
 * change just the current account code; new rows appear after LoadRows runs again.
 */
#include "books/balances/ZwFaShengEDoc.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "books/balances/BalanceQueryDlg.h"
#include "books/balances/ZwFaShengEView.h"
#include "books/queries/BalanceAccounts.h"
#include "books/queries/BookRow.h"
#include "core/catalog/QvDataArray.h"
#include "core/months/BusinessMonths.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextHelpers.h"
#include "forms/templates/InstalledDocuments.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/io/Clock.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/dialogs/CWaitPopup.h"

namespace {

// Two dates, the account code, the level and five flags. InitParameters and StoreParameters both
// depend on this count and on the same order.
constexpr int kBalanceParamCount = 9;

// A function-local static, so it exists from the first call on, whatever the order of static
// initialisation. It stays empty until SetQueryDialog fills it, and an empty one selects the
// built-in dialog.
CZwFaShengEDoc::QueryDialog& BalanceQueryDialog() {
    static CZwFaShengEDoc::QueryDialog dialog;
    return dialog;
}

bool RunBalanceQueryDialog(CZwFaShengEDoc& doc) {
    // The dialog asks for the balance table, the document keeps the turnover flag, so the value is
    // inverted on the way in and again on the way out.
    CBalanceQueryDlg dialog(doc.IsGeneralLedger() ? 1 : 0, *doc.m_pDatabase, doc.m_startDate,
                            doc.m_endDate, doc.m_accountCode, doc.m_levelMode, doc.m_withUnreviewed,
                            doc.m_withOwnAccountRows, doc.m_dropZeroBalance, doc.m_dropZeroTurnover,
                            doc.m_withTurnover ? 0 : 1);
    // On cancel the document's fields are left as they were, because they are written only below
    // this line.
    if (dialog.DoModal() != platform::app::IDOK) return false;
    doc.m_startDate = dialog.m_startDate;
    doc.m_endDate = dialog.m_endDate;
    doc.m_accountCode = dialog.m_accountCode;
    doc.m_levelMode = dialog.m_levelText;
    doc.m_withUnreviewed = dialog.m_includeFlag;
    doc.m_withOwnAccountRows = dialog.m_ownSideFlag;
    doc.m_dropZeroBalance = dialog.m_dropZeroBalance;
    doc.m_dropZeroTurnover = dialog.m_dropZeroTurnover;
    doc.m_withTurnover = dialog.m_balanceTable ? 0 : 1;
    return true;
}

// One default column. The two flags are filters on the form number; a column with both set needs
// an odd form of 4 or more.
struct BalanceColumn {
    int field;
    const char16_t* definition;
    int widths;
    int less, more;
    bool turnover;  // only when the form number is odd
    bool quantity;  // only when the form number is 4 or more
};

// The order here is the default order on screen, and it keeps the fields of one group side by
// side, which the joined head cells need. Form 0 gets fields 2, 3, 25 and 26; form 1 adds 4, 20,
// 23 and 24; form 5 takes the whole table.
constexpr BalanceColumn kBalanceColumns[] = {
    {2, u"账户代码/CLASSNOSTRING/LEFT", 1414, 0, 0, false, false},
    {3, u"账户名称/MDBSTRING/LEFT", 4040, 0, 0, false, false},
    {4, u"期初余额方向/STRING/MID", 202, 0, 0, true, false},
    {30, u"期初数量/NUMBER/RIGHT", 808, 0, 4, true, true},
    {40, u"期初单价/NUMBER/RIGHT", 1010, 2, 4, true, true},
    {20, u"期初余额/NUMBER/RIGHT", 1212, 2, 2, true, false},
    {33, u"借方数量发生数/NUMBER/RIGHT", 707, 0, 4, true, true},
    {43, u"借发生额单价/NUMBER/RIGHT", 909, 2, 4, true, true},
    {23, u"借方发生额/NUMBER/RIGHT", 1010, 2, 2, true, false},
    {34, u"贷方数量发生数/NUMBER/RIGHT", 707, 0, 4, true, true},
    {44, u"贷发生额单价/NUMBER/RIGHT", 909, 2, 4, true, true},
    {24, u"贷方发生额/NUMBER/RIGHT", 1010, 2, 2, true, false},
    {25, u"期末余额方向/STRING/MID", 202, 0, 0, false, false},
    {36, u"期末数量/NUMBER/RIGHT", 808, 0, 4, false, true},
    {46, u"期末单价/NUMBER/RIGHT", 1010, 2, 4, false, true},
    {26, u"期末余额/NUMBER/RIGHT", 1212, 2, 2, false, false},
};

constexpr FormDefaultNote kBalanceNotes[] = {
    {0, 0, 1, u"账户代码前导", u"账户代码："}, {0, 0, 10, u"账户代码", u"系统生成"},
    {0, 1, 1, u"账户名称前导", u"账户名称："}, {0, 1, 10, u"账户名称", u"系统生成"},
    {0, 1, 40, u"日期", u"系统生成"},          {0, 1, 85, u"页码", u"第 #pp 页"},
    {0, 1, 86, u"套打页码", u"#pp"},           {1, 0, 0, u"主管前导", u"会计主管："},
    {1, 0, 10, u"主管名", u"系统生成"},        {1, 0, 80, u"制表员前导", u"制表："},
    {1, 0, 88, u"操作员(制表)", u""},
};

// The twelve number columns in the order of the sums they show: opening quantity, price, amount;
// debit; credit; closing.
constexpr int kNumberFields[12] = {30, 40, 20, 33, 43, 23, 34, 44, 24, 36, 46, 26};

// Zero gives an empty cell instead of "0", and the grouping commas are taken out of the formatted
// text.
QString NumberText(double value, int minDecimals, int maxDecimals) {
    if (value == 0) return QString();
    return FormatNumber(value, 0, minDecimals, maxDecimals).remove(u',');
}

}  // namespace

// The replacement holds for every document of the process. Passing an empty function brings the
// built-in dialog back.
void CZwFaShengEDoc::SetQueryDialog(QueryDialog dialog) {
    BalanceQueryDialog() = std::move(dialog);
}

void CZwFaShengEDoc::InitParameters() {
    if (CSystemApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CQvMainFrm*>(app->GetMainFrame()))
            if (COutBox* box = frame->GetOutBox()) box->hide();
    // FillBalanceRows writes five cells behind the shown columns, so the count must be set before
    // rows are made.
    m_nExtraColumns = kExtraCells;
    // Any other number of saved parameters is discarded as a whole and replaced by defaults: the
    // current month's dates, no account, next level, own account rows on and the remaining flags
    // off.
    if (m_params.GetSize() != kBalanceParamCount) {
        const int month = platform::io::Now().date().month();
        m_params.RemoveAll();
        m_params.Add(GetBusinessMonthDateText(*m_pDatabase, month, false));
        m_params.Add(GetBusinessMonthDateText(*m_pDatabase, month, true));
        for (const char* text : {"", "1", "0", "1", "0", "0", "0"})
            m_params.Add(QString::fromLatin1(text));
    }
    CSystemApp* app = AfxGetApp();
    // With an open session its year wins; otherwise the year of the stored start date is used for
    // both dates.
    const QString year = app && app->GetSession().IsOpen()
                             ? QString::number(app->GetSession().GetYear())
                             : m_params[0].left(4);
    // Only the year is exchanged, month and day stay: a stored "20230401" opened in the year 2024
    // becomes "20240401".
    m_startDate = year + m_params[0].mid(4);
    m_endDate = year + m_params[1].mid(4);
    m_accountCode = m_params[2];
    m_levelMode = m_params[3];
    m_withUnreviewed = m_params[4].toInt();
    m_withOwnAccountRows = m_params[5].toInt();
    m_dropZeroBalance = m_params[6].toInt();
    m_dropZeroTurnover = m_params[7].toInt();
    m_withTurnover = m_params[8].toInt();
}

// The order written here is the one InitParameters reads back by index, so a new parameter must be
// added in both places and in kBalanceParamCount.
void CZwFaShengEDoc::StoreParameters() {
    m_params.RemoveAll();
    for (const QString& text : {m_startDate, m_endDate, m_accountCode, m_levelMode})
        m_params.Add(text);
    for (int flag : {m_withUnreviewed, m_withOwnAccountRows, m_dropZeroBalance, m_dropZeroTurnover,
                     m_withTurnover})
        m_params.Add(QString::number(flag));
}

void CZwFaShengEDoc::BuildDefaultTitle(CFormStructure& layout) {
    layout.m_sTitle = QStringLiteral("账户余额及发生额表");
    layout.m_nOpen = 0;
    layout.m_nTopNum = 2;
}

void CZwFaShengEDoc::BuildDefaultColumns(CFormStructure& layout) {
    const int form = FormNumber();
    const bool turnover = form % 2 == 1;
    const bool quantity = form >= 4;
    layout.m_columns.RemoveAll();
    for (const BalanceColumn& column : kBalanceColumns) {
        if ((column.turnover && !turnover) || (column.quantity && !quantity)) continue;
        // The column type is the field number plus 100, so field 20 becomes 120. Exceptions are
        // the code, which stays 2, and the name, which is 3 in the turnover forms and 103 in the
        // others.
        int type = column.field + 100;
        if (column.field == 2) type = 2;
        if (column.field == 3 && turnover) type = 3;
        FormColumnRecord record;
        record.Set(type, column.widths, column.less, column.more,
                   QString::fromUtf16(column.definition));
        layout.m_columns.Add(record);
    }
    NormalizeColumns(layout);
}

int CZwFaShengEDoc::GetColumnVisibility(CFormStructure& layout, int column) {
    return layout.m_columns[column].FieldId() == 2 ? 1 : 2;
}

void CZwFaShengEDoc::BuildDefaultNotes(CFormStructure& layout) {
    SetDefaultNotes(layout, kBalanceNotes);
}

void CZwFaShengEDoc::BuildDefaultHeadCells(CFormStructure& layout) {
    layout.m_headCells.RemoveAll();
    const int f = FormNumber();
    // At least one head row is assumed. With the default two rows the caption takes row 1 and the
    // words below it take row 2; with three rows the words span rows 2 and 3.
    const int h = std::max(1, int(layout.m_nTopNum));
    const int upper = std::max(1, h / 2);
    const bool quantities = f >= 4;
    // Undoes the sum made in LoadRows: form 9 is 1 + 4 x 2, so kinds is 2 and the foreign currency
    // words are used; form 13 gives 3 and the combined words.
    const int kinds = f / 4;
    const QString quantityWord = kinds == 2   ? QStringLiteral("外币")
                                 : kinds == 3 ? QStringLiteral("数量或外币")
                                              : QStringLiteral("数量");
    const QString priceWord = kinds == 2   ? QStringLiteral("汇率")
                              : kinds == 3 ? QStringLiteral("单价或汇率")
                                           : QStringLiteral("单价");
    // Callers pass shown column indexes that start at 0, while head cells count columns from 1.
    const auto add = [&](int left, int top, int right, int bottom, const QString& text) {
        FormHeadCellRecord cell;
        cell.Set(left + 1, top, right + 1, bottom, text);
        layout.m_headCells.Add(cell);
    };
    // A group with its caption in the upper half and one word per column below it.
    const auto group = [&](const QString& caption, std::initializer_list<int> fields) {
        int first = 0;
        std::vector<int> ordered;
        // The user can hide or move columns. A joined caption is possible only over neighbours, so
        // otherwise the fields get separate head cells.
        if (!AreShownColumnsAdjacent(layout, first, ordered, fields)) {
            AddFieldHeadCells(layout, fields);
            return;
        }
        add(first, 1, first + int(ordered.size()) - 1, upper, caption);
        for (size_t i = 0; i < ordered.size(); ++i) {
            // The field number tells the kind of column: 4 and 25 are directions, 30 to 39
            // quantities, 40 and above prices, and what is left are amounts.
            const int field = ordered[i];
            const QString word = field == 4 || field == 25   ? QStringLiteral("向")
                                 : field >= 30 && field < 40 ? quantityWord
                                 : field >= 40               ? priceWord
                                                             : QStringLiteral("金额");
            add(first + int(i), upper + 1, first + int(i), h, word);
        }
    };

    const int code = GetShownColumnIndex(2, &layout);
    // When the name column is hidden, the code column alone carries the general account heading
    // over the full height.
    const int name = GetShownColumnIndex(3, &layout);
    if (name < 0 && code >= 0)
        add(code, 1, code, h, QStringLiteral("账    户"));
    else if (name >= 0)
        AddFieldHeadCells(layout, {2, 3});

    // Only odd forms have opening and turnover columns; the closing group further down is built
    // for both kinds.
    if (f % 2 == 1) {
        int first = 0;
        std::vector<int> ordered;
        if (!quantities) {
            if (AreShownColumnsAdjacent(layout, first, ordered, {4, 30, 40, 20}))
                add(first, 1, first + int(ordered.size()) - 1, h, QStringLiteral("期初余额"));
            else
                AddFieldHeadCells(layout, {4, 30, 40, 20});
            // The shared turnover caption needs both columns next to each other and a second head
            // row for the debit and credit words.
            if (AreShownColumnsAdjacent(layout, first, ordered, {23, 24}) && ordered.size() == 2 &&
                h > 1) {
                add(first, 1, first + 1, upper, QStringLiteral("发  生  额"));
                // The words follow the order on screen, so the heads stay right when the user has
                // swapped the two columns.
                add(first, upper + 1, first, h,
                    ordered[0] == 23 ? QStringLiteral("借方") : QStringLiteral("贷方"));
                add(first + 1, upper + 1, first + 1, h,
                    ordered[1] == 23 ? QStringLiteral("借方") : QStringLiteral("贷方"));
            } else {
                AddFieldHeadCells(layout, {23, 24});
            }
        } else {
            group(QStringLiteral("期初余额"), {4, 30, 40, 20});
            group(QStringLiteral("借方发生额"), {33, 43, 23});
            group(QStringLiteral("贷方发生额"), {34, 44, 24});
        }
    }
    int first = 0;
    std::vector<int> ordered;
    // A single closing column gets its own head cell, since a joined caption would not say which
    // of the closing values it shows.
    if (AreShownColumnsAdjacent(layout, first, ordered, {25, 36, 46, 26}) && ordered.size() > 1) {
        if (quantities)
            group(QStringLiteral("期末余额"), {25, 36, 46, 26});
        else
            add(first, 1, first + int(ordered.size()) - 1, h, QStringLiteral("期末余额"));
    } else {
        AddFieldHeadCells(layout, {25, 36, 46, 26});
    }
}

bool CZwFaShengEDoc::QueryConditions(int) {
    const QueryDialog& dialog =
        BalanceQueryDialog() ? BalanceQueryDialog() : QueryDialog(RunBalanceQueryDialog);
    // A cancelled query returns before StoreParameters, so the saved parameters keep their
    // previous values.
    if (!dialog(*this)) return false;
    StoreParameters();
    return true;
}

void CZwFaShengEDoc::OnCloseDocument() {
    // The layout follows the data; the query parameters belong to the form of the template.
    m_entry.nForm = 0;
    CQvDoc::OnCloseDocument();
}

// Order matters here: the sums decide the account kinds, the kinds decide the form, and the form
// decides the column positions that FillBalanceRows looks up.
void CZwFaShengEDoc::LoadRows() {
    CQvDataArray accounts;
    LoadBalanceAccounts(IsGeneralLedger(), m_accountCode, m_levelMode == u"0", *m_pDatabase,
                        accounts);

    AccountSumsOptions options;
    options.withUnreviewed = m_withUnreviewed;
    options.withOwnAccountRows = m_withOwnAccountRows;
    options.dropZeroBalance = m_dropZeroBalance;
    options.dropZeroTurnover = m_dropZeroTurnover;
    options.accountCode = m_accountCode;
    options.startDate = m_startDate;
    options.endDate = m_endDate;
    const AccountSumsResult result =
        BookRow(IsGeneralLedger() ? QStringLiteral("P0") : QStringLiteral("PX"))
            .QueryAccountSums(options, *m_pDatabase, accounts);
    m_accountKinds = result.accountKinds;
    // Codes and names are read from the account list after the query has worked on it, because
    // FillBalanceRows pairs them with the sums by index.
    CTextArray codes;
    CTextArray names;
    for (int i = 0; i < accounts.GetSize(); ++i) {
        codes.Add(accounts[i].m_textValues.GetAt(CZwSubt::kKno));
        names.Add(accounts[i].m_textValues.GetAt(CZwSubt::kNa));
    }
    // Turnover with account kinds 2 gives 1 + 4 x 2 = 9. The layout is reloaded only when the
    // number changes, and nForm is set first because the builders read it through FormNumber.
    const int form = m_withTurnover + 4 * m_accountKinds;
    if (form != m_entry.nForm) {
        m_entry.nForm = form;
        LoadFormDefinition();
    }
    // Cleared first, so the name is empty at the top of the chart and when the code is not found.
    m_accountName.clear();
    if (!m_accountCode.isEmpty()) {
        CZwSubt account(IsGeneralLedger() ? 1 : 0);
        account.SetCode(m_accountCode);
        if (account.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false) > 0)
            m_accountName = account.Name();
    }
    FillBalanceRows(codes, names, result.sums);
}

// Needs one name and one sums entry for every code, in the same order. A column index below 0
// means that the column is hidden, and its cell is skipped.
void CZwFaShengEDoc::FillBalanceRows(const CTextArray& codes, const CTextArray& names,
                                     const std::vector<AccountSums>& sums) {
    CWaitPopup wait;
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    int numberPositions[12];
    for (int k = 0; k < 12; ++k) numberPositions[k] = GetShownColumnIndex(kNumberFields[k]);
    const int codePosition = GetShownColumnIndex(2);
    const int namePosition = GetShownColumnIndex(3);
    const int openingDirection = GetShownColumnIndex(4);
    const int closingDirection = GetShownColumnIndex(25);
    // Returns 0, which is shown as an empty cell, when the quantity is practically zero or when
    // amount and quantity have opposite signs: -300 / -10 gives 30, but -300 / 10 gives 0.
    const auto price = [](double amount, double quantity) {
        if (std::fabs(quantity) <= 0.00001) return 0.0;
        const double value = amount / quantity;
        return value < -0.00001 ? 0.0 : value;
    };
    // Gives 1 for debit, -1 for credit and 0 for neither. The amount decides; the quantity counts
    // only when the amount is within 0.00001 of zero.
    const auto signOf = [](double amount, double quantity) {
        if (amount > 0.00001) return 1;
        if (amount < -0.00001) return -1;
        if (quantity > 0.00001) return 1;
        if (quantity < -0.00001) return -1;
        return 0;
    };
    for (int m = 0; m < codes.GetSize(); ++m) {
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        if (codePosition >= 0) row[codePosition] = codes.GetAt(m);
        // A hidden name goes to the first extra cell, so it is still available from the row.
        if (namePosition >= 0)
            row[namePosition] = names.GetAt(m);
        else
            row[m_nShownColumns] = names.GetAt(m);
        const AccountSums& account = sums[size_t(m)];
        const double debit = account.debit, debitQuantity = account.debitQuantity;
        const double credit = account.credit, creditQuantity = account.creditQuantity;
        double closing = account.balance, closingQuantity = account.balanceQuantity;
        // Debit counts as positive, so the opening balance is found by undoing the turnover:
        // closing 500 with debit 300 and credit 100 gives 500 + 100 - 300 = 300.
        double opening = closing + credit - debit;
        double openingQuantity = closingQuantity + creditQuantity - debitQuantity;
        const double openingPrice = price(opening, openingQuantity);
        const double debitPrice = price(debit, debitQuantity);
        const double creditPrice = price(credit, creditQuantity);
        const double closingPrice = price(closing, closingQuantity);
        // The extra cells must be written before the loop below removes the signs. A closing
        // balance of -250 is kept here as "-250.00" while the column shows 250 with the credit
        // word.
        row[m_nShownColumns + 1] = QString::asprintf("%.2f", opening);
        row[m_nShownColumns + 2] = QString::asprintf("%.2f", closing);
        row[m_nShownColumns + 3] = QString::asprintf("%.4f", openingQuantity);
        row[m_nShownColumns + 4] = QString::asprintf("%.4f", closingQuantity);
        // The tuples hold pointers, so the loop changes the local opening and closing values
        // themselves, and the number cells below are filled from the changed ones.
        for (const auto& [direction, amount, quantity] :
             {std::tuple{openingDirection, &opening, &openingQuantity},
              std::tuple{closingDirection, &closing, &closingQuantity}}) {
            // With the direction column hidden the factor is 1 and the minus sign stays visible,
            // as nothing else would show the side. A sign of 0 turns a tiny rounding remainder
            // into a true zero, which NumberText leaves blank. The quantity takes the amount's
            // sign: -100 with quantity 5 becomes 100 and -5.
            const int sign = direction < 0 ? 1 : signOf(*amount, *quantity);
            *amount *= sign;
            *quantity *= sign;
            if (direction >= 0)
                row[direction] = sign == 1    ? QStringLiteral("借")
                                 : sign == -1 ? QStringLiteral("贷")
                                              : QString();
        }
        // Must keep the order of kNumberFields, and within each group quantity, price, amount,
        // because the loop finds the kind of value from the position.
        const double values[12] = {openingQuantity, openingPrice,    opening,        debitQuantity,
                                   debitPrice,      debit,           creditQuantity, creditPrice,
                                   credit,          closingQuantity, closingPrice,   closing};
        for (int k = 0; k < 12; ++k) {
            if (numberPositions[k] < 0) continue;
            // Position 5, for instance, is the debit amount, as 5 % 3 is 2. Amounts get up to 2
            // decimals, prices up to 4 and quantities 2 to 4.
            const bool amount = k % 3 == 2;
            const bool quantity = k % 3 == 0;
            row[numberPositions[k]] = NumberText(values[k], quantity ? 2 : 0, amount ? 2 : 4);
        }
        m_rows.Add(row);
        m_rowFlags.Add(flags);
    }
}

// `previous` is set even when the result is false. Without apply the call only asks whether a step
// up is possible and leaves the current account alone.
bool CZwFaShengEDoc::MoveToParentAccount(QString& previous, bool apply) {
    previous = m_accountCode;
    if (m_accountCode.isEmpty()) return false;
    if (apply) m_accountCode = GetParentCode(m_accountCode, u'-');
    return true;
}

bool CZwFaShengEDoc::MoveToSubAccount(const QString& code, bool apply) {
    if (code.isEmpty()) return false;
    CZwSubt account(IsGeneralLedger() ? 1 : 0);
    account.SetCode(code);
    // The subtree condition also finds the account itself, so a count of 1 means that it has no
    // sub-accounts; an account with two of them gives 3. The current account then stays unchanged.
    if (account.LoadFirst(*m_pDatabase, CQvData::kWhereSubtree, false) <= 1) return false;
    if (apply) m_accountCode = code;
    return true;
}

// Both template numbers get the same factories, so the ledger is not fixed here; the document
// tells it from m_nModule, where every value but 2 counts as the general ledger.
void InstallBalancesTable() {
    // Both ledgers show it: the general ledger's template and the single-entry ledger's.
    for (int number : {CZwFaShengEDoc::kTemplateNo, CZwFaShengEDoc::kSingleEntryTemplateNo})
        InstallDocument(
            number, [] { return new CZwFaShengEDoc; }, [] { return new CZwFaShengEView; });
}
