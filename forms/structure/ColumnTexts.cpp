/*
 * Turns a column record into the texts of one list row: the record splits its own definition, and
 * the parts are then worded for display, with ScaleName naming the scale exponent.
 */
#include "forms/structure/ColumnTexts.h"

#include "forms/structure/FormRecords.h"

QString ScaleName(int exponent) {
    static const char16_t* const names[] = {
        u"百万分之一", u"十万分之一", u"万分之一", u"千分之一", u"百分之一", u"十分之一", u"原数",
        u"十倍",       u"百倍",       u"千倍",     u"万倍",     u"十万倍",   u"百万倍"};
    // The limits must match the 13 names: -2 gives index 4, "百分之一", and 0 gives index 6, "原数".
    if (exponent < -6 || exponent > 6) return {};
    return QString::fromUtf16(names[exponent + 6]);
}

QStringList ColumnListTexts(const FormColumnRecord& column, int number) {
    QString title, type, align, formula;
    int kind = 0, scale = 0, total = 0;
    column.ParseDefinition(title, type, align, kind, formula, scale, total);
    // Each choice ends in a catch-all: a kind other than 0 or 1 reads "运算栏", and an unknown
    // alignment reads "居中".
    const QString kindText = kind == 0   ? QStringLiteral("固定栏")
                             : kind == 1 ? QStringLiteral("公式栏")
                                         : QStringLiteral("运算栏");
    const QString alignText = align.isEmpty() || align == QLatin1String("LEFT")
                                  ? QStringLiteral("居左")
                              : align == QLatin1String("RIGHT") ? QStringLiteral("居右")
                                                                : QStringLiteral("居中");
    const QString totalText = total == 0   ? QString()
                              : total == 1 ? QStringLiteral("√↓")
                                           : QStringLiteral("√→");
    return {
        QString::number(number),
        title,
        formula,
        kindText,
        type.left(6) == QLatin1String("NUMBER") ? QStringLiteral("数值") : QStringLiteral("文字"),
        alignText,
        QString::number(column.nFact / 100),
        QString::number(column.nFact % 100),
        QString::number(column.nLess),
        QString::number(column.nMore),
        ScaleName(scale),
        totalText};
}
