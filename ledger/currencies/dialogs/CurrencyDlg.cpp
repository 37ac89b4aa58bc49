/*
 * Shows the currencies above the exchange rates of the selected one and lets a single set of
 * buttons work on whichever list had the focus last, which m_currencyActive records. The lists
 * change the data through the currency store functions, then reload themselves, select a row by
 * code or date and have the dialog refresh its buttons. A row number is also the index into the
 * list's record array, so rows and array must be refilled together. When another currency is
 * selected, the rate list first gets the new code and then reloads.
 */
#include "ledger/currencies/dialogs/CurrencyDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/text/NumberFormat.h"
#include "ledger/currencies/dialogs/CurrencyEditDlg.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"
#include "ui/lists/ListSelection.h"

using namespace platform::app;

namespace {

// The application's own operation 20 "外币账户设置" (module 0), which the ledger adds to the
// application's list and the single-entry ledger shares.
constexpr int kLogOperation = 20;

// The markers 413 (currencies active) and 414 (rates active): an arrow pointing up at the
// currencies or down at the rates, 29 by 16 pixels.
QPixmap MarkerPixmap(bool currencies) {
    QPixmap pixmap(29, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(currencies ? 0x1f5fbf : 0xbf3f1f));
    // The two outlines mirror each other: each height in one is 16 minus the height in the other,
    // so the tip at 1 becomes a tip at 15.
    const QPolygonF arrow =
        currencies
            ? QPolygonF({{14.5, 1}, {27, 10}, {19, 10}, {19, 15}, {10, 15}, {10, 10}, {2, 10}})
            : QPolygonF({{14.5, 15}, {27, 6}, {19, 6}, {19, 1}, {10, 1}, {10, 6}, {2, 6}});
    painter.drawPolygon(arrow);
    return pixmap;
}

}  // namespace

// --- Currencies ---------------------------------------------------------------------------------

CCurrencyListCtrl::CCurrencyListCtrl(platform::db::Database& database, CCurrencyDlg& dialog,
                                     QWidget* parent)
    : CQvListCtrl(parent), m_database(database), m_dialog(dialog) {}

void CCurrencyListCtrl::FillList() {
    // LoadCurrencies appends, so the array has to be emptied along with the rows; otherwise row
    // numbers and array positions would drift apart.
    m_currencies.clear();
    DeleteAllItems();
    LoadCurrencies(m_currencies, m_database);
    for (const ThreeTextRecord& currency : m_currencies)
        AppendRow({currency.m_code, currency.m_name, currency.m_third}, 0);
}

void CCurrencyListCtrl::SelectOnly(int row) {
    ui::SelectOnlyRow(*this, row);
}

void CCurrencyListCtrl::CustomizeContextMenu(QMenu& menu) {
    ui::RemoveMenuCommand(menu, ui::ID_EDIT_CUT);
}

// Opening and modifying need exactly one row, while deleting and copying take several. Commands
// not named here are allowed whatever the selection.
bool CCurrencyListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_LIST_OPEN:
        case ui::ID_LIST_MODIFY:
            return GetSelectedCount() == 1;
        case ui::ID_LIST_DELETE:
        case ui::ID_EDIT_COPY:
            return GetSelectedCount() >= 1;
        case ui::ID_EDIT_CUT:
            return false;
        default:
            return true;
    }
}

QString CCurrencyListCtrl::GetSettingsDatabase() {
    return m_database.Name();
}

void CCurrencyListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {600};
}

void CCurrencyListCtrl::OnNew() {
    // Noted before the dialog runs, because the reload after the first added currency already
    // changes the count.
    const bool wasEmpty = GetItemCount() == 0;
    const int first = GetFirstSelected();
    // The texts offered come from the first selected currency, else from the last in the list; an
    // empty list offers a blank record.
    ThreeTextRecord current;
    if (first >= 0)
        current = m_currencies[size_t(first)];
    else if (!m_currencies.empty())
        current = m_currencies.back();
    // One dialog for the whole run, so that each new currency starts from the texts typed before.
    CCurrencyEditDlg edit(m_database, current, CCurrencyEditDlg::kAdd, &m_dialog);
    while (edit.DoModal() == IDOK) {
        // The currencies the file holds; a file that cannot be read leaves the list empty.
        if (!ui::StopOnEngineError([&] { FillList(); })) break;
        // The search needs the array just reloaded, since codes are sorted and the new currency
        // may land in any row.
        SelectOnly(FindCurrencyIndex(edit.GetResult().m_code, m_currencies));
        setFocus();
        // Brings the rate list over to the currency just added.
        m_dialog.FollowSelectedCurrency();
        if (wasEmpty) m_dialog.UpdateButtons();
    }
}

void CCurrencyListCtrl::OnModify() {
    const int row = GetFirstSelected();
    if (row < 0) return;
    // A copy, not a reference: FillList empties m_currencies, and the record is still compared
    // after the dialog closes.
    const ThreeTextRecord current = m_currencies[size_t(row)];
    CCurrencyEditDlg edit(m_database, current, CCurrencyEditDlg::kModify, &m_dialog);
    // Confirming without a difference ends here, which spares the reload and keeps the selection
    // as it was.
    if (edit.DoModal() != IDOK || edit.GetResult() == current) return;
    if (!ui::StopOnEngineError([&] { FillList(); })) return;
    SelectOnly(FindCurrencyIndex(edit.GetResult().m_code, m_currencies));
    m_dialog.FollowSelectedCurrency();
}

void CCurrencyListCtrl::OnDelete() {
    QList<int> rows;
    if (GetSelectedIndices(rows) < 1) return;
    QString note = QStringLiteral("删除外币科目：");
    QStringList kept;
    // The row numbers stay valid throughout the loop because m_currencies is reloaded only after
    // it. Each deletion has its own transaction, so one refusal does not undo the others: of three
    // chosen currencies with one in use, two go into the note and one into kept.
    for (int row : rows) {
        const QString code = m_currencies[size_t(row)].m_code;
        if (DeleteCurrency(code, m_database))
            note += code + u' ';
        else
            kept << code;
    }
    // A currency that accounts use stays; the user learns which, and the log names only the
    // deleted ones.
    if (!kept.isEmpty())
        Message(QStringLiteral("外币") + kept.join(u'、') +
                    QStringLiteral("已被会计科目使用，不能删除！"),
                QStringLiteral("Qelmar软件"), MB_OK, MB_ICONEXCLAMATION);
    FillList();
    if (GetItemCount() > 0) {
        // The row is capped at the last one left: after deleting 3 of 5, min(3, 1) selects row 1.
        SelectOnly(std::min(int(rows.size()), GetItemCount() - 1));
        // Fewer kept than chosen means that at least one currency was really deleted, so a run of
        // refusals alone writes no log entry.
        if (kept.size() < rows.size()) WriteLogRow(0, kLogOperation, note);
    }
    m_dialog.FollowSelectedCurrency();
    m_dialog.UpdateButtons();
}

void CCurrencyListCtrl::OnPaste() {
    QStringList rows;
    bool cut = false;
    if (ReadClipboardRows(rows, cut) < 1) return;
    const QString source = GetSourceDatabase();
    // Within the same file every copied code would meet itself, so the paste is refused before the
    // source is opened.
    if (source == m_database.Name()) {
        Message(QStringLiteral("不能就地粘贴！"));
        return;
    }
    // Only what was added is logged: a code this year has already is left as it is.
    QString note = QStringLiteral("复制外币科目：");
    bool added = false;
    QString last;
    QString failure;
    try {
        std::unique_ptr<platform::db::Database> from = platform::db::Database::Open(source, true);
        for (const QString& row : rows) {
            // Only the first tab-separated field, the code, is taken from the clipboard; name and
            // account are read from the source file.
            const QString code = row.section(u'\t', 0, 0).trimmed();
            // Set before the checks, so the row selected at the end belongs to the last code
            // handled, even if that one was skipped as already present.
            last = code;
            QString name, account;
            if (GetCurrencyInfo(code, name, account, m_database)) continue;
            CopyCurrency(code, m_database, *from);
            // CopyCurrency reports nothing, so a second lookup tells whether the currency arrived.
            // A code the source no longer holds is thus neither logged nor counted as added.
            if (!GetCurrencyInfo(code, name, account, m_database)) continue;
            note += code + u' ';
            added = true;
        }
    } catch (const platform::db::DbException& error) {
        failure =
            platform::db::EngineErrorText(error);  // what was copied before stays, and is logged
    }
    FillList();
    if (GetItemCount() > 0) {
        SelectOnly(FindCurrencyIndex(last, m_currencies));
        m_dialog.FollowSelectedCurrency();
        if (added) WriteLogRow(0, kLogOperation, note);
    }
    m_dialog.UpdateButtons();
    // Shown last, when the list already displays what was copied before the error and the log has
    // it.
    if (!failure.isEmpty()) Message(failure, QString(), MB_OK, MB_ICONSTOP);
}

void CCurrencyListCtrl::OnSelectAll() {
    // The base call has to come first, as UpdateButtons counts the selected rows.
    CQvListCtrl::OnSelectAll();
    m_dialog.UpdateButtons();
}

// --- Rates ------------------------------------------------------------------------------------

CRateListCtrl::CRateListCtrl(platform::db::Database& database, CCurrencyDlg& dialog,
                             QWidget* parent)
    : CQvListCtrl(parent), m_database(database), m_dialog(dialog) {}

// Only remembers the code; the rows stay those of the previous currency until FillList is called.
void CRateListCtrl::SetCurrency(const QString& code) {
    m_currency = code;
}

void CRateListCtrl::FillList() {
    m_rates.clear();
    DeleteAllItems();
    // With an empty currency code nothing is read, which leaves the list empty.
    LoadExchangeRates(m_currency, m_rates, m_database);
    for (const ExchangeRateRecord& rate : m_rates)
        AppendRow({rate.m_date, FormatNumber(rate.m_foreign, 0, 0, 4),
                   FormatNumber(rate.m_home, 0, 0, 4)},
                  0);
}

void CRateListCtrl::SelectOnly(int row) {
    ui::SelectOnlyRow(*this, row);
}

void CRateListCtrl::CustomizeContextMenu(QMenu& menu) {
    for (int id : {ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE, ui::ID_EDIT_SELECT_ALL,
                   ui::ID_LIST_INVERT_SELECTION})
        ui::RemoveMenuCommand(menu, id);
}

bool CRateListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_LIST_OPEN:
        case ui::ID_LIST_MODIFY:
            return GetSelectedCount() == 1;
        case ui::ID_LIST_DELETE:
            return GetSelectedCount() >= 1;
        case ui::ID_LIST_NEW:
            // A new rate needs one definite owner, so this asks the currency list, not this one,
            // for its selection. UpdateButtons applies the same condition to the add button.
            return m_dialog.GetCurrencyList()->GetSelectedCount() == 1;
        case ui::ID_EDIT_CUT:
        case ui::ID_EDIT_COPY:
        case ui::ID_EDIT_PASTE:
            return false;
        default:
            return true;
    }
}

void CRateListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {609};
}

void CRateListCtrl::OnNew() {
    if (m_currency.isEmpty()) return;  // rates belong to a currency
    const bool wasEmpty = GetItemCount() == 0;
    const int first = GetFirstSelected();
    // Starts from the first selected rate, else from the latest one, which is last because the
    // rates are loaded in date order.
    ExchangeRateRecord current;
    if (first >= 0)
        current = m_rates[size_t(first)];
    else if (!m_rates.empty())
        current = m_rates.back();
    CRateEditDlg edit(m_database, m_currency, current, CRateEditDlg::kAdd, &m_dialog);
    // The same dialog object runs again after each stored rate, until it is cancelled or the list
    // cannot be reloaded.
    while (edit.DoModal() == IDOK) {
        if (!ui::StopOnEngineError([&] { FillList(); })) break;
        SelectOnly(FindExchangeRateIndex(edit.GetResult().m_date, m_rates));
        if (wasEmpty) m_dialog.UpdateButtons();
    }
}

void CRateListCtrl::OnModify() {
    const int row = GetFirstSelected();
    if (row < 0) return;
    // Copied because the reload empties m_rates.
    const ExchangeRateRecord current = m_rates[size_t(row)];
    CRateEditDlg edit(m_database, m_currency, current, CRateEditDlg::kModify, &m_dialog);
    // Equals allows for tiny differences in the amounts, so a value that merely passed through the
    // edit field as text does not count as a change.
    if (edit.DoModal() != IDOK || edit.GetResult().Equals(current)) return;
    if (!ui::StopOnEngineError([&] { FillList(); })) return;
    SelectOnly(FindExchangeRateIndex(edit.GetResult().m_date, m_rates));
}

void CRateListCtrl::OnDelete() {
    QList<int> rows;
    if (GetSelectedIndices(rows) < 1) return;
    QString note = QStringLiteral("删除科目“") + m_currency + QStringLiteral("”下列时间的汇率：");
    for (int row : rows) {
        const QString date = m_rates[size_t(row)].m_date;
        // Unlike a currency, a rate is never refused deletion, so every chosen date goes into the
        // note. The list's currency and the date together identify the row.
        DeleteExchangeRate(m_currency, date, m_database);
        note += date + u' ';
    }
    FillList();
    if (GetItemCount() > 0) {
        // The last row is the latest remaining date.
        SelectOnly(GetItemCount() - 1);
        WriteLogRow(0, kLogOperation, note);
    }
    m_dialog.UpdateButtons();
}

// --- The dialog ---------------------------------------------------------------------------------

CCurrencyDlg::CCurrencyDlg(platform::db::Database& database, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent), m_database(database) {
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("外币币种设置..."));
    // Both lists receive this dialog while it is still being constructed; that works because their
    // constructors only store the reference and call nothing on it.
    m_currencies = ui::WithId(new CCurrencyListCtrl(database, *this, this), kCurrencies);
    m_rates = ui::WithId(new CRateListCtrl(database, *this, this), kRates);
    m_marker = ui::WithId(new QLabel(this), kMarker);
    m_marker->setFixedSize(29, 16);
    auto* add = ui::WithId(new QPushButton(QStringLiteral("&A.增加"), this), kNew);
    auto* modify = ui::WithId(new QPushButton(QStringLiteral("&R.修改"), this), kModify);
    auto* remove = ui::WithId(new QPushButton(QStringLiteral("&D.删除"), this), kDelete);
    auto* close = ui::WithId(new QPushButton(QStringLiteral("&X.关闭"), this), IDCANCEL);

    auto* lists = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("币 种 目 录 资 料"), this);
    title->setAlignment(Qt::AlignCenter);
    lists->addWidget(title);
    lists->addWidget(m_currencies, 3);
    auto* ratesTitle = new QLabel(QStringLiteral("汇  率"), this);
    ratesTitle->setAlignment(Qt::AlignCenter);
    lists->addWidget(ratesTitle);
    lists->addWidget(m_rates, 2);
    auto* buttons = ui::MakeButtonColumn({add, modify, remove, close});
    buttons->insertWidget(0, m_marker, 0, Qt::AlignHCenter);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(470, 400);

    // The active list is looked up at the moment of the click, so the connections need no change
    // when the focus moves to the other list.
    connect(add, &QPushButton::clicked, this, [this] { ActiveList()->OnNew(); });
    connect(modify, &QPushButton::clicked, this, [this] { ActiveList()->OnModify(); });
    // 删除 stays lit while the active list has rows; pressed with none of them selected it says
    // so instead of doing nothing.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (ActiveList()->CheckChosenRows(ActiveRowName())) ActiveList()->OnDelete();
    });
    connect(m_currencies->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged,
            this, [this] {
                // Following comes first because it may reload the rates, and the button states are
                // then computed from the finished lists.
                FollowSelectedCurrency();
                UpdateButtons();
            });
    connect(m_rates->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateButtons(); });
    // A list becomes active when it receives the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Qt passes null when the focus leaves the application. A button that takes the focus
        // matches neither branch below, so the list it is meant to act on stays active through the
        // click.
        if (!now) return;
        if (now == m_currencies || m_currencies->isAncestorOf(now))
            SetCurrencyListActive(true);
        else if (now == m_rates || m_rates->isAncestorOf(now))
            SetCurrencyListActive(false);
    });
}

CCurrencyDlg::~CCurrencyDlg() {
    // Hiding and tearing down the window moves the focus: nothing of this class may answer then.
    disconnect(qApp, nullptr, this, nullptr);
}

bool CCurrencyDlg::OnInitDialog() {
    CPosMemoryDlg::OnInitDialog();
    // Columns are set up only once; a further run of the same dialog object finds them in place
    // and just refills the rows.
    if (m_currencies->GetColumnCount() == 0) {
        m_currencies->InitList();
        m_currencies->AddExtendedStyle(0x21);
        m_currencies->InsertColumns(
            {QStringLiteral("代码"), QStringLiteral("外币名称"), QStringLiteral("汇兑损益科目")},
            {80, 120, 120});
        m_rates->InitList();
        m_rates->AddExtendedStyle(0x21);
        m_rates->InsertColumns(
            {QStringLiteral("设置日期"), QStringLiteral("外币数"), QStringLiteral("本位币数")},
            {90, 90, 90});
    }
    m_currencies->FillList();
    if (m_currencies->GetItemCount() > 0) {
        m_currencies->SelectOnly(0);
        m_currencies->setFocus();
        m_rates->SetCurrency(m_currencies->GetCurrencies()[0].m_code);
    } else {
        m_rates->SetCurrency(QString());
    }
    m_rates->FillList();
    if (m_rates->GetItemCount() > 0) m_rates->SelectOnly(0);
    // Assigned directly, because SetCurrencyListActive returns early when the value is unchanged
    // and would then skip the marker and the buttons. Both are therefore updated explicitly here.
    m_currencyActive = true;
    DrawMarker();
    UpdateButtons();
    return true;
}

void CCurrencyDlg::SetCurrencyListActive(bool active) {
    // Focus changes inside the same list end here without redrawing anything.
    if (m_currencyActive == active) return;
    m_currencyActive = active;
    DrawMarker();
    UpdateButtons();
}

void CCurrencyDlg::DrawMarker() {
    m_marker->setPixmap(MarkerPixmap(m_currencyActive));
    m_marker->setToolTip(m_currencyActive ? QStringLiteral("币种") : QStringLiteral("汇率"));
}

CQvListCtrl* CCurrencyDlg::ActiveList() const {
    // The two list types differ, so one side is cast to the common base to give the conditional
    // expression a single type.
    return m_currencyActive ? static_cast<CQvListCtrl*>(m_currencies) : m_rates;
}

QString CCurrencyDlg::ActiveRowName() const {
    return m_currencyActive ? QStringLiteral("币种") : QStringLiteral("汇率");
}

// Expects the selection to be settled already. With the rate list active and two of three rates
// selected, modify is off, delete is on, and add depends on a single selected currency.
void CCurrencyDlg::UpdateButtons() {
    CQvListCtrl* active = ActiveList();
    const bool rows = active->GetItemCount() > 0;
    GetDlgItem(kModify)->setEnabled(rows && active->GetSelectedCount() == 1);
    GetDlgItem(kDelete)->setEnabled(rows);
    GetDlgItem(kNew)->setEnabled(m_currencyActive || m_currencies->GetSelectedCount() == 1);
}

void CCurrencyDlg::FollowSelectedCurrency() {
    const int row = m_currencies->GetFirstSelected();
    if (row < 0) return;
    const QString code = m_currencies->GetCurrencies()[size_t(row)].m_code;
    // This runs on every selection change and after edits; reloading for the same code would
    // needlessly drop the selection in the rate list. A renamed currency has a different code and
    // does reload.
    if (code == m_rates->GetCurrency()) return;
    m_rates->SetCurrency(code);
    m_rates->FillList();
}

bool CCurrencyDlg::ValidateData() {
    // Confirming the dialog acts as a modify on the active list, provided its selection passes the
    // check. The result is false on every path, so confirming is never accepted as finishing the
    // dialog.
    if (ActiveList()->CheckChosenRows(ActiveRowName(), true)) ActiveList()->OnModify();
    return false;
}
