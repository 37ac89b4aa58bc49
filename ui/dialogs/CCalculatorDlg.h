#pragma once
// CCalculatorDlg: the small calculator (dialog 800 "Qelmar计算器") behind the context-menu command
// 43002 of every dialog and F12 in lists, trees, masked edits and the views. The user types a
// formula in the language of the formula evaluator, calculates it and may send the result back
// into the field the calculator was opened from.
//
//   CCalculatorDlg calculator(maySend, fieldText, nullptr);
//   if (calculator.DoModal() == IDOK) field = calculator.GetResultText();

#include "ui/dialogs/CQvDlg.h"

// The calculator as the context menus and F12 open it: an empty expression, sending disabled.
void RunCalculator();

class QPlainTextEdit;
class QLineEdit;
class QPushButton;

class CCalculatorDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 800;
    enum ControlId {
        kExpressionEdit = 1000,
        kSendButton = 1001,
        kClearButton = 1002,
        kCalculateButton = 1003,
        kResultEdit = 1004,
    };

    CCalculatorDlg(bool maySend, const QString& expression, QWidget* parent = nullptr);

    // The last result: the number as the system shows it (no grouping, at most six decimals, the
    // empty text for zero) or the evaluator's message when the formula failed.
    const QString& GetResultText() const { return m_result; }
    const QString& GetExpressionText() const { return m_expression; }

    // Button 1003: evaluates the expression into the result field; true on success.
    bool Calculate();
    // Button 1002: empties expression and result.
    void Clear();
    // Button 1001: calculates and closes with OK when that succeeded.
    void Send();

    // The expression the calculator starts with for a field's text: the field's number as the
    // system writes numbers, empty when the field holds no number or 0.
    static QString ExpressionForField(const QString& fieldText);
    // Opens the calculator on a field's text; true with the result when it ended with OK and the
    // field may be written.
    static bool RunForField(const QString& fieldText, bool maySend, QString& result);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;

private:
    QPushButton* m_sendButton;
    QPlainTextEdit* m_expressionEdit;
    QLineEdit* m_resultEdit;
    QString m_expression;
    QString m_result;
    bool m_maySend;
};
