#pragma once
// Evaluating formulas in the application calculator and writing the report files they read, for
// the calculator tests with and without the application.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>

#include "report/calculator/CaculateChild.h"
#include "report/model/VoduData.h"

// Writes a report or sub-table file of rows × columns whose cells hold the texts given row after
// row (missing ones empty), making its folder; returns the path.
inline QString WriteReportFile(const QString& path, int rows, int columns,
                               const QStringList& texts) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    CVoduData data;
    data.nRowNum = rows;
    data.nColNum = columns;
    data.SizeArrays();
    for (int i = 0; i < texts.size() && i < data.cellText.size(); ++i) data.cellText[i] = texts[i];
    EXPECT_EQ(data.SaveFile(path), 1);
    return path;
}

// The code and the message of the calculator's last failure.
inline std::pair<int, QString> CalculatorError(const CCaculateChild& calculator) {
    int code = 0;
    int position = 0;
    QString message;
    calculator.GetErrorMessage(code, message, position);
    return {code, message};
}

// The result text, or "error <code>" after a failure; `type` becomes the result's type.
inline QString EvaluateFormula(CCaculateChild& calculator, const QString& formula, int& type) {
    QString result;
    type = 0;
    if (calculator.Calculate(result, type, formula)) return result;
    return QStringLiteral("error %1").arg(CalculatorError(calculator).first);
}
