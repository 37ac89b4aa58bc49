#pragma once
// CCaculate: the formula evaluator behind report cells, form columns, entry templates, data checks
// and the pocket calculator. A formula text evaluates to a value text with a type code (4 number,
// 5 text). The base knows the operators, the literals and the built-in functions; variables
// ("#name") and every function it does not know go to virtual hooks that a derived calculator
// answers from application data.
//
// Evaluation works directly on the formula text with a one-token look-ahead scanner and a
// recursive-descent parser. The language defines a number by its text, so every intermediate
// result is rounded to the six decimals the user would see; the evaluator carries it as the
// number that text stands for and writes the text only where one is needed (caculate::Value).
//
// A function implementation (built in or in a derived calculator) evaluates its arguments in a
// nested calculator of the same class: CreateNested, then NestedCalculate or
// NestedCalculateNumber for each argument text, which carry a failure back to this calculator.
// Nested calculators are made by CreateObject once and then reused: a report recalculating
// thousands of cells does not build a calculator for every function call.

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

#include "core/formula/CaculateValue.h"

namespace caculate {
class FormulaParser;
class Call;
}  // namespace caculate

class CCaculate {
public:
    static constexpr int kNumber = caculate::kNumber;
    static constexpr int kText = caculate::kText;

    // Error codes of the base; derived calculators use codes below -15 for their own.
    static constexpr int kErrBracket = -1;       // "括号出错！"
    static constexpr int kErrDivideByZero = -2;  // "除数为零！"
    static constexpr int kErrNumber = -3;        // "数字出错！", left to derived calculators
    static constexpr int kErrBadName = -4;       // "函数名或变量名中有非法字符！"
    static constexpr int kErrNoClosingBracket = -5;   // "函数无右括号！"
    static constexpr int kErrVariable = -6;           // "变量名出错！"
    static constexpr int kErrFunction = -7;           // "函数名出错！"
    static constexpr int kErrSymbol = -8;             // "符号出错！"
    static constexpr int kErrOperator = -9;           // "运算符号出错！"
    static constexpr int kErrPower = -10;             // "幂运算出错！"
    static constexpr int kErrTooFewArguments = -11;   // "函数参数数目过少！"
    static constexpr int kErrTooManyArguments = -12;  // "函数参数数目过多！"
    static constexpr int kErrQuote = -13;             // "引号不配对！"
    static constexpr int kErrType = -14;              // "数据类型不匹配！"
    static constexpr int kErrDomain = -15;            // "数学函数的定义域出错！"

    // Brackets and nested evaluations (function arguments, variable formulas) together may go
    // this deep; deeper nesting fails with kErrBracket instead of exhausting the stack.
    static constexpr int kMaxNesting = 100;
    // A function result longer than this many characters fails with kErrType instead of
    // exhausting memory and time: strrepl and formatcode can multiply a text's length.
    static constexpr int kMaxTextLength = 65536;

    CCaculate();
    CCaculate(const CCaculate&) = delete;
    CCaculate& operator=(const CCaculate&) = delete;

    // A new calculator of this object's own class with its switches off. Every derived calculator
    // overrides it, so that nested evaluations see its variables and functions.
    virtual std::unique_ptr<CCaculate> CreateObject() const;
    virtual ~CCaculate();

    // The hooks, in this order.
    //
    // code receives the error code. The message is the fixed text of codes -1 to -15, the message
    // text for 0 and empty otherwise. For a negative code position receives the offset (in
    // characters of the formula as evaluated, after comments and label are removed) at which the
    // error was raised, and the result is TRUE; otherwise position is 0 and the result FALSE.
    virtual bool GetErrorMessage(int& code, QString& message, int& position) const;
    // The value of the variable "#name" (name without the "#"). Base: kErrVariable.
    virtual bool GetVariableValue(const QString& name, QString& value, int& type);
    // A function the base does not know, with its argument text unevaluated. Base: kErrFunction.
    virtual bool CallFunction(const QString& name, const QString& arguments, QString& value,
                              int& type);
    // Gives a nested calculator what the hooks read (variables, open data). Base: nothing.
    virtual void CopyContextTo(CCaculate& nested);
    // Takes over a nested calculator's error code, and its message and comment texts when they
    // are not empty.
    virtual void CopyErrorFrom(const CCaculate& nested);
    // Called by owners before a series of evaluations; a derived calculator opens what it needs
    // and sets its own error code when it cannot. Base: TRUE. Never called by the base itself.
    virtual bool Prepare();

    // Evaluates the formula. TRUE with the value's text and type; an empty formula (also after
    // comments are removed) and a formula skipped by the label filter give the empty text with
    // type 4. FALSE with the error code set; the result is then not to be used.
    bool Calculate(QString& result, int& type, const QString& formula);
    // Evaluates the formula as a number (0 first); a text result fails with kErrType.
    bool CalculateNumber(const QString& formula, double& value);

    // The text of the last brace comment removed from the last formula.
    QString GetComment() const { return m_comment; }

    // The preprocessing steps of Calculate under the comment switch. The comment steps fail only
    // with kErrQuote, when an opened text literal does not close.
    bool StripLineComments(QString& formula);
    // mode 0: "/*" to "*/"; mode 1: "{" to "}", whose text becomes the comment text.
    bool StripBlockComments(QString& formula, int mode);
    // Leading blanks removed; a label "1:" to "99:" at the start taken off and returned, else 0.
    int TakeLineLabel(QString& formula);

    // Argument texts (the unevaluated text between a call's brackets). Arguments are separated
    // by commas at bracket depth 0 ("(" "[" open, ")" "]" close) outside double quotes.
    //
    // 0 for a blank text, else the number of arguments.
    static int CountArguments(QStringView arguments);
    // The argument at index as written, with the offsets of its first character and of the comma
    // that ends it (or the text length). No such argument: the empty text, start and end -1.
    static QString GetArgument(QStringView arguments, int index, int& start, int& end);
    // The same without the offsets, as most functions want it.
    static QString GetArgument(QStringView arguments, int index);
    // TRUE when the count is n; else kErrTooFewArguments or kErrTooManyArguments.
    bool CheckArgCount(QStringView arguments, int n);
    bool CheckArgCountRange(QStringView arguments, int min, int max);

    // A nested calculator lent for one function call: made by CreateObject the first time, then
    // taken back when the lease ends and lent again with its state as new (error, texts, switches
    // and labels cleared) and this calculator's context copied in again by CopyContextTo. The
    // lending calculator must outlive the lease.
    class Nested {
    public:
        Nested(Nested&& other) noexcept = default;
        Nested& operator=(Nested&&) = delete;
        ~Nested();
        CCaculate& operator*() const { return *calculator_; }
        CCaculate* operator->() const { return calculator_.get(); }
        CCaculate* get() const { return calculator_.get(); }
        // For a caller that keeps the nested calculator as its own: it is then not reused.
        operator std::unique_ptr<CCaculate>() && { return std::move(calculator_); }

    private:
        friend class CCaculate;
        Nested(CCaculate& owner, std::unique_ptr<CCaculate> calculator)
            : owner_(&owner), calculator_(std::move(calculator)) {}
        CCaculate* owner_;
        std::unique_ptr<CCaculate> calculator_;
    };

    // The nested-evaluation protocol for function implementations: a calculator of this class
    // with this calculator's context; evaluations that carry a failure back to this calculator.
    Nested CreateNested();
    bool NestedCalculate(CCaculate& nested, const QString& formula, QString& value, int& type);
    bool NestedCalculateNumber(CCaculate& nested, const QString& formula, double& value);

    // Records a failure at the current scanning position (hooks and functions of derived
    // calculators and module fetch functions set their codes through it).
    void SetError(int code);
    // The message reported for code 0.
    void SetMessageText(const QString& message) { m_message = message; }

    // Set by the owner: when on, Calculate removes comments and takes the label off first.
    int m_bComments = 0;
    // Set by the owner: when on, a formula whose label is not m_nPass is skipped.
    int m_bLabelFilter = 0;
    int m_nPass = 0;
    // The label taken off the last formula; 0 when it had none.
    int m_nLabel = 0;

protected:
    // Calls fn on every nested calculator kept for reuse (none is lent at that moment), so that
    // a derived calculator can make them let go of what their last context left in them.
    template <class F>
    void ForEachSpare(F fn) {
        for (const std::unique_ptr<CCaculate>& spare : m_spares) fn(*spare);
    }

private:
    friend class caculate::FormulaParser;
    friend class caculate::Call;

    // Calculate into a value that keeps a computed number as a number; literals in it may view
    // the formula text, which must outlive the value.
    bool Evaluate(QStringView formula, caculate::Value& value);
    bool NestedEvaluate(CCaculate& nested, QStringView formula, caculate::Value& value);
    // Switches, labels, error and texts as a new calculator has them.
    void ResetForReuse();

    int m_nError = 0;
    QString m_message;
    QString m_comment;
    int m_errorPosition = 0;
    // Nesting levels used by the calculators this one evaluates for.
    int m_nesting = 0;
    // The evaluation in progress, for error positions and nesting.
    caculate::FormulaParser* m_parser = nullptr;
    // The name and argument text handed to the hooks (kept to save an allocation per call).
    QString m_nameBuffer;
    QString m_argumentBuffer;
    // Nested calculators not lent at the moment.
    std::vector<std::unique_ptr<CCaculate>> m_spares;
};
