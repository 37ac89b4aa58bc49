#pragma once
// The scanner and recursive-descent parser of one evaluation. Tokens are views into the formula,
// so scanning allocates nothing; values are computed as soon as both operands are known, and a
// call token's arguments are split while its end is found.
//
// Precedence, lowest first: "||" "&&"; comparisons; "+" "-"; "*" "/"; "^" (right-associative);
// one prefix "+" "-" "!"; primaries (brackets, literals, names, variables, function calls).

#include <QStringView>

#include "core/formula/CaculateArguments.h"
#include "core/formula/CaculateValue.h"

class CCaculate;

namespace caculate {

class FormulaParser {
public:
    FormulaParser(CCaculate& calculator, QStringView formula);

    // Reads the first token and evaluates one expression; text after it that does not continue
    // the expression with a binary operator is not examined.
    bool Evaluate(Value& result);

    // The scanning position, for error positions.
    int Position() const { return int(pos_); }
    // Bracket levels entered so far, for the nesting limit of nested calculators.
    int Nesting() const { return nesting_; }

private:
    enum class Kind { Operator = 1, Name = 2, Call = 3, Number = kNumber, Text = kText };
    enum class Op {
        None,
        Or,
        And,
        Equal,
        NotEqual,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        Plus,
        Minus,
        Times,
        Divide,
        Power,
        Not,
        Open,
        Close
    };

    bool Next();
    bool ScanOperator();
    bool ScanNumber();
    bool ScanName();
    bool IsOperator(Op op) const { return kind_ == Kind::Operator && op_ == op; }

    bool ParseBinary(int level, Value& value);
    bool ParsePower(Value& value);
    bool ParseUnary(Value& value);
    bool ParsePrimary(Value& value);
    bool ParseVariable(Value& value);
    bool ParseCall(Value& value);

    bool ApplyPrefix(Op op, Value& operand);
    bool ApplyBinary(Op op, Value& left, const Value& right);
    bool ApplyToTexts(Op op, Value& left, const Value& right);
    bool Fail(int code);

    static int LevelOf(Op op);

    CCaculate& calc_;
    QStringView text_;
    qsizetype pos_ = 0;

    Kind kind_ = Kind::Name;
    Op op_ = Op::None;
    QStringView token_;
    // Offset of a call token's first bracket, and its arguments.
    qsizetype callBracket_ = 0;
    ArgumentList callArguments_;
    // Opening minus closing bracket operators read so far.
    int bracketDepth_ = 0;
    // Bracketed expressions being evaluated.
    int nesting_ = 0;
};

}  // namespace caculate
