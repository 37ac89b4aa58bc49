/*
 * Shows and changes the auxiliary accounting and the multi-column settings of one or several
 * accounts of a level. OnInitDialog reads the currencies and the parent account, then ShowSingle
 * or ShowSeveral puts the stored values into the controls. ValidateData turns the controls back
 * into one set of values and a mask of the columns to write, and applies both to the chosen codes.
 * Two facts found at the start steer the enabling: whether there are currencies and whether the
 * parent is a multi-column account.
 */
#include "ledger/accounts/dialogs/AccountAttrDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalog/QvDataArray.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/Messages.h"
#include "ui/dialogs/SpinButton.h"

using ui::WithId;

namespace {

const QString kYes = QStringLiteral("1");
const QString kNo = QStringLiteral("0");

// The code list of a chart: the selected codes in a text array.
CTextArray TextArrayOf(const QStringList& codes) {
    CTextArray array;
    for (const QString& code : codes) array.Add(code);
    return array;
}

}  // namespace

CAccountAttrDlg::CAccountAttrDlg(AccountChart chart, platform::db::Database& database,
                                 const QString& levelCode, const QStringList& codes,
                                 QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent),
      m_chart(chart),
      m_database(database),
      m_sLevelCode(levelCode),
      m_codes(codes),
      m_mask(chart) {
    auto* auxiliary = new QGroupBox(QStringLiteral("辅助核算"), this);
    m_quantity = WithId(new QCheckBox(QStringLiteral("数量金额"), auxiliary), kQuantity);
    m_unit = WithId(new CMaskedEdit(auxiliary), kUnit);
    m_currency = WithId(new QCheckBox(QStringLiteral("外币核算"), auxiliary), kCurrency);
    m_currencyList = WithId(new QComboBox(auxiliary), kCurrencyList);
    auto* auxiliaryGrid = new QGridLayout(auxiliary);
    auxiliaryGrid->addWidget(m_quantity, 0, 0);
    auxiliaryGrid->addWidget(new QLabel(QStringLiteral("数量单位："), auxiliary), 0, 1);
    auxiliaryGrid->addWidget(m_unit, 0, 2);
    auxiliaryGrid->addWidget(m_currency, 1, 0);
    auxiliaryGrid->addWidget(new QLabel(QStringLiteral("币种："), auxiliary), 1, 1);
    auxiliaryGrid->addWidget(m_currencyList, 1, 2);
    auxiliaryGrid->setColumnStretch(2, 1);

    auto* columns = new QGroupBox(QStringLiteral("多栏式账页"), this);
    m_multiColumn = WithId(new QCheckBox(QStringLiteral("需要"), columns), kMultiColumn);
    m_debitColumn = WithId(new QCheckBox(QStringLiteral("借方栏"), columns), kDebitColumn);
    m_width = WithId(new QLineEdit(columns), kWidth);
    m_width->setValidator(new QIntValidator(0, 50, m_width));  // a number field by its validator
    m_width->setMaximumWidth(50);
    auto* spin = WithId(new ui::SpinButton(columns), kWidthSpin);
    auto* columnRow = new QHBoxLayout(columns);
    columnRow->addWidget(m_multiColumn);
    columnRow->addWidget(new QLabel(QStringLiteral("多栏方向："), columns));
    columnRow->addWidget(m_debitColumn);
    columnRow->addWidget(new QLabel(QStringLiteral("输出栏宽："), columns));
    columnRow->addWidget(m_width);
    columnRow->addWidget(spin);
    columnRow->addWidget(new QLabel(QStringLiteral("个汉字"), columns));
    columnRow->addStretch();

    auto* ok = WithId(new QPushButton(QStringLiteral("&S.确认"), this), 1);
    auto* cancel = WithId(new QPushButton(QStringLiteral("&X.取消"), this), 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* groups = new QVBoxLayout;
    groups->addWidget(auxiliary);
    groups->addWidget(columns);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Quantity and currency exclude each other, since the one kind column holds either "1" or "2".
    // The clicked signal comes from the user's clicks and not from setChecked, so the two handlers
    // do not set each other off.
    connect(m_quantity, &QCheckBox::clicked, this, [this] {
        if (m_quantity->isChecked()) m_currency->setChecked(false);
        ApplyEnabling();
    });
    connect(m_currency, &QCheckBox::clicked, this, [this] {
        if (m_currency->isChecked()) m_quantity->setChecked(false);
        ApplyEnabling();
    });
    // The undecided state is offered only until the first click.
    for (QCheckBox* box : {m_multiColumn, m_debitColumn})
        connect(box, &QCheckBox::clicked, this, [box] {
            // From the undecided state the first click leads to checked. With the third state then
            // switched off, later clicks alternate between checked and unchecked and cannot return
            // to undecided.
            if (box->isTristate()) box->setTristate(false);
        });
    // Keeps m_sUnit current while the user types; textEdited stays silent when the program sets
    // the text.
    connect(m_unit, &QLineEdit::textEdited, this, [this] { m_sUnit = m_unit->text(); });
    connect(spin, &ui::SpinButton::stepped, this, [this](int delta) {
        if (!m_width->isEnabled()) return;
        // An empty field counts as 0, so one step up gives 1; at 50 a further step up stays at 50.
        const int value = std::clamp(m_width->text().toInt() + delta, 0, 50);
        m_width->setText(QString::number(value));
    });
}

// A control that loses the focus while the dialog is destroyed would still call back into it.
CAccountAttrDlg::~CAccountAttrDlg() {
    // The search is recursive, so the controls inside the group boxes are cut off as well.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void CAccountAttrDlg::ApplyEnabling() {
    m_unit->setEnabled(m_quantity->isChecked());
    m_currencyList->setEnabled(m_currency->isChecked());
}

void CAccountAttrDlg::DoDataExchange(bool save) {
    CPosMemoryDlg::DoDataExchange(save);
    ExchangeText(save, kUnit, m_sUnit);
    // Check boxes set by the program raise no clicked signal, so the unit and currency fields get
    // their enabling here.
    if (!save) ApplyEnabling();
}

void CAccountAttrDlg::FillCurrencyList() {
    m_currencyList->clear();
    // Val sorts the codes as numbers, so 2 comes before 10.
    for (platform::db::Recordset rows(m_database,
                                      QStringLiteral("Select Trim(WNO),Trim(NA) From WBT Order By "
                                                     "Val(WNO)"));
         !rows.IsEOF(); rows.MoveNext()) {
        // The code is the item text up to the first blank, and SelectCurrency and SelectedCurrency
        // cut it out there. Code "1" is stored as "1", four blanks and the name, and the first
        // section gives "1" again.
        m_currencyList->addItem(rows.GetText(0).leftJustified(4, QLatin1Char(' ')) +
                                QLatin1Char(' ') + rows.GetText(1));
    }
    m_bHasCurrencies = m_currencyList->count() > 0;
    // The result is also kept in m_bHasCurrencies, so that ShowSeveral does not switch the
    // currency box on again.
    if (!m_bHasCurrencies) {
        m_currency->setEnabled(false);
        m_currencyList->setEnabled(false);
    }
}

void CAccountAttrDlg::SelectCurrency(const QString& code) {
    // A code that is not in the list leaves the selection as it is.
    for (int i = 0; i < m_currencyList->count(); ++i) {
        if (m_currencyList->itemText(i).section(QLatin1Char(' '), 0, 0) == code) {
            m_currencyList->setCurrentIndex(i);
            return;
        }
    }
}

QString CAccountAttrDlg::SelectedCurrency() const {
    if (m_currencyList->currentIndex() < 0) return {};
    return m_currencyList->currentText().section(QLatin1Char(' '), 0, 0);
}

bool CAccountAttrDlg::OnInitDialog() {
    CPosMemoryDlg::OnInitDialog();
    // Has to come before ShowSingle and ShowSeveral, which read m_bHasCurrencies and select an
    // item of the list.
    FillCurrencyList();
    m_mask.ClearValues();
    CZwSubt level(m_chart);
    level.SetCode(m_sLevelCode);
    // Direction and width describe a column under a multi-column parent, so they are open only
    // when the level's own account has "1" in DL. The top level has no such account, and its empty
    // code ends the test before a load.
    m_bMultiColumnSettings = !m_sLevelCode.isEmpty() &&
                             level.LoadFirst(m_database, CQvData::kWhereKey, false) > 0 &&
                             level.Text(CZwSubt::kDl) == kYes;
    if (!m_bMultiColumnSettings) {
        m_debitColumn->setEnabled(false);
        m_width->setEnabled(false);
        GetDlgItem(kWidthSpin)->setEnabled(false);
    }
    if (m_codes.size() == 1) {
        ShowSingle();
    } else {
        ShowSeveral();
    }
    setWindowTitle(QStringLiteral("账户属性设置、修改"));
    m_unit->SetFilter(QStringLiteral("STRING NOT |[]'\""), 10, -1);
    // Comes last, since it carries the m_sUnit found above into its field and sets the enabling.
    UpdateData(false);
    return true;
}

void CAccountAttrDlg::ShowSingle() {
    m_multiColumn->setTristate(false);
    m_debitColumn->setTristate(false);
    CZwSubt account(m_chart);
    account.SetCode(m_codes.value(0));
    // This load serves for its row count: 1 is the account alone, while 1001 with 1001-1 gives 2.
    // The code is then set again and the account loaded by key, so that the values shown are its
    // own.
    const int rows = account.LoadFirst(m_database, CQvData::kWhereSubtree, true);
    account.SetCode(m_codes.value(0));
    account.LoadFirst(m_database, CQvData::kWhereKey, false);
    const QString kind = account.Text(CZwSubt::kFz);
    // Auxiliary accounting is open to a lowest-level account and the multi-column book to one with
    // sub-accounts, so each branch closes the other's controls.
    if (rows <= 1) {
        if (kind == QLatin1String("1")) {
            m_quantity->setChecked(true);
            m_sUnit = account.Text(CZwSubt::kFzn);
        } else if (kind == QLatin1String("2") && m_bHasCurrencies) {
            m_currency->setChecked(true);
            SelectCurrency(account.Text(CZwSubt::kFzn));
        }
        m_multiColumn->setEnabled(false);
    } else {
        m_quantity->setEnabled(false);
        m_currency->setEnabled(false);
        m_multiColumn->setChecked(account.Text(CZwSubt::kDl) == kYes);
    }
    if (m_bMultiColumnSettings) {
        // Only -1 is the credit side; any other stored value shows as debit, as in the account
        // list.
        m_debitColumn->setChecked(account.m_longValues[CZwSubt::kDlf] != -1);
        m_width->setText(QString::number(account.m_longValues[CZwSubt::kDlw]));
    }
}

void CAccountAttrDlg::ShowSeveral() {
    CWaitPopup wait;
    CZwSubt first(m_chart);
    CQvDataArray records;
    first.MakeRecordsForCodes(TextArrayOf(m_codes), records);
    CZwSubt same(m_chart);
    CZwSubt common(m_chart);
    // Reads the records and reports on them in two more: "1" or 1 in a column of same is taken as
    // agreement of all the accounts, and common then supplies the shared value.
    first.ReloadRecords(m_database, same, common, records);
    const auto agrees = [&same](CZwSubt::TextColumn column) {
        return same.m_textValues.GetAt(column) == kYes;
    };
    const QString kind = common.Text(CZwSubt::kFz);

    // Accounts of different kinds leave both kind boxes closed and unticked. The mask below then
    // keeps FZ and FZN from being overwritten with that blank state.
    m_quantity->setEnabled(agrees(CZwSubt::kFz));
    if (agrees(CZwSubt::kFz)) {
        m_quantity->setChecked(kind == QLatin1String("1"));
        // Different units leave the field empty, which ValidateData reads as each account keeping
        // its own.
        if (kind == QLatin1String("1") && agrees(CZwSubt::kFzn))
            m_sUnit = common.Text(CZwSubt::kFzn);
    }
    if (m_bHasCurrencies) {
        m_currency->setEnabled(agrees(CZwSubt::kFz));
        if (agrees(CZwSubt::kFz)) {
            m_currency->setChecked(kind == QLatin1String("2"));
            if (kind == QLatin1String("2") && agrees(CZwSubt::kFzn))
                SelectCurrency(common.Text(CZwSubt::kFzn));
        }
    }
    if (agrees(CZwSubt::kDl)) {
        m_multiColumn->setTristate(false);
        m_multiColumn->setChecked(common.Text(CZwSubt::kDl) == kYes);
    } else {
        m_multiColumn->setTristate(true);
        m_multiColumn->setCheckState(Qt::PartiallyChecked);
    }
    if (m_bMultiColumnSettings) {
        if (same.m_longValues[CZwSubt::kDlf] == 1) {
            m_debitColumn->setTristate(false);
            m_debitColumn->setChecked(common.m_longValues[CZwSubt::kDlf] == 1);
        } else {
            m_debitColumn->setTristate(true);
            m_debitColumn->setCheckState(Qt::PartiallyChecked);
        }
        // Different widths leave the field empty, and an empty width is not written.
        if (same.m_longValues[CZwSubt::kDlw] == 1)
            m_width->setText(QString::number(common.m_longValues[CZwSubt::kDlw]));
    } else {
        m_debitColumn->setTristate(false);
    }

    // A shared currency kind that cannot be shown, because there is no currency to choose, is left
    // out as well. The unticked box would otherwise be written as no auxiliary accounting.
    const bool kindApplies =
        agrees(CZwSubt::kFz) && !(kind == QLatin1String("2") && !m_bHasCurrencies);
    m_mask.SetText(CZwSubt::kFz, kindApplies ? kYes : kNo);
    m_mask.SetText(CZwSubt::kFzn, kindApplies ? kYes : kNo);
    // DL starts switched on; ValidateData takes it out when the box is still undecided.
    m_mask.SetText(CZwSubt::kDl, kYes);
    m_mask.m_longValues[CZwSubt::kDlf] = m_bMultiColumnSettings ? 1 : 0;
    m_mask.m_longValues[CZwSubt::kDlw] = m_bMultiColumnSettings ? 1 : 0;
}

bool CAccountAttrDlg::ValidateData() {
    CWaitPopup wait;
    CZwSubt first(m_chart);
    first.SetCode(m_codes.value(0));
    // The account may have been deleted since the dialog opened; then the dialog warns and closes
    // itself as cancelled.
    if (first.LoadFirst(m_database, CQvData::kWhereKey, false) == 0) {
        wait.Hide();
        ui::Warn(QStringLiteral("被选择对象已被删除，无法更新设置！"));
        EndDialog(platform::app::IDCANCEL);
        return false;
    }
    CZwSubt values(first);
    values.m_longValues[CZwSubt::kDlw] = m_width->text().trimmed().toInt();
    const QString kind = m_quantity->isChecked()   ? QStringLiteral("1")
                         : m_currency->isChecked() ? QStringLiteral("2")
                                                   : QStringLiteral("0");
    // Decides whether several accounts may go without a unit. If the kind is unchanged and the
    // first account has a unit, an empty field is accepted: accounts in kg and t each keep theirs.
    // A changed kind makes the old unit meaningless, so it is cleared and a new one is demanded.
    QString firstUnit = first.Text(CZwSubt::kFzn);
    if (kind != first.Text(CZwSubt::kFz)) firstUnit.clear();
    const bool single = m_codes.size() == 1;
    if (single || firstUnit.isEmpty()) {
        if (m_quantity->isChecked() && m_sUnit.trimmed().isEmpty()) {
            wait.Hide();
            return RefuseAt(kUnit, QStringLiteral("你已设置了数量金额式核算，请确定计量单位。"));
        }
        if (m_currency->isChecked() && SelectedCurrency().isEmpty()) {
            wait.Hide();
            return RefuseAt(kCurrencyList, QStringLiteral("你已设置了外币核算，请选择币种。"));
        }
    }
    QString unit;
    if (m_quantity->isChecked()) {
        unit = m_sUnit.trimmed();
    } else if (m_currency->isChecked()) {
        unit = SelectedCurrency();
    }
    values.SetText(CZwSubt::kFz, kind);
    values.SetText(CZwSubt::kFzn, unit);
    // The value 2 stands for undecided. It can occur only with several accounts, where the mask
    // below takes the column out before anything is written.
    const Qt::CheckState side = m_debitColumn->checkState();
    values.m_longValues[CZwSubt::kDlf] =
        side == Qt::Checked ? 1 : (side == Qt::PartiallyChecked ? 2 : -1);
    const Qt::CheckState multi = m_multiColumn->checkState();
    values.SetText(CZwSubt::kDl, multi == Qt::PartiallyChecked ? QString()
                                 : multi == Qt::Checked        ? kYes
                                                               : kNo);
    // One account has no undecided box, so all five columns are switched on.
    if (single) {
        m_mask.SetText(CZwSubt::kFz, kYes);
        m_mask.SetText(CZwSubt::kFzn, kYes);
        m_mask.SetText(CZwSubt::kDl, kYes);
        m_mask.m_longValues[CZwSubt::kDlf] = 1;
        m_mask.m_longValues[CZwSubt::kDlw] = 1;
    } else {
        // Undecided columns are switched off. A ticked quantity box with an empty unit, for
        // example, writes "1" to FZ and leaves FZN alone; a width that is blank or 0 leaves each
        // stored width alone.
        if (kind == kNo || unit.isEmpty()) m_mask.SetText(CZwSubt::kFzn, kNo);
        if (multi == Qt::PartiallyChecked) m_mask.SetText(CZwSubt::kDl, kNo);
        if (side == Qt::PartiallyChecked) m_mask.m_longValues[CZwSubt::kDlf] = 0;
        if (values.m_longValues[CZwSubt::kDlw] == 0) m_mask.m_longValues[CZwSubt::kDlw] = 0;
    }
    // At most the first two codes are named, as in 1001-1、1001-2等.
    QString note = QStringLiteral("修改科目：") + m_codes.value(0);
    if (!single) note += QStringLiteral("、") + m_codes.value(1) + QStringLiteral("等");
    WriteLogRow(ModuleOfChart(m_chart), 0, note + QStringLiteral("的属性。"));

    CQvDataArray records;
    first.MakeRecordsForCodes(TextArrayOf(m_codes), records);
    // The values and the mask go to one record per code, each a copy of first under its own code.
    first.ModifyRecords(m_database, m_mask, values, records);
    return true;
}
