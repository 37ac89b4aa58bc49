/*
 * Shows settlements that match the stored filters and, on OK, hands back the numbers of the
 * selected ones that have no voucher. The constructor takes over the filter texts and builds the
 * controls; OnInitDialog then makes the columns, loads the rows and sets the filter boxes. After
 * that a changed filter is stored first and Refresh is called next, which turns the stored filters
 * into one SQL condition and rebuilds the list. The list's menu commands act through the dialog,
 * and m_headers keeps the records behind the rows so that the list can look one up by row number.
 */
#include "business/choosers/SettlementListDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/BusinessCommands.h"
#include "business/choosers/ChooserFilters.h"
#include "business/customers/Frd.h"
#include "business/customers/dialogs/CustomerDlgs.h"
#include "business/documents/VoucherLink.h"
#include "core/catalog/CatalogSql.h"
#include "core/catalog/CodeCondition.h"
#include "platform/db/SqlText.h"
#include "shell/operators/OperatorRecord.h"
#include "ui/dialogs/DropDownList.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using namespace ui;
using platform::db::QuoteText;

namespace {

// Joins TT and Cer with an underscore, so "A" and "0012" show as "A_0012". An empty TT gives an
// empty text whatever Cer holds, and OnOK takes exactly that empty text as the sign of a
// settlement without voucher.
QString VoucherText(const SettlementHeaderRecord& header) {
    return header.TT.isEmpty() ? QString() : header.TT + QLatin1Char('_') + header.Cer;
}

}  // namespace

// --- The list ----------------------------------------------------------------------------------

CSettlementListCtrl::CSettlementListCtrl(CSettlementListDlg* dialog)
    : CQvListCtrl(dialog), m_dialog(dialog) {
    ListCommands().On(business::ID_SHOW_BOOKED,
                      [this] { m_dialog->ToggleVoucherFilter(CSettlementListDlg::kBooked); });
    ListCommands().On(business::ID_SHOW_UNBOOKED,
                      [this] { m_dialog->ToggleVoucherFilter(CSettlementListDlg::kUnbooked); });
    ListCommands().On(business::ID_SHOW_SAME_VOUCHER, [this] { m_dialog->ShowSameVoucher(); });
}

void CSettlementListCtrl::CustomizeContextMenu(QMenu& menu) {
    InsertMenuCommand(menu, ID_EDIT_CUT, business::ID_SHOW_BOOKED,
                      QStringLiteral("显示已作会计凭证的单据"))
        ->setCheckable(true);
    InsertMenuCommand(menu, ID_EDIT_CUT, business::ID_SHOW_UNBOOKED,
                      QStringLiteral("显示未作会计凭证的单据"))
        ->setCheckable(true);
    InsertMenuCommand(menu, ID_EDIT_CUT, business::ID_SHOW_SAME_VOUCHER,
                      QStringLiteral("显示与选项有相同会计证号的单据"));
    // The insertions above name ID_EDIT_CUT as their place in the menu, so cut may go only after
    // they are done.
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_LIST_NEW, ID_LIST_MODIFY})
        RemoveMenuCommand(menu, id);
    // The check marks follow the filter each time the menu shows.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this, &menu] {
        if (QAction* booked = FindMenuCommand(menu, business::ID_SHOW_BOOKED))
            booked->setChecked(m_dialog->GetVoucherFilter() == CSettlementListDlg::kBooked);
        if (QAction* unbooked = FindMenuCommand(menu, business::ID_SHOW_UNBOOKED))
            unbooked->setChecked(m_dialog->GetVoucherFilter() == CSettlementListDlg::kUnbooked);
    });
}

bool CSettlementListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ID_LIST_OPEN:
        case business::ID_SHOW_BOOKED:
        case business::ID_SHOW_UNBOOKED:
            return true;
        // One selected row needs a non-blank Op3 in its record. With several rows the command is
        // on without that test, and ShowSameVoucher works from the first selected one.
        case business::ID_SHOW_SAME_VOUCHER: {
            const int selected = GetSelectedCount();
            if (selected > 1) return true;
            return selected == 1 &&
                   !m_dialog->m_headers.value(GetFirstSelected()).Op3.trimmed().isEmpty();
        }
        default:
            return false;  // delete, cut, copy, paste, new and modify: choosing only
    }
}

void CSettlementListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {m_dialog->m_nIconId};
}

// Opening a row counts as the dialog's OK, so it passes the same voucher test as the button.
void CSettlementListCtrl::OnOpen() {
    OnOpenParentOK();
}

// --- The dialog --------------------------------------------------------------------------------

CSettlementListDlg::CSettlementListDlg(int type, const QStringList& filters, const QString& title,
                                       unsigned iconId, platform::db::Database* database,
                                       QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_nYw(((type % 6) + 6) % 6),
      m_pDatabase(database),
      m_nIconId(iconId),
      m_list(WithId(new CSettlementListCtrl(this), kListId)),
      m_monthBox(WithId(new DropDownList(this), kMonthId)),
      m_operatorBox(WithId(new DropDownList(this), kOperatorId)),
      m_customerText(WithId(new QLabel(this), kCustomerTextId)) {
    setWindowTitle(title);
    m_sLastSettlement = filters.value(0);
    // A month that is no number of 1 to 12 reads as all months: the shown entry and the
    // filter must agree.
    m_nMonth = choosers::MonthOfFilter(filters.value(1));
    m_sMonth = choosers::MonthFilterText(m_nMonth);
    // A filter remembered with the separator and more behind the number is the number alone.
    m_sOperator = OperatorNumberOfEntry(filters.value(2));
    // Texts other than "1" and "2" mean no voucher filter. GetFilters writes the state as 0, 1 or
    // 2, so its output can be passed back in here unchanged.
    const QString state = filters.value(4).trimmed();
    m_nVoucherFilter = state == QLatin1String("1")   ? kBooked
                       : state == QLatin1String("2") ? kUnbooked
                                                     : kAll;
    // This already queries the database and writes to m_customerText, so both must be set by the
    // initializer list before the body runs.
    SetCustomer(filters.value(3));

    auto* layout = new QVBoxLayout(this);
    auto* filtersRow = new QHBoxLayout;
    filtersRow->addWidget(new QLabel(QStringLiteral("&M月份"), this));
    filtersRow->addWidget(m_monthBox);
    filtersRow->addWidget(new QLabel(QStringLiteral("&D操作"), this));
    filtersRow->addWidget(m_operatorBox);
    filtersRow->addWidget(new QLabel(QStringLiteral("&F客户"), this));
    m_customerText->setMinimumWidth(140);
    filtersRow->addWidget(m_customerText, 1);
    filtersRow->addWidget(
        WithId(new QPushButton(QStringLiteral("浏览客户"), this), kBrowseCustomerId));
    layout->addLayout(filtersRow);
    m_list->setMinimumSize(560, 260);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(WithId(new QPushButton(QStringLiteral("打开(&S)"), this), 1));
    buttons->addWidget(WithId(new QPushButton(QStringLiteral("关闭(&X)"), this), 2));
    layout->addLayout(buttons);
    m_bEnterMovesFocus = false;

    choosers::FillMonths(m_monthBox);
    connect(m_monthBox, &DropDownList::closedUp, this, [this] { OnMonthChosen(); });
    connect(m_operatorBox, &DropDownList::closedUp, this, [this] { OnOperatorChosen(); });
    connect(GetDlgItemAs<QPushButton>(kBrowseCustomerId), &QPushButton::clicked, this,
            [this] { BrowseCustomers(); });
}

void CSettlementListDlg::SetCustomer(const QString& code) {
    // m_nYw lies in 0 to 5 whatever type the caller passed, because the constructor folds it: 8
    // becomes 2, and -1 becomes 5.
    CFrd customer(QString::number(m_nYw), code.trimmed());
    bool found = false;
    // A blank code skips the query. After an engine error found is still false, so a failed lookup
    // ends like an unknown code.
    if (!code.trimmed().isEmpty())
        ui::StopOnEngineError(
            [&] { found = customer.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false) > 0; });
    // The filter takes the code from the loaded record, not the text passed in. Without a record
    // both code and label are cleared, so the list then covers all customers and the label never
    // shows a customer that is not filtered on.
    if (found) {
        m_sCustomer = customer.Code();
        m_customerText->setText(customer.Code() + QLatin1Char(' ') + customer.Name());
    } else {
        m_sCustomer.clear();
        m_customerText->clear();
    }
}

QStringList CSettlementListDlg::GetFilters() const {
    return {m_sLastSettlement, m_sMonth, m_sOperator, m_sCustomer,
            QString::number(int(m_nVoucherFilter))};
}

bool CSettlementListDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_list->InitList();
    m_list->AddExtendedStyle(ListControl::kGridLines | ListControl::kFullRowSelect);
    // The column order is relied on elsewhere: ShowSameVoucher and OnOK read the settlement number
    // from column 0, and OnOK reads the voucher text from column 5.
    m_list->InsertColumns(
        {QStringLiteral("流水号"), QStringLiteral("结算日"), QStringLiteral("结算客户"),
         QStringLiteral("操作员"), QStringLiteral("会计"), QStringLiteral("会计凭证")},
        {100, 120, 90, 70, 70, 100});
    Refresh();
    if (!m_sLastSettlement.isEmpty()) m_list->SelectItemByText(m_sLastSettlement);
    // The entry index is the month itself, with 0 for all months, so month 3 is entry 3.
    m_monthBox->setCurrentIndex(m_nMonth);
    ui::StopOnEngineError(
        [&] { choosers::FillOperatorCombo(m_operatorBox, m_sOperator, *m_pDatabase); });
    m_list->setFocus();
    return true;
}

// Each filter in use adds a part that begins with " And ", and an empty one adds nothing. Month
// "03" with operator "5" gives " And JTT='03' And Op2='5'". The result is a continuation for
// LoadSettlementHeaders, not a complete condition.
void CSettlementListDlg::Refresh() {
    m_list->DeleteAllItems();
    QString condition;
    if (!m_sMonth.isEmpty()) condition += " And JTT='" + QuoteText(m_sMonth) + "'";
    if (!m_sOperator.isEmpty()) condition += " And Op2='" + QuoteText(m_sOperator) + "'";
    if (!m_sCustomer.isEmpty())
        condition += " And " + CodeAndDescendants(QStringLiteral("FNO"), m_sCustomer).Inline();
    if (m_nVoucherFilter == kBooked) condition += " And " + WithVoucherSql();
    if (m_nVoucherFilter == kUnbooked) condition += " And " + WithoutVoucherSql();
    // The one-shot condition comes on top of the filters, so settlements of the same voucher that
    // the month, operator, customer or state filter excludes stay hidden.
    condition += m_sOnceCondition;
    // The rows are already gone at this point. A failed load must empty m_headers too, or the
    // records would no longer match the list.
    if (!ui::StopOnEngineError(
            [&] { LoadSettlementHeaders(m_nYw, condition, m_headers, *m_pDatabase); }))
        m_headers.clear();
    // Rows are appended in the order of m_headers, because IsCommandSupported finds a row's record
    // by its row number.
    for (const SettlementHeaderRecord& header : m_headers)
        m_list->AppendRow(
            {header.JNo, header.JT, header.FNo, header.Op2, header.Op3, VoucherText(header)}, 0);
}

void CSettlementListDlg::OnMonthChosen() {
    const int index = m_monthBox->currentIndex() < 0 ? 1 : m_monthBox->currentIndex();
    // Closing the box on the month already in force keeps the rows and their selection instead of
    // loading again.
    if (index == m_nMonth) return;
    m_nMonth = index;
    m_sMonth = choosers::MonthFilterText(index);
    Refresh();
}

void CSettlementListDlg::OnOperatorChosen() {
    // An entry can carry more text behind the operator number, so only the number is compared and
    // stored.
    const QString chosen = OperatorNumberOfEntry(m_operatorBox->currentText());
    if (chosen == m_sOperator) return;
    m_sOperator = chosen;
    Refresh();
}

void CSettlementListDlg::ToggleVoucherFilter(VoucherFilter filter) {
    // Choosing the state in force returns to all settlements; choosing the other one replaces it.
    // From kBooked, kBooked gives kAll and kUnbooked gives kUnbooked.
    m_nVoucherFilter = m_nVoucherFilter == filter ? kAll : filter;
    Refresh();
}

void CSettlementListDlg::ShowSameVoucher() {
    const int row = m_list->GetFirstSelected();
    if (row < 0) return;
    // The record is loaded into a local variable because Refresh below replaces the rows and
    // m_headers, while its number is still needed to select the settlement again.
    SettlementHeaderRecord header;
    int found = 0;
    ui::StopOnEngineError([&] {
        found = LoadSettlementHeader(header, m_nYw, m_list->GetItemText(row, 0), *m_pDatabase);
    });
    // Reached both when the settlement no longer exists and when the load failed; the list stays
    // as it was.
    if (found == 0) return;
    // Both texts go into a single arg call, which replaces the markers in one pass, so a "%2"
    // inside TT would not be taken for a marker.
    m_sOnceCondition = QStringLiteral(" And TT='%1' And CER='%2'")
                           .arg(QuoteText(header.TT), QuoteText(header.Cer));
    Refresh();
    m_list->SelectItemByText(header.JNo);
    // Cleared at once, so that the next Refresh lists by the filters alone again.
    m_sOnceCondition.clear();
}

void CSettlementListDlg::BrowseCustomers() {
    CCustomerListDlg browser(m_pDatabase, 2, m_nYw, m_sCustomer, this);
    if (browser.DoModal() != platform::app::IDOK) return;
    // Cancelling or confirming the same customer loads nothing. A different code goes through
    // SetCustomer, which looks it up again and may end with no customer filter.
    if (browser.GetCurrentCode() == m_sCustomer) return;
    SetCustomer(browser.GetCurrentCode());
    Refresh();
}

void CSettlementListDlg::OnOK() {
    if (!m_list->CheckChosenRows(QStringLiteral("结算单"))) return;
    QList<int> rows;
    m_list->GetSelectedIndices(rows);
    // Numbers are joined without a separator, and selected rows that have a voucher are left out.
    // If "000012" and "000018" have none and "000015" has one, the result is "000012000018".
    // Callers split it by the fixed length of six.
    QString result;
    for (int row : rows)
        if (m_list->GetItemText(row, 5).isEmpty()) result += m_list->GetItemText(row, 0);
    // Only a selection with no usable settlement at all is refused. m_sResult is then left
    // untouched and the dialog stays open.
    if (result.isEmpty()) return m_list->RefuseChoice(QStringLiteral("所选结算单都已作会计凭证！"));
    m_sResult = result;
    EndDialog(platform::app::IDOK);
}
