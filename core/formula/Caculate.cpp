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
    SetError(nested.m_nError);
    if (!nested.m_message.isEmpty()) m_message = nested.m_message;
    if (!nested.m_comment.isEmpty()) m_comment = nested.m_comment;
}

bool CCaculate::Prepare() {
    return true;
}

void CCaculate::SetError(int code) {
    m_nError = code;
    m_errorPosition = m_parser ? m_parser->Position() : 0;
}

bool CCaculate::Calculate(QString& result, int& type, const QString& formula) {
    type = kNumber;
    result.clear();
    m_comment.clear();
    m_nLabel = 0;

    QString text = formula;
    if (m_bComments) {
        if (!StripLineComments(text) || !StripBlockComments(text, 0) ||
            !StripBlockComments(text, 1))
            return false;
        m_nLabel = TakeLineLabel(text);
    }
    if (m_bLabelFilter && m_nLabel != m_nPass) return true;
    if (text.isEmpty()) return true;

    m_nError = 0;
    m_errorPosition = 0;
    if (m_nesting >= kMaxNesting) {
        SetError(kErrBracket);
        return false;
    }
    caculate::FormulaParser parser(*this, text);
    caculate::FormulaParser* const outer = std::exchange(m_parser, &parser);
    caculate::Value value;
    const bool ok = parser.Evaluate(value);
    m_parser = outer;
    if (!ok) return false;
    result = std::move(value.text);
    type = value.type;
    return true;
}

bool CCaculate::CalculateNumber(const QString& formula, double& value) {
    value = 0;
    QString text;
    int type = kNumber;
    if (!Calculate(text, type, formula)) return false;
    if (type == kText) {
        SetError(kErrType);
        return false;
    }
    value = caculate::ReadNumber(text);
    return true;
}

std::unique_ptr<CCaculate> CCaculate::CreateNested() {
    std::unique_ptr<CCaculate> nested = CreateObject();
    nested->m_nesting = m_nesting + (m_parser ? m_parser->Nesting() : 0) + 1;
    CopyContextTo(*nested);
    return nested;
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
