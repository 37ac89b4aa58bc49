/*
 * Lists the goods documents of one type, narrows them by month, biller, storekeeper, party,
 * handling and voucher state, and returns the numbers of the chosen ones. The dialog owns the
 * filter values and the list builds its SQL condition from them, so a handler that changes a
 * filter must call RefreshRows afterwards. The constructor takes the filters as a list of texts
 * and GetFilters gives them back in the same order. The column layout depends on the type, and
 * SetupColumns, RefreshRows and ValidateData must agree on it.
 */
#include "business/choosers/GoodsDocListDlg.h"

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
#include "core/text/TextHelpers.h"
#include "platform/db/DbException.h"
#include "platform/db/SqlText.h"
#include "shell/operators/OperatorRecord.h"
#include "ui/dialogs/DropDownList.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using namespace ui;
using platform::db::QuoteText;

namespace {

// Reads a three-state filter: 1 and 2 choose one side, and other text, blank included, gives 0 for
// no restriction.
int SwitchOf(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed == QLatin1String("1") ? 1 : trimmed == QLatin1String("2") ? 2 : 0;
}

// Month "05" and number "12" give "05_12". An empty month gives an empty text even when a number
// is there, and ValidateData takes an empty cell to mean that there is no voucher.
QString Joined(const QString& month, const QString& number) {
    return month.isEmpty() ? QString() : month + QLatin1Char('_') + number;
}

}  // namespace

// --- The list ----------------------------------------------------------------------------------

CGoodsDocListCtrl::CGoodsDocListCtrl(CGoodsDocListDlg* dialog)
    : CQvListCtrl(dialog), m_dialog(dialog) {
    ListCommands().On(business::ID_SHOW_CONFIRMED, [this] { m_dialog->ToggleHandling(1); });
    ListCommands().On(business::ID_SHOW_UNCONFIRMED, [this] { m_dialog->ToggleHandling(2); });
    ListCommands().On(business::ID_SHOW_BOOKED, [this] { m_dialog->ToggleVoucher(1); });
    ListCommands().On(business::ID_SHOW_UNBOOKED, [this] { m_dialog->ToggleVoucher(2); });
    ListCommands().On(business::ID_SHOW_SAME_VOUCHER, [this] { ShowSameVoucher(); });
    ListCommands().On(business::ID_CONFIRM, [] {});
}

void CGoodsDocListCtrl::CustomizeContextMenu(QMenu& menu) {
    if (m_dialog->HasVoucherColumn()) {
        InsertMenuCommand(menu, ID_EDIT_CUT, business::ID_SHOW_BOOKED,
                          QStringLiteral("显示已作会计凭证的单据"))
            ->setCheckable(true);
        InsertMenuCommand(menu, ID_EDIT_CUT, business::ID_SHOW_UNBOOKED,
                          QStringLiteral("显示未作会计凭证的单据"))
            ->setCheckable(true);
        InsertMenuCommand(menu, ID_EDIT_CUT, business::ID_SHOW_SAME_VOUCHER,
                          QStringLiteral("显示与选项有相同会计证号的单据"));
        InsertMenuCommand(menu, ID_EDIT_CUT, 0);
    }
    InsertMenuCommand(menu, ID_EDIT_CUT, business::ID_SHOW_CONFIRMED,
                      QStringLiteral("显示已办理收发手续的单据"))
        ->setCheckable(true);
    InsertMenuCommand(menu, ID_EDIT_CUT, business::ID_SHOW_UNCONFIRMED,
                      QStringLiteral("显示未办理收发手续的单据"))
        ->setCheckable(true);
    InsertMenuCommand(menu, ID_EDIT_CUT, business::ID_CONFIRM,
                      QStringLiteral("收发手续的确认与取消"));
    // Cut is the position mark for the insertions above, so it may be removed only after them.
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_LIST_NEW, ID_LIST_MODIFY})
        RemoveMenuCommand(menu, id);
    // The check marks are set each time the menu is about to open, so they follow the dialog's
    // current filter state. The menu is also the connection's context, which ends the connection
    // together with the menu.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this, &menu] {
        const std::pair<int, bool> checks[] = {
            {business::ID_SHOW_CONFIRMED, m_dialog->GetHandling() == 1},
            {business::ID_SHOW_UNCONFIRMED, m_dialog->GetHandling() == 2},
            {business::ID_SHOW_BOOKED, m_dialog->GetVoucherState() == 1},
            {business::ID_SHOW_UNBOOKED, m_dialog->GetVoucherState() == 2}};
        // The two voucher entries are missing from the menu when the dialog has no voucher column,
        // hence the test for null.
        for (const auto& [id, on] : checks)
            if (QAction* action = FindMenuCommand(menu, id)) action->setChecked(on);
    });
}

bool CGoodsDocListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ID_LIST_OPEN:
            return GetSelectedCount() > 0;
        case business::ID_SHOW_CONFIRMED:
        case business::ID_SHOW_UNCONFIRMED:
            return true;
        case business::ID_SHOW_BOOKED:
        case business::ID_SHOW_UNBOOKED:
            return m_dialog->HasVoucherColumn();
        case business::ID_SHOW_SAME_VOUCHER: {
            // The command needs exactly one row to take the voucher from, and a list type that
            // shows vouchers at all.
            if (GetSelectedCount() != 1 || !m_dialog->HasVoucherColumn()) return false;
            GoodsDocHeaderRecord header;
            try {
                // The header is read afresh from the database by the document number in column 0.
                // The command is offered only when that one document is found and its Op3 is not
                // blank.
                return LoadGoodsDocHeader(m_dialog->m_nType, GetItemText(GetFirstSelected(), 0),
                                          header, *m_dialog->m_pDatabase) == 1 &&
                       !header.Op3.trimmed().isEmpty();
            } catch (const platform::db::DbException&) {
                return false;  // the list's own refill has told the user already
            }
        }
        default:
            return false;  // choosing only: no delete, confirmation or editing
    }
}

void CGoodsDocListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {m_dialog->m_nIconId};
}

void CGoodsDocListCtrl::OnOpen() {
    OnOpenParentOK();
}

void CGoodsDocListCtrl::SetupColumns() {
    const int type = m_dialog->m_nType;
    QStringList names{QStringLiteral("流水号"), QStringLiteral("开单日")};
    QList<int> widths{70, 140};
    // Types 0 and 1 have a party column at index 2, which moves the voucher column from index 4 to
    // 5. ValidateData uses these same two positions.
    if (type == 0 || type == 1)
        names << (type == 0 ? QStringLiteral("发货户") : QStringLiteral("收货户")), widths << 80;
    names << QStringLiteral("开单人") << QStringLiteral("仓管人") << QStringLiteral("会计处理");
    widths << 60 << 60 << 120;
    QStringList notes;
    // The note columns come last, so when their names can't be read the fixed columns keep their
    // places and are still inserted.
    ui::StopOnEngineError(
        [&] { GetGoodsDocNoteNames(QString::number(type), notes, *m_dialog->m_pDatabase); });
    for (const QString& note : notes) names << note, widths << 80;
    InsertColumns(names, widths);
}

void CGoodsDocListCtrl::RefreshRows() {
    CGoodsDocListDlg& dialog = *m_dialog;
    DeleteAllItems();
    QString condition;
    // Each part begins with " And", so the parts can be joined in whatever number applies; an
    // empty filter adds nothing. The values go through QuoteText because they stand inside SQL
    // quotes.
    if (!dialog.m_sMonth.isEmpty()) condition += " And PTT='" + QuoteText(dialog.m_sMonth) + "'";
    if (!dialog.m_sBiller.isEmpty()) condition += " And Op0='" + QuoteText(dialog.m_sBiller) + "'";
    if (!dialog.m_sStorekeeper.isEmpty())
        condition += " And Op1='" + QuoteText(dialog.m_sStorekeeper) + "'";
    // The party filter also takes in the codes below the chosen one. It applies only to types 0 to
    // 3, the same range that SetParty accepts.
    if (!dialog.m_sParty.isEmpty() && dialog.m_nType >= 0 && dialog.m_nType <= 3)
        condition += " And " + CodeAndDescendants(QStringLiteral("FNO"), dialog.m_sParty).Inline();
    // A filled Op1 counts as handled. For type 0, state 2 adds no condition, so the list is then
    // not narrowed by handling.
    if (dialog.m_nHandling == 1) condition += QStringLiteral(" And Op1<>''");
    if (dialog.m_nHandling == 2 && dialog.m_nType != 0) condition += QStringLiteral(" And Op1=''");
    // A sales document (Yw "1") is listed by its sales-income voucher (SCER), every other
    // document by CER.
    const auto voucherCondition = [](QString (*link)(const QString&)) {
        return QStringLiteral(" And ((Yw='1' And %1) Or (Yw<>'1' And %2))")
            .arg(link(QStringLiteral("SCER")), link(QStringLiteral("CER")));
    };
    // A voucher state may have come in with the remembered filters; without a voucher column it is
    // kept but has no effect on the rows.
    if (dialog.m_nVoucher == 1 && dialog.HasVoucherColumn())
        condition += voucherCondition(WithVoucherSql);
    if (dialog.m_nVoucher == 2 && dialog.HasVoucherColumn())
        condition += voucherCondition(WithoutVoucherSql);
    // The one-time condition is added to the other filters and does not replace them. It is empty
    // except during ShowSameVoucher.
    condition += dialog.m_sOnceCondition;
    dialog.m_headers.clear();
    // On an error the headers are cleared again, so a partly read result is not shown.
    if (!ui::StopOnEngineError([&] {
            SelectGoodsDocHeaders(dialog.m_nType, condition, dialog.m_headers, *dialog.m_pDatabase);
        }))
        dialog.m_headers.clear();
    for (const GoodsDocHeaderRecord& header : dialog.m_headers) {
        // The date is cut by position: "20240305" is shown as "2024_03_05".
        QStringList texts{header.GNo, header.PT.left(4) + QLatin1Char('_') + header.PT.mid(4, 2) +
                                          QLatin1Char('_') + header.PT.mid(6)};
        if (dialog.m_nType == 0 || dialog.m_nType == 1) texts << header.FNo;
        texts << header.Op0 << header.Op1;
        // Type 1 shows its voucher from STT and SCer, the other types from TT and Cer. Without a
        // voucher column an empty text is still added, which keeps the notes under their own
        // headings.
        texts << (dialog.m_nType == 1         ? Joined(header.STT, header.SCer)
                  : dialog.HasVoucherColumn() ? Joined(header.TT, header.Cer)
                                              : QString());
        texts << header.notes;
        AppendRow(texts, 0);
    }
}

void CGoodsDocListCtrl::ShowSameVoucher() {
    CGoodsDocListDlg& dialog = *m_dialog;
    const int row = GetFirstSelected();
    if (row < 0) return;
    GoodsDocHeaderRecord header;
    int found = 0;
    ui::StopOnEngineError([&] {
        found =
            LoadGoodsDocHeader(dialog.m_nType, GetItemText(row, 0), header, *dialog.m_pDatabase);
    });
    if (found != 1) return;
    // The voucher is identified by month and number together, from the same pair of fields that
    // the type shows in its voucher column.
    dialog.m_sOnceCondition = dialog.m_nType == 1
                                  ? QStringLiteral(" And STT='%1' And SCER='%2'")
                                        .arg(QuoteText(header.STT), QuoteText(header.SCer))
                                  : QStringLiteral(" And TT='%1' And CER='%2'")
                                        .arg(QuoteText(header.TT), QuoteText(header.Cer));
    // The refresh deletes the row that was selected, so the document is selected again by the
    // number kept in header.
    RefreshRows();
    SelectItemByText(header.GNo);
    // Cleared at once, so that the next refresh shows the normally filtered list again.
    dialog.m_sOnceCondition.clear();
}

// --- The dialog --------------------------------------------------------------------------------

CGoodsDocListDlg::CGoodsDocListDlg(int type, const QStringList& filters, const QString& title,
                                   unsigned iconId, platform::db::Database* database,
                                   QWidget* parent)
    : CQvDlg(kTemplateId, parent, 128),
      m_nType(type),
      m_pDatabase(database),
      m_nIconId(iconId),
      m_list(WithId(new CGoodsDocListCtrl(this), kListId)),
      m_monthBox(WithId(new DropDownList(this), kMonthId)),
      m_billerBox(WithId(new DropDownList(this), kBillerId)),
      m_storekeeperBox(WithId(new DropDownList(this), kStorekeeperId)),
      m_partyLabel(WithId(new QLabel(QStringLiteral("&F发货"), this), kPartyLabelId)),
      m_partyText(WithId(new QLabel(this), kPartyTextId)),
      m_browseButton(WithId(new QPushButton(QStringLiteral("浏览客户"), this), kBrowsePartyId)) {
    setWindowTitle(title);
    // The positions are those that GetFilters returns: current document, month, biller,
    // storekeeper, party, handling, voucher. A missing entry reads as empty, so a shorter list is
    // accepted.
    m_sCurrent = filters.value(0);
    m_nMonth = choosers::MonthOfFilter(filters.value(1));
    // The text is rebuilt from the checked number: "5" becomes "05", and "13" becomes empty, which
    // means all months.
    m_sMonth = choosers::MonthFilterText(m_nMonth);
    // A filter remembered with the separator and more behind the number is the number alone.
    m_sBiller = OperatorNumberOfEntry(filters.value(2));
    m_sStorekeeper = OperatorNumberOfEntry(filters.value(3));
    m_nHandling = SwitchOf(filters.value(5));
    m_nVoucher = SwitchOf(filters.value(6));
    m_partyText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_partyText->setMinimumWidth(140);
    // SetParty reads the database and writes to the party text, so the type, the database and that
    // label must be set before this call.
    SetParty(filters.value(4));

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("&M月份"), this));
    row->addWidget(m_monthBox);
    row->addWidget(new QLabel(QStringLiteral("&D开单"), this));
    row->addWidget(m_billerBox);
    row->addWidget(new QLabel(QStringLiteral("&K仓管"), this));
    row->addWidget(m_storekeeperBox);
    row->addWidget(m_partyLabel);
    row->addWidget(m_partyText, 1);
    row->addWidget(m_browseButton);
    layout->addLayout(row);
    m_list->setMinimumSize(640, 280);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(WithId(new QPushButton(QStringLiteral("&S打开"), this), 1));
    buttons->addWidget(WithId(new QPushButton(QStringLiteral("&X关闭"), this), 2));
    layout->addLayout(buttons);
    m_bEnterMovesFocus = false;

    choosers::FillMonths(m_monthBox);
    connect(m_monthBox, &DropDownList::closedUp, this, [this] { OnMonthChosen(); });
    connect(m_billerBox, &DropDownList::closedUp, this, [this] { OnOperatorChosen(true); });
    connect(m_storekeeperBox, &DropDownList::closedUp, this, [this] { OnOperatorChosen(false); });
    connect(m_browseButton, &QPushButton::clicked, this, [this] { OnBrowseParty(); });
}

// Keeps the party filter and its shown text in step. A blank or unknown code, a type outside 0 to
// 3 or an engine error clears both; otherwise the code is taken from the loaded record, not from
// the argument.
void CGoodsDocListDlg::SetParty(const QString& code) {
    CFrd party(QString::number(m_nType), code.trimmed());
    bool found = false;
    if (!code.trimmed().isEmpty() && m_nType >= 0 && m_nType <= 3)
        ui::StopOnEngineError(
            [&] { found = party.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false) > 0; });
    if (found) {
        m_sParty = party.Code();
        m_partyText->setText(party.Code() + QLatin1Char(' ') + party.Name());
    } else {
        m_sParty.clear();
        m_partyText->clear();
    }
}

QStringList CGoodsDocListDlg::GetFilters() const {
    // The order must stay the one the constructor reads, or remembered filters would come back in
    // the wrong places.
    return {m_sCurrent,
            m_sMonth,
            m_sBiller,
            m_sStorekeeper,
            m_sParty,
            QString::number(m_nHandling),
            QString::number(m_nVoucher)};
}

bool CGoodsDocListDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_list->InitList();
    m_list->AddExtendedStyle(ListControl::kGridLines | ListControl::kFullRowSelect);
    // Columns come first, then rows, and only then can the current document be found and selected.
    m_list->SetupColumns();
    m_list->RefreshRows();
    if (!m_sCurrent.isEmpty()) m_list->SelectItemByText(m_sCurrent);
    // The rows are already filtered by the members at this point; the boxes are only brought into
    // line with them. If the operators can't be read, the filters still apply.
    ui::StopOnEngineError([&] {
        choosers::FillOperatorCombo(m_billerBox, m_sBiller, *m_pDatabase);
        choosers::FillOperatorCombo(m_storekeeperBox, m_sStorekeeper, *m_pDatabase);
    });
    // The month serves directly as the index, with 0 as the blank entry for all months.
    m_monthBox->setCurrentIndex(m_nMonth);
    if (m_nType == 0) {
        m_partyLabel->setText(QStringLiteral("&F发货"));
    } else if (m_nType >= 1 && m_nType <= 3) {
        m_partyLabel->setText(QStringLiteral("&F收货"));
    } else {
        // These types have no party, and SetParty has left the filter empty for them. The label's
        // text is cleared and the other two widgets are hidden and disabled.
        m_partyLabel->clear();
        m_partyText->clear();
        for (QWidget* widget :
             {static_cast<QWidget*>(m_partyText), static_cast<QWidget*>(m_browseButton)}) {
            widget->hide();
            widget->setEnabled(false);
        }
    }
    m_list->setFocus();
    return true;
}

void CGoodsDocListDlg::OnMonthChosen() {
    // The box gives -1 when nothing is selected, which is treated as all months.
    const int index = qMax(0, m_monthBox->currentIndex());
    if (index == m_nMonth) return;
    m_nMonth = index;
    m_sMonth = choosers::MonthFilterText(index);
    m_list->RefreshRows();
}

void CGoodsDocListDlg::OnOperatorChosen(bool biller) {
    DropDownList* box = biller ? m_billerBox : m_storekeeperBox;
    // A reference, so the assignment below changes the dialog's own filter. Closing the box on the
    // same operator returns before the list is read again.
    QString& filter = biller ? m_sBiller : m_sStorekeeper;
    const QString chosen = OperatorNumberOfEntry(box->currentText());
    if (chosen == filter) return;
    filter = chosen;
    m_list->RefreshRows();
}

void CGoodsDocListDlg::ToggleHandling(int state) {
    // Choosing the active state again turns the filter off, and the other state replaces it: from
    // 1, choosing 1 gives 0 and choosing 2 gives 2.
    m_nHandling = m_nHandling == state ? 0 : state;
    m_list->RefreshRows();
}

void CGoodsDocListDlg::ToggleVoucher(int state) {
    m_nVoucher = m_nVoucher == state ? 0 : state;
    m_list->RefreshRows();
}

void CGoodsDocListDlg::OnBrowseParty() {
    // The browser starts at the parent of the current party's code, so the party's own level is
    // shown. Cancelling or choosing the same party leaves the list as it is.
    CCustomerListDlg browser(m_pDatabase, 3, m_nType, GetParentCode(m_sParty, QLatin1Char('-')));
    if (browser.DoModal() != platform::app::IDOK) return;
    if (browser.GetCurrentCode() == m_sParty) return;
    SetParty(browser.GetCurrentCode());
    m_list->RefreshRows();
}

bool CGoodsDocListDlg::ValidateData() {
    if (!m_list->CheckChosenRows(QStringLiteral("单据"))) return false;
    QList<int> rows;
    m_list->GetSelectedIndices(rows);
    // The accounting column as SetupColumns places it: after the party column for types 0 and 1,
    // one place earlier for the others.
    const int voucherColumn = (m_nType == 0 || m_nType == 1) ? 5 : 4;
    QString result;
    // Documents that already have a voucher are left out without a message, so of three chosen
    // rows with one booked, two are returned. The numbers are joined without a separator, and
    // whoever reads the result must know their width.
    for (int row : rows)
        if (!HasVoucherColumn() || m_list->GetItemText(row, voucherColumn).isEmpty())
            result += m_list->GetItemText(row, 0);
    // The choice is refused only when no document is left, and m_sResult then keeps its earlier
    // value.
    if (result.isEmpty()) {
        m_list->RefuseChoice(QStringLiteral("所选单据都已作会计凭证！"));
        return false;
    }
    m_sResult = result;
    return true;
}
