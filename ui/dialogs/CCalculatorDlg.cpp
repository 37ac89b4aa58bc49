/*
 * Evaluates a typed expression, shows the number or the error message in one result field, and can
 * hand the number back to a calling field. Expression and result live in m_expression and
 * m_result, and UpdateData moves them to and from the controls, so each action works on the
 * members and then refreshes the display. RunForField opens the dialog for a field, RunCalculator
 * on its own with sending switched off.
 */
#include "ui/dialogs/CCalculatorDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/formula/Caculate.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "platform/app/Message.h"

namespace {

// Numbers as the calculator shows and sends them: at most six decimals, no grouping.
QString CalculatorNumberText(double value) {
    return FormatNumber(value, 0, 0, 6).remove(QLatin1Char(','));
}

}  // namespace

CCalculatorDlg::CCalculatorDlg(bool maySend, const QString& expression, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_expression(expression), m_maySend(maySend) {
    setWindowTitle(QStringLiteral("Qelmar计算器"));

    m_expressionEdit = ui::WithId(new QPlainTextEdit(this), kExpressionEdit);
    m_expressionEdit->setTabChangesFocus(true);
    m_expressionEdit->setFixedHeight(m_expressionEdit->fontMetrics().lineSpacing() * 3 + 12);
    auto* calculate =
        ui::WithId(new QPushButton(QStringLiteral("&D.计算"), this), kCalculateButton);
    auto* resultLabel = new QLabel(QStringLiteral("计算结果："), this);
    m_resultEdit = ui::WithId(new QLineEdit(this), kResultEdit);
    m_resultEdit->setReadOnly(true);
    auto* clear = ui::WithId(new QPushButton(QStringLiteral("&C.清空"), this), kClearButton);
    m_sendButton = ui::WithId(new QPushButton(QStringLiteral("&S.送数"), this), kSendButton);
    auto* cancel =
        ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), platform::app::IDCANCEL);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_expressionEdit, 0, 0, 2, 2);
    grid->addWidget(calculate, 0, 2);
    grid->addWidget(clear, 1, 2, Qt::AlignTop);
    grid->addWidget(resultLabel, 2, 0);
    grid->addWidget(m_resultEdit, 2, 1);
    grid->addWidget(m_sendButton, 2, 2);
    grid->addWidget(cancel, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 220);

    // The expression edit is multi-line, yet Enter in it presses the default button.
    PassEnterToDialog(m_expressionEdit);

    connect(calculate, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(clear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(m_sendButton, &QPushButton::clicked, this, [this] { Send(); });
}

bool CCalculatorDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_sendButton->setEnabled(m_maySend);
    // The default button is sending where that is allowed and calculating otherwise, because the
    // send button is disabled then.
    SetDefaultId(m_maySend ? kSendButton : kCalculateButton);
    UpdateData(false);
    m_expressionEdit->setFocus();
    return true;
}

void CCalculatorDlg::DoDataExchange(bool save) {
    ExchangeText(save, kExpressionEdit, m_expression);
    ExchangeText(save, kResultEdit, m_result);
}

bool CCalculatorDlg::Calculate() {
    // Takes over what is typed; without it the expression last held in m_expression would be
    // calculated.
    UpdateData(true);
    CCaculate calculator;
    double value = 0;
    const bool ok = calculator.CalculateNumber(m_expression, value);
    if (ok) {
        m_result = CalculatorNumberText(value);
    } else {
        int code = 0;
        int position = 0;
        // The error text takes the place of the result; code and position are filled only because
        // the call asks for them.
        calculator.GetErrorMessage(code, m_result, position);
    }
    UpdateData(false);
    m_expressionEdit->setFocus();
    return ok;
}

void CCalculatorDlg::Clear() {
    m_expression.clear();
    m_result.clear();
    UpdateData(false);
    m_expressionEdit->setFocus();
}

void CCalculatorDlg::Send() {
    // Calculates again, so an expression edited since the last result is not sent with the old
    // value. After an error the dialog stays open with the message.
    if (Calculate()) OnOK();
}

QString CCalculatorDlg::ExpressionForField(const QString& fieldText) {
    // The field's text is read as a number and written anew, so the calculator starts from a plain
    // number and not from the field's own formatting.
    return CalculatorNumberText(TextToDouble(fieldText));
}

bool CCalculatorDlg::RunForField(const QString& fieldText, bool maySend, QString& result) {
    CCalculatorDlg calculator(maySend, ExpressionForField(fieldText), nullptr);
    // The caller's result is left alone on cancel and, whatever the dialog returns, when sending
    // is not allowed.
    if (calculator.DoModal() != platform::app::IDOK || !maySend) return false;
    result = calculator.GetResultText();
    return true;
}

void RunCalculator() {
    CCalculatorDlg calculator(false, QString(), nullptr);
    calculator.DoModal();
}
