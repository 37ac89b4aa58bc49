// The calculator dialog: calculating, clearing, sending into the field it was opened from.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/DialogDriving.h"
#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/dialogs/CMaskedEdit.h"

namespace {

// The cast is dereferenced unchecked, so control 1004 must exist as a QLineEdit. It carries both
// results and error messages, which is why the tests compare the two through the same helper.
QString ResultText(const QWidget* calculator) {
    return qobject_cast<QLineEdit*>(Control(calculator, 1004))->text();
}

// Empties the edit before typing, because the calculator may open with an expression taken from
// its field. Without the clear, "12.5-12.5" would be joined to the "12.5" already there.
void SetExpression(QWidget* calculator, const QString& expression) {
    auto* edit = qobject_cast<QPlainTextEdit*>(Control(calculator, 1000));
    edit->clear();
    TypeInto(calculator, 1000, expression);
}

// A field of a dialog, opened on its text with F12.
class Field : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&host);
        // The host owns the field through Qt parenting, so the raw pointer is never deleted here
        // and is valid as long as the fixture's host.
        edit = ui::WithId(new CMaskedEdit(&host), 1000);
        layout->addWidget(edit);
        ShowActive(&host);
        edit->setFocus();
    }
    // F12 in the field; `drive` works the calculator and closes it.
    void PressF12(const std::function<void(QWidget*)>& drive) {
        // The calculator is modal, so the code that drives it has to be handed over before the key
        // press that opens it. The driver must close the dialog; only then do the tests read the
        // field again.
        WithModalDialog([&] { QTest::keyClick(edit, Qt::Key_F12); }, drive);
    }
    QWidget host;
    CMaskedEdit* edit = nullptr;
};

TEST_F(Field, SendingWritesTheResultIntoTheField) {
    PressF12([](QWidget* calculator) {
        SetExpression(calculator, QStringLiteral("2*3"));
        ClickButton(calculator, 1001);
    });
    EXPECT_EQ(edit->text(), QStringLiteral("6"));
}

TEST_F(Field, AZeroResultSendsTheEmptyText) {
    QTest::keyClicks(edit, QStringLiteral("12.50"));
    ASSERT_EQ(edit->text(), QStringLiteral("12.50"));
    PressF12([](QWidget* calculator) {
        // The field's "12.50" arrives as "12.5": the expression is built from the number, without
        // its trailing zero.
        EXPECT_EQ(qobject_cast<QPlainTextEdit*>(Control(calculator, 1000))->toPlainText(),
                  QStringLiteral("12.5"));
        // The result is 0, which reaches the field as empty text and not as "0", so the old
        // "12.50" is replaced as well.
        SetExpression(calculator, QStringLiteral("12.5-12.5"));
        PressEnter(calculator);  // Enter sends when sending is allowed
    });
    EXPECT_EQ(edit->text(), QString());
}

TEST_F(Field, AReadOnlyFieldGetsACalculatorThatCannotSend) {
    edit->setText(QStringLiteral("7"));  // a read-only field shows what the program put there
    edit->setReadOnly(true);
    PressF12([](QWidget* calculator) {
        EXPECT_FALSE(Control(calculator, 1001)->isEnabled());
        SetExpression(calculator, QStringLiteral("7*7"));
        // Button 1003 calculates without sending, so it still works when button 1001 is disabled.
        // The dialog stays open and has to be closed with button 2.
        ClickButton(calculator, 1003);
        EXPECT_EQ(ResultText(calculator), QStringLiteral("49"));
        ClickButton(calculator, 2);
    });
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
}

TEST(CCalculatorDlg, WithoutSendingEnterCalculatesAndErrorsShowTheirMessage) {
    CCalculatorDlg calculator(false, QString(), nullptr);
    ShowActive(&calculator);
    EXPECT_FALSE(Control(&calculator, 1001)->isEnabled());
    SetExpression(&calculator, QStringLiteral("1/3"));
    // With sending switched off, Enter falls back to calculating: the result appears, cut to six
    // decimals, and the dialog stays open.
    PressEnter(&calculator);
    EXPECT_EQ(ResultText(&calculator), QStringLiteral("0.333333"));
    EXPECT_TRUE(calculator.isVisible());

    SetExpression(&calculator, QStringLiteral("1/0"));
    ClickButton(&calculator, 1003);
    EXPECT_EQ(ResultText(&calculator), QStringLiteral("除数为零！"));

    // Button 1002 empties the result, here an error message, together with the expression.
    ClickButton(&calculator, 1002);
    EXPECT_EQ(ResultText(&calculator), QString());
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(Control(&calculator, 1000))->toPlainText(), QString());
}

TEST(CCalculatorDlg, AFailedSendStaysOpenWithTheMessage) {
    // The expression is passed to the constructor, so the send can be tried without typing
    // anything first.
    CCalculatorDlg calculator(true, QStringLiteral("1/0"), nullptr);
    ShowActive(&calculator);
    ClickButton(&calculator, 1001);
    EXPECT_TRUE(calculator.isVisible());
    EXPECT_EQ(ResultText(&calculator), QStringLiteral("除数为零！"));

    // The same dialog recovers from the failed send: a valid expression replaces the bad one, and
    // the second send closes it.
    SetExpression(&calculator, QStringLiteral("1234.5*2"));
    ClickButton(&calculator, 1001);
    EXPECT_FALSE(calculator.isVisible());
    EXPECT_EQ(calculator.GetResultText(), QStringLiteral("2469"));  // no grouping comma
}

TEST(CCalculatorDlg, ExpressionForAField) {
    // Only text that reads as a plain number becomes an expression. "abc" and the grouped "1,234"
    // give nothing, and so does "0", while "-3" keeps its sign.
    const struct {
        const char* field;
        const char* expression;
    } cases[] = {{"12.50", "12.5"},          {"abc", ""},  {"0", ""}, {"-3", "-3"},
                 {"1234567.5", "1234567.5"}, {"1,234", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(CCalculatorDlg::ExpressionForField(QString::fromUtf8(c.field)),
                  QString::fromUtf8(c.expression))
            << c.field;
    }
}

}  // namespace
