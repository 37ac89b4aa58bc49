#pragma once
// How the lists of a layout's columns show a column: the columns page of the properties sheet and
// the column choice of "save as text" list the same parts of each column's definition.
//
//   list.AppendRow(ColumnListTexts(layout.m_columns[0], 1));

#include <QString>
#include <QStringList>

struct FormColumnRecord;

// The name of a scale exponent (-6 to 6): "百万分之一" ... "原数" ... "百万倍"; empty beyond.
QString ScaleName(int exponent);

// The row of the column in a list of columns, `number` its place from 1: the number, title,
// formula, column kind ("固定栏", "公式栏", "运算栏"), value type ("数值", "文字"), alignment
// ("居左", "居右", "居中"), width and height on screen (hundreds and units of nFact), the least and
// most decimals, the scale's name and the total ("", "√↓", "√→").
QStringList ColumnListTexts(const FormColumnRecord& column, int number);
