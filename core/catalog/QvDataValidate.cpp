// Checking a record against the column rules of its catalogue before it is written.

#include "core/catalog/QvData.h"
#include "core/text/NumberFormat.h"
#include "core/text/TypedInput.h"

CFieldRuleArray CQvData::MakeFieldRules(const TableDescription& table) const {
    CFieldRuleArray rules(table.m_layout.ColumnCount());
    for (int i = 0; i < int(rules.size()); ++i) rules[i].m_columnName = table.NameOf(i);
    GetFieldRules(rules);
    return rules;
}

// A number as the check sees it: digits without grouping, the empty text for zero; a double
// with the rule's limits as its minimum and maximum decimals; a text without trailing blanks.
QString CQvData::FormatValueText(int column, const TableLayoutInfo& layout,
                                 const FieldRuleInfo& rule) const {
    if (layout.IsLongColumn(column)) {
        const qint32 value = m_longValues[column];
        return value == 0 ? QString() : QString::number(value);
    }
    if (layout.IsDoubleColumn(column)) {
        const double value = m_doubleValues[column - layout.m_longCount];
        return FormatNumber(value, 0, rule.m_firstLimit, rule.m_secondLimit).remove(',');
    }
    QString text = m_textValues.GetAt(column - layout.FirstTextColumn());
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

bool CQvData::ValidateFields(bool showMessages) {
    const TableDescription table = DescribeTable();
    const TableLayoutInfo& layout = table.m_layout;
    CFieldRuleArray rules = MakeFieldRules(table);
    for (int i = 0; i < layout.ColumnCount(); ++i) {
        FieldRuleInfo& rule = rules[i];
        rule.m_valueText = FormatValueText(i, layout, rule);
        QString refusal;
        if (i >= layout.FirstTextColumn() && !rule.m_emptyAllowed && rule.m_valueText.isEmpty()) {
            refusal = "“" + rule.m_caption + "”不能为空！";
        } else if (!ValidateTypedInput(rule.m_valueText, QString(), 0, rule.m_typeSpec,
                                       rule.m_firstLimit, rule.m_secondLimit) ||
                   !ValidateField(rule)) {
            refusal = rule.m_caption + " ：“" + rule.m_valueText + "”不合适！";
        }
        if (!refusal.isEmpty()) return Refuse(refusal, showMessages);
    }
    return true;
}
