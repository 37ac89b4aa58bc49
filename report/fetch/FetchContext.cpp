// The readers of the fetch functions' month and account-code arguments.

#include "report/fetch/FetchContext.h"

#include <optional>

#include "core/text/DelimitedTokens.h"
#include "core/text/IntegerText.h"
#include "core/text/TextHelpers.h"

namespace {

const QString kCodeCharacters = QStringLiteral("0123456789-;*?");
const QString kBlanks = QStringLiteral(" \n\t\r");

// "%2d" with its blanks turned into "0".
QString TwoDigits(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
}

// The months of a field that evaluates to itself: a number of up to four digits (12), or a text
// of such numbers around a colon ("1:3"). Empty for any other field, which is evaluated.
QString PlainMonths(const QString& field) {
    const auto digits = [](QStringView text) {
        return !text.isEmpty() && text.size() <= 4 && IsAllDigits(text);
    };
    if (digits(field)) return field;
    if (field.size() < 5 || !field.startsWith(u'"') || !field.endsWith(u'"')) return QString();
    const QStringView inner = QStringView(field).mid(1, field.size() - 2);
    const qsizetype colon = inner.indexOf(u':');
    if (colon < 0 || !digits(inner.left(colon)) || !digits(inner.mid(colon + 1))) return QString();
    return inner.toString();
}

}  // namespace

void CFetchContext::FailWithMessage(const QString& message) {
    m_calculator.SetMessageText(message);
    m_calculator.SetError(0);
}

bool CFetchContext::ParseMonthRange(const QString& text, int& firstMonth, int& lastMonth) {
    const QString months = TrimCharSet(text, kBlanks);
    const qsizetype colon = months.indexOf(u':');
    QString first = months;
    QString last = months;
    if (colon >= 0) {
        if (colon == 0 || colon == months.size() - 1) {
            m_calculator.SetError(kErrMonth);
            return false;
        }
        first = months.left(colon);
        last = months.mid(colon + 1);
    }
    if (!IsAllDigits(first) || !IsAllDigits(last)) {
        m_calculator.SetError(kErrMonth);
        return false;
    }
    firstMonth = ReadDigits(first);
    lastMonth = ReadDigits(last);
    if (lastMonth < firstMonth) std::swap(firstMonth, lastMonth);
    return true;
}

bool CFetchContext::BuildMonthCondition(QString& argument, int mode, const QString& monthColumn,
                                        const QString& blankColumn) {
    CMonthSelection months;
    if (!BuildMonthSelection(argument, mode, months)) return false;
    argument = months.Condition(monthColumn, blankColumn);
    return true;
}

bool CFetchContext::BuildMonthSelection(const QString& argument, int mode,
                                        CMonthSelection& months) {
    // A report asks for the same few month arguments thousands of times: those of plain months
    // are read once.
    const QString key = QString::number(mode) + u':' + argument;
    if (auto found = m_monthSelections.constFind(key); found != m_monthSelections.cend()) {
        months = *found;
        return true;
    }
    const int fields = CountDelimitedFields(argument, u';', u'"');
    if (mode != 0 && fields > 1) {
        m_calculator.SetError(kErrMonthList);
        return false;
    }
    months.mode = mode;
    months.pieces.clear();
    // A calculator is lent only for a field that is no plain month: a report asks for months
    // 54,000 times in one calculation.
    std::optional<CCaculate::Nested> nested;
    for (int i = 0; i < fields; ++i) {
        const QString field = GetDelimitedField(argument, i, u';', u'"');
        QString value = PlainMonths(field);
        if (value.isEmpty()) {
            int type = CCaculate::kText;
            if (!nested) nested.emplace(m_calculator.CreateNested());
            if (!m_calculator.NestedCalculate(**nested, field, value, type)) return false;
        }
        int first = 0;
        int last = 0;
        if (!ParseMonthRange(value, first, last)) return false;
        if (mode != 0 && first != last) {
            m_calculator.SetError(kErrMonthBlock);
            return false;
        }
        months.pieces.append(
            CMonthSelection::Piece{TwoDigits(first).toLatin1(), TwoDigits(last).toLatin1()});
    }
    // What a formula gave may differ at the next call.
    if (!nested) Remember(m_monthSelections, key, months);
    return true;
}

bool CFetchContext::BuildCodeCondition(QString& argument, const QString& codeColumn,
                                       const QString& separator) {
    CCodeSelection codes(separator);
    if (!BuildCodeSelection(argument, codes)) return false;
    argument = codes.Condition(codeColumn);
    return true;
}

bool CFetchContext::BuildCodeSelection(const QString& argument, CCodeSelection& selection) {
    // Plain codes are read once, as plain months are.
    const QString key = selection.Key() + u'\n' + argument;
    if (auto found = m_codeSelections.constFind(key); found != m_codeSelections.cend()) {
        selection = *found;
        return true;
    }
    // Lent only when a code is a formula.
    std::optional<CCaculate::Nested> nested;
    QString codes = argument;
    if (!IsTextOfCharSet(codes, kCodeCharacters)) {
        int type = CCaculate::kText;
        nested.emplace(m_calculator.CreateNested());
        if (!m_calculator.NestedCalculate(**nested, argument, codes, type)) return false;
    }
    const int fields = CountDelimitedFields(codes, u';', u'"');
    for (int i = 0; i < fields; ++i) {
        QString code = GetDelimitedField(codes, i, u';', u'"');
        if (!IsTextOfCharSet(code, kCodeCharacters)) {
            QString value;
            int type = CCaculate::kText;
            if (!nested) nested.emplace(m_calculator.CreateNested());
            if (!m_calculator.NestedCalculate(**nested, code, value, type)) return false;
            code = value;
        }
        selection.Add(code);
    }
    if (!nested) Remember(m_codeSelections, key, selection);
    return true;
}
