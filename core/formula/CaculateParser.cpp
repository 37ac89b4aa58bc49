#include "core/formula/CaculateParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/formula/Caculate.h"
#include "core/formula/CaculateBuiltins.h"
#include "core/text/NumberFormat.h"

namespace caculate {
namespace {

constexpr int kLogicLevel = 1;
constexpr int kComparisonLevel = 2;

// What a character means to the scanner, as bits of one table (characters from 0x80 up mean
// none of these).
enum CharClass : unsigned char {
    kBlank = 1,         // skipped between tokens
    kOperatorChar = 2,  // starts an operator token
    kEndsNumber = 4,    // ends a number literal
    kEndsName = 8,      // ends a name
};

constexpr std::array<unsigned char, 128> MakeClasses() {
    std::array<unsigned char, 128> classes{};
    auto mark = [&classes](const char* set, unsigned char bits) {
        for (; *set; ++set) classes[std::size_t(*set)] |= bits;
    };
    mark(" \t\r\n", kBlank | kEndsNumber | kEndsName);
    mark("+-*/()[]^&|!=<>", kOperatorChar);
    // A number literal runs up to a blank or an operator (commas and quotes do not end it: "1,5"
    // is a text). Line breaks end it too, as they separate tokens everywhere else: a formula
    // written over several lines must not turn "1" at a line's end into the text "1\n".
    mark("+-*/()[]^!<&|>=", kEndsNumber);
    // A name runs up to a blank, a double quote or an operator; an opening bracket first makes
    // it a function call.
    mark("\"+-*/)]^!=<&|>", kEndsName);
    return classes;
}

constexpr std::array<unsigned char, 128> kClasses = MakeClasses();

bool Is(char16_t c, CharClass what) {
    return c < 128 && (kClasses[c] & what) != 0;
}

bool IsSkippedBlank(char16_t c) {
    return Is(c, kBlank);
}

// The text in a buffer the calculator keeps, so that the names and argument texts handed to the
// hooks are not allocated anew for every variable and call. A hook that keeps a copy shares the
// buffer, which then detaches on the next use.
const QString& Reuse(QString& buffer, QStringView text) {
    buffer.resize(text.size());
    std::copy(text.begin(), text.end(), buffer.data());
    return buffer;
}

}  // namespace

FormulaParser::FormulaParser(CCaculate& calculator, QStringView formula)
    : calc_(calculator), text_(formula) {}

bool FormulaParser::Evaluate(Value& result) {
    return Next() && ParseBinary(kLogicLevel, result);
}

bool FormulaParser::Fail(int code) {
    calc_.SetError(code);
    return false;
}

// ---- Scanner ----------------------------------------------------------------------------------

bool FormulaParser::Next() {
    while (pos_ < text_.size() && IsSkippedBlank(text_[pos_].unicode())) ++pos_;
    op_ = Op::None;
    if (pos_ == text_.size()) {  // the end reads as an empty name
        kind_ = Kind::Name;
        token_ = QStringView();
        return true;
    }
    const char16_t c = text_[pos_].unicode();
    if (c == '"') {
        const qsizetype close = text_.indexOf(u'"', pos_ + 1);
        if (close < 0) {
            pos_ = text_.size();
            return Fail(CCaculate::kErrQuote);
        }
        kind_ = Kind::Text;
        token_ = text_.mid(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        return true;
    }
    if (Is(c, kOperatorChar)) return ScanOperator();
    if ((c >= '0' && c <= '9') || c == '.') return ScanNumber();
    return ScanName();
}

bool FormulaParser::ScanOperator() {
    const qsizetype start = pos_;
    const char16_t c = text_[pos_].unicode();
    const char16_t next = pos_ + 1 < text_.size() ? text_[pos_ + 1].unicode() : 0;
    kind_ = Kind::Operator;
    int length = 1;
    switch (c) {
        case '+':
            op_ = Op::Plus;
            break;
        case '-':
            op_ = Op::Minus;
            break;
        case '*':
            op_ = Op::Times;
            break;
        case '/':
            op_ = Op::Divide;
            break;
        case '^':
            op_ = Op::Power;
            break;
        case '=':
            op_ = Op::Equal;
            break;
        case '(':
        case '[':
            op_ = Op::Open;
            ++bracketDepth_;
            break;
        case ')':
        case ']':
            op_ = Op::Close;
            if (--bracketDepth_ < 0) {
                ++pos_;
                return Fail(CCaculate::kErrBracket);
            }
            break;
        case '!':
            op_ = next == '=' ? Op::NotEqual : Op::Not;
            break;
        case '<':
            op_ = next == '=' ? Op::LessEqual : Op::Less;
            break;
        case '>':
            op_ = next == '=' ? Op::GreaterEqual : Op::Greater;
            break;
        case '&':
        case '|':
            if (next != c) {
                ++pos_;
                return Fail(CCaculate::kErrOperator);
            }
            op_ = c == '&' ? Op::And : Op::Or;
            break;
    }
    if (op_ == Op::NotEqual || op_ == Op::LessEqual || op_ == Op::GreaterEqual || op_ == Op::And ||
        op_ == Op::Or)
        length = 2;
    pos_ += length;
    token_ = text_.mid(start, length);
    return true;
}

bool FormulaParser::ScanNumber() {
    const qsizetype start = pos_;
    while (pos_ < text_.size() && !Is(text_[pos_].unicode(), kEndsNumber)) ++pos_;
    token_ = text_.mid(start, pos_ - start);
    kind_ = IsNumberLiteral(token_) ? Kind::Number : Kind::Text;
    return true;
}

bool FormulaParser::ScanName() {
    const qsizetype start = pos_;
    while (pos_ < text_.size()) {
        const char16_t c = text_[pos_].unicode();
        if (c == '(' || c == '[') break;
        if (Is(c, kEndsName)) {
            kind_ = Kind::Name;
            token_ = text_.mid(start, pos_ - start);
            return true;
        }
        ++pos_;
    }
    if (pos_ == text_.size()) {
        kind_ = Kind::Name;
        token_ = text_.mid(start);
        return true;
    }
    // A function call: up to the matching closing bracket, its arguments split on the way.
    const qsizetype bracket = pos_;
    const qsizetype closer = callArguments_.ScanCall(text_, bracket + 1);
    if (closer < 0) {
        pos_ = text_.size();
        return Fail(CCaculate::kErrNoClosingBracket);
    }
    pos_ = closer + 1;
    kind_ = Kind::Call;
    token_ = text_.mid(start, pos_ - start);
    callBracket_ = bracket - start;
    return true;
}

// ---- Grammar ----------------------------------------------------------------------------------

int FormulaParser::LevelOf(Op op) {
    switch (op) {
        case Op::Or:
        case Op::And:
            return kLogicLevel;
        case Op::Equal:
        case Op::NotEqual:
        case Op::Less:
        case Op::LessEqual:
        case Op::Greater:
        case Op::GreaterEqual:
            return kComparisonLevel;
        case Op::Plus:
        case Op::Minus:
            return 3;
        case Op::Times:
        case Op::Divide:
            return 4;
        default:
            return 0;
    }
}

// The binary levels by precedence climbing: an operand, then every operator of at least
// minLevel with its right side, which takes only operators of higher levels. Operands and
// operators are evaluated in the same order as by one recursive function per level, with one
// call per operand instead of one per level.
bool FormulaParser::ParseBinary(int minLevel, Value& value) {
    if (!ParsePower(value)) return false;
    while (kind_ == Kind::Operator) {
        const int level = LevelOf(op_);
        if (level == 0 || level < minLevel) break;
        const Op op = op_;
        Value right;
        if (!Next() || !ParseBinary(level + 1, right) || !ApplyBinary(op, value, right))
            return false;
    }
    return true;
}

bool FormulaParser::ParsePower(Value& value) {
    if (!ParseUnary(value)) return false;
    if (!IsOperator(Op::Power)) return true;
    // Right-associative: every operand first, then the powers from the right.
    std::vector<Value> operands;
    operands.push_back(std::move(value));
    while (IsOperator(Op::Power)) {
        Value operand;
        if (!Next() || !ParseUnary(operand)) return false;
        operands.push_back(std::move(operand));
    }
    value = std::move(operands.back());
    for (qsizetype i = qsizetype(operands.size()) - 2; i >= 0; --i) {
        if (!ApplyBinary(Op::Power, operands[i], value)) return false;
        value = std::move(operands[i]);
    }
    return true;
}

bool FormulaParser::ParseUnary(Value& value) {
    if (kind_ == Kind::Operator && (op_ == Op::Plus || op_ == Op::Minus || op_ == Op::Not)) {
        const Op op = op_;
        return Next() && ParsePrimary(value) && ApplyPrefix(op, value);
    }
    return ParsePrimary(value);
}

bool FormulaParser::ParsePrimary(Value& value) {
    switch (kind_) {
        case Kind::Operator:
            if (op_ != Op::Open) return Fail(CCaculate::kErrSymbol);
            if (calc_.m_nesting + nesting_ >= CCaculate::kMaxNesting)
                return Fail(CCaculate::kErrBracket);
            ++nesting_;
            if (!Next() || !ParseBinary(kLogicLevel, value)) return false;
            --nesting_;
            if (!IsOperator(Op::Close)) return Fail(CCaculate::kErrBracket);
            return Next();
        case Kind::Name:
            if (token_.isEmpty()) {  // the end of the formula: an empty number
                value = Value();
                return true;
            }
            if (token_.front() == u'#') return ParseVariable(value) && Next();
            value.SetLiteral(token_, kText);
            return Next();
        case Kind::Call:
            return ParseCall(value) && Next();
        case Kind::Number:
        case Kind::Text:
            value.SetLiteral(token_, int(kind_));
            return Next();
    }
    return Fail(CCaculate::kErrSymbol);
}

bool FormulaParser::ParseVariable(Value& value) {
    const QStringView name = token_.mid(1);
    if (!IsIdentifier(name)) return Fail(CCaculate::kErrBadName);
    QString text;
    int type = kNumber;
    if (!calc_.GetVariableValue(Reuse(calc_.m_nameBuffer, name), text, type)) return false;
    value.SetText(std::move(text), type);
    return true;
}

bool FormulaParser::ParseCall(Value& value) {
    const QStringView name = token_.left(callBracket_);
    if (!IsIdentifier(name)) return Fail(CCaculate::kErrBadName);
    value = Value();
    if (const BuiltinFunction builtin = FindBuiltin(name))
        return builtin(calc_, callArguments_, value);
    QString text;
    int type = kNumber;
    if (!calc_.CallFunction(Reuse(calc_.m_nameBuffer, name),
                            Reuse(calc_.m_argumentBuffer, callArguments_.Text()), text, type))
        return false;
    value.SetText(std::move(text), type);
    return true;
}

// ---- Operators --------------------------------------------------------------------------------

bool FormulaParser::ApplyPrefix(Op op, Value& operand) {
    if (operand.IsText()) return Fail(CCaculate::kErrType);
    double x = operand.Number();
    if (op == Op::Minus) x = -x;
    if (op == Op::Not) x = std::fabs(x) <= kAmountTolerance ? 1 : 0;
    operand.SetNumber(x);
    return true;
}

bool FormulaParser::ApplyBinary(Op op, Value& left, const Value& right) {
    const bool numbers = !left.IsText() && !right.IsText();
    const double b = numbers || op == Op::Divide || op == Op::Power ? right.Number() : 0;
    const double a = numbers || op == Op::Power ? left.Number() : 0;
    if (op == Op::Divide && std::fabs(b) < kAmountTolerance)
        return Fail(CCaculate::kErrDivideByZero);
    if (op == Op::Power && std::fabs(a) < kAmountTolerance && std::fabs(b) < kAmountTolerance)
        return Fail(CCaculate::kErrPower);

    if (numbers) {
        double r = 0;
        switch (op) {
            case Op::Plus:
                r = a + b;
                break;
            case Op::Minus:
                r = a - b;
                break;
            case Op::Times:
                r = a * b;
                break;
            case Op::Divide:
                r = a / b;
                break;
            case Op::Power:
                r = std::pow(a, b);
                break;
            case Op::Equal:
                r = std::fabs(a - b) < kAmountTolerance;
                break;
            case Op::NotEqual:
                r = std::fabs(a - b) > kAmountTolerance;
                break;
            case Op::Greater:
                r = a - b > kAmountTolerance;
                break;
            case Op::GreaterEqual:
                r = a - b >= 0;
                break;
            case Op::Less:
                r = a - b < -kAmountTolerance;
                break;
            case Op::LessEqual:
                r = a - b <= 0;
                break;
            case Op::And:
                r = std::fabs(a) > kAmountTolerance && std::fabs(b) > kAmountTolerance;
                break;
            case Op::Or:
                r = std::fabs(a) > kAmountTolerance || std::fabs(b) > kAmountTolerance;
                break;
            default:
                return Fail(CCaculate::kErrSymbol);
        }
        // A comparison gives 1 or 0, whose canonical texts are "1" and the empty text.
        left.SetNumber(r);
        return true;
    }
    return ApplyToTexts(op, left, right);
}

// At least one text: a number joins as its canonical text.
bool FormulaParser::ApplyToTexts(Op op, Value& left, const Value& right) {
    QString leftStorage, rightStorage;
    const QStringView b = right.CanonicalText(rightStorage);
    if (op == Op::Plus || op == Op::Minus) {
        // A long chain of joins grows one text.
        QString joined = left.TakeCanonicalText();
        if (op == Op::Minus) joined += QLatin1Char('-');
        joined += b;
        left.SetText(std::move(joined), kText);
        return true;
    }
    const QStringView a = left.CanonicalText(leftStorage);
    switch (op) {
        case Op::Times:
        case Op::Divide:
        case Op::Power:
        case Op::And:
        case Op::Or:
            return Fail(CCaculate::kErrType);
        default:
            break;
    }
    const int order = CompareGbkText(a, b);
    bool truth = false;
    switch (op) {
        case Op::Equal:
            truth = order == 0;
            break;
        case Op::NotEqual:
            truth = order != 0;
            break;
        case Op::Less:
            truth = order < 0;
            break;
        case Op::LessEqual:
            truth = order <= 0;
            break;
        case Op::Greater:
            truth = order > 0;
            break;
        case Op::GreaterEqual:
            truth = order >= 0;
            break;
        default:
            return Fail(CCaculate::kErrSymbol);
    }
    left.SetNumber(truth ? 1 : 0, truth ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

}  // namespace caculate
