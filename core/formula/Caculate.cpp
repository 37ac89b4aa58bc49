/*
 * Takes a formula from text to value and keeps the error state around that run. Calculate and
 * CalculateNumber both go through Evaluate, which strips comments and the label when the switches
 * ask for it and then hands the text to a FormulaParser that refers back to this object. Function
 * arguments run in calculators lent by CreateNested; the Nested calls copy a failure outwards, so
 * the outermost calculator ends up holding the error.
 */
#include "core/formula/Caculate.h"

#include <array>
#include <utility>

#include "core/formula/CaculateParser.h"

namespace {

// The messages of codes -1 to -15, by -code - 1.
const std::array<const char*, 15> kMessages = {
    "括号出错！",
    "除数为零！",
    "数字出错！",
    "函数名或变量名中有非法字符！",
    "函数无右括号！",
    "变量名出错！",
    "函数名出错！",
    "符号出错！",
    "运算符号出错！",
    "幂运算出错！",
    "函数参数数目过少！",
    "函数参数数目过多！",
    "引号不配对！",
    "数据类型不匹配！",
    "数学函数的定义域出错！",
};

}  // namespace

CCaculate::CCaculate() = default;

CCaculate::~CCaculate() = default;

std::unique_ptr<CCaculate> CCaculate::CreateObject() const {
    return std::make_unique<CCaculate>();
}

bool CCaculate::GetErrorMessage(int& code, QString& message, int& position) const {
    code = m_nError;
    // Code -6 reads index 5. The range check keeps the index within 0 to 14, so a lower code set
    // by a derived calculator gets an empty text here.
    if (code <= -1 && code >= -int(kMessages.size()))
        message = QString::fromUtf8(kMessages[std::size_t(-code - 1)]);
    else if (code == 0)
        message = m_message;
    else
        message.clear();
    position = code < 0 ? m_errorPosition : 0;
    return code < 0;
}

bool CCaculate::GetVariableValue(const QString&, QString&, int&) {
    SetError(kErrVariable);
    return false;
}

bool CCaculate::CallFunction(const QString&, const QString&, QString&, int&) {
    SetError(kErrFunction);
    return false;
}

void CCaculate::CopyContextTo(CCaculate&) {}

void CCaculate::CopyErrorFrom(const CCaculate& nested) {
    // SetError takes the position from this calculator's own parser, because an offset into the
    // nested formula would mean nothing in this one.
    SetError(nested.m_nError);
    if (!nested.m_message.isEmpty()) m_message = nested.m_message;
    if (!nested.m_comment.isEmpty()) m_comment = nested.m_comment;
}

bool CCaculate::Prepare() {
    return true;
}

void CCaculate::SetError(int code) {
    m_nError = code;
    // With no evaluation running there is no parser to ask, and the position is 0.
    m_errorPosition = m_parser ? m_parser->Position() : 0;
}

bool CCaculate::Calculate(QString& result, int& type, const QString& formula) {
    caculate::Value value;
    const bool ok = Evaluate(formula, value);
    result = ok ? value.ToString() : QString();
    type = ok ? value.Type() : kNumber;
    return ok;
}

bool CCaculate::Evaluate(QStringView formula, caculate::Value& value) {
    value = caculate::Value();
    m_comment.clear();
    m_nLabel = 0;

    QString stripped;
    if (m_bComments) {
        stripped = formula.toString();
        if (!StripLineComments(stripped) || !StripBlockComments(stripped, 0) ||
            !StripBlockComments(stripped, 1))
            return false;
        m_nLabel = TakeLineLabel(stripped);
        formula = stripped;
    }
    if (m_bLabelFilter && m_nLabel != m_nPass) return true;
    if (formula.isEmpty()) return true;

    m_nError = 0;
    m_errorPosition = 0;
    // The level was fixed when this calculator was lent, so recursion through arguments stops
    // before another parser goes on the stack: level 99 still runs, level 100 fails.
    if (m_nesting >= kMaxNesting) {
        SetError(kErrBracket);
        return false;
    }
    caculate::FormulaParser parser(*this, formula);
    // An evaluation started on this same calculator while another runs must give the outer parser
    // back, on failure too; otherwise m_parser would point to a dead local.
    caculate::FormulaParser* const outer = std::exchange(m_parser, &parser);
    const bool ok = parser.Evaluate(value);
    m_parser = outer;
    if (!ok) return false;
    // Literals view the formula; the stripped copy ends here.
    if (m_bComments) value.Detach();
    return true;
}

bool CCaculate::CalculateNumber(const QString& formula, double& value) {
    value = 0;
    caculate::Value result;
    if (!Evaluate(formula, result)) return false;
    if (result.IsText()) {
        SetError(kErrType);
        return false;
    }
    value = result.Number();
    return true;
}

CCaculate::Nested::~Nested() {
    // A lease that was moved from, or whose calculator the caller kept, holds null and returns
    // nothing.
    if (calculator_) owner_->m_spares.push_back(std::move(calculator_));
}

void CCaculate::ResetForReuse() {
    // m_nesting is not cleared because CreateNested sets it right after, and Evaluate has already
    // put m_parser back.
    m_bComments = 0;
    m_bLabelFilter = 0;
    m_nPass = 0;
    m_nLabel = 0;
    m_nError = 0;
    m_errorPosition = 0;
    m_message.clear();
    m_comment.clear();
}

CCaculate::Nested CCaculate::CreateNested() {
    std::unique_ptr<CCaculate> nested;
    if (m_spares.empty()) {
        nested = CreateObject();
    } else {
        nested = std::move(m_spares.back());
        m_spares.pop_back();
        nested->ResetForReuse();
    }
    // At level 2 with a parser reporting 3, the nested calculator starts at level 6.
    nested->m_nesting = m_nesting + (m_parser ? m_parser->Nesting() : 0) + 1;
    CopyContextTo(*nested);
    return Nested(*this, std::move(nested));
}

bool CCaculate::NestedCalculate(CCaculate& nested, const QString& formula, QString& value,
                                int& type) {
    if (nested.Calculate(value, type, formula)) return true;
    CopyErrorFrom(nested);
    return false;
}

bool CCaculate::NestedCalculateNumber(CCaculate& nested, const QString& formula, double& value) {
    if (nested.CalculateNumber(formula, value)) return true;
    CopyErrorFrom(nested);
    return false;
}

bool CCaculate::NestedEvaluate(CCaculate& nested, QStringView formula, caculate::Value& value) {
    if (nested.Evaluate(formula, value)) return true;
    CopyErrorFrom(nested);
    return false;
}
