/*
 * Runs the dialog that adds an account or changes its code and name and, in opening mode, its
 * opening balance. The constructor only builds controls; OnInitDialog then loads the account
 * through StartAccountEdit and picks one of three layouts for the balance block. DoDataExchange
 * carries text between controls and string members, and the handlers for leaving a field use it to
 * keep quantity, price and amount in step. ValidateData both checks the code and saves, through
 * SaveNew or SaveModified. Both read m_nLayout to decide whether a balance may be written, so the
 * layout has to be settled before saving.
 */
#include "ledger/accounts/dialogs/AccountEditDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/text/NumberFormat.h"
#include "ledger/accounts/ChartRules.h"
#include "ledger/accounts/OpeningBalance.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/dialogs/AccountNumbers.h"
#include "platform/db/Database.h"
#include "shell/app/CurrentSession.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/Messages.h"

using ui::WithId;

// Reads nothing from the database: code, name and figures stay empty until OnInitDialog, which
// also decides which of the controls made here are shown and enabled.
CAccountEditDlg::CAccountEditDlg(AccountChart chart, platform::db::Database& database,
                                 const QString& levelCode, const QString& code, bool isNew,
                                 QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent),
      m_chart(chart),
      m_database(database),
      m_sLevelCode(levelCode),
      m_sCode(code),
      m_bNew(isNew) {
    m_prefix = WithId(new QLabel(this), kPrefix);
    m_code = WithId(new CMaskedEdit(this), kCode);
    m_name = WithId(new CMaskedEdit(this), kName);
    m_directionLabel = WithId(new QLabel(QStringLiteral("金额方向："), this), kDirectionLabel);
    auto* frame = WithId(new QGroupBox(this), kDirectionFrame);
    m_directionFrame = frame;
    // Both radio buttons have the frame as parent, and Qt makes sibling radio buttons exclusive,
    // so checking one clears the other.
    m_debit = WithId(new QRadioButton(QStringLiteral("借方"), frame), kDebit);
    m_credit = WithId(new QRadioButton(QStringLiteral("贷方"), frame), kCredit);
    auto* radios = new QHBoxLayout(frame);
    radios->setContentsMargins(6, 2, 6, 2);
    radios->addWidget(m_debit);
    radios->addWidget(m_credit);
    radios->addStretch();

    m_openingBlock = new QWidget(this);
    m_quantityLabel =
        WithId(new QLabel(QStringLiteral("数    量："), m_openingBlock), kQuantityLabel);
    m_priceLabel = WithId(new QLabel(QStringLiteral("单    价："), m_openingBlock), kPriceLabel);
    m_amountLabel = WithId(new QLabel(QStringLiteral("金    额："), m_openingBlock), kAmountLabel);
    m_unit = WithId(new QLabel(m_openingBlock), kUnit);
    m_quantity = WithId(new CMaskedEdit(m_openingBlock), kQuantity);
    m_price = WithId(new CMaskedEdit(m_openingBlock), kPrice);
    m_amount = WithId(new CMaskedEdit(m_openingBlock), kAmount);
    m_numbers = new QGridLayout(m_openingBlock);
    m_numbers->setContentsMargins(0, 0, 0, 0);
    // The direction label and frame were created on the dialog, but adding them to this grid makes
    // them children of m_openingBlock. HideOpeningBlock relies on that to hide and disable them
    // with the rest.
    m_numbers->addWidget(m_directionLabel, 0, 0);
    m_numbers->addWidget(m_directionFrame, 0, 1, 1, 2);
    m_numbers->addWidget(m_quantityLabel, 1, 0);
    m_numbers->addWidget(m_quantity, 1, 1);
    m_numbers->addWidget(m_unit, 1, 2);
    m_numbers->addWidget(m_priceLabel, 2, 0);
    m_numbers->addWidget(m_price, 2, 1);
    m_numbers->addWidget(m_amountLabel, 3, 0);
    m_numbers->addWidget(m_amount, 3, 1);
    m_numbers->setColumnStretch(1, 1);
    m_numbers->setColumnMinimumWidth(2, 60);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("账户代码："), this), 0, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(0);
    codeRow->addWidget(m_prefix);
    codeRow->addWidget(m_code, 1);
    form->addLayout(codeRow, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("账户名称："), this), 1, 0);
    form->addWidget(m_name, 1, 1);
    form->setColumnStretch(1, 1);

    auto* ok = WithId(new QPushButton(QStringLiteral("&S.确认"), this), 1);
    auto* cancel = WithId(new QPushButton(QStringLiteral("&X.取消"), this), 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(m_openingBlock);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // The dialog keeps to the layout's size hint, so it shrinks by itself when ApplyLayout or
    // HideOpeningBlock hides rows. The user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_name->setMinimumWidth(220);

    connect(m_quantity, &QLineEdit::editingFinished, this, [this] { OnQuantityOrAmountLeft(); });
    connect(m_amount, &QLineEdit::editingFinished, this, [this] { OnQuantityOrAmountLeft(); });
    connect(m_price, &QLineEdit::editingFinished, this, [this] { OnPriceLeft(); });
}

// A control that loses the focus while the dialog is destroyed would still call back into it.
CAccountEditDlg::~CAccountEditDlg() {
    // The search is recursive, so it also reaches the fields inside m_openingBlock. The base class
    // deletes the children only after this body, when the string members the handlers use are
    // already gone.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

// With save true the controls fill the members, otherwise the members fill the controls. The
// direction is 1 for debit and -1 for credit; when showing, any value other than 1 checks credit.
void CAccountEditDlg::DoDataExchange(bool save) {
    CPosMemoryDlg::DoDataExchange(save);
    ExchangeText(save, kCode, m_sCodeText);
    ExchangeText(save, kName, m_sName);
    ExchangeText(save, kQuantity, m_sQuantity);
    ExchangeText(save, kPrice, m_sPrice);
    ExchangeText(save, kAmount, m_sAmount);
    if (save) {
        m_nDirection = m_debit->isChecked() ? 1 : -1;
    } else {
        m_debit->setChecked(m_nDirection == 1);
        m_credit->setChecked(m_nDirection != 1);
    }
}

bool CAccountEditDlg::OnInitDialog() {
    CPosMemoryDlg::OnInitDialog();
    const AccountEditStart start =
        StartAccountEdit(m_chart, m_sLevelCode, m_sCode, m_bNew, m_database);
    m_sPrefix = start.code.prefix;
    m_sCodeText = start.code.text;
    m_nMaxSegment = start.code.maxLength;
    m_sName = start.name;
    // SaveModified compares against this name to see whether the account row has to be rewritten
    // at all.
    if (!m_bNew) m_sFormerName = m_sName;
    m_sKind = start.kind;
    m_bHasSubAccounts = start.hasSubAccounts;
    const bool blockAllowed = start.openingShown;
    m_prefix->setText(m_sPrefix);
    m_name->SetFilter(QStringLiteral("MDBSTRING"), 30, -1);
    m_quantity->SetFilter(QStringLiteral("NUMBER"), 16, 4);
    m_price->SetFilter(QStringLiteral("NUMBER"), 16, 4);
    m_amount->SetFilter(QStringLiteral("NUMBER"), 16, 2);
    // A negative segment length is passed on as 0.
    m_code->SetFilter(QStringLiteral("STRING DIGIT"), std::max(m_nMaxSegment, 0), -1);

    // The figures can be edited only in opening mode and when StartAccountEdit has not locked
    // them. A locked block can still be visible, for reading.
    const bool locked = start.openingLocked || !m_bOpeningMode;
    for (QWidget* control : {static_cast<QWidget*>(m_debit), static_cast<QWidget*>(m_credit),
                             static_cast<QWidget*>(m_quantity), static_cast<QWidget*>(m_price),
                             static_cast<QWidget*>(m_amount)})
        control->setEnabled(!locked);

    // ShowOpeningRow only fills members; the UpdateData(false) further down brings them to the
    // controls, so it has to come after this step.
    if (m_bOpeningMode && blockAllowed) {
        ShowOpeningRow();
        ApplyLayout(m_sKind);
    } else {
        HideOpeningBlock();
    }

    if (m_bNew) {
        setWindowTitle(QStringLiteral("增加新账户..."));
    } else if (m_bOpeningMode && !m_bHasSubAccounts) {
        setWindowTitle(QStringLiteral("修改账户代码、名称和期初数..."));
    } else {
        setWindowTitle(QStringLiteral("修改账户代码和名称..."));
    }
    UpdateData(false);
    if (!m_bNew && m_nLayout == 1) {
        m_amount->setFocus();
    } else if (!m_bNew && m_nLayout == 2) {
        m_quantity->setFocus();
    } else {
        m_code->setFocus();
    }
    return true;
}

// Loads the stored balance of m_sCode into the text members. The price is worked out from quantity
// and amount, not read from the record.
void CAccountEditDlg::ShowOpeningRow() {
    // A new account starts without a balance; only an existing account shows its own row.
    if (m_bNew) return;
    OpeningBalanceRecord balance(m_chart);
    const int direction = balance.Read(m_sCode, m_database);
    m_sQuantity = PlainNumber(balance.m_dQuantity, 0, 4);
    m_sPrice = UnitPriceText(balance.m_dQuantity, balance.m_dAmount, 2);
    m_sAmount = PlainNumber(balance.m_dAmount, 2, 2);
    // A direction of 0 from Read leaves the dialog's preset direction in place.
    if (direction != 0) m_nDirection = direction;
    m_dFormerQuantity = balance.m_dQuantity;
    m_dFormerAmount = balance.m_dAmount;
    m_nFormerDirection = direction;
}

// Sets m_nLayout to 2 for kinds "1" and "2", which show quantity, price and amount, and to 1 for
// every other kind, which shows the amount alone. Kind "2" uses the same three fields for foreign
// currency, rate and home currency: 100 at a rate of 7.1234 gives 712.34.
void CAccountEditDlg::ApplyLayout(const QString& kind) {
    if (kind == QLatin1String("1") || kind == QLatin1String("2")) {
        m_nLayout = 2;
        if (kind == QLatin1String("1")) {
            m_quantityLabel->setText(QStringLiteral("数    量："));
            m_priceLabel->setText(QStringLiteral("单    价："));
            m_amountLabel->setText(QStringLiteral("金    额："));
        } else {
            m_quantityLabel->setText(QStringLiteral("外 币 数："));
            m_priceLabel->setText(QStringLiteral("汇    率："));
            m_amountLabel->setText(QStringLiteral("本 位 币："));
        }
        CZwSubt account(m_chart);
        account.SetCode(m_sCode);
        QString unit;
        // If no account row is found, the unit label stays empty. For kind "2" the field holds a
        // currency key, which is turned into a name.
        if (account.LoadFirst(m_database, CQvData::kWhereKey, false) > 0) {
            unit = account.Text(CZwSubt::kFzn);
            if (kind == QLatin1String("2")) unit = GetCurrencyName(unit, m_database);
        }
        m_unit->setText(unit);
        return;
    }
    // The amount alone: it takes the quantity's place and the dialog ends below it.
    m_nLayout = 1;
    // The quantity label now names the amount, because the amount's own label is hidden with the
    // unused rows.
    m_quantityLabel->setText(QStringLiteral("金    额："));
    m_numbers->removeWidget(m_amount);
    m_numbers->addWidget(m_amount, 1, 1);
    for (QWidget* control : {static_cast<QWidget*>(m_quantity), static_cast<QWidget*>(m_price),
                             static_cast<QWidget*>(m_priceLabel),
                             static_cast<QWidget*>(m_amountLabel), static_cast<QWidget*>(m_unit)})
        control->hide();
    m_quantity->setEnabled(false);
    m_price->setEnabled(false);
}

// Layout 0 also makes SaveNew and SaveModified leave the balance alone.
void CAccountEditDlg::HideOpeningBlock() {
    m_nLayout = 0;
    m_openingBlock->hide();
    for (QWidget* control : m_openingBlock->findChildren<QWidget*>()) control->setEnabled(false);
}

// Recomputes the price: quantity 3 and amount 10 give 3.3333. The price stays blank if the
// quantity is practically zero or if the product is not positive, as when the signs differ or the
// amount is empty.
void CAccountEditDlg::OnQuantityOrAmountLeft() {
    UpdateData(true);
    const double quantity = NumberOfText(m_sQuantity);
    const double amount = NumberOfText(m_sAmount);
    m_sPrice.clear();
    if (std::fabs(quantity) > 0.000001 && quantity * amount > 0.000001)
        m_sPrice = QString::number(RoundTo(amount / quantity, 4), 'f', 4);
    UpdateData(false);
}

// Recomputes the amount from the price: 2.5 times quantity 4 gives 10.00. An empty price leaves
// the amount as typed, so an amount can be entered without a price.
void CAccountEditDlg::OnPriceLeft() {
    UpdateData(true);
    if (!m_sPrice.trimmed().isEmpty()) {
        const double amount = NumberOfText(m_sPrice) * NumberOfText(m_sQuantity);
        m_sAmount = QString::number(RoundTo(amount, 2), 'f', 2);
    }
    UpdateData(false);
}

// Works on m_sCodeText, so the controls must have been exchanged into the members beforehand.
bool CAccountEditDlg::ValidateData() {
    bool ok = false;
    const qint64 number = m_sCodeText.trimmed().toLongLong(&ok);
    if (!ok || number < 1) return RefuseAt(kCode, QStringLiteral("账户代码不能为空值或小于1！"));
    // Going through a number drops leading zeros: "012" becomes "12", and the full code is the
    // prefix followed by 12. This has to precede building m_sFullCode, which both save paths
    // store.
    m_sCodeText = QString::number(number);
    m_code->setText(m_sCodeText);
    m_sFullCode = m_sPrefix + m_sCodeText;
    m_nDirection = m_debit->isChecked() ? 1 : -1;
    return m_bNew ? SaveNew() : SaveModified();
}

// Writes under m_sFullCode, so the account must already carry its new code. On false the user has
// been warned and the callers skip their log entry.
bool CAccountEditDlg::WriteOpening(double quantity, double amount) {
    OpeningBalanceRecord balance(m_chart);
    if (balance.Write(m_sFullCode, m_nDirection, quantity, amount, SessionOf(m_database),
                      HasPreviousYearFile()))
        return true;
    ui::Warn(QStringLiteral("请先设置业务月，否则不能保存期初余额。"));
    return false;
}

bool CAccountEditDlg::SaveNew() {
    CZwSubt account = NewAccountRecord(m_chart, m_sFullCode, m_sName);
    if (!account.Insert(m_database, true)) return false;
    WriteLogRow(ModuleNo(), 0,
                QStringLiteral("增加科目：") + m_sName + "(" + m_sFullCode + QStringLiteral(")"));
    const double amount = NumberOfText(m_sAmount);
    // The threshold lies far below the smallest amount of 0.01, so an empty or zero amount creates
    // no opening balance for a new account.
    if (m_nLayout != 0 && std::fabs(amount) > 0.0001 && WriteOpening(0, amount)) {
        WriteLogRow(ModuleNo(), 1,
                    QStringLiteral("录入科目") + m_sName + "(" + m_sFullCode +
                        QStringLiteral(")的期初余额：") + m_sAmount);
    }
    return true;
}

bool CAccountEditDlg::SaveModified() {
    CZwSubt old(m_chart);
    old.SetCode(m_sCode);
    // With code and name unchanged, the account row is neither loaded nor written, and only the
    // balance step below runs.
    if (m_sFullCode != m_sCode || m_sName != m_sFormerName) {
        if (old.LoadFirst(m_database, CQvData::kWhereKey, false) == 0) return false;
        // Starting from a copy of the loaded row keeps its other fields; only code and name
        // differ. Modify receives the old row as well.
        CZwSubt changed(old);
        changed.SetCode(m_sFullCode);
        changed.SetName(m_sName);
        if (!changed.Modify(m_database, old, true)) return false;
        WriteLogRow(ModuleNo(), 0,
                    QStringLiteral("修改科目：") + m_sFormerName + "(" + m_sCode +
                        QStringLiteral(")成") + m_sName + "(" + m_sFullCode + ")");
    }
    if (m_bOpeningMode && m_nLayout != 0) {
        // Unlike SaveNew, this also writes a zero amount, so an existing balance can be cleared.
        // Kind "0" has no quantity field on screen and stores 0.
        const double quantity = m_sKind == QLatin1String("0") ? 0 : NumberOfText(m_sQuantity);
        if (WriteOpening(quantity, NumberOfText(m_sAmount))) {
            WriteLogRow(ModuleNo(), 1,
                        QStringLiteral("将(") + m_sFullCode +
                            QStringLiteral(")的期初余额修改成：") + m_sAmount);
        }
    }
    return true;
}
