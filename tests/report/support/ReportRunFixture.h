#pragma once
// What the calculation, audit and summary tests share: the calculator fixture (the application
// with the report module, the year data file 2007 open) and a report document made from lists of
// formulas and values.

#include "report/document/VoduDoc.h"
#include "tests/report/support/CalculatorFixture.h"

class ReportRunFixture : public CalculatorFixture {
protected:
    // A sub-table file document of columns × rows whose cells hold the texts of `layerTexts` in
    // the layer (row-major, missing ones empty) and the values (layer 3); number format (0, 2).
    void MakeDoc(int columns, int rows, int layer, const QStringList& layerTexts,
                 const QStringList& values = {}) {
        CVoduData& data = doc.GetData();
        data = CVoduData();
        data.nColNum = columns;
        data.nRowNum = rows;
        data.SizeArrays();
        // Up to two decimals, none when whole: results read as typed.
        for (CIntPair& format : data.cellNumFmt) format = {0, 2};
        for (int i = 0; i < data.cellText.size(); ++i) {
            QString cell = CVoduData::SetLayer(QString(), layer, layerTexts.value(i));
            data.cellText[i] = CVoduData::SetLayer(cell, 3, values.value(i));
        }
        doc.bSubTable = 1;
        doc.pathName = app.Folder() + QStringLiteral("/报表.QXR");
        doc.subPathName = app.Folder() + QStringLiteral("/报表/1.BSJ");
    }
    QStringList Layer(int layer) {
        QList<QString> texts;
        doc.GetLayerArray(texts, layer);
        return QStringList(texts);
    }
    void SelectBlock(int fromColumn, int fromRow, int toColumn, int toRow,
                     const QList<CIntRect>& extra = {}) {
        CVoduData& data = doc.GetData();
        data.nSelMode = 2;
        data.nSelFromCol = fromColumn;
        data.nSelFromRow = fromRow;
        data.nSelToCol = toColumn;
        data.nSelToRow = toRow;
        data.extraSelRects = extra;
    }

    CVoduDoc doc;
};
