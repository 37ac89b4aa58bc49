#pragma once
// Clicking into a cell of a form window's grid as a person does: a few pixels inside the cell's
// top-left corner, where the click puts the caret before the cell's first character, or in the
// middle of the cell, where the caret goes after the characters left of the middle (after all of
// a short text). The cell must be in sight.
//
//   ASSERT_TRUE(ClickFormCell(*view, 2, 1));                          // a cell of the rows
//   ASSERT_TRUE(ClickFormCell(*view, 0, 3, QStringLiteral("HEAD")));  // a head note
//   ASSERT_TRUE(ClickFormCellMiddle(*view, 2, 6));                    // its middle
//   ASSERT_TRUE(ClickFormRowHead(*view, 2));                          // the whole row

#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "forms/view/CQvFormView.h"

// The click at the point `at` picks in the cell's rectangle as the view shows it.
inline bool ClickFormCellAt(CQvFormView& view, int row, int column, const QString& region,
                            Qt::KeyboardModifiers modifiers,
                            const std::function<QPoint(const QRect&)>& at) {
    FormDC dc;
    dc.firstRow = view.GetScrollRow();
    const QRect cell = view.GetCellRect(row, column, region, dc).translated(-view.GetScrollX(), 0);
    const QPoint inside = at(cell);
    if (!view.rect().contains(inside)) {
        ADD_FAILURE() << region.toStdString() << " cell " << row << "," << column
                      << " is out of sight: at " << cell.x() << "," << cell.y() << " of a view of "
                      << view.width() << "x" << view.height()
                      << (view.isVisible() ? "" : ", not shown");
        return false;
    }
    QTest::mouseClick(&view, Qt::LeftButton, modifiers, inside);
    const bool reached = view.m_current.row == row && view.m_current.column == column &&
                         view.m_current.region == region;
    EXPECT_TRUE(reached) << "the click on " << region.toStdString() << " cell " << row << ","
                         << column << " made " << view.m_current.region.toStdString() << " cell "
                         << view.m_current.row << "," << view.m_current.column << " current";
    return reached;
}

inline bool ClickFormCell(CQvFormView& view, int row, int column,
                          const QString& region = QStringLiteral("TEXT"),
                          Qt::KeyboardModifiers modifiers = {}) {
    return ClickFormCellAt(view, row, column, region, modifiers,
                           [](const QRect& cell) { return cell.topLeft() + QPoint(3, 3); });
}

inline bool ClickFormCellMiddle(CQvFormView& view, int row, int column,
                                const QString& region = QStringLiteral("TEXT")) {
    return ClickFormCellAt(view, row, column, region, {},
                           [](const QRect& cell) { return cell.center(); });
}

// A click just left of the first column, which selects the whole row.
inline bool ClickFormRowHead(CQvFormView& view, int row) {
    FormDC dc;
    dc.firstRow = view.GetScrollRow();
    const int y = view.GetRowY(row, dc, QStringLiteral("TEXT")) + 2;
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                      QPoint(view.GetColumnLineX(0, false, QStringLiteral("TEXT")) - 4, y));
    const bool whole = view.m_current.row == row && view.m_anchor.row == row &&
                       view.m_current.column == 0 && view.m_anchor.column > 0;
    EXPECT_TRUE(whole) << "the click left of row " << row << " selected " << view.m_anchor.row
                       << "," << view.m_anchor.column << " to " << view.m_current.row << ","
                       << view.m_current.column;
    return whole;
}
