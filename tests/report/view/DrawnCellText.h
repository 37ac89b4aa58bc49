#pragma once
// What a report pane shows in a cell, as a person reads it off the screen: the texts the pane
// draws there. The current cell shows its text as edited, every other cell as its format shows it.

#include <QRect>
#include <QString>

#include "report/view/VoduView.h"

inline QString DrawnCellText(CVoduView* view, int column, int row) {
    CVoduView::DrawTrace trace;
    view->SetDrawTrace(&trace);
    view->grab();
    view->SetDrawTrace(nullptr);
    const QRect cell = view->GetCellRect(column, row);
    QString text;
    for (const CVoduView::DrawnRun& run : trace.runs)
        if (cell.contains(run.rect.center())) text += run.text;
    return text;
}
