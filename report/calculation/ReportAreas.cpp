/*
 * Turns the selection of a report into the cell rectangles a run visits, and supplies the texts,
 * the name and the layer number that go with them. All rectangles are zero-based with inclusive
 * edges, and DescribeRunAreas relies on this when it compares an area with the whole table.
 */
#include "report/calculation/ReportAreas.h"

#include "core/text/TextHelpers.h"
#include "platform/db/Database.h"
#include "report/document/VoduDoc.h"

QList<CIntRect> ReportRunAreas(const CVoduData& data) {
    QList<CIntRect> areas;
    QList<CIntRect> clipped;
    switch (data.nSelMode) {
        case 1:
            areas.append({data.nCurCol, data.nCurRow, data.nCurCol, data.nCurRow});
            break;
        case 2:
            areas = data.extraSelRects;
            areas.append(
                {qMin(data.nSelFromCol, data.nSelToCol), qMin(data.nSelFromRow, data.nSelToRow),
                 qMax(data.nSelFromCol, data.nSelToCol), qMax(data.nSelFromRow, data.nSelToRow)});
            break;
        default:
            // In a report with no rows or columns an edge becomes -1, the clipping below drops the
            // rectangle, and the empty list makes a run finished at once.
            areas.append({0, 0, data.nColNum - 1, data.nRowNum - 1});
            break;
    }
    // With 5 columns and 10 rows, columns 3 to 8 become 3 to 4, while rows 12 to 14 become 12 to 9
    // and are dropped. Overlapping rectangles are not merged, so a shared cell is visited once for
    // each.
    for (CIntRect area : areas) {
        area.left = qMax(area.left, 0);
        area.top = qMax(area.top, 0);
        area.right = qMin(area.right, data.nColNum - 1);
        area.bottom = qMin(area.bottom, data.nRowNum - 1);
        if (area.left <= area.right && area.top <= area.bottom) clipped.append(area);
    }
    return clipped;
}

QString CellName(int column, int row) {
    return ColumnIndexToLetters(column) + QString::number(row + 1);
}

QString DescribeRunAreas(const QList<CIntRect>& areas, int rows, int columns) {
    if (areas.size() > 1) return QStringLiteral("多区域：共 %1 个区域").arg(areas.size());
    if (areas.isEmpty()) return QString();
    const CIntRect& area = areas.front();
    if (area.left == area.right && area.top == area.bottom)
        return QStringLiteral("单元格：") + CellName(area.left, area.top);
    // A table of one cell never gets here: the test above already described it as a cell.
    const bool whole = area == CIntRect{0, 0, columns - 1, rows - 1};
    return (whole ? QStringLiteral("全部") : QStringLiteral("单区域")) + QStringLiteral("：") +
           CellName(area.left, area.top) + QStringLiteral(" 至 ") +
           CellName(area.right, area.bottom);
}

QString ReportRunName(const CVoduDoc& doc) {
    if (doc.bDatabase) {
        const platform::db::Database* database = doc.GetDatabase();
        const QString file = database ? database->Name() : QString();
        return file + u'\\' + QString::number(doc.nNo) + u'\\' + doc.sSubNo;
    }
    return doc.bSubTable ? doc.subPathName : doc.pathName;
}

int ReportValueLayer(const CVoduDoc& doc) {
    return doc.bSubTable ? 3 : 0;
}
